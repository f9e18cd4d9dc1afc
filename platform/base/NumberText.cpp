// Formatting and parsing of doubles for dialog data exchange.
#include "platform/base/NumberText.h"

#include <locale.h>

#include <cmath>
#include <cstdlib>

#include "platform/base/ShortestDouble.h"

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
  return locale;
}

}  // namespace

std::string FormatDouble(double value) {
  const std::string text = ShortestScientific(value);
  if (!std::isfinite(value)) return text;
  const int exponent = std::atoi(text.c_str() + text.find('e') + 1);
  if (exponent < -4 || exponent >= 15) return text;
  return ShortestFixed(value);
}

std::optional<double> ParseDouble(const std::string& text) {
  const char* begin = text.c_str();
  const char* end = begin + text.size();
  while (begin != end && IsBlank(*begin)) ++begin;
  while (end != begin && IsBlank(end[-1])) --end;
  const std::string number(begin, end);
  if (number.empty()) return std::nullopt;
  // strtod would also read hexadecimal numbers; a dialog field takes decimal ones only.
  if (number.find_first_of("xX") != std::string::npos) return std::nullopt;
  char* stop = nullptr;
  // A number too small for a double reads as the nearest one, 0 at worst.
  const double value = strtod_l(number.c_str(), &stop, CLocale());
  if (stop != number.c_str() + number.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}
