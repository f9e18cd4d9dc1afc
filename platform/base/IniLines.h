// INI text line by line: each line's number, kind, section name, key and value, as written.
// What a line means (which sections and keys count, what is an error) is for the reader above:
// the profile passes over what it does not understand, kest-render's settings file refuses it.
#pragma once

#include <optional>
#include <string_view>

enum class IniLineKind {
  kBlank,    // nothing but spaces and tabs
  kComment,  // starts with ';' or '#'
  kSection,  // starts with '['
  kEntry,    // has an '=' and is none of the above
  kOther,    // anything else
};

struct IniLine {
  int number = 0;  // from 1
  IniLineKind kind = IniLineKind::kBlank;
  std::string_view text;  // the line without its end, as written
  std::string_view end;   // "\n", "\r\n", or empty on a last line without one
  // kSection: the name between '[' and the first ']', trimmed; closed when there is a ']', and
  // trailing what follows it, trimmed.
  std::string_view section;
  bool closed = false;
  std::string_view trailing;
  // kEntry: the text before the first '=', trimmed (it may be empty), and all that follows it.
  std::string_view key;
  std::string_view value;
};

// The text without the spaces and tabs around it.
std::string_view IniTrim(std::string_view s);
// Names of sections and keys match whatever the case of their ASCII letters.
bool IniSameName(std::string_view a, std::string_view b);

// One line's kind and parts (its number and end left as none).
IniLine IniLineOf(std::string_view text);

// The lines of a text in order; a last line without an end counts, an empty text has none.
class IniLineReader {
 public:
  explicit IniLineReader(std::string_view text) : m_text(text) {}
  std::optional<IniLine> Next();

 private:
  std::string_view m_text;
  int m_nLine = 0;
};
