// BoundedChild: a forked child or a program that a core test runs, never without bound: a
// deadline after which it is killed and the test fails, and a limit on the size of any file it
// writes. Plain POSIX, for the test programs without Qt.
#pragma once

#include <sys/resource.h>

#include <functional>
#include <string>
#include <vector>

struct ChildLimits {
  int deadlineMs = 30000;
  rlim_t maxFileBytes = 64 << 20;
};

// Runs body in a forked child: its exit status, 128 + the signal that ended it, or -1 when it
// passed the deadline (a test failure is added then).
int RunInChild(const std::function<int()>& body, const ChildLimits& limits = {});

// Runs a program (argv[0], a path or a name on PATH) with its output on the test's: its exit
// status as RunInChild's.
int RunProgram(const std::vector<std::string>& argv, const ChildLimits& limits = {});
