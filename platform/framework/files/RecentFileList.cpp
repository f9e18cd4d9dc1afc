// The recent-file list and its profile section.
#include "platform/framework/files/RecentFileList.h"

#include <algorithm>
#include <cstdio>

#include "platform/base/QuotedName.h"
#include "platform/framework/files/Profile.h"

namespace {

// A path that cannot stand on one line of the profile is not remembered.
bool Storable(const std::string& path) {
  // The profile keeps each entry on one key=value line, so a line break inside a path would split
  // the entry. Refusing the empty path also lets Listed drop the empty values that GetStrings
  // gives for missing keys.
  return !path.empty() && path.find_first_of("\r\n", 0) == std::string::npos &&
         path.find('\0') == std::string::npos;
}

bool Contains(const std::vector<std::string>& files, const std::string& path) {
  return std::find(files.begin(), files.end(), path) != files.end();
}

void Erase(std::vector<std::string>* files, const std::string& path) {
  files->erase(std::remove(files->begin(), files->end(), path), files->end());
}

// The list as the user meets it: each file once, and no more than size files.
std::vector<std::string> Listed(const std::vector<std::string>& files, std::size_t size) {
  std::vector<std::string> listed;
  for (const std::string& file : files) {
    // The size test comes before the push, so a size of 0 gives an empty list. A duplicate keeps
    // its first place: A, B, A gives A, B.
    if (listed.size() < size && Storable(file) && !Contains(listed, file)) listed.push_back(file);
  }
  return listed;
}

// The user learns why the list is not kept; the profile stays as it was.
void Report(const CProfile& profile, const std::string& why) {
  // The profile gives its reason once only; an empty one means it was already told.
  if (why.empty()) return;
  std::fprintf(stderr, "%s: %s; the recent-file list is not kept\n",
               QuotedName(profile.Name()).c_str(), why.c_str());
}

}  // namespace

// A negative size counts as 0: Add then ignores every path, EntryKeys gives no keys, and the later
// casts to size_t stay in range.
CRecentFileList::CRecentFileList(UINT nStart, const char* lpszSection, const char* lpszEntryFormat,
                                 int nSize)
    : m_nStart(nStart),
      m_strSection(lpszSection),
      m_strEntryFormat(lpszEntryFormat),
      m_nSize(std::max(nSize, 0)) {}

void CRecentFileList::Add(const std::string& pathName) {
  if (!Storable(pathName) || m_nSize == 0) return;
  Erase(&m_files, pathName);
  m_files.insert(m_files.begin(), pathName);
  if (static_cast<int>(m_files.size()) > m_nSize) m_files.resize(static_cast<size_t>(m_nSize));
  // m_added and m_removed hold the changes not yet written. A path stands in at most one of them,
  // because the latest Add or Remove takes it out of the other.
  Erase(&m_added, pathName);
  m_added.insert(m_added.begin(), pathName);
  if (static_cast<int>(m_added.size()) > m_nSize) m_added.resize(static_cast<size_t>(m_nSize));
  Erase(&m_removed, pathName);
}

void CRecentFileList::Remove(int nIndex) {
  if (nIndex < 0 || nIndex >= GetCount()) return;
  // A copy, because the erase below destroys the element it is read from.
  const std::string path = m_files[static_cast<size_t>(nIndex)];
  m_files.erase(m_files.begin() + nIndex);
  Erase(&m_added, path);
  if (!Contains(m_removed, path)) m_removed.push_back(path);
}

std::vector<std::string> CRecentFileList::EntryKeys() const {
  std::vector<std::string> keys;
  for (int i = 0; i < m_nSize; ++i) {
    std::string key = m_strEntryFormat;
    const std::size_t at = key.find("%d");
    if (at != std::string::npos) key.replace(at, 2, std::to_string(i + 1));
    keys.push_back(key);
  }
  return keys;
}

void CRecentFileList::ReadList(CProfile& profile) {
  // Changes not yet written are dropped here, and a failed read leaves the list empty.
  m_files.clear();
  m_added.clear();
  m_removed.clear();
  std::vector<std::string> values;
  if (std::string why; !profile.GetStrings(m_strSection, EntryKeys(), &values, &why)) {
    Report(profile, why);
    return;
  }
  m_files = Listed(values, static_cast<size_t>(m_nSize));
}

void CRecentFileList::WriteList(CProfile& profile) {
  if (m_added.empty() && m_removed.empty()) return;
  const std::vector<std::string> keys = EntryKeys();
  std::vector<std::string> merged;
  const auto merge = [&](const std::vector<std::string>& current) {
    // Added files go in front, so the size limit cuts older entries first. With size 3, C added
    // and A, B, C in the profile, the joined C, A, B, C becomes C, A, B.
    std::vector<std::string> files = m_added;
    for (const std::string& file : current) {
      if (!Contains(m_removed, file)) files.push_back(file);
    }
    merged = Listed(files, keys.size());
    // Every key of the list: those beyond its files go.
    CProfile::Entries entries;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      entries.emplace_back(keys[i], i < merged.size() ? std::optional(merged[i]) : std::nullopt);
    }
    return entries;
  };
  std::string why;
  // On failure m_added and m_removed stay as they are, so a later call tries the same changes
  // again.
  if (!profile.WriteStrings(m_strSection, keys, merge, &why)) return Report(profile, why);
  m_files = merged;
  m_added.clear();
  m_removed.clear();
}
