// WaveDevice: one open wave-output device. Its own thread feeds the written blocks to the
// backend in order; a block the backend has consumed (played, or mixed by a sound server) goes
// back to the thread that opened the device, which alone touches the headers: it sets
// WHDR_DONE and posts MM_WOM_DONE.
#pragma once

#include <QPointer>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/waveout/WaveBackend.h"

class QSocketNotifier;
class QWidget;

class WaveDevice {
 public:
  // Starts the device thread on an opened backend; completions go to hwndCallback (may be null).
  WaveDevice(std::unique_ptr<WaveBackend> pBackend, const WAVEFORMATEX& format, HWND hwndCallback);
  // Stops and joins the thread, then closes the backend.
  ~WaveDevice();
  WaveDevice(const WaveDevice&) = delete;
  WaveDevice& operator=(const WaveDevice&) = delete;

  HWAVEOUT Handle() { return reinterpret_cast<HWAVEOUT>(this); }

  // Queues a prepared header's block behind the others; MMSYSERR_NODRIVER once the device is gone.
  MMRESULT Write(WAVEHDR* pHeader);
  // Drops the queued sound; every queued block is back, done and posted, when this returns.
  void Reset();
  // Marks the blocks the thread has handed back done and posts their completions.
  void ReturnFinished();
  // Whether a written block has not come back yet.
  bool HasQueued();
  unsigned long Underruns() const { return m_pBackend->Underruns(); }

 private:
  struct Block {
    WAVEHDR* pHeader;  // never dereferenced on the device thread
    const char* pData;
    long nFrames;
    long nFed = 0;
    unsigned long long nEnd = 0;  // the stream position after its last frame, once all fed
  };

  void Run();
  // Under m_mutex: the next stretch of sound to feed, if any.
  bool NextToFeed(const char** ppData, long* pnFrames);
  void MarkFed(long nFrames);
  void FinishConsumed(unsigned long long nConsumed);
  void FinishAll();
  void LoseDevice();
  void WakeOwner();
  // Wakes the device thread from any of its waits.
  void WakeDevice();
  // How long to sleep before the oldest fed block has been consumed.
  std::chrono::microseconds UntilConsumed(unsigned long long nConsumed) const;

  std::unique_ptr<WaveBackend> m_pBackend;
  const long m_nFrameBytes;
  const double m_dFramesPerSecond;
  QPointer<QWidget> m_hwndCallback;
  int m_nWakeFd = -1;        // the device thread wakes the opening thread
  int m_nDeviceWakeFd = -1;  // and the opening thread the device thread
  QSocketNotifier* m_pWakeNotifier = nullptr;

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_resetDone;
  std::deque<Block> m_queue;               // written, not yet consumed, in order
  std::size_t m_nFed = 0;                  // blocks at the front of m_queue that are wholly fed
  std::vector<WAVEHDR*> m_finished;        // consumed or dropped, not yet marked done
  unsigned long long m_nStreamFrames = 0;  // frames fed since open or the last reset
  bool m_bWakePending = false;
  bool m_bResetRequested = false;
  bool m_bLost = false;
  bool m_bClosing = false;

  std::thread m_thread;
};
