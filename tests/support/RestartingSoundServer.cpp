// RestartingSoundServer: pulseaudio run by the test, or scripts/pipewire-server.sh.
#include "tests/support/RestartingSoundServer.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QTest>

#include "tests/support/SoundRoute.h"

namespace {

bool Succeeds(QProcess& process, int timeoutMs) {
  return process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit &&
         process.exitCode() == 0;
}

// The test PipeWire server, restarted with its runtime directory and sockets as they were.
class RestartingPipeWireServer : public RestartingSoundServer {
 public:
  // The tests after this one find the server running and open, as the test environment left it.
  ~RestartingPipeWireServer() override {
    if (Start()) AcceptPlayers();
  }
  bool Start() override {
    Kill();
    return Script({QStringLiteral("start"), PipeWireRuntime(),
                   qEnvironmentVariable("KEST_PIPEWIRE_PACKAGES"), QStringLiteral("closed")});
  }
  bool AcceptPlayers() override { return Script({QStringLiteral("accept"), PipeWireRuntime()}); }
  void Kill() override { Script({QStringLiteral("kill"), PipeWireRuntime()}); }
  QString TestServer() const override {
    return QStringLiteral("unix:%1/pulse/native").arg(PipeWireRuntime());
  }
  QString Sink() const override { return QStringLiteral("kest_test_sink"); }

 private:
  static bool Script(const QStringList& args) {
    QProcess script;
    script.setProcessChannelMode(QProcess::ForwardedChannels);
    script.start(QStringLiteral("bash"),
                 QStringList{QStringLiteral(KEST_SCRIPTS_DIR "/pipewire-server.sh")} + args);
    return Succeeds(script, 30000);
  }
};

}  // namespace

std::unique_ptr<RestartingSoundServer> MakeRestartingSoundServer() {
  if (IsPipeWireRoute()) return std::make_unique<RestartingPipeWireServer>();
  return std::make_unique<PrivatePulseServer>();
}

PrivatePulseServer::~PrivatePulseServer() { Kill(); }

bool PrivatePulseServer::Start() {
  Kill();
  // A killed server leaves its sockets behind.
  QFile::remove(Socket("test"));
  QFile::remove(Socket("players"));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_RUNTIME_DIR", m_dir.path());
  env.insert("PULSE_RUNTIME_PATH", m_dir.path());
  m_server.setProcessEnvironment(env);
  m_server.start(
      QStringLiteral("pulseaudio"),
      {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
       QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--system=false"),
       QStringLiteral("--load=module-null-sink sink_name=%1 rate=44100 channels=1").arg(Sink()),
       QStringLiteral("--load=module-native-protocol-unix socket=") + Socket("test")});
  if (!m_server.waitForStarted(5000)) return false;
  return QTest::qWaitFor([this] { return Control({QStringLiteral("info")}); }, 10000);
}

bool PrivatePulseServer::AcceptPlayers() {
  return Control({QStringLiteral("load-module"), QStringLiteral("module-native-protocol-unix"),
                  QStringLiteral("socket=") + Socket("players")});
}

void PrivatePulseServer::Kill() {
  if (m_server.state() == QProcess::NotRunning) return;
  m_server.kill();
  m_server.waitForFinished(5000);
}

QString PrivatePulseServer::TestServer() const { return QStringLiteral("unix:") + Socket("test"); }

QString PrivatePulseServer::PlayerServer() const {
  return QStringLiteral("unix:") + Socket("players");
}

QString PrivatePulseServer::Socket(const char* name) const {
  return m_dir.filePath(QLatin1String(name));
}

bool PrivatePulseServer::Control(const QStringList& args) const {
  QProcess pactl;
  pactl.start(QStringLiteral("pactl"),
              QStringList{QStringLiteral("--server=") + TestServer()} + args);
  return Succeeds(pactl, 5000);
}
