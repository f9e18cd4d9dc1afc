// StreamNameEnvironment: the variables and the quoting of PipeWire's property list.
#include "platform/waveout/StreamNameEnvironment.h"

#include <QtGlobal>
#include <string>

namespace {

std::mutex& OpenMutex() {
  static std::mutex mutex;
  return mutex;
}

// A string in PipeWire's JSON-like property syntax: quoted, with quotes and backslashes
// escaped and control characters left out, so that no title can add properties of its own.
std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20) continue;
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + '"';
}

}  // namespace

StreamNameEnvironment::StreamNameEnvironment(const WaveStreamName& name) : m_lock(OpenMutex()) {
  const std::string window =
      name.title.empty() ? name.application : name.application + " - " + name.title;
  Set("PULSE_PROP_OVERRIDE_application.name", QByteArray::fromStdString(window));
  Set("PULSE_PROP_OVERRIDE_application.id", QByteArray::fromStdString(name.desktopId));
  Set("PULSE_PROP_application.icon_name", QByteArray::fromStdString(name.desktopId));
  const std::string properties =
      "{ application.name = " + Quoted(name.application) +
      " application.id = " + Quoted(name.desktopId) +
      " application.icon-name = " + Quoted(name.desktopId) +
      " media.name = " + Quoted(name.title.empty() ? window : name.title) +
      " node.description = " + Quoted(window) + " }";
  Set("PIPEWIRE_ALSA", QByteArray::fromStdString(properties));
}

StreamNameEnvironment::~StreamNameEnvironment() {
  for (const QByteArray& variable : m_set) qunsetenv(variable.constData());
}

void StreamNameEnvironment::Set(const char* pszVariable, const QByteArray& value) {
  if (value.isEmpty() || qEnvironmentVariableIsSet(pszVariable)) return;
  qputenv(pszVariable, value);
  m_set.emplace_back(pszVariable);
}
