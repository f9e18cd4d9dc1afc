// kest.Settings: construction from Python sequences and changed copies, checked as the dialog
// checks them; the settings file both ways; equality, hash, repr and pickling.
#include "python/SettingsType.h"

#include <string>

#include "python/Arguments.h"
#include "python/Docs.h"
#include "python/GivenSettings.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsFileBytes.h"
#include "settings/SettingsFileWriter.h"

namespace py = pybind11;

namespace {

// kest-render shows this many errors of a file, then how many more there are.
constexpr std::size_t kMaxErrorsShown = 10;

// The tuple has the shape that the constructor takes for points, point 1 first, so repr, hash and
// pickling can all build on it.
py::tuple PointsOf(const SettingsValues& v) {
  py::tuple points(kPoints);
  for (int i = 0; i < kPoints; ++i) {
    // The flag becomes a Python bool here, true for exactly 1; frequency and gain become floats.
    points[i] = py::make_tuple(v.enable[i] == 1, v.freq[i], v.gainDb[i]);
  }
  return points;
}

// The order, frequency, duty, rise, fall, is the one in which the constructor reads wave; a change
// on one side alone would put values into the wrong fields when a pickle is loaded.
py::tuple WaveOf(const SettingsValues& v) {
  return py::make_tuple(v.waveFreq, v.waveDuty, v.waveRise, v.waveFall);
}

// SettingsError with the file's errors as kest-render reports them, each "name:line: text".
[[noreturn]] void RaiseFileErrors(const std::string& name, const SettingsText& text) {
  std::string message;
  py::list errors;
  for (std::size_t i = 0; i < text.errors.size(); ++i) {
    const SettingsRemark& e = text.errors[i];
    // Every error goes into the list, also those that the message leaves out, so a caller can
    // still reach them through the errors attribute.
    errors.append(py::make_tuple(e.line, e.text));
    if (i < kMaxErrorsShown) {
      // The line break stands before each error but the first, so the message neither starts nor
      // ends with one.
      message += (i ? "\n" : "") + name + ":" + std::to_string(e.line) + ": " + e.text;
    }
  }
  // With 12 errors the message has ten lines and then "2 more errors"; with exactly ten nothing is
  // added.
  if (text.errors.size() > kMaxErrorsShown) {
    message +=
        "\n" + name + ": " + std::to_string(text.errors.size() - kMaxErrorsShown) + " more errors";
  }
  // SettingsErrorType keeps its own reference for good. Borrowing adds one for this local, so its
  // release at the end of the scope leaves the shared type alive.
  const py::object type = py::reinterpret_borrow<py::object>(SettingsErrorType());
  // The exception is built as an object first, since its attributes must be set before it is
  // raised.
  py::object error = type(message);
  error.attr("errors") = errors;
  error.attr("name") = name;
  // The Python error must be set before the throw: error_already_set takes the exception from the
  // interpreter's error state.
  PyErr_SetObject(type.ptr(), error.ptr());
  throw py::error_already_set();
}

// A single error refuses the whole text, so values read from the faultless lines never come out
// alone. The name serves only the messages.
Settings FromText(const std::string& text, const std::string& name) {
  const SettingsText settings = ReadSettingsText(text);
  if (!settings.errors.empty()) RaiseFileErrors(name, settings);
  return Settings{settings.values};
}

// A text's UTF-8 for the messages, with what is not text escaped.
std::string MessageText(const py::handle& text) {
  return text.attr("encode")("utf-8", "backslashreplace").cast<std::string>();
}

// Bytes pass through as they are. A str is encoded strictly, unlike a name in MessageText: a lone
// surrogate in the settings themselves raises UnicodeEncodeError instead of being escaped into
// other text.
std::string IniText(const py::handle& text) {
  if (PyBytes_Check(text.ptr())) return text.cast<std::string>();
  if (!PyUnicode_Check(text.ptr())) RaiseWrongType({"from_ini", "text"}, "str or bytes", text);
  Py_ssize_t size = 0;
  const char* utf8 = PyUnicode_AsUTF8AndSize(text.ptr(), &size);
  // Python has already set the exception at this point, so it is only passed on.
  if (utf8 == nullptr) throw py::error_already_set();
  // The length is given explicitly, so a null character within the text does not cut it short.
  return std::string(utf8, static_cast<std::size_t>(size));
}

// The OSError subclass of the errno that open() would raise, with the reason and the file name.
[[noreturn]] void RaiseFileError(const SettingsFileError& e, const py::object& filename) {
  const py::object error =
      py::reinterpret_borrow<py::object>(PyExc_OSError)(e.Errno(), e.what(), filename);
  // Calling OSError with an errno can give an object of a subclass, FileNotFoundError for ENOENT
  // for example. The type to raise is therefore taken from the object and not named here.
  PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(error.ptr())), error.ptr());
  throw py::error_already_set();
}

