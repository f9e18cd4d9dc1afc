// kest.Simulator: one document window's simulation after OK in its settings dialog, playing.
#pragma once

#include <pybind11/pybind11.h>

void DefineSimulator(pybind11::module_& m);
