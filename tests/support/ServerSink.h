// ServerSink: a memory sink as a sound server's stream, which a test can stop, let go on, make
// drop what it holds, or lose. A stopped server (SIGSTOP) takes nothing, plays nothing and says
// nothing; when it goes on, its stream reports the underrun it met, and the recovery leaves the
// stream empty. A stream can also drop what it holds in a recovery, as the pulse plugin's does
// when an underrun is reported after a write. A server that is gone refuses to open.
#pragma once

#include <memory>
#include <mutex>

#include "tests/support/MemoryWaveSink.h"

// What the server does; shared with the test, under its lock.
struct ServerState {
  std::mutex mutex;
  bool bStopped = false;
  bool bUnderrunDue = false;  // the next write recovers from an underrun
  long long nDropAt = -1;     // the write that reaches this many frames recovers, dropping all
  bool bDropped = false;
  bool bGone = false;
};

class ServerSink : public MemoryWaveSink {
 public:
  // Plays at the stream's rate, 44100 frames a second.
  ServerSink(std::shared_ptr<Tape> pTape, std::shared_ptr<ServerState> pServer, long nBufferFrames);

  MMRESULT Open(const WAVEFORMATEX& format, const WaveStreamName& name) override;
  long Write(const char* pData, long nFrames) override;
  bool WaitForRoom(int nWakeFd, int nTimeoutMs) override;
  long Queued() override;
  unsigned long Recoveries() const override { return m_nRecoveries; }

 private:
  bool Stopped() const;
  bool Gone() const;
  void Recover();

  std::shared_ptr<Tape> m_pTape;
  // The device's thread may outlive the test that made it.
  std::shared_ptr<ServerState> m_pServer;
  ServerState& m_server;
  long m_nLastQueued = 0;
  long long m_nGiven = 0;
  unsigned long m_nRecoveries = 0;
};
