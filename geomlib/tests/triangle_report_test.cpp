// The triangle solver: choice of inputs, the three cases, statuses, results
// and the degrees-minutes-seconds rounding.
#include "geomlib/core/triangle_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geomlib/tests/report_test_support.h"

namespace qbx::geomlib {
namespace {

using testing::ReportDecimals;
using testing::ValueAfter;

// Status 0 means solved here, unlike the thread report, where 0 is a refusal.
TEST(TriangleReportTest, ThreeFourFiveMatchesTheLayout) {
  ReportDecimals d(5);
  const auto r = TriangleReport(3, 4, 5, 0, 0, 0);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.text, testing::ReportFixture("triangle_3_4_5.txt"));
}

// Status 1 means no side was given, 2 too few values, 3 sides that form no triangle, 4 angles that
// cannot fit, and 5 a sine above 1. For the last, side 1 with angle 30 and side 3 give 3 * 0.5 / 1
// = 1.5. Sides or angles that are not finite fall under 3 and 4.
TEST(TriangleReportTest, StatusesInOrder) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float a, b, c, A, B, C;
    int32_t status;
  } cases[] = {
      {0, 0, 0, 0, 0, 0, 1},
      {0, 0, 0, 30, 60, 90, 1},     // angles only
      {1, 0, 0, 0, 0, 0, 2},
      {1, 0, 0, 30, 0, 0, 2},
      {1, 2, 0, 0, 0, 0, 2},
      {1, 1, 3, 0, 0, 0, 3},
      {1, 2, 3, 0, 0, 0, 3},        // two sides add up to the third: k is -1
      {1, 0, 0, 100, 90, 0, 4},
      {1, 0, 0, 90, 90, 0, 4},      // exactly 180
      {3, 4, 0, 0, 0, 180, 4},      // the angle between two sides
      {1, 3, 0, 30, 0, 0, 5},       // ratio 1.5
      {nan, 1, 1, 0, 0, 0, 3},
      {1, inf, 1, 0, 0, 0, 3},
      {1, 1, 0, 0, 0, nan, 4},
      {1, 1, 1, -inf, 0, 0, 4},
  };
  for (const auto& c : cases) {
    const auto r = TriangleReport(c.a, c.b, c.c, c.A, c.B, c.C);
    EXPECT_EQ(r.status, c.status) << c.a << " " << c.b << " " << c.c << " / " << c.A << " "
                                  << c.B << " " << c.C;
    // The text is empty exactly when the status is not 0.
    EXPECT_EQ(r.text.empty(), c.status != 0);
  }
}

TEST(TriangleReportTest, SolvesEachCase) {
  ReportDecimals d(5);
  struct Case {
    const char* what;
    float a, b, c, A, B, C;
    // The expected sides come first, then the angles opposite them in degrees. Two sides with the
    // first angle can have two solutions: 1, 1.5 and 30 degrees give a sine of 0.75, so 48.59 or
    // 131.41 degrees. The obtuse one is expected here, where the second side is the longer. With
    // sides 2 and 1 only the acute angle of 14.48 fits.
    double sa, sb, sc, aa, ab, ac;
  } cases[] = {
      {"three sides", 3, 4, 5, 0, 0, 0, 3, 4, 5, 36.86990, 53.13010, 90},
      {"signs dropped", -3, -4, 5, 0, 0, 0, 3, 4, 5, 36.86990, 53.13010, 90},
      {"given angles ignored", 3, 4, 5, 10, 20, 30, 3, 4, 5, 36.86990, 53.13010, 90},
      {"side and two angles", 1, 0, 0, 60, 60, 0, 1, 1, 1, 60, 60, 60},
      {"third angle recomputed", 1, 0, 0, 60, 60, 10, 1, 1, 1, 60, 60, 60},
      {"side c and angles", 0, 0, 2, 30, -90, 0, 1.15470, 2.30940, 2, 30, 90, 60},
      {"angle between the sides", 3, 4, 0, 0, 0, 90, 3, 4, 5, 36.86990, 53.13010, 90},
      {"acute only", 2, 1, 0, 30, 0, 0, 2, 1, 2.80252, 30, 14.47751, 135.52249},
      {"obtuse taken", 1, 1.5f, 0, 30, 0, 0, 1, 1.5, 0.63760, 30, 131.40962, 18.59038},
      // Two sides: only the first angle counts; C = 90 is not used.
      {"first angle only", 3, 4, 0, 36.8699f, 0, 90, 3, 4, 1.4, 36.8699, 126.86989,
       16.26021},
      {"ratio near one", 1, 2, 0, 30, 0, 0, 1, 2, 1.73205, 30, 90, 60},
  };
  for (const auto& c : cases) {
    // Names the case in each failure below. The ASSERT after it leaves the whole test, so later
    // cases do not run once one is not solved.
    SCOPED_TRACE(c.what);
    const auto r = TriangleReport(c.a, c.b, c.c, c.A, c.B, c.C);
    ASSERT_EQ(r.status, 0);
    EXPECT_NEAR(ValueAfter(r.text, "Side  A ="), c.sa, 3e-5);
    EXPECT_NEAR(ValueAfter(r.text, "Side  B ="), c.sb, 3e-5);
    EXPECT_NEAR(ValueAfter(r.text, "Side  C ="), c.sc, 3e-5);
    EXPECT_NEAR(ValueAfter(r.text, "Angle a ="), c.aa, 3e-5);
    EXPECT_NEAR(ValueAfter(r.text, "Angle b ="), c.ab, 3e-5);
    EXPECT_NEAR(ValueAfter(r.text, "Angle c ="), c.ac, 3e-5);
  }
}

