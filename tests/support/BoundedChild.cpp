// BoundedChild: a child of TestBounds, its status as a number.
#include "tests/support/BoundedChild.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "tests/support/TestBounds.h"

int RunInChild(const std::function<int()>& body, const ChildLimits& limits) {
  const pid_t pid = test_bounds::ForkBounded((limits.deadlineMs + 999) / 1000 + 1,
                                             static_cast<long long>(limits.maxFileBytes));
  if (pid < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    return -1;
  }
  if (pid == 0) _exit(body());
  const int status = test_bounds::WaitForChild(pid, limits.deadlineMs);
  if (status < 0) return -1;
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
