// AtomicFile: a file's new content, written beside it and put in its place whole, or not at
// all; AtomicGroup: several files put in place as one. The content goes to an anonymous file in
// the target's folder (O_TMPFILE), which gets a temporary name only once it is complete and
// synced; where the file system has no anonymous files, a named temporary takes its place from
// the start. Putting a file in place swaps it with the old one (RENAME_EXCHANGE), so the old
// file stays whole under the temporary name until the whole group is in, and a later failure,
// or SIGTERM, SIGINT, SIGHUP or SIGQUIT, swaps every file back. Where the file system cannot
// swap, the file is renamed over the old one, after every file that can be swapped, and cannot
// be taken back. A temporary name holds the writer's boot and process, so that a later writer
// in the folder removes those that a killed one left.
//
// An existing target is replaced only where the kernel would let the user open it for writing
// along the path given (permission bits, ACLs, read-only mounts, immutable files, the link
// protection of sticky folders), only if its owner and group can be kept, and only if it has no
// other hard link, which a new file would part from it. A symbolic link is written through: the
// link stays and the file it leads to is replaced, or created. The new file keeps the old one's
// mode. Every failure is an errno value, or one of the layer's own below, so that callers word
// it as the system does.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// The layer's own refusals, beside errno values.
constexpr int kErrorHardLinks = -1;  // the target has other hard links
constexpr int kErrorOwner = -2;      // the new file could not have the target's owner and group

// The words for an errno value or one of the layer's own.
std::string FileErrorText(int error);

// The file that writing to path replaces: path with its symbolic links followed, as many as the
// kernel follows (40), to a name that is not a link and need not exist. 0 or an errno value
// (ELOOP for a loop or a longer chain).
int ResolveLinks(const std::string& path, std::string* target);

// What went wrong once the files were in place: not a failure of the commit, since every file
// is the new one (or after an undo the old one), but something the user should hear of.
struct FileNotice {
  enum Kind {
    kFolderNotSynced,  // path: a folder whose new names a crash could still lose
    kOldContentKept,   // path: a target; kept: the name its old content stays under
  };
  Kind kind;
  std::string path;
  std::string kept;
  int error;
};

// The notice in words, names quoted for a terminal.
std::string FileNoticeText(const FileNotice& notice);

class AtomicFile {
 public:
  AtomicFile() = default;
  // A file not committed leaves no trace.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Starts the new content of path's target, which if it exists must be a regular file that
  // may be replaced. With bAnonymous false the content goes to a named temporary even where
  // anonymous files exist.
  int Open(const std::string& path, bool bAnonymous = true);
  // Appends bytes. The first failure stays: it is the result of every later call.
  int Write(const void* data, std::size_t nBytes);
  // Syncs the content, which stays anonymous; the target is still untouched.
  int Sync();
  // Syncs if need be, gives the content its temporary name and closes it; the target is still
  // untouched.
  int Prepare();
  // Puts this one file in place and syncs its folder: AtomicGroup's Place and Keep. A folder
  // that cannot be synced is a notice, not a failure.
  int Commit(std::vector<FileNotice>* notices = nullptr);
  // Drops the new content.
  void Abort();

  // The file that Commit replaces.
  const std::string& Target() const { return m_target; }

 private:
  friend class AtomicGroup;
  enum class Placed { kNo, kOldKept, kCreated, kReplaced };
  static constexpr int kNeedsRename = -100;  // Place: the file system cannot swap

  int Fail(int error);
  int Name();
  int Place(bool bRename);
  void Undo(std::vector<FileNotice>& notices);
  void Keep(std::vector<FileNotice>& notices);

  int m_fd = -1;
  int m_nError = 0;  // the first failure since Open
  bool m_bSynced = false;
  bool m_bPrepared = false;
  bool m_bExists = false;  // the target, when Open looked
  Placed m_placed = Placed::kNo;
  int m_nSlot = -1;  // the record that a signal handler reads
  dev_t m_newDev = 0;
  ino_t m_newIno = 0;
  std::string m_target;
  std::string m_dir;   // the target's folder
  std::string m_temp;  // the new content's name, and once swapped the old content's
};

// Files replaced as one: after Place every file is the new one and every old one is kept; Keep
// drops the old ones, Undo puts them back. A group neither kept nor undone is undone when it
// goes. A failure or signal during Place leaves every file as it was.
class AtomicGroup {
 public:
  explicit AtomicGroup(std::vector<AtomicFile*> files) : m_files(std::move(files)) {}
  ~AtomicGroup();
  AtomicGroup(const AtomicGroup&) = delete;
  AtomicGroup& operator=(const AtomicGroup&) = delete;

  // Prepares and puts every file in place. 0, or the failure and in *pFailed the index of the
  // file it concerns; nothing is replaced then, but for what notices say.
  int Place(std::size_t* pFailed, std::vector<FileNotice>* notices);
  // Puts every old file back: something after Place failed.
  std::vector<FileNotice> Undo();
  // Keeps the new files: drops the old ones and syncs the folders.
  std::vector<FileNotice> Keep();

 private:
  std::vector<AtomicFile*> m_files;
  bool m_bPlaced = false;
};
