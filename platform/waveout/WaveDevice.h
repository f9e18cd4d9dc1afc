// WaveDevice: one open wave-output device. Its own thread feeds the written blocks to the
// backend in order; a block comes back once the backend has consumed it (played, or mixed by a
// sound server) and not before it would have finished playing at the stream's rate, counted
// from the stream's start on the monotonic clock. A device that goes away is opened again, at
// once and then every 250 ms while that fails; meanwhile the clock plays the blocks. Finished
// blocks go back to the thread that opened the device, which alone touches the headers: it
// sets WHDR_DONE and posts MM_WOM_DONE.
#pragma once

#include <QPointer>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/waveout/WaveBackend.h"

class QSocketNotifier;
class QWidget;

class WaveDevice {
 public:
  // Starts the device thread on an opened backend; completions go to hwndCallback (may be null).
  WaveDevice(std::unique_ptr<WaveBackend> pBackend, const WAVEFORMATEX& format, WaveStreamName name,
             HWND hwndCallback);
  // Stops and joins the thread, then closes the backend.
  ~WaveDevice();
  WaveDevice(const WaveDevice&) = delete;
  WaveDevice& operator=(const WaveDevice&) = delete;

  HWAVEOUT Handle() { return reinterpret_cast<HWAVEOUT>(this); }

  // Queues a prepared header's block behind the others.
  void Write(WAVEHDR* pHeader);
  // Drops the queued sound; every queued block is back, done and posted, when this returns.
  void Reset();
  // Marks the blocks the thread has handed back done and posts their completions.
  void ReturnFinished();
  // Whether a written block has not come back yet.
  bool HasQueued();
  unsigned long Underruns() const { return m_pBackend->Underruns(); }

 private:
  using Clock = std::chrono::steady_clock;
  using Lock = std::unique_lock<std::mutex>;

  struct Block {
    WAVEHDR* pHeader;  // never dereferenced on the device thread
    const char* pData;
    long nFrames;
    long nFed = 0;
    unsigned long long nEnd = 0;  // the stream position after its last frame, once wholly fed
  };

  void Run();
  // One round with an open backend: feed what fits, hand back what has played, then sleep.
  void Feed(Lock& lock);
  // One round without a device: try to open it when it is time, let the clock play, sleep.
  void PlayWithoutDevice(Lock& lock);
  void DropAll(Lock& lock);
  void LoseDevice(Lock& lock);
  // The next stretch of sound to feed, if any.
  bool NextToFeed(const char** ppData, long* pnFrames);
  void MarkFed(long nFrames, Clock::time_point now);
  // Hands back, in order, the blocks that the device has consumed (the stream up to nConsumed)
  // and the clock has played.
  void FinishPlayed(unsigned long long nConsumed, Clock::time_point now);
  void FinishAll();
  // When the oldest fed block can be back, judged from what the device has consumed.
  Clock::time_point NextReturn(unsigned long long nConsumed, Clock::time_point now) const;
  // When the stream has played nFrames, or now for a stream that has not started.
  Clock::time_point PlayedAt(unsigned long long nFrames, Clock::time_point now) const;
  // Sleeps until woken or, if given, until the deadline.
  void Sleep(Lock& lock, std::optional<Clock::time_point> until);
  void WakeOwner();
  void WakeDevice();

  std::unique_ptr<WaveBackend> m_pBackend;  // the device thread's alone while it runs
  const WAVEFORMATEX m_format;
  const WaveStreamName m_name;
  const long m_nFrameBytes;
  QPointer<QWidget> m_hwndCallback;
  int m_nWakeFd = -1;        // the device thread wakes the opening thread
  int m_nDeviceWakeFd = -1;  // and the opening thread the device thread
  QSocketNotifier* m_pWakeNotifier = nullptr;

  std::mutex m_mutex;
  std::condition_variable m_resetDone;
  std::deque<Block> m_queue;               // written, not yet back, in order
  std::size_t m_nFed = 0;                  // blocks at the front of m_queue that are wholly fed
  std::vector<WAVEHDR*> m_finished;        // back, not yet marked done
  bool m_bOpen = true;                     // the backend is open
  bool m_bDeviceHasSound = false;          // it has been fed since it opened or dropped
  Clock::time_point m_tNextOpen;           // when to try opening it again, while it is not
  bool m_bClockRunning = false;            // the stream has started since open or the last reset
  Clock::time_point m_tStart;              // when it started
  unsigned long long m_nStreamFrames = 0;  // fed to a device, or to the clock without one
  bool m_bSleeping = false;                // the thread sleeps until woken, not on the device
  bool m_bWakePending = false;
  bool m_bResetRequested = false;
  bool m_bClosing = false;

  std::thread m_thread;
};
