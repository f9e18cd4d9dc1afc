// ChildProcess: a program that a sound test runs (a server, its control tool, a recorder),
// started with posix_spawn. QProcess starts its children with a clone that shares the test's
// memory, which ThreadSanitizer takes for a fork: the child's after-fork reset lands in the
// test, which then forgets the locks its threads hold. posix_spawn's child runs no code of the
// test's until it is another program.
#pragma once

#include <sys/types.h>

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess() { Kill(); }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts the program (found on PATH) with the test's environment and these variables on top;
  // its output goes to the given file, or nowhere. Whether it started.
  bool Start(const QString& program, const QStringList& args,
             const std::vector<std::pair<QString, QString>>& variables = {},
             const QString& outputPath = {});
  // Whether it runs: not yet ended (a stopped process runs).
  bool Running();
  // Whether it ended of itself with exit code 0.
  bool Succeeded() const { return m_bExited && m_nStatus == 0; }
  pid_t Pid() const { return m_pid; }
  void Signal(int nSignal) const;
  // Waits, the test's events going on meanwhile, until it ends: whether it did.
  bool WaitForEnd(int nTimeoutMs);
  void Kill();

 private:
  pid_t m_pid = 0;
  bool m_bExited = false;
  int m_nStatus = -1;
};
