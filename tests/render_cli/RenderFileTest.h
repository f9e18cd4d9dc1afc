// kest-render's files as a user sees them: an output folder of each test's own, the outputs'
// old contents laid out in it, and kest-render run plainly or with the fault shim preloaded.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/FolderSnapshot.h"
#include "tests/support/RenderProcess.h"

class RenderFileTest : public ::testing::Test {
 public:
  // The output folder, as the shim compares it: with no link in its path.
  std::string OutDir() const { return m_root + "/out"; }
  QString OutPath(const std::string& name) const {
    return QString::fromStdString(OutDir() + "/" + name);
  }

 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_root = QDir(m_dir.path()).canonicalPath().toStdString();
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("out"));
  }

  std::string LogPath() const { return m_root + "/calls.log"; }

  // The test's environment with the shim preloaded, armed on the output folder by these
  // variables (KEST_FAULT_ and the rest of the name) and logging into LogPath().
  QProcessEnvironment ShimEnvironment(
      const std::vector<std::pair<QString, QString>>& variables) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString preload = env.value("LD_PRELOAD");
    env.insert("LD_PRELOAD",
               QStringLiteral(KEST_FAULT_SHIM) + (preload.isEmpty() ? "" : " ") + preload);
    // AddressSanitizer wants its runtime first among the preloaded libraries; the shim brings none.
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
    env.insert("KEST_FAULT_UNDER", QString::fromStdString(OutDir()));
    env.insert("KEST_FAULT_LOG", QString::fromStdString(LogPath()));
    for (const auto& [name, value] : variables) env.insert("KEST_FAULT_" + name, value);
    return env;
  }
  // How many calls to call the last shim run logged.
  long Logged(const std::string& call) const {
    std::ifstream in(LogPath());
    long n = 0;
    for (std::string line; std::getline(in, line);) n += line.starts_with(call + " ") ? 1 : 0;
    return n;
  }

  QTemporaryDir m_dir;
  std::string m_root;
};
