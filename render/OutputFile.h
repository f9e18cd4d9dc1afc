// A file that kest-render writes. "-" is standard output. Any other path is written to a
// temporary file beside it, renamed over it only by Commit, so a failure, an interruption or a
// crash leaves either the old file or the whole new one, never a part. A path that names an
// existing device or pipe (/dev/null, a FIFO) is written in place; a symbolic link is
// followed, so the link stays and its target is replaced.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// What went wrong with which path, in words for the user.
class OutputError : public std::runtime_error {
 public:
  OutputError(const std::string& path, const std::string& reason)
      : std::runtime_error(path + ": " + reason) {}
};

class OutputFile {
 public:
  // Opens the output: for a file, creates its temporary file. Throws OutputError.
  explicit OutputFile(std::string path);
  // An output that was not committed goes: its temporary file is removed.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  const std::string& Path() const { return m_path; }
  bool IsStandardOutput() const { return m_path == "-"; }

  // Throws OutputError.
  void Write(std::string_view bytes);
  // Writes out what is buffered; a file is synced and takes the place of the old one.
  // Throws OutputError, and the temporary file is gone then.
  void Commit();

 private:
  void Flush();
  [[noreturn]] void Fail(const std::string& what, int error);

  std::string m_path;    // as the user gave it
  std::string m_target;  // the file that is replaced, links followed
  std::string m_temp;    // the temporary file, empty when written in place
  int m_fd = -1;
  int m_nSlot = -1;  // the temporary file's place in the interruption clean-up
  std::string m_buffer;
};
