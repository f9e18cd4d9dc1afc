// CArchive: what a document's Serialize works through, on the document's CFile, storing or
// loading.
#pragma once

#include "platform/base/AfxTypes.h"
#include "platform/framework/files/File.h"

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
