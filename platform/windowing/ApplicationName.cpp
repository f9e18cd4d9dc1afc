// The application's name, kept for the interface thread.
#include "platform/windowing/ApplicationName.h"

#include <utility>

namespace {
std::string& Name() {
  static std::string name;
  return name;
}
}  // namespace

const std::string& AfxApplicationName() { return Name(); }

void AfxSetApplicationName(std::string name) { Name() = std::move(name); }
