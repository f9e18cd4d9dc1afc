// INI profile: tolerant reading, merging line-keeping atomic writing under a lock.
#include "platform/framework/files/Profile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QtGlobal>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/base/IniLines.h"
#include "platform/base/QuotedName.h"
#include "platform/framework/files/File.h"
#include "platform/framework/resources/SystemErrorText.h"

namespace {

// A profile larger than this is not one we wrote; it is left alone.
constexpr std::uint64_t kMaxProfileBytes = 1 << 20;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Another instance's rewrite takes milliseconds; one that holds the lock longer is stopped or
// stuck, and the user's window must not wait on it for ever.
constexpr auto kLockPatience = std::chrono::seconds(5);
constexpr auto kLockPoll = std::chrono::milliseconds(10);

// The name of a section header line: "[name]" and nothing after it.
std::optional<std::string> SectionOf(const std::string& text) {
  const IniLine line = IniLineOf(text);
  // A header with text after its bracket gives no name, so both callers pass over it and stay in
  // the section they were in.
  if (line.kind != IniLineKind::kSection || !line.closed || !line.trailing.empty()) return {};
  return std::string(line.section);
}

// The key and value of a key=value line; none for a comment or an odd line.
std::optional<std::pair<std::string, std::string>> EntryOf(const std::string& text) {
  const IniLine line = IniLineOf(text);
  if (line.kind != IniLineKind::kEntry || line.key.empty()) return std::nullopt;
  if (text.find('\0') != std::string::npos) return std::nullopt;
  return std::make_pair(std::string(line.key), std::string(line.value));
}

struct Line {
  std::string text;
  std::string end;  // "\n", "\r\n", or empty on a last line without one
};
struct Text {
  std::string mark;  // the byte-order mark, if the file starts with one
  std::vector<Line> lines;
};

// The file's text (none if it does not exist); false if it exists but could not be read whole.
bool ReadText(const std::string& path, Text* text, std::string* why) {
  *text = {};
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR)) return true;
  CFile file;
  std::string error;
  if (!file.Open(path.c_str(), CFile::modeRead, &error)) {
    *why = "it could not be read (" + error + "), so it is left as it is";
    return false;
  }
  std::string data;
  if (file.GetLength() <= kMaxProfileBytes) {
    char buffer[4096];
    while (const UINT n = file.Read(buffer, sizeof buffer)) data.append(buffer, n);
  }
  if (data.size() != file.GetLength() || data.size() > kMaxProfileBytes) {
    *why = "it could not be read whole, so it is left as it is";
    return false;
  }
  std::string_view rest(data);
  if (rest.starts_with(kByteOrderMark)) {
    text->mark = kByteOrderMark;
    rest.remove_prefix(kByteOrderMark.size());
  }
  IniLineReader reader(rest);
  while (const std::optional<IniLine> line = reader.Next()) {
    text->lines.push_back({std::string(line->text), std::string(line->end)});
  }
  return true;
}

std::string Joined(const Text& text) {
  std::string joined = text.mark;
  for (const Line& line : text.lines) joined += line.text + line.end;
  return joined;
}

// The value of each key in section, empty where it has none; the first line of a key counts.
std::vector<std::string> ValuesIn(const Text& text, const std::string& section,
                                  const std::vector<std::string>& keys) {
  std::vector<std::string> values(keys.size());
  std::vector<bool> found(keys.size());
  bool inSection = false;
  for (const Line& line : text.lines) {
    if (const auto name = SectionOf(line.text)) {
      inSection = IniSameName(*name, section);
    } else if (const auto entry = EntryOf(line.text); inSection && entry) {
      for (std::size_t k = 0; k < keys.size(); ++k) {
        if (!found[k] && IniSameName(entry->first, keys[k])) {
          values[k] = entry->second;
          found[k] = true;
        }
      }
    }
  }
  return values;
}

