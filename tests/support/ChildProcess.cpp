// ChildProcess: posix_spawnp with the environment and output set up, and reaping.
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QByteArray>
#include <QProcessEnvironment>
#include <QTest>

// Runs one child program at a time: Start kills any earlier child, then spawns the new one, and
// m_pid stays 0 whenever there is no child to wait for. The child is reaped by Running, which
// WaitForEnd polls, and that is where the exit code read by Succeeded is stored. A child ended
// through Kill is reaped without its status being kept.
bool ChildProcess::Start(const QString& program, const QStringList& args,
                         const std::vector<std::pair<QString, QString>>& variables,
                         const QString& outputPath) {
  Kill();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const auto& [name, value] : variables) env.insert(name, value);
  std::vector<QByteArray> strings;
  strings.push_back(program.toLocal8Bit());
  for (const QString& arg : args) strings.push_back(arg.toLocal8Bit());
  const std::size_t nArgs = strings.size();
  for (const QString& variable : env.toStringList()) strings.push_back(variable.toLocal8Bit());
  std::vector<char*> argv;
  std::vector<char*> envp;
  // The first nArgs strings are the program and its arguments, the rest the environment: with two
  // arguments nArgs is 3. The pointers stay valid because strings is not changed again before the
  // spawn.
  for (std::size_t i = 0; i < strings.size(); ++i) {
    (i < nArgs ? argv : envp).push_back(strings[i].data());
  }
  argv.push_back(nullptr);
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const QByteArray output =
      outputPath.isEmpty() ? QByteArray("/dev/null") : outputPath.toLocal8Bit();
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.constData(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const int nError = posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  m_bExited = false;
  m_nStatus = -1;
  // A failed spawn leaves the pid unspecified, and Signal or Kill would otherwise use it.
  if (nError != 0) m_pid = 0;
  return nError == 0;
}

bool ChildProcess::Running() {
  if (m_pid == 0) return false;
  int nStatus = 0;
  if (waitpid(m_pid, &nStatus, WNOHANG) != m_pid) return true;
  m_bExited = WIFEXITED(nStatus);
  // A child ended by a signal keeps -1.
  m_nStatus = m_bExited ? WEXITSTATUS(nStatus) : -1;
  // Once reaped, the number may go to another process, so it must not be signalled again.
  m_pid = 0;
  return false;
}

void ChildProcess::Signal(int nSignal) const {
  if (m_pid != 0) kill(m_pid, nSignal);
}

bool ChildProcess::WaitForEnd(int nTimeoutMs) {
  return QTest::qWaitFor([this] { return !Running(); }, nTimeoutMs);
}

void ChildProcess::Kill() {
  if (m_pid == 0) return;
  kill(m_pid, SIGKILL);
  // Even a kill is waited for with a timeout: a process stuck in the kernel may take its time.
  (void)QTest::qWaitFor(
      [this] {
        int nStatus = 0;
        return waitpid(m_pid, &nStatus, WNOHANG) != 0;
      },
      10000);
  m_pid = 0;
}
