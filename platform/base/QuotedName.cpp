// QuotedName: UTF-8 read sequence by sequence; C0 and C1 controls and DEL are not printed.
#include "platform/base/QuotedName.h"

#include <cstddef>

#include "platform/base/Utf8.h"

namespace {

// The length of the printable character at text[i], or 0 for a control (C0, DEL or C1) or a
// byte that is not UTF-8.
std::size_t PrintableAt(std::string_view text, std::size_t i) {
  char32_t code = 0;
  const std::size_t length = Utf8SequenceAt(text, i, &code);
  return code < 0x20 || (code >= 0x7f && code <= 0x9f) ? 0 : length;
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
