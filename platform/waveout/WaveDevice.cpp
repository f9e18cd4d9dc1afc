// WaveDevice: the device thread, the thread that opens the backend, and the hand-back of
// finished blocks. The threads wake each other through eventfds only (the owner's watched by a
// socket notifier), so the only memory they share is what m_mutex guards. The device thread
// sleeps in one wait at a time: on the backend's descriptors and its wake-up descriptor while
// the device holds sound enough to wake it for room, a quarter of a second at most; otherwise
// on its wake-up descriptor alone until the next block can be back (or, without a device, until
// the next try to open it).
#include "platform/waveout/WaveDevice.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QWidget>
#include <algorithm>
#include <cstdint>

#include "platform/waveout/OpenTurns.h"
#include "platform/waveout/WaveThreads.h"
#include "platform/windowing/PostMessage.h"

namespace {

// A device that has fed a block is asked how far it has got no sooner than this: a sound
// server takes a block in chunks, and asking it more often costs wake-ups without returning
// the block sooner than its refill needs (the other block still has most of its 90 ms to play).
constexpr auto kShortestWait = std::chrono::milliseconds(5);
// Nor later than this, whatever its position promised.
constexpr auto kLongestWait = std::chrono::milliseconds(100);
// Between two attempts to open a device that has gone away: the first wait, doubled after each
// attempt that fails up to the longest, so that a server that stays away costs little.
constexpr auto kFirstReopenWait = std::chrono::milliseconds(250);
constexpr auto kLongestReopenWait = std::chrono::milliseconds(2000);
// A device that has played nothing for this long since it first recovered from an error,
// while it had sound to play, is gone: a dead connection whose recoveries succeed and play
// nothing. A device that merely waits, without errors, is a server that is busy or stopped,
// and plays on when it goes on: its first error after that (the underrun of a server that
// was stopped) starts the count. Several times a sound server's buffer.
constexpr auto kStallLimit = std::chrono::milliseconds(500);
// The longest wait for room: a device that says nothing for this long is asked how it is.
constexpr int kWaitLimitMs = 250;
// A device whose rounds get nowhere twice in a row (its waits return at once) is left alone
// this long before the next, so that it cannot keep the thread busy.
constexpr auto kFruitlessPause = std::chrono::milliseconds(10);

// One read takes an eventfd's whole count.
void Drain(int nFd) {
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t nRead = read(nFd, &count, sizeof count);
}

void Signal(int nFd) {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(nFd, &one, sizeof one);
}

int MillisecondsUntil(std::chrono::steady_clock::time_point until) {
  const auto left = std::max<std::chrono::steady_clock::duration>(
      until - std::chrono::steady_clock::now(), std::chrono::steady_clock::duration::zero());
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

}  // namespace

MMRESULT WaveDevice::Open(std::unique_ptr<WaveBackend> pBackend, const WAVEFORMATEX& format,
                          WaveStreamName name, HWND hwndCallback,
                          std::shared_ptr<WaveDevice>* ppDevice) {
  auto pDevice =
      std::make_shared<WaveDevice>(std::move(pBackend), format, std::move(name), hwndCallback);
  {
    Lock lock(pDevice->m_mutex);
    pDevice->StartOpening(lock);
  }
  // The opening thread wakes this one through its wake-up descriptor when it has an answer.
  MMRESULT result = MMSYSERR_NOERROR;
  const Clock::time_point giveUp = Clock::now() + kOpenWait;
  for (;;) {
    {
      std::lock_guard lock(pDevice->m_mutex);
      if (pDevice->m_firstOpen) {
        result = *pDevice->m_firstOpen;
        break;
      }
    }
    const int nLeftMs = MillisecondsUntil(giveUp);
    if (nLeftMs == 0) break;
    pollfd wake{pDevice->m_nWakeFd, POLLIN, 0};
    poll(&wake, 1, nLeftMs);
    Drain(pDevice->m_nWakeFd);
  }
  if (result != MMSYSERR_NOERROR) {
    pDevice->Close();
    return result;
  }
  StartWaveThread([pDevice] { pDevice->Run(); });
  *ppDevice = std::move(pDevice);
  return MMSYSERR_NOERROR;
}

WaveDevice::WaveDevice(std::unique_ptr<WaveBackend> pBackend, const WAVEFORMATEX& format,
                       WaveStreamName name, HWND hwndCallback)
    : m_pBackend(std::move(pBackend)),
      m_format(format),
      m_name(std::move(name)),
      m_nFrameBytes(std::max<long>(format.nBlockAlign, 1)),
      m_hwndCallback(hwndCallback),
      m_reopenWait(kFirstReopenWait) {
  m_nWakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  m_nDeviceWakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  m_pWakeNotifier = new QSocketNotifier(m_nWakeFd, QSocketNotifier::Read);
  QObject::connect(m_pWakeNotifier, &QSocketNotifier::activated, m_pWakeNotifier,
                   [this] { ReturnFinished(); });
}

WaveDevice::~WaveDevice() {
  close(m_nWakeFd);
  close(m_nDeviceWakeFd);
}

void WaveDevice::Close() {
  delete m_pWakeNotifier;
  m_pWakeNotifier = nullptr;
  {
    std::lock_guard lock(m_mutex);
    m_bClosing = true;
  }
  WakeDevice();
  InterruptOpenTurns();
}

void WaveDevice::Write(WAVEHDR* pHeader) {
  auto pData = std::make_shared<const std::vector<char>>(pHeader->lpData,
                                                         pHeader->lpData + pHeader->dwBufferLength);
  std::lock_guard lock(m_mutex);
  pHeader->dwFlags = (pHeader->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
  m_queue.push_back(
      Block{pHeader, std::move(pData), static_cast<long>(pHeader->dwBufferLength / m_nFrameBytes)});
  // A thread waiting for room on the device finds the block when the device has room. Without
  // a device, a block behind others is due when they have played, which wakes the thread.
  if (m_bSleeping && (m_bOpen || m_queue.size() == 1)) WakeDevice();
}

void WaveDevice::Reset() {
  {
    std::lock_guard lock(m_mutex);
    for (const Block& block : m_queue) m_finished.push_back(block.pHeader);
    m_queue.clear();
    m_nFed = 0;
    m_nStreamFrames = 0;
    m_nLastConsumed = 0;
    m_bClockRunning = false;
    m_bRecoveredSinceProgress = false;
    m_nFruitless = 0;
    m_bDropRequested = m_bOpen;
    ++m_nGeneration;
  }
  WakeDevice();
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
    if (m_bOpen && m_bDropRequested) {
      DropDevice(lock);
    } else if (m_bOpen) {
      Feed(lock);
    } else {
      PlayWithoutDevice(lock);
    }
  }
  // A thread that opens the backend closes it when it is done. The sound that a reset just
  // before asked to drop is dropped first, so that it stops at once.
  if ((m_bOpen || m_bLost) && !m_bOpening) {
    const bool bDrop = m_bOpen && m_bDropRequested;
    m_bOpen = false;
    m_bLost = false;
    lock.unlock();
    if (bDrop) m_pBackend->Drop();
    m_pBackend->Close();
  }
}

void WaveDevice::StartOpening(Lock&) {
  m_bOpening = true;
  StartWaveThread([pDevice = shared_from_this()] { pDevice->OpenBackend(); });
}

void WaveDevice::OpenBackend() {
  bool bLost = false;
  {
    std::lock_guard lock(m_mutex);
    std::swap(bLost, m_bLost);
  }
  if (bLost) m_pBackend->Close();
  if (!WaitForOpenTurn([this] {
        std::lock_guard lock(m_mutex);
        return m_bClosing;
      })) {
    std::lock_guard lock(m_mutex);
    m_bOpening = false;
    return;
  }
  const MMRESULT result = m_pBackend->Open(m_format, m_name);
  EndOpenTurn();
  Lock lock(m_mutex);
  m_bOpening = false;
  if (!m_firstOpen) {
    m_firstOpen = result;
    Signal(m_nWakeFd);
  }
  const bool bOpened = result == MMSYSERR_NOERROR;
  if (m_bClosing) {
    lock.unlock();
    if (bOpened) m_pBackend->Close();
    return;
  }
  const Clock::time_point now = Clock::now();
  if (bOpened) {
    m_bOpen = true;
    m_bDeviceHasSound = false;
    m_nLastConsumed = m_nStreamFrames;
    m_nRecoveries = m_pBackend->Recoveries();
    m_bRecoveredSinceProgress = false;
    m_nFruitless = 0;
    m_reopenWait = kFirstReopenWait;
    // The new device starts empty: what the clock still counts of a device that went away
    // was never heard.
    if (m_bClockRunning) RestartClock(now);
  } else {
    m_tNextOpen = now + m_reopenWait;
    m_reopenWait = std::min<Clock::duration>(2 * m_reopenWait, kLongestReopenWait);
  }
  lock.unlock();
  WakeDevice();
}

void WaveDevice::Feed(Lock& lock) {
  std::shared_ptr<const std::vector<char>> pData;
  long nOffset = 0;
  long nFrames = 0;
  const bool bFeeding = NextToFeed(&pData, &nOffset, &nFrames);
  // The device is asked how far it has got only when that can return a block, and not before
  // it has had sound: a sound server's stream cannot tell until then.
  const bool bAsk = m_nFed > 0 && m_bDeviceHasSound;
  const unsigned nGeneration = m_nGeneration;
  lock.unlock();
  const long nTaken =
      bFeeding ? m_pBackend->Write(pData->data() + nOffset * m_nFrameBytes, nFrames) : 0;
  const bool bAsked = nTaken < 0 || bAsk || nTaken > 0;
  long nQueued = 0;
  if (nTaken < 0) {
    nQueued = -1;
  } else if (bAsked) {
    nQueued = m_pBackend->Queued();
  }
  const unsigned long nRecoveries = m_pBackend->Recoveries();
  lock.lock();
  // Recoveries since the last round, in its wait included: what the device held then was
  // dropped, not played.
  const bool bRecovered = nRecoveries != m_nRecoveries;
  m_nRecoveries = nRecoveries;
  const Clock::time_point now = Clock::now();
  // What the device did for a stream that a reset has dropped since counts for nothing.
  const bool bReset = nGeneration != m_nGeneration;
  if (nTaken > 0 && !bReset) {
    MarkFed(nTaken, now);
    m_bDeviceHasSound = true;
  }
  if (nQueued < 0) {
    LoseDevice();
    return;
  }
  if (bReset || m_bClosing) return;
  // A recovery leaves the device empty: what it held was dropped, not played, and the clock
  // counts from what it has now. Once until the device plays again, so that a device that
  // recovers over and over gets blocks no faster than they play.
  if (bRecovered && !m_bRecoveredSinceProgress) RestartClock(now);
  const unsigned long long nConsumed =
      m_nStreamFrames - std::min<unsigned long long>(nQueued, m_nStreamFrames);
  FinishPlayed(nConsumed, now);
  const bool bProgress = !bRecovered && bAsked && nConsumed > m_nLastConsumed;
  if (bAsked) m_nLastConsumed = nConsumed;
  if (Stalled(bProgress, bRecovered, bFeeding || (bAsked && nQueued > 0), now)) {
    LoseDevice();
    return;
  }
  // A block came while the lock was let go: it is fed at once.
  if (!bFeeding && m_nFed < m_queue.size()) return;
  // More goes in at once only while the device has a period's room: a block that ends within
  // a period waits for the next, so that the device is written once a period, as a plain
  // player writes.
  const bool bMore = m_nFed < m_queue.size();
  const bool bFull = bFeeding && nTaken < nFrames;
  if (m_nFruitless >= 2) {
    Sleep(lock, now + kFruitlessPause);
    return;
  }
  if (bMore && !bFull && m_pBackend->HasRoom(nQueued)) return;
  // The device wakes the thread when it has room: while there is more to feed, and while it
  // holds sound enough that a block written meanwhile can wait for that. What has played comes
  // back when it wakes.
  if (bMore || (m_nFed > 0 && m_bDeviceHasSound && !m_pBackend->HasRoom(nQueued))) {
    lock.unlock();
    const bool bAlive = m_pBackend->WaitForRoom(m_nDeviceWakeFd, kWaitLimitMs);
    Drain(m_nDeviceWakeFd);
    lock.lock();
    if (!bAlive) LoseDevice();
  } else if (m_nFed > 0) {
    Sleep(lock, NextReturn(nConsumed, Clock::now()));
  } else {
    Sleep(lock, std::nullopt);
  }
}

bool WaveDevice::Stalled(bool bProgress, bool bRecovered, bool bWaiting, Clock::time_point now) {
  if (bProgress || !bWaiting) {
    m_bRecoveredSinceProgress = false;
    m_nFruitless = 0;
    return false;
  }
  ++m_nFruitless;
  if (bRecovered && !m_bRecoveredSinceProgress) {
    m_bRecoveredSinceProgress = true;
    m_tFirstRecovery = now;
  }
  return m_bRecoveredSinceProgress && now - m_tFirstRecovery > kStallLimit;
}

void WaveDevice::PlayWithoutDevice(Lock& lock) {
  const Clock::time_point now = Clock::now();
  if (!m_bOpening && now >= m_tNextOpen) StartOpening(lock);
  // The clock takes each block in turn as the one before it has played.
  while (m_nFed < m_queue.size() && PlayedAt(m_nStreamFrames, now) <= now) {
    Block& block = m_queue[m_nFed];
    MarkFed(block.nFrames - block.nFed, now);
  }
  // Without a device, what is fed is consumed: the clock alone holds it back.
  FinishPlayed(m_nStreamFrames, now);
  // A thread that opens the device wakes this one when it is done.
  std::optional<Clock::time_point> until;
  if (!m_bOpening) until = m_tNextOpen;
  const auto sooner = [&until](Clock::time_point t) { until = until ? std::min(*until, t) : t; };
  if (m_nFed > 0) sooner(PlayedAt(m_queue.front().nEnd, now));
  if (m_nFed < m_queue.size()) sooner(PlayedAt(m_nStreamFrames, now));
  Sleep(lock, until);
}

void WaveDevice::DropDevice(Lock& lock) {
  m_bDropRequested = false;
  lock.unlock();
  m_pBackend->Drop();
  lock.lock();
  m_bDeviceHasSound = false;
  m_bRecoveredSinceProgress = false;
  m_nFruitless = 0;
}

void WaveDevice::LoseDevice() {
  // The thread that opens it again closes it first, however long that takes.
  m_bOpen = false;
  m_bLost = true;
  m_bDropRequested = false;
  m_tNextOpen = Clock::now();
  // The rest of a block the old device had begun is left out: the stream goes on from the
  // next block, whole. Until a device opens, the clock counts what the old one took as played,
  // so that the next block waits for the reopen as long as the old device would have played.
  if (m_nFed < m_queue.size() && m_queue[m_nFed].nFed > 0) {
    Block& begun = m_queue[m_nFed];
    MarkFed(begun.nFrames - begun.nFed, m_tNextOpen);
  }
}

bool WaveDevice::NextToFeed(std::shared_ptr<const std::vector<char>>* ppData, long* pnOffset,
                            long* pnFrames) {
  MarkFed(0, Clock::time_point{});
  if (m_nFed >= m_queue.size()) return false;
  const Block& block = m_queue[m_nFed];
  *ppData = block.pData;
  *pnOffset = block.nFed;
  *pnFrames = block.nFrames - block.nFed;
  return true;
}

void WaveDevice::MarkFed(long nFrames, Clock::time_point now) {
  if (nFrames > 0) {
    // A stream that has played all it was fed (or not started) goes on from now: the silence
    // in between was not heard, and the clock owes no blocks for it.
    if (!m_bClockRunning || PlayedAt(m_nStreamFrames, now) < now) RestartClock(now);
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
  return m_tStart + Duration(nFrames);
}

void WaveDevice::RestartClock(Clock::time_point now) {
  m_bClockRunning = true;
  m_tStart = now - Duration(m_nStreamFrames);
}

std::chrono::nanoseconds WaveDevice::Duration(unsigned long long nFrames) const {
  return std::chrono::nanoseconds(
      static_cast<long long>(static_cast<double>(nFrames) * 1e9 / m_format.nSamplesPerSec));
}

void WaveDevice::Sleep(Lock& lock, std::optional<Clock::time_point> until) {
  const int nTimeoutMs = until ? MillisecondsUntil(*until) : -1;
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
