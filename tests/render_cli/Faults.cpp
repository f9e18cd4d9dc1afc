// kest-render's outputs all new or all old: with the Nth rename, link, fsync or close failing
// for every N and one to five outputs, with standard output written only once every file is
// in, and with SIGTERM, SIGINT, SIGHUP or SIGKILL at a random moment (seeded; KEST_KILL_RUNS,
// KEST_KILL_SEED and KEST_KILL_PAUSE_MS set how many runs, where, and the pause after each
// rename, as bench/render/kill_soak.sh does).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QProcess>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "tests/render_cli/RenderFileTest.h"

namespace {

FolderEntry OldFile(int i, mode_t mode) {
  return FileEntry("old content " + std::to_string(i) + "\n", mode);
}

// The first nOutputs outputs and the output folder before: old files of several modes, one
// through a link into a folder below, and one that is new.
struct Outputs {
  QStringList args;
  std::vector<std::string> files;  // what each output writes, below the output folder
  FolderSnapshot before;
};

Outputs OutputsOf(const RenderFileTest& t, int nOutputs, const QString& blocks = "1") {
  Outputs o;
  o.before["sub"] = FolderEntryOf(0755);
  const struct {
    const char* option;
    const char* path;
    const char* file;
    mode_t mode;  // 0: a new file
  } outputs[] = {{"--wav", "s.wav", "s.wav", 0644},
                 {"--response", "r.csv", "sub/r.csv", 0640},
                 {"--spectrum", "sp.csv", "sp.csv", 0600},
                 {"--coefficients", "c.csv", "c.csv", 0},
                 {"--waveform", "w.csv", "w.csv", 0644}};
  for (int i = 0; i < nOutputs; ++i) {
    const auto& out = outputs[i];
    o.args << out.option << t.OutPath(out.path);
    if (i == 0) o.args << "--blocks" << blocks;
    o.files.push_back(out.file);
    if (std::string(out.path) != out.file) {
      o.before[out.path] = LinkEntry(out.file);
    }
    if (out.mode != 0) o.before[out.file] = OldFile(i + 1, out.mode);
  }
  return o;
}

}  // namespace

TEST_F(RenderFileTest, EveryOutputIsNewOrEveryOneIsOldWhicheverCallFails) {
  for (int nOutputs = 1; nOutputs <= 5; ++nOutputs) {
    const Outputs outputs = OutputsOf(*this, nOutputs);
    RestoreSnapshot(OutDir(), outputs.before);
    const RenderRun clean = RunKestRender(outputs.args);
    ASSERT_EQ(clean.exitCode, 0) << clean.err.toStdString();
    const FolderSnapshot after = SnapshotOf(OutDir());
    for (const std::string& file : outputs.files) {
      ASSERT_NE(after.at(file).bytes,
                outputs.before.count(file) ? outputs.before.at(file).bytes : std::string());
    }
    for (const char* call : {"open", "rename", "linkat", "fsync", "close"}) {
      int nth = 1;
      for (; nth < 100; ++nth) {
        SCOPED_TRACE(std::to_string(nOutputs) + " outputs, " + call + " " + std::to_string(nth) +
                     " fails");
        RestoreSnapshot(OutDir(), outputs.before);
        QFile::remove(QString::fromStdString(LogPath()));
        const RenderRun run = RunKestRender(
            outputs.args, {}, ShimEnvironment({{"CALL", call}, {"NTH", QString::number(nth)}}));
        const bool failed = Logged(call) >= nth;
        const FolderSnapshot now = SnapshotOf(OutDir());
        const std::string err = run.err.toStdString();
        if (run.exitCode == 1) {
          EXPECT_TRUE(failed) << err;
          EXPECT_EQ(now, outputs.before) << Differences(outputs.before, now) << err;
          EXPECT_EQ(run.err.count('\n'), 1) << err;
          EXPECT_TRUE(run.err.contains(": cannot write: Input/output error\n")) << err;
        } else {
          EXPECT_EQ(run.exitCode, 0) << err;
          EXPECT_EQ(now, after) << Differences(after, now) << err;
          // A folder that is not synced once every file is in: a warning, not a failure.
          for (const QByteArray& line : run.err.split('\n')) {
            EXPECT_TRUE(line.isEmpty() ||
                        (line.startsWith("kest-render: warning: ") &&
                         line.contains(": cannot sync the folder: Input/output error")))
                << err;
          }
        }
        if (!failed) break;
      }
      EXPECT_GT(nth, 1) << "a run makes no " << call;
    }
  }
}

TEST_F(RenderFileTest, StandardOutputIsWrittenOnlyOnceEveryFileIsInPlace) {
  const FolderSnapshot before = {{"r.csv", OldFile(1, 0644)}};
  RestoreSnapshot(OutDir(), before);
  // The table's rename fails: nothing may have reached the pipe before.
  const RenderRun run =
      RunKestRender({"--response", OutPath("r.csv"), "--wav", "-", "--blocks", "40"}, {},
                    ShimEnvironment({{"CALL", "rename"}, {"NTH", "1"}}));
  EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
  EXPECT_EQ(run.out.size(), 0) << "bytes on standard output before the file failed";
  EXPECT_EQ(SnapshotOf(OutDir()), before);

  // Standard output that fails once the table is in, a pipe whose reader is gone: the table
  // goes back.
  QProcess process;
  PrepareKestRender(process, {});
  process.setProgram("/bin/bash");
  process.setArguments({"-c", "\"$0\" \"$@\" | true; exit \"${PIPESTATUS[0]}\"", KEST_RENDER_BINARY,
                        "--response", OutPath("r.csv"), "--wav", "-", "--blocks", "5000"});
  process.start();
  ASSERT_TRUE(process.waitForStarted(10000));
  ASSERT_TRUE(process.waitForFinished(60000)) << "kest-render did not end";
  EXPECT_EQ(process.exitCode(), 1);
  EXPECT_TRUE(
      process.readAllStandardError().contains("standard output: cannot write: Broken pipe"));
  EXPECT_EQ(SnapshotOf(OutDir()), before);
}

