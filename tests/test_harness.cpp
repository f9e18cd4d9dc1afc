// The helpers that other tests' assertions rest on, each against the fault that would make those
// assertions pass whatever the program did: a silence check that finds sound, a stream match that
// finds the stream where it is and ends at a gap, a child process helper that tells a program
// that goes on from one that ended and how, and the bounds that end a runaway child.
#include <fcntl.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/StreamMatch.h"
#include "tests/support/TestBounds.h"

namespace {

// A stream no stretch of which repeats: a linear congruential sequence, never 0.
std::vector<short> Stream(long n, unsigned seed = 12345) {
  // Unsigned, so the multiplication wraps by definition, and the same seed gives the same samples
  // in every run.
  std::vector<short> s;
  unsigned x = seed;
  for (long i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    // The upper 16 bits, 0 to 65535, become 1 to 20000: within a short's range and above 0, so
    // silence in a recording comes only from samples put there as zeros.
    s.push_back(static_cast<short>((x >> 16) % 20000 + 1));
  }
  return s;
}

// Joins the parts in order. A braced part such as {5} is a vector holding the one sample 5, not
// five zeros.
std::vector<short> Concat(std::initializer_list<std::vector<short>> parts) {
  std::vector<short> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The samples from `from` up to but not including `to`, unchecked: both must lie within s.
// Slice(stream, 300, 5003) holds 4703 samples.
std::vector<short> Slice(const std::vector<short>& s, long from, long to) {
  return {s.begin() + from, s.begin() + to};
}

// Parentheses select the count-and-value constructor; braces would ask for a list of two samples.
std::vector<short> Zeros(long n) { return std::vector<short>(static_cast<std::size_t>(n), 0); }

// In a child that a signal will end with a core dump: none written.
void NoCoreDump() {
  // The hard limit falls to 0 too, which an unprivileged process cannot raise again, so this is
  // called after the fork only. The limit also holds across exec.
  const rlimit none{0, 0};
  setrlimit(RLIMIT_CORE, &none);
}

}  // namespace

TEST(StreamMatchTest, AllSilentFromFindsASingleSampleOfSound) {
  const struct {
    const char* what;
    std::vector<short> recording;
    long from;
    bool silent;
  } cases[] = {
      {"all zeros", Zeros(1000), 0, true},
      {"nothing recorded", {}, 0, true},
      {"from past the end", Concat({Zeros(10), {5}}), 20, true},
      {"sound only before the start", Concat({{7}, Zeros(100)}), 1, true},
      {"one sample at the end", Concat({Zeros(1000), {1}}), 0, false},
      {"one negative sample", Concat({Zeros(500), {-1}, Zeros(500)}), 0, false},
      {"sound at the start itself", Concat({Zeros(10), {3}, Zeros(10)}), 10, false},
      {"a negative start", Concat({{2}, Zeros(10)}), -5, false},
  };
  // A start past the end has nothing left to hear and counts as silent, while a negative one must
  // still take in the sample at index 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(AllSilentFrom(c.recording, c.from), c.silent);
  }
}

