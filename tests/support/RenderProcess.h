// Test support: runs the real kest-render binary and gives what it said and wrote, and reads
// its files (WAV samples, CSV tables) back.
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

struct RenderRun {
  int exitCode = -1;  // -1 when it crashed or did not end
  QByteArray out;
  QByteArray err;
};

// Runs kest-render with these arguments, input on its standard input, in this environment
// (the test's own by default) and working directory (the test's by default).
RenderRun RunKestRender(const QStringList& args, const QByteArray& input = {},
                        const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                        const QString& workingDirectory = {});

QByteArray ReadBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);

// The samples after a WAV file's 44-byte header, little-endian.
std::vector<short> WavSamples(const QByteArray& wav);

// A CSV table: its header row and every row as numbers (read back exactly with from_chars).
struct CsvTable {
  std::string header;
  std::vector<std::vector<double>> rows;
};
CsvTable ReadCsv(const QByteArray& text);
