// CFile and CArchive: a document's file, opened for reading or writing, and the archive its
// Serialize works through. Writing goes to a temporary file that replaces the target only when
// the archive is closed without error, so a failed save never destroys the file it was saving.
#pragma once

#include <QFile>
#include <QSaveFile>
#include <memory>
#include <string>

#include "platform/base/AfxTypes.h"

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

  // Opens for reading (modeRead) or creates/replaces for writing (modeCreate | modeWrite).
  // A directory or a device is refused. The reason of a failure is in errorText.
  BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, std::string* errorText = nullptr);
  UINT Read(void* lpBuf, UINT nCount);
  void Write(const void* lpBuf, UINT nCount);
  // Finishes a file open for writing; FALSE if its contents could not be committed.
  BOOL Close(std::string* errorText = nullptr);
  void Abort();

 private:
  std::unique_ptr<QFile> m_pRead;
  std::unique_ptr<QSaveFile> m_pSave;
};

class CDocument;

class CArchive {
 public:
  enum Mode { store = 0, load = 1 };
  CArchive(CFile* pFile, UINT nMode) : m_pFile(pFile), m_nMode(nMode) {}

  BOOL IsStoring() const { return m_nMode == store; }
  void Write(const void* lpBuf, UINT nMax) { m_pFile->Write(lpBuf, nMax); }
  UINT Read(void* lpBuf, UINT nMax) { return m_pFile->Read(lpBuf, nMax); }
  void Close() {}

  CDocument* m_pDocument = nullptr;

 private:
  CFile* m_pFile;
  UINT m_nMode;
};
