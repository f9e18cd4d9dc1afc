// The picture's PNG: a palette of the picture's own colours while it has at most 256, RGB
// beyond, and every pixel decodes to the colour it had.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <vector>

#include "render/PalettePng.h"

namespace {

// Encodes a picture of colour(x, y) and decodes it again.
QImage RoundTrip(int width, int height, std::uint32_t (*colour)(int, int)) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels[static_cast<std::size_t>(y) * width + x] = colour(x, y);
  }
  const std::string png = EncodePng(
      width, height, [&](int y) { return pixels.data() + static_cast<std::size_t>(y) * width; });
  QImage image;
  EXPECT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(png.data()),
                                 static_cast<int>(png.size()), "PNG"));
  return image;
}

}  // namespace

TEST(PalettePng, EveryPixelKeepsItsColourInTheFewestBytesPerPixel) {
  const struct {
    const char* what;
    int width, height;
    std::uint32_t (*colour)(int, int);
    QImage::Format format;  // as Qt reads it: Indexed8 for a palette PNG
  } cases[] = {
      {"a plot's three colours", 300, 141,
       [](int x, int y) -> std::uint32_t {
         return x == y ? 0xFFFF0000u : x % 60 == 0 ? 0xFF0000FFu : 0xFFFFFFFFu;
       },
       QImage::Format_Indexed8},
      {"one pixel", 1, 1, [](int, int) -> std::uint32_t { return 0xFF123456u; },
       QImage::Format_Indexed8},
      {"256 colours, alpha left out", 256, 3,
       [](int x, int) -> std::uint32_t {
         return (x & 1 ? 0x00000000u : 0xFF000000u) | x * 0x010101u;
       },
       QImage::Format_Indexed8},
      {"257 colours", 257, 2,
       [](int x, int y) -> std::uint32_t { return 0xFF000000u | (x * 65 + y); },
       QImage::Format_RGB32},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QImage image = RoundTrip(c.width, c.height, c.colour);
    ASSERT_EQ(image.size(), QSize(c.width, c.height));
    EXPECT_EQ(image.format(), c.format);
    int wrong = 0;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        wrong += (image.pixel(x, y) & 0xFFFFFFu) != (c.colour(x, y) & 0xFFFFFFu);
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}
