// The extension module kest._kest, which the kest package presents.
#include <pybind11/pybind11.h>

#include "python/Docs.h"
#include "python/SettingsType.h"
#include "python/SimulatorType.h"

PYBIND11_MODULE(_kest, m) {
  m.doc() = docs::kModule;
  DefineSettings(m);
  DefineSimulator(m);
}
