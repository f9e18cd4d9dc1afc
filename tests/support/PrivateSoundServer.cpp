// PrivateSoundServer: the pulseaudio process and pactl on its test socket.
#include "tests/support/PrivateSoundServer.h"

#include <signal.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// Runs a pulseaudio process with a null sink and commands it through pactl. Start opens only the
// "test" socket and AcceptPlayers loads the "players" one later, so a recorder can be connected
// before a program's streams arrive. Control carries every pactl command, so the readiness check,
// the second socket and the stream list all fail when it does. Kill, Pause and Continue act on the
// process itself and need no answer from the server.
bool PrivateSoundServer::Start() {
  // A killed server leaves its sockets behind.
  QFile::remove(Socket("test"));
  QFile::remove(Socket("players"));
  // A test that dies leaves no server behind, stopped or not.
  if (!m_server.Start(
          QStringLiteral("setpriv"),
          {QStringLiteral("--pdeathsig=KILL"), QStringLiteral("pulseaudio"), QStringLiteral("-n"),
           QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
           QStringLiteral("--system=false"),
           // Without shared memory, as the test server (scripts/test-env.sh says why).
           QStringLiteral("--disable-shm=true"),
           QStringLiteral("--load=module-null-sink sink_name=%1 rate=44100 channels=1")
               .arg(QLatin1String(kSink)),
           QStringLiteral("--load=module-native-protocol-unix socket=") + Socket("test")},
          {{QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path()},
           {QStringLiteral("PULSE_RUNTIME_PATH"), m_dir.path()}})) {
    return false;
  }
  // A started process does not answer at once, so pactl is run until one "info" succeeds. On a
  // timeout the result is false and the process stays until Kill or the destructor.
  return QTest::qWaitFor([this] { return Control({QStringLiteral("info")}); }, 10000);
}

bool PrivateSoundServer::AcceptPlayers() {
  return Control({QStringLiteral("load-module"), QStringLiteral("module-native-protocol-unix"),
                  QStringLiteral("socket=") + Socket("players")});
}

void PrivateSoundServer::Kill() { m_server.Kill(); }

// A stopped server keeps its sockets but answers nothing, so Control, and with it StreamsOf and
// AcceptPlayers, cannot succeed until Continue.
void PrivateSoundServer::Pause() { m_server.Signal(SIGSTOP); }

void PrivateSoundServer::Continue() { m_server.Signal(SIGCONT); }

std::vector<int> PrivateSoundServer::StreamsOf(qint64 nPid) {
  QByteArray output;
  if (!Control(
          {QStringLiteral("--format=json"), QStringLiteral("list"), QStringLiteral("sink-inputs")},
          &output)) {
    // A failed pactl looks the same to the caller as a process that plays nothing.
    return {};
  }
  std::vector<int> streams;
  for (const QJsonValue& value : QJsonDocument::fromJson(output).array()) {
    const QJsonObject input = value.toObject();
    const QJsonObject properties = input.value(QStringLiteral("properties")).toObject();
    // The id is compared as text; a stream without the property gives an empty string, which no
    // process id equals.
    if (properties.value(QStringLiteral("application.process.id")).toString() ==
        QString::number(nPid)) {
      streams.push_back(input.value(QStringLiteral("index")).toInt());
    }
  }
  return streams;
}

bool PrivateSoundServer::Control(const QStringList& args, QByteArray* pOutput) {
  // The test's events go on meanwhile: a window that plays refills its blocks.
  const QString outputPath = m_dir.filePath(QStringLiteral("pactl.out"));
  ChildProcess pactl;
  if (!pactl.Start(QStringLiteral("pactl"),
                   QStringList{QStringLiteral("--server=") + TestServer()} + args, {},
                   outputPath) ||
      !pactl.WaitForEnd(5000) || !pactl.Succeeded()) {
    return false;
  }
  QFile output(outputPath);
  if (pOutput != nullptr && output.open(QIODevice::ReadOnly)) *pOutput = output.readAll();
  return true;
}
