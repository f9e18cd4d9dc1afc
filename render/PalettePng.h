// A picture as a PNG file of the colours it has: an 8-bit palette image of its distinct colours
// when it has at most 256 (a plot has three or four), else 8-bit RGB; the pixel values exact.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The PNG bytes of a width x height picture whose rows are given one at a time, top first, as
// pixels 0xAARRGGBB (alpha ignored). Rows are read twice and never copied whole; throws
// std::runtime_error when libpng fails.
std::string EncodePng(int width, int height, const std::function<const std::uint32_t*(int)>& row);
