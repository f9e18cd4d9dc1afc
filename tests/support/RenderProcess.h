// Test support: runs the real kest-render binary and gives what it said and wrote, and reads
// its files (WAV samples, CSV tables) back.
#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

struct RenderRun {
  int exitCode = -1;  // -1 when it crashed or did not end
  QByteArray out;
  QByteArray err;
};

// A user other than the test's, by its ids.
struct RunAs {
  uid_t uid;
  gid_t gid;
};

// Sets process up to run kest-render with these arguments in this environment: every file it
// writes limited in size, and as another user when one is given. Started by the caller.
void PrepareKestRender(QProcess& process, const QStringList& args,
                       const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                       std::optional<RunAs> user = std::nullopt);

// Runs kest-render with these arguments, input on its standard input, in this environment
// (the test's own by default) and working directory (the test's by default), within a minute.
RenderRun RunKestRender(const QStringList& args, const QByteArray& input = {},
                        const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                        const QString& workingDirectory = {},
                        std::optional<RunAs> user = std::nullopt);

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
