// The module's file from /proc/self/exe and the relative path that the build gives, opened with
// dlopen.
#include "render/PictureModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <stdexcept>

#include "render/PlotPicture.h"

namespace {

// The file itself, links resolved: a link to kest-render elsewhere finds the same module.
std::string ModulePath() {
  char exe[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe);
  if (n <= 0 || n == sizeof exe) {
    throw std::runtime_error(std::string("cannot find the picture module: /proc/self/exe: ") +
                             std::strerror(n < 0 ? errno : ENAMETOOLONG));
  }
  const std::string self(exe, static_cast<std::size_t>(n));
  return self.substr(0, self.find_last_of('/') + 1) + KEST_PICTURE_MODULE;
}

DrawPlotPictureFunction LoadModule() {
  const std::string path = ModulePath();
  // Never unloaded: Qt does not go away cleanly from a running process.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    throw std::runtime_error(std::string("cannot load the picture module: ") + dlerror());
  }
  void* entry = dlsym(module, "KestDrawPlotPicture");
  if (entry == nullptr) {
    throw std::runtime_error("cannot load the picture module: " + path +
                             " has no KestDrawPlotPicture");
  }
  return reinterpret_cast<DrawPlotPictureFunction>(entry);
}

}  // namespace

std::string DrawWithPictureModule(const SettingsValues& values, PlotKind plot, int width) {
  static const DrawPlotPictureFunction draw = LoadModule();
  std::string png;
  std::string error;
  if (!draw(values, plot, width, png, error)) throw std::runtime_error(error);
  return png;
}
