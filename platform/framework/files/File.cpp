// CFile on the POSIX calls, which take a file name as the bytes it is.
#include "platform/framework/files/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>

#include "platform/framework/resources/FrameworkStrings.h"
#include "platform/framework/resources/SystemErrorText.h"

namespace {

std::string ErrorText(int nErrno) { return AfxSystemErrorText(nErrno); }

// A name beside the target that no other file has, created for writing only by us.
int CreateTempBeside(const std::string& target, std::string* tempName) {
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    *tempName = target + ".kest-" + std::to_string(random() % 1000000000u);
    // 0666 less the umask, as a new file gets; an existing target's mode is copied after.
    const int fd = ::open(tempName->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

CFile::~CFile() { Abort(); }

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, std::string* errorText) {
  Abort();
  auto fail = [errorText](const std::string& why) {
    if (errorText != nullptr) *errorText = why;
    return FALSE;
  };
  struct stat info {};
  const bool exists = ::stat(lpszFileName, &info) == 0;
  if (exists && S_ISDIR(info.st_mode)) return fail(FormatFrameworkString(kIdsIsFolder));
  if (exists && !S_ISREG(info.st_mode)) return fail(FormatFrameworkString(kIdsNotAFile));
  if ((nOpenFlags & modeWrite) == 0) {
    m_fd = ::open(lpszFileName, O_RDONLY | O_CLOEXEC);
    return m_fd >= 0 ? TRUE : fail(ErrorText(errno));
  }
  // A link is written through, as the file it points to.
  char resolved[PATH_MAX];
  m_strTarget = exists && ::realpath(lpszFileName, resolved) != nullptr ? resolved : lpszFileName;
  m_fd = CreateTempBeside(m_strTarget, &m_strTempName);
  if (m_fd < 0) {
    m_strTempName.clear();
    return fail(ErrorText(errno));
  }
  if (exists) ::fchmod(m_fd, info.st_mode & 07777);
  m_bWriting = true;
  m_nWriteError = 0;
  return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
  if (m_fd < 0 || m_bWriting) return 0;
  ssize_t n = 0;
  do {
    n = ::read(m_fd, lpBuf, nCount);
  } while (n < 0 && errno == EINTR);
  return n > 0 ? static_cast<UINT>(n) : 0;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
  if (m_fd < 0 || !m_bWriting || m_nWriteError != 0) return;
  const char* p = static_cast<const char*>(lpBuf);
  while (nCount > 0) {
    const ssize_t n = ::write(m_fd, p, nCount);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      m_nWriteError = n < 0 ? errno : EIO;
      return;
    }
    p += n;
    nCount -= static_cast<UINT>(n);
  }
}

std::uint64_t CFile::GetLength() const {
  struct stat info {};
  return m_fd >= 0 && ::fstat(m_fd, &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

BOOL CFile::Close(std::string* errorText) {
  if (!m_bWriting) {
    Abort();
    return TRUE;
  }
  int error = m_nWriteError;
  if (error == 0 && ::fsync(m_fd) != 0) error = errno;
  if (::close(m_fd) != 0 && error == 0) error = errno;
  m_fd = -1;
  if (error == 0 && ::rename(m_strTempName.c_str(), m_strTarget.c_str()) != 0) error = errno;
  if (error == 0) {
    m_strTempName.clear();
    m_bWriting = false;
    return TRUE;
  }
  Abort();
  if (errorText != nullptr) *errorText = ErrorText(error);
  return FALSE;
}

void CFile::Abort() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  if (!m_strTempName.empty()) ::unlink(m_strTempName.c_str());
  m_strTempName.clear();
  m_bWriting = false;
}
