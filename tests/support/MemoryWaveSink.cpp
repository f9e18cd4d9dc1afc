// MemoryWaveSink: the clock and the tape.
#include "tests/support/MemoryWaveSink.h"

#include <poll.h>

#include <algorithm>
#include <cmath>

// Simulates a sound device whose queue drains by the steady clock while the accepted bytes are
// copied to a tape shared with the test. Write adds frames to the queue, and Advance takes off
// what should have played since the last look, so the methods that rely on the queue's length call
// it first. The tape is guarded by its mutex, but the queue counters are not, so one thread at a
// time must drive the sink.
MemoryWaveSink::MemoryWaveSink(std::shared_ptr<Tape> pTape, double dFramesPerSecond,
                               long nBufferFrames)
    : m_pTape(std::move(pTape)),
      m_dFramesPerSecond(dFramesPerSecond),
      m_nBufferFrames(nBufferFrames) {}

MemoryWaveSink::~MemoryWaveSink() {
  std::lock_guard lock(m_pTape->mutex);
  m_pTape->bClosed = true;
}

MMRESULT MemoryWaveSink::Open(const WAVEFORMATEX& format, const WaveStreamName& name) {
  std::lock_guard lock(m_pTape->mutex);
  m_pTape->openAttempts.push_back(Clock::now());
  // The first open is never refused, since openedAt is still empty then.
  if (!m_pTape->openedAt.empty() && m_pTape->nRefusedReopens > 0) {
    --m_pTape->nRefusedReopens;
    return MMSYSERR_NODRIVER;
  }
  m_pTape->format = format;
  m_pTape->name = name;
  m_pTape->bClosed = false;
  m_pTape->openedAt.push_back(m_pTape->bytes.size());
  m_nFrameBytes = format.nBlockAlign;
  m_nQueued = 0;
  m_bRunning = false;
  // Counting restarts here, so nVanishAfter applies to each opening anew.
  m_nGiven = 0;
  return MMSYSERR_NOERROR;
}

void MemoryWaveSink::Close() {
  // Gone locks the tape's mutex itself, and a std::mutex cannot be locked twice by one thread.
  const bool bGone = Gone();
  std::lock_guard lock(m_pTape->mutex);
  m_pTape->bClosed = true;
  // A server that went away comes back for good.
  if (bGone) m_pTape->nVanishAfter = -1;
}

long MemoryWaveSink::Write(const char* pData, long nFrames) {
  if (Gone()) return -1;
  Advance();
  long nTaken = std::min(nFrames, m_nBufferFrames - m_nQueued);
  {
    std::lock_guard lock(m_pTape->mutex);
    if (m_pTape->nVanishAfter >= 0) {
      // Cuts the write at the vanishing point: with nVanishAfter 1000 and 900 given, 256 offered
      // frames yield at most 100, and the next call returns -1.
      nTaken = static_cast<long>(std::min<long long>(nTaken, m_pTape->nVanishAfter - m_nGiven));
    }
    if (nTaken <= 0) return 0;
    m_pTape->bytes.insert(m_pTape->bytes.end(), pData, pData + nTaken * m_nFrameBytes);
  }
  m_nGiven += nTaken;
  m_nQueued += nTaken;
  if (!m_bRunning) {
    m_bRunning = true;
    m_tStart = Clock::now();
    m_nPlayedSinceStart = 0;
  }
  return nTaken;
}

bool MemoryWaveSink::WaitForRoom(int nWakeFd, int nTimeoutMs) {
  if (Gone()) return false;
  Advance();
  if (HasRoom(m_nQueued)) return true;
  // Time until a quarter is free: 400 queued of 400 at 1000 frames per second leaves 400 - 300 =
  // 100 frames, or 100 ms.
  const double dUntilMs = (m_nQueued - m_nBufferFrames * 3 / 4) * 1000.0 / m_dFramesPerSecond;
  pollfd wake{nWakeFd, POLLIN, 0};
  poll(&wake, 1, std::min(static_cast<int>(std::ceil(dUntilMs)), nTimeoutMs));
  // True also after a wake-up or timeout, so it does not promise room.
  return !Gone();
}

bool MemoryWaveSink::HasRoom(long nQueued) const {
  // A quarter of the buffer, as a sound card's period.
  return nQueued <= m_nBufferFrames * 3 / 4;
}

long MemoryWaveSink::Queued() {
  if (Gone()) return -1;
  {
    std::lock_guard lock(m_pTape->mutex);
    if (m_pTape->bNoPositionBeforeData && m_nGiven == 0) return -1;
  }
  Advance();
  return m_nQueued;
}

void MemoryWaveSink::Drop() {
  m_nQueued = 0;
  m_bRunning = false;
  std::lock_guard lock(m_pTape->mutex);
  ++m_pTape->nDrops;
}

unsigned long MemoryWaveSink::Underruns() const {
  std::lock_guard lock(m_pTape->mutex);
  return m_pTape->nUnderruns;
}

void MemoryWaveSink::Advance() {
  if (!m_bRunning) return;
  const std::chrono::duration<double> elapsed = Clock::now() - m_tStart;
  const auto nDue = static_cast<long long>(elapsed.count() * m_dFramesPerSecond);
  // Subtracting from the total since the start keeps truncation errors from adding up over many
  // short looks.
  const long long nPlayed = nDue - m_nPlayedSinceStart;
  if (nPlayed <= m_nQueued) {
    m_nQueued -= static_cast<long>(nPlayed);
    m_nPlayedSinceStart = nDue;
    return;
  }
  m_nQueued = 0;
  m_bRunning = false;
  std::lock_guard lock(m_pTape->mutex);
  ++m_pTape->nUnderruns;
}

bool MemoryWaveSink::Gone() const {
  std::lock_guard lock(m_pTape->mutex);
  return m_pTape->nVanishAfter >= 0 && m_nGiven >= m_pTape->nVanishAfter;
}
