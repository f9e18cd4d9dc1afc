// QuotedName: UTF-8 checked sequence by sequence; C0 and C1 controls and DEL are not printed.
#include "platform/base/QuotedName.h"

#include <cstddef>
#include <cstdint>

namespace {

// The length of the printable UTF-8 character at text[i], or 0 for a control, a byte that is
// not UTF-8, an overlong form, a surrogate or a code point beyond U+10FFFF.
std::size_t PrintableAt(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return lead >= 0x20 && lead != 0x7f ? 1 : 0;
  std::size_t length = 0;
  std::uint32_t code = 0;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    code = lead & 0x1fu;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    code = lead & 0x0fu;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xc0u) != 0x80u) return 0;
    code = code << 6 | (byte(i + k) & 0x3fu);
  }
  const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < least[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
  return code >= 0x80 && code <= 0x9f ? 0 : length;
}

void AppendEscaped(unsigned char c, std::string& out) {
  static const char kNamed[] = "abtnvfr";  // \a (7) to \r (13), as the shell reads them
  out += '\\';
  if (c >= 7 && c <= 13) {
    out += kNamed[c - 7];
    return;
  }
  out += static_cast<char>('0' + (c >> 6));
  out += static_cast<char>('0' + (c >> 3 & 7));
  out += static_cast<char>('0' + (c & 7));
}

}  // namespace

std::string QuotedName(std::string_view text) {
  bool printable = true;
  for (std::size_t i = 0; i < text.size() && printable;) {
    const std::size_t n = PrintableAt(text, i);
    printable = n > 0;
    i += n;
  }
  if (printable) return std::string(text);

  std::string out;
  bool inQuotes = false;   // within '…'
  bool inEscapes = false;  // within $'…'
  const auto close = [&] {
    if (inQuotes || inEscapes) out += '\'';
    inQuotes = inEscapes = false;
  };
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = PrintableAt(text, i);
    if (n == 0) {
      if (!inEscapes) {
        close();
        out += "$'";
        inEscapes = true;
      }
      AppendEscaped(static_cast<unsigned char>(text[i]), out);
      ++i;
      continue;
    }
    if (text[i] == '\'') {
      close();
      out += "\\'";
    } else {
      if (!inQuotes) {
        close();
        out += '\'';
        inQuotes = true;
      }
      out.append(text, i, n);
    }
    i += n;
  }
  close();
  return out;
}