Settings Read(const py::handle& path) {
  // Checked before os.fspath, so that a wrong type gets this module's own message. An int is
  // refused too, though Python's open() would take it as a file descriptor.
  if (!PyUnicode_Check(path.ptr()) && !PyBytes_Check(path.ptr()) &&
      !py::hasattr(path, "__fspath__")) {
    RaiseWrongType({"read", "path"}, "str, bytes or os.PathLike", path);
  }
  const py::module_ os = py::module_::import("os");
  // The fspath result is kept as str or bytes, as the path gave it, because an OSError carries it
  // as its filename.
  const py::object filename = os.attr("fspath")(path);
  // The name's bytes as the file system has them; its text for the messages.
  const std::string bytes = os.attr("fsencode")(filename).cast<std::string>();
  // A C string ends at its first null, so "a\0b" could otherwise name the file "a".
  if (bytes.find('\0') != std::string::npos) throw py::value_error("embedded null byte");
  const std::string name = MessageText(os.attr("fsdecode")(filename));
  std::string text;
  try {
    // "-" is a file's name here, not standard input as on kest-render's command line.
    text = ReadSettingsFile(bytes == "-" ? "./-" : bytes);
  } catch (const SettingsFileError& e) {
    // This does not return, so the text is complete whenever the line after the try block is
    // reached.
    RaiseFileError(e, filename);
  }
  return FromText(text, name);
}

// Works on a copy of the values, so s stays as it is. Fields given as None keep their old value,
// and Checked then looks at the whole set, not just at the changed point.
Settings WithPoint(const Settings& s, const py::handle& number, const py::handle& enable,
                   const py::handle& freq, const py::handle& gain) {
  std::string given;
  const long long n = IntFrom(number, {"with_point", "number"}, given);
  // The range is tested on the long long, before the cast to int below: 4294967297 would otherwise
  // narrow to 1 and change point 1. The message repeats the digits as IntFrom took them from the
  // caller.
  if (n < 1 || n > kPoints) throw py::value_error("number=" + given + ": allowed 1 to 5");
  GivenValues g{s.values};
  PutPoint(g, static_cast<int>(n), enable, freq, gain,
           {{"with_point", "enable"}, {"with_point", "freq_hz"}, {"with_point", "gain_db"}});
  return Settings{Checked(g)};
}

// The counterpart of WithPoint for the source: a copy is changed and checked as a whole, and the
// original is left alone.
Settings WithWave(const Settings& s, const py::handle& freq, const py::handle& duty,
                  const py::handle& rise, const py::handle& fall) {
  GivenValues g{s.values};
  PutWave(g, freq, duty, rise, fall,
          {{"with_wave", "freq_hz"},
           {"with_wave", "duty"},
           {"with_wave", "rise"},
           {"with_wave", "fall"}});
  return Settings{Checked(g)};
}

// The text has the form of the constructor call for equal settings. Python writes each float with
// the shortest digits that read back as the same number, so nothing is lost in it.
std::string ReprOf(const SettingsValues& v) {
  return "kest.Settings(points=" + std::string(py::repr(PointsOf(v))) +
         ", wave=" + std::string(py::repr(WaveOf(v))) + ")";
}

}  // namespace

PyObject* SettingsErrorType() {
  // Created on the first call and then shared, so the class published in the module is the very
  // one that RaiseFileErrors raises, and an except clause matches it. As its base is ValueError,
  // handlers for that catch it too.
  static PyObject* const type = PyErr_NewExceptionWithDoc(
      "kest.SettingsError", docs::kSettingsError, PyExc_ValueError, nullptr);
  return type;
}

