// FaultShim: each wrapper finds the C library's own function with dlsym(RTLD_NEXT), decides
// whether the call concerns the folder, logs it, and either fails it or passes it on. An arming
// is never changed once in use: a new one takes its place, and the old ones live on to the end.
// Fortification would define open inline in the headers, and these are its definitions.
#undef _FORTIFY_SOURCE
#include "tests/support/FaultShim.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Wraps the calls by which files are opened, renamed, linked, synced and closed, so that a chosen
// one under a chosen folder can fail. A wrapper turns its path or descriptor into an absolute
// path, Concerned counts and logs the call, and FailureOf compares that number with the armed one.
// The variants of a call share one counter, indexed by this enum, whose order must match kCalls.
// All wrappers read the arming through one atomic pointer, which Arm replaces, either at load time
// from the environment or through FaultShimArm.
enum Call { kOpen, kRename, kLinkat, kFsync, kClose, kCallCount };
constexpr const char* kCalls[kCallCount] = {"open", "rename", "linkat", "fsync", "close"};

// The plain fields are filled before the object is published and only read afterwards; the
// counters go on changing, so they are atomic. A call of -1 matches no wrapper, which gives an
// arming that counts and logs without failing anything.
struct Arming {
  char under[PATH_MAX] = "";
  std::size_t underLength = 0;
  int call = -1;
  long nth = 0;
  int error = EIO;
  bool noSwap = false;
  int pauseMs = 0;
  int logFd = -1;
  std::atomic<long> counts[kCallCount] = {};
};

std::atomic<Arming*> g_current{nullptr};

// A null or unknown name gives -1, for which FaultShimCount answers 0.
int IndexOf(const char* call) {
  for (int i = 0; call != nullptr && i < kCallCount; ++i) {
    if (std::strcmp(call, kCalls[i]) == 0) return i;
  }
  return -1;
}

template <typename F>
F Real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Appends text to out, holding size bytes with its end, as far as it fits.
void Append(char* out, std::size_t size, const char* text) {
  const std::size_t used = std::strlen(out);
  // One byte is kept for the terminator: with size 8 and 5 used, at most 2 characters are added
  // and the rest is dropped.
  const std::size_t n = std::min(std::strlen(text), size - 1 - used);
  std::memcpy(out + used, text, n);
  out[used + n] = '\0';
}

void AppendNumber(char* out, std::size_t size, long n) {
  char digits[24];
  int i = sizeof digits - 1;
  digits[i] = '\0';
  // Digits are written from the end backwards, so 305 stores 5, 0, 3 and the text starts at digits
  // + i. The body runs once even for 0, which gives "0".
  do {
    digits[--i] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0 && i > 0);
  Append(out, size, digits + i);
}

// path made absolute against dirfd or the working folder, no name resolved.
const char* Absolute(int dirfd, const char* path, char (&out)[PATH_MAX]) {
  // The result may be the argument itself and not out, so callers must use the returned pointer.
  if (path == nullptr || path[0] == '/') return path;
  out[0] = '\0';
  if (dirfd == AT_FDCWD) {
    if (getcwd(out, sizeof out) == nullptr) return path;
  } else {
    char link[64] = "/proc/self/fd/";
    AppendNumber(link, sizeof link, dirfd);
    // readlink writes no terminator, hence the byte held back. If descriptor 7 is the folder
    // /t/out, the name a becomes /t/out/a.
    const ssize_t n = readlink(link, out, sizeof out - 1);
    if (n < 0) return path;
    out[n] = '\0';
  }
  Append(out, sizeof out, "/");
  Append(out, sizeof out, path);
  return out;
}

const char* PathOfFd(int fd, char (&out)[PATH_MAX]) {
  char link[64] = "/proc/self/fd/";
  AppendNumber(link, sizeof link, fd);
  const ssize_t n = readlink(link, out, sizeof out - 1);
  // A descriptor that cannot be resolved yields an empty path, which lies under no armed folder.
  out[n < 0 ? 0 : n] = '\0';
  return out;
}

bool IsUnder(const Arming& a, const char* path) {
  // The folder /t/out covers itself and /t/out/a, but not /t/output. An equal prefix means that
  // path has at least underLength characters, so the index is in bounds. The folder has to be
  // armed without a trailing slash, or the names inside it do not match.
  return path != nullptr && std::strncmp(path, a.under, a.underLength) == 0 &&
         (path[a.underLength] == '\0' || path[a.underLength] == '/');
}

// A call that concerns the arming's folder: its arming and its number among those calls.
struct Concern {
  const Arming* arming = nullptr;
  long n = 0;
};

