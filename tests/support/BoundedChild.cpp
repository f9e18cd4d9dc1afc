// BoundedChild: fork, the limit set in the child, and a wait that polls up to the deadline.
#include "tests/support/BoundedChild.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

int RunInChild(const std::function<int()>& body, const ChildLimits& limits) {
  const pid_t pid = fork();
  if (pid < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    return -1;
  }
  if (pid == 0) {
    const rlimit size{limits.maxFileBytes, limits.maxFileBytes};
    setrlimit(RLIMIT_FSIZE, &size);
    _exit(body());
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limits.deadlineMs);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      ADD_FAILURE() << "a child did not end within " << limits.deadlineMs << " ms: killed";
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int RunProgram(const std::vector<std::string>& argv, const ChildLimits& limits) {
  // Made before the fork: a child of a process with threads may not allocate.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  return RunInChild(
      [&args] {
        execvp(args[0], args.data());
        return 127;
      },
      limits);
}
