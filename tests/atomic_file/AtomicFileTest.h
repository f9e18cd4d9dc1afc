// The file layer's fixture: a temporary folder of each test's own, its files read and written
// directly, and each case run with the anonymous file and with the named temporary.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/base/AtomicFile.h"

class AtomicFileTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    char name[] = "/tmp/kest-atomic-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    m_dir = name;
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  bool Anonymous() const { return GetParam(); }
  std::string In(const std::string& name) const { return m_dir + "/" + name; }
  // Every name in the folder, hidden ones included.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // Replaces path with bytes through the layer; 0 or the first error.
  int Replace(const std::string& path, const std::string& bytes) const {
    AtomicFile file;
    if (const int error = file.Open(path, Anonymous())) return error;
    if (const int error = file.Write(bytes.data(), bytes.size())) return error;
    return file.Commit();
  }

  std::string m_dir;
};
