// The file layer: a file is replaced whole or not at all, keeping its mode, owner and links;
// a failure part-way leaves the old file whole; a killed writer leaves nothing behind. Every
// case runs with the anonymous file and with the named temporary that stands in for it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "platform/base/AtomicFile.h"
#include "tests/atomic_file/AtomicFileTest.h"
#include "tests/support/BoundedChild.h"
#include "tests/support/TestBounds.h"

namespace fs = std::filesystem;

namespace {

// The tests here replace files in a scratch folder, then check the error returned, the content,
// the mode and the names left in the folder. The table-driven ones empty and remake the folder for
// each case, run its setup step and compare the result with the expected row, so cases do not see
// each other's files. Tests that limit the process, mount a file system or kill the writer do so
// in a child, and the parent judges the child's status and the files it left. The others call the
// layer in the test process itself.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  // The mask 07777 keeps the set-id and sticky bits beside the permissions, which the 02750 case
  // needs. A path that cannot be read gives 0.
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The umask can only be read by setting it, so it is set to 0 and put back at once; a file created
// between the two calls would escape the mask. With a mask of 022 the result is 0666 & ~022 =
// 0644.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

// The parameter reaches the tests as Anonymous(); the suffix makes a failure say which kind of
// temporary it ran with.
INSTANTIATE_TEST_SUITE_P(Temporaries, AtomicFileTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Anonymous" : "Named"; });

TEST_P(AtomicFileTest, ReplacesWholeKeepingModeAndLinks) {
  // 255 bytes is the usual limit for one name on Linux, so a temporary named by adding to the
  // target's own name would fail here.
  const std::string name255(255, 'n');
  struct Case {
    const char* what;
    std::function<void()> before;
    std::string written;  // the path given to the layer
    std::string holds;    // where the content lands
    mode_t mode;
    std::set<std::string> names;  // the folder afterwards
  };
  const Case cases[] = {
      {"a new file", [] {}, In("new"), In("new"), NewFileMode(), {"new"}},
      {"a file replaced",
       [&] { Put(In("old"), "old content that is longer"); },
       In("old"),
       In("old"),
       NewFileMode(),
       {"old"}},
      {"a private file stays private",
       [&] {
         Put(In("private"), "x");
         chmod(In("private").c_str(), 0600);
       },
       In("private"),
       In("private"),
       0600,
       {"private"}},
      {"an odd mode, set-group-id included",
       [&] {
         Put(In("odd"), "x");
         // Set by chmod, because the umask does not apply to it: the file has exactly 02750
         // whatever mask the test runs under.
         chmod(In("odd").c_str(), 02750);
       },
       In("odd"),
       In("odd"),
       02750,
       {"odd"}},
      {"through a link, which stays",
       [&] {
         Put(In("target"), "x");
         chmod(In("target").c_str(), 0640);
         fs::create_symlink("target", In("link"));
       },
       In("link"),
       In("target"),
       0640,
       {"link", "target"}},
      {"through two links, the second absolute",
       [&] {
         // The expected names are those of the top level only, so sub/deep and sub/inner show up
         // as "sub".
         fs::create_directory(In("sub"));
         Put(In("sub/deep"), "x");
         fs::create_symlink(In("sub/deep"), In("sub/inner"));
         // A relative link is resolved from the folder that holds it, here m_dir, not from the
         // current directory.
         fs::create_symlink("sub/inner", In("outer"));
       },
       In("outer"),
       In("sub/deep"),
       NewFileMode(),
       {"outer", "sub"}},
      {"a dangling link gets its target",
       [&] { fs::create_symlink("missing", In("dangling")); },
       In("dangling"),
       In("missing"),
       NewFileMode(),
       {"dangling", "missing"}},
      {"a name of 255 bytes", [] {}, In(name255), In(name255), NewFileMode(), {name255}},
      {"a relative name",
       [&] { ASSERT_EQ(chdir(m_dir.c_str()), 0); },
       "relative",
       In("relative"),
       NewFileMode(),
       {"relative"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(m_dir);
    fs::create_directory(m_dir);
    c.before();
    // The case's name at the end makes each content different, so neither a cut-off write nor
    // content from another case can pass.
    const std::string content = std::string(100000, 'k') + c.what;
    ASSERT_EQ(Replace(c.written, content), 0);
    EXPECT_EQ(Read(c.holds), content);
    EXPECT_EQ(ModeOf(c.holds), c.mode);
    // True just for the cases that write through a link. "relative" becomes m_dir/relative, the
    // same as holds, and is not checked, while "link" differs from "target" and must still be a
    // link.
    if (fs::absolute(c.written) != c.holds) {
      EXPECT_TRUE(fs::is_symlink(c.written));
    }
    EXPECT_EQ(Names(), c.names);
  }
  // The relative case moved the process into m_dir. It has to stay last in the table, since the
  // next turn would remove the current directory, and the process must leave before the folder
  // goes.
  ASSERT_EQ(chdir("/"), 0);
}

TEST_P(AtomicFileTest, KeepsTheOwnerWhereTheProcessMay) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may give a file another owner";
  Put(In("theirs"), "x");
  // Two different ids, so that a mix-up of user and group would show.
  ASSERT_EQ(chown(In("theirs").c_str(), 4321, 4322), 0);
  ASSERT_EQ(Replace(In("theirs"), "new"), 0);
  struct stat st {};
  ASSERT_EQ(stat(In("theirs").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 4321u);
  EXPECT_EQ(st.st_gid, 4322u);
}

TEST_P(AtomicFileTest, WhatCannotBeReplacedIsRefusedAndLeftAsItWas) {
  struct Case {
    const char* what;
    std::function<void()> before;
    std::string path;
    int error;
    std::set<std::string> names;
  };
  const Case cases[] = {
      {"a loop of links",
       [&] {
         // Creating a symbolic link does not look at its target, so "a" can point to "b" before
         // "b" exists.
         fs::create_symlink("b", In("a"));
         fs::create_symlink("a", In("b"));
       },
       In("a"),
       ELOOP,
       {"a", "b"}},
      {"a link to itself",
       [&] { fs::create_symlink("self", In("self")); },
       In("self"),
       ELOOP,
       {"self"}},
      {"a folder", [&] { fs::create_directory(In("folder")); }, In("folder"), EISDIR, {"folder"}},
      {"a name ending in a slash", [] {}, In("new/"), EISDIR, {}},
      {"a pipe", [&] { mkfifo(In("pipe").c_str(), 0600); }, In("pipe"), EINVAL, {"pipe"}},
      {"a missing folder", [] {}, In("none/x"), ENOENT, {}},
      {"a name longer than 255 bytes", [] {}, In(std::string(256, 'n')), ENAMETOOLONG, {}},
      {"an empty name", [] {}, "", ENOENT, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(m_dir);
    fs::create_directory(m_dir);
    c.before();
    EXPECT_EQ(Replace(c.path, "content"), c.error);
    EXPECT_EQ(Names(), c.names);
  }
}

TEST_P(AtomicFileTest, ContentNotCommittedLeavesTheOldFileAndNothingElse) {
  Put(In("kept"), "the old content");
  {
    AtomicFile file;
    ASSERT_EQ(file.Open(In("kept"), Anonymous()), 0);
    ASSERT_EQ(file.Write("new", 3), 0);
    ASSERT_EQ(file.Sync(), 0);
    if (Anonymous()) {
      // A named temporary would be in this listing, so the check holds for the anonymous file
      // alone.
      EXPECT_EQ(Names(), std::set<std::string>{"kept"}) << "synced, still without a name";
    }
    ASSERT_EQ(file.Prepare(), 0);
    EXPECT_EQ(Read(In("kept")), "the old content") << "prepared, not yet in place";
  }
  // The block ended without a Commit, so the destructor has to drop the new content, even though
  // it was already prepared.
  EXPECT_EQ(Read(In("kept")), "the old content");
  EXPECT_EQ(Names(), std::set<std::string>{"kept"});

  // Bytes after the sync would be lost: the file fails instead.
  AtomicFile late;
  ASSERT_EQ(late.Open(In("kept"), Anonymous()), 0);
  ASSERT_EQ(late.Sync(), 0);
  EXPECT_EQ(late.Write("late", 4), EBADF);
  // The failed write is remembered: Commit returns its error instead of putting in place a file
  // that lacks those four bytes.
  EXPECT_EQ(late.Commit(), EBADF);
  EXPECT_EQ(Read(In("kept")), "the old content");
  EXPECT_EQ(Names(), std::set<std::string>{"kept"});
}

TEST_P(AtomicFileTest, AWriteThatFailsPartWayLeavesTheOldFileWhole) {
  const std::string old = "[Recent File List]\nFile1=/a\n";
  Put(In("limited"), old);
  // A file-size limit of 200 bytes: the first write stops at the limit, the next fails.
  const int status = RunInChild([&] {
    // By default SIGXFSZ ends the process at the limit; ignored, it lets write return EFBIG.
    signal(SIGXFSZ, SIG_IGN);
    // The hard limit is lowered too, and an unprivileged process cannot raise it again, which is
    // one reason for the child.
    const rlimit limit{200, 200};
    setrlimit(RLIMIT_FSIZE, &limit);
    return Replace(In("limited"), std::string(1000, 'x')) == EFBIG ? 0 : 1;
  });
  EXPECT_EQ(status, 0) << "the write fails with EFBIG";
  EXPECT_EQ(Read(In("limited")), old);
  EXPECT_EQ(Names(), std::set<std::string>{"limited"});
}

TEST_P(AtomicFileTest, AFullFileSystemLeavesTheOldFileWhole) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
  // In a mount namespace of its own, so that nothing outlives the child.
  const int status = RunInChild([&] {
    // The mounts are made private before the tmpfs is mounted; where they are shared, the new
    // mount would otherwise spread to the parent's namespace.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) ||
        mount("tmpfs", m_dir.c_str(), "tmpfs", 0, "size=64k") != 0) {
      return 77;
    }
    Put(In("full"), "old");
    // 1 MiB into 64 KiB: the space runs out well before the content ends.
    const int error = Replace(In("full"), std::string(1 << 20, 'x'));
    // A failed expectation in the child would not reach the parent's results, so each check has
    // its own exit code, apart from 77 for no mount.
    if (error != ENOSPC) return 1;
    if (Read(In("full")) != "old") return 2;
    for (const auto& entry : fs::directory_iterator(m_dir)) {
      if (entry.path().filename() != "full") return 3;
    }
    return 0;
  });
  if (status == 77) GTEST_SKIP() << "no tmpfs can be mounted here";
  EXPECT_EQ(status, 0) << "1: not ENOSPC, 2: old file changed, 3: a file left";
}

TEST_P(AtomicFileTest, AWriterEndedMidWriteLeavesNoFileBehind) {
  struct Case {
    int signal;
    bool leavesNothing;  // a named temporary survives only SIGKILL
  };
  for (const Case c : {Case{SIGINT, true}, Case{SIGTERM, true}, Case{SIGKILL, Anonymous()}}) {
    // SIGKILL cannot be caught, so nothing could remove a named temporary. An anonymous file has
    // no name to leave, and the kernel frees it with its last descriptor.
    if (!c.leavesNothing) continue;
    SCOPED_TRACE(strsignal(c.signal));
    fs::remove_all(m_dir);
    fs::create_directory(m_dir);
    Put(In("target"), "old");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // A writer that the signal does not end stops at its deadline or its file-size limit.
    const pid_t pid = test_bounds::ForkBounded(30, 64 << 20);
    if (pid == 0) {
      AtomicFile file;
      if (file.Open(In("target"), Anonymous()) != 0) _exit(1);
      const std::string block(1 << 16, 'w');
      file.Write(block.data(), block.size());
      // Sent only after the first block is written, so the signal meets a writer with content
      // under way.
      if (write(ready[1], "w", 1) != 1) _exit(1);
      for (;;) file.Write(block.data(), block.size());
    }
    // With the parent's write end closed, a child that dies early gives end of file here instead
    // of a read that waits forever.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the child started writing";
    close(ready[0]);
    kill(pid, c.signal);
    const int status = test_bounds::WaitForChild(pid, 10000);
    ASSERT_NE(status, -1);
    // The writer must die of the signal itself; a cleanup that ended in a normal exit would fail
    // here.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), c.signal);
    EXPECT_EQ(Read(In("target")), "old");
    EXPECT_EQ(Names(), std::set<std::string>{"target"});
  }
}

TEST_P(AtomicFileTest, LinksAreFollowedAsFarAsTheKernelFollowsThem) {
  Put(In("file"), "old");
  // A chain of links to the file, and the longest that the kernel's own open follows.
  std::string previous = "file";
  int kernelLimit = 0;
  for (int n = 1; n <= 64; ++n) {
    const std::string link = "l" + std::to_string(n);
    fs::create_symlink(previous, In(link));
    previous = link;
    const int fd = open(In(link).c_str(), O_RDONLY | O_CLOEXEC);
    // The refused link stays in the folder and serves as the kernelLimit + 1 case below. If the
    // kernel follows 40 links, l41 fails to open and kernelLimit stays 40.
    if (fd < 0) break;
    close(fd);
    kernelLimit = n;
  }
  ASSERT_GT(kernelLimit, 0);
  for (const int n : {kernelLimit, kernelLimit + 1}) {
    SCOPED_TRACE(std::to_string(n) + " links, the kernel following " + std::to_string(kernelLimit));
    const std::string link = In("l" + std::to_string(n));
    std::string target;
    if (n <= kernelLimit) {
      EXPECT_EQ(ResolveLinks(link, &target), 0);
      EXPECT_EQ(target, In("file"));
      EXPECT_EQ(Replace(link, "new"), 0);
      EXPECT_EQ(Read(In("file")), "new");
    } else {
      EXPECT_EQ(ResolveLinks(link, &target), ELOOP);
      EXPECT_EQ(Replace(link, "newer"), ELOOP);
      EXPECT_EQ(Read(In("file")), "new");
    }
  }
}

TEST_P(AtomicFileTest, AFileWithOtherHardLinksIsRefusedAndKeepsThem) {
  Put(In("h1"), "old");
  ASSERT_EQ(link(In("h1").c_str(), In("h2").c_str()), 0);
  // Putting a new file under h1 would leave h2 with the old content and part the two names, hence
  // the refusal.
  EXPECT_EQ(Replace(In("h1"), "new"), kErrorHardLinks);
  EXPECT_NE(FileErrorText(kErrorHardLinks).find("other hard links"), std::string::npos);
  EXPECT_EQ(Read(In("h1")), "old");
  EXPECT_EQ(Read(In("h2")), "old");
  struct stat st {};
  ASSERT_EQ(stat(In("h1").c_str(), &st), 0);
  EXPECT_EQ(st.st_nlink, 2u);
  EXPECT_EQ(Names(), (std::set<std::string>{"h1", "h2"}));
}

TEST_P(AtomicFileTest, TemporariesOfDeadWritersGoWhenTheNextWriterComes) {
  // Named as the layer names them: this boot's id, the PID namespace, the PID.
  std::ifstream bootFile("/proc/sys/kernel/random/boot_id");
  std::string boot;
  std::getline(bootFile, boot);
  // The id is a UUID of 36 characters; without its four dashes 32 remain.
  boot.erase(std::remove(boot.begin(), boot.end(), '-'), boot.end());
  ASSERT_EQ(boot.size(), 32u) << "the kernel gives no boot id";
  struct stat ns {};
  ASSERT_EQ(stat("/proc/self/ns/pid", &ns), 0);
  const std::string here = std::to_string(ns.st_ino);
  // A writer that has ended: a child that said its PID.
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  // RunInChild returns the child's exit status, so by then the writer has ended and its PID names
  // a dead process.
  ASSERT_EQ(RunInChild([&] {
              const pid_t self = getpid();
              return write(pipeFds[1], &self, sizeof self) == sizeof self ? 0 : 1;
            }),
            0);
  pid_t dead = 0;
  ASSERT_EQ(read(pipeFds[0], &dead, sizeof dead), static_cast<ssize_t>(sizeof dead));
  close(pipeFds[0]);
  close(pipeFds[1]);
  const auto name = [](const std::string& b, const std::string& n, pid_t pid) {
    return ".kest-" + b + "-" + n + "-" + std::to_string(pid) + "-Ab3dE9";
  };
  std::string otherBoot = boot;
  // Changes one digit to a different one, so the id keeps its length and form but is never this
  // boot's.
  otherBoot[0] = otherBoot[0] == '0' ? '1' : '0';
  // Rows pair a live or dead PID with the part under test. The other boot's file has a running
  // PID, so only its boot id can condemn it; the other namespace's has a dead PID, so only its
  // namespace can save it.
  const struct {
    std::string name;
    bool stays;
  } cases[] = {
      {name(boot, here, dead), false},            // its writer ended
      {name(otherBoot, here, getppid()), false},  // written before this boot
      {name(boot, here, getppid()), true},        // its writer runs
      {name(boot, here + "0", dead), true},       // another PID namespace: cannot be told
      {".kest-Ab3dE9", true},                     // not a name of the layer
      {name(boot, here, dead) + "x", true},
  };
  for (const auto& c : cases) Put(In(c.name), "left");
  ASSERT_EQ(mkdir(In(name(boot, here, dead) + "0").c_str(), 0700), 0);  // a folder stays
  Put(In("target"), "old");
  // This one replacement is also what clears the folder of the dead writers' files.
  ASSERT_EQ(Replace(In("target"), "new"), 0);
  for (const auto& c : cases) {
    EXPECT_EQ(fs::exists(In(c.name)), c.stays) << c.name;
  }
  EXPECT_TRUE(fs::is_directory(In(name(boot, here, dead) + "0")));
}
