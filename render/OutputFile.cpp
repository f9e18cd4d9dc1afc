// Outputs: in place on standard output and devices, through the file layer for files, each
// buffered.
#include "render/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {

// Bytes gather in one string and go out when it reaches 256 KiB or when Finish is called, either
// to a raw descriptor or to m_file. The constructor makes that choice once, by setting m_fd or
// leaving it at -1, and the later calls branch on it. Finish has to be the last step, because the
// destructor closes without flushing.
constexpr std::size_t kBufferBytes = 1 << 18;

bool g_bStandardOutputClosed = false;

}  // namespace

void OutputFile::KeepStandardStreams() {
  // Going upwards matters: when fd is reached, the lower ones are already open, so open() returns
  // fd itself.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0) continue;
    if (fd == STDOUT_FILENO) g_bStandardOutputClosed = true;
    // The lowest free descriptor: this one.
    open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
  }
}

OutputFile::OutputFile(std::string path) : m_path(std::move(path)) {
  if (m_path == "-") {
    if (g_bStandardOutputClosed) Fail("cannot write", EBADF);
    m_fd = STDOUT_FILENO;
    return;
  }
  if (m_path.empty()) throw OutputError("\"\"", "an empty file name");
  // The kernel follows the links here: /dev/stdout leads through /proc to a pipe or a terminal.
  struct stat st {};
  // A missing path, a directory and a regular file all go on to m_file.Open, whose error is the
  // one reported.
  if (stat(m_path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) {
    m_fd = open(m_path.c_str(), O_WRONLY | O_CLOEXEC);
    if (m_fd < 0) Fail("cannot open", errno);
    return;
  }
  if (const int error = m_file.Open(m_path)) Fail("cannot write", error);
}

OutputFile::~OutputFile() {
  if (m_fd >= 0 && m_path != "-") close(m_fd);
}

void OutputFile::Write(std::string_view bytes) {
  m_buffer.append(bytes);
  if (m_buffer.size() >= kBufferBytes) Flush();
}

void OutputFile::Flush() {
  if (!IsInPlace()) {
    if (const int error = m_file.Write(m_buffer.data(), m_buffer.size())) {
      Fail("cannot write", error);
    }
    m_buffer.clear();
    return;
  }
  const char* p = m_buffer.data();
  std::size_t left = m_buffer.size();
  while (left > 0) {
    const ssize_t n = write(m_fd, p, left);
    if (n < 0) {
      // Interrupted before a byte went out, so the same p and left are tried again.
      if (errno == EINTR) continue;
      Fail("cannot write", errno);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  m_buffer.clear();
}

void OutputFile::Finish() {
  Flush();
  if (IsInPlace()) return;
  if (const int error = m_file.Sync()) Fail("cannot write", error);
}

// The error number comes by value, so Abort cannot change it through errno before the text is
// made.
void OutputFile::Fail(const std::string& what, int error) {
  m_file.Abort();
  throw OutputError(m_path == "-" ? std::string("standard output") : m_path,
                    what + ": " + FileErrorText(error));
}
