// FolderSnapshot: every name in a folder as the user sees it (type, mode, owner, a file's bytes,
// a link's text): what a failed write must leave exactly as it was, and a successful one change
// only where it wrote.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <map>
#include <ostream>
#include <set>
#include <string>

struct FolderEntry {
  mode_t mode = 0;  // type and permission bits
  uid_t uid = 0;
  gid_t gid = 0;
  std::string bytes;  // a file's content, a link's text
  bool operator==(const FolderEntry&) const = default;
};
// Entries as a test lays them out, the test's own user owning them unless told otherwise.
FolderEntry FileEntry(const std::string& bytes, mode_t mode, uid_t uid = getuid(),
                      gid_t gid = getgid());
FolderEntry LinkEntry(const std::string& text, uid_t uid = getuid(), gid_t gid = getgid());
FolderEntry FolderEntryOf(mode_t mode, uid_t uid = getuid(), gid_t gid = getgid());

// For test failures: the mode in octal, the owner, the first bytes.
void PrintTo(const FolderEntry& entry, std::ostream* out);
// By the path below the folder.
using FolderSnapshot = std::map<std::string, FolderEntry>;

// Everything in dir and below, hidden names included.
FolderSnapshot SnapshotOf(const std::string& dir);
// Makes dir hold exactly the snapshot: what else it holds goes.
void RestoreSnapshot(const std::string& dir, const FolderSnapshot& snapshot);
// The names that are the file layer's temporaries (".kest-…").
std::set<std::string> TemporariesIn(const FolderSnapshot& snapshot);
// The snapshot without those names.
FolderSnapshot WithoutTemporaries(const FolderSnapshot& snapshot);
// The differences, one line each, for a failure message.
std::string Differences(const FolderSnapshot& want, const FolderSnapshot& got);
