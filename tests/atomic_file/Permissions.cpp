// The kernel's rules kept: a user replaces only a file the kernel lets them open for writing,
// never changes its owner, and is not led by another user's link in a sticky folder. A second
// user of the test's own writes; root, the test, owns what is not theirs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/base/AtomicFile.h"
#include "tests/atomic_file/AtomicFileTest.h"
#include "tests/support/BoundedChild.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/KernelSetting.h"
#include "tests/support/TestUser.h"

TEST_P(AtomicFileTest, AFileIsReplacedOnlyWhereTheKernelLetsTheUserWriteIt) {
  const TestUser user;
  if (!user.Made()) GTEST_SKIP() << user.WhyNot();
  const uid_t u = user.Uid();
  const gid_t g = user.Gid();
  // A folder anyone may write in, without the sticky bit: the user may rename anything there.
  ASSERT_EQ(chmod(m_dir.c_str(), 0777), 0);
  const struct {
    const char* what;
    FolderSnapshot before;
    const char* path;
    int error;  // 0: replaced, the user's file still
  } cases[] = {
      {"their own file", {{"f", FileEntry("old", 0640, u, g)}}, "f", 0},
      {"a new file", {}, "f", 0},
      {"their own read-only file", {{"f", FileEntry("old", 0444, u, g)}}, "f", EACCES},
      {"another user's file", {{"f", FileEntry("old", 0644, 0, 0)}}, "f", EACCES},
      {"another user's file they may write, whose owner a new file cannot keep",
       {{"f", FileEntry("old", 0666, 0, 0)}},
       "f",
       kErrorOwner},
      {"their link to another user's file",
       {{"f", FileEntry("old", 0644, 0, 0)}, {"link", LinkEntry("f", u, g)}},
       "link",
       EACCES},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RestoreSnapshot(m_dir, c.before);
    const int status = RunInChild([&] {
      if (!user.Become()) return 100;
      return Replace(In(c.path), "new") & 0xff;
    });
    ASSERT_NE(status, 100) << "the child could not become " << user.Name();
    EXPECT_EQ(status, c.error & 0xff) << FileErrorText(status);
    const FolderSnapshot now = SnapshotOf(m_dir);
    if (c.error != 0) {
      EXPECT_EQ(now, c.before) << Differences(c.before, now);
    } else {
      EXPECT_EQ(now.at(c.path).bytes, "new");
      EXPECT_EQ(now.at(c.path).uid, u);
    }
  }
}

TEST_P(AtomicFileTest, AnotherUsersLinkInAStickyFolderIsNotFollowed) {
  const TestUser user;
  if (!user.Made()) GTEST_SKIP() << user.WhyNot();
  const KernelSetting protect("/proc/sys/fs/protected_symlinks", "1");
  if (!protect.Set()) GTEST_SKIP() << protect.WhyNot();
  ASSERT_EQ(chmod(m_dir.c_str(), 0755), 0);
  // The system's temporary folder in small: root's, sticky, anyone may write in it. Links the
  // other user left there lead to root's file and to a name beside it.
  const FolderSnapshot before = {
      {"victim", FileEntry("root's", 0644, 0, 0)},
      {"tmp", FolderEntryOf(01777, 0, 0)},
      {"tmp/link", LinkEntry("../victim", user.Uid(), user.Gid())},
      {"tmp/dangling", LinkEntry("../new", user.Uid(), user.Gid())},
      {"tmp/own", LinkEntry("../victim", 0, 0)},
  };
  RestoreSnapshot(m_dir, before);
  EXPECT_EQ(Replace(In("tmp/link"), "new"), EACCES);
  EXPECT_EQ(Replace(In("tmp/dangling"), "new"), EACCES);
  const FolderSnapshot now = SnapshotOf(m_dir);
  EXPECT_EQ(now, before) << Differences(before, now);
  // A link of the folder's owner is followed as the kernel follows it.
  EXPECT_EQ(Replace(In("tmp/own"), "new"), 0);
  EXPECT_EQ(Read(In("victim")), "new");
}
