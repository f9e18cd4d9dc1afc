// The PNG on libpng: one pass to find the colours, one to write the rows as palette indices.
#include "render/PalettePng.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <stdexcept>
#include <vector>

namespace {

constexpr std::size_t kMaxPaletteColours = 256;

// The distinct colours of the picture in the order they first come, or none beyond 256.
std::vector<std::uint32_t> ColoursOf(int width, int height,
                                     const std::function<const std::uint32_t*(int)>& row) {
  std::vector<std::uint32_t> colours;
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* p = row(y);
    std::uint32_t last = colours.empty() ? 0 : colours.back();
    for (int x = 0; x < width; ++x) {
      const std::uint32_t c = p[x] & 0xFFFFFFu;
      if (c == last && !colours.empty()) continue;
      last = c;
      if (std::find(colours.begin(), colours.end(), c) != colours.end()) continue;
      colours.push_back(c);
      if (colours.size() > kMaxPaletteColours) return {};
    }
  }
  return colours;
}

void AppendBytes(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), n);
}

void NoFlush(png_structp) {}

// libpng's way out of an error: back to the setjmp of EncodePng, with the message kept.
[[noreturn]] void Failed(png_structp png, png_const_charp message) {
  *static_cast<std::string*>(png_get_error_ptr(png)) = message;
  png_longjmp(png, 1);
}

// libpng's structures, released however the encoding ends.
struct Writer {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::string error;
  Writer() {
    png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, Failed, nullptr);
    if (png == nullptr) throw std::runtime_error("cannot encode the picture as PNG");
    info = png_create_info_struct(png);
    if (info == nullptr) {
      png_destroy_write_struct(&png, nullptr);
      throw std::runtime_error("cannot encode the picture as PNG");
    }
  }
  ~Writer() { png_destroy_write_struct(&png, &info); }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
};

}  // namespace

std::string EncodePng(int width, int height, const std::function<const std::uint32_t*(int)>& row) {
  const std::vector<std::uint32_t> colours = ColoursOf(width, height, row);
  const bool palette = !colours.empty();
  std::string out;
  Writer w;
  std::vector<png_color> entries;
  for (const std::uint32_t c : colours) {
    entries.push_back(
        {static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8), static_cast<png_byte>(c)});
  }
  std::vector<png_byte> line(static_cast<std::size_t>(width) * (palette ? 1 : 3));
  // Everything that lives across the jump is made before it.
  if (setjmp(png_jmpbuf(w.png)) != 0) {
    throw std::runtime_error("cannot encode the picture as PNG: " + w.error);
  }
  png_set_write_fn(w.png, &out, AppendBytes, NoFlush);
  png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (palette) png_set_PLTE(w.png, w.info, entries.data(), static_cast<int>(entries.size()));
  // A plot's rows are mostly the rows above them again: as differences from those they pack
  // into a quarter of the bytes, in the same time.
  png_set_filter(w.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_write_info(w.png, w.info);
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* p = row(y);
    if (palette) {
      std::uint32_t last = colours.front();
      png_byte index = 0;
      for (int x = 0; x < width; ++x) {
        const std::uint32_t c = p[x] & 0xFFFFFFu;
        if (c != last) {
          last = c;
          index =
              static_cast<png_byte>(std::find(colours.begin(), colours.end(), c) - colours.begin());
        }
        line[static_cast<std::size_t>(x)] = index;
      }
    } else {
      for (int x = 0; x < width; ++x) {
        line[3 * static_cast<std::size_t>(x)] = static_cast<png_byte>(p[x] >> 16);
        line[3 * static_cast<std::size_t>(x) + 1] = static_cast<png_byte>(p[x] >> 8);
        line[3 * static_cast<std::size_t>(x) + 2] = static_cast<png_byte>(p[x]);
      }
    }
    png_write_row(w.png, line.data());
  }
  png_write_end(w.png, w.info);
  return out;
}
