// CFile: a file opened for reading or replaced by writing, named by the system's bytes (a
// Linux file name need not be UTF-8). Only a regular file opens: a folder, a device or a pipe
// is refused before anything waits on it. Writing goes through an AtomicFile: the target is
// replaced only on a Close without error, keeping its mode, owner and links, so a failed write
// never destroys the file.
#pragma once

#include <string>

#include "platform/base/AfxTypes.h"
#include "platform/base/AtomicFile.h"

class CFile {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeCreate = 0x1000,
    shareDenyWrite = 0x0020,
  };

  CFile() = default;
  ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // Opens for reading (modeRead) or creates/replaces for writing (modeCreate | modeWrite). The
  // reason of a failure is in errorText.
  BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, std::string* errorText = nullptr);
  // Up to nCount bytes; 0 at the end of the file or on an error.
  UINT Read(void* lpBuf, UINT nCount);
  void Write(const void* lpBuf, UINT nCount);
  // The size of a file open for reading.
  std::uint64_t GetLength() const;
  // Finishes the file: one open for writing replaces its target; FALSE if it could not.
  BOOL Close(std::string* errorText = nullptr);
  // Closes without replacing anything.
  void Abort();

 private:
  int m_fd = -1;  // reading
  bool m_bWriting = false;
  AtomicFile m_replacement;  // writing
};
