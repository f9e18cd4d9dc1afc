// kest.Simulator: a SimulatorState behind a lock, computed on with the GIL released, its
// commands' results as numpy arrays; pickled through a module-level factory of its state.
#include "python/SimulatorType.h"

#include <pybind11/numpy.h>

#include <cstdint>
#include <limits>
#include <mutex>
#include <vector>

#include "engine/BlockSynthesis.h"
#include "engine/SimulatorState.h"
#include "platform/base/NumberText.h"
#include "plots/TableRows.h"
#include "python/Arguments.h"
#include "python/Docs.h"
#include "python/GivenSettings.h"
#include "python/SettingsType.h"
#include "python/StateBytes.h"
#include "python/TableArrays.h"

namespace py = pybind11;

namespace {

// One window's simulation. Python threads may share one: each use holds the lock, so they take
// turns on it, while different simulators compute at once.
class Simulator {
 public:
  // The settings are applied to a default-constructed state, the same start that NewWindowValues
  // reads its values from.
  explicit Simulator(const SettingsValues& values) { AcceptSettings(m_state, values); }
  // Takes a state whole, signal values included, so that an unpickled simulator goes on where the
  // pickled one was.
  explicit Simulator(const SimulatorState& state) : m_state(state) {}

  // fn(state) with the simulator to itself and the GIL released, also while waiting for the
  // lock: a thread waiting for another's long computation holds up no other Python thread.
  // fn touches no Python object.
  template <class Fn>
  auto Compute(Fn fn) {
    // The order of these two lines matters. The GIL is let go before the wait for the mutex, and
    // as locals are destroyed in reverse, the mutex is unlocked before the GIL is taken again. So
    // no thread waits for one while holding the other. The auto return type makes the result a
    // value, never a reference into m_state that outlives the lock.
    py::gil_scoped_release release;
    std::lock_guard lock(m_mutex);
    return fn(m_state);
  }

 private:
  // Makes the class neither copyable nor movable, which is why the Python constructors below
  // return new Simulator.
  std::mutex m_mutex;
  SimulatorState m_state;
};

using Self = Built<Simulator>;

const Settings& SettingsFrom(const py::handle& v, const char* function, const char* expected) {
  const Where where{function, "settings"};
  if (!py::isinstance<Settings>(v)) RaiseWrongType(where, expected, v);
  return BuiltObject<Settings>(v, where.Text());
}

py::array_t<std::int16_t> Blocks(Simulator& sim, const py::handle& n) {
  std::string given;
  const long long count = IntFrom(n, {"blocks", "n"}, given);
  if (count < 0) throw py::value_error("n=" + given + ": a count of blocks, 0 or more");
  if (count > std::numeric_limits<py::ssize_t>::max() / kBlockSamples) {
    throw py::value_error("n=" + given + ": more samples than an array holds");
  }
  const auto nBlocks = static_cast<py::ssize_t>(count);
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

// Builds a std::string under the lock and only reads the state, so printing a simulator does not
// advance it. It does wait for a computation running in another thread.
std::string ReprOf(Simulator& sim) {
  return sim.Compute([](SimulatorState& s) {
    std::string points;
    const SettingsValues v = SettingsOf(s);
    for (int n = 1; n <= kPoints; ++n) {
      // Section 1 always sounds, whatever its flag.
      if (n != 1 && v.enable[n - 1] != 1) continue;
      // Each point ends in a comma and a space, so "source" can follow directly; Point1 is always
      // among them.
      points += "Point" + std::to_string(n) + " " + FormatDouble(v.freq[n - 1]) + " Hz " +
                FormatDouble(v.gainDb[n - 1]) + " dB, ";
    }
    return "<kest.Simulator: " + points + "source " + FormatDouble(v.waveFreq) + " Hz at phase " +
           FormatDouble(s.m_dPhase) + ">";
  });
}

// A table command's rows as an array.
template <class Rows>
py::array TableOf(Simulator& sim, Rows (*rows)(SimulatorState&)) {
  return ArrayOf(sim.Compute(rows));
}

}  // namespace

void DefineSimulator(py::module_& m) {
  DefineRowTypes();
  m.def(
      "simulator_from_state",
      [](const Given<shown::Bytes>& state) {
        if (!PyBytes_Check(state.object.ptr())) {
          RaiseWrongType({"simulator_from_state", "state"}, "bytes", state.object);
        }
        return new Simulator(StateFromBytes(state.object.cast<std::string>()));
      },
      py::arg("state"), docs::kSimulatorFromState);

  py::class_<Simulator> cls(m, "Simulator", py::is_final(), docs::kSimulator);
  cls.def(py::init([](const Given<shown::Optional<Settings>>& settings) {
            if (settings.object.is_none()) return new Simulator(NewWindowValues());
            return new Simulator(
                SettingsFrom(settings.object, "Simulator", "kest.Settings or None").values);
          }),
          py::arg("settings") = py::none(), docs::kSimulatorInit)
      .def_property_readonly(
          "settings",
          [](Self sim) {
            return Settings{sim->Compute([](SimulatorState& s) { return SettingsOf(s); })};
          },
          docs::kSimulatorSettings)
      .def(
          "blocks", [](Self sim, const Given<shown::Int>& n) { return Blocks(*sim, n.object); },
          py::arg("n") = 1, docs::kBlocks)
      .def(
          "waveform", [](Self sim) { return TableOf(*sim, WaveformRows); }, docs::kWaveform)
      .def(
          "response", [](Self sim) { return TableOf(*sim, ResponseRows); }, docs::kResponse)
      .def(
          "spectrum", [](Self sim) { return TableOf(*sim, SpectrumRows); }, docs::kSpectrum)
      .def(
          "coefficients", [](Self sim) { return TableOf(*sim, CoefficientsRows); },
          docs::kCoefficients)
      .def(
          "sos", [](Self sim) { return Sos(*sim); }, docs::kSos)
      .def(
          "apply",
          [](Self sim, const Given<shown::Class<Settings>>& settings) {
            const SettingsValues values =
                SettingsFrom(settings.object, "apply", "kest.Settings").values;
            sim->Compute([&](SimulatorState& s) {
              AcceptSettings(s, values);
              return 0;
            });
          },
          py::arg("settings"), docs::kApply)
      .def("__repr__", [](Self sim) { return ReprOf(*sim); })
      .def("__reduce__", [](Self sim) {
        const std::string state = sim->Compute([](SimulatorState& s) { return StateBytes(s); });
        // A function of the package, which pickle names by its module and name.
        return py::make_tuple(py::module_::import("kest").attr("_simulator_from_state"),
                              py::make_tuple(py::bytes(state)));
      });
}