// Sets each key of the section to its value, or removes it, keeping every other line in place.
void Apply(const std::string& section, const CProfile::Entries& entries, std::vector<Line>* lines) {
  const std::string newline = !lines->empty() && lines->front().end == "\r\n" ? "\r\n" : "\n";
  // Where the previous key of entries stands: a new key goes right after it, or right after
  // the section's header for the first.
  std::optional<std::size_t> anchor;
  for (const auto& [key, value] : entries) {
    std::vector<std::size_t> found;
    std::optional<std::size_t> header;
    bool inSection = false;
    for (std::size_t i = 0; i < lines->size(); ++i) {
      if (const auto name = SectionOf((*lines)[i].text)) {
        inSection = IniSameName(*name, section);
        if (inSection && !header) header = i;
      } else if (const auto entry = EntryOf((*lines)[i].text); inSection && entry) {
        if (IniSameName(entry->first, key)) found.push_back(i);
      }
    }
    // Later lines of the same key would otherwise show again once the first goes.
    for (std::size_t n = found.size(); n-- > (value ? 1u : 0u);) {
      lines->erase(lines->begin() + static_cast<std::ptrdiff_t>(found[n]));
      if (anchor && *anchor > found[n]) --*anchor;
    }
    if (!value) continue;
    if (!found.empty()) {
      (*lines)[found.front()].text = key + "=" + *value;
      anchor = found.front();
      continue;
    }
    if (!header) {
      if (!lines->empty() && lines->back().end.empty()) lines->back().end = newline;
      lines->push_back({"[" + section + "]", newline});
      header = lines->size() - 1;
    }
    const std::size_t at = (anchor ? *anchor : *header) + 1;
    lines->insert(lines->begin() + static_cast<std::ptrdiff_t>(at), {key + "=" + *value, newline});
    if (at == lines->size() - 1 && at > 0 && (*lines)[at - 1].end.empty())
      (*lines)[at - 1].end = newline;
    anchor = at;
  }
}

// The lock file beside the profile, held while the object lives: every instance's rewrite takes
// it, so that two never interleave. It cannot be the profile itself, which each rewrite replaces.
class RewriteLock {
 public:
  explicit RewriteLock(const std::string& profilePath) : m_path(profilePath + ".lock") {
    m_fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0) {
      m_why = "its lock " + QuotedName(m_path) + " could not be opened (" +
              AfxSystemErrorText(errno) + ")";
      return;
    }
    const auto giveUp = std::chrono::steady_clock::now() + kLockPatience;
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
      if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() > giveUp) {
        m_why = errno == EWOULDBLOCK
                    ? "another instance has held its lock " + QuotedName(m_path) + " for too long"
                    : "its lock " + QuotedName(m_path) + " could not be taken (" +
                          AfxSystemErrorText(errno) + ")";
        return;
      }
      std::this_thread::sleep_for(kLockPoll);
    }
    m_bHeld = true;
  }
  ~RewriteLock() {
    if (m_fd >= 0) ::close(m_fd);
  }
  RewriteLock(const RewriteLock&) = delete;
  RewriteLock& operator=(const RewriteLock&) = delete;

  bool Held() const { return m_bHeld; }
  const std::string& Why() const { return m_why; }

 private:
  std::string m_path;
  int m_fd = -1;
  bool m_bHeld = false;
  std::string m_why;
};

}  // namespace

CProfile::CProfile(std::string fileName) : m_fileName(std::move(fileName)) {}

std::string CProfile::Path() const {
  std::string dir = qgetenv("XDG_CONFIG_HOME").toStdString();
  if (dir.empty() || dir.front() != '/') {
    std::string home = qgetenv("HOME").toStdString();
    if (home.empty()) return {};
    while (!home.empty() && home.back() == '/') home.pop_back();
    dir = home + "/.config";
  }
  return dir + "/" + m_fileName;
}

std::string CProfile::Name() const {
  const std::string path = Path();
  return path.empty() ? m_fileName : path;
}

std::string CProfile::UsablePath(std::string* errorText) {
  if (m_bLeftAlone) return {};
  const std::string path = Path();
  if (path.empty()) LeaveAlone("no home folder (HOME is not set)", errorText);
  return path;
}

bool CProfile::LeaveAlone(const std::string& why, std::string* errorText) {
  if (!m_bLeftAlone && errorText != nullptr) *errorText = why;
  m_bLeftAlone = true;
  return false;
}

bool CProfile::GetStrings(const std::string& section, const std::vector<std::string>& keys,
                          std::vector<std::string>* values, std::string* errorText) {
  values->assign(keys.size(), {});
  const std::string path = UsablePath(errorText);
  if (path.empty()) return false;
  Text text;
  if (std::string why; !ReadText(path, &text, &why)) return LeaveAlone(why, errorText);
  *values = ValuesIn(text, section, keys);
  return true;
}

bool CProfile::WriteStrings(const std::string& section, const std::vector<std::string>& keys,
                            const Merge& merge, std::string* errorText) {
  const std::string path = UsablePath(errorText);
  if (path.empty()) return false;
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  const RewriteLock lock(path);
  if (!lock.Held()) {
    if (errorText != nullptr) *errorText = lock.Why();
    return false;
  }
  Text text;
  if (std::string why; !ReadText(path, &text, &why)) return LeaveAlone(why, errorText);
  const std::string before = Joined(text);
  Apply(section, merge(ValuesIn(text, section, keys)), &text.lines);
  const std::string after = Joined(text);
  if (after == before) return true;
  CFile file;
  if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite, errorText)) return false;
  file.Write(after.data(), static_cast<UINT>(after.size()));
  return file.Close(errorText) != FALSE;
}
