// The application's private profile: an INI file, <app>.ini in $XDG_CONFIG_HOME (default
// ~/.config; without a home there is no profile). Every instance of the program shares it.
// Reading is tolerant: a line that is neither a section header nor key=value is passed over, and
// so is one UTF-8 byte-order mark at the start, so a missing or garbled file reads as empty. A
// file that exists but cannot be read whole is left alone from then on, for as long as this
// object lives. Writing merges: under a lock beside the file that every instance's rewrite takes,
// it reads the file as it is now and changes only the lines of the keys it writes, keeping every
// other line in place (comments, other sections and keys, lines it does not understand, the mark).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CProfile {
 public:
  // Each key of a section with its new value, or none to remove it.
  using Entries = std::vector<std::pair<std::string, std::optional<std::string>>>;
  // The entries to write, from the values that the keys asked for have in the file now.
  using Merge = std::function<Entries(const std::vector<std::string>& current)>;

  explicit CProfile(std::string fileName);

  // The full path of the file, from the environment at the time of the call; empty without a
  // home (neither an absolute $XDG_CONFIG_HOME nor a $HOME).
  std::string Path() const;
  // The path, or the file's name alone where there is none: the name that messages give.
  std::string Name() const;

  // The value of each key in section, in one read of the file, empty where it has none; sections
  // and keys match without regard to case. FALSE if there is no profile or the file could not be
  // read, and then errorText says why, the first time only: the profile is left alone after.
  bool GetStrings(const std::string& section, const std::vector<std::string>& keys,
                  std::vector<std::string>* values, std::string* errorText);
  // One rewrite of the section under the lock: merge gets the values of keys as the file holds
  // them now, and each key it returns is set to its value, or removed where it has none. The file
  // is replaced whole or left as it was (a link stays a link and its target is rewritten). FALSE
  // if it was not written; errorText says why, once only for a profile left alone.
  bool WriteStrings(const std::string& section, const std::vector<std::string>& keys,
                    const Merge& merge, std::string* errorText);

 private:
  // The path, or empty after saying why there is no profile (once).
  std::string UsablePath(std::string* errorText);
  // Leaves the file alone from now on, saying why.
  bool LeaveAlone(const std::string& why, std::string* errorText);

  std::string m_fileName;
  bool m_bLeftAlone = false;
};
