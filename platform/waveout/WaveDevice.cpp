// WaveDevice: the device thread and the hand-back of finished blocks. The two threads wake each
// other through eventfds only (the opening thread's watched by a socket notifier), so the only
// memory they share is the block data and what m_mutex guards. The device thread sleeps in one
// wait at a time: on the backend's descriptors and its wake-up descriptor while the device
// holds sound enough to wake it for room, with no timeout; otherwise on its wake-up descriptor
// alone until the next block can be back (or, without a device, until the next try to open
// it).
#include "platform/waveout/WaveDevice.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QWidget>
#include <algorithm>
#include <cstdint>

#include "platform/windowing/PostMessage.h"

namespace {

// A device that has fed a block is asked how far it has got no sooner than this: a sound
// server takes a block in chunks, and asking it more often costs wake-ups without returning
// the block sooner than its refill needs (the other block still has most of its 90 ms to play).
constexpr auto kShortestWait = std::chrono::milliseconds(5);
// Nor later than this, whatever its position promised.
constexpr auto kLongestWait = std::chrono::milliseconds(100);
// Between two attempts to open a device that has gone away.
constexpr auto kReopenInterval = std::chrono::milliseconds(250);

// One read takes an eventfd's whole count.
void Drain(int nFd) {
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t nRead = read(nFd, &count, sizeof count);
}

void Signal(int nFd) {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(nFd, &one, sizeof one);
}

}  // namespace

WaveDevice::WaveDevice(std::unique_ptr<WaveBackend> pBackend, const WAVEFORMATEX& format,
                       WaveStreamName name, HWND hwndCallback)
    : m_pBackend(std::move(pBackend)),
      m_format(format),
      m_name(std::move(name)),
      m_nFrameBytes(std::max<long>(format.nBlockAlign, 1)),
      m_hwndCallback(hwndCallback) {
  m_nWakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  m_nDeviceWakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  m_pWakeNotifier = new QSocketNotifier(m_nWakeFd, QSocketNotifier::Read);
  QObject::connect(m_pWakeNotifier, &QSocketNotifier::activated, m_pWakeNotifier,
                   [this] { ReturnFinished(); });
  m_thread = std::thread([this] { Run(); });
}

WaveDevice::~WaveDevice() {
  {
    std::lock_guard lock(m_mutex);
    m_bClosing = true;
  }
  WakeDevice();
  m_thread.join();
  delete m_pWakeNotifier;
  close(m_nWakeFd);
  close(m_nDeviceWakeFd);
  m_pBackend.reset();
}

