// The one conversion of a double to an integer: samples, canvas coordinates and levels all go
// through it, so they truncate, wrap and treat non-finite values alike.
#pragma once

#include <concepts>
#include <cstdint>

// Truncates toward zero to 64 bits and keeps the low bits of the result in Int, read as two's
// complement: values wrap, they are never rounded or clipped. A NaN, an infinity or a value of
// magnitude 2^63 or more gives 0. Defined for every double (a plain cast is not).
template <std::signed_integral Int>
constexpr Int TruncateTo(double v) {
  constexpr double kTwoPow63 = 9223372036854775808.0;
  // Written so that a NaN fails the test as well.
  if (!(v > -kTwoPow63 && v < kTwoPow63)) return 0;
  return static_cast<Int>(static_cast<std::int64_t>(v));
}
