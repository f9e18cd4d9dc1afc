// ChildLimits: limits that the test's children inherit while the object lives: no core file
// from a crash, and no file larger than any of them writes.
#pragma once

#include <sys/resource.h>

#include <algorithm>

class ChildLimits {
 public:
  ChildLimits() {
    getrlimit(RLIMIT_CORE, &m_core);
    getrlimit(RLIMIT_FSIZE, &m_size);
    const rlimit noCore{0, m_core.rlim_max};
    const rlimit size{std::min<rlim_t>(kMaxFileBytes, m_size.rlim_max), m_size.rlim_max};
    setrlimit(RLIMIT_CORE, &noCore);
    setrlimit(RLIMIT_FSIZE, &size);
  }
  ~ChildLimits() {
    setrlimit(RLIMIT_CORE, &m_core);
    setrlimit(RLIMIT_FSIZE, &m_size);
  }
  ChildLimits(const ChildLimits&) = delete;
  ChildLimits& operator=(const ChildLimits&) = delete;

 private:
  static constexpr rlim_t kMaxFileBytes = 64 << 20;
  rlimit m_core{};
  rlimit m_size{};
};
