// MemoryWaveSink: a wave backend for tests. It plays from a short buffer on its own clock,
// at a chosen number of frames per second, and keeps on its tape every frame it was given. It
// can go away as a stopped sound server does, and come back when it is opened again.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/waveout/WaveBackend.h"

class MemoryWaveSink : public WaveBackend {
 public:
  // What one sink was given and did; shared with the test, safe from any thread.
  struct Tape {
    using Clock = std::chrono::steady_clock;
    mutable std::mutex mutex;
    WAVEFORMATEX format{};
    WaveStreamName name;
    std::vector<char> bytes;  // every frame given, in order
    int nDrops = 0;
    bool bClosed = false;
    unsigned long nUnderruns = 0;
    long long nVanishAfter = -1;         // the device goes away after this many frames; -1: never
    int nRefusedReopens = 0;             // once gone, it refuses this many opens before it is back
    bool bNoPositionBeforeData = false;  // like a sound server's stream: no delay known yet
    std::vector<Clock::time_point> openAttempts;  // every open, refused ones included
    std::vector<std::size_t> openedAt;            // where on the tape each opening began
  };

  MemoryWaveSink(std::shared_ptr<Tape> pTape, double dFramesPerSecond, long nBufferFrames);
  ~MemoryWaveSink() override;

  MMRESULT Open(const WAVEFORMATEX& format, const WaveStreamName& name) override;
  void Close() override;
  long Write(const char* pData, long nFrames) override;
  bool WaitForRoom(int nWakeFd, int nTimeoutMs) override;
  bool HasRoom(long nQueued) const override;
  long Queued() override;
  void Drop() override;
  unsigned long Underruns() const override;

 private:
  using Clock = std::chrono::steady_clock;
  // Plays what the clock says has played since the last look; running dry is an underrun.
  void Advance();
  bool Gone() const;

  std::shared_ptr<Tape> m_pTape;
  const double m_dFramesPerSecond;
  const long m_nBufferFrames;
  long m_nFrameBytes = 2;
  long m_nQueued = 0;
  bool m_bRunning = false;
  Clock::time_point m_tStart;
  long long m_nPlayedSinceStart = 0;
  long long m_nGiven = 0;
};