TEST(StreamMatchTest, FindStreamGivesWhereTheStreamIsAndEndsAtItsFirstGap) {
  // 5003 samples, the first sound at index 3. A recording that holds them all therefore needs a
  // permitted start of at least 3, although the match is then reported from stream index 0.
  const std::vector<short> stream = Concat({Zeros(3), Stream(5000)});
  const struct {
    const char* what;
    std::vector<short> recording;
    long nMaxStreamStart;
    StreamMatch expected;
  } cases[] = {
      // Its first sound is its fourth sample.
      {"whole after silence, its leading zeros taken in",
       Concat({Zeros(700), stream, Zeros(50)}),
       3,
       {700, 0, 5003}},
      {"its first 300 samples missed",
       Concat({Zeros(100), Slice(stream, 300, 5003)}),
       400,
       {100, 300, 4703}},
      {"entering later than allowed", Concat({Zeros(100), Slice(stream, 300, 5003)}), 200, {}},
      {"a block dropped after 2000 samples",
       Concat({Zeros(10), Slice(stream, 0, 2003), Slice(stream, 3003, 5003)}),
       3,
       {10, 0, 2003}},
      {"a click: one sample wrong",
       [&] {
         std::vector<short> r = Concat({Zeros(10), stream});
         // Recording index 1510 is stream index 1500, so the match covers indexes 0 to 1499. The
         // changed sample is at most 20001, which still fits a short.
         r[10 + 1500] = static_cast<short>(r[10 + 1500] + 1);
         return r;
       }(),
       3,
       {10, 0, 1500}},
      {"too short a stretch", Concat({Zeros(10), Slice(stream, 0, 400), Zeros(10)}), 3, {}},
      {"another sound only", Concat({Zeros(10), Stream(6000, 54321)}), 5000, {}},
  };
  // The expected {} is the match with default values, for a recording in which no acceptable
  // stretch is found.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const StreamMatch m = FindStream(c.recording, stream, 0, c.nMaxStreamStart);
    EXPECT_EQ(m.nRecord, c.expected.nRecord);
    EXPECT_EQ(m.nStream, c.expected.nStream);
    EXPECT_EQ(m.nLength, c.expected.nLength);
  }
}

TEST(ChildProcessTest, TellsAProgramThatGoesOnFromOneThatEndedAndHow) {
  const struct {
    const char* what;
    QStringList command;
    std::function<void(ChildProcess&)> then;
    bool ended;  // by itself, within the wait
    bool succeeded;
  } cases[] = {
      {"exits 0", {"true"}, {}, true, true},
      {"exits 3", {"sh", "-c", "exit 3"}, {}, true, false},
      {"goes on", {"sleep", "30"}, {}, false, false},
      {"ended by a signal",
       {"sleep", "30"},
       [](ChildProcess& p) { p.Signal(SIGTERM); },
       true,
       false},
      {"stopped", {"sleep", "30"}, [](ChildProcess& p) { p.Signal(SIGSTOP); }, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ChildProcess child;
    ASSERT_TRUE(child.Start(c.command.first(), c.command.mid(1)));
    // Kept now, because the last check needs the number after Kill.
    const pid_t pid = child.Pid();
    // An empty std::function throws when called; the cases with {} leave the child alone.
    if (c.then) c.then(child);
    // The long wait is only an upper bound for a child that ends; the short one is spent in full
    // on each child that goes on.
    EXPECT_EQ(child.WaitForEnd(c.ended ? 10000 : 300), c.ended);
    EXPECT_EQ(child.Running(), !c.ended);
    EXPECT_EQ(child.Succeeded(), c.succeeded);
    child.Kill();
    EXPECT_FALSE(child.Running());
    // Signal 0 delivers nothing and only looks the process up. An ended child not yet waited for
    // would still be found.
    EXPECT_EQ(kill(pid, 0), -1) << "the child is gone and reaped";
  }
}

TEST(ChildProcessTest, ItsOutputGoesToTheFileAndItsVariablesToItsEnvironment) {
  QTemporaryDir dir;
  const QString out = dir.filePath("out");
  ChildProcess child;
  // The shell, not the test, expands the variable, so the text shows what the child's environment
  // held; echo adds the newline.
  ASSERT_TRUE(child.Start("sh", {"-c", "echo \"$KEST_HARNESS_VALUE\""},
                          {{"KEST_HARNESS_VALUE", "given"}}, out));
  ASSERT_TRUE(child.WaitForEnd(10000));
  QFile file(out);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "given\n");
  EXPECT_FALSE(child.Start("/no/such/program", {}));
}

