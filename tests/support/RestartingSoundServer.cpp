// RestartingSoundServer: PrivateSoundServer, or scripts/pipewire-server.sh.
#include "tests/support/RestartingSoundServer.h"

#include <QProcess>
#include <QStringList>

#include "tests/support/PrivateSoundServer.h"
#include "tests/support/ServerStreams.h"
#include "tests/support/SoundRecorder.h"
#include "tests/support/SoundRoute.h"

namespace {

// Puts two sound servers behind one interface through which a test starts, pauses and kills them:
// the PipeWire test server, where each such step runs a shell script and waits for it, and a
// PulseAudio server that belongs to the test object. MakeRestartingSoundServer chooses by the
// route in use. In both, Start kills what runs before it starts anew, and AcceptPlayers is a
// separate step after it, so that a test can set up its recorder before the program's streams come
// in.
bool Succeeds(QProcess& process, int timeoutMs) {
  // The exit code means something only after a normal end, so it is looked at last. A script that
  // could not be started or timed out counts as failed.
  return process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit &&
         process.exitCode() == 0;
}

// The test PipeWire server, restarted with its runtime directory and sockets as they were.
class RestartingPipeWireServer : public RestartingSoundServer {
 public:
  // The tests after this one find the server running and open, as the test environment left it.
  ~RestartingPipeWireServer() override {
    // In a destructor these calls reach this class's own versions. Start kills the server first,
    // so this also replaces one that the test left paused.
    if (Start()) AcceptPlayers();
  }
  bool Start() override {
    // The result is ignored: whether the new server comes up is what counts.
    Kill();
    return Script({QStringLiteral("start"), PipeWireRuntime(),
                   qEnvironmentVariable("KEST_PIPEWIRE_PACKAGES"), QStringLiteral("closed")});
  }
  bool AcceptPlayers() override { return Script({QStringLiteral("accept"), PipeWireRuntime()}); }
  void Kill() override { Script({QStringLiteral("kill"), PipeWireRuntime()}); }
  void Pause() override { Script({QStringLiteral("pause"), PipeWireRuntime()}); }
  void Continue() override { Script({QStringLiteral("continue"), PipeWireRuntime()}); }
  std::vector<int> StreamsOf(qint64 nPid) override {
    std::vector<int> streams;
    for (const ServerStream& stream : PipeWireStreamsOf(Remote(), nPid)) {
      streams.push_back(stream.nId);
    }
    return streams;
  }
  bool RecordStream(int nStream, SoundRecorder& recorder) override {
    return recorder.StartPipeWireStream(nStream, Remote());
  }
  QString TestServer() const override {
    return QStringLiteral("unix:%1/pulse/native").arg(PipeWireRuntime());
  }
  QString Sink() const override { return QStringLiteral("kest_test_sink"); }

 private:
  static QString Remote() { return PipeWireRuntime() + QStringLiteral("/pipewire-0"); }
  static bool Script(const QStringList& args) {
    QProcess script;
    // The script's messages appear in the test's own output.
    script.setProcessChannelMode(QProcess::ForwardedChannels);
    script.start(QStringLiteral("bash"),
                 QStringList{QStringLiteral(KEST_SCRIPTS_DIR "/pipewire-server.sh")} + args);
    // Blocks the test for up to 30 seconds. On a timeout the QProcess destructor kills the script.
    return Succeeds(script, 30000);
  }
};

// A PulseAudio server of the test's own; the program finds it through PULSE_SERVER.
class RestartingPulseServer : public RestartingSoundServer {
 public:
  bool Start() override {
    // PrivateSoundServer::Start removes the socket files, so the old server has to be gone before
    // it.
    m_server.Kill();
    return m_server.Start();
  }
  bool AcceptPlayers() override { return m_server.AcceptPlayers(); }
  void Kill() override { m_server.Kill(); }
  void Pause() override { m_server.Pause(); }
  void Continue() override { m_server.Continue(); }
  std::vector<int> StreamsOf(qint64 nPid) override { return m_server.StreamsOf(nPid); }
  bool RecordStream(int nStream, SoundRecorder& recorder) override {
    return recorder.StartStream(nStream, m_server.TestServer());
  }
  QString TestServer() const override { return m_server.TestServer(); }
  QString Sink() const override { return QLatin1String(PrivateSoundServer::kSink); }
  // Players get a socket of their own, which exists only once AcceptPlayers has loaded it;
  // recorders use TestServer.
  QString PlayerServer() const override { return m_server.PlayerServer(); }

 private:
  // Its destructor kills the server, so this class needs none, unlike the PipeWire one, which must
  // leave a server running.
  PrivateSoundServer m_server;
};

}  // namespace

std::unique_ptr<RestartingSoundServer> MakeRestartingSoundServer() {
  if (IsPipeWireRoute()) return std::make_unique<RestartingPipeWireServer>();
  return std::make_unique<RestartingPulseServer>();
}
