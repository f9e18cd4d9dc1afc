// kest-render as a command: bad settings files and command lines are refused with exit status
// 2 and write nothing; an output that cannot be written gives 1 and leaves every output as it
// was; files are replaced whole, through links; standard output and a bare machine work.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstring>
#include <functional>

#include "tests/support/RenderProcess.h"
#include "tests/support/TestBounds.h"

namespace {

// Runs the kest-render binary as a child process and checks its exit status, its two output
// streams and the files it leaves behind. Every test gets a temporary directory of its own, with
// an "out" folder inside it; settings files sit beside that folder, so Written() shows what the
// program itself or the test put among the outputs. Ordinary runs go through RunKestRender, while
// the tests that send signals or close standard output drive a QProcess themselves. The recurring
// rule is that a refused or failed run changes nothing in "out".
class RenderCliTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so no test runs without its output
  // folder.
  void SetUp() override { ASSERT_TRUE(QDir(m_dir.path()).mkdir("out")); }

  QString Path(const QString& name) const { return m_dir.filePath(name); }
  QString Out(const QString& name) const { return m_dir.filePath("out/" + name); }
  // What the output directory holds, temporary files included.
  QStringList Written() const {
    // Hidden shows temporary files with a leading dot, and System shows links whose target is
    // missing, which Files alone would leave out. Folders are not listed. The names come sorted,
    // which is why tests can compare against lists in alphabetical order.
    return QDir(m_dir.filePath("out")).entryList(QDir::Files | QDir::Hidden | QDir::System);
  }
  // Every kind of output at once, into the output directory.
  QStringList AllOutputs() const {
    // A flat list of options and values that names six files. Asking for all of them in a run that
    // must be refused shows that no kind of output is started before the settings have been
    // checked.
    return {"--wav",      Out("s.wav"), "--blocks",   "2",           "--response",     Out("r.csv"),
            "--waveform", Out("w.csv"), "--spectrum", Out("sp.csv"), "--coefficients", Out("c.csv"),
            "--png",      Out("p.png"), "--plot",     "spectrum"};
  }

  QTemporaryDir m_dir;
};

}  // namespace

