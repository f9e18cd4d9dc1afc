// Utf8SequenceAt: the lead byte gives the length and the first bits, each continuation six more.
#include "platform/base/Utf8.h"

std::size_t Utf8SequenceAt(std::string_view text, std::size_t i, char32_t* code) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  // Read before any bounds check, so i must be below text.size().
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  char32_t cp = 0;
  if (lead < 0x80) {
    length = 1;
    cp = lead;
  } else if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    cp = lead & 0x1fu;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    cp = lead & 0x0fu;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    cp = lead & 0x07u;
  } else {
    // 80 to bf are continuations, c0 and c1 could only start overlong forms, and f5 up would
    // exceed U+10FFFF.
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xc0u) != 0x80u) return 0;
    // e3 81 82 goes 0x3, 0xc1, 0x3042.
    cp = cp << 6 | (byte(i + k) & 0x3fu);
  }
  // Indexed by length: e0 80 80 decodes to 0, below 0x800, so it is refused as overlong.
  const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < least[length] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
  *code = cp;
  return length;
}
