// PrivateSoundServer: the pulseaudio process and pactl on its test socket.
#include "tests/support/PrivateSoundServer.h"

#include <signal.h>
#include <sys/prctl.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QTest>

bool PrivateSoundServer::Start() {
  // A killed server leaves its sockets behind.
  QFile::remove(Socket("test"));
  QFile::remove(Socket("players"));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_RUNTIME_DIR", m_dir.path());
  env.insert("PULSE_RUNTIME_PATH", m_dir.path());
  m_server.setProcessEnvironment(env);
  // A test that dies leaves no server behind, stopped or not.
  m_server.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
  m_server.start(QStringLiteral("pulseaudio"),
                 {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                  QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--system=false"),
                  // Without shared memory, as the test server (scripts/test-env.sh says why).
                  QStringLiteral("--disable-shm=true"),
                  QStringLiteral("--load=module-null-sink sink_name=%1 rate=44100 channels=1")
                      .arg(QLatin1String(kSink)),
                  QStringLiteral("--load=module-native-protocol-unix socket=") + Socket("test")});
  if (!m_server.waitForStarted(5000)) return false;
  return QTest::qWaitFor([this] { return Control({QStringLiteral("info")}); }, 10000);
}

bool PrivateSoundServer::AcceptPlayers() {
  return Control({QStringLiteral("load-module"), QStringLiteral("module-native-protocol-unix"),
                  QStringLiteral("socket=") + Socket("players")});
}

void PrivateSoundServer::Kill() {
  m_server.kill();
  m_server.waitForFinished(5000);
}

void PrivateSoundServer::Pause() { kill(static_cast<pid_t>(m_server.processId()), SIGSTOP); }

void PrivateSoundServer::Continue() { kill(static_cast<pid_t>(m_server.processId()), SIGCONT); }

std::vector<int> PrivateSoundServer::StreamsOf(qint64 nPid) const {
  QByteArray output;
  if (!Control(
          {QStringLiteral("--format=json"), QStringLiteral("list"), QStringLiteral("sink-inputs")},
          &output)) {
    return {};
  }
  std::vector<int> streams;
  for (const QJsonValue& value : QJsonDocument::fromJson(output).array()) {
    const QJsonObject input = value.toObject();
    const QJsonObject properties = input.value(QStringLiteral("properties")).toObject();
    if (properties.value(QStringLiteral("application.process.id")).toString() ==
        QString::number(nPid)) {
      streams.push_back(input.value(QStringLiteral("index")).toInt());
    }
  }
  return streams;
}

bool PrivateSoundServer::Control(const QStringList& args, QByteArray* pOutput) const {
  // The test's events go on meanwhile: a window that plays refills its blocks.
  QProcess pactl;
  pactl.start(QStringLiteral("pactl"),
              QStringList{QStringLiteral("--server=") + TestServer()} + args);
  if (!QTest::qWaitFor([&] { return pactl.state() == QProcess::NotRunning; }, 5000) ||
      pactl.exitStatus() != QProcess::NormalExit || pactl.exitCode() != 0) {
    return false;
  }
  if (pOutput != nullptr) *pOutput = pactl.readAllStandardOutput();
  return true;
}
