// The profile that keeps the recent-file list, shared by every instance of the program: a rewrite
// merges with what the others wrote and waits for theirs, a read that fails leaves the file alone,
// a byte-order mark is read and kept, and without a home there is no profile.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/KestApp.h"
#include "platform/framework/files/RecentFileList.h"
#include "res/resource.h"
#include "tests/support/AppFixture.h"
#include "tests/support/FaultShim.h"

namespace {

using Files = std::vector<std::string>;

class ProfileTest : public AppFixture {
 protected:
  static std::string IniPath() {
    return qEnvironmentVariable("XDG_CONFIG_HOME").toStdString() + "/Kest.ini";
  }
  static void WriteIni(const std::string& content) {
    QFile f(QString::fromStdString(IniPath()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content.data(), static_cast<qint64>(content.size()));
  }
  static std::string ReadIni() {
    QFile f(QString::fromStdString(IniPath()));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
  }
  // A profile that lists these files, as an instance of the program writes it.
  static std::string Listing(const Files& files) {
    std::string text = "[Recent File List]\n";
    for (std::size_t i = 0; i < files.size(); ++i) {
      text += "File" + std::to_string(i + 1) + "=" + files[i] + "\n";
    }
    return text;
  }
  static Files Recent() {
    Files files;
    const CRecentFileList* list = theApp.RecentFileList();
    for (int i = 0; list != nullptr && i < list->GetCount(); ++i) files.push_back((*list)[i]);
    return files;
  }
  // A file that opens, in the test's folder.
  std::string Document(const std::string& name) {
    const std::string path = m_dir.filePath(QString::fromStdString(name)).toStdString();
    QFile f(QString::fromStdString(path));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    return path;
  }
  void Open(const std::string& path) {
    theApp.OpenDocumentFile(path.c_str());
    ProcessEvents();
  }

  QTemporaryDir m_dir;
};

}  // namespace

TEST_F(ProfileTest, ARewriteMergesWithWhatAnotherInstanceWrote) {
  // What this instance does after another instance has rewritten the profile under it.
  struct Case {
    const char* what;
    Files before;                // the profile when this instance starts
    Files other;                 // what the other instance then writes
    std::function<void()> ours;  // none: nothing
    Files expected;              // this instance's opens first, then the other's list
  };
  const std::string a = Document("a.kst");
  const std::string gone = m_dir.filePath("gone.kst").toStdString();
  const Case cases[] = {
      {"an open", {"/x"}, {"/b", "/x"}, [&] { Open(a); }, {a, "/b", "/x"}},
      {"two opens, newest first",
       {},
       {"/b"},
       [&] {
         Open(Document("c.kst"));
         Open(a);
       },
       {a, Document("c.kst"), "/b"}},
      {"an open of a file the other listed too",
       {},
       {"/b", a, "/c"},
       [&] { Open(a); },
       {a, "/b", "/c"}},
      {"at most four",
       {},
       {"/b1", "/b2", "/b3", "/b4"},
       [&] { Open(a); },
       {a, "/b1", "/b2", "/b3"}},
      {"an entry that no longer opens",
       {gone, "/x"},
       {"/b", gone, "/x"},
       [&] {
         ExpectMessageBoxes boxes;
         Command(ID_FILE_MRU_FILE1);
       },
       {"/b", "/x"}},
      {"nothing new at the exit", {"/x"}, {"/b", "/x"}, nullptr, {"/b", "/x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteIni(Listing(c.before));
    ASSERT_TRUE(StartApp());
    WriteIni(Listing(c.other));
    if (c.ours) {
      c.ours();
      EXPECT_EQ(ReadIni(), Listing(c.expected));
      EXPECT_EQ(Recent(), c.expected) << "the menu lists what the profile does";
    }
    StopApp();
    EXPECT_EQ(ReadIni(), Listing(c.expected)) << "after the exit";
  }
}

TEST_F(ProfileTest, ARewriteWaitsForAnotherInstancesRewrite) {
  WriteIni(Listing({"/x"}));
  ASSERT_TRUE(StartApp());
  // Another instance in the middle of its rewrite: it holds the lock beside the profile and
  // writes its list a moment later.
  std::promise<void> locked;
  std::thread other([&locked] {
    const std::string lockPath = IniPath() + ".lock";
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0 || flock(fd, LOCK_EX) != 0) {
      ADD_FAILURE() << lockPath << ": " << std::strerror(errno);
      locked.set_value();
      return;
    }
    locked.set_value();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string temp = IniPath() + ".other";
    {
      QFile f(QString::fromStdString(temp));
      EXPECT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(QByteArray::fromStdString(Listing({"/b", "/x"})));
    }
    EXPECT_EQ(std::rename(temp.c_str(), IniPath().c_str()), 0);
    ::close(fd);
  });
  locked.get_future().wait();
  const std::string a = Document("a.kst");
  Open(a);
  other.join();
  EXPECT_EQ(ReadIni(), Listing({a, "/b", "/x"}));
}

TEST_F(ProfileTest, ARewriteThatCannotTakeTheLockIsDoneAtTheNext) {
  WriteIni(Listing({"/x"}));
  ASSERT_TRUE(StartApp());
  // An instance that holds the lock and does not let go, stopped in its rewrite.
  const std::string lockPath = IniPath() + ".lock";
  const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0) << std::strerror(errno);
  ASSERT_EQ(flock(fd, LOCK_EX), 0) << std::strerror(errno);
  const std::string a = Document("a.kst");
  testing::internal::CaptureStderr();
  Open(a);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ReadIni(), Listing({"/x"}));
  EXPECT_EQ(err, IniPath() + ": another instance has held its lock " + lockPath +
                     " for too long; the recent-file list is not kept\n");
  EXPECT_EQ(Recent(), (Files{a, "/x"}));
  ::close(fd);
  StopApp();
  EXPECT_EQ(ReadIni(), Listing({a, "/x"}));
}

