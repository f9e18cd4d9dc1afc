// Test support: kest-render as a process, and its files read back.
#include "tests/support/RenderProcess.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <charconv>

#include "tests/support/TestBounds.h"

namespace {

// More than any test's files, far less than a full disk; longer than any test waits for it.
constexpr long long kMaxFileBytes = 1LL << 28;
// The waits in RunKestRender add up to at most 80 seconds: 10 for the start, 60 for the end, 10
// after a kill.
constexpr int kDeadlineSeconds = 120;

}  // namespace

void PrepareKestRender(QProcess& process, const QStringList& args, const QProcessEnvironment& env,
                       std::optional<RunAs> user) {
  process.setProgram(QStringLiteral(KEST_RENDER_BINARY));
  process.setArguments(args);
  process.setProcessEnvironment(env);
  // In the child between fork and exec: system calls only.
  process.setChildProcessModifier([user] {
    test_bounds::BoundChild(kDeadlineSeconds, kMaxFileBytes);
    // The order matters: once setuid has given up root, the process may no longer change its
    // groups.
    if (user && (setgroups(0, nullptr) != 0 || setgid(user->gid) != 0 || setuid(user->uid) != 0)) {
      // _exit skips the exit handlers and buffers copied from the test process. A caller sees 126
      // as the exit code.
      _exit(126);
    }
  });
}

RenderRun RunKestRender(const QStringList& args, const QByteArray& input,
                        const QProcessEnvironment& env, const QString& workingDirectory,
                        std::optional<RunAs> user) {
  QProcess process;
  PrepareKestRender(process, args, env, user);
  process.setWorkingDirectory(workingDirectory);
  process.start();
  RenderRun run;
  // A process that did not start gives exit code -1 and empty output, without a test failure of
  // its own.
  if (!process.waitForStarted(10000)) return run;
  process.write(input);
  // Ends the child's standard input once input is written; a child that reads to the end would
  // otherwise wait until it is killed.
  process.closeWriteChannel();
  const bool ended = process.waitForFinished(60000);
  if (!ended) {
    process.kill();
    process.waitForFinished(10000);
    ADD_FAILURE() << "kest-render " << args.join(' ').toStdString()
                  << " did not end within a minute: killed";
  }
  // Read after a kill too, so that what the process said before it hung is still there for the
  // test.
  run.out = process.readAllStandardOutput();
  run.err = process.readAllStandardError();
  if (ended && process.exitStatus() == QProcess::NormalExit) run.exitCode = process.exitCode();
  return run;
}

QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "cannot read " << path.toStdString();
    // The failure does not end the test: the caller goes on with empty bytes.
    return {};
  }
  return file.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
    ADD_FAILURE() << "cannot write " << path.toStdString();
  }
}

std::vector<short> WavSamples(const QByteArray& wav) {
  std::vector<short> samples;
  // Input of 45 bytes or fewer gives no samples, and an odd last byte is dropped.
  for (qsizetype i = 44; i + 1 < wav.size(); i += 2) {
    const auto lo = static_cast<unsigned char>(wav[i]);
    const auto hi = static_cast<unsigned char>(wav[i + 1]);
    // The bytes 34 12 (hex) give 0x1234; FF FF give 65535, which becomes -1 as a short.
    samples.push_back(static_cast<short>(lo | hi << 8));
  }
  return samples;
}

CsvTable ReadCsv(const QByteArray& text) {
  CsvTable table;
  const QList<QByteArray> lines = text.split('\n');
  if (lines.isEmpty()) return table;
  table.header = lines[0].toStdString();
  for (qsizetype i = 1; i < lines.size(); ++i) {
    if (lines[i].isEmpty()) continue;
    std::vector<double>& row = table.rows.emplace_back();
    for (const QByteArray& field : lines[i].split(',')) {
      double v = 0.0;
      const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), v);
      // from_chars stops at the first character that does not fit, so "1.5x" parses as 1.5; the
      // check of end catches the rest.
      if (error != std::errc() || end != field.data() + field.size()) {
        ADD_FAILURE() << "line " << i + 1 << ": " << field.toStdString() << " is not a number";
      }
      // Pushed after a failure too, so that later fields keep their column.
      row.push_back(v);
    }
  }
  return table;
}
