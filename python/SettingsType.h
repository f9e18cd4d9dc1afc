// kest.Settings: the settings dialog's values as a Python object, checked as the dialog checks
// them on OK, read from and written to kest-render's settings files.
#pragma once

#include <pybind11/pybind11.h>

#include "settings/SettingsValues.h"

// The Python object: immutable values that the dialog accepts.
struct Settings {
  SettingsValues values;
};

// kest.SettingsError, the ValueError of a settings file that kest-render refuses.
PyObject* SettingsErrorType();

void DefineSettings(pybind11::module_& m);
