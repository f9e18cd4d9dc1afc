// The application's private profile: an INI file, <app>.ini in $XDG_CONFIG_HOME (default
// ~/.config). Reading is tolerant: a line that is neither a section header nor key=value is
// passed over, so a missing or garbled file reads as empty. Writing changes only the lines of
// the keys it writes and keeps every other line in place (comments, other sections and keys,
// lines it does not understand); a file that could not be read whole is never replaced.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

class CProfile {
 public:
  explicit CProfile(std::string fileName);

  // The full path of the file, from the environment at the time of the call.
  std::string Path() const;

  // Value of key in section, or fallback. Sections and keys match without regard to case.
  std::string GetString(const std::string& section, const std::string& key,
                        const std::string& fallback = {}) const;
  // Sets each key of the section to its value, or removes the key where it has none, in one
  // rewrite of the file, which replaces it whole or leaves it as it was (a link stays a link
  // and its target is rewritten). FALSE if the file was not written, and errorText says why.
  bool WriteStrings(const std::string& section,
                    const std::vector<std::pair<std::string, std::optional<std::string>>>& entries,
                    std::string* errorText = nullptr) const;

 private:
  struct Line {
    std::string text;
    std::string end;  // "\n", "\r\n", or empty on a last line without one
  };
  // The file's lines; false if it exists but could not be read whole.
  bool ReadLines(std::vector<Line>* lines) const;

  std::string m_fileName;
};
