// Test support: kest-render as a process, and its files read back.
#include "tests/support/RenderProcess.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <charconv>

#include "tests/support/TestBounds.h"

RenderRun RunKestRender(const QStringList& args, const QByteArray& input,
                        const QProcessEnvironment& env, const QString& workingDirectory) {
  QProcess process;
  process.setProcessEnvironment(env);
  process.setWorkingDirectory(workingDirectory);
  test_bounds::BoundChildOf(process, 120);
  process.start(QStringLiteral(KEST_RENDER_BINARY), args);
  RenderRun run;
  if (!process.waitForStarted(10000)) return run;
  process.write(input);
  process.closeWriteChannel();
  const bool ended = process.waitForFinished(60000);
  run.out = process.readAllStandardOutput();
  run.err = process.readAllStandardError();
  if (ended && process.exitStatus() == QProcess::NormalExit) run.exitCode = process.exitCode();
  return run;
}

QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "cannot read " << path.toStdString();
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
  for (qsizetype i = 44; i + 1 < wav.size(); i += 2) {
    const auto lo = static_cast<unsigned char>(wav[i]);
    const auto hi = static_cast<unsigned char>(wav[i + 1]);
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
      if (error != std::errc() || end != field.data() + field.size()) {
        ADD_FAILURE() << "line " << i + 1 << ": " << field.toStdString() << " is not a number";
      }
      row.push_back(v);
    }
  }
  return table;
}
