// kest.Simulator: a SimulatorState behind a lock, computed on with the GIL released, its
// commands' results as numpy arrays.
#include "python/SimulatorType.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/BlockSynthesis.h"
#include "engine/SimulatorState.h"
#include "platform/base/NumberText.h"
#include "python/Docs.h"
#include "python/SettingsType.h"
#include "python/StateBytes.h"
#include "python/TableArrays.h"
#include "settings/SettingsValues.h"

namespace py = pybind11;

namespace {

// One window's simulation. Python threads may share one: each use holds the lock, so they take
// turns on it, while different simulators compute at once.
class Simulator {
 public:
  explicit Simulator(const SettingsValues& values) { AcceptSettings(m_state, values); }
  explicit Simulator(const SimulatorState& state) : m_state(state) {}

  // fn(state) with the simulator to itself and the GIL released, also while waiting for the
  // lock: a thread waiting for another's long computation holds up no other Python thread.
  // fn touches no Python object.
  template <class Fn>
  auto Compute(Fn fn) {
    py::gil_scoped_release release;
    std::lock_guard lock(m_mutex);
    return fn(m_state);
  }

 private:
  std::mutex m_mutex;
  SimulatorState m_state;
};

py::array_t<std::int16_t> Blocks(Simulator& sim, py::ssize_t nBlocks) {
  if (nBlocks < 0)
    throw py::value_error("n=" + std::to_string(nBlocks) + ": a count of blocks, 0 or more");
  if (nBlocks > std::numeric_limits<py::ssize_t>::max() / kBlockSamples) {
    throw py::value_error("n=" + std::to_string(nBlocks) + ": more samples than an array holds");
  }
  py::array_t<std::int16_t> out(nBlocks * kBlockSamples);
  short* samples = reinterpret_cast<short*>(out.mutable_data());
  sim.Compute([&](SimulatorState& s) {
    // One block at a time, as the refills compute them: each forms its sections afresh.
    for (py::ssize_t b = 0; b < nBlocks; ++b) {
      SynthesizeSamples(s.Points(), s.m_dWaveFreq, s.m_dPhase, samples + b * kBlockSamples,
                        kBlockSamples);
    }
    return 0;
  });
  return out;
}

py::array_t<double> Sos(Simulator& sim) {
  const std::vector<CoefficientsRow> rows =
      sim.Compute([](SimulatorState& s) { return CoefficientsRows(s); });
  py::array_t<double> out({static_cast<py::ssize_t>(rows.size()), py::ssize_t{6}});
  auto a = out.mutable_unchecked<2>();
  for (py::ssize_t i = 0; i < a.shape(0); ++i) {
    const DirectFormCoefficients& c = rows[static_cast<std::size_t>(i)].biquad;
    const double row[6] = {c.b0, c.b1, c.b2, 1.0, c.a1, c.a2};
    for (py::ssize_t j = 0; j < 6; ++j) a(i, j) = row[j];
  }
  return out;
}

std::string ReprOf(Simulator& sim) {
  return sim.Compute([](SimulatorState& s) {
    std::string points;
    const SettingsValues v = SettingsOf(s);
    for (int n = 1; n <= kPoints; ++n) {
      // Section 1 always sounds, whatever its flag.
      if (n != 1 && v.enable[n - 1] != 1) continue;
      points += "Point" + std::to_string(n) + " " + FormatDouble(v.freq[n - 1]) + " Hz " +
                FormatDouble(v.gainDb[n - 1]) + " dB, ";
    }
    return "<kest.Simulator: " + points + "source " + FormatDouble(v.waveFreq) + " Hz at phase " +
           FormatDouble(s.m_dPhase) + ">";
  });
}

}  // namespace

void DefineSimulator(py::module_& m) {
  DefineRowTypes();
  py::class_<Simulator> cls(m, "Simulator", docs::kSimulator);
  cls.def(py::init([](const std::optional<Settings>& settings) {
            return new Simulator(settings ? settings->values : NewWindowValues());
          }),
          py::arg("settings") = py::none(), docs::kSimulatorInit)
      .def_property_readonly(
          "settings",
          [](Simulator& sim) {
            return Settings{sim.Compute([](SimulatorState& s) { return SettingsOf(s); })};
          },
          docs::kSimulatorSettings)
      .def("blocks", &Blocks, py::arg("n") = 1, docs::kBlocks)
      .def(
          "waveform",
          [](Simulator& sim) {
            return ArrayOf(sim.Compute([](SimulatorState& s) { return WaveformRows(s); }));
          },
          docs::kWaveform)
      .def(
          "response",
          [](Simulator& sim) {
            return ArrayOf(sim.Compute([](SimulatorState& s) { return ResponseRows(s); }));
          },
          docs::kResponse)
      .def(
          "spectrum",
          [](Simulator& sim) {
            return ArrayOf(sim.Compute([](SimulatorState& s) { return SpectrumRows(s); }));
          },
          docs::kSpectrum)
      .def(
          "coefficients",
          [](Simulator& sim) {
            return ArrayOf(sim.Compute([](SimulatorState& s) { return CoefficientsRows(s); }));
          },
          docs::kCoefficients)
      .def("sos", &Sos, docs::kSos)
      .def(
          "apply",
          [](Simulator& sim, const Settings& settings) {
            sim.Compute([&](SimulatorState& s) {
              AcceptSettings(s, settings.values);
              return 0;
            });
          },
          py::arg("settings"), docs::kApply)
      .def("__repr__", &ReprOf)
      .def(py::pickle(
          [](Simulator& sim) {
            return py::make_tuple(
                py::bytes(sim.Compute([](SimulatorState& s) { return StateBytes(s); })));
          },
          [](const py::tuple& t) {
            std::optional<SimulatorState> state;
            if (t.size() == 1 && py::isinstance<py::bytes>(t[0])) {
              state = StateFromBytes(t[0].cast<std::string>());
            }
            if (!state) throw py::value_error("not the state of a kest.Simulator");
            CheckAsTheDialog(SettingsOf(*state));
            return new Simulator(*state);
          }));
}
