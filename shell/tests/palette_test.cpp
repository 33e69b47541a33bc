/*
 * Checks that a colour number from 0 to 15 gives its own fixed RGB value, and that a number
 * outside that range takes the colour of the fallback number, or black when the fallback is out of
 * range too.
 */
#include "shell/core/palette.h"

#include <gtest/gtest.h>

namespace qbx::shell {
namespace {

TEST(PaletteTest, KnownColoursAndOutOfRangeFallback) {
  struct Case {
    int n, fallback;
    Rgb expected;
  };
  for (const Case& c : {
           Case{0, 0, {0, 0, 0}},
           Case{7, 0, {192, 192, 192}},
           Case{8, 0, {128, 128, 128}},
           Case{12, 0, {255, 0, 0}},
           Case{15, 0, {255, 255, 255}},
           Case{16, 13, {255, 0, 255}},
           Case{-1, 11, {0, 255, 255}},
           Case{99, 99, {0, 0, 0}},
       }) {
    EXPECT_EQ(PaletteColor(c.n, c.fallback), c.expected) << c.n << " fallback " << c.fallback;
  }
  EXPECT_TRUE(IsPaletteColor(15));
  EXPECT_FALSE(IsPaletteColor(16));
  EXPECT_FALSE(IsPaletteColor(-1));
}

}  // namespace
}  // namespace qbx::shell
