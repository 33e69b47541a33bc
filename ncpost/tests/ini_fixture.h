#pragma once
// A fresh Windows folder (QBX_WINDOWS_DIR) for each test, holding WPOSTS.INI.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ncpost/core/machine_library.h"

namespace qbx::ncpost {

class IniFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "qbx-ncpost-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    ::setenv("QBX_WINDOWS_DIR", folder_.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    ::unsetenv("QBX_WINDOWS_DIR");
  }
  std::filesystem::path Library() const { return folder_ / kMachineLibraryFile; }
  void PutLibrary(const std::string& bytes) const {
    std::ofstream(Library(), std::ios::binary) << bytes;
  }
  std::string ReadLibrary() const {
    std::ifstream in(Library(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::filesystem::path folder_;
};

}  // namespace qbx::ncpost
