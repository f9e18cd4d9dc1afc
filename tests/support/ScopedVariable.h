// ScopedVariable: an environment variable set (or unset) for the life of the object, and as it
// was after.
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>

class ScopedVariable {
 public:
  ScopedVariable(const char* pszName, const std::optional<QByteArray>& value) : m_pszName(pszName) {
    if (qEnvironmentVariableIsSet(pszName)) m_previous = qgetenv(pszName);
    if (value) {
      qputenv(pszName, *value);
    } else {
      qunsetenv(pszName);
    }
  }
  ~ScopedVariable() {
    if (m_previous) {
      qputenv(m_pszName, *m_previous);
    } else {
      qunsetenv(m_pszName);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* m_pszName;
  std::optional<QByteArray> m_previous;
};
