// The shortest texts from std::to_chars.
#include "platform/base/ShortestDouble.h"

#include <charconv>

namespace {

std::string ToChars(double value, std::chars_format format) {
  // Fixed notation gives the longest text: -5e-324 takes 327 characters, so to_chars cannot run
  // out of room.
  char buf[400];
  const auto result = std::to_chars(buf, buf + sizeof buf, value, format);
  // to_chars writes no terminating null; ptr marks the end.
  return std::string(buf, result.ptr);
}

}  // namespace

std::string ShortestScientific(double value) {
  return ToChars(value, std::chars_format::scientific);
}

std::string ShortestFixed(double value) { return ToChars(value, std::chars_format::fixed); }
