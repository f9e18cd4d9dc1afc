// The extension module kest._kest, which the kest package presents.
#include <pybind11/pybind11.h>

#include "engine/BlockSynthesis.h"
#include "plots/SpectrumCurve.h"
#include "python/Docs.h"
#include "python/SettingsType.h"
#include "python/SimulatorType.h"

namespace py = pybind11;

PYBIND11_MODULE(_kest, m) {
  m.doc() = docs::kModule;
  m.attr("__version__") = KEST_VERSION;
  m.attr("SAMPLE_RATE") = kSampleRate;
  m.attr("BLOCK_SAMPLES") = kBlockSamples;
  m.attr("SPECTRUM_SAMPLE_RATE") = kSpectrumSampleRate;
  // The classes take the name of the package that presents them (kest.Settings), in their
  // signatures, in help and in pickles.
  const py::object name = m.attr("__name__");
  m.attr("__name__") = "kest";
  DefineSettings(m);
  DefineSimulator(m);
  m.attr("__name__") = name;
}
