// KernelSetting: a kernel setting under /proc/sys changed for the life of the object and put
// back after. Held under an flock of the setting's own file, so that two tests that change it
// at once wait for each other instead of putting back each other's value. Only root may change
// one, and only where /proc/sys is writable; elsewhere Set() is false and WhyNot() says why.
#pragma once

#include <string>

class KernelSetting {
 public:
  KernelSetting(std::string path, const std::string& value);
  ~KernelSetting();
  KernelSetting(const KernelSetting&) = delete;
  KernelSetting& operator=(const KernelSetting&) = delete;

  bool Set() const { return m_bSet; }
  const std::string& WhyNot() const { return m_whyNot; }

 private:
  std::string m_path;
  std::string m_old;
  std::string m_whyNot;
  int m_fd = -1;
  bool m_bSet = false;
};