TEST_F(RenderFileTest, ARunEndedAtARandomMomentLeavesEveryFileOldOrNew) {
  const auto setting = [](const char* name, long otherwise) {
    const char* text = std::getenv(name);
    return text != nullptr ? std::atol(text) : otherwise;
  };
  const int runs = static_cast<int>(setting("KEST_KILL_RUNS", 3));
  const auto seed = static_cast<unsigned>(setting("KEST_KILL_SEED", 27));
  const QString pauseMs = QString::number(setting("KEST_KILL_PAUSE_MS", 10));
  RecordProperty("seed", static_cast<int>(seed));
  std::mt19937 random(seed);
  // Five files, and four files with the sound on standard output (a device here, written last).
  // The shim pauses after each rename, so that a random moment often falls between two.
  const Outputs five = OutputsOf(*this, 5, "300");
  const Outputs four = [this] {
    Outputs o = OutputsOf(*this, 4, "300");
    o.args = QStringList{"--wav", "/dev/null", "--blocks", "300"} + o.args.mid(4);
    o.files.erase(o.files.begin());
    o.before.erase("s.wav");
    return o;
  }();
  const QProcessEnvironment env = ShimEnvironment({{"PAUSE_MS", pauseMs}});
  for (const Outputs* shape : {&five, &four}) {
    RestoreSnapshot(OutDir(), shape->before);
    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(RunKestRender(shape->args, {}, env).exitCode, 0);
    const qint64 runMs = timer.elapsed();
    const FolderSnapshot after = SnapshotOf(OutDir());
    for (const int sig : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
      std::map<std::string, int> seen;  // how each run ended
      for (int run = 0; run < runs; ++run) {
        const int atMs = std::uniform_int_distribution<int>(0, static_cast<int>(runMs))(random);
        SCOPED_TRACE(std::string(strsignal(sig)) + " after " + std::to_string(atMs) + " ms of " +
                     std::to_string(runMs) + ", " + shape->args.join(' ').toStdString());
        RestoreSnapshot(OutDir(), shape->before);
        QProcess process;
        PrepareKestRender(process, shape->args, env);
        process.start();
        ASSERT_TRUE(process.waitForStarted(10000));
        std::this_thread::sleep_for(std::chrono::milliseconds(atMs));
        // Not yet reaped, so the PID is still its own.
        if (process.state() == QProcess::Running) {
          ::kill(static_cast<pid_t>(process.processId()), sig);
        }
        if (!process.waitForFinished(30000)) {
          process.kill();
          process.waitForFinished(10000);
          FAIL() << "kest-render did not end after the signal: killed";
        }
        const FolderSnapshot now = SnapshotOf(OutDir());
        const FolderSnapshot kept = WithoutTemporaries(now);
        const bool allOld = kept == shape->before;
        const bool allNew = kept == after;
        if (sig != SIGKILL) {
          EXPECT_TRUE(allOld || allNew) << Differences(shape->before, now);
          EXPECT_EQ(TemporariesIn(now), std::set<std::string>());
          seen[allOld ? "all old" : allNew ? "all new" : "mixed"]++;
          continue;
        }
        // Killed outright: each file old or new, and until every file is new, every old
        // content not in place is kept.
        std::multiset<std::string> temporaries;
        for (const std::string& name : TemporariesIn(now)) temporaries.insert(now.at(name).bytes);
        for (const auto& [name, entry] : kept) {
          const auto old = shape->before.find(name);
          const auto fresh = after.find(name);
          const bool isOld = old != shape->before.end() && old->second == entry;
          EXPECT_TRUE(isOld || (fresh != after.end() && fresh->second == entry))
              << name << ": neither old nor new";
          if (!allNew && !isOld && old != shape->before.end()) {
            EXPECT_EQ(temporaries.count(old->second.bytes), 1u) << name << ": old content lost";
          }
        }
        for (const auto& [name, entry] : shape->before) {
          EXPECT_EQ(kept.count(name), 1u) << name << " is gone";
        }
        seen[allOld ? "all old" : allNew ? "all new" : "mixed"]++;
        // The next run that writes in a folder removes what the dead writer left there.
        ASSERT_EQ(RunKestRender({"--coefficients", OutPath("other.csv"), "--response",
                                 OutPath("sub/other.csv")})
                      .exitCode,
                  0);
        EXPECT_EQ(TemporariesIn(SnapshotOf(OutDir())), std::set<std::string>());
      }
      std::cout << strsignal(sig) << ", " << (shape == &five ? "five files" : "four files")
                << ", seed " << seed << ":";
      for (const auto& [how, n] : seen) std::cout << " " << how << " " << n;
      std::cout << "\n";
    }
  }
}
