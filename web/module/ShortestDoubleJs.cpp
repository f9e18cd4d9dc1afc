// The shortest texts of a double for the browser's module, whose C++ library has no to_chars
// for doubles: the digits from the JavaScript engine, whose toExponential() without a count
// gives the fewest digits that read back as the same double and the nearest of those, the rule
// of to_chars; the notations are built here as to_chars writes them.
#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/base/ShortestDouble.h"

namespace {

// clang-format off
// Writes the digits of |value|'s shortest form into out (at most 32 bytes); returns its
// decimal exponent: |value| = 0.d1d2d3... * 10^(exponent + 1).
EM_JS(int, ShortestDigits, (double value, char* out), {
  const text = Math.abs(value).toExponential();
  const e = text.indexOf("e");
  stringToUTF8(text.slice(0, e).replace(".", ""), out, 32);
  return parseInt(text.slice(e + 1), 10);
});
// clang-format on

struct Shortest {
  std::string sign;
  std::string digits;
  int exponent;
};

Shortest DigitsOf(double value) {
  char digits[32];
  const int exponent = ShortestDigits(value, digits);
  return {std::signbit(value) ? "-" : "", digits, exponent};
}

std::string NonFinite(double value) {
  const std::string sign = std::signbit(value) ? "-" : "";
  return sign + (std::isnan(value) ? "nan" : "inf");
}

}  // namespace

std::string ShortestScientific(double value) {
  if (!std::isfinite(value)) return NonFinite(value);
  const Shortest s = DigitsOf(value);
  std::string out = s.sign + s.digits.substr(0, 1);
  if (s.digits.size() > 1) out += "." + s.digits.substr(1);
  const int magnitude = std::abs(s.exponent);
  out += s.exponent < 0 ? "e-" : "e+";
  if (magnitude < 10) out += "0";
  return out + std::to_string(magnitude);
}

std::string ShortestFixed(double value) {
  if (!std::isfinite(value)) return NonFinite(value);
  const Shortest s = DigitsOf(value);
  const int whole = s.exponent + 1;  // digits before the point
  if (whole <= 0) return s.sign + "0." + std::string(-whole, '0') + s.digits;
  const int size = static_cast<int>(s.digits.size());
  if (size <= whole) return s.sign + s.digits + std::string(whole - size, '0');
  return s.sign + s.digits.substr(0, whole) + "." + s.digits.substr(whole);
}
