// Splitting INI text into lines and a line into its parts.
#include "platform/base/IniLines.h"

// Cuts text into lines and lines into parts without copying: the results are views into the
// caller's text, which must outlive them. IniLineReader::Next takes a line off the front of what
// remains, lets IniLineOf sort it, then adds its number and end.
std::string_view IniTrim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

namespace {
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool IniSameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

IniLine IniLineOf(std::string_view text) {
  IniLine line;
  line.text = text;
  const std::string_view trimmed = IniTrim(text);
  if (trimmed.empty()) return line;
  if (trimmed.front() == ';' || trimmed.front() == '#') {
    line.kind = IniLineKind::kComment;
  } else if (trimmed.front() == '[') {
    line.kind = IniLineKind::kSection;
    const auto close = trimmed.find(']');
    line.closed = close != std::string_view::npos;
    // "[ Wave ] x" has its ']' at 7, so six characters are taken and trimmed to "Wave"; trailing
    // becomes "x".
    line.section = IniTrim(trimmed.substr(1, line.closed ? close - 1 : std::string_view::npos));
    if (line.closed) line.trailing = IniTrim(trimmed.substr(close + 1));
  } else if (const auto eq = text.find('='); eq != std::string_view::npos) {
    line.kind = IniLineKind::kEntry;
    line.key = IniTrim(text.substr(0, eq));
    // Left untrimmed: "Freq = 5" gives the value " 5".
    line.value = text.substr(eq + 1);
  } else {
    line.kind = IniLineKind::kOther;
  }
  return line;
}

std::optional<IniLine> IniLineReader::Next() {
  if (m_text.empty()) return std::nullopt;
  const auto newline = m_text.find('\n');
  std::string_view text = m_text.substr(0, newline);
  std::string_view end;
  if (newline == std::string_view::npos) {
    m_text = {};
  } else {
    const bool crlf = !text.empty() && text.back() == '\r';
    if (crlf) text.remove_suffix(1);
    // The shortened text's size is where the end begins: "a\r\n" gives offset 1, length 2. A '\r'
    // with no '\n' after it stays in the text.
    end = m_text.substr(text.size(), crlf ? 2 : 1);
    m_text.remove_prefix(newline + 1);
  }
  IniLine line = IniLineOf(text);
  line.number = ++m_nLine;
  line.end = end;
  return line;
}
