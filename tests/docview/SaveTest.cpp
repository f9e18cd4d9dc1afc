// Saving a document through the file layer: a save reported as failed leaves the old file's
// bytes, one not reported wrote the new ones, whichever rename, link, fsync or close fails
// (the fault shim armed in the test); and another user's link in a sticky folder is not
// followed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "app/KestApp.h"
#include "platform/framework/docview/Document.h"
#include "platform/framework/resources/SystemErrorText.h"
#include "res/resource.h"
#include "tests/support/AppFixture.h"
#include "tests/support/FaultShim.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/KernelSetting.h"
#include "tests/support/TestUser.h"
#include "view/KestView.h"

namespace {

class SaveTest : public AppFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_temp.isValid());
    m_dir = QDir(m_temp.path()).canonicalPath().toStdString();
  }
  std::string In(const std::string& name) const { return m_dir + "/" + name; }

  QTemporaryDir m_temp;
  std::string m_dir;
};

}  // namespace

TEST_F(SaveTest, ASaveReportedAsFailedKeepsTheOldBytesAndOneNotReportedWroteTheNew) {
  const FolderSnapshot before = {{"doc.kst", FileEntry("the old bytes", 0640)}};
  FolderSnapshot saved = before;
  saved["doc.kst"].bytes.clear();
  RestoreSnapshot(m_dir, before);
  ASSERT_TRUE(StartApp());
  theApp.OpenDocumentFile(In("doc.kst").c_str());
  ProcessEvents();
  for (const char* call : {"open", "rename", "linkat", "fsync", "close"}) {
    long nth = 1;
    for (; nth < 100; ++nth) {
      SCOPED_TRACE(std::string(call) + " " + std::to_string(nth) + " fails");
      RestoreSnapshot(m_dir, before);
      ExpectMessageBoxes boxes;
      testing::internal::CaptureStderr();
      const FaultShimArming arming{m_dir.c_str(), call, nth, EIO, false, 0, nullptr};
      FaultShimArm(&arming);
      Command(ID_FILE_SAVE);
      const bool failed = FaultShimCount(call) >= nth;
      const FaultShimArming off{};
      FaultShimArm(&off);
      const std::string err = testing::internal::GetCapturedStderr();
      const FolderSnapshot now = SnapshotOf(m_dir);
      if (!boxes.texts.empty()) {
        EXPECT_TRUE(failed);
        EXPECT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(now, before) << Differences(before, now);
      } else {
        EXPECT_EQ(now, saved) << Differences(saved, now);
        // The folder not synced once the file is in: saved, and said on stderr.
        if (failed && std::string(call) == "fsync") {
          EXPECT_EQ(err, "kest: warning: " + m_dir +
                             ": cannot sync the folder: " + std::strerror(EIO) +
                             "; the new files are in place, but a system crash now could still "
                             "lose them\n");
        }
      }
      if (!failed) break;
    }
    EXPECT_GT(nth, 1) << "a save makes no " << call;
  }
}

TEST_F(SaveTest, SaveAsDoesNotFollowAnotherUsersLinkInAStickyFolder) {
  const TestUser user;
  if (!user.Made()) GTEST_SKIP() << user.WhyNot();
  const KernelSetting protect("/proc/sys/fs/protected_symlinks", "1");
  if (!protect.Set()) GTEST_SKIP() << protect.WhyNot();
  // The system's temporary folder in small, with the other user's link to a name beside it.
  const FolderSnapshot before = {
      {"tmp", FolderEntryOf(01777, 0, 0)},
      {"tmp/doc.kst", LinkEntry("../victim.kst", user.Uid(), user.Gid())},
  };
  RestoreSnapshot(m_dir, before);
  ASSERT_TRUE(StartApp());
  ExpectMessageBoxes boxes;
  EXPECT_FALSE(ActiveView()->GetDocument()->DoSave(In("tmp/doc.kst").c_str()));
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_NE(boxes.texts[0].find(AfxSystemErrorText(EACCES)), std::string::npos) << boxes.texts[0];
  EXPECT_EQ(SnapshotOf(m_dir), before);
}
