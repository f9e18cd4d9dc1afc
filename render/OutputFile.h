// A file that kest-render writes. "-" is standard output. Any other path is written through an
// AtomicFile, which the run puts in place with the others as one AtomicGroup once every content
// is complete and synced. A path that names an existing device or pipe (/dev/null, a FIFO) is
// written in place; a symbolic link is followed, so the link stays and its target is replaced.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/base/AtomicFile.h"
#include "platform/base/QuotedName.h"

// What went wrong with which path, in words for the user; the path quoted for a terminal.
class OutputError : public std::runtime_error {
 public:
  OutputError(const std::string& path, const std::string& reason)
      : std::runtime_error(QuotedName(path) + ": " + reason) {}
};

class OutputFile {
 public:
  // Before any file opens: a closed standard stream would be the first file's descriptor, and
  // what goes to standard output would land in that file. It gets /dev/null, and standard
  // output, if closed, fails when written.
  static void KeepStandardStreams();

  // Opens the output: for a file, starts its new content. Throws OutputError.
  explicit OutputFile(std::string path);
  // A file not committed leaves nothing behind.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  const std::string& Path() const { return m_path; }
  // Standard output, a device or a pipe: what is written there cannot be taken back.
  bool IsInPlace() const { return m_fd >= 0; }

  // Throws OutputError.
  void Write(std::string_view bytes);
  // Writes out what is buffered; a file is synced, still without a name. Throws OutputError,
  // and nothing of the file is left then.
  void Finish();
  // A file's new content, for the group that puts it in place; nothing for one in place.
  AtomicFile* Replacement() { return IsInPlace() ? nullptr : &m_file; }

 private:
  void Flush();
  [[noreturn]] void Fail(const std::string& what, int error);

  std::string m_path;  // as the user gave it
  AtomicFile m_file;   // a file's new content
  int m_fd = -1;       // written in place: standard output or the device
  std::string m_buffer;
};
