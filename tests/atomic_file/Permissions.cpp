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

namespace {

FolderEntry FileOf(uid_t uid, gid_t gid, mode_t mode, const std::string& bytes) {
  return {static_cast<mode_t>(S_IFREG | mode), uid, gid, bytes};
}

FolderEntry LinkOf(uid_t uid, gid_t gid, const std::string& text) {
  return {S_IFLNK | 0777, uid, gid, text};
}

}  // namespace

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
      {"their own file", {{"f", FileOf(u, g, 0640, "old")}}, "f", 0},
      {"a new file", {}, "f", 0},
      {"their own read-only file", {{"f", FileOf(u, g, 0444, "old")}}, "f", EACCES},
      {"another user's file", {{"f", FileOf(0, 0, 0644, "old")}}, "f", EACCES},
      {"another user's file they may write, whose owner a new file cannot keep",
       {{"f", FileOf(0, 0, 0666, "old")}},
       "f",
       kErrorOwner},
      {"their link to another user's file",
       {{"f", FileOf(0, 0, 0644, "old")}, {"link", LinkOf(u, g, "f")}},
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
      {"victim", FileOf(0, 0, 0644, "root's")},
      {"tmp", {S_IFDIR | 01777, 0, 0, {}}},
      {"tmp/link", LinkOf(user.Uid(), user.Gid(), "../victim")},
      {"tmp/dangling", LinkOf(user.Uid(), user.Gid(), "../new")},
      {"tmp/own", LinkOf(0, 0, "../victim")},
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
