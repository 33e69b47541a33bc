// The engraving fonts the chr fuzz target started from and every font it has
// found fault with, engraved again through the same check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "geometry/core/engraving_sanity.h"

namespace qbx::geometry {
namespace {

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(EngravingFontReplay, SeedsAndFoundFontsEngraveSoundly) {
  static Drawing drawing;
  int files = 0;
  for (const char* folder : {CHR_CORPUS, CHR_REGRESSIONS}) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (!entry.is_regular_file() || entry.path().filename() == ".keep") continue;
      SCOPED_TRACE(entry.path().string());
      ++files;
      EXPECT_EQ(EngravingFontFault(drawing, ReadBytes(entry.path())), "");
    }
  }
  EXPECT_GE(files, 10);
}

// The check engraves for real: with the shipped font the drawing ends up
// holding the text's strokes.
TEST(EngravingFontReplay, TheShippedFontLeavesTheTextsStrokes) {
  static Drawing drawing;
  ASSERT_EQ(EngravingFontFault(drawing, ReadBytes(std::filesystem::path(CHR_CORPUS) / "SIMP.CHR")), "");
  int lines = 0;
  for (int slot = 1; slot <= kTableSlots; ++slot) {
    if (drawing.Entities[slot].Kind == entity_kind::kLine) ++lines;
  }
  EXPECT_GT(lines, 100);
}

}  // namespace
}  // namespace qbx::geometry
