// Outputs on POSIX files: mkstemp beside the target, fsync, rename, and the removal of the
// temporary files when the process is interrupted by a signal.
#include "render/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

constexpr std::size_t kBufferBytes = 1 << 18;

// The temporary files that exist now, for the signal handler: fixed storage, since a handler
// may only read what is already in place.
constexpr int kSlots = 8;
char g_tempPaths[kSlots][PATH_MAX];
volatile std::sig_atomic_t g_slotUsed[kSlots];

extern "C" void RemoveTempFilesAndDie(int sig) {
  for (int i = 0; i < kSlots; ++i) {
    if (g_slotUsed[i] != 0) unlink(g_tempPaths[i]);
  }
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void InstallCleanUp() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction action {};
    action.sa_handler = RemoveTempFilesAndDie;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
  }
}

int TakeSlot(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < kSlots; ++i) {
    if (g_slotUsed[i] != 0) continue;
    std::memcpy(g_tempPaths[i], path.c_str(), path.size() + 1);
    g_slotUsed[i] = 1;
    return i;
  }
  return -1;
}

void FreeSlot(int nSlot) {
  if (nSlot >= 0) g_slotUsed[nSlot] = 0;
}

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

OutputFile::OutputFile(std::string path) : m_path(std::move(path)), m_target(m_path) {
  if (IsStandardOutput()) {
    m_fd = STDOUT_FILENO;
    return;
  }
  if (m_path.empty()) throw OutputError("\"\"", "an empty file name");
  struct stat st {};
  if (lstat(m_path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* resolved = realpath(m_path.c_str(), nullptr)) {
      m_target = resolved;
      std::free(resolved);
    }
  }
  mode_t mode = NewFileMode();
  if (stat(m_target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) Fail("cannot write", EISDIR);
    if (!S_ISREG(st.st_mode)) {
      m_fd = open(m_target.c_str(), O_WRONLY | O_CLOEXEC);
      if (m_fd < 0) Fail("cannot open", errno);
      return;
    }
    mode = st.st_mode & 07777;
  } else if (!m_path.empty() && m_path.back() == '/') {
    Fail("cannot write", EISDIR);
  }
  std::string temp = DirectoryOf(m_target) + "/." + NameOf(m_target) + ".XXXXXX";
  InstallCleanUp();
  m_fd = mkostemp(temp.data(), O_CLOEXEC);
  if (m_fd < 0) Fail("cannot write", errno);
  m_temp = temp;
  m_nSlot = TakeSlot(m_temp);
  if (fchmod(m_fd, mode) != 0) Fail("cannot write", errno);
}

OutputFile::~OutputFile() {
  if (m_fd >= 0 && !IsStandardOutput()) close(m_fd);
  if (!m_temp.empty()) unlink(m_temp.c_str());
  FreeSlot(m_nSlot);
}

void OutputFile::Write(std::string_view bytes) {
  m_buffer.append(bytes);
  if (m_buffer.size() >= kBufferBytes) Flush();
}

void OutputFile::Flush() {
  const char* p = m_buffer.data();
  std::size_t left = m_buffer.size();
  while (left > 0) {
    const ssize_t n = write(m_fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("cannot write", errno);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  m_buffer.clear();
}

void OutputFile::Commit() {
  Flush();
  if (m_temp.empty()) return;
  if (fsync(m_fd) != 0) Fail("cannot write", errno);
  const int fd = std::exchange(m_fd, -1);
  if (close(fd) != 0) Fail("cannot write", errno);
  if (rename(m_temp.c_str(), m_target.c_str()) != 0) Fail("cannot write", errno);
  m_temp.clear();
  FreeSlot(std::exchange(m_nSlot, -1));
  // The new name itself is only safe on disk once its directory is.
  const int dir = open(DirectoryOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
}

void OutputFile::Fail(const std::string& what, int error) {
  const std::string reason = what + ": " + std::strerror(error);
  if (m_fd >= 0 && !IsStandardOutput()) close(m_fd);
  m_fd = -1;
  if (!m_temp.empty()) unlink(m_temp.c_str());
  m_temp.clear();
  FreeSlot(std::exchange(m_nSlot, -1));
  throw OutputError(IsStandardOutput() ? std::string("standard output") : m_path, reason);
}
