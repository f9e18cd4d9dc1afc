// TestBounds: signal dispositions and resource limits, which children inherit.
#include "tests/support/TestBounds.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

namespace test_bounds {

namespace {

// Keeps tests and their children from hanging or writing without end. BoundTestProcess prepares
// the calling process, ForkBounded applies BoundChild in the child before returning there, and the
// parent then collects the child with WaitForChild. Both kinds of process get their file limit
// from LimitFileSize.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGXFSZ};

void LimitFileSize(long long nMaxFileBytes) {
  rlimit limit{};
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return;
  const auto nMax = static_cast<rlim_t>(nMaxFileBytes);
  // A stricter limit already in force is kept.
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur <= nMax) return;
  // The soft limit may not exceed the hard one, or setrlimit would refuse it.
  limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? nMax : std::min(nMax, limit.rlim_max);
  setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace

void BoundTestProcess() {
  sigset_t set;
  sigemptyset(&set);
  for (const int nSignal : kEndingSignals) {
    signal(nSignal, SIG_DFL);
    sigaddset(&set, nSignal);
  }
  // Blocked signals are inherited just as ignored ones are, so resetting the handlers alone would
  // not be enough.
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  LimitFileSize(kMaxFileBytes);
}

void BoundChild(int nDeadlineSeconds, long long nMaxFileBytes) {
  // Neither this setting nor an alarm passes through fork, so both are made in the child itself.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  LimitFileSize(nMaxFileBytes);
  alarm(static_cast<unsigned>(nDeadlineSeconds));
}

pid_t ForkBounded(int nDeadlineSeconds, long long nMaxFileBytes) {
  const pid_t pid = fork();
  if (pid == 0) BoundChild(nDeadlineSeconds, nMaxFileBytes);
  return pid;
}

int WaitForChild(pid_t pid, int nTimeoutMs) {
  int nStatus = 0;
  // Checks before sleeping, so a timeout of 0 still looks once; 25 gives three looks, at 0, 10 and
  // 20.
  for (int nWaitedMs = 0; nWaitedMs <= nTimeoutMs; nWaitedMs += 10) {
    const pid_t ended = waitpid(pid, &nStatus, WNOHANG);
    if (ended == pid) return nStatus;
    if (ended < 0) {
      ADD_FAILURE() << "child " << pid << " cannot be waited for";
      return -1;
    }
    const timespec tick{0, 10'000'000};
    nanosleep(&tick, nullptr);
  }
  kill(pid, SIGKILL);
  // SIGKILL can't be caught, so this blocking wait ends and leaves no zombie.
  waitpid(pid, &nStatus, 0);
  ADD_FAILURE() << "child " << pid << " had not ended after " << nTimeoutMs << " ms: killed";
  return -1;
}

}  // namespace test_bounds
