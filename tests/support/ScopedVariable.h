// ScopedVariable: an environment variable set for the life of the object, unset after.
#pragma once

#include <QByteArray>
#include <QtGlobal>

class ScopedVariable {
 public:
  ScopedVariable(const char* pszName, const QByteArray& value) : m_pszName(pszName) {
    qputenv(pszName, value);
  }
  ~ScopedVariable() { qunsetenv(m_pszName); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* m_pszName;
};
