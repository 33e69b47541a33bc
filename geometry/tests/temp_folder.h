#pragma once
// A fresh folder of a test's own under the temporary folder, so tests that
// run at the same time never share a path.
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

namespace qbx::geometry::testing {

// Makes "<prefix>-<process>-<random>" under the temporary folder.
inline std::filesystem::path MakeTempFolder(const std::string& prefix) {
  std::random_device rd;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace qbx::geometry::testing
