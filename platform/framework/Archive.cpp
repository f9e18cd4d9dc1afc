// CFile on QFile (reading) and QSaveFile (writing, committed atomically on close).
#include "platform/framework/Archive.h"

#include <QFileInfo>

#include "platform/framework/FrameworkStrings.h"

// Open sets m_pRead or m_pSave by the mode flag, and the other calls act on whichever is set.
// Written data takes the target's name only through the commit in Close; Abort, which the
// destructor also runs, discards it. A writer must therefore call Close and look at its result.
CFile::~CFile() { Abort(); }

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, std::string* errorText) {
  const QString name = QString::fromUtf8(lpszFileName);
  const QFileInfo info(name);
  auto fail = [errorText](const QString& why) {
    if (errorText != nullptr) *errorText = why.toStdString();
    return FALSE;
  };
  auto framework = [](FrameworkString id) {
    return QString::fromStdString(FormatFrameworkString(id));
  };
  // A name that does not exist passes both tests, which lets writing create a new file.
  if (info.isDir()) return fail(framework(kIdsIsFolder));
  if (info.exists() && !info.isFile()) return fail(framework(kIdsNotAFile));
  if (nOpenFlags & modeWrite) {
    m_pSave = std::make_unique<QSaveFile>(name);
    if (!m_pSave->open(QIODevice::WriteOnly)) {
      // Copied first, because the reset destroys the object that holds the text.
      const QString why = m_pSave->errorString();
      m_pSave.reset();
      return fail(why);
    }
    return TRUE;
  }
  m_pRead = std::make_unique<QFile>(name);
  if (!m_pRead->open(QIODevice::ReadOnly)) {
    const QString why = m_pRead->errorString();
    m_pRead.reset();
    return fail(why);
  }
  return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
  if (!m_pRead) return 0;
  const qint64 n = m_pRead->read(static_cast<char*>(lpBuf), nCount);
  // QFile reports an error as -1; the caller sees 0 for that as for the end of the file.
  return n > 0 ? static_cast<UINT>(n) : 0;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
  // A failed write is not reported here: QSaveFile remembers it, and commit then returns false.
  if (m_pSave) m_pSave->write(static_cast<const char*>(lpBuf), nCount);
}

BOOL CFile::Close(std::string* errorText) {
  m_pRead.reset();
  if (!m_pSave) return TRUE;
  const bool ok = m_pSave->commit();
  if (!ok && errorText != nullptr) *errorText = m_pSave->errorString().toStdString();
  m_pSave.reset();
  return ok ? TRUE : FALSE;
}

void CFile::Abort() {
  m_pRead.reset();
  if (m_pSave) {
    m_pSave->cancelWriting();
    m_pSave.reset();
  }
}
