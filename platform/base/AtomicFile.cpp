// AtomicFile on Linux: O_TMPFILE named through /proc/self/fd with linkat, rename, fsync of the
// content and of the folder; temporary names removed when a signal ends the process.
#include "platform/base/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <random>
#include <utility>

namespace {

constexpr int kMaxLinks = 40;  // as many as the kernel follows in one name

// The temporary names that exist now, for the signal handler: fixed storage, since a handler
// may only read what is already in place.
constexpr int kSlots = 16;
char g_tempNames[kSlots][PATH_MAX];
volatile std::sig_atomic_t g_slotUsed[kSlots];

extern "C" void RemoveTempNamesAndDie(int sig) {
  for (int i = 0; i < kSlots; ++i) {
    if (g_slotUsed[i] != 0) unlink(g_tempNames[i]);
  }
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

// Only signals that would end the process anyway: a handler the program set stays its own.
void InstallCleanUp() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = RemoveTempNamesAndDie;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
  }
}

int TakeSlot(const std::string& name) {
  if (name.size() >= PATH_MAX) return -1;
  InstallCleanUp();
  for (int i = 0; i < kSlots; ++i) {
    if (g_slotUsed[i] != 0) continue;
    std::memcpy(g_tempNames[i], name.c_str(), name.size() + 1);
    g_slotUsed[i] = 1;
    return i;
  }
  return -1;
}

void FreeSlot(int nSlot) {
  if (nSlot >= 0) g_slotUsed[nSlot] = 0;
}

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// ".kest-" and six letters or digits: short enough beside any name the folder accepts.
std::string TempNameIn(const std::string& dir) {
  static const char kLetters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<int> pick(0, sizeof kLetters - 2);
  std::string name = dir + "/.kest-";
  for (int i = 0; i < 6; ++i) name += kLetters[pick(random)];
  return name;
}

}  // namespace

int ResolveLinks(const std::string& path, std::string* target) {
  std::string name = path;
  for (int hop = 0; hop <= kMaxLinks; ++hop) {
    struct stat info {};
    if (lstat(name.c_str(), &info) != 0) {
      if (errno != ENOENT) return errno;
      *target = name;
      return 0;
    }
    if (!S_ISLNK(info.st_mode)) {
      *target = name;
      return 0;
    }
    char text[PATH_MAX];
    const ssize_t n = readlink(name.c_str(), text, sizeof text);
    if (n < 0) return errno;
    if (n == 0 || n == sizeof text) return n == 0 ? ENOENT : ENAMETOOLONG;
    const std::string link(text, static_cast<std::size_t>(n));
    name = link.front() == '/' ? link : DirectoryOf(name) + "/" + link;
  }
  return ELOOP;
}

AtomicFile::~AtomicFile() { Abort(); }

int AtomicFile::Open(const std::string& path, bool bAnonymous) {
  Abort();
  m_nError = 0;
  if (path.empty()) return ENOENT;
  if (const int error = ResolveLinks(path, &m_target)) return error;
  if (m_target.back() == '/') return EISDIR;
  m_dir = DirectoryOf(m_target);
  struct stat info {};
  const bool exists = lstat(m_target.c_str(), &info) == 0;
  if (!exists && errno != ENOENT) return errno;
  if (exists && S_ISDIR(info.st_mode)) return EISDIR;
  // A device or a pipe cannot take a file's place.
  if (exists && !S_ISREG(info.st_mode)) return EINVAL;

  // 0666 less the umask, as any new file gets; an existing target's mode is copied after.
  if (bAnonymous) {
    m_fd = open(m_dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    // Kernels and file systems without anonymous files say so in one of these ways.
    if (m_fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
    // It is named through /proc; without /proc it could never be named.
    struct stat proc {};
    if (m_fd >= 0 && lstat(("/proc/self/fd/" + std::to_string(m_fd)).c_str(), &proc) != 0) {
      close(std::exchange(m_fd, -1));
    }
  }
  while (m_fd < 0) {
    std::string temp = TempNameIn(m_dir);
    m_nSlot = TakeSlot(temp);
    m_fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (m_fd >= 0) {
      m_temp = std::move(temp);
      break;
    }
    const int error = errno;
    FreeSlot(std::exchange(m_nSlot, -1));
    if (error != EEXIST) return error;
  }
  if (exists) {
    // The owner first: a change of owner clears the set-id bits that the mode then restores.
    // Only root may give the file to another user; the group may be one the user is in.
    if (fchown(m_fd, info.st_uid, info.st_gid) != 0 &&
        fchown(m_fd, static_cast<uid_t>(-1), info.st_gid) != 0) {
      // Neither is ours to give: the new file is the user's own, as any file they make.
    }
    if (fchmod(m_fd, info.st_mode & 07777) != 0) return Fail(errno);
  }
  return 0;
}

int AtomicFile::Write(const void* data, std::size_t nBytes) {
  if (m_nError != 0) return m_nError;
  if (m_fd < 0 || m_bSynced) return m_nError = EBADF;
  const char* p = static_cast<const char*>(data);
  while (nBytes > 0) {
    const ssize_t n = write(m_fd, p, nBytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return m_nError = n < 0 ? errno : EIO;
    p += n;
    nBytes -= static_cast<std::size_t>(n);
  }
  return 0;
}

int AtomicFile::Sync() {
  if (m_nError != 0) return Fail(m_nError);
  if (m_fd < 0) return EBADF;
  if (m_bSynced) return 0;
  if (fsync(m_fd) != 0) return Fail(errno);
  m_bSynced = true;
  return 0;
}

int AtomicFile::Prepare() {
  if (const int error = Sync()) return error;
  if (m_bPrepared) return 0;
  // A name of its own only now, and the rename follows at once: only a process killed between
  // the two leaves a file behind.
  const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
  while (m_temp.empty()) {
    std::string temp = TempNameIn(m_dir);
    m_nSlot = TakeSlot(temp);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      m_temp = std::move(temp);
      break;
    }
    const int error = errno;
    FreeSlot(std::exchange(m_nSlot, -1));
    if (error != EEXIST) return Fail(error);
  }
  m_bPrepared = true;
  return 0;
}

int AtomicFile::Commit() {
  if (const int error = Prepare()) return error;
  if (close(std::exchange(m_fd, -1)) != 0) return Fail(errno);
  if (rename(m_temp.c_str(), m_target.c_str()) != 0) return Fail(errno);
  m_temp.clear();
  FreeSlot(std::exchange(m_nSlot, -1));
  m_bSynced = false;
  m_bPrepared = false;
  // The new name itself is only safe on disk once its folder is.
  const int dir = open(m_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return errno;
  const int error = fsync(dir) == 0 ? 0 : errno;
  close(dir);
  // A file system that cannot sync a folder has nothing to sync.
  return error == EINVAL ? 0 : error;
}

void AtomicFile::Abort() {
  if (m_fd >= 0) close(std::exchange(m_fd, -1));
  if (!m_temp.empty()) unlink(m_temp.c_str());
  m_temp.clear();
  FreeSlot(std::exchange(m_nSlot, -1));
  m_bSynced = false;
  m_bPrepared = false;
}

int AtomicFile::Fail(int error) {
  Abort();
  m_nError = error;
  return error;
}
