// WaveDevice: one open wave-output device. Its own thread feeds the written blocks to the
// backend in order; a block comes back once the backend has consumed it (played, or mixed by a
// sound server) and not before it would have finished playing at the stream's rate, counted
// from the stream's start on the monotonic clock. Opening and closing the backend, which can
// wait on a sound server for as long as it likes, happen on a thread of their own, so that
// the device thread keeps the clock going; the process opens one backend at a time. A device
// that goes away, or plays nothing for half a second after it first recovers from an error,
// is opened again, at once and then after 250 ms, 500 ms, 1 s and every 2 s while that fails;
// meanwhile the clock plays the blocks. The clock never owes blocks for time in which nothing
// played, and after a recovery or a reopen it counts only what the device has now. Finished blocks
// go back to the thread that opened the device, which alone touches the headers: it sets WHDR_DONE
// and posts MM_WOM_DONE. Nothing that thread calls waits for the backend.
#pragma once

#include <QPointer>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/waveout/WaveBackend.h"

class QSocketNotifier;
class QWidget;

class WaveDevice : public std::enable_shared_from_this<WaveDevice> {
 public:
  // The longest the owner waits for the backend to open: a device that has not
  // answered by then plays on the clock until it does.
  static constexpr std::chrono::milliseconds kOpenWait{100};

  // Opens a device on the backend; completions go to hwndCallback (may be null). What the
  // backend says if it refuses within kOpenWait, and no device then.
  static MMRESULT Open(std::unique_ptr<WaveBackend> pBackend, const WAVEFORMATEX& format,
                       WaveStreamName name, HWND hwndCallback,
                       std::shared_ptr<WaveDevice>* ppDevice);
  WaveDevice(std::unique_ptr<WaveBackend> pBackend, const WAVEFORMATEX& format, WaveStreamName name,
             HWND hwndCallback);
  ~WaveDevice();
  WaveDevice(const WaveDevice&) = delete;
  WaveDevice& operator=(const WaveDevice&) = delete;

  HWAVEOUT Handle() { return reinterpret_cast<HWAVEOUT>(this); }

  // Queues a prepared header's block behind the others; its data is copied.
  void Write(WAVEHDR* pHeader);
  // Drops the queued sound: every queued block is back, done and posted, when this returns;
  // the device thread drops what the backend holds when it can.
  void Reset();
  // Lets the device go: no more completions; its threads close the backend and end when they
  // can.
  void Close();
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
    std::shared_ptr<const std::vector<char>> pData;
    long nFrames;
    long nFed = 0;
    unsigned long long nEnd = 0;  // the stream position after its last frame, once wholly fed
  };

  void Run();
  // Closes the backend if it was lost, then opens it; on a thread of its own.
  void OpenBackend();
  void StartOpening(Lock& lock);
  // One round with an open backend: feed what fits, hand back what has played, then sleep.
  void Feed(Lock& lock);
  // Whether the device has played nothing for too long, recovering meanwhile, while it had
  // sound to play; counts the rounds that got nowhere.
  bool Stalled(bool bProgress, bool bRecovered, bool bWaiting, Clock::time_point now);
  // One round without a device: start opening it when it is time, let the clock play, sleep.
  void PlayWithoutDevice(Lock& lock);
  void DropDevice(Lock& lock);
  void LoseDevice();
  // The next stretch of sound to feed, if any.
  bool NextToFeed(std::shared_ptr<const std::vector<char>>* ppData, long* pnOffset, long* pnFrames);
  void MarkFed(long nFrames, Clock::time_point now);
  // Hands back, in order, the blocks that the device has consumed (the stream up to nConsumed)
  // and the clock has played.
  void FinishPlayed(unsigned long long nConsumed, Clock::time_point now);
  // When the oldest fed block can be back, judged from what the device has consumed.
  Clock::time_point NextReturn(unsigned long long nConsumed, Clock::time_point now) const;
  // When the stream has played nFrames, or now for a stream that has not started.
  Clock::time_point PlayedAt(unsigned long long nFrames, Clock::time_point now) const;
  // Counts every frame fed so far as played by now.
  void RestartClock(Clock::time_point now);
  std::chrono::nanoseconds Duration(unsigned long long nFrames) const;
  // Sleeps until woken or, if given, until the deadline.
  void Sleep(Lock& lock, std::optional<Clock::time_point> until);
  void WakeOwner();
  void WakeDevice();

  // The device thread's while the backend is open, the opening thread's while it opens (and
  // closes it first if it was lost).
  const std::unique_ptr<WaveBackend> m_pBackend;
  const WAVEFORMATEX m_format;
  const WaveStreamName m_name;
  const long m_nFrameBytes;
  QPointer<QWidget> m_hwndCallback;
  int m_nWakeFd = -1;        // the other threads wake the owner, who opened the device
  int m_nDeviceWakeFd = -1;  // and the owner and the opening thread wake the device thread
  QSocketNotifier* m_pWakeNotifier = nullptr;

  std::mutex m_mutex;
  std::deque<Block> m_queue;               // written, not yet back, in order
  std::size_t m_nFed = 0;                  // blocks at the front of m_queue that are wholly fed
  std::vector<WAVEHDR*> m_finished;        // back, not yet marked done
  bool m_bOpen = false;                    // the backend is open
  bool m_bOpening = false;                 // a thread opens it
  bool m_bLost = false;                    // it went away and is not closed yet
  std::optional<MMRESULT> m_firstOpen;     // what the first opening said, once it has
  bool m_bDeviceHasSound = false;          // it has been fed since it opened or dropped
  bool m_bDropRequested = false;           // a reset asks the open backend to drop its sound
  unsigned m_nGeneration = 0;              // counts resets: a round begun before one is void
  Clock::time_point m_tNextOpen;           // when to try opening it again, while it is not
  Clock::duration m_reopenWait;            // after the next try to open it, if that fails
  unsigned long long m_nLastConsumed = 0;  // how far it had consumed at the last look
  unsigned long m_nRecoveries = 0;         // its recoveries at the last look
  bool m_bRecoveredSinceProgress = false;
  Clock::time_point m_tFirstRecovery;      // the first of those recoveries
  int m_nFruitless = 0;                    // rounds in a row that got nowhere
  bool m_bClockRunning = false;            // the stream has started since open or the last reset
  Clock::time_point m_tStart;              // when it started
  unsigned long long m_nStreamFrames = 0;  // fed to a device, or to the clock without one
  bool m_bSleeping = false;                // the thread sleeps until woken, not on the device
  bool m_bWakePending = false;
  bool m_bClosing = false;
};
