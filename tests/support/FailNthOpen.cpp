// The open calls of a test program, with one of them failed on request.
// Fortification would define open inline here, and these are its definitions.
#undef _FORTIFY_SOURCE
#include "tests/support/FailNthOpen.h"

#include <dlfcn.h>
#include <fcntl.h>

#include <cerrno>
#include <cstdarg>
#include <mutex>
#include <string_view>

namespace {

// Defines the open family for the whole process. Each wrapper reads the optional mode and goes
// through Open or OpenAt, which either fail the call on the word of FailsNow or forward it to the
// next definition of the same name. The target path, countdown and errno are shared by all threads
// and are read and changed under this mutex. One request fails a single open and then clears
// itself.
std::mutex g_mutex;
std::string g_path;  // empty: nothing fails
int g_nRemaining = 0;
int g_nErrno = 0;

// Whether this call is the one to fail; counts it if it is under the path.
bool FailsNow(const char* pszPath) {
  if (pszPath == nullptr) return false;
  const std::lock_guard<std::mutex> lock(g_mutex);
  if (g_path.empty()) return false;
  const std::string_view path(pszPath);
  // The character after the prefix must be a separator: /a/b covers /a/b/c but not /a/bc.
  const bool under = path == g_path || (path.starts_with(g_path) && path.size() > g_path.size() &&
                                        (g_path.back() == '/' || path[g_path.size()] == '/'));
  // Only matching opens count down. With n = 2 the first leaves 1 and passes, the second reaches 0
  // and fails.
  if (!under || --g_nRemaining > 0) return false;
  errno = g_nErrno;
  // Disarms, so that a retry of the same open succeeds.
  g_path.clear();
  return true;
}

// A mode follows the flags only where the file may be created.
mode_t ModeOf(int flags, va_list args) {
  // O_TMPFILE shares a bit with O_DIRECTORY, so the whole mask is compared.
  return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(args, mode_t) : 0;
}

template <typename Function>
Function Next(const char* pszName) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, pszName));
}

using OpenFunction = int (*)(const char*, int, ...);
using OpenAtFunction = int (*)(int, const char*, int, ...);

int Open(const char* pszName, const char* pszPath, int flags, mode_t mode) {
  if (FailsNow(pszPath)) return -1;
  static const OpenFunction open = Next<OpenFunction>("open");
  static const OpenFunction open64 = Next<OpenFunction>("open64");
  return (std::string_view(pszName) == "open" ? open : open64)(pszPath, flags, mode);
}

int OpenAt(const char* pszName, int dirFd, const char* pszPath, int flags, mode_t mode) {
  // FailsNow comes last because asking it counts the call. openat ignores dirFd for an absolute
  // path.
  if ((dirFd == AT_FDCWD || (pszPath != nullptr && pszPath[0] == '/')) && FailsNow(pszPath)) {
    return -1;
  }
  static const OpenAtFunction openat = Next<OpenAtFunction>("openat");
  static const OpenAtFunction openat64 = Next<OpenAtFunction>("openat64");
  return (std::string_view(pszName) == "openat" ? openat : openat64)(dirFd, pszPath, flags, mode);
}

}  // namespace

void FailNthOpen(const std::string& path, int n, int nErrno) {
  const std::lock_guard<std::mutex> lock(g_mutex);
  g_path = path;
  g_nRemaining = n;
  g_nErrno = nErrno;
}

void StopFailingOpens() { FailNthOpen({}, 0, 0); }

extern "C" {

int open(const char* pszPath, int flags, ...) {
  va_list args;
  va_start(args, flags);
  // The real function cannot take over a va_list, so the mode travels on as an ordinary argument,
  // 0 when the flags call for none.
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return Open("open", pszPath, flags, mode);
}

int open64(const char* pszPath, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return Open("open64", pszPath, flags, mode);
}

int openat(int dirFd, const char* pszPath, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenAt("openat", dirFd, pszPath, flags, mode);
}

int openat64(int dirFd, const char* pszPath, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenAt("openat64", dirFd, pszPath, flags, mode);
}
}
