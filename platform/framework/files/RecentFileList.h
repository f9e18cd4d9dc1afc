// CRecentFileList: the most recently opened or saved files, newest first, kept in the
// profile's "Recent File List" section as File1 ... FileN and shown in the File menu. Other
// instances of the program keep theirs in the same profile: a write puts this list's changes on
// top of the list that the profile holds by then.
#pragma once

#include <string>
#include <vector>

#include "platform/base/AfxTypes.h"

class CProfile;

class CRecentFileList {
 public:
  CRecentFileList(UINT nStart, const char* lpszSection, const char* lpszEntryFormat, int nSize);

  int GetSize() const { return m_nSize; }
  int GetCount() const { return static_cast<int>(m_files.size()); }
  const std::string& operator[](int nIndex) const { return m_files[static_cast<size_t>(nIndex)]; }

  // Puts the path first, removing an older entry of it and the oldest beyond the size.
  void Add(const std::string& pathName);
  void Remove(int nIndex);

  void ReadList(CProfile& profile);
  // Writes the files added since the last write, newest first, over the profile's list as it is
  // now, less those removed since, and lists the result. Nothing changed, nothing is written.
  void WriteList(CProfile& profile);

 private:
  std::vector<std::string> EntryKeys() const;

  UINT m_nStart;
  std::string m_strSection;
  std::string m_strEntryFormat;
  int m_nSize;
  std::vector<std::string> m_files;
  // What changed since the last write.
  std::vector<std::string> m_added;  // newest first
  std::vector<std::string> m_removed;
};
