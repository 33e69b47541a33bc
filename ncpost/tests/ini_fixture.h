/*
 * Points the library code at a temporary folder through an environment variable, so a test can
 * store raw library bytes and read them back. No library exists until the test writes one.
 */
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
#include "platform/testing/temp_folder.h"

namespace qbx::ncpost {

class IniFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("QBX_WINDOWS_DIR", folder_.c_str(), 1);
  }
  void TearDown() override {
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

  // Must stay above folder_: members initialise in declaration order, and folder_ takes its value
  // from temp_.Path().
  qbx::tests::TempFolder temp_{"qbx-ncpost"};
  std::filesystem::path folder_ = temp_.Path();
};

}  // namespace qbx::ncpost
