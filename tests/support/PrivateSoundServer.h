// PrivateSoundServer: a sound server of the test's own, so that it can be killed, stopped and
// started again without disturbing others: a null sink as on the test server, one socket for
// the test's recorders and, once they listen, one for the program's streams.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

#include "tests/support/ChildProcess.h"

class PrivateSoundServer {
 public:
  static constexpr const char* kSink = "restarting";

  PrivateSoundServer() = default;
  ~PrivateSoundServer() { Kill(); }
  PrivateSoundServer(const PrivateSoundServer&) = delete;
  PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

  bool Start();
  // Lets the program's streams in.
  bool AcceptPlayers();
  void Kill();
  // Stops the server as a debugger or a frozen desktop does (SIGSTOP), and lets it go on.
  void Pause();
  void Continue();
  // The indexes of the streams (sink inputs) that a process plays on the server.
  std::vector<int> StreamsOf(qint64 nPid);
  QString TestServer() const { return QStringLiteral("unix:") + Socket("test"); }
  QString PlayerServer() const { return QStringLiteral("unix:") + Socket("players"); }
  qint64 Pid() const { return m_server.Pid(); }

 private:
  QString Socket(const char* name) const { return m_dir.filePath(QLatin1String(name)); }
  // Runs pactl on the test socket: whether it succeeded.
  bool Control(const QStringList& args);

  QTemporaryDir m_dir;
  ChildProcess m_server;
};