void WaveDevice::Write(WAVEHDR* pHeader) {
  std::lock_guard lock(m_mutex);
  pHeader->dwFlags = (pHeader->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
  m_queue.push_back(
      Block{pHeader, pHeader->lpData, static_cast<long>(pHeader->dwBufferLength / m_nFrameBytes)});
  // A thread waiting for room on the device finds the block when the device has room.
  if (m_bSleeping) WakeDevice();
}

void WaveDevice::Reset() {
  {
    std::lock_guard lock(m_mutex);
    m_bResetRequested = true;
  }
  WakeDevice();
  {
    Lock lock(m_mutex);
    m_resetDone.wait(lock, [this] { return !m_bResetRequested; });
  }
  ReturnFinished();
}

void WaveDevice::ReturnFinished() {
  Drain(m_nWakeFd);
  std::vector<WAVEHDR*> finished;
  {
    std::lock_guard lock(m_mutex);
    finished.swap(m_finished);
    m_bWakePending = false;
  }
  for (WAVEHDR* pHeader : finished) {
    pHeader->dwFlags = (pHeader->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
    ::PostMessage(m_hwndCallback.data(), MM_WOM_DONE, reinterpret_cast<WPARAM>(Handle()),
                  reinterpret_cast<LPARAM>(pHeader));
  }
}

bool WaveDevice::HasQueued() {
  std::lock_guard lock(m_mutex);
  return !m_queue.empty() || !m_finished.empty();
}

void WaveDevice::Run() {
  Lock lock(m_mutex);
  while (!m_bClosing) {
    if (m_bResetRequested) {
      DropAll(lock);
    } else if (m_bOpen) {
      Feed(lock);
    } else {
      PlayWithoutDevice(lock);
    }
  }
}

void WaveDevice::Feed(Lock& lock) {
  const char* pData = nullptr;
  long nFrames = 0;
  const bool bFeeding = NextToFeed(&pData, &nFrames);
  // The device is asked how far it has got only when that can return a block, and not before
  // it has had sound: a sound server's stream cannot tell until then.
  const bool bAsk = m_nFed > 0 && m_bDeviceHasSound;
  lock.unlock();
  const long nTaken = bFeeding ? m_pBackend->Write(pData, nFrames) : 0;
  long nQueued = 0;
  if (nTaken < 0) {
    nQueued = -1;
  } else if (bAsk || nTaken > 0) {
    nQueued = m_pBackend->Queued();
  }
  lock.lock();
  const Clock::time_point now = Clock::now();
  if (nTaken > 0) {
    MarkFed(nTaken, now);
    m_bDeviceHasSound = true;
  }
  if (nQueued < 0) {
    LoseDevice(lock);
    return;
  }
  const unsigned long long nConsumed =
      m_nStreamFrames - std::min<unsigned long long>(nQueued, m_nStreamFrames);
  FinishPlayed(nConsumed, now);
  if (m_bClosing || m_bResetRequested) return;
  // A block came while the lock was let go: it is fed at once.
  if (!bFeeding && m_nFed < m_queue.size()) return;
  // More goes in at once only while the device has a period's room: a block that ends within
  // a period waits for the next, so that the device is written once a period, as a plain
  // player writes.
  const bool bMore = m_nFed < m_queue.size();
  const bool bFull = bFeeding && nTaken < nFrames;
  if (bMore && !bFull && m_pBackend->HasRoom(nQueued)) return;
  // The device wakes the thread when it has room: while there is more to feed, and while it
  // holds sound enough that a block written meanwhile can wait for that. What has played comes
  // back when it wakes.
  if (bMore || (m_nFed > 0 && m_bDeviceHasSound && !m_pBackend->HasRoom(nQueued))) {
    lock.unlock();
    const bool bAlive = m_pBackend->WaitForRoom(m_nDeviceWakeFd);
    Drain(m_nDeviceWakeFd);
    lock.lock();
    if (!bAlive) LoseDevice(lock);
  } else if (m_nFed > 0) {
    Sleep(lock, NextReturn(nConsumed, Clock::now()));
  } else {
    Sleep(lock, std::nullopt);
  }
}

void WaveDevice::PlayWithoutDevice(Lock& lock) {
  Clock::time_point now = Clock::now();
  if (now >= m_tNextOpen) {
    lock.unlock();
    const bool bOpened = m_pBackend->Open(m_format, m_name) == MMSYSERR_NOERROR;
    lock.lock();
    now = Clock::now();
    if (bOpened) {
      m_bOpen = true;
      m_bDeviceHasSound = false;
      return;
    }
    m_tNextOpen = now + kReopenInterval;
  }
  if (m_bClosing || m_bResetRequested) return;
  // The clock takes each block in turn as the one before it has played.
  while (m_nFed < m_queue.size() && PlayedAt(m_nStreamFrames, now) <= now) {
    Block& block = m_queue[m_nFed];
    MarkFed(block.nFrames - block.nFed, now);
  }
  // Without a device, what is fed is consumed: the clock alone holds it back.
  FinishPlayed(m_nStreamFrames, now);
  Clock::time_point until = m_tNextOpen;
  if (m_nFed > 0) until = std::min(until, PlayedAt(m_queue.front().nEnd, now));
  if (m_nFed < m_queue.size()) until = std::min(until, PlayedAt(m_nStreamFrames, now));
  Sleep(lock, until);
}

void WaveDevice::DropAll(Lock& lock) {
  if (m_bOpen) {
    lock.unlock();
    m_pBackend->Drop();
    lock.lock();
  }
  m_bDeviceHasSound = false;
  FinishAll();
  m_nStreamFrames = 0;
  m_bClockRunning = false;
  m_bResetRequested = false;
  m_resetDone.notify_all();
}

void WaveDevice::LoseDevice(Lock& lock) {
  lock.unlock();
  m_pBackend->Close();
  lock.lock();
  m_bOpen = false;
  m_tNextOpen = Clock::now();
  // What the old device took counts as played, the rest of a block it had begun too: the
  // stream goes on from the next block that it had not begun.
  if (m_nFed < m_queue.size() && m_queue[m_nFed].nFed > 0) {
    Block& begun = m_queue[m_nFed];
    MarkFed(begun.nFrames - begun.nFed, m_tNextOpen);
  }
}

bool WaveDevice::NextToFeed(const char** ppData, long* pnFrames) {
  MarkFed(0, Clock::time_point{});
  if (m_nFed >= m_queue.size()) return false;
  const Block& block = m_queue[m_nFed];
  *ppData = block.pData + block.nFed * m_nFrameBytes;
  *pnFrames = block.nFrames - block.nFed;
  return true;
}

void WaveDevice::MarkFed(long nFrames, Clock::time_point now) {
  if (nFrames > 0) {
    if (!m_bClockRunning) {
      m_bClockRunning = true;
      m_tStart = now;
    }
    m_queue[m_nFed].nFed += nFrames;
    m_nStreamFrames += static_cast<unsigned long long>(nFrames);
  }
  while (m_nFed < m_queue.size() && m_queue[m_nFed].nFed >= m_queue[m_nFed].nFrames) {
    m_queue[m_nFed].nEnd = m_nStreamFrames;
    ++m_nFed;
  }
}

void WaveDevice::FinishPlayed(unsigned long long nConsumed, Clock::time_point now) {
  bool bAny = false;
  while (m_nFed > 0 && m_queue.front().nEnd <= nConsumed &&
         PlayedAt(m_queue.front().nEnd, now) <= now) {
    m_finished.push_back(m_queue.front().pHeader);
    m_queue.pop_front();
    --m_nFed;
    bAny = true;
  }
  if (bAny) WakeOwner();
}

void WaveDevice::FinishAll() {
  for (const Block& block : m_queue) m_finished.push_back(block.pHeader);
  m_queue.clear();
  m_nFed = 0;
  WakeOwner();
}

WaveDevice::Clock::time_point WaveDevice::NextReturn(unsigned long long nConsumed,
                                                     Clock::time_point now) const {
  const unsigned long long nEnd = m_queue.front().nEnd;
  const Clock::time_point played = PlayedAt(nEnd, now);
  if (nEnd <= nConsumed) return played;
  const auto left = std::chrono::microseconds(static_cast<long long>(
      static_cast<double>(nEnd - nConsumed) * 1e6 / m_format.nSamplesPerSec));
  return std::max(played, now + std::clamp<Clock::duration>(left, kShortestWait, kLongestWait));
}

WaveDevice::Clock::time_point WaveDevice::PlayedAt(unsigned long long nFrames,
                                                   Clock::time_point now) const {
  if (!m_bClockRunning) return now;
  return m_tStart + std::chrono::nanoseconds(static_cast<long long>(static_cast<double>(nFrames) *
                                                                    1e9 / m_format.nSamplesPerSec));
}

void WaveDevice::Sleep(Lock& lock, std::optional<Clock::time_point> until) {
  int nTimeoutMs = -1;
  if (until) {
    const auto left = std::max<Clock::duration>(*until - Clock::now(), Clock::duration::zero());
    nTimeoutMs = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
  }
  m_bSleeping = true;
  lock.unlock();
  pollfd wake{m_nDeviceWakeFd, POLLIN, 0};
  poll(&wake, 1, nTimeoutMs);
  Drain(m_nDeviceWakeFd);
  lock.lock();
  m_bSleeping = false;
}

void WaveDevice::WakeDevice() { Signal(m_nDeviceWakeFd); }

void WaveDevice::WakeOwner() {
  if (m_bWakePending || m_finished.empty()) return;
  m_bWakePending = true;
  Signal(m_nWakeFd);
}
