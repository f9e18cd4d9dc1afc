// SoundRecorder: records the test sound server's null sink ($KEST_E2E_SINK, see
// scripts/test-env.sh; on a PipeWire route through pipewire-pulse) through its monitor with parec,
// 16-bit mono at 44100/s, into a file that can be read while it grows.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/SoundRoute.h"
#include "tests/support/TestServers.h"

#define KEST_REQUIRE_SOUND_SERVER()                                                              \
  do {                                                                                           \
    KEST_REQUIRE_TEST_SERVER(!SoundRecorder::Sink().isEmpty(), "KEST_E2E_SINK", "sound server"); \
    KEST_REQUIRE_TEST_SERVER(!IsPipeWireRoute() || !PipeWireRuntime().isEmpty(),                 \
                             "KEST_PIPEWIRE_RUNTIME", "PipeWire server");                        \
  } while (0)

class SoundRecorder {
 public:
  // The sink the test sound server plays into; empty when there is none.
  static QString Sink();

  SoundRecorder();
  ~SoundRecorder();
  SoundRecorder(const SoundRecorder&) = delete;
  SoundRecorder& operator=(const SoundRecorder&) = delete;

  // Starts recording a sink's monitor (the test server's, or another sink on another server)
  // and waits until it delivers (silence included). The shorter the latency, the less of a new
  // stream's first milliseconds the monitor misses.
  bool Start(const QString& sink = Sink(), const QString& server = {}, int nLatencyMs = 10);
  // Starts recording a sink's monitor as a level meter does, without waiting.
  bool Listen(const QString& sink, const QString& server, int nLatencyMs);
  // Starts recording one stream that a server plays (a sink input), alone, without waiting:
  // the stream delivers only while its player feeds it.
  bool StartStream(int nSinkInput, const QString& server);
  // The same for a stream node of a PipeWire server (by serial, on the server's socket); the
  // recording goes on, silent, after the stream has ended.
  bool StartPipeWireStream(int nSerial, const QString& remote);
  // Whether it still records (a stream's recording ends with the stream).
  bool Recording() { return m_parec.Running(); }
  // Stops recording; what was recorded stays readable.
  void Stop();
  // Samples recorded so far.
  long Count() const;
  std::vector<short> Samples() const;
  // Waits until the recording holds nSamples from its first sound on; false on timeout.
  bool WaitForSound(long nSamples, int timeoutMs) const;
  // Waits until the recording has had sound and ends in nSamples of silence; false on timeout.
  bool WaitForSilenceAfterSound(long nSamples, int timeoutMs) const;

 private:
  bool Record(const QString& source, const QString& server, int nLatencyMs);

  QTemporaryDir m_dir;
  QString m_path;
  ChildProcess m_parec;
};