TEST_F(ProfileTest, AReadThatFailsLeavesTheProfileAloneForTheRest) {
  const Files old = {"/thesis.kst", "/b.kst", "/c.kst", "/d.kst"};
  const struct {
    const char* what;
    int nthOpen;  // of the profile, from the start
    Files atStart;
  } cases[] = {
      {"at the start", 1, {}},
      {"in the first rewrite", 2, old},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteIni(Listing(old));
    testing::internal::CaptureStderr();
    const std::string ini = IniPath();
    const FaultShimArming failing{ini.c_str(), "open", c.nthOpen, EIO, false, 0, nullptr};
    FaultShimArm(&failing);
    ASSERT_TRUE(StartApp());
    EXPECT_EQ(Recent(), c.atStart);
    const std::string a = Document("a.kst");
    Open(a);
    Open(Document("b.kst"));
    EXPECT_EQ(Recent().front(), Document("b.kst")) << "the list goes on in the menu";
    StopApp();
    const FaultShimArming off{};
    FaultShimArm(&off);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadIni(), Listing(old));
    EXPECT_EQ(err, IniPath() +
                       ": it could not be read (Input/output error), so it is left as it is; the "
                       "recent-file list is not kept\n");
    // The next run reads it whole.
    ASSERT_TRUE(StartApp());
    EXPECT_EQ(Recent(), old);
    StopApp();
  }
}

TEST_F(ProfileTest, OneByteOrderMarkIsReadAndKept) {
  const std::string bom = "\xEF\xBB\xBF";
  const struct {
    const char* what;
    std::string before;
    Files atStart;
    std::string after;  // once a.kst is opened; A for its path
  } cases[] = {
      {"before the section",
       bom + "[Recent File List]\r\nFile1=/x\r\nFile2=/y\r\n",
       {"/x", "/y"},
       bom + "[Recent File List]\r\nFile1=A\r\nFile2=/x\r\nFile3=/y\r\n"},
      {"before a comment",
       bom + "; mine\n[Other]\nK=v\n[Recent File List]\nFile1=/x\n",
       {"/x"},
       bom + "; mine\n[Other]\nK=v\n[Recent File List]\nFile1=A\nFile2=/x\n"},
      // A second one is the first line's own text, which is no section header.
      {"twice",
       bom + bom + "[Recent File List]\nFile1=/x\n",
       {},
       bom + bom + "[Recent File List]\nFile1=/x\n[Recent File List]\nFile1=A\n"},
  };
  const std::string a = Document("a.kst");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteIni(c.before);
    ASSERT_TRUE(StartApp());
    EXPECT_EQ(Recent(), c.atStart);
    Open(a);
    StopApp();
    std::string expected = c.after;
    expected.replace(expected.find("=A"), 2, "=" + a);
    EXPECT_EQ(ReadIni(), expected);
  }
}

TEST_F(ProfileTest, WithoutAHomeThereIsNoProfile) {
  // An unprivileged user: were the program to write at the root after all, it could not.
  struct Unprivileged {
    Unprivileged() : root(geteuid() == 0) {
      if (root) {
        EXPECT_EQ(seteuid(65534), 0) << std::strerror(errno);
      }
    }
    ~Unprivileged() {
      if (root) {
        EXPECT_EQ(seteuid(0), 0) << std::strerror(errno);
      }
    }
    bool root;
  };
  const QByteArray home = qgetenv("HOME");
  const QByteArray config = qgetenv("XDG_CONFIG_HOME");
  const struct {
    const char* what;
    std::optional<QByteArray> home, config;  // none: unset
  } cases[] = {
      {"neither set", std::nullopt, std::nullopt},
      {"empty, and a relative folder", QByteArray(), QByteArray("relative/config")},
  };
  // The working folder is the relative folder's base, and writable.
  QTemporaryDir work;
  ASSERT_TRUE(work.isValid());
  if (geteuid() == 0) {
    ASSERT_EQ(chown(work.path().toUtf8().constData(), 65534, 65534), 0);
  }
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(work.path()));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [name, value] : {std::pair{"HOME", c.home}, {"XDG_CONFIG_HOME", c.config}}) {
      if (value) {
        qputenv(name, *value);
      } else {
        qunsetenv(name);
      }
    }
    testing::internal::CaptureStderr();
    {
      const Unprivileged user;
      ASSERT_TRUE(StartApp());
      theApp.AddToRecentFileList("/a.kst");
      theApp.AddToRecentFileList("/b.kst");
      EXPECT_EQ(Recent(), (Files{"/b.kst", "/a.kst"})) << "the list goes on in the menu";
      StopApp();
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Kest.ini: no home folder (HOME is not set); the recent-file list is not kept\n");
    EXPECT_TRUE(QDir(work.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
  }
  QDir::setCurrent(previous);
  qputenv("HOME", home);
  qputenv("XDG_CONFIG_HOME", config);
}
