/*
 * Puts exact bytes on disk and reads them back, so tests can compare a file byte for byte.
 */
#pragma once
// A fresh folder per test and small file helpers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/testing/temp_folder.h"

namespace qbx::spreadsheet::files::test {

using TempFolder = qbx::tests::TempFolder;

inline void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
  // Binary mode keeps CR LF unchanged; the temporary stream closes at the semicolon, so the bytes
  // can be read back at once.
  std::ofstream(p, std::ios::binary) << bytes;
}
inline std::string ReadBytes(const std::filesystem::path& p) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace qbx::spreadsheet::files::test