void DefineSettings(py::module_& m) {
  m.attr("SettingsError") = py::reinterpret_borrow<py::object>(SettingsErrorType());

  using Self = Built<Settings>;
  using OptionalFloat = Given<shown::OptionalFloat>;
  // Final, so Python code cannot derive from it. The methods that make changed copies return a
  // plain Settings, and pickling names this class, so a subclass would be lost in both.
  py::class_<Settings> cls(m, "Settings", py::is_final(), docs::kSettings);
  cls.def(py::init([](const Given<shown::OptionalPoints>& points,
                      const Given<shown::OptionalWave>& wave) {
            return Settings{Checked(ValuesFrom(points.object, wave.object, "Settings"))};
          }),
          py::arg("points") = py::none(), py::arg("wave") = py::none(), docs::kSettingsInit)
      .def_property_readonly(
          "points", [](Self s) { return PointsOf(s->values); }, docs::kSettingsPoints)
      .def_property_readonly(
          "wave", [](Self s) { return WaveOf(s->values); }, docs::kSettingsWave)
      .def(
          "with_point",
          [](Self s, const Given<shown::Int>& number, const Given<shown::OptionalBool>& enable,
             const OptionalFloat& freq, const OptionalFloat& gain) {
            return WithPoint(*s, number.object, enable.object, freq.object, gain.object);
          },
          py::arg("number"), py::kw_only(), py::arg("enable") = py::none(),
          py::arg("freq_hz") = py::none(), py::arg("gain_db") = py::none(), docs::kWithPoint)
      .def(
          "with_wave",
          [](Self s, const OptionalFloat& freq, const OptionalFloat& duty,
             const OptionalFloat& rise, const OptionalFloat& fall) {
            return WithWave(*s, freq.object, duty.object, rise.object, fall.object);
          },
          py::kw_only(), py::arg("freq_hz") = py::none(), py::arg("duty") = py::none(),
          py::arg("rise") = py::none(), py::arg("fall") = py::none(), docs::kWithWave)
      .def_static(
          "from_ini",
          [](const Given<shown::StrOrBytes>& text, const Given<shown::Str>& name) {
            // Tested here because MessageText calls the object's encode method, which bytes, for
            // one, do not have. The text's type is tested in IniText.
            if (!PyUnicode_Check(name.object.ptr())) {
              RaiseWrongType({"from_ini", "name"}, "str", name.object);
            }
            return FromText(IniText(text.object), MessageText(name.object));
          },
          py::arg("text"), py::arg("name") = "<string>", docs::kFromIni)
      .def_static(
          "read", [](const Given<shown::Path>& path) { return Read(path.object); }, py::arg("path"),
          docs::kRead)
      .def(
          "to_ini", [](Self s) { return SettingsFileText(s->values); }, docs::kToIni)
      .def(
          "__eq__",
          [](Self a, const Given<shown::Object>& b) -> py::object {
            // NotImplemented lets Python ask the other operand and then fall back to identity, so
            // comparing with an unrelated object gives False and not a TypeError.
            if (!py::isinstance<Settings>(b.object)) {
              return py::reinterpret_borrow<py::object>(Py_NotImplemented);
            }
            return py::bool_(a->values ==
                             BuiltObject<Settings>(b.object, "__eq__() argument 'other'").values);
          },
          py::arg("other"), py::is_operator())
      .def("__hash__",
           [](Self s) { return py::hash(py::make_tuple(PointsOf(s->values), WaveOf(s->values))); })
      .def("__repr__", [](Self s) { return ReprOf(s->values); })
      // The class itself rebuilds the copy, checking the values as any construction does.
      .def("__reduce__", [](Self s) {
        // Pickle calls the class with these two tuples by position, points and then wave. Stored
        // pickles depend on that order and on the shapes of both tuples.
        return py::make_tuple(py::type::of<Settings>(),
                              py::make_tuple(PointsOf(s->values), WaveOf(s->values)));
      });
}
