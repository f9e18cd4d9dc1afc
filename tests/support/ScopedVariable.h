// ScopedVariable: an environment variable set (or unset) for the life of the object, and then
// as it was before.
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>

class ScopedVariable {
 public:
  // No value: unset.
  ScopedVariable(const QByteArray& name, const std::optional<QByteArray>& value) : m_name(name) {
    if (qEnvironmentVariableIsSet(m_name.constData())) m_previous = qgetenv(m_name.constData());
    Set(value);
  }
  ~ScopedVariable() { Set(m_previous); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  void Set(const std::optional<QByteArray>& value) const {
    if (value) {
      qputenv(m_name.constData(), *value);
    } else {
      qunsetenv(m_name.constData());
    }
  }

  const QByteArray m_name;
  std::optional<QByteArray> m_previous;
};