TEST_F(RenderCliTest, ABadSettingsFileNamesItsLineKeyAndRangeAndNothingIsWritten) {
  const struct {
    const char* name;
    QByteArray text;
    QString says;  // after "<file>:"
    QStringList alsoSays;
  } cases[] = {
      {"out of range", "[Point2]\nEnable=1\nGain=60\n", "3:", {"[Point2] Gain=60", "-50 to 50 dB"}},
      {"not a number", "[Wave]\nDuty=50\nFreq=fast\n", "3:", {"[Wave] Freq=fast", "0 to 10000 Hz"}},
      {"unknown key", "[Point1]\nQ=3\n", "2:", {"[Point1] Q", "Enable, Freq and Gain"}},
      {"duplicate key", "[Point1]\nGain=1\nGain=2\n", "3:", {"[Point1] Gain", "line 2"}},
      {"missing ]", "[Wave\nFreq=1\n", "1:", {"[Wave", "']'"}},
      {"binary garbage",
       QByteArray("\x7f"
                  "ELF\x02\x01\x01\0\0\0",
                  10),
       "1:",
       {"not a settings file"}},
      {"an empty file", "", "1:", {"no settings"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString ini = Path("bad.ini");
    WriteBytes(ini, c.text);
    // The same bad.ini is overwritten in every round, and since no round may write an output, the
    // folder stays empty without any cleaning between cases.
    const RenderRun run = RunKestRender(QStringList{ini} + AllOutputs());
    EXPECT_EQ(run.exitCode, 2);
    const QString err = QString::fromUtf8(run.err);
    EXPECT_TRUE(err.startsWith("kest-render: " + ini + ":" + c.says)) << err.toStdString();
    for (const QString& part : c.alsoSays) EXPECT_TRUE(err.contains(part)) << err.toStdString();
    EXPECT_EQ(Written(), QStringList());
    EXPECT_TRUE(run.out.isEmpty());
  }

  // A folder and a missing file fail before there is any line to name, so the message has the path
  // and a reason but no line number.
  const RenderRun directory = RunKestRender(QStringList{m_dir.path()} + AllOutputs());
  EXPECT_EQ(directory.exitCode, 2);
  EXPECT_TRUE(QString::fromUtf8(directory.err).contains(m_dir.path() + ": a directory"))
      << directory.err.toStdString();
  const RenderRun missing = RunKestRender(QStringList{Path("none.ini")} + AllOutputs());
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_TRUE(QString::fromUtf8(missing.err).contains("none.ini: No such file or directory"));
  EXPECT_EQ(Written(), QStringList());
}

TEST_F(RenderCliTest, ACommandLineThatMakesNoSenseIsAUsageError) {
  // The 536871 case is the first count over the limit. A block is 4000 samples of 2 bytes, so
  // 536871 * 8000 = 4294968000, more than the 4294967295 that the 32-bit sizes of a WAV file can
  // hold, while 536870 blocks give 4294960000 and still fit with the header. "a.csv" and "./a.csv"
  // check that output names are compared as files and not as text. The empty list stands for a
  // call with no arguments at all.
  const struct {
    QStringList args;
    const char* says;
  } cases[] = {
      {{"--response", "-", "--spectrum", "-"}, "two outputs to standard output"},
      {{"--response", "a.csv", "--spectrum", "./a.csv"}, "two outputs to the same file"},
      {{"--png", "p.png"}, "--png needs --plot"},
      {{"--plot", "waveform"}, "--plot without --png"},
      {{"--png", "p.png", "--plot", "bars"}, "--plot bars"},
      {{"--png", "p.png", "--plot", "response", "--width", "0"}, "--width 0"},
      {{"--png", "p.png", "--plot", "response", "--width", "2"}, "--width 2"},
      {{"--png", "p.png", "--plot", "response", "--width", "8193"}, "--width 8193"},
      {{"--png", "p.png", "--plot", "response", "--width", "12px"}, "--width 12px"},
      {{"--wav", "s.wav"}, "--wav needs --blocks or --seconds"},
      {{"--wav", "s.wav", "--blocks", "1", "--seconds", "1"}, "--blocks and --seconds"},
      {{"--blocks", "3"}, "--blocks without --wav"},
      {{"--wav", "s.wav", "--blocks", "-1"}, "--blocks -1"},
      {{"--wav", "s.wav", "--blocks", "536871"}, "a WAV file holds no more"},
      {{"--wav", "s.wav", "--seconds", "1e9"}, "a WAV file holds no more"},
      {{"--wav", "s.wav", "--seconds", "inf"}, "--seconds inf"},
      {{"--wav", "s.wav", "--wav", "t.wav", "--blocks", "1"}, "--wav is given twice"},
      {{"--loud"}, "unknown option --loud"},
      {{"--response"}, "--response needs a value"},
      {{"a.ini", "b.ini"}, "more than one settings file"},
      {{}, "nothing to do"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    // Relative names would land in the output directory if anything were written.
    const RenderRun run =
        RunKestRender(c.args, {}, QProcessEnvironment::systemEnvironment(), m_dir.filePath("out"));
    EXPECT_EQ(run.exitCode, 2);
    const QString err = QString::fromUtf8(run.err);
    EXPECT_TRUE(err.contains(c.says)) << err.toStdString();
    // The usage line has to come with the specific message, so a user sees both what was wrong and
    // the right form.
    EXPECT_TRUE(err.contains("usage: kest-render [options] [SETTINGS]")) << err.toStdString();
    EXPECT_EQ(Written(), QStringList());
  }
}

TEST_F(RenderCliTest, HelpAndVersionGoToStandardOutput) {
  const RenderRun help = RunKestRender({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.out.startsWith("usage: kest-render [options] [SETTINGS]\n"));
  for (const char* option : {"--wav", "--blocks", "--seconds", "--response", "--waveform",
                             "--spectrum", "--coefficients", "--png", "--plot", "--width"}) {
    EXPECT_TRUE(help.out.contains(option)) << option;
  }
  const RenderRun version = RunKestRender({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  // KEST_VERSION is a string literal joined to its neighbours at compile time. The comparison is
  // exact, so an additional line on standard output would fail it.
  EXPECT_EQ(version.out, "kest-render " KEST_VERSION "\n");
}

TEST_F(RenderCliTest, SecondsAreWrittenAsWholeBlocksRoundedUp) {
  // At 44100 samples a second, 2 seconds are 88200 samples, or 22.05 blocks of 4000, which round
  // up to 23. A thousandth of a second is about 44 samples and still takes one whole block; zero
  // takes none and leaves a file with just its header.
  const struct {
    const char* seconds;
    int samples;
  } cases[] = {{"2", 23 * 4000}, {"0.001", 4000}, {"0", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    const RenderRun run = RunKestRender({"--wav", Out("s.wav"), "--seconds", c.seconds});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QByteArray wav = ReadBytes(Out("s.wav"));
    // A header of 44 bytes and 2 bytes for a sample: 2 seconds give 44 + 2 * 92000 = 184044. The
    // cases shrink while reusing one file name, so bytes left over from the longer file before
    // would show up here.
    EXPECT_EQ(wav.size(), 44 + 2 * c.samples);
    EXPECT_EQ(WavSamples(wav).size(), static_cast<std::size_t>(c.samples));
  }
}

TEST_F(RenderCliTest, LinksNoQtOfItsOwn) {
  QProcess ldd;
  ldd.start("ldd", {KEST_RENDER_BINARY});
  ASSERT_TRUE(ldd.waitForFinished(10000));
  const QByteArray libraries = ldd.readAllStandardOutput();
  // Checked first because the next expectation is a negative one: if ldd printed nothing, the
  // absence of libQt would prove nothing.
  ASSERT_TRUE(libraries.contains("libc.so")) << libraries.toStdString();
  EXPECT_FALSE(libraries.contains("libQt")) << libraries.toStdString();
}

TEST_F(RenderCliTest, AnOutputThatCannotBeWrittenIsReportedAndNoOutputIsLeft) {
  // An older table is in place and its output is named before the one that fails, so replacing
  // files one by one as they are finished would already have destroyed it.
  WriteBytes(Out("r.csv"), "an older table\n");
  const RenderRun run =
      RunKestRender({"--response", Out("r.csv"), "--wav", Path("no/s.wav"), "--blocks", "1"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(QString::fromUtf8(run.err),
            "kest-render: " + Path("no/s.wav") + ": cannot write: No such file or directory\n");
  EXPECT_EQ(ReadBytes(Out("r.csv")), "an older table\n") << "nothing is replaced";
  EXPECT_EQ(Written(), QStringList{"r.csv"});

  // A device that fills up: the error comes while writing, the other output stays unwritten.
  const RenderRun full =
      RunKestRender({"--wav", "/dev/full", "--seconds", "1", "--spectrum", Out("sp.csv")});
  EXPECT_EQ(full.exitCode, 1);
  EXPECT_TRUE(full.err.contains("/dev/full: cannot write: No space left on device"))
      << full.err.toStdString();
  // The spectrum file could have been written without trouble, but it must not appear because the
  // other output of the same run failed.
  EXPECT_EQ(Written(), QStringList{"r.csv"});

  const RenderRun directory = RunKestRender({"--response", Path("out")});
  EXPECT_EQ(directory.exitCode, 1);
  EXPECT_TRUE(directory.err.contains(": cannot write: Is a directory"))
      << directory.err.toStdString();
}

TEST_F(RenderCliTest, OutputsReplaceTheirFilesWholeKeepingModeAndLinks) {
  WriteBytes(Out("old.csv"), "x\n");
  // Owner-only access differs from what a newly created file gets under the usual umask, so a
  // replacement that did not carry the mode over would be noticed below.
  QFile::setPermissions(Out("old.csv"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  ASSERT_TRUE(QFile::link(Out("old.csv"), Out("link.csv")));
  const RenderRun run = RunKestRender({"--response", Out("link.csv")});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  // Renaming a new file over the link's own name would turn the link into a plain file and leave
  // old.csv with its old text; the program has to replace the file that the link leads to.
  EXPECT_TRUE(QFileInfo(Out("link.csv")).isSymLink());
  EXPECT_TRUE(ReadBytes(Out("old.csv")).startsWith("frequency_hz,level_db,x,y\n"));
  // Qt reports the rights of the current user beside those of the owner. The test owns the file,
  // so both pairs of flags are expected although just the owner's were set.
  EXPECT_EQ(QFile::permissions(Out("old.csv")), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ReadUser | QFileDevice::WriteUser);
  EXPECT_EQ(Written(), (QStringList{"link.csv", "old.csv"})) << "no temporary file is left";
}

TEST_F(RenderCliTest, StandardInputAndOutputCarryTheSameBytesAsFiles) {
  const QByteArray ini = "[Point2]\nEnable=1\nFreq=700\nGain=15\n";
  WriteBytes(Path("s.ini"), ini);
  for (const char* option :
       {"--wav", "--response", "--waveform", "--spectrum", "--coefficients", "--png"}) {
    SCOPED_TRACE(option);
    QStringList extra;
    // Sound needs a length and a picture needs a plot; without these additions the two options
    // would end as usage errors with status 2. The other options stand alone.
    if (QByteArray(option) == "--wav") extra = {"--blocks", "3"};
    if (QByteArray(option) == "--png") extra = {"--plot", "waveform", "--width", "500"};
    const RenderRun toFile = RunKestRender(QStringList{Path("s.ini"), option, Out("f")} + extra);
    ASSERT_EQ(toFile.exitCode, 0) << toFile.err.toStdString();
    // The first "-" takes the settings from standard input and the second sends the output to
    // standard output. Equal bytes below also mean that two separate runs of the same settings
    // give the same result, and that no message is mixed into the data.
    const RenderRun piped = RunKestRender(QStringList{"-", option, "-"} + extra, ini);
    ASSERT_EQ(piped.exitCode, 0) << piped.err.toStdString();
    EXPECT_EQ(piped.out, ReadBytes(Out("f")));
    EXPECT_TRUE(piped.err.isEmpty()) << piped.err.toStdString();
    // The pipe by its device name too: written in place, not replaced.
    const RenderRun device = RunKestRender(QStringList{"-", option, "/dev/stdout"} + extra, ini);
    ASSERT_EQ(device.exitCode, 0) << device.err.toStdString();
    EXPECT_EQ(device.out, piped.out);
  }
}

TEST_F(RenderCliTest, RunsWithoutADisplayASoundServerOrAHome) {
  // A default-constructed environment passes on nothing from the test's own, so the child sees
  // PATH and none of HOME, DISPLAY or the desktop's variables.
  QProcessEnvironment bare;
  bare.insert("PATH", "/usr/bin:/bin");
  const RenderRun run = RunKestRender(AllOutputs(), {}, bare);
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
  EXPECT_EQ(QImage(Out("p.png")).size(), QSize(640, 300));
  // Two blocks of 4000 samples at 2 bytes, after the 44-byte header: 16044 bytes.
  EXPECT_EQ(QFileInfo(Out("s.wav")).size(), 44 + 2 * 2 * 4000);
  EXPECT_EQ(Written().size(), 6);

  // A display to draw on and a scaled desktop change nothing: one device pixel per pixel.
  QProcessEnvironment desktop = bare;
  desktop.insert("DISPLAY", ":404");
  desktop.insert("QT_QPA_PLATFORM", "xcb");
  desktop.insert("QT_SCALE_FACTOR", "2");
  desktop.insert("QT_SCREEN_SCALE_FACTORS", "1.5");
  const RenderRun scaled =
      RunKestRender({"--png", Out("scaled.png"), "--plot", "spectrum"}, {}, desktop);
  ASSERT_EQ(scaled.exitCode, 0) << scaled.err.toStdString();
  // The same spectrum plot of the same default settings as in the first run, so the two pictures
  // can be compared byte for byte; a scale factor that took effect would change the number of
  // pixels.
  EXPECT_EQ(ReadBytes(Out("scaled.png")), ReadBytes(Out("p.png")));
}

TEST_F(RenderCliTest, ARenderEndedBySignalLeavesNoFileThatWasNotThere) {
  // The closing slash limits the prefix test in the lambda below to files inside the folder.
  const std::string out = m_dir.filePath("out").toStdString() + "/";
  // Whether a file that the process has open in the output folder holds more than a megabyte.
  const auto writingAFile = [&out](const QProcess& process) {
    // Descriptors 0 to 2 are the standard streams, so the search begins at 3. The link under /proc
    // leads to the open file whatever name it has at that moment, temporary or final.
    for (int fd = 3; fd < 64; ++fd) {
      const std::string link =
          "/proc/" + std::to_string(process.processId()) + "/fd/" + std::to_string(fd);
      char target[4096];
      const ssize_t n = ::readlink(link.c_str(), target, sizeof target);
      struct stat st {};
      // readlink returns -1 for a descriptor that is not open and adds no closing zero, so n is
      // tested before it is used as the length. stat goes through the /proc link and so measures
      // the open file itself.
      if (n > 0 && std::string(target, n).starts_with(out) && ::stat(link.c_str(), &st) == 0 &&
          st.st_size > 1 << 20) {
        return true;
      }
    }
    return false;
  };
  // Once a megabyte of sound has come through standard output, the table in place before.
  const auto writingStandardOutput = [](QProcess& process) {
    // The wait takes what has arrived into the process's buffer. Nothing reads it out, so
    // bytesAvailable grows from poll to poll until it passes 1048576.
    process.waitForReadyRead(100);
    return process.bytesAvailable() > 1 << 20;
  };
  // 500000 blocks stay below the limit of a WAV file but make about 4 GB, so the render is still
  // running when the signal comes.
  const QStringList streaming = {"--response", Out("r.csv"), "--wav", "-", "--blocks", "500000"};
  const struct {
    int signal;
    QStringList args;
    std::function<bool(QProcess&)> writing;
    QStringList left;
  } cases[] = {
      {SIGINT, {"--wav", Out("long.wav"), "--blocks", "500000"}, writingAFile, {}},
      {SIGTERM, {"--wav", Out("long.wav"), "--blocks", "500000"}, writingAFile, {}},
      {SIGKILL, {"--wav", Out("long.wav"), "--blocks", "500000"}, writingAFile, {}},
      // The handler takes the table back; nothing can after SIGKILL, and the table is whole.
      {SIGTERM, streaming, writingStandardOutput, {}},
      {SIGKILL, streaming, writingStandardOutput, {"r.csv"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(strsignal(c.signal) + (" " + c.args.join(' ').toStdString()));
    QProcess process;
    // 4 GB of sound, should the signal not end it.
    test_bounds::BoundChildOf(process, 60, 256 << 20);
    process.start(QStringLiteral(KEST_RENDER_BINARY), c.args);
    ASSERT_TRUE(process.waitForStarted());
    // The signal must hit a render that is in the middle of writing. Sent earlier, it would find
    // nothing to clean up and the test would pass for the wrong reason.
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.writing(process); }, 10000));
    ::kill(static_cast<pid_t>(process.processId()), c.signal);
    ASSERT_TRUE(process.waitForFinished(10000));
    // QProcess reports CrashExit when a signal ended the child. A handler that cleaned up and then
    // called exit would give NormalExit, so the process has to die by the signal itself.
    EXPECT_EQ(process.exitStatus(), QProcess::CrashExit) << "ended by the signal";
    // No handler runs on SIGKILL, so the empty list for long.wav means the unfinished file had no
    // name in the folder while it was being written.
    EXPECT_EQ(Written(), c.left);
    if (!c.left.isEmpty()) {
      EXPECT_TRUE(ReadBytes(Out("r.csv")).startsWith("frequency_hz,level_db,x,y\n"));
      QFile::remove(Out("r.csv"));
    }
  }
}

TEST_F(RenderCliTest, AFailingOutputLeavesEveryOutputAsItWas) {
  // Each output's old content, and one output among them that fails.
  const struct {
    const char* what;
    QStringList failing;
    const char* says;
  } cases[] = {
      {"a device that fills up", {"--coefficients", "/dev/full"}, "No space left on device"},
      {"a missing folder", {"--coefficients", Path("none/c.csv")}, "No such file or directory"},
      {"a folder", {"--coefficients", Path("out")}, "Is a directory"},
      {"a loop of links", {"--coefficients", Out("loop")}, "Too many levels of symbolic links"},
      {"a closed standard output", {"--coefficients", "-"}, "Bad file descriptor"},
  };
  // The link names itself, so following it never ends. It is made once before the cases and
  // therefore appears in the folder listing of every round.
  ASSERT_TRUE(QFile::link("loop", Out("loop")));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"r.csv", "s.wav"}) WriteBytes(Out(name), "the old content\n");
    // Both good outputs are named before the failing one, and both have old content that would be
    // lost if they were put in place too early.
    const QStringList good = {"--response", Out("r.csv"), "--wav", Out("s.wav"), "--blocks", "2"};
    QProcess process;
    test_bounds::BoundChildOf(process, 60);
    process.setStandardOutputFile(QProcess::nullDevice());
    RenderRun run;
    // The shell receives the program as $0 and its arguments as $@, closes descriptor 1 and is
    // replaced by exec, so the exit status read below is that of kest-render. A process may get a
    // closed descriptor's number back for the next file it opens, and the checks of the old
    // content would catch text that went into an output that way.
    if (c.failing.contains("-")) {
      // Started with its standard output closed: nothing can be written there.
      process.setProgram("/bin/sh");
      process.setArguments(QStringList{"-c", "exec \"$0\" \"$@\" >&-", KEST_RENDER_BINARY} + good +
                           c.failing);
    } else {
      process.setProgram(KEST_RENDER_BINARY);
      process.setArguments(good + c.failing);
    }
    process.start();
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 1);
    const QByteArray err = process.readAllStandardError();
    EXPECT_TRUE(err.contains(c.says)) << err.toStdString();
    EXPECT_EQ(ReadBytes(Out("r.csv")), "the old content\n");
    EXPECT_EQ(ReadBytes(Out("s.wav")), "the old content\n");
    EXPECT_EQ(Written(), (QStringList{"loop", "r.csv", "s.wav"}));
  }
}

TEST_F(RenderCliTest, LinksAndLongNamesAreWrittenThrough) {
  // The target is relative and so is looked up in the link's own folder; the file does not exist
  // yet and has to be created there as out/target.csv.
  ASSERT_TRUE(QFile::link("target.csv", Out("dangling.csv")));
  // 251 letters and ".csv" make 255 bytes, the longest file name Linux file systems commonly
  // allow. A temporary name made by adding to this one would be too long to create.
  const QString longName = Out(QString(251, 'n') + ".csv");
  const RenderRun run = RunKestRender({"--response", Out("dangling.csv"), "--spectrum", longName});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(QFileInfo(Out("dangling.csv")).isSymLink()) << "the link stays";
  EXPECT_TRUE(ReadBytes(Out("target.csv")).startsWith("frequency_hz,level_db,x,y\n"));
  EXPECT_TRUE(ReadBytes(longName).startsWith("bin,frequency_hz,level_db,x,y\n"));
  // The link, the file made through it and the long name; a fourth entry would be a forgotten
  // temporary file.
  EXPECT_EQ(Written().size(), 3);
}

TEST_F(RenderCliTest, TwoSpellingsOfOneFileAreAUsageError) {
  ASSERT_TRUE(QDir(Out("")).mkdir("same"));
  WriteBytes(Out("same/x.csv"), "old\n");
  ASSERT_TRUE(QFile::link("same/x.csv", Out("link.csv")));
  // A link whose file is not there yet.
  ASSERT_TRUE(QFile::link("same/new.csv", Out("dangling.csv")));
  // The pairs cover an absolute against a relative path, a link, a detour through "..", and a file
  // that does not exist yet, also behind a link. For the last two there is no file to compare, so
  // the paths themselves must be resolved.
  const QStringList spellings[] = {
      {"same/x.csv", Out("same/x.csv")},    {"same/x.csv", "link.csv"},
      {"link.csv", "./same/../same/x.csv"}, {"same/new.csv", Out("same/new.csv")},
      {"dangling.csv", "same/new.csv"},
  };
  for (const QStringList& s : spellings) {
    SCOPED_TRACE(s.join(" and ").toStdString());
    // The relative names are meant from the "out" folder, which is the working directory of the
    // run; from elsewhere they would not meet the absolute spellings.
    const RenderRun run = RunKestRender({"--response", s[0], "--coefficients", s[1]}, {},
                                        QProcessEnvironment::systemEnvironment(), Out(""));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("two outputs to the same file")) << run.err.toStdString();
    EXPECT_EQ(ReadBytes(Out("same/x.csv")), "old\n");
    EXPECT_FALSE(QFileInfo::exists(Out("same/new.csv")));
  }
}
