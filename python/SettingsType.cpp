// kest.Settings: construction from Python sequences, the dialog's checks in its exchange
// order, the settings file both ways, equality, hash, repr and pickling.
#include "python/SettingsType.h"

#include <pybind11/stl.h>

#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/SimulatorState.h"
#include "platform/base/NumberText.h"
#include "python/Docs.h"
#include "settings/DialogChecks.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsFileBytes.h"
#include "settings/SettingsFileWriter.h"

namespace py = pybind11;

namespace {

// kest-render shows this many errors of a file, then how many more there are.
constexpr std::size_t kMaxErrorsShown = 10;

const char* FieldName(SettingsField f) {
  switch (f) {
    case SettingsField::Enable:
      return "enable";
    case SettingsField::Freq:
      return "freq_hz";
    case SettingsField::Gain:
      return "gain_db";
    case SettingsField::WaveFreq:
      return "freq_hz";
    case SettingsField::WaveDuty:
      return "duty";
    case SettingsField::WaveFall:
      return "fall";
    case SettingsField::WaveRise:
      return "rise";
  }
  return "";
}

// The field's label in the dialog.
const char* FieldLabel(SettingsField f) {
  switch (f) {
    case SettingsField::Enable:
      return "enable";
    case SettingsField::Freq:
      return "Freq. (Hz)";
    case SettingsField::Gain:
      return "Gain (dB)";
    case SettingsField::WaveFreq:
      return "Freq. (Hz)";
    case SettingsField::WaveDuty:
      return "Duty (%)";
    case SettingsField::WaveFall:
      return "Fall (%)";
    case SettingsField::WaveRise:
      return "Rise (%)";
  }
  return "";
}

std::string RefusalText(const FieldRefusal& r) {
  const bool point = r.nPoint != 0;
  const std::string where =
      point ? "points[" + std::to_string(r.nPoint - 1) + "]." + FieldName(r.field)
            : std::string("wave.") + FieldName(r.field);
  const std::string group = point ? "Point" + std::to_string(r.nPoint) : "wave setup";
  const std::string given =
      where + "=" + FormatDouble(r.value) + " (" + group + " \"" + FieldLabel(r.field) + "\"): ";
  if (r.range == nullptr) return given + "allowed 0 or 1";
  return given + (r.bNotANumber ? "not a number; " : "out of range; ") + AllowedRangeText(*r.range);
}

int EnableFrom(const py::handle& v, int nPoint) {
  if (py::isinstance<py::bool_>(v)) return v.cast<bool>() ? 1 : 0;
  if (!py::hasattr(v, "__index__")) {
    throw py::type_error("points[" + std::to_string(nPoint - 1) +
                         "].enable: a bool or an int (0 or 1), not " +
                         std::string(py::str(py::type::of(v).attr("__name__"))));
  }
  const py::int_ i(py::reinterpret_borrow<py::object>(v));
  int overflow = 0;
  const long long n = PyLong_AsLongLongAndOverflow(i.ptr(), &overflow);
  // Beyond an int, a flag is refused as any other value than 0 and 1 is; its sign is kept.
  if (overflow != 0 || n > std::numeric_limits<int>::max() || n < std::numeric_limits<int>::min()) {
    return overflow < 0 || n < 0 ? std::numeric_limits<int>::min()
                                 : std::numeric_limits<int>::max();
  }
  return static_cast<int>(n);
}

double NumberFrom(const py::handle& v, const std::string& where) {
  if (py::isinstance<py::str>(v) || py::isinstance<py::bytes>(v) || !PyNumber_Check(v.ptr())) {
    throw py::type_error(where + ": a number, not " +
                         std::string(py::str(py::type::of(v).attr("__name__"))));
  }
  return py::float_(py::reinterpret_borrow<py::object>(v)).cast<double>();
}

py::sequence SequenceOf(const py::handle& v, std::size_t n, const std::string& what) {
  if (!py::isinstance<py::sequence>(v) || py::isinstance<py::str>(v) || py::len(v) != n) {
    throw py::value_error(what);
  }
  return py::reinterpret_borrow<py::sequence>(v);
}

SettingsValues ValuesFrom(const py::object& points, const py::object& wave) {
  SettingsValues v = NewWindowValues();
  if (!points.is_none()) {
    const py::sequence all =
        SequenceOf(points, kPoints, "points: five (enable, freq_hz, gain_db), Point1 first");
    for (int n = 1; n <= kPoints; ++n) {
      const std::string where = "points[" + std::to_string(n - 1) + "]";
      const py::sequence p = SequenceOf(all[n - 1], 3, where + ": (enable, freq_hz, gain_db)");
      v.enable[n - 1] = EnableFrom(p[0], n);
      v.freq[n - 1] = NumberFrom(p[1], where + ".freq_hz");
      v.gainDb[n - 1] = NumberFrom(p[2], where + ".gain_db");
    }
  }
  if (!wave.is_none()) {
    const py::sequence w = SequenceOf(wave, 4, "wave: (freq_hz, duty, rise, fall)");
    v.waveFreq = NumberFrom(w[0], "wave.freq_hz");
    v.waveDuty = NumberFrom(w[1], "wave.duty");
    v.waveRise = NumberFrom(w[2], "wave.rise");
    v.waveFall = NumberFrom(w[3], "wave.fall");
  }
  CheckAsTheDialog(v);
  return v;
}

py::tuple PointsOf(const SettingsValues& v) {
  py::tuple points(kPoints);
  for (int i = 0; i < kPoints; ++i) {
    points[i] = py::make_tuple(v.enable[i] == 1, v.freq[i], v.gainDb[i]);
  }
  return points;
}

py::tuple WaveOf(const SettingsValues& v) {
  return py::make_tuple(v.waveFreq, v.waveDuty, v.waveRise, v.waveFall);
}

// SettingsError with the file's errors as kest-render reports them, each "name:line: text".
[[noreturn]] void RaiseFileErrors(const std::string& name, const SettingsText& text) {
  std::string message;
  py::list errors;
  for (std::size_t i = 0; i < text.errors.size(); ++i) {
    const SettingsRemark& e = text.errors[i];
    errors.append(py::make_tuple(e.line, e.text));
    if (i < kMaxErrorsShown) {
      message += (i ? "\n" : "") + name + ":" + std::to_string(e.line) + ": " + e.text;
    }
  }
  if (text.errors.size() > kMaxErrorsShown) {
    message +=
        "\n" + name + ": " + std::to_string(text.errors.size() - kMaxErrorsShown) + " more errors";
  }
  const py::object type = py::reinterpret_borrow<py::object>(SettingsErrorType());
  py::object error = type(message);
  error.attr("errors") = errors;
  error.attr("name") = name;
  PyErr_SetObject(type.ptr(), error.ptr());
  throw py::error_already_set();
}

Settings FromText(const std::string& text, const std::string& name) {
  const SettingsText settings = ReadSettingsText(text);
  if (!settings.errors.empty()) RaiseFileErrors(name, settings);
  return Settings{settings.values};
}

std::string ReprOf(const SettingsValues& v) {
  return "kest.Settings(points=" + std::string(py::repr(PointsOf(v))) +
         ", wave=" + std::string(py::repr(WaveOf(v))) + ")";
}

}  // namespace

