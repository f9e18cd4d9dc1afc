// The application's private profile: an INI file, <app>.ini in $XDG_CONFIG_HOME (default
// ~/.config). Lines that are not a section header or key=value are ignored, so a missing or
// garbled file reads as empty; writing keeps the other sections and replaces the file whole.
#pragma once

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
  // Replaces the whole section by these entries (none: removes it). FALSE if not written.
  bool WriteSection(const std::string& section,
                    const std::vector<std::pair<std::string, std::string>>& entries) const;

 private:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
  };
  std::vector<Section> Read() const;

  std::string m_fileName;
};
