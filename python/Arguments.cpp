// Python's numbers and flags as the settings take them: a bool is a flag and never a number,
// an int is exact, and a number too large for a double is refused as out of range.
#include "python/Arguments.h"

#include <limits>

namespace py = pybind11;

namespace {

// numpy's bool, which has __index__ and __float__ as Python's has.
bool IsBool(py::handle v) {
  // Leaked: the type outlives every call, and the interpreter may be gone when statics die.
  static PyObject* const numpyBool =
      py::object(py::module_::import("numpy").attr("bool_")).release().ptr();
  return PyBool_Check(v.ptr()) || PyObject_IsInstance(v.ptr(), numpyBool) == 1;
}

bool IsInt(py::handle v) { return !IsBool(v) && PyIndex_Check(v.ptr()); }

// The digits of an int, or its size where Python refuses to print that many digits.
std::string DigitsOf(py::handle i) {
  try {
    return py::str(i);
  } catch (const py::error_already_set&) {
    return "<an int of " + std::string(py::str(i.attr("bit_length")())) + " bits>";
  }
}

py::int_ IndexOf(py::handle v) { return py::reinterpret_steal<py::int_>(PyNumber_Index(v.ptr())); }

}  // namespace

std::string Where::Text() const {
  return std::string(function) + "() argument '" + parameter + "'";
}

void RaiseWrongType(const Where& where, const char* expected, py::handle given) {
  throw py::type_error(where.Text() + " must be " + expected + ", not " +
                       Py_TYPE(given.ptr())->tp_name);
}

int FlagFrom(py::handle v, const Where& where, std::string& text) {
  if (IsBool(v)) return PyObject_IsTrue(v.ptr()) == 1 ? 1 : 0;
  if (!IsInt(v)) RaiseWrongType(where, "bool or int (0 or 1)", v);
  const py::int_ i = IndexOf(v);
  text = DigitsOf(i);
  int overflow = 0;
  const long long n = PyLong_AsLongLongAndOverflow(i.ptr(), &overflow);
  if (overflow > 0 || n > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (overflow < 0 || n < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(n);
}

double NumberFrom(py::handle v, const Where& where, std::string& text) {
  const bool isText = PyUnicode_Check(v.ptr()) || PyBytes_Check(v.ptr());
  if (IsBool(v) || isText || !(IsInt(v) || py::hasattr(v, "__float__"))) {
    RaiseWrongType(where, "int or float", v);
  }
  const py::object number = IsInt(v) ? IndexOf(v) : py::reinterpret_borrow<py::object>(v);
  if (IsInt(v)) text = DigitsOf(number);
  const double d = PyFloat_AsDouble(number.ptr());
  if (d == -1.0 && PyErr_Occurred()) {
    if (!PyErr_ExceptionMatches(PyExc_OverflowError)) throw py::error_already_set();
    PyErr_Clear();
    if (text.empty()) text = py::repr(v);
    const int negative = PyObject_RichCompareBool(number.ptr(), py::int_(0).ptr(), Py_LT);
    if (negative < 0) throw py::error_already_set();
    return negative == 1 ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
  }
  return d;
}

long long IntFrom(py::handle v, const Where& where, std::string& text) {
  if (!IsInt(v)) RaiseWrongType(where, "int", v);
  const py::int_ i = IndexOf(v);
  text = DigitsOf(i);
  int overflow = 0;
  const long long n = PyLong_AsLongLongAndOverflow(i.ptr(), &overflow);
  if (overflow != 0) {
    return overflow > 0 ? std::numeric_limits<long long>::max()
                        : std::numeric_limits<long long>::min();
  }
  return n;
}
