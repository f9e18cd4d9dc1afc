// SoundRecorder: records the test sound server's null sink ($KEST_E2E_SINK, see
// scripts/test-env.sh) through its monitor with parec, 16-bit mono at 44100/s, into a file
// that can be read while it grows.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <vector>

// Skips the test when no test sound server is configured, fails it when one is required.
#define KEST_REQUIRE_SOUND_SERVER()                                         \
  do {                                                                      \
    if (SoundRecorder::Sink().isEmpty()) {                                  \
      if (qEnvironmentVariableIntValue("KEST_E2E_REQUIRED") != 0) {         \
        FAIL() << "KEST_E2E_SINK is not set (run through scripts/test.sh)"; \
      }                                                                     \
      GTEST_SKIP() << "no test sound server: KEST_E2E_SINK is not set";     \
    }                                                                       \
  } while (0)

class SoundRecorder {
 public:
  // The sink the test sound server plays into; empty when there is none.
  static QString Sink();

  SoundRecorder();
  ~SoundRecorder();
  SoundRecorder(const SoundRecorder&) = delete;
  SoundRecorder& operator=(const SoundRecorder&) = delete;

  // Starts recording and waits until the monitor delivers (silence included).
  bool Start();
  // Stops recording; what was recorded stays readable.
  void Stop();
  // Samples recorded so far.
  long Count() const;
  std::vector<short> Samples() const;

 private:
  QTemporaryDir m_dir;
  QString m_path;
  QProcess m_parec;
};
