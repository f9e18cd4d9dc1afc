// SoundRecorder: parec writing raw samples to a file in a temporary directory.
#include "tests/support/SoundRecorder.h"

#include <signal.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <functional>

QString SoundRecorder::Sink() { return qEnvironmentVariable("KEST_E2E_SINK"); }

SoundRecorder::SoundRecorder() : m_path(m_dir.filePath(QStringLiteral("monitor.raw"))) {}

SoundRecorder::~SoundRecorder() { Stop(); }

bool SoundRecorder::Start(const QString& sink, const QString& server, int nLatencyMs) {
  if (sink.isEmpty()) return false;
  const QString source = QStringLiteral("--device=") + sink + QStringLiteral(".monitor");
  // An idle null sink hands its monitor the first samples only after up to two seconds. The
  // test environment starts its server again when it ends: a recorder that met the gap, and
  // ended or hears nothing, is started afresh.
  for (int nTry = 0; nTry < 3; ++nTry) {
    if (!Record(source, server, nLatencyMs)) return false;
    QElapsedTimer t;
    t.start();
    while (m_parec.Running() && t.elapsed() < 5000) {
      if (Count() >= 4410) return true;
      QTest::qWait(10);
    }
    Stop();
    QTest::qWait(100);
  }
  return false;
}

bool SoundRecorder::Listen(const QString& sink, const QString& server, int nLatencyMs) {
  return Record(QStringLiteral("--device=") + sink + QStringLiteral(".monitor"), server,
                nLatencyMs);
}

bool SoundRecorder::StartStream(int nSinkInput, const QString& server) {
  return Record(QStringLiteral("--monitor-stream=%1").arg(nSinkInput), server, 10);
}

bool SoundRecorder::StartPipeWireStream(int nSerial, const QString& remote) {
  // Not moved to another source when the stream ends, as the session manager would.
  return m_parec.Start(
      QStringLiteral("pw-record"),
      {QStringLiteral("--remote=") + remote, QStringLiteral("--target=%1").arg(nSerial),
       QStringLiteral("--properties={ node.dont-reconnect = true }"),
       QStringLiteral("--format=s16"), QStringLiteral("--channels=1"),
       QStringLiteral("--rate=44100"), QStringLiteral("--latency=10ms"), QStringLiteral("-")},
      {}, m_path);
}

bool SoundRecorder::Record(const QString& source, const QString& server, int nLatencyMs) {
  // A short latency keeps the null sink from running far ahead of the clock, so that a new
  // stream is mixed in at once and only its first few milliseconds miss the monitor.
  QStringList args = {source,
                      QStringLiteral("--format=s16le"),
                      QStringLiteral("--channels=1"),
                      QStringLiteral("--rate=44100"),
                      QStringLiteral("--raw"),
                      QStringLiteral("--latency-msec=%1").arg(nLatencyMs),
                      m_path};
  if (!server.isEmpty()) args.prepend(QStringLiteral("--server=") + server);
  return m_parec.Start(QStringLiteral("parec"), args);
}

void SoundRecorder::Stop() {
  if (!m_parec.Running()) return;
  m_parec.Signal(SIGTERM);
  if (!m_parec.WaitForEnd(3000)) m_parec.Kill();
}

long SoundRecorder::Count() const {
  return static_cast<long>(QFileInfo(m_path).size() / static_cast<qint64>(sizeof(short)));
}

std::vector<short> SoundRecorder::Samples() const {
  QFile file(m_path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  std::vector<short> samples(static_cast<std::size_t>(bytes.size()) / sizeof(short));
  if (!samples.empty())
    std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(short));
  return samples;
}

namespace {

// Polls the recording until the condition holds on it, the test's events going on meanwhile: a
// window that plays refills its blocks.
bool WaitForRecording(const SoundRecorder& recorder,
                      const std::function<bool(const std::vector<short>&)>& condition,
                      int timeoutMs) {
  QElapsedTimer t;
  t.start();
  while (!condition(recorder.Samples())) {
    if (t.elapsed() > timeoutMs) return false;
    QTest::qWait(50);
  }
  return true;
}

}  // namespace

bool SoundRecorder::WaitForSound(long nSamples, int timeoutMs) const {
  return WaitForRecording(
      *this,
      [nSamples](const std::vector<short>& r) {
        const auto first = std::find_if(r.begin(), r.end(), [](short v) { return v != 0; });
        return r.end() - first >= nSamples;
      },
      timeoutMs);
}

bool SoundRecorder::WaitForSilenceAfterSound(long nSamples, int timeoutMs) const {
  return WaitForRecording(
      *this,
      [nSamples](const std::vector<short>& r) {
        const auto last = std::find_if(r.rbegin(), r.rend(), [](short v) { return v != 0; });
        return last != r.rend() && last - r.rbegin() >= nSamples;
      },
      timeoutMs);
}
