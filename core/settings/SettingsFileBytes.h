// The bytes of a settings file, read whole with a size limit, before ReadSettingsText reads them.
#pragma once

#include <stdexcept>
#include <string>

// Why a settings file could not be read: the errno value (EISDIR for a directory, EFBIG for a
// file too large to be one) and the reason in words.
class SettingsFileError : public std::runtime_error {
 public:
  SettingsFileError(int error, const std::string& reason)
      : std::runtime_error(reason), m_error(error) {}
  int Errno() const { return m_error; }

 private:
  int m_error;
};

inline constexpr std::size_t kMaxSettingsFileBytes = 1 << 20;
// Why a file of more than kMaxSettingsFileBytes is not read.
inline constexpr char kSettingsFileTooLarge[] = "larger than a megabyte: not a settings file";

// The file's bytes ("-" is standard input), at most kMaxSettingsFileBytes; throws
// SettingsFileError.
std::string ReadSettingsFile(const std::string& path);
