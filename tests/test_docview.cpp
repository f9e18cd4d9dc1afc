// Documents: opening any file gives the defaults, saving writes an empty file, nothing asks to
// save, the recent-file list and its profile, and the command line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>

#include "app/KestApp.h"
#include "app/MainFrm.h"
#include "platform/framework/docview/Document.h"
#include "platform/framework/files/RecentFileList.h"
#include "platform/framework/resources/SystemErrorText.h"
#include "res/resource.h"
#include "tests/support/AppFixture.h"
#include "tests/support/ModalDriver.h"
#include "view/KestView.h"

namespace {

// Drives the application through its file commands and checks what they leave behind: titles,
// child windows, the recent-file list, message boxes and bytes on disk. Documents live in a
// temporary folder of the test's own, the profile under XDG_CONFIG_HOME. StartApp reads the
// profile, so a test that needs one writes it first, and StopApp followed by StartApp stands for a
// restart. File dialogs and message boxes are answered by AnswerFileDialog and ExpectMessageBoxes,
// which must be set up before the command that raises them.
class DocumentTest : public AppFixture {
 protected:
  // Creates or replaces a file in the test's folder and returns its full path. The file is closed
  // on return, so the application sees all its bytes. A subfolder in the name must exist already.
  QString Write(const QString& name, const QByteArray& content) {
    const QString path = m_dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return path;
  }
  // Only builds the name, for files that must be missing or that the application is to create.
  QString Path(const QString& name) const { return m_dir.filePath(name); }
  static QString IniPath() { return qEnvironmentVariable("XDG_CONFIG_HOME") + "/Kest.ini"; }
  static void WriteIni(const QByteArray& content) {
    QFile f(IniPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
  }
  // A missing or unreadable profile reads as empty text, which fails any comparison with the
  // contents expected.
  static std::string ReadIni() {
    QFile f(IniPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
  }

  // The list as the application holds it, newest first; empty when there is no list.
  std::vector<std::string> Recent() const {
    std::vector<std::string> files;
    CRecentFileList* list = theApp.RecentFileList();
    for (int i = 0; list != nullptr && i < list->GetCount(); ++i) files.push_back((*list)[i]);
    return files;
  }

  // The path goes over as UTF-8, so a name in other bytes has to come in through the command line
  // instead. Pending events are handled before the return, so that titles and windows are up to
  // date for the checks.
  void Open(const QString& path) {
    theApp.OpenDocumentFile(path.toUtf8().constData());
    ProcessEvents();
  }

  // Chooses a file name in the next file dialog.
  static void AnswerFileDialog(const QString& path) {
    // The path is captured by value because the handler runs after this function has returned.
    WhenModalOpens([path](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      // Typed into the name field, as a user would.
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      name->setText(path);
      // Queued, so that the dialog closes from its own event loop after this handler is done, not
      // in the middle of it.
      QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
  }

  QTemporaryDir m_dir;
};

// Compares a view with its start values. Exact comparison is right here, because 1000 and 10 have
// exact doubles and nothing is computed from them.
bool IsDefaultView(const CKestView* v) {
  return v != nullptr && v->m_bResponsePlot == 1 && v->m_ptPlot.GetSize() == 0 &&
         v->m_bPlaying == 0 && v->m_dWaveFreq == 1000.0 &&
         v->m_dPointFreq[CKestView::P5First(1)] == 1000.0 &&
         v->m_dPointGainDb[CKestView::P5First(1)] == 10.0;
}

}  // namespace

TEST_F(DocumentTest, AnyReadableFileOpensToTheDefaults) {
  ASSERT_TRUE(StartApp());
  QByteArray binary;
  // 37 is odd, so each run of 256 bytes holds every byte value once, zero and bytes that are not
  // UTF-8 among them.
  for (int i = 0; i < 4096; ++i) binary.append(static_cast<char>(i * 37));
  const QString huge = Path("huge.bin");
  {
    // The block closes the file before the application opens it.
    QFile f(huge);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The cast comes before the shift because 3 << 30 does not fit a 32-bit int.
    ASSERT_TRUE(f.resize(qint64(3) << 30));  // sparse: 3 GiB that are never read
  }
  const QStringList files = {Write("empty.kst", {}), Write("binary.kst", binary), huge,
                             Write("名前 with spaces.kst", "text")};
  for (const QString& path : files) {
    Open(path);
    CKestView* view = ActiveView();
    EXPECT_TRUE(IsDefaultView(view)) << path.toStdString();
    EXPECT_EQ(MainFrame()->m_hWnd->windowTitle(), "Kest - " + QFileInfo(path).fileName())
        << path.toStdString();
  }
  // The window from the start and one for each of the four files.
  EXPECT_EQ(Children().size(), 5u);
}

TEST_F(DocumentTest, FilesThatCannotBeOpenedAreReportedAndOpenNothing) {
  ASSERT_TRUE(StartApp());
  // A folder, a missing file, a device and a path that goes through a plain file.
  std::vector<QString> paths = {m_dir.path(), Path("missing.kst"), "/dev/null",
                                Write("plain", "x") + "/below"};
  // Root may read a file whatever its mode, so this case would not fail for root.
  if (geteuid() != 0) {
    const QString locked = Write("locked.kst", "x");
    chmod(locked.toUtf8().constData(), 0);
    paths.push_back(locked);
  }
  for (const QString& path : paths) {
    // A new collector for each path, so the count below belongs to that path alone.
    ExpectMessageBoxes boxes;
    Open(path);
    ASSERT_EQ(boxes.texts.size(), 1u) << path.toStdString();
    EXPECT_NE(boxes.texts[0].find(path.toStdString()), std::string::npos) << boxes.texts[0];
    // Only the window from the start is there: a failed open leaves no empty one behind.
    EXPECT_EQ(Children().size(), 1u) << path.toStdString();
  }
  EXPECT_TRUE(Recent().empty());
}

TEST_F(DocumentTest, FileErrorsAreReportedInJapanese) {
  ASSERT_TRUE(StartApp());
  const QString missing = Path("missing.kst");
  // 304 bytes with the ending, above the 255 that common Linux file systems allow in a name.
  const QString tooLong = Path(QString(300, 'n') + ".kst");
  struct Case {
    QString path;
    const char* reason;
  };
  std::vector<Case> cases = {{missing, "指定されたファイルが見つかりません。"},
                             {tooLong, "ファイル名が長すぎます。"}};
  if (geteuid() != 0) {
    const QString locked = Write("locked.kst", "x");
    chmod(locked.toUtf8().constData(), 0);
    cases.push_back({locked, "アクセスが拒否されました。"});
  }
  for (const Case& c : cases) {
    ExpectMessageBoxes boxes;
    Open(c.path);
    // Comparing the whole list checks the exact words and that there was just one box.
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"ﾌｧｲﾙ " + c.path.toStdString() +
                                                    " を開けません。\n" + c.reason});
  }
  ExpectMessageBoxes boxes;
  // The file's folder does not exist, so saving fails with the same system error as opening a
  // missing file, and must give the same sentence.
  AnswerFileDialog(Path("no-such-dir/x.kst"));
  Command(ID_FILE_SAVE);
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_NE(boxes.texts[0].find("を保存できません。\n指定されたファイルが見つかりません。"),
            std::string::npos)
      << boxes.texts[0];
}

TEST(SystemErrorTextTest, CommonFileErrorsAreJapaneseOthersKeepTheSystemsText) {
  const std::pair<int, std::string> cases[] = {
      {ENOENT, "指定されたファイルが見つかりません。"},
      {EACCES, "アクセスが拒否されました。"},
      {ENOSPC, "ディスクに十分な空き領域がありません。"},
      {EROFS, "読み取り専用のファイル システムです。"},
      {EISDIR, "指定された名前はフォルダーです。"},
      {ENAMETOOLONG, "ファイル名が長すぎます。"},
      {EIO, std::strerror(EIO)},
  };
  // EIO stands for the errors without a Japanese text: the system's own words come through
  // unchanged.
  for (const auto& [error, text] : cases) EXPECT_EQ(AfxSystemErrorText(error), text) << error;
}

TEST_F(DocumentTest, SavingWritesAnEmptyFile) {
  ASSERT_TRUE(StartApp());
  const QString target = Path("saved.kst");
  // The new document has no file yet, so Save asks for a name. Further down, the document opened
  // from full.kst is saved without a question.
  AnswerFileDialog(target);
  Command(ID_FILE_SAVE);
  // The size of a missing file reads as 0 too, so its existence is checked first.
  ASSERT_TRUE(QFileInfo::exists(target));
  EXPECT_EQ(QFileInfo(target).size(), 0);
  EXPECT_EQ(MainFrame()->m_hWnd->windowTitle().toStdString(), "Kest - saved.kst");

  // A document opened from a file with content saves as an empty file too.
  const QString full = Write("full.kst", "some bytes");
  Open(full);
  Command(ID_FILE_SAVE);
  EXPECT_EQ(QFileInfo(full).size(), 0);

  const QString copy = Path("copy.kst");
  AnswerFileDialog(copy);
  Command(ID_FILE_SAVE_AS);
  EXPECT_EQ(QFileInfo(copy).size(), 0);
  EXPECT_EQ(MainFrame()->m_hWnd->windowTitle().toStdString(), "Kest - copy.kst");
}

TEST_F(DocumentTest, AFailedSaveIsReportedAndKeepsTheOldFile) {
  ASSERT_TRUE(StartApp());
  ExpectMessageBoxes boxes;
  AnswerFileDialog(Path("no-such-dir/x.kst"));
  Command(ID_FILE_SAVE);
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_NE(boxes.texts[0].find("x.kst"), std::string::npos);
  // The document keeps its old title: a name whose save failed is not taken over.
  EXPECT_EQ(MainFrame()->m_hWnd->windowTitle().toStdString(), "Kest - Kest1");
}

TEST_F(DocumentTest, SavingKeepsTheFilesModeAndLinks) {
  ASSERT_TRUE(StartApp());
  const QString priv = Write("private.kst", "secret");
  ASSERT_EQ(chmod(priv.toUtf8().constData(), 0600), 0);
  const QString target = Write("target.kst", "old");
  ASSERT_EQ(chmod(target.toUtf8().constData(), 0640), 0);
  // The links name their targets without a folder, so they are resolved beside the link itself.
  ASSERT_TRUE(QFile::link("target.kst", Path("link.kst")));
  ASSERT_TRUE(QFile::link("new-target.kst", Path("dangling.kst")));
  const struct {
    const char* what;
    QString saved;  // the document's file
    QString holds;  // the file written
    mode_t mode;    // 0: a new file's
  } cases[] = {
      {"a private file", priv, priv, 0600},
      {"through a link", Path("link.kst"), target, 0640},
      {"as a dangling link", Path("dangling.kst"), Path("new-target.kst"), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The check follows links, so the dangling one counts as missing. It cannot be opened and is
    // reached through Save As instead.
    if (QFileInfo::exists(c.saved)) {
      Open(c.saved);
      Command(ID_FILE_SAVE);
    } else {
      AnswerFileDialog(c.saved);
      Command(ID_FILE_SAVE_AS);
    }
    EXPECT_EQ(QFileInfo(c.holds).size(), 0);
    if (c.saved != c.holds) {
      EXPECT_TRUE(QFileInfo(c.saved).isSymLink()) << "the link stays";
    }
    struct stat info {};
    ASSERT_EQ(stat(c.holds.toUtf8().constData(), &info), 0);
    // The mask leaves the permission bits and drops the file type that st_mode also holds. A new
    // file's mode depends on the umask, so it is not compared.
    if (c.mode != 0) {
      EXPECT_EQ(info.st_mode & 07777, c.mode);
    }
  }
  EXPECT_EQ(
      QDir(m_dir.path())
          .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
      (QStringList{"dangling.kst", "link.kst", "new-target.kst", "private.kst", "target.kst"}))
      << "no temporary file is left";
}

TEST_F(DocumentTest, ClosingAndExitingNeverAskToSave) {
  ASSERT_TRUE(StartApp());
  Open(Write("a.kst", "a"));
  Command(ID_WINDOW_NEW);
  Command(ID_FILE_CLOSE);
  // Three windows were open: the first one and two on a.kst. Closing the document takes both of
  // its windows.
  EXPECT_EQ(Children().size(), 1u);
  Children()[0]->SendMessage(WM_CLOSE);
  ProcessEvents();
  EXPECT_TRUE(Children().empty());
  Command(ID_FILE_NEW);
  // The new document above gives the exit something to close. With no answer prepared, a question
  // would show up here.
  Command(ID_APP_EXIT);
  EXPECT_EQ(MainFrame(), nullptr);
}

TEST_F(DocumentTest, RecentFilesKeepTheNewestFourAcrossARestart) {
  ASSERT_TRUE(StartApp());
  QStringList paths;
  for (int i = 1; i <= 5; ++i) paths << Write(QString("f%1.kst").arg(i), {});
  for (const QString& p : paths) Open(p);
  Open(paths[2]);  // already open: shown again and moved to the front
  // Opening f1 to f5 leaves f5, f4, f3, f2, as f1 drops off the end. Opening f3 again gives f3,
  // f5, f4, f2.
  const std::vector<std::string> expected = {paths[2].toStdString(), paths[4].toStdString(),
                                             paths[3].toStdString(), paths[1].toStdString()};
  EXPECT_EQ(Recent(), expected);
  // The first window and five files; opening f3 again added none.
  EXPECT_EQ(Children().size(), 6u);
  StopApp();
  ASSERT_TRUE(StartApp());
  EXPECT_EQ(Recent(), expected);
  // Choosing an entry opens it; one that no longer opens leaves the list.
  QFile::remove(paths[4]);
  {
    ExpectMessageBoxes boxes;
    // The second entry, f5, whose file was just removed.
    Command(ID_FILE_MRU_FILE1 + 1);
    EXPECT_EQ(boxes.texts.size(), 1u);
  }
  EXPECT_EQ(Recent(), (std::vector<std::string>{expected[0], expected[2], expected[3]}));
  Command(ID_FILE_MRU_FILE1);
  EXPECT_EQ(MainFrame()->m_hWnd->windowTitle().toStdString(), "Kest - f3.kst");
}

TEST_F(DocumentTest, AMissingOrGarbledProfileGivesAnEmptyList) {
  // The second text is given with its length because it holds a zero byte, where a plain C string
  // would end.
  for (const QByteArray& content :
       {QByteArray(), QByteArray("\xff\xfe\x00garbage\n[Recent File List\nFile1\n", 29),
        QByteArray("[Other]\nFile1=/x\n"), QByteArray("File1=/outside/a/section\n")}) {
    QFile f(IniPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    // Closed by hand, since the file object is still alive when the application starts and reads
    // the profile.
    f.close();
    ASSERT_TRUE(StartApp());
    EXPECT_TRUE(Recent().empty()) << content.toStdString();
    StopApp();
  }
  QFile::remove(IniPath());
  ASSERT_TRUE(StartApp());
  EXPECT_TRUE(Recent().empty());
}

TEST_F(DocumentTest, TheProfileKeepsEveryLineButTheRecentFilesInPlace) {
  // Comments, other sections and keys, odd lines, CRLF ends and a last line without an end
  // stay as they are; the list's own keys change in place, a duplicate of one goes, a new key
  // follows the one before it, and a key beyond the list goes.
  WriteIni(
      "; kept by hand\n"
      "[Settings]\r\n"
      "Key=Value\r\n"
      "an odd line\n"
      "\n"
      "[recent file list]\n"
      "; newest first\n"
      "file1=/old\n"
      "Custom=kept\n"
      "File3=/old\n"
      "FILE4=/x\n"
      "[Other]\n"
      "File1=/not-ours");
  ASSERT_TRUE(StartApp());
  // Keys are read in any case, gaps close up and the repeated /old counts once, so File1, File3
  // and FILE4 give two entries. File1 under [Other] is not part of the list.
  ASSERT_EQ(Recent(), (std::vector<std::string>{"/old", "/x"}));
  const QString opened = Write("n.kst", {});
  Open(opened);
  // The list is now the new file, /old and /x. File1 changes in place, File2 goes in after it,
  // File3 takes /x, and FILE4 goes because there is no fourth entry.
  const std::string expected =
      "; kept by hand\n"
      "[Settings]\r\n"
      "Key=Value\r\n"
      "an odd line\n"
      "\n"
      "[recent file list]\n"
      "; newest first\n"
      "File1=" +
      opened.toStdString() +
      "\n"
      "File2=/old\n"
      "Custom=kept\n"
      "File3=/x\n"
      "[Other]\n"
      "File1=/not-ours";
  // The profile is written as soon as a file is opened; the check after StopApp shows that leaving
  // changes nothing more.
  EXPECT_EQ(ReadIni(), expected);
  StopApp();
  EXPECT_EQ(ReadIni(), expected);
  // A profile without the section gets it at its end.
  WriteIni("[Other]\nA=1");
  ASSERT_TRUE(StartApp());
  Open(opened);
  // The last line had no end, so it gets one before the new section starts.
  EXPECT_EQ(ReadIni(), "[Other]\nA=1\n[Recent File List]\nFile1=" + opened.toStdString() + "\n");
}

TEST_F(DocumentTest, AProfileThatCannotBeReadWholeIsNeverReplaced) {
  // The comment line alone is 1048577 bytes, one more than 1 MiB. The entry before it would turn
  // up in the list if the profile were read in part.
  const std::string oversized =
      "[Recent File List]\nFile1=/big\n" + std::string((1 << 20) + 1, ';') + "\n";
  struct Case {
    const char* what;
    // Each case makes its profile before the start, and looks at it again after the application
    // has stopped.
    std::function<void()> make;
    std::function<bool()> unchanged;
  };
  std::vector<Case> cases = {
      {"larger than a profile gets", [&] { WriteIni(QByteArray::fromStdString(oversized)); },
       [&] { return ReadIni() == oversized; }},
      {"a folder", [] { QDir().mkpath(IniPath()); }, [] { return QFileInfo(IniPath()).isDir(); }},
      // Opening a pipe for reading would wait for a writer: it is refused before.
      {"a pipe", [] { mkfifo(IniPath().toUtf8().constData(), 0600); },
       [] {
         struct stat info {};
         return stat(IniPath().toUtf8().constData(), &info) == 0 && S_ISFIFO(info.st_mode);
       }},
  };
  if (geteuid() != 0) {
    cases.push_back({"unreadable",
                     [&] {
                       WriteIni("[Recent File List]\nFile1=/locked\n");
                       // Writable but not readable, so only the failed read can tell the
                       // application to leave it alone.
                       chmod(IniPath().toUtf8().constData(), 0200);
                     },
                     [] {
                       // Made readable again, or the check itself could not look inside.
                       chmod(IniPath().toUtf8().constData(), 0600);
                       QFile f(IniPath());
                       return f.open(QIODevice::ReadOnly) &&
                              f.readAll() == "[Recent File List]\nFile1=/locked\n";
                     }});
  }
  const QString file = Write("n.kst", {});
  for (const Case& c : cases) {
    c.make();
    ASSERT_TRUE(StartApp()) << c.what;
    EXPECT_TRUE(Recent().empty()) << c.what;
    // Opening a file changes the list, which would normally rewrite the profile.
    Open(file);
    StopApp();
    EXPECT_TRUE(c.unchanged()) << c.what;
    // The first call clears away a folder, the second a file or pipe, so the next case starts from
    // nothing.
    QDir(IniPath()).removeRecursively();
    QFile::remove(IniPath());
  }
}

TEST_F(DocumentTest, AProfileWriteThatFailsPartWayLeavesTheOldProfileWhole) {
  std::string old = "[Recent File List]\nFile1=/old/one.kst\n[Other]\n";
  // These lines bring the profile to 477 bytes, well over the limit of 200 set below.
  for (int i = 1; i <= 20; ++i) old += "Key" + std::to_string(i) + "=a value to keep\n";
  WriteIni(QByteArray::fromStdString(old));
  ASSERT_TRUE(StartApp());
  const QString opened = Write("new.kst", {});
  // A file-size limit below the profile's size: the rewrite stops part-way.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
  // write fail with EFBIG.
  const auto oldAction = signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered, so the process can raise it again afterwards.
  const rlimit limit{200, saved.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  testing::internal::CaptureStderr();
  Open(opened);
  const std::string err = testing::internal::GetCapturedStderr();
  // Put back before the checks, so that nothing written later in this process meets the limit.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldAction);
  EXPECT_EQ(ReadIni(), old);
  EXPECT_NE(err.find(IniPath().toStdString() + ": " + AfxSystemErrorText(EFBIG) +
                     "; the recent-file list is not kept\n"),
            std::string::npos)
      << err;
  // No temporary beside the profile; the instances' lock stays.
  EXPECT_EQ(QFileInfo(IniPath()).dir().entryList(QDir::Files | QDir::Hidden),
            (QStringList{"Kest.ini", "Kest.ini.lock"}));
}

TEST_F(DocumentTest, AProfileThatIsALinkStaysALink) {
  const QString dir = qEnvironmentVariable("XDG_CONFIG_HOME");
  const struct {
    const char* what;
    QByteArray target;  // empty: no target yet
  } cases[] = {{"to a profile", "[Other]\nA=1\n"}, {"dangling", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString target = Path("dotfiles/Kest.ini");
    QDir().mkpath(Path("dotfiles"));
    // Clears the target left by the row before, so that the dangling link really points at
    // nothing.
    QFile::remove(target);
    if (!c.target.isEmpty()) Write("dotfiles/Kest.ini", c.target);
    // Removes the link itself, not the file it points to.
    QFile::remove(IniPath());
    ASSERT_TRUE(QFile::link(target, IniPath()));
    ASSERT_TRUE(StartApp());
    const QString opened = Write("linked.kst", {});
    Open(opened);
    StopApp();
    EXPECT_TRUE(QFileInfo(IniPath()).isSymLink());
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The target keeps its old lines and gains the section. For the dangling link the file is
    // created where the link points, with the section alone.
    EXPECT_EQ(written.readAll(), c.target + "[Recent File List]\nFile1=" + opened.toUtf8() + "\n");
  }
  // The link points into this test's own folder, so it must not outlive the test.
  QFile::remove(IniPath());
}

TEST_F(DocumentTest, ANameThatIsNotUtf8OpensFromTheCommandLineAndTheRecentList) {
  // Linux names are bytes: "café" in Latin-1 is no UTF-8.
  const std::string path = m_dir.path().toStdString() + "/caf\xe9.kst";
  // Qt cannot see the file, so the folder's removal would leave it behind.
  const std::unique_ptr<const char, int (*)(const char*)> removal(path.c_str(), unlink);
  {
    // The system call takes the name's bytes as they are, while a QFile name goes through text and
    // would lose the 0xe9.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "content", 7), 7);
    close(fd);
  }
  ASSERT_TRUE(StartApp({path}));
  ASSERT_EQ(Children().size(), 1u);
  // The byte that cannot be decoded is shown as U+FFFD, in the title only; the list checked below
  // keeps the true bytes.
  EXPECT_EQ(MainFrame()->m_hWnd->windowTitle(), QString::fromUtf8("Kest - caf\uFFFD.kst"));
  EXPECT_TRUE(IsDefaultView(ActiveView()));
  EXPECT_EQ(Recent(), std::vector<std::string>{path});
  // Saved under its own name, not under a name of its text.
  Command(ID_FILE_SAVE);
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_size, 0);
  // Qt does not list the original, so any entry here would be a copy written under the decoded
  // name.
  EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0)
      << "a file whose name Qt can show was written";
  StopApp();
  EXPECT_NE(ReadIni().find("File1=" + path + "\n"), std::string::npos);

  ASSERT_TRUE(StartApp());
  EXPECT_EQ(Recent(), std::vector<std::string>{path});
  Command(ID_FILE_MRU_FILE1);
  // The first window and the file's own: after a restart the bytes from the profile still lead to
  // the file.
  EXPECT_EQ(Children().size(), 2u);
  EXPECT_EQ(MainFrame()->m_hWnd->windowTitle(), QString::fromUtf8("Kest - caf\uFFFD.kst"));
  EXPECT_EQ(Recent(), std::vector<std::string>{path});
}

TEST_F(DocumentTest, CommandLineNamesTheFileToOpen) {
  const QString path = Write("cmd.kst", "content");
  ASSERT_TRUE(StartApp({path.toStdString()}));
  // The named file takes the place of the empty document that a plain start opens.
  ASSERT_EQ(Children().size(), 1u);
  EXPECT_EQ(MainFrame()->m_hWnd->windowTitle().toStdString(), "Kest - cmd.kst");
  EXPECT_TRUE(IsDefaultView(ActiveView()));
  // Still the seven bytes of "content": opening alone writes nothing to the file.
  EXPECT_EQ(QFileInfo(path).size(), 7);
}

TEST_F(DocumentTest, CommandLineFileThatCannotBeOpenedEndsStartUp) {
  // Set up before the start, because the box appears while StartApp is still running.
  ExpectMessageBoxes boxes;
  EXPECT_FALSE(StartApp({Path("absent.kst").toStdString()}));
  EXPECT_EQ(boxes.texts.size(), 1u);
}
