// WaveOutBlocks: for the wave-output tests, a window that keeps the completions it receives and
// blocks of counting samples with their headers.
#pragma once

#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <numeric>
#include <utility>
#include <vector>

#include "platform/framework/window/Wnd.h"
#include "platform/waveout/WaveOut.h"

// A window that keeps the completions it receives.
class CompletionWnd : public CWnd {
 public:
  CompletionWnd() { Attach(new QWidget, nullptr, FALSE); }
  LRESULT OnWomDone(WPARAM wParam, LPARAM lParam) {
    done.emplace_back(reinterpret_cast<HWAVEOUT>(wParam), reinterpret_cast<WAVEHDR*>(lParam));
    times.push_back(std::chrono::steady_clock::now());
    if (onDone) onDone();
    return 0;
  }
  std::vector<std::pair<HWAVEOUT, WAVEHDR*>> done;
  std::vector<std::chrono::steady_clock::time_point> times;
  // Called after each completion is kept, as a view refills in its handler.
  std::function<void()> onDone;
  DECLARE_MESSAGE_MAP()
};

inline WAVEFORMATEX Mono16() { return WAVEFORMATEX{WAVE_FORMAT_PCM, 1, 44100, 88200, 2, 16, 0}; }

// A block of samples with its header; the samples count up from a start value.
struct Block {
  Block(int nSamples, short first) : samples(nSamples) {
    std::iota(samples.begin(), samples.end(), first);
    header.lpData = reinterpret_cast<LPSTR>(samples.data());
    header.dwBufferLength = static_cast<DWORD>(samples.size() * sizeof(short));
    header.dwLoops = 1;
  }
  std::vector<short> samples;
  WAVEHDR header{};
};

inline MMRESULT Prepare(HWAVEOUT hwo, Block& b) {
  return waveOutPrepareHeader(hwo, &b.header, sizeof(WAVEHDR));
}
inline MMRESULT Write(HWAVEOUT hwo, Block& b) {
  return waveOutWrite(hwo, &b.header, sizeof(WAVEHDR));
}
inline MMRESULT Unprepare(HWAVEOUT hwo, Block& b) {
  return waveOutUnprepareHeader(hwo, &b.header, sizeof(WAVEHDR));
}

inline std::vector<short> Joined(const std::vector<const Block*>& blocks) {
  std::vector<short> all;
  for (const Block* b : blocks) all.insert(all.end(), b->samples.begin(), b->samples.end());
  return all;
}

// A player's blocks of samples counting on from block to block: two written at first, and the
// next each time one comes back, the moment it comes back, as a view refills.
class Player {
 public:
  Player(HWAVEOUT hwo, CompletionWnd& wnd, int nBlocks, int nBlockFrames = 4000);
  // Resets the device, so that every block is back.
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;
  // Plays until nDone blocks have come back (all of them if not told) or a generous time has
  // passed, and goes on refilling afterwards: whether they came back.
  bool PlayUntil(std::size_t nDone = 0);
  // Every block's samples, in order.
  std::vector<short> All() const;

 private:
  void WriteDue();

  HWAVEOUT m_hwo;
  CompletionWnd& m_wnd;
  std::vector<std::unique_ptr<Block>> m_blocks;
  std::size_t m_nWritten = 0;
};
