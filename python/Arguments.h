// The functions' arguments as Python passed them. Each function converts its own, so that a
// wrong type is a one-line TypeError naming the function, the parameter and the type expected
// (as Python's own functions word it), and a refused number echoes the value given.
#pragma once

#include <pybind11/pybind11.h>

#include <algorithm>
#include <string>

// An argument taken as it comes; Shown::name is the type that signatures and help() show.
template <class Shown>
struct Given {
  pybind11::object object;
};

// An object of a bound class that __init__ built. pybind11 hands a method the storage of an
// object that only __new__ made (kest.Simulator.__new__, a pickle without arguments) as if it
// held one: taken as Built, such an object raises TypeError instead.
template <class T>
struct Built {
  T* object;
  T& operator*() const { return *object; }
  T* operator->() const { return object; }
};

// The C++ object of an object of the bound class T, or TypeError naming where it came from
// when it is not one or not built.
template <class T>
T& BuiltObject(pybind11::handle v, const std::string& where);

// "with_point() argument 'number'": where an argument went, for the messages.
struct Where {
  const char* function;
  std::string parameter;
  std::string Text() const;
};

[[noreturn]] void RaiseWrongType(const Where& where, const char* expected, pybind11::handle given);

// The types that signatures show.
namespace shown {

// A type's text as a template argument.
template <std::size_t N>
struct Text {
  constexpr Text(const char (&text)[N]) { std::copy_n(text, N, chars); }
  char chars[N];
};

template <Text text>
struct As {
  static constexpr auto name = pybind11::detail::const_name(text.chars);
};

using Int = As<"int">;
using OptionalBool = As<"Optional[bool]">;
using OptionalFloat = As<"Optional[float]">;
using Str = As<"str">;
using StrOrBytes = As<"Union[str, bytes]">;
using Path = As<"Union[str, bytes, os.PathLike]">;
using Bytes = As<"bytes">;
using Object = As<"object">;
using OptionalPoints = As<"Optional[Sequence[Tuple[bool, float, float]]]">;
using OptionalWave = As<"Optional[Tuple[float, float, float, float]]">;
template <class T>
struct Optional {
  static constexpr auto name = pybind11::detail::const_name("Optional[") +
                               pybind11::detail::make_caster<T>::name +
                               pybind11::detail::const_name("]");
};
template <class T>
struct Class {
  static constexpr auto name = pybind11::detail::make_caster<T>::name;
};
}  // namespace shown

// A flag: a bool (Python's or numpy's) or an int, as 0, 1 or another int (clamped into an int's
// range with its sign, which the dialog's check refuses all the same); text gets an int's
// digits.
int FlagFrom(pybind11::handle v, const Where& where, std::string& text);
// A number that is not a bool: an int (text gets its digits; one too large for a double is
// the largest double of its sign, out of every range) or anything with __float__.
double NumberFrom(pybind11::handle v, const Where& where, std::string& text);
// An int that is not a bool, clamped into a long long's range with its sign (text gets its
// digits).
long long IntFrom(pybind11::handle v, const Where& where, std::string& text);

namespace pybind11::detail {

template <class Shown>
struct type_caster<Given<Shown>> {
  PYBIND11_TYPE_CASTER(Given<Shown>, Shown::name);
  bool load(handle src, bool) {
    value.object = reinterpret_borrow<object>(src);
    return true;
  }
  static handle cast(const Given<Shown>& v, return_value_policy, handle) {
    return v.object.inc_ref();
  }
};

template <class T>
struct type_caster<Built<T>> {
  PYBIND11_TYPE_CASTER(Built<T>, make_caster<T>::name);
  bool load(handle src, bool) {
    value.object = &BuiltObject<T>(src, "self");
    return true;
  }
  static handle cast(const Built<T>&, return_value_policy, handle) = delete;
};

}  // namespace pybind11::detail

template <class T>
T& BuiltObject(pybind11::handle v, const std::string& where) {
  namespace py = pybind11;
  const py::detail::type_info* type = py::detail::get_type_info(typeid(T));
  const std::string name = type->type->tp_name;
  if (!py::isinstance<T>(v)) {
    throw py::type_error(where + " must be " + name + ", not " + Py_TYPE(v.ptr())->tp_name);
  }
  auto* instance = reinterpret_cast<py::detail::instance*>(v.ptr());
  const py::detail::value_and_holder held = instance->get_value_and_holder(type);
  if (!held.holder_constructed()) {
    throw py::type_error(where + ": a " + name + " that __init__ did not build; make one with " +
                         name + "()");
  }
  return *held.template value_ptr<T>();
}
