// AtomicFile on Linux: O_TMPFILE named through /proc/self/fd with linkat, renameat2 with
// RENAME_EXCHANGE or RENAME_NOREPLACE, fsync of the content and of the folder; what is half
// done recorded for the signal handler of PendingFiles.
#include "platform/base/AtomicFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <set>
#include <utility>

#include "platform/base/PendingFiles.h"
#include "platform/base/QuotedName.h"

namespace {

constexpr int kMaxLinks = 40;  // as many as the kernel follows in one name

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// How a kernel or file system without the rename asked for says so.
bool NoSuchRename(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

}  // namespace

std::string FileErrorText(int error) {
  switch (error) {
    case kErrorHardLinks:
      return "it has other hard links, which a new file would part from it";
    case kErrorOwner:
      return "it belongs to another user or group, which a new file could not keep";
    default:
      return std::strerror(error);
  }
}

std::string FileNoticeText(const FileNotice& notice) {
  const std::string why = std::strerror(notice.error);
  switch (notice.kind) {
    case FileNotice::kFolderNotSynced:
      return QuotedName(notice.path) + ": cannot sync the folder: " + why +
             "; the new files are in place, but a system crash now could still lose them";
    case FileNotice::kOldContentKept:
      return QuotedName(notice.path) + ": its old content stays in " + QuotedName(notice.kept) +
             ": " + why;
  }
  return why;
}

int ResolveLinks(const std::string& path, std::string* target) {
  std::string name = path;
  for (int hop = 0; hop <= kMaxLinks; ++hop) {
    struct stat info {};
    if (lstat(name.c_str(), &info) != 0) {
      if (errno != ENOENT) return errno;
      *target = name;
      return 0;
    }
    if (!S_ISLNK(info.st_mode)) {
      *target = name;
      return 0;
    }
    char text[PATH_MAX];
    const ssize_t n = readlink(name.c_str(), text, sizeof text);
    if (n < 0) return errno;
    if (n == 0 || n == sizeof text) return n == 0 ? ENOENT : ENAMETOOLONG;
    const std::string link(text, static_cast<std::size_t>(n));
    name = link.front() == '/' ? link : DirectoryOf(name) + "/" + link;
  }
  return ELOOP;
}

AtomicFile::~AtomicFile() { Abort(); }

int AtomicFile::Open(const std::string& path, bool bAnonymous) {
  Abort();
  m_nError = 0;
  if (path.empty()) return ENOENT;
  if (const int error = ResolveLinks(path, &m_target)) return error;
  if (m_target.back() == '/') return EISDIR;
  m_dir = DirectoryOf(m_target);
  struct stat resolved {};
  const bool bResolved = lstat(m_target.c_str(), &resolved) == 0;
  if (bResolved) {
    if (S_ISDIR(resolved.st_mode)) return EISDIR;
    // A device or a pipe cannot take a file's place; nor is it opened, which could block.
    if (!S_ISREG(resolved.st_mode)) return EINVAL;
  } else if (errno != ENOENT) {
    return errno;
  }
  // Whether the kernel would let the user write the file, asked of the kernel along the path
  // as given, without O_TRUNC, so that nothing changes yet.
  const int check = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (check < 0 && errno != ENOENT) return errno;
  m_bExists = check >= 0;
  struct stat info {};
  if (m_bExists) {
    const int error = fstat(check, &info) == 0 ? 0 : errno;
    close(check);
    if (error != 0) return error;
    // The file asked about must be the one replaced: not so when it changed meanwhile.
    if (!bResolved || info.st_dev != resolved.st_dev || info.st_ino != resolved.st_ino) {
      return EAGAIN;
    }
    if (info.st_nlink > 1) return kErrorHardLinks;
  }
  RemoveDeadWritersTemporaries(m_dir);

  // 0666 less the umask, as any new file gets; an existing target's mode is copied after.
  if (bAnonymous) {
    m_fd = open(m_dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    // Kernels and file systems without anonymous files say so in one of these ways.
    if (m_fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
    // It is named through /proc; without /proc it could never be named.
    struct stat proc {};
    if (m_fd >= 0 && lstat(("/proc/self/fd/" + std::to_string(m_fd)).c_str(), &proc) != 0) {
      close(std::exchange(m_fd, -1));
    }
  }
  while (m_fd < 0) {
    std::string temp = TempNameIn(m_dir);
    const int slot = TakePendingSlot();
    PendingLock lock;
    m_fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (m_fd >= 0) {
      SetPending(slot, Pending::kNewContent, temp, m_target);
      m_nSlot = slot;
      m_temp = std::move(temp);
      break;
    }
    const int error = errno;
    FreePendingSlot(slot);
    if (error != EEXIST) return error;
  }
  if (m_bExists) {
    // The owner first: a change of owner clears the set-id bits that the mode then restores.
    if (fchown(m_fd, info.st_uid, info.st_gid) != 0) {
      return Fail(errno == EPERM ? kErrorOwner : errno);
    }
    if (fchmod(m_fd, info.st_mode & 07777) != 0) return Fail(errno);
  }
  return 0;
}

int AtomicFile::Write(const void* data, std::size_t nBytes) {
  if (m_nError != 0) return m_nError;
  if (m_fd < 0 || m_bSynced) return m_nError = EBADF;
  const char* p = static_cast<const char*>(data);
  while (nBytes > 0) {
    const ssize_t n = write(m_fd, p, nBytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return m_nError = n < 0 ? errno : EIO;
    p += n;
    nBytes -= static_cast<std::size_t>(n);
  }
  return 0;
}

int AtomicFile::Sync() {
  if (m_nError != 0) return Fail(m_nError);
  if (m_bSynced) return 0;
  if (m_fd < 0) return EBADF;
  if (fsync(m_fd) != 0) return Fail(errno);
  m_bSynced = true;
  return 0;
}

int AtomicFile::Name() {
  // A name of its own only now: a process killed before leaves nothing behind.
  const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
  while (m_temp.empty()) {
    std::string temp = TempNameIn(m_dir);
    const int slot = TakePendingSlot();
    PendingLock lock;
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      SetPending(slot, Pending::kNewContent, temp, m_target);
      m_nSlot = slot;
      m_temp = std::move(temp);
      break;
    }
    const int error = errno;
    FreePendingSlot(slot);
    if (error != EEXIST) return error;
  }
  return 0;
}

int AtomicFile::Prepare() {
  if (m_bPrepared) return 0;
  if (const int error = Sync()) return error;
  if (const int error = Name()) return Fail(error);
  struct stat st {};
  if (fstat(m_fd, &st) != 0) return Fail(errno);
  m_newDev = st.st_dev;
  m_newIno = st.st_ino;
  if (close(std::exchange(m_fd, -1)) != 0) return Fail(errno);
  m_bPrepared = true;
  return 0;
}

int AtomicFile::Place(bool bRename) {
  PendingLock lock;
  const char* temp = m_temp.c_str();
  const char* target = m_target.c_str();
  if (m_bExists && !bRename) {
    if (renameat2(AT_FDCWD, temp, AT_FDCWD, target, RENAME_EXCHANGE) == 0) {
      SetPending(m_nSlot, Pending::kOldKept, m_temp, m_target);
      m_placed = Placed::kOldKept;
      return 0;
    }
    return NoSuchRename(errno) ? kNeedsRename : Fail(errno);
  }
  if (m_bExists) {
    if (rename(temp, target) != 0) return Fail(errno);
  } else if (renameat2(AT_FDCWD, temp, AT_FDCWD, target, RENAME_NOREPLACE) != 0) {
    // Without RENAME_NOREPLACE, a file that took the name meanwhile is replaced unchecked.
    if (!NoSuchRename(errno) || rename(temp, target) != 0) return Fail(errno);
  }
  m_placed = m_bExists ? Placed::kReplaced : Placed::kCreated;
  SetPending(m_nSlot, m_bExists ? Pending::kNone : Pending::kCreated, m_temp, m_target);
  m_temp.clear();
  return 0;
}

void AtomicFile::Undo(std::vector<FileNotice>& notices) {
  if (m_placed == Placed::kNo) return;
  const char* temp = m_temp.c_str();
  const char* target = m_target.c_str();
  struct stat st {};
  switch (m_placed) {
    case Placed::kOldKept:
      if (renameat2(AT_FDCWD, temp, AT_FDCWD, target, RENAME_EXCHANGE) == 0) {
        unlink(temp);
      } else {
        notices.push_back({FileNotice::kOldContentKept, m_target, m_temp, errno});
      }
      break;
    case Placed::kCreated:
      // Only the file put there: another may have taken the name since.
      if (lstat(target, &st) == 0 && st.st_dev == m_newDev && st.st_ino == m_newIno) {
        unlink(target);
      }
      break;
    case Placed::kReplaced:  // the old file is gone
    case Placed::kNo:
      break;
  }
  // The temporary name is gone, or holds the old content, which must stay.
  m_placed = Placed::kNo;
  m_temp.clear();
  FreePendingSlot(std::exchange(m_nSlot, -1));
}

void AtomicFile::Keep(std::vector<FileNotice>& notices) {
  if (m_placed == Placed::kOldKept && unlink(m_temp.c_str()) != 0) {
    notices.push_back({FileNotice::kOldContentKept, m_target, m_temp, errno});
  }
  m_placed = Placed::kNo;
  m_temp.clear();
  FreePendingSlot(std::exchange(m_nSlot, -1));
  m_bSynced = false;
  m_bPrepared = false;
}

int AtomicFile::Commit(std::vector<FileNotice>* notices) {
  AtomicGroup group({this});
  std::size_t failed = 0;
  if (const int error = group.Place(&failed, notices)) return error;
  std::vector<FileNotice> kept = group.Keep();
  if (notices != nullptr) notices->insert(notices->end(), kept.begin(), kept.end());
  return 0;
}

void AtomicFile::Abort() {
  if (m_placed != Placed::kNo) {
    std::vector<FileNotice> ignored;
    PendingLock lock;
    Undo(ignored);
  }
  if (m_fd >= 0) close(std::exchange(m_fd, -1));
  if (!m_temp.empty()) unlink(m_temp.c_str());
  m_temp.clear();
  FreePendingSlot(std::exchange(m_nSlot, -1));
  m_bSynced = false;
  m_bPrepared = false;
}

int AtomicFile::Fail(int error) {
  Abort();
  m_nError = error;
  return error;
}

AtomicGroup::~AtomicGroup() {
  if (m_bPlaced) Undo();
}

int AtomicGroup::Place(std::size_t* pFailed, std::vector<FileNotice>* notices) {
  const auto fail = [&](std::size_t i, int error) {
    *pFailed = i;
    const std::vector<FileNotice> undone = Undo();
    if (notices != nullptr) notices->insert(notices->end(), undone.begin(), undone.end());
    return error;
  };
  // Every content closed and named first: a failure there leaves every target untouched.
  for (std::size_t i = 0; i < m_files.size(); ++i) {
    if (const int error = m_files[i]->Prepare()) return fail(i, error);
  }
  m_bPlaced = true;
  // Those that cannot be swapped after every one that can, so that a failure among the swaps
  // still leaves every file as it was.
  std::vector<std::size_t> renamed;
  for (std::size_t i = 0; i < m_files.size(); ++i) {
    const int error = m_files[i]->Place(false);
    if (error == AtomicFile::kNeedsRename) {
      renamed.push_back(i);
    } else if (error != 0) {
      return fail(i, error);
    }
  }
  for (const std::size_t i : renamed) {
    if (const int error = m_files[i]->Place(true)) return fail(i, error);
  }
  return 0;
}

std::vector<FileNotice> AtomicGroup::Undo() {
  std::vector<FileNotice> notices;
  {
    PendingLock lock;
    for (auto file = m_files.rbegin(); file != m_files.rend(); ++file) (*file)->Undo(notices);
  }
  for (AtomicFile* file : m_files) file->Abort();
  m_bPlaced = false;
  return notices;
}

std::vector<FileNotice> AtomicGroup::Keep() {
  std::vector<FileNotice> notices;
  {
    PendingLock lock;
    for (AtomicFile* file : m_files) file->Keep(notices);
  }
  m_bPlaced = false;
  // The new names are only safe on disk once their folders are; a file system that cannot
  // sync a folder has nothing to sync.
  std::set<std::string> folders;
  for (const AtomicFile* file : m_files) folders.insert(file->m_dir);
  for (const std::string& folder : folders) {
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int error = dir < 0 ? errno : fsync(dir) == 0 ? 0 : errno;
    if (dir >= 0) close(dir);
    if (error != 0 && error != EINVAL) {
      notices.push_back({FileNotice::kFolderNotSynced, folder, std::string(), error});
    }
  }
  return notices;
}
