// The records live in fixed storage, since a handler may only read what is already in place,
// and one lock-free flag keeps a handler and a change on disk apart.
#include "platform/base/PendingFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fstream>
#include <mutex>
#include <random>
#include <set>

namespace {

constexpr int kSlots = 16;
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

struct Record {
  char temp[PATH_MAX];
  char target[PATH_MAX];
  volatile std::sig_atomic_t state;
};
Record g_records[kSlots];
std::atomic<bool> g_taken[kSlots];
// Held by a change on disk with its record, and by the handler from its start to the end.
std::atomic<bool> g_lock{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the handler takes the lock");

void Lock() {
  while (g_lock.exchange(true, std::memory_order_acquire)) sched_yield();
}

// Puts back what the records say is half done, then ends the process as the signal would have.
extern "C" void UndoPendingAndDie(int sig) {
  Lock();
  for (Record& r : g_records) {
    switch (static_cast<Pending>(r.state)) {
      case Pending::kNewContent:
        unlink(r.temp);
        break;
      case Pending::kOldKept:
        if (renameat2(AT_FDCWD, r.temp, AT_FDCWD, r.target, RENAME_EXCHANGE) == 0) unlink(r.temp);
        break;
      case Pending::kCreated:
        unlink(r.target);
        break;
      case Pending::kNone:
        break;
    }
  }
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(sig, &standard, nullptr);
  raise(sig);
}

// Only signals that would end the process anyway: a handler the program set stays its own, and
// an ignored signal stays ignored.
void InstallHandler() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction action {};
    action.sa_handler = UndoPendingAndDie;
    sigemptyset(&action.sa_mask);
    for (int sig : kEndingSignals) sigaddset(&action.sa_mask, sig);
    for (int sig : kEndingSignals) {
      struct sigaction old {};
      if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
      sigaction(sig, &action, nullptr);
    }
  });
}

// This boot's id as 32 hex digits, or empty where the kernel does not say.
const std::string& BootId() {
  static const std::string id = [] {
    std::ifstream in("/proc/sys/kernel/random/boot_id");
    std::string text;
    std::getline(in, text);
    std::string hex;
    for (char c : text) {
      if (std::isxdigit(static_cast<unsigned char>(c)) != 0) hex += c;
    }
    return hex.size() == 32 ? hex : std::string();
  }();
  return id;
}

// The inode of this process's PID namespace: PIDs are told apart only within one.
unsigned long PidNamespace() {
  static const unsigned long ns = [] {
    struct stat st {};
    return stat("/proc/self/ns/pid", &st) == 0 ? static_cast<unsigned long>(st.st_ino) : 0ul;
  }();
  return ns;
}

bool AllDigits(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// Whether name is a temporary whose writer is dead.
bool WriterIsDead(const std::string& name) {
  static const std::string prefix = ".kest-";
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  const std::string rest = name.substr(prefix.size());
  const auto dash1 = rest.find('-');
  const auto dash2 = rest.find('-', dash1 + 1);
  const auto dash3 = rest.find('-', dash2 + 1);
  if (dash1 != 32 || dash2 == std::string::npos || dash3 == std::string::npos) return false;
  const std::string boot = rest.substr(0, dash1);
  const std::string ns = rest.substr(dash1 + 1, dash2 - dash1 - 1);
  const std::string pid = rest.substr(dash2 + 1, dash3 - dash2 - 1);
  const std::string letters = rest.substr(dash3 + 1);
  if (boot.find_first_not_of("0123456789abcdef") != std::string::npos || !AllDigits(ns) ||
      !AllDigits(pid) || pid.size() > 9 || letters.size() != 6) {
    return false;
  }
  if (BootId().empty()) return false;
  if (boot != BootId()) return true;
  if (ns != std::to_string(PidNamespace())) return false;
  return kill(static_cast<pid_t>(std::stoi(pid)), 0) != 0 && errno == ESRCH;
}

}  // namespace

int TakePendingSlot() {
  InstallHandler();
  for (int i = 0; i < kSlots; ++i) {
    if (!g_taken[i].exchange(true)) return i;
  }
  return -1;
}

void FreePendingSlot(int nSlot) {
  if (nSlot < 0) return;
  g_records[nSlot].state = static_cast<std::sig_atomic_t>(Pending::kNone);
  g_taken[nSlot].store(false);
}

void SetPending(int nSlot, Pending state, const std::string& temp, const std::string& target) {
  if (nSlot < 0) return;
  Record& r = g_records[nSlot];
  if (temp.size() >= sizeof r.temp || target.size() >= sizeof r.target) {
    r.state = static_cast<std::sig_atomic_t>(Pending::kNone);
    return;
  }
  std::memcpy(r.temp, temp.c_str(), temp.size() + 1);
  std::memcpy(r.target, target.c_str(), target.size() + 1);
  r.state = static_cast<std::sig_atomic_t>(state);
}

PendingLock::PendingLock() {
  sigset_t ending;
  sigemptyset(&ending);
  for (int sig : kEndingSignals) sigaddset(&ending, sig);
  pthread_sigmask(SIG_BLOCK, &ending, &m_mask);
  Lock();
}

PendingLock::~PendingLock() {
  g_lock.store(false, std::memory_order_release);
  pthread_sigmask(SIG_SETMASK, &m_mask, nullptr);
}

std::string TempNameIn(const std::string& dir) {
  static const char kLetters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<int> pick(0, sizeof kLetters - 2);
  const std::string boot = BootId().empty() ? std::string(32, '0') : BootId();
  std::string name = dir + "/.kest-" + boot + "-" + std::to_string(PidNamespace()) + "-" +
                     std::to_string(getpid()) + "-";
  for (int i = 0; i < 6; ++i) name += kLetters[pick(random)];
  return name;
}

void RemoveDeadWritersTemporaries(const std::string& dir) {
  static std::mutex mutex;
  static std::set<std::string> done;
  {
    const std::lock_guard<std::mutex> guard(mutex);
    if (!done.insert(dir).second) return;
  }
  DIR* folder = opendir(dir.c_str());
  if (folder == nullptr) return;
  const int fd = dirfd(folder);
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    struct stat st {};
    if (!WriterIsDead(name) || fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode)) {
      continue;
    }
    unlinkat(fd, name.c_str(), 0);
  }
  closedir(folder);
}
