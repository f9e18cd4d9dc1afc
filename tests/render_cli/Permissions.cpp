// kest-render keeps the kernel's rules: a second user of the test's own replaces only what the
// kernel lets them write and never another's file, root is not led by another user's link in a
// sticky folder, a file with other hard links is refused, and a name with control bytes is
// quoted in the message.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <string>

#include "tests/render_cli/RenderFileTest.h"
#include "tests/support/KernelSetting.h"
#include "tests/support/TestUser.h"

TEST_F(RenderFileTest, AnotherUserReplacesOnlyWhatTheKernelLetsThemWrite) {
  const TestUser user;
  if (!user.Made()) GTEST_SKIP() << user.WhyNot();
  const uid_t u = user.Uid();
  const gid_t g = user.Gid();
  // The user may go through the test's folder, and rename anything in the output folder.
  ASSERT_EQ(chmod(m_root.c_str(), 0755), 0);
  ASSERT_EQ(chmod(OutDir().c_str(), 0777), 0);
  const struct {
    const char* what;
    FolderSnapshot before;
    const char* says;  // nullptr: written
  } cases[] = {
      {"their own file", {{"r.csv", FileEntry("old\n", 0644, u, g)}}, nullptr},
      {"their own read-only file",
       {{"r.csv", FileEntry("old\n", 0444, u, g)}},
       "Permission denied"},
      {"another user's file", {{"r.csv", FileEntry("old\n", 0644, 0, 0)}}, "Permission denied"},
      {"another user's file they may write",
       {{"r.csv", FileEntry("old\n", 0666, 0, 0)}},
       "it belongs to another user or group, which a new file could not keep"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RestoreSnapshot(OutDir(), c.before);
    const RenderRun run = RunKestRender({"--response", OutPath("r.csv")}, {},
                                        QProcessEnvironment::systemEnvironment(), {}, RunAs{u, g});
    const FolderSnapshot now = SnapshotOf(OutDir());
    if (c.says == nullptr) {
      EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
      EXPECT_EQ(now.at("r.csv").uid, u);
      EXPECT_TRUE(now.at("r.csv").bytes.starts_with("frequency_hz,"));
      continue;
    }
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.toStdString(),
              "kest-render: " + OutDir() + "/r.csv: cannot write: " + c.says + "\n");
    EXPECT_EQ(now, c.before) << Differences(c.before, now);
  }
}

TEST_F(RenderFileTest, AnotherUsersLinkInAStickyFolderLeadsNowhere) {
  const TestUser user;
  if (!user.Made()) GTEST_SKIP() << user.WhyNot();
  const KernelSetting protect("/proc/sys/fs/protected_symlinks", "1");
  if (!protect.Set()) GTEST_SKIP() << protect.WhyNot();
  // The system's temporary folder in small, and the other user's links in it to root's file
  // and to a name beside it, as sox, cp and open(2) refuse to follow them.
  const FolderSnapshot before = {
      {"victim.wav", FileEntry("old\n", 0644, 0, 0)},
      {"tmp", FolderEntryOf(01777, 0, 0)},
      {"tmp/a.wav", LinkEntry("../victim.wav", user.Uid(), user.Gid())},
      {"tmp/b.wav", LinkEntry("../new.wav", user.Uid(), user.Gid())},
  };
  RestoreSnapshot(OutDir(), before);
  for (const char* link : {"tmp/a.wav", "tmp/b.wav"}) {
    SCOPED_TRACE(link);
    const RenderRun run = RunKestRender({"--wav", OutPath(link), "--blocks", "1"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.toStdString(),
              "kest-render: " + OutDir() + "/" + link + ": cannot write: Permission denied\n");
    EXPECT_EQ(SnapshotOf(OutDir()), before);
  }
}

TEST_F(RenderFileTest, AFileWithOtherHardLinksIsRefusedAndKeepsThem) {
  const FolderSnapshot before = {{"h1.csv", FileEntry("old\n", 0644)}};
  RestoreSnapshot(OutDir(), before);
  ASSERT_EQ(link(OutPath("h1.csv").toUtf8().constData(), OutPath("h2.csv").toUtf8().constData()),
            0);
  const RenderRun run =
      RunKestRender({"--response", OutPath("h1.csv"), "--spectrum", OutPath("sp.csv")});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err.toStdString(), "kest-render: " + OutDir() +
                                       "/h1.csv: cannot write: it has other hard links, which a "
                                       "new file would part from it\n");
  const FolderSnapshot now = SnapshotOf(OutDir());
  EXPECT_EQ(now.size(), 2u) << "h1.csv and h2.csv, nothing written";
  EXPECT_EQ(now.at("h1.csv").bytes, "old\n");
  EXPECT_EQ(now.at("h2.csv").bytes, "old\n");
  struct stat st {};
  ASSERT_EQ(stat(OutPath("h1.csv").toUtf8().constData(), &st), 0);
  EXPECT_EQ(st.st_nlink, 2u);
}

TEST_F(RenderFileTest, ControlBytesInANameAreQuotedInTheMessage) {
  const QString folder = OutPath("a\x1b[31m");
  const RenderRun run = RunKestRender({"--response", folder + "/x.csv"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err.toStdString(), "kest-render: '" + OutDir() +
                                       "/a'$'\\033''[31m/x.csv': cannot write: No such file or "
                                       "directory\n");
  // A value on the command line too: this one would retitle the terminal.
  const RenderRun usage = RunKestRender({"--png", OutPath("p.png"), "--plot", "\x1b]0;title\x07"});
  EXPECT_EQ(usage.exitCode, 2);
  EXPECT_TRUE(usage.err.startsWith("kest-render: --plot $'\\033'']0;title'$'\\a': "))
      << usage.err.toStdString();
}
