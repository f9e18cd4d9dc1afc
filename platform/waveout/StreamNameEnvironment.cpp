// StreamNameEnvironment: the variables and the quoting of PipeWire's property list.
#include "platform/waveout/StreamNameEnvironment.h"

#include <cstdlib>
#include <string>

namespace {

// A string in PipeWire's JSON-like property syntax: quoted, with quotes and backslashes
// escaped and control characters left out, so that no name can add properties of its own.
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

std::vector<std::pair<std::string, std::string>> StreamNameVariables(const WaveStreamName& name) {
  std::vector<std::pair<std::string, std::string>> variables;
  const auto set = [&variables](const char* pszVariable, const std::string& value) {
    if (!value.empty()) variables.emplace_back(pszVariable, value);
  };
  set("PULSE_PROP_OVERRIDE_application.name", name.application);
  set("PULSE_PROP_OVERRIDE_application.id", name.desktopId);
  set("PULSE_PROP_application.icon_name", name.desktopId);
  std::string properties;
  const auto add = [&properties](const char* pszKey, const std::string& value) {
    if (!value.empty()) properties += std::string(" ") + pszKey + " = " + Quoted(value);
  };
  add("application.name", name.application);
  add("application.id", name.desktopId);
  add("application.icon-name", name.desktopId);
  add("media.name", name.application);
  add("node.description", name.application);
  if (!properties.empty()) set("PIPEWIRE_ALSA", "{" + properties + " }");
  return variables;
}

void SetStreamNameEnvironment(const WaveStreamName& name) {
  for (const auto& [variable, value] : StreamNameVariables(name)) {
    setenv(variable.c_str(), value.c_str(), 0);
  }
}
