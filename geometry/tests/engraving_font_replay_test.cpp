// The engraving fonts the chr fuzz target started from and every font it has
// found fault with, engraved again through the same check.
#include <filesystem>
#include <string>

#include "geometry/core/engraving_sanity.h"
#include "geometry/tests/test_support.h"

namespace qbx::geometry::testing {
namespace {

class EngravingFontReplay : public GeometryTest {};

TEST_F(EngravingFontReplay, SeedsAndFoundFontsEngraveSoundly) {
  int files = 0;
  for (const char* folder : {CHR_CORPUS, CHR_REGRESSIONS}) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (!entry.is_regular_file() || entry.path().filename() == ".keep") continue;
      SCOPED_TRACE(entry.path().string());
      ++files;
      EXPECT_EQ(EngravingFontFault(D(), ReadBytes(entry.path())), "");
    }
  }
  EXPECT_GE(files, 10);
}

// The check engraves for real: with the shipped font the drawing ends up
// holding the text's strokes.
TEST_F(EngravingFontReplay, TheShippedFontLeavesTheTextsStrokes) {
  ASSERT_EQ(EngravingFontFault(D(), ReadBytes(std::filesystem::path(CHR_CORPUS) / "SIMP.CHR")), "");
  int lines = 0;
  for (int slot = 1; slot <= kTableSlots; ++slot) {
    if (D().Entities[slot].Kind == entity_kind::kLine) ++lines;
  }
  EXPECT_GT(lines, 100);
}

}  // namespace
}  // namespace qbx::geometry::testing
