// CFile on the POSIX calls, which take a file name as the bytes it is.
#include "platform/framework/files/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/framework/resources/FrameworkStrings.h"
#include "platform/framework/resources/SystemErrorText.h"

namespace {

// The layer's own refusals have no system text.
std::string ErrorText(int nError) {
  return nError < 0 ? FileErrorText(nError) : AfxSystemErrorText(nError);
}

}  // namespace

// A file still open for writing is dropped here, its target untouched; only Close replaces it.
CFile::~CFile() { Abort(); }

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, std::string* errorText) {
  Abort();
  auto fail = [errorText](const std::string& why) {
    if (errorText != nullptr) *errorText = why;
    return FALSE;
  };
  struct stat info {};
  // A failed stat is no refusal: a missing file gets its reason from open when reading, and may be
  // created when writing.
  const bool exists = ::stat(lpszFileName, &info) == 0;
  if (exists && S_ISDIR(info.st_mode)) return fail(FormatFrameworkString(kIdsIsFolder));
  if (exists && !S_ISREG(info.st_mode)) return fail(FormatFrameworkString(kIdsNotAFile));
  // Only the modeWrite bit decides: modeCreate | modeWrite is 0x1001 and writes, while modeCreate
  // alone opens for reading.
  if ((nOpenFlags & modeWrite) == 0) {
    m_fd = ::open(lpszFileName, O_RDONLY | O_CLOEXEC);
    return m_fd >= 0 ? TRUE : fail(ErrorText(errno));
  }
  if (const int error = m_replacement.Open(lpszFileName)) return fail(ErrorText(error));
  m_bWriting = true;
  return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
  if (m_fd < 0 || m_bWriting) return 0;
  ssize_t n = 0;
  do {
    // A signal can interrupt the call before any byte arrives; that is retried, not taken for the
    // end.
    n = ::read(m_fd, lpBuf, nCount);
  } while (n < 0 && errno == EINTR);
  // An error looks like the end of the file, so a caller that needs it whole compares its total
  // with GetLength, as ReadText in Profile.cpp does.
  return n > 0 ? static_cast<UINT>(n) : 0;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
  // A failure shows in Close.
  if (m_bWriting) m_replacement.Write(lpBuf, nCount);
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
  // Cleared before the commit, so after a failure a later Write does nothing and a second Close
  // returns TRUE.
  m_bWriting = false;
  std::vector<FileNotice> notices;
  const int error = m_replacement.Commit(&notices);
  // Saved all the same: a line on stderr, no message box.
  for (const FileNotice& notice : notices) {
    std::fprintf(stderr, "kest: warning: %s\n", FileNoticeText(notice).c_str());
  }
  if (error == 0) return TRUE;
  if (errorText != nullptr) *errorText = ErrorText(error);
  return FALSE;
}

void CFile::Abort() {
  if (m_fd >= 0) ::close(m_fd);
  // Forgotten once closed, so that a repeated Abort cannot close a descriptor the system has since
  // given to another file.
  m_fd = -1;
  m_replacement.Abort();
  m_bWriting = false;
}
