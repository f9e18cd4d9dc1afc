// ServerSink: the server's states over the memory sink's clock and tape.
#include "tests/support/ServerSink.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <utility>

// Puts the test's ServerState in front of the memory sink. Opening, writing, waiting and asking
// for the queue first look at its flags: a gone server fails the call, a stopped one stalls the
// last three, and otherwise the base class does the work. Write also plays out the two recoveries.
// The state's lock is not held during base class calls.
ServerSink::ServerSink(std::shared_ptr<Tape> pTape, std::shared_ptr<ServerState> pServer,
                       long nBufferFrames)
    : MemoryWaveSink(pTape, 44100.0, nBufferFrames),
      m_pTape(std::move(pTape)),
      m_pServer(std::move(pServer)),
      m_server(*m_pServer) {}

MMRESULT ServerSink::Open(const WAVEFORMATEX& format, const WaveStreamName& name) {
  if (Gone()) {
    std::lock_guard lock(m_pTape->mutex);
    m_pTape->openAttempts.push_back(std::chrono::steady_clock::now());
    return MMSYSERR_NODRIVER;
  }
  return MemoryWaveSink::Open(format, name);
}

long ServerSink::Write(const char* pData, long nFrames) {
  std::unique_lock lock(m_server.mutex);
  if (m_server.bGone) return -1;
  if (m_server.bStopped) return 0;
  // The exchange clears the flag, so one underrun causes one recovery. The 0 returned means that
  // none of these frames were taken.
  if (std::exchange(m_server.bUnderrunDue, false)) {
    lock.unlock();
    Recover();
    return 0;
  }
  const bool bDropDue = m_server.nDropAt > m_nGiven;
  if (bDropDue) {
    // Cuts the write to end exactly at the drop point: with 1000 frames given and a drop at 1200,
    // an offer of 441 becomes 200. The default of -1 never exceeds m_nGiven.
    nFrames = static_cast<long>(std::min<long long>(nFrames, m_server.nDropAt - m_nGiven));
  }
  lock.unlock();
  const long nTaken = MemoryWaveSink::Write(pData, nFrames);
  if (nTaken > 0) m_nGiven += nTaken;
  lock.lock();
  // A short write leaves the drop to a later one. Once the counts are equal, bDropDue stays false,
  // so the drop happens once.
  if (bDropDue && m_nGiven == m_server.nDropAt) {
    m_server.bDropped = true;
    lock.unlock();
    Recover();
  }
  return nTaken;
}

bool ServerSink::WaitForRoom(int nWakeFd, int nTimeoutMs) {
  if (Gone()) return false;
  if (!Stopped()) return MemoryWaveSink::WaitForRoom(nWakeFd, nTimeoutMs);
  pollfd wake{nWakeFd, POLLIN, 0};
  poll(&wake, 1, nTimeoutMs);
  return !Gone();
}

long ServerSink::Queued() {
  if (Gone()) return -1;
  // While stopped, the last count is repeated, as if playback were frozen.
  if (!Stopped()) m_nLastQueued = MemoryWaveSink::Queued();
  return m_nLastQueued;
}

bool ServerSink::Stopped() const {
  std::lock_guard lock(m_server.mutex);
  return m_server.bStopped;
}

bool ServerSink::Gone() const {
  std::lock_guard lock(m_server.mutex);
  return m_server.bGone;
}

void ServerSink::Recover() {
  MemoryWaveSink::Drop();
  m_nLastQueued = 0;
  ++m_nRecoveries;
}