// Logs and counts the call when it concerns the folder.
Concern Concerned(int call, const char* path, const char* other = nullptr) {
  Arming* a = g_current.load();
  // A rename concerns the folder if either end lies in it, and counts once even if both do.
  if (a == nullptr || (!IsUnder(*a, path) && !IsUnder(*a, other))) return {};
  // Numbers start at 1, and the atomic increment gives simultaneous calls different ones, so a
  // single call can be the nth.
  const long n = ++a->counts[call];
  if (a->logFd >= 0) {
    char line[PATH_MAX + 16] = "";
    Append(line, sizeof line, kCalls[call]);
    Append(line, sizeof line, " ");
    // For a rename this is the old name, even when only the new one is under the folder.
    Append(line, sizeof line, path);
    Append(line, sizeof line, "\n");
    // The line goes out in one write to a descriptor opened for appending, which keeps lines of
    // different threads apart.
    if (write(a->logFd, line, std::strlen(line)) < 0) {
      // The log is the test's; a test that reads it finds the line missing.
    }
  }
  return {a, n};
}

// The errno value that the concerned call fails with, or 0.
int FailureOf(const Concern& c, int call) {
  // Equality makes the failure happen once: later calls go through, and an nth of 0 fails none.
  return c.arming != nullptr && c.arming->call == call && c.n == c.arming->nth ? c.arming->error
                                                                               : 0;
}

int Failed(int error) {
  errno = error;
  return -1;
}

// A mode follows the flags only where the file may be created.
mode_t ModeOf(int flags, va_list args) {
  return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(args, mode_t) : 0;
}

using OpenFunction = int (*)(const char*, int, ...);
using OpenAtFunction = int (*)(int, const char*, int, ...);

int OpenAt(OpenAtFunction real, int dirFd, const char* path, int flags, mode_t mode) {
  char absolute[PATH_MAX];
  if (const int e = FailureOf(Concerned(kOpen, Absolute(dirFd, path, absolute)), kOpen)) {
    return Failed(e);
  }
  // The absolute path serves only the decision; the real call gets its arguments as the caller
  // gave them.
  return real(dirFd, path, flags, mode);
}

int Open(OpenFunction real, const char* path, int flags, mode_t mode) {
  char absolute[PATH_MAX];
  if (const int e = FailureOf(Concerned(kOpen, Absolute(AT_FDCWD, path, absolute)), kOpen)) {
    return Failed(e);
  }
  return real(path, flags, mode);
}

void PauseAfterRename(const Concern& c) {
  const Arming* a = c.arming;
  if (a == nullptr || a->pauseMs <= 0) return;
  // Nanoseconds must stay below one second, so 1500 ms becomes 1 s and 500000000 ns.
  const timespec pause{a->pauseMs / 1000, (a->pauseMs % 1000) * 1000000L};
  nanosleep(&pause, nullptr);
}

void Arm(const FaultShimArming& arming) {
  static std::mutex mutex;
  // Another thread may have loaded the old pointer just before the exchange, so no arming is freed
  // when it is replaced.
  static std::vector<std::unique_ptr<Arming>> all;
  const std::lock_guard<std::mutex> lock(mutex);
  auto next = std::make_unique<Arming>();
  // A null or empty folder disarms: the pointer becomes null and calls pass uncounted.
  const bool armed = arming.under != nullptr && arming.under[0] != '\0';
  if (armed) {
    Append(next->under, sizeof next->under, arming.under);
    next->underLength = std::strlen(next->under);
    next->call = IndexOf(arming.call);
    next->nth = arming.nth;
    // Zero keeps the default, EIO.
    if (arming.error != 0) next->error = arming.error;
    next->noSwap = arming.noSwap;
    next->pauseMs = arming.pauseMs;
    if (arming.log != nullptr && arming.log[0] != '\0') {
      // This open passes through the wrapper too, but before next is published, so the new arming
      // does not count it. Lines already in the log are kept.
      next->logFd = open(arming.log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    }
  }
  Arming* old = g_current.exchange(armed ? next.get() : nullptr);
  // The new arming is already current here; the real close keeps the shim's own descriptor out of
  // its count and log.
  if (old != nullptr && old->logFd >= 0) Real<int (*)(int)>("close")(old->logFd);
  // Moving the unique_ptr leaves the object where it is, so g_current stays valid.
  all.push_back(std::move(next));
}

// Runs as the library is loaded, before main, so a preloaded program needs no call of its own. An
// unset number reads as 0.
__attribute__((constructor)) void ArmFromEnvironment() {
  const auto number = [](const char* name) {
    const char* text = std::getenv(name);
    return text != nullptr ? std::atol(text) : 0L;
  };
  const char* swap = std::getenv("KEST_FAULT_SWAP");
  const FaultShimArming arming{std::getenv("KEST_FAULT_UNDER"),
                               std::getenv("KEST_FAULT_CALL"),
                               number("KEST_FAULT_NTH"),
                               static_cast<int>(number("KEST_FAULT_ERRNO")),
                               swap != nullptr && std::strcmp(swap, "no") == 0,
                               static_cast<int>(number("KEST_FAULT_PAUSE_MS")),
                               std::getenv("KEST_FAULT_LOG")};
  if (arming.under != nullptr) Arm(arming);
}

}  // namespace

