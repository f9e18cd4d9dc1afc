// Bounds that hold however the tests were started: a shell that ignores SIGINT (a background
// job of a script) passes that on to every child, and a writer that a signal no longer ends
// fills the disk. Every test program's main calls BoundTestProcess first; a test that forks
// gives the child a deadline and a file-size limit, and waits for it with a timeout.
#pragma once

#include <sys/types.h>

namespace test_bounds {

// The largest file a test makes is a sparse one of 3 GiB; a runaway writer stops here (SIGXFSZ).
inline constexpr long long kMaxFileBytes = 1LL << 32;

// The signals that end a process (SIGINT, SIGTERM, SIGHUP, SIGQUIT, and the deadline's and
// the file-size limit's own SIGALRM and SIGXFSZ) back at their default and unblocked, for the
// test and every child it starts; the file-size limit at most kMaxFileBytes.
void BoundTestProcess();

// For a child between fork and exec (async-signal-safe): SIGALRM after nDeadlineSeconds
// (kept across exec), files of at most nMaxFileBytes, and SIGKILL when the test ends first.
void BoundChild(int nDeadlineSeconds, long long nMaxFileBytes);

// fork() with the child bounded as above; -1 when it failed.
pid_t ForkBounded(int nDeadlineSeconds, long long nMaxFileBytes = kMaxFileBytes);

// Waits up to nTimeoutMs for the child to end: its wait status. One that has not ended by
// then is killed, reaped and reported as a test failure: -1.
int WaitForChild(pid_t pid, int nTimeoutMs);

// The same bounds for a QProcess's child (through its child-process modifier).
template <typename Process>
void BoundChildOf(Process& process, int nDeadlineSeconds, long long nMaxFileBytes = kMaxFileBytes) {
  process.setChildProcessModifier([=] { BoundChild(nDeadlineSeconds, nMaxFileBytes); });
}

}  // namespace test_bounds
