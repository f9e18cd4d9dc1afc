// Reading a settings file's bytes through the file descriptor calls, standard input left open.
#include "settings/SettingsFileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Never returning lets the callers go straight on after a failed check.
[[noreturn]] void Fail(int error, const char* reason = nullptr) {
  throw SettingsFileError(error, reason != nullptr ? reason : std::strerror(error));
}

}  // namespace

std::string ReadSettingsFile(const std::string& path) {
  const bool standardInput = path == "-";
  const int fd = standardInput ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail(errno);
  // Closes the descriptor on every way out, the throws of Fail included.
  struct Closer {
    int fd;
    bool keep;
    ~Closer() {
      if (!keep) close(fd);
    }
  } closer{fd, standardInput};
  struct stat st {};
  // Opening a directory for reading succeeds, so it has to be caught here.
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) Fail(EISDIR, "a directory, not a settings file");
  std::string text;
  char buf[1 << 14];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(errno);
    if (n == 0) break;
    text.append(buf, static_cast<std::size_t>(n));
    // Checked after each append, so the text can pass the limit by at most one buffer before the
    // throw; a file of exactly the limit is accepted.
    if (text.size() > kMaxSettingsFileBytes) {
      Fail(EFBIG, kSettingsFileTooLarge);
    }
  }
  return text;
}