TEST(TestBoundsTest, ARunawayChildEndsAtItsDeadlineOrItsFileSizeLimit) {
  // An array, since mkdtemp writes the chosen name over the X's.
  char name[] = "/tmp/kest-bounds-XXXXXX";
  ASSERT_NE(mkdtemp(name), nullptr);
  const std::string file = std::string(name) + "/written";
  const struct {
    const char* what;
    std::function<void()> body;
    int signal;
    long long size;  // of the file afterwards; -1 for none
  } cases[] = {
      {"writes forever",
       [&] {
         NoCoreDump();
         const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
         const std::string block(4096, 'w');
         for (;;) {
           // With a limit of 1048576 bytes, 256 blocks of 4096 fit exactly; the next write raises
           // SIGXFSZ. Were that signal ignored, write would fail and the exit status would show
           // it.
           if (write(fd, block.data(), block.size()) < 0) _exit(1);
         }
       },
       SIGXFSZ, 1 << 20},
      {"sleeps forever",
       [] {
         for (;;) pause();
       },
       SIGALRM, -1},
      {"runs a program that sleeps", [] { execlp("sleep", "sleep", "60", nullptr); }, SIGALRM, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Otherwise the file of the first case would give the later ones a size where -1 is expected.
    unlink(file.c_str());
    const pid_t pid = test_bounds::ForkBounded(1, 1 << 20);
    if (pid == 0) {
      c.body();
      // Reached if exec fails; the child must not return into the test loop.
      _exit(2);
    }
    // Far longer than the child's own deadline, so that its bound ends it and not this wait.
    const int status = test_bounds::WaitForChild(pid, 20000);
    ASSERT_NE(status, -1);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), c.signal) << strsignal(WTERMSIG(status));
    struct stat st {};
    EXPECT_EQ(stat(file.c_str(), &st) == 0 ? st.st_size : -1, c.size);
  }
  unlink(file.c_str());
  rmdir(name);
}

TEST(TestBoundsTest, AWaitThatTimesOutKillsTheChildAndFailsTheTest) {
  const pid_t pid = test_bounds::ForkBounded(60);
  if (pid == 0) {
    for (;;) pause();
  }
  int status = 0;
  // Passes only if the statement records one non-fatal failure containing this text, which is then
  // not counted against this test.
  EXPECT_NONFATAL_FAILURE(status = test_bounds::WaitForChild(pid, 200), "had not ended");
  EXPECT_EQ(status, -1);
  EXPECT_EQ(kill(pid, 0), -1) << "the child is gone and reaped";
  EXPECT_EQ(errno, ESRCH);
}

TEST(TestBoundsTest, SignalsThatTheShellIgnoredOrBlockedEndChildrenAgain) {
  for (const int nSignal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(nSignal));
    // Ignored and blocked signals both pass through fork and exec, so BoundTestProcess has to undo
    // both before the child is made.
    signal(nSignal, SIG_IGN);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, nSignal);
    sigprocmask(SIG_BLOCK, &set, nullptr);
    test_bounds::BoundTestProcess();
    // A program, as the tests start them: what it inherits across exec. The pipe closes when
    // the child has become the program.
    int exec[2];
    ASSERT_EQ(pipe2(exec, O_CLOEXEC), 0);
    const pid_t pid = test_bounds::ForkBounded(30);
    if (pid == 0) {
      // SIGQUIT dumps core by default.
      NoCoreDump();
      execlp("sleep", "sleep", "30", nullptr);
      _exit(2);
    }
    // While the parent held its own write end, the read below would never see the end of the pipe.
    close(exec[1]);
    char byte = 0;
    // Returns 0 once exec has closed the child's write end, so the signal meets the program and
    // not the forked copy of the test.
    EXPECT_EQ(read(exec[0], &byte, 1), 0);
    close(exec[0]);
    kill(pid, nSignal);
    const int status = test_bounds::WaitForChild(pid, 10000);
    ASSERT_NE(status, -1);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), nSignal);
  }
}
