// KernelSetting: read, locked, written and written back through one descriptor.
#include "tests/support/KernelSetting.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Writes a new value into the setting's file on construction and the old bytes back on
// destruction, all at offset 0 of one descriptor. The flock belongs to that open descriptor, so it
// lasts from before the old value is read until the destructor closes it.
bool WriteAll(int fd, const std::string& text) {
  return pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
}

}  // namespace

KernelSetting::KernelSetting(std::string path, const std::string& value) : m_path(std::move(path)) {
  m_fd = open(m_path.c_str(), O_RDWR | O_CLOEXEC);
  if (m_fd < 0) {
    m_whyNot = m_path + " cannot be changed here: " + std::strerror(errno);
    return;
  }
  // Waits for another test's change to end; tests that change it are short.
  if (flock(m_fd, LOCK_EX) != 0) {
    m_whyNot = m_path + " cannot be locked: " + std::strerror(errno);
    return;
  }
  char old[64];
  const ssize_t n = pread(m_fd, old, sizeof old, 0);
  if (n <= 0) {
    m_whyNot = m_path + " cannot be read";
    return;
  }
  m_old.assign(old, static_cast<std::size_t>(n));
  if (!WriteAll(m_fd, value)) {
    m_whyNot = m_path + " cannot be written: " + std::strerror(errno);
    return;
  }
  // An early return above leaves this false, and the destructor then writes nothing back.
  m_bSet = true;
}

KernelSetting::~KernelSetting() {
  if (m_bSet && !WriteAll(m_fd, m_old)) {
    ADD_FAILURE() << m_path << " could not be put back to " << m_old;
  }
  // Closing gives up the flock, so it must come after the write: the next test to get the lock
  // then saves the restored value as its old one.
  if (m_fd >= 0) close(m_fd);
}
