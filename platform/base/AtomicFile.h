// AtomicFile: a file's new content, written beside it and put in its place whole, or not at
// all. The content goes to an anonymous file in the target's folder (O_TMPFILE), which gets a
// short name only once it is complete and synced, and that name is renamed over the target at
// once; so an interrupted writer, even one killed outright, leaves no file behind. Where the
// file system has no anonymous files, a named temporary of fixed length (".kest-" and six
// characters) takes its place from the start. A symbolic link is written through: the link
// stays and the file it leads to is replaced, or created when it does not exist yet. The new
// file keeps the mode and, where the process may give it, the owner of the one it replaces.
// Every failure is an errno value, so that callers word it as the system does.
#pragma once

#include <cstddef>
#include <string>

// The file that writing to path replaces: path with its symbolic links followed, however many,
// to a name that is not a link and need not exist. 0 or an errno value (ELOOP for a loop).
int ResolveLinks(const std::string& path, std::string* target);

class AtomicFile {
 public:
  AtomicFile() = default;
  // A file not committed leaves no trace.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Starts the new content of path's target; an existing target must be a regular file. With
  // bAnonymous false the content goes to a named temporary even where anonymous files exist.
  int Open(const std::string& path, bool bAnonymous = true);
  // Appends bytes. The first failure stays: it is the result of every later call.
  int Write(const void* data, std::size_t nBytes);
  // Syncs the content, which stays anonymous; the target is still untouched.
  int Sync();
  // Syncs if need be and gives the content its temporary name, for a Commit that follows at
  // once; the target is still untouched.
  int Prepare();
  // Prepares if need be, renames the new file over the target and syncs the folder. On a
  // failure before the rename nothing is left and the target is as it was.
  int Commit();
  // Drops the new content.
  void Abort();

  // The file that Commit replaces.
  const std::string& Target() const { return m_target; }

 private:
  int Fail(int error);

  int m_fd = -1;
  int m_nError = 0;  // the first failure since Open
  bool m_bSynced = false;
  bool m_bPrepared = false;
  int m_nSlot = -1;  // the temporary name's place in the clean-up on signals
  std::string m_target;
  std::string m_dir;   // the target's folder
  std::string m_temp;  // the content's name while it has one
};
