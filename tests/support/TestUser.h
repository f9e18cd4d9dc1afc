// TestUser: a user of the test's own, for what only someone other than the test's user shows
// (permission bits, owners, the link protection of sticky folders). Made with useradd under a
// name no other test takes, with no home and no login, and removed with userdel when it goes.
// Only root can make one; elsewhere Made() is false and WhyNot() says why, for GTEST_SKIP.
#pragma once

#include <sys/types.h>

#include <string>

class TestUser {
 public:
  TestUser();
  ~TestUser();
  TestUser(const TestUser&) = delete;
  TestUser& operator=(const TestUser&) = delete;

  bool Made() const { return m_bMade; }
  const std::string& WhyNot() const { return m_whyNot; }
  const std::string& Name() const { return m_name; }
  uid_t Uid() const { return m_uid; }
  gid_t Gid() const { return m_gid; }

  // In a child process: becomes this user, with its group only. Whether it could.
  bool Become() const;

 private:
  bool m_bMade = false;
  std::string m_whyNot;
  std::string m_name;
  uid_t m_uid = 0;
  gid_t m_gid = 0;
};
