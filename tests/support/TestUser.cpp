// TestUser: useradd and userdel as bounded programs; the account database read with getpwnam.
#include "tests/support/TestUser.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/support/BoundedChild.h"

// Gives a test an account of its own for as long as the object lives. The constructor runs useradd
// and reads the ids back with getpwnam, and the destructor runs userdel. m_bMade links the parts:
// it stays false on each early return, and then the destructor removes nothing and Become() fails.
TestUser::TestUser() {
  if (geteuid() != 0) {
    m_whyNot = "only root can add a user for the test";
    return;
  }
  if (access("/usr/sbin/useradd", X_OK) != 0) {
    m_whyNot = "no /usr/sbin/useradd";
    return;
  }
  static std::atomic<int> serial{0};
  // The process id separates test programs running side by side, and the serial separates users
  // within one: process 4242 makes kest-t4242-0, then kest-t4242-1.
  m_name = "kest-t" + std::to_string(getpid()) + "-" + std::to_string(serial++);
  // Another program may hold the account files' lock for a moment: useradd then fails at once.
  for (int attempt = 0; attempt < 10 && !m_bMade; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    m_bMade = RunProgram({"/usr/sbin/useradd", "--no-create-home", "--no-user-group", "--gid",
                          "nogroup", "--shell", "/usr/sbin/nologin", m_name}) == 0;
  }
  const passwd* user = m_bMade ? getpwnam(m_name.c_str()) : nullptr;
  if (user == nullptr) {
    m_whyNot = "useradd " + m_name + " failed";
    m_bMade = false;
    return;
  }
  m_uid = user->pw_uid;
  m_gid = user->pw_gid;
}

TestUser::~TestUser() {
  if (!m_bMade) return;
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (RunProgram({"/usr/sbin/userdel", m_name}) == 0) return;
  }
  ADD_FAILURE() << "userdel " << m_name << " failed: the user stays";
}

// The user id changes last, because setgroups and setgid need the root rights that setuid gives
// up.
bool TestUser::Become() const {
  return m_bMade && setgroups(0, nullptr) == 0 && setgid(m_gid) == 0 && setuid(m_uid) == 0;
}
