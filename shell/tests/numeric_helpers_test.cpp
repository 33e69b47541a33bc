// The shared numeric and text helpers: their tolerances and edge values are
// part of every caller's behaviour, so most results are compared exactly.
#include "shell/core/numeric_helpers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace qbx::shell {
namespace {

// Blanks are skipped, then sign, digits, one point and an exponent are taken for as long as they
// form a number; whatever follows is ignored. Text without a leading number gives 0 instead of an
// error.
TEST(LeadingNumberTest, ReadsTheNumberAtTheStartOfTheText) {
  struct Case {
    std::string text;
    double expected;
  };
  // Overflow gives a signed infinity and underflow gives 0, so extreme exponents are results too,
  // not failures.
  const double inf = std::numeric_limits<double>::infinity();
  for (const Case& c : {
           Case{"", 0},
           Case{"abc", 0},
           Case{"12", 12},
           Case{"  12.5xyz", 12.5},
           Case{"\t\n7", 7},
           Case{"-3x", -3},
           Case{"+4", 4},
           Case{"- 5", -5},          // blanks are skipped inside the number too
           Case{"1 2", 12},
           Case{".5", 0.5},
           Case{"5.", 5},
           Case{"3.4.5", 3.4},       // a second point ends the number
           Case{"1,5", 1},           // "," is never a decimal point
           Case{"1E3", 1000},
           Case{"1e-2", 0.01},
           Case{"2.5E+1mm", 25},
           Case{"2D2", 200},         // D is an exponent letter as well
           Case{"1E", 1},            // an exponent letter without digits ends the number
           Case{"1E+", 1},
           Case{"2EXP(1)", 2},
           Case{"--1", 0},
           Case{"-", 0},
           Case{".", 0},
           Case{".e5", 0},
           Case{"0.1", 0.1},
           Case{"123456789012", 123456789012.0},
           Case{"1e400", inf},
           Case{"-1e400", -inf},
           Case{"1e-400", 0},
           Case{"0e99999999999", 0},
           Case{"1e99999999999999999999", inf},
       }) {
    // Exact equality demands the double nearest to the decimal text, as for "0.1". It cannot tell
    // -0.0 from 0.0, which is why the sign of zero has its own test.
    EXPECT_EQ(LeadingNumber(c.text), c.expected) << '"' << c.text << '"';
  }
}

TEST(LeadingNumberTest, ZeroIsNeverNegative) {
  // Zero is reached in three ways here: zero digits after a minus, a minus with no number, and a
  // negative value too small for a double.
  for (const char* text : {"-0", "-0.000", "-", "-abc", "-1e-400"}) {
    EXPECT_FALSE(std::signbit(LeadingNumber(text))) << text;
  }
}

TEST(LeadingNumberTest, IgnoresTheGlobalLocale) {
  const char* old = std::setlocale(LC_ALL, nullptr);
  // The pointer from setlocale may be overwritten by the next call, so the name is copied before
  // the locale changes.
  const std::string saved = old != nullptr ? old : "C";
  // The same locale is spelled differently from system to system. A failed setlocale changes
  // nothing, so the skip below has nothing to restore.
  if (std::setlocale(LC_ALL, "de_DE.utf8") == nullptr &&
      std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
    GTEST_SKIP() << "no locale with a decimal comma installed";
  }
  // Both texts are read while the decimal comma is in force, and the old locale is put back before
  // the checks. A reader that followed the locale would give 1 for "1.5" and 1.5 for "1,5".
  const double point = LeadingNumber("1.5");
  const double comma = LeadingNumber("1,5");
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(point, 1.5);
  EXPECT_EQ(comma, 1.0);
}

TEST(ArcCosineTest, DomainEdgesAndFixedValues) {
  struct Case {
    float x, expected;
  };
  // Outside -1 to 1 the result is 0 on both sides: -1.5 gives 0, not the pi that -1 gives.
  for (const Case& c : {
           Case{0.0f, 1.5707964f},
           Case{0.5f, 1.0471976f},
           Case{-0.5f, 2.0943952f},
           Case{1.0f, 0.0f},
           Case{-1.0f, 3.1415927f},
           Case{1.5f, 0.0f},
           Case{-1.5f, 0.0f},
       }) {
    EXPECT_EQ(ArcCosine(c.x), c.expected) << c.x;
  }
}

TEST(DirectionAngleTest, QuadrantsAndNearZeroComponents) {
  struct Case {
    float dx, dy, expected;
  };
  // Angles run counter-clockwise from +X, from 0 up to but not including 2 pi, so (1, -1) gives 7
  // pi / 4 = 5.497787 and not a negative angle. A component below 0.00005 counts as zero:
  // (0.00004, 1) gives exactly pi / 2.
  for (const Case& c : {
           Case{0, 0, 0},
           Case{0.00001f, -0.00001f, 0},       // both below the tolerance
           Case{0.00004f, 1, 1.5707964f},
           Case{0.00004f, -1, 4.712389f},
           Case{-1, 0.00004f, 3.1415927f},
           Case{1, 0.00004f, 0},
           Case{1, 1, 0.7853982f},
           Case{-1, 1, 2.3561945f},
           Case{-1, -1, 3.9269907f},
           Case{1, -1, 5.497787f},
           Case{0.00005f, 1, 1.5707463f},     // exactly the tolerance is not near zero
       }) {
    EXPECT_EQ(DirectionAngle(c.dx, c.dy), c.expected) << "(" << c.dx << ", " << c.dy << ")";
  }
}

TEST(PointDistanceTest, VeryShortDistancesAreZero) {
  struct Case {
    float x1, y1, x2, y2, expected;
  };
  // The pair 0.0009 and 0.0011 brackets the cut-off: the shorter distance becomes 0, the longer
  // one is returned unchanged.
  for (const Case& c : {
           Case{0, 0, 0.0009f, 0, 0},
           Case{0, 0, 0, -0.0009f, 0},
           Case{5, 5, 5, 5, 0},
           Case{0, 0, 0.0011f, 0, 0.0011f},
           Case{0, 0, 3, 4, 5},
           Case{1, 1, -2, -3, 5},
       }) {
    EXPECT_EQ(PointDistance(c.x1, c.y1, c.x2, c.y2), c.expected)
        << "(" << c.x1 << ", " << c.y1 << ") (" << c.x2 << ", " << c.y2 << ")";
  }
}

TEST(RotatePointTest, TurnsCounterClockwiseAboutTheCentre) {
  struct Case {
    float x, y, cx, cy, angle, ex, ey;
  };
  const float half = 1.5707964f;
  // In the fourth case (3, 4) lies (2, 2) from the centre (1, 2); a quarter turn clockwise makes
  // that (2, -2), so the point lands on (3, 0).
  for (const Case& c : {
           Case{1, 0, 0, 0, half, 0, 1},
           Case{1, 1, 0, 0, half, -1, 1},  // y' uses the old x, not the new one
           Case{2, 1, 1, 1, 2 * half, 0, 1},
           Case{3, 4, 1, 2, -half, 3, 0},
           Case{3, 4, 1, 2, 0, 3, 4},
       }) {
    // RotatePoint overwrites the coordinates passed to it, so it works on copies and the case
    // stays intact for the messages.
    float x = c.x, y = c.y;
    RotatePoint(x, y, c.cx, c.cy, c.angle);
    // A tolerance is needed because the float nearest pi / 2 has a cosine that is not quite 0.
    EXPECT_NEAR(x, c.ex, 1e-6) << c.x << ", " << c.y << " by " << c.angle;
    EXPECT_NEAR(y, c.ey, 1e-6) << c.x << ", " << c.y << " by " << c.angle;
  }
}

TEST(SwapValuesTest, ExchangesTheTwo) {
  float a = 1.5f, b = -2.0f;
  SwapValues(a, b);
  EXPECT_EQ(a, -2.0f);
  EXPECT_EQ(b, 1.5f);
}

TEST(IsNearZeroTest, StrictBelowTheTolerance) {
  struct Case {
    double x;
    // True is -1 and false is 0, so a caller comparing with 1 would miss a true result.
    int16_t single, dbl;
  };
  for (const Case& c : {
           Case{0, -1, -1},
           Case{0.0000499, -1, -1},
           Case{-0.0000499, -1, -1},
           Case{0.00005, 0, 0},
           Case{-0.00005, 0, 0},
           Case{1, 0, 0},
           // The 32-bit float nearest 0.00005 lies just below it: not near zero
           // as a float (it is the tolerance itself), near zero as a double.
           Case{static_cast<double>(0.00005f), 0, -1},
       }) {
    // The cast rounds to float before the call, so 0.00005 becomes the float tolerance itself and
    // fails the strict comparison.
    EXPECT_EQ(IsNearZero(static_cast<float>(c.x)), c.single) << c.x;
    EXPECT_EQ(IsNearZeroDouble(c.x), c.dbl) << c.x;
  }
}

TEST(SafeSqrtTest, NonPositiveGivesZero) {
  EXPECT_EQ(SafeSqrt(-4), 0.0);
  EXPECT_EQ(SafeSqrt(0), 0.0);
  EXPECT_EQ(SafeSqrt(4), 2.0);
  EXPECT_EQ(SafeSqrt(2), std::sqrt(2.0));
  // NaN fails every ordered comparison, so a guard written as x <= 0 would let it through to the
  // root; it has to count as not positive.
  EXPECT_EQ(SafeSqrt(std::numeric_limits<double>::quiet_NaN()), 0.0);
}

TEST(NumberTextTest, SignPositionAndPadding) {
  EXPECT_EQ(SignedNumberText(10), " 10");
  EXPECT_EQ(SignedNumberText(-1), "-1");
  EXPECT_EQ(SignedNumberText(0), " 0");
  // The lowest 16-bit value has no positive counterpart in 16 bits, so its digits cannot come from
  // negating it in that type.
  EXPECT_EQ(SignedNumberText(-32768), "-32768");

  struct Case {
    int16_t n, width;
    std::string expected;
  };
  // The width counts the sign position: 7 becomes " 7" and gets three blanks to reach 5. A width
  // that is too small, zero or negative adds nothing.
  for (const Case& c : {
           Case{7, 5, " 7   "},
           Case{-12, 2, "-12"},  // never cut
           Case{-12, 3, "-12"},
           Case{0, 0, " 0"},
           Case{5, -3, " 5"},
           Case{32767, 8, " 32767  "},
       }) {
    EXPECT_EQ(PadRight(c.n, c.width), c.expected) << c.n << " width " << c.width;
  }
}

TEST(TextToNulTest, CutsAtTheFirstNul) {
  // The explicit length keeps the NULs in the string; built from the literal alone, it would
  // already end at "ABC" and the cut would go untested.
  EXPECT_EQ(TextToNul(std::string("ABC\0DEF\0", 8)), "ABC");
  EXPECT_EQ(TextToNul(std::string("\0X", 2)), "");
  EXPECT_EQ(TextToNul("ABC"), "ABC");
  EXPECT_EQ(TextToNul(""), "");
}

}  // namespace
}  // namespace qbx::shell