extern "C" {

void FaultShimArm(const FaultShimArming* arming) { Arm(*arming); }

long FaultShimCount(const char* call) {
  const Arming* a = g_current.load();
  const int i = IndexOf(call);
  // Counts belong to the current arming and start again with the next one; failed calls are
  // included.
  return a == nullptr || i < 0 ? 0 : a->counts[i].load();
}

int open(const char* path, int flags, ...) {
  static const auto real = Real<OpenFunction>("open");
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return Open(real, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  static const auto real = Real<OpenFunction>("open64");
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return Open(real, path, flags, mode);
}

int openat(int dirFd, const char* path, int flags, ...) {
  static const auto real = Real<OpenAtFunction>("openat");
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenAt(real, dirFd, path, flags, mode);
}

int openat64(int dirFd, const char* path, int flags, ...) {
  static const auto real = Real<OpenAtFunction>("openat64");
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenAt(real, dirFd, path, flags, mode);
}

int rename(const char* from, const char* to) {
  static const auto real = Real<int (*)(const char*, const char*)>("rename");
  char a[PATH_MAX];
  char b[PATH_MAX];
  const Concern armed = Concerned(kRename, Absolute(AT_FDCWD, from, a), Absolute(AT_FDCWD, to, b));
  // Fails before the real call, so both names are left as they were.
  if (const int e = FailureOf(armed, kRename)) return Failed(e);
  const int result = real(from, to);
  // The pause follows whether or not the rename succeeded.
  PauseAfterRename(armed);
  return result;
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
  static const auto real = Real<int (*)(int, const char*, int, const char*)>("renameat");
  char a[PATH_MAX];
  char b[PATH_MAX];
  const Concern armed = Concerned(kRename, Absolute(fromDir, from, a), Absolute(toDir, to, b));
  if (const int e = FailureOf(armed, kRename)) return Failed(e);
  const int result = real(fromDir, from, toDir, to);
  PauseAfterRename(armed);
  return result;
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
  static const auto real = Real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
  char a[PATH_MAX];
  char b[PATH_MAX];
  const Concern armed = Concerned(kRename, Absolute(fromDir, from, a), Absolute(toDir, to, b));
  if (const int e = FailureOf(armed, kRename)) return Failed(e);
  // Answers as a file system without support for the flags would. The call has been counted and
  // logged by now, and one without flags still goes through.
  if (armed.arming != nullptr && armed.arming->noSwap && flags != 0) return Failed(EINVAL);
  const int result = real(fromDir, from, toDir, to, flags);
  PauseAfterRename(armed);
  return result;
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
  static const auto real = Real<int (*)(int, const char*, int, const char*, int)>("linkat");
  char b[PATH_MAX];
  // Only the new name decides; a link made from the folder to somewhere else is not counted.
  if (const int e = FailureOf(Concerned(kLinkat, Absolute(toDir, to, b)), kLinkat)) {
    return Failed(e);
  }
  return real(fromDir, from, toDir, to, flags);
}

int fsync(int fd) {
  static const auto real = Real<int (*)(int)>("fsync");
  char path[PATH_MAX];
  // Spares the readlink when nothing is armed.
  if (g_current.load() != nullptr) {
    if (const int e = FailureOf(Concerned(kFsync, PathOfFd(fd, path)), kFsync)) return Failed(e);
  }
  return real(fd);
}

// A close that fails has closed the descriptor all the same, as Linux's does.
int close(int fd) {
  static const auto real = Real<int (*)(int)>("close");
  char path[PATH_MAX];
  // The path has to be read before the real close, after which the descriptor no longer leads to
  // it.
  const int e =
      g_current.load() != nullptr ? FailureOf(Concerned(kClose, PathOfFd(fd, path)), kClose) : 0;
  const int result = real(fd);
  return e != 0 ? Failed(e) : result;
}
}
