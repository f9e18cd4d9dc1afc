// PrivateSoundServer: the pulseaudio process and pactl on its test socket.
#include "tests/support/PrivateSoundServer.h"

#include <signal.h>

#include <QFile>
#include <QTest>

#include "tests/support/ServerStreams.h"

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
  std::vector<int> streams;
  for (const ServerStream& stream : PulseStreamsOf(TestServer(), nPid)) {
    streams.push_back(stream.nId);
  }
  return streams;
}

bool PrivateSoundServer::Control(const QStringList& args) {
  // The test's events go on meanwhile: a window that plays refills its blocks.
  ChildProcess pactl;
  return pactl.Start(QStringLiteral("pactl"),
                     QStringList{QStringLiteral("--server=") + TestServer()} + args) &&
         pactl.WaitForEnd(5000) && pactl.Succeeded();
}
