// FolderSnapshot: lstat and readlink, and the files read whole.
#include "tests/support/FolderSnapshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Turns a folder tree into a sorted map from relative path to mode, owner and content, writes such
// a map back to disk, and compares two maps as text. For folders, links and regular files,
// RestoreSnapshot puts back what SnapshotOf reads; times and hard links are not kept. The entry
// makers build the same values by hand, so that a map laid out in a test can be compared with one
// read from disk. The filters for temporaries work on the map's names and leave the disk alone.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Only the last part of the path counts: "sub/.kest-1" is a temporary, ".kest-1/file" is not.
bool IsTemporary(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return path.compare(slash == std::string::npos ? 0 : slash + 1, 6, ".kest-") == 0;
}

std::string Describe(const FolderEntry& e) {
  std::ostringstream out;
  // A file of mode 0644 that holds abc gives: 100644 1000:1000 "abc" (3 bytes).
  out << std::oct << e.mode << std::dec << " " << e.uid << ":" << e.gid << " \""
      << e.bytes.substr(0, 40) << (e.bytes.size() > 40 ? "…" : "") << "\" (" << e.bytes.size()
      << " bytes)";
  return out.str();
}

}  // namespace

FolderEntry FileEntry(const std::string& bytes, mode_t mode, uid_t uid, gid_t gid) {
  return {static_cast<mode_t>(S_IFREG | mode), uid, gid, bytes};
}

FolderEntry LinkEntry(const std::string& text, uid_t uid, gid_t gid) {
  // Linux reports mode 0777 for a symbolic link whatever its target's mode is, so this equals what
  // lstat gives.
  return {S_IFLNK | 0777, uid, gid, text};
}

FolderEntry FolderEntryOf(mode_t mode, uid_t uid, gid_t gid) {
  return {static_cast<mode_t>(S_IFDIR | mode), uid, gid, {}};
}

void PrintTo(const FolderEntry& entry, std::ostream* out) { *out << Describe(entry); }

FolderSnapshot SnapshotOf(const std::string& dir) {
  FolderSnapshot snapshot;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    const std::string path = entry.path().string();
    struct stat st {};
    // lstat describes a link itself, not its target. A name that went away since the iterator saw
    // it is left out.
    if (lstat(path.c_str(), &st) != 0) continue;
    FolderEntry e{st.st_mode, st.st_uid, st.st_gid, {}};
    if (S_ISLNK(st.st_mode)) e.bytes = fs::read_symlink(path).string();
    if (S_ISREG(st.st_mode)) e.bytes = ReadAll(path);
    // dir must come without a trailing slash: below "/tmp/a", the path "/tmp/a/b/c" is cut after 7
    // characters to "b/c".
    snapshot[path.substr(dir.size() + 1)] = e;
  }
  return snapshot;
}

void RestoreSnapshot(const std::string& dir, const FolderSnapshot& snapshot) {
  for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
  // A folder's name sorts before the names inside it.
  for (const auto& [name, e] : snapshot) {
    const std::string path = dir + "/" + name;
    if (S_ISDIR(e.mode)) {
      fs::create_directory(path);
    } else if (S_ISLNK(e.mode)) {
      fs::create_symlink(e.bytes, path);
    } else {
      // The stream is a temporary, closed at the end of this statement, so the bytes are written
      // before owner and mode are set.
      std::ofstream(path, std::ios::binary) << e.bytes;
    }
    // The owner comes first, since a change of owner can clear the set-user-ID and set-group-ID
    // bits that chmod then sets. Links get no chmod, which would follow them to their target.
    if (lchown(path.c_str(), e.uid, e.gid) != 0 ||
        (!S_ISLNK(e.mode) && chmod(path.c_str(), e.mode & 07777) != 0)) {
      throw std::runtime_error("cannot restore " + path);
    }
  }
}

std::set<std::string> TemporariesIn(const FolderSnapshot& snapshot) {
  std::set<std::string> names;
  for (const auto& [name, e] : snapshot) {
    if (IsTemporary(name)) names.insert(name);
  }
  return names;
}

FolderSnapshot WithoutTemporaries(const FolderSnapshot& snapshot) {
  FolderSnapshot kept;
  for (const auto& [name, e] : snapshot) {
    if (!IsTemporary(name)) kept[name] = e;
  }
  return kept;
}

std::string Differences(const FolderSnapshot& want, const FolderSnapshot& got) {
  std::ostringstream out;
  // This pass finds names that are missing or changed, the next one names only got has; equal
  // snapshots give an empty string.
  for (const auto& [name, e] : want) {
    const auto it = got.find(name);
    if (it == got.end()) {
      out << "  " << name << ": missing\n";
    } else if (!(it->second == e)) {
      out << "  " << name << ": " << Describe(it->second) << ", not " << Describe(e) << "\n";
    }
  }
  for (const auto& [name, e] : got) {
    if (want.count(name) == 0) out << "  " << name << ": there, " << Describe(e) << "\n";
  }
  return out.str();
}
