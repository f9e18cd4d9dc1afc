// The file layer's names on disk that are not settled yet: a record for the handler of the
// signals that end a process, which undoes what is half done, and the temporary names, which
// say whose they are so that a later writer can remove those whose writer is dead.
#pragma once

#include <signal.h>

#include <string>

enum class Pending {
  kNone,
  kNewContent,  // the temporary name holds new content, not in place
  kOldKept,     // the target holds the new content, the temporary name the old
  kCreated,     // the target is new and had no old content
};

// A record, or -1 when all are taken (the file is then not undone on a signal).
int TakePendingSlot();
// Forgets the record: what it named is gone, or is to stay as it is.
void FreePendingSlot(int nSlot);
// Only inside a PendingLock, so that the handler sees the files on disk and the record agree.
void SetPending(int nSlot, Pending state, const std::string& temp, const std::string& target);

// While it lives, the ending signals wait in this thread and a handler in another waits for it:
// one change on disk and its record, or a group of them, happen whole.
class PendingLock {
 public:
  PendingLock();
  ~PendingLock();
  PendingLock(const PendingLock&) = delete;
  PendingLock& operator=(const PendingLock&) = delete;

 private:
  sigset_t m_mask;  // the thread's before
};

// A name for a new temporary in dir: ".kest-", the boot id (32 hex digits), the PID namespace,
// the PID and six random letters or digits, joined by "-".
std::string TempNameIn(const std::string& dir);

// Removes, once per folder and process, the temporaries in dir whose writer is dead: written
// in an earlier boot, or in this one by a process of this PID namespace that no longer runs.
// A writer in another PID namespace cannot be told dead, and its temporaries stay.
void RemoveDeadWritersTemporaries(const std::string& dir);