PyObject* SettingsErrorType() {
  static PyObject* const type = PyErr_NewExceptionWithDoc(
      "kest.SettingsError", docs::kSettingsError, PyExc_ValueError, nullptr);
  return type;
}

SettingsValues NewWindowValues() { return SettingsOf(SimulatorState()); }

void CheckAsTheDialog(const SettingsValues& values) {
  if (const std::optional<FieldRefusal> r = FirstRefusal(values)) {
    throw py::value_error(RefusalText(*r));
  }
}

void DefineSettings(py::module_& m) {
  m.attr("SettingsError") = py::reinterpret_borrow<py::object>(SettingsErrorType());

  py::class_<Settings> cls(m, "Settings", docs::kSettings);
  cls.def(py::init([](const py::object& points, const py::object& wave) {
            return Settings{ValuesFrom(points, wave)};
          }),
          py::arg("points") = py::none(), py::arg("wave") = py::none(), docs::kSettingsInit)
      .def_property_readonly(
          "points", [](const Settings& s) { return PointsOf(s.values); }, docs::kSettingsPoints)
      .def_property_readonly(
          "wave", [](const Settings& s) { return WaveOf(s.values); }, docs::kSettingsWave)
      .def(
          "with_point",
          [](const Settings& s, int number, const py::object& enable, const py::object& freq,
             const py::object& gain) {
            if (number < 1 || number > kPoints) {
              throw py::value_error("number=" + std::to_string(number) + ": allowed 1 to 5");
            }
            py::list points(PointsOf(s.values));
            py::tuple p = points[number - 1];
            points[number - 1] =
                py::make_tuple(enable.is_none() ? p[0] : enable, freq.is_none() ? p[1] : freq,
                               gain.is_none() ? p[2] : gain);
            return Settings{ValuesFrom(points, WaveOf(s.values))};
          },
          py::arg("number"), py::kw_only(), py::arg("enable") = py::none(),
          py::arg("freq_hz") = py::none(), py::arg("gain_db") = py::none(), docs::kWithPoint)
      .def(
          "with_wave",
          [](const Settings& s, const py::object& freq, const py::object& duty,
             const py::object& rise, const py::object& fall) {
            const py::tuple w = WaveOf(s.values);
            return Settings{ValuesFrom(
                PointsOf(s.values),
                py::make_tuple(freq.is_none() ? w[0] : freq, duty.is_none() ? w[1] : duty,
                               rise.is_none() ? w[2] : rise, fall.is_none() ? w[3] : fall))};
          },
          py::kw_only(), py::arg("freq_hz") = py::none(), py::arg("duty") = py::none(),
          py::arg("rise") = py::none(), py::arg("fall") = py::none(), docs::kWithWave)
      .def_static(
          "from_ini",
          [](const std::string& text, const std::string& name) { return FromText(text, name); },
          py::arg("text"), py::arg("name") = "<string>", docs::kFromIni)
      .def_static(
          "read",
          [](const py::object& path) {
            const py::module_ os = py::module_::import("os");
            // The name's bytes as the file system has them; its text for the messages.
            const std::string bytes = os.attr("fsencode")(path).cast<std::string>();
            const std::string name = os.attr("fsdecode")(path)
                                         .attr("encode")("utf-8", "backslashreplace")
                                         .cast<std::string>();
            std::string text;
            try {
              // "-" is a file's name here, not standard input as on kest-render's command line.
              text = ReadSettingsFile(bytes == "-" ? "./-" : bytes);
            } catch (const std::runtime_error& e) {
              PyErr_SetString(PyExc_OSError, (name + ": " + e.what()).c_str());
              throw py::error_already_set();
            }
            return FromText(text, name);
          },
          py::arg("path"), docs::kRead)
      .def(
          "to_ini", [](const Settings& s) { return SettingsFileText(s.values); }, docs::kToIni)
      .def(
          "__eq__",
          [](const Settings& a, const py::object& b) -> py::object {
            if (!py::isinstance<Settings>(b))
              return py::reinterpret_borrow<py::object>(Py_NotImplemented);
            return py::bool_(a.values == b.cast<const Settings&>().values);
          },
          py::is_operator())
      .def("__hash__",
           [](const Settings& s) {
             return py::hash(py::make_tuple(PointsOf(s.values), WaveOf(s.values)));
           })
      .def("__repr__", [](const Settings& s) { return ReprOf(s.values); })
      .def(py::pickle(
          [](const Settings& s) { return py::make_tuple(PointsOf(s.values), WaveOf(s.values)); },
          [](const py::tuple& t) {
            if (t.size() != 2) throw py::value_error("not the state of a kest.Settings");
            return Settings{ValuesFrom(t[0], t[1])};
          }));
}
