// The recent-file list and its profile section.
#include "platform/framework/files/RecentFileList.h"

#include <algorithm>
#include <cstdio>

#include "platform/base/QuotedName.h"
#include "platform/framework/files/Profile.h"

namespace {

// A path that cannot stand on one line of the profile is not remembered.
bool Storable(const std::string& path) {
  return !path.empty() && path.find_first_of("\r\n", 0) == std::string::npos &&
         path.find('\0') == std::string::npos;
}

}  // namespace

CRecentFileList::CRecentFileList(UINT nStart, const char* lpszSection, const char* lpszEntryFormat,
                                 int nSize)
    : m_nStart(nStart),
      m_strSection(lpszSection),
      m_strEntryFormat(lpszEntryFormat),
      m_nSize(std::max(nSize, 0)) {}

void CRecentFileList::Add(const std::string& pathName) {
  if (!Storable(pathName) || m_nSize == 0) return;
  m_files.erase(std::remove(m_files.begin(), m_files.end(), pathName), m_files.end());
  m_files.insert(m_files.begin(), pathName);
  if (static_cast<int>(m_files.size()) > m_nSize) m_files.resize(static_cast<size_t>(m_nSize));
}

void CRecentFileList::Remove(int nIndex) {
  if (nIndex >= 0 && nIndex < GetCount()) m_files.erase(m_files.begin() + nIndex);
}

std::string CRecentFileList::EntryKey(int nIndex) const {
  std::string key = m_strEntryFormat;
  const std::size_t at = key.find("%d");
  if (at != std::string::npos) key.replace(at, 2, std::to_string(nIndex + 1));
  return key;
}

void CRecentFileList::ReadList(const CProfile& profile) {
  m_files.clear();
  for (int i = 0; i < m_nSize; ++i) {
    const std::string value = profile.GetString(m_strSection, EntryKey(i));
    if (Storable(value) && std::find(m_files.begin(), m_files.end(), value) == m_files.end()) {
      m_files.push_back(value);
    }
  }
}

void CRecentFileList::WriteList(const CProfile& profile) const {
  // Every key of the list: those beyond its files go.
  std::vector<std::pair<std::string, std::optional<std::string>>> entries;
  for (int i = 0; i < m_nSize; ++i) {
    std::optional<std::string> file;
    if (i < GetCount()) file = m_files[static_cast<size_t>(i)];
    entries.emplace_back(EntryKey(i), file);
  }
  // The old profile stays whole then; the user learns why the list did not keep.
  if (std::string why; !profile.WriteStrings(m_strSection, entries, &why)) {
    std::fprintf(stderr, "%s: %s; the recent-file list is not kept\n",
                 QuotedName(profile.Path()).c_str(), why.c_str());
  }
}
