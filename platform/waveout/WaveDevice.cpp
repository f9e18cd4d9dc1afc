// WaveDevice: the device thread and the hand-back of finished blocks. The thread wakes the
// opening thread through an eventfd watched by a socket notifier, so the only memory the two
// threads share is the block data and what m_mutex guards.
#include "platform/waveout/WaveDevice.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QWidget>
#include <algorithm>
#include <cstdint>

#include "platform/framework/Wnd.h"

namespace {

// The longest the thread sleeps without looking at the backend; requests wake it at once.
constexpr auto kLongestWait = std::chrono::milliseconds(100);
// The shortest: a sound server takes a block in chunks, and asking it more often than this
// near a block's end costs wake-ups without returning the block sooner than its refill needs
// (the other block still has most of its 90 ms to play).
constexpr auto kShortestWait = std::chrono::milliseconds(5);

}  // namespace

WaveDevice::WaveDevice(std::unique_ptr<WaveBackend> pBackend, const WAVEFORMATEX& format,
                       HWND hwndCallback)
    : m_pBackend(std::move(pBackend)),
      m_nFrameBytes(std::max<long>(format.nBlockAlign, 1)),
      m_dFramesPerSecond(format.nSamplesPerSec),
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

MMRESULT WaveDevice::Write(WAVEHDR* pHeader) {
  {
    std::lock_guard lock(m_mutex);
    if (m_bLost) return MMSYSERR_NODRIVER;
    pHeader->dwFlags = (pHeader->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
    m_queue.push_back(Block{pHeader, pHeader->lpData,
                            static_cast<long>(pHeader->dwBufferLength / m_nFrameBytes)});
  }
  WakeDevice();
  return MMSYSERR_NOERROR;
}

void WaveDevice::Reset() {
  {
    std::unique_lock lock(m_mutex);
    m_bResetRequested = true;
  }
  WakeDevice();
  {
    std::unique_lock lock(m_mutex);
    m_resetDone.wait(lock, [this] { return !m_bResetRequested; });
  }
  ReturnFinished();
}

void WaveDevice::ReturnFinished() {
  std::uint64_t count = 0;
  while (read(m_nWakeFd, &count, sizeof count) > 0) {
  }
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
  std::unique_lock lock(m_mutex);
  // A request or a block may have come while the lock was let go: a wait starts only if not.
  const auto requested = [this] { return m_bClosing || m_bResetRequested; };
  const auto workWaiting = [this, &requested] { return requested() || m_nFed < m_queue.size(); };
  while (!m_bClosing) {
    if (m_bResetRequested) {
      if (!m_bLost) {
        lock.unlock();
        m_pBackend->Drop();
        lock.lock();
      }
      FinishAll();
      m_nStreamFrames = 0;
      m_bResetRequested = false;
      m_resetDone.notify_all();
      continue;
    }
    if (m_bLost) {
      m_wake.wait(lock, requested);
      continue;
    }

    const char* pData = nullptr;
    long nFrames = 0;
    const bool bFeeding = NextToFeed(&pData, &nFrames);
    const bool bAnyFed = m_nFed > 0;
    lock.unlock();
    const long nTaken = bFeeding ? m_pBackend->Write(pData, nFrames) : 0;
    // The device is asked how far it has got only when that can return a block.
    long nQueued = 0;
    if (nTaken < 0) {
      nQueued = -1;
    } else if (bAnyFed || nTaken > 0) {
      nQueued = m_pBackend->Queued();
    }
    lock.lock();
    if (nTaken < 0 || nQueued < 0) {
      LoseDevice();
      continue;
    }
    MarkFed(nTaken);
    const unsigned long long nConsumed =
        m_nStreamFrames - std::min<unsigned long long>(nQueued, m_nStreamFrames);
    FinishConsumed(nConsumed);
    if (m_bClosing || m_bResetRequested) continue;
    // All of that stretch went in: feed the next at once.
    if (bFeeding && nTaken == nFrames) continue;

    if (bFeeding) {
      const auto timeout = m_nFed > 0 ? UntilConsumed(nConsumed) : kLongestWait;
      lock.unlock();
      const bool bAlive = m_pBackend->WaitForRoom(
          static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(timeout).count()),
          m_nDeviceWakeFd);
      std::uint64_t count = 0;
      while (read(m_nDeviceWakeFd, &count, sizeof count) > 0) {
      }
      lock.lock();
      if (!bAlive) LoseDevice();
    } else if (m_nFed > 0) {
      m_wake.wait_for(lock, UntilConsumed(nConsumed), workWaiting);
    } else {
      m_wake.wait(lock, workWaiting);
    }
  }
}

void WaveDevice::WakeDevice() {
  m_wake.notify_all();
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(m_nDeviceWakeFd, &one, sizeof one);
}

bool WaveDevice::NextToFeed(const char** ppData, long* pnFrames) {
  MarkFed(0);
  if (m_nFed >= m_queue.size()) return false;
  const Block& block = m_queue[m_nFed];
  *ppData = block.pData + block.nFed * m_nFrameBytes;
  *pnFrames = block.nFrames - block.nFed;
  return true;
}

void WaveDevice::MarkFed(long nFrames) {
  if (nFrames > 0) {
    m_queue[m_nFed].nFed += nFrames;
    m_nStreamFrames += static_cast<unsigned long long>(nFrames);
  }
  while (m_nFed < m_queue.size() && m_queue[m_nFed].nFed >= m_queue[m_nFed].nFrames) {
    m_queue[m_nFed].nEnd = m_nStreamFrames;
    ++m_nFed;
  }
}

void WaveDevice::FinishConsumed(unsigned long long nConsumed) {
  bool bAny = false;
  while (m_nFed > 0 && m_queue.front().nEnd <= nConsumed) {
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

void WaveDevice::LoseDevice() {
  m_bLost = true;
  FinishAll();
}

void WaveDevice::WakeOwner() {
  if (m_bWakePending || m_finished.empty()) return;
  m_bWakePending = true;
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(m_nWakeFd, &one, sizeof one);
}

std::chrono::microseconds WaveDevice::UntilConsumed(unsigned long long nConsumed) const {
  const unsigned long long nLeft = m_queue.front().nEnd - nConsumed;
  const auto until = std::chrono::microseconds(
      static_cast<long long>(static_cast<double>(nLeft) * 1e6 / m_dFramesPerSecond) + 1);
  return std::clamp<std::chrono::microseconds>(until, kShortestWait, kLongestWait);
}
