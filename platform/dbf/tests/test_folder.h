#pragma once
// File helpers of the table tests; their folders are platform/testing's TempFolder.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/testing/temp_folder.h"

namespace qbx::dbf::testing {

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace qbx::dbf::testing
