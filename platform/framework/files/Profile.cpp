// INI profile: tolerant reading, line-keeping atomic writing.
#include "platform/framework/files/Profile.h"

#include <sys/stat.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "platform/base/IniLines.h"
#include "platform/framework/files/File.h"

namespace {

// A profile larger than this is not one we wrote; it reads as empty and is left alone.
constexpr std::uint64_t kMaxProfileBytes = 1 << 20;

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

}  // namespace

CProfile::CProfile(std::string fileName) : m_fileName(std::move(fileName)) {}

std::string CProfile::Path() const {
  std::string dir = qgetenv("XDG_CONFIG_HOME").toStdString();
  // A relative XDG_CONFIG_HOME counts as unset, so the profile's place does not depend on the
  // current folder.
  if (dir.empty() || dir.front() != '/') {
    dir = QFile::encodeName(QDir::homePath()).toStdString() + "/.config";
  }
  return dir + "/" + m_fileName;
}

bool CProfile::ReadLines(std::vector<Line>* lines) const {
  lines->clear();
  const std::string path = Path();
  struct stat info {};
  // A missing file is an empty profile, not a failure: WriteStrings may then create it. Any other
  // stat error goes on to Open.
  if (::stat(path.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR)) return true;
  CFile file;
  if (!file.Open(path.c_str(), CFile::modeRead) || file.GetLength() > kMaxProfileBytes) {
    return false;
  }
  std::string data;
  char buffer[4096];
  while (const UINT n = file.Read(buffer, sizeof buffer)) data.append(buffer, n);
  // Read returns 0 for an error as well as at the end, so only the size tells a whole read from a
  // broken one. WriteStrings relies on this to avoid replacing a file with part of itself.
  if (data.size() != file.GetLength()) return false;
  IniLineReader reader(data);
  while (const std::optional<IniLine> line = reader.Next()) {
    lines->push_back({std::string(line->text), std::string(line->end)});
  }
  return true;
}

std::string CProfile::GetString(const std::string& section, const std::string& key,
                                const std::string& fallback) const {
  std::vector<Line> lines;
  // The result can be ignored: lines stays empty on failure, which leads to the fallback.
  ReadLines(&lines);
  bool inSection = false;
  for (const Line& line : lines) {
    if (const auto name = SectionOf(line.text)) {
      inSection = IniSameName(*name, section);
    } else if (const auto entry = EntryOf(line.text); inSection && entry) {
      // The first match wins, even where the section's header appears more than once.
      if (IniSameName(entry->first, key)) return entry->second;
    }
  }
  return fallback;
}

bool CProfile::WriteStrings(
    const std::string& section,
    const std::vector<std::pair<std::string, std::optional<std::string>>>& entries,
    std::string* errorText) const {
  std::vector<Line> lines;
  if (!ReadLines(&lines)) {
    if (errorText != nullptr) *errorText = "it could not be read whole, so it is left as it is";
    return false;
  }
  std::string before;
  for (const Line& line : lines) before += line.text + line.end;
  // New lines take the line ending of the file's first line.
  const std::string newline = !lines.empty() && lines.front().end == "\r\n" ? "\r\n" : "\n";

  // Where the previous key of entries stands: a new key goes right after it, or right after
  // the section's header for the first.
  std::optional<std::size_t> anchor;
  for (const auto& [key, value] : entries) {
    // Each key scans the lines afresh, since the insertions and removals for the key before it
    // shift the indices.
    std::vector<std::size_t> found;
    std::optional<std::size_t> header;
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (const auto name = SectionOf(lines[i].text)) {
        inSection = IniSameName(*name, section);
        if (inSection && !header) header = i;
      } else if (const auto entry = EntryOf(lines[i].text); inSection && entry) {
        if (IniSameName(entry->first, key)) found.push_back(i);
      }
    }
    // Later lines of the same key would otherwise show again once the first goes.
    for (std::size_t n = found.size(); n-- > (value ? 1u : 0u);) {
      // Going from the last match down keeps the smaller indices valid. With matches at 4, 7 and 9
      // and a value to set, 9 and 7 go and 4 is kept for the new text; without a value all three
      // go.
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(found[n]));
      // A line removed above the anchor moves the anchor's line up by one.
      if (anchor && *anchor > found[n]) --*anchor;
    }
    if (!value) continue;
    if (!found.empty()) {
      lines[found.front()].text = key + "=" + *value;
      anchor = found.front();
      continue;
    }
    if (!header) {
      // Without this, the new header would be glued to a last line that has no line ending.
      if (!lines.empty() && lines.back().end.empty()) lines.back().end = newline;
      lines.push_back({"[" + section + "]", newline});
      header = lines.size() - 1;
    }
    // With the header at 3 and two new keys, the first goes to 4 and the second to 5, so new keys
    // keep the order of entries.
    const std::size_t at = (anchor ? *anchor : *header) + 1;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), {key + "=" + *value, newline});
    // The new line may have landed after a last line without an ending, which now needs one.
    if (at == lines.size() - 1 && at > 0 && lines[at - 1].end.empty()) lines[at - 1].end = newline;
    anchor = at;
  }

  std::string after;
  for (const Line& line : lines) after += line.text + line.end;
  // Nothing changed, so the file is not touched; removing keys from a missing profile therefore
  // creates no file.
  if (after == before) return true;
  const std::string path = Path();
  std::error_code error;
  // This overload reports through error instead of throwing; the outcome that counts is that of
  // Open below.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  CFile file;
  if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite, errorText)) return false;
  file.Write(after.data(), static_cast<UINT>(after.size()));
  // Write gives no result, so success rests on Close, which also does the replacing.
  return file.Close(errorText) != FALSE;
}