// Both circles are given by their diameters. The area is 0.43301 and half the perimeter 1.5, so
// the inscribed radius is 0.28868 and the printed figure twice that.
TEST(TriangleReportTest, CirclesAndAreaOfAnEquilateralTriangle) {
  ReportDecimals d(5);
  const auto r = TriangleReport(1, 1, 1, 0, 0, 0);
  ASSERT_EQ(r.status, 0);
  EXPECT_NE(r.text.find("Perimeter = 3.00000\r\n"), std::string::npos);
  EXPECT_NEAR(ValueAfter(r.text, "Area ="), 0.43301, 1e-5);
  EXPECT_NEAR(ValueAfter(r.text, "Inscribed Circle ="), 0.57735, 1e-5);
  EXPECT_NEAR(ValueAfter(r.text, "Circumscribed Circle ="), 1.15470, 1e-5);
}

// The whole angle is rounded to seconds first and split afterwards, so the seconds never show 60.
// For example, 10.99987 degrees are 39599.53 seconds, which become 39600 and so 11 degrees, while
// 10.99985 degrees are 39599.46 seconds and stay at 10, 59, 59.
TEST(TriangleReportTest, AnglesRoundToTheNearestSecond) {
  struct Case {
    float degrees;
    long long d, m, s;
  } cases[] = {
      {36.8698976f, 36, 52, 12},
      {59.99999f, 60, 0, 0},     // carries into minutes and degrees
      {0.5f, 0, 30, 0},
      {90.0f, 90, 0, 0},
      {10.99987f, 11, 0, 0},
      {10.99985f, 10, 59, 59},
      {131.40962f, 131, 24, 35},
  };
  for (const auto& c : cases) {
    const auto dms = ToDegreesMinutesSeconds(c.degrees);
    EXPECT_EQ(dms.degrees, c.d) << c.degrees;
    EXPECT_EQ(dms.minutes, c.m) << c.degrees;
    EXPECT_EQ(dms.seconds, c.s) << c.degrees;
  }
  ReportDecimals d(5);
  // The decimal figure keeps 59.99999 while the split beside it carries to 60, 0, 0.
  const auto r = TriangleReport(1, 0, 0, 59.99999f, 60, 0);
  ASSERT_EQ(r.status, 0);
  EXPECT_NE(r.text.find(" Angle a =  59.99999 Deg =   60 Min =    0 Sec =    0\r\n"),
            std::string::npos);
}

// Long values end the report after its last whole line within 511 characters.
TEST(TriangleReportTest, LongReportsStopAtTheLastWholeLine) {
  // Sides of 1e15 already take 16 digits before the decimal point, so the larger settings overrun
  // the capacity quickly.
  for (int32_t decimals : {5, 30, 40, 200, 32767}) {
    ReportDecimals d(decimals);
    const auto r = TriangleReport(1e15f, 1e15f, 1e15f, 0, 0, 0);
    EXPECT_EQ(r.status, 0);
    EXPECT_LE(r.text.size(), kTriangleReportCapacity) << decimals;
    EXPECT_EQ(r.text.rfind(" Triangle results :\r\n", 0), 0u);
    EXPECT_EQ(r.text.substr(r.text.size() - 2), "\r\n");
  }
  // At 40 decimals the perimeter still fits, and the line of the third angle is cut off.
  ReportDecimals d(40);
  const auto r = TriangleReport(1e15f, 1e15f, 1e15f, 0, 0, 0);
  EXPECT_NE(r.text.find("Perimeter = "), std::string::npos);
  EXPECT_EQ(r.text.find("Angle c"), std::string::npos);
}

// The perimeter of 9e38 and the area lie beyond the float range. The triangle still counts as
// solved, and such results print the marker, where -99.99999 at 0 decimals reads -100.
TEST(TriangleReportTest, OverflowingResultsPrintTheMarker) {
  ReportDecimals d(0);
  const auto r = TriangleReport(3e38f, 3e38f, 3e38f, 0, 0, 0);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.text.find("nan"), std::string::npos);
  EXPECT_EQ(r.text.find("inf"), std::string::npos);
  EXPECT_NE(r.text.find("Area =      -100"), std::string::npos);  // the marker at 0 decimals
}

}  // namespace
}  // namespace qbx::geomlib
