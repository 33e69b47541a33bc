// The tables of the library-report calculators, headless.
#include "calculators/core/library_calculators.h"

#include <gtest/gtest.h>

#include <cstring>

namespace qbx::calculators {
namespace {

// The tests run tables of status codes and texts through the library-report helpers and compare
// the texts exactly. A warning function returns null where the report may be shown, and which
// codes do so differs: ThreadWarning warns on 0, while PolygonWarning warns on both 1 and -1. The
// later tests check the scan of typed numbers and then the thread, pipe and gear helpers. They
// share no state and can run in any order.
TEST(LibraryCalculators, EveryStatusHasItsWarningOrIsAReport) {
  struct Case {
    const char* (*warning)(int32_t);
    int32_t status;
    const char* expected;  // null: the report is shown
  };
  const Case cases[] = {
      {TriangleWarning, 0, nullptr},
      {TriangleWarning, -1, nullptr},  // 0 or less: solved
      {TriangleWarning, 1, "Error, At least one side must be given"},
      {TriangleWarning, 2, "Error, Less than 3 numbers entered"},
      {TriangleWarning, 3, "Error, Bad Sides"},
      {TriangleWarning, 4, "Error, Bad Angles"},
      {TriangleWarning, 5, "Error, Data Does Not Form a Valid Triangle"},
      {ThreadWarning, -1, nullptr},
      {ThreadWarning, 1, nullptr},  // any status but 0 is a report
      {ThreadWarning, 0, "TPI, Pitch, Major Dia, or Percent cannot be Zero"},
      {GearWarning, 0, nullptr},
      {GearWarning, 1, "Circular or Diameteral Pitch Cannot Be Zero"},
      {GearWarning, 2, "Pressure Angle cannot be Zero"},
      {GearWarning, 3, "Number of Teeth Must be Greater Than One"},
      {PolygonWarning, 0, nullptr},
      {PolygonWarning, 1, "Stock Diameter or Across Flats cannot be Zero"},
      {PolygonWarning, -1, "Number of sides Less than 3, or Length of sides cannot be Zero"},
  };
  for (const Case& c : cases) {
    const char* got = c.warning(c.status);
    if (c.expected == nullptr) {
      EXPECT_EQ(got, nullptr) << c.status;
    } else {
      ASSERT_NE(got, nullptr) << c.expected;
      EXPECT_STREQ(got, c.expected);
    }
  }
}

TEST(LibraryCalculators, PlainNumbersHoldNothingMore) {
  struct Case {
    const char* text;
    bool more;
  };
  // Spaces are skipped even between digits, so "1 6" passes as one number, and a text with no
  // number in it, such as "abc" or "-", holds nothing more. In "2E" the exponent lacks its digits,
  // so the letter counts as left over.
  for (const Case& c : {Case{"16", false}, Case{" 16 ", false}, Case{"1 6", false},
                        Case{"-14.5", false}, Case{"2E1", false}, Case{"2d1", false},
                        Case{"", false}, Case{"abc", false}, Case{"-", false}, Case{".", false},
                        Case{"16x", true}, Case{"1/2", true}, Case{"16 16x", true},
                        Case{"2E", true}, Case{"2e+", true}, Case{"1.5.", true},
                        Case{"14,5", true}}) {
    EXPECT_EQ(HoldsMoreThanANumber(c.text), c.more) << '"' << c.text << '"';
  }
}

TEST(LibraryCalculators, ThreadTablesAndCouplings) {
  EXPECT_EQ(ThreadTypeNames()[7], "L\xf6wenherz");
  EXPECT_EQ(ThreadTypeNames()[kPipeThreadType - 1], "American Standard Pipe Thread");
  EXPECT_EQ(PipeSizeNames()[23], "24 OD");
  EXPECT_NEAR(WireFactor(kButtressType), 0.604184, 5e-7);
  // The text is the pitch times the wire factor: 0.0625 x 0.604184 = 0.0377615, printed to six
  // decimals.
  EXPECT_EQ(WireSizeText(0.0625, kButtressType), "0.037762");
  EXPECT_EQ(WireSizeText(0.0625, 1), "0.036084");
  for (int position : {0, 11, 24, 25}) EXPECT_EQ(PipeThreadsPerInch(position), 8) << position;
  EXPECT_EQ(PipeTpiText(27), "27.0");
  EXPECT_EQ(PipeTpiText(11.5), "11.5");
  EXPECT_EQ(PipePitchText(27), "0.037037");
  EXPECT_EQ(TpiFromPitchText(0.05), "20.0");
  // The cut-off works on the magnitude and lies between 0.00004 and 0.00005, so a negative value
  // can still couple.
  EXPECT_FALSE(CouplesFrom(0.00004));
  EXPECT_TRUE(CouplesFrom(-0.00005));
  // The two pitches are linked by pi, so 8 gives pi / 8 = 0.392699, and 0 gives 0 instead of a
  // division by zero.
  EXPECT_EQ(OtherGearPitch(0), 0);
  EXPECT_EQ(OtherGearPitchText(8), "0.392699");
}

}  // namespace
}  // namespace qbx::calculators
