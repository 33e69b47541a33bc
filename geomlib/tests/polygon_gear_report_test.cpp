// Polygon from bar stock and spur-gear reports.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geomlib/core/gear_report.h"
#include "geomlib/core/polygon_report.h"
#include "geomlib/tests/report_test_support.h"

namespace qbx::geomlib {
namespace {

using testing::LineStarting;
using testing::ReportDecimals;
using testing::ValueAfter;

// These labels are searched for in the report text, so they must agree with it character for
// character, dots and spelling included.
constexpr const char* kSides = "Number of sides ........................";
constexpr const char* kSide = "Length of side .........................";
constexpr const char* kAngle = "Angle between sides ....................";
constexpr const char* kStock = "Bar stock diameter .....................";
constexpr const char* kFlats = "Distance across the flats ..............";
constexpr const char* kOuter = "Circumscribed circle diameter ..........";
constexpr const char* kInner = "Incribed circle diameter ...............";
constexpr const char* kArea = "Area ...................................";
constexpr const char* kPerimeter = "Perimeter ..............................";

TEST(PolygonReportTest, HexagonFromStockMatchesTheLayout) {
  // The object needs a name: an unnamed temporary would be destroyed at the end of this line,
  // before the report is made.
  ReportDecimals d(5);
  // The arguments are shape, given, flats and stock. Given 1 selects the stock diameter, so the 0
  // passed for the flats is not refused.
  const auto r = PolygonReport(1, 1, 0, 1);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.text, testing::ReportFixture("polygon_hexagon_stock1.txt"));
}

TEST(PolygonReportTest, ShapesFromStockOrFlats) {
  ReportDecimals d(5);
  struct Case {
    // Shape 1 is a hexagon, 2 an octagon and 3 a square. Given 1 takes the size from stock and the
    // other values used here take it from flats, with the unused one left at 0.
    int16_t shape, given;
    float flats, stock;
    const char* name;
    double sides, side, angle, outer, inner, area, perimeter;
  } cases[] = {
      // The exact figures: side D sin(180/n), area n/8 D^2 sin(360/n).
      {1, 2, 0.866025f, 0, "Hexagon", 6, 0.5, 120, 1, 0.866025, 0.649519, 3},
      {1, 7, 0.866025f, 0, "Hexagon", 6, 0.5, 120, 1, 0.866025, 0.649519, 3},  // given 7 is flats
      {2, 1, 0, 2, "Octagon", 8, 0.765367, 135, 2, 1.847759, 2.828427, 6.122935},
      {2, 2, 1.847759f, 0, "Octagon", 8, 0.765367, 135, 2, 1.847759, 2.828427, 6.122935},
      {3, 2, 1, 0, "Square", 4, 1, 90, 1.414214, 1, 1, 4},
      {3, 1, 0, 1, "Square", 4, 0.707107, 90, 1, 0.707107, 0.5, 2.828427},
  };
  // Paired rows describe the same figure from either side. An octagon from stock 2 has flats of 2
  // cos(22.5) = 1.847759, and feeding that back as flats must return a stock of 2.
  for (const auto& c : cases) {
    const auto r = PolygonReport(c.shape, c.given, c.flats, c.stock);
    SCOPED_TRACE(c.name);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(LineStarting(r.text, c.name), c.name);
    EXPECT_EQ(ValueAfter(r.text, kSides), c.sides);
    EXPECT_NEAR(ValueAfter(r.text, kSide), c.side, 1e-5);
    EXPECT_NEAR(ValueAfter(r.text, kAngle), c.angle, 1e-9);  // exact: 120, 135, 90
    // The bar stock needed equals the circumscribed circle, also when the size was given across
    // the flats: a square with flats of 1 needs 1.414214.
    EXPECT_NEAR(ValueAfter(r.text, kStock), c.outer, 1e-5);
    EXPECT_NEAR(ValueAfter(r.text, kFlats), c.inner, 1e-5);
    EXPECT_NEAR(ValueAfter(r.text, kArea), c.area, 1e-5);
    EXPECT_NEAR(ValueAfter(r.text, kPerimeter), c.perimeter, 1e-5);
  }
}

TEST(PolygonReportTest, PolygonOfNSides) {
  ReportDecimals d(5);
  struct Case {
    // For shape 4 the last two arguments change meaning: the one named flats carries the side
    // length and the one named stock the number of sides.
    float side, sides;
    // Here n is the count after rounding. The outer diameter is side / sin(180/n) and the inner
    // one side / tan(180/n), so a triangle of side 1 gives 1.154701 and 0.577350.
    double n, outer, inner, angle;
  } cases[] = {
      {0.5f, 6, 6, 1, 0.866025, 120},
      {1, 4, 4, 1.414214, 1, 90},
      {1, 3.5f, 4, 1.414214, 1, 90},  // halves go to the even neighbour
      {1, 4.5f, 4, 1.414214, 1, 90},
      {1, 5.5f, 6, 2, 1.732051, 120},
      {1, 3, 3, 1.154701, 0.577350, 60},
      {0.01f, 2000, 2000, 6.366200, 6.366192, 179.82},  // where a vertex angle loses digits
  };
  for (const auto& c : cases) {
    const auto r = PolygonReport(4, 1, c.side, c.sides);
    ASSERT_EQ(r.status, 0) << c.sides;
    EXPECT_EQ(LineStarting(r.text, "Ngon"), "Ngon");
    EXPECT_EQ(ValueAfter(r.text, kSides), c.n) << c.sides;
    EXPECT_NEAR(ValueAfter(r.text, kOuter), c.outer, 1e-5) << c.sides;
    EXPECT_NEAR(ValueAfter(r.text, kInner), c.inner, 1e-5) << c.sides;
    // The vertex angle is 180 - 360/n, which is 179.82 for 2000 sides. The tolerance is wider than
    // for the fixed shapes because of such large counts.
    EXPECT_NEAR(ValueAfter(r.text, kAngle), c.angle, 2e-5) << c.sides;
    // The perimeter follows the rounded count: 3.5 sides of length 1 give 4, not 3.5.
    EXPECT_NEAR(ValueAfter(r.text, kPerimeter), c.n * c.side, 1e-4) << c.sides;
  }
}

TEST(PolygonReportTest, Refusals) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    int16_t shape, given;
    float flats, stock;
    // Shapes 1 to 3 and unknown shapes refuse with 1, shape 4 with -1. Only the selected size is
    // judged, so a hexagon from stock 0 is refused although its flats are 5. A size of 4e-5 is
    // treated as zero. For shape 4 a count of 2.5 rounds to the even 2, which is too few sides.
    int32_t status;
  } cases[] = {
      {1, 1, 5, 0, 1},      {1, 2, 0, 5, 1},       {2, 1, 1, 4e-5f, 1}, {3, 2, nan, 1, 1},
      {0, 1, 1, 1, 1},      {5, 1, 1, 1, 1},       {-1, 1, 1, 1, 1},
      {4, 1, 1, 2.5f, -1},  {4, 1, 1, 2, -1},      {4, 1, 0, 6, -1},   {4, 1, 4e-5f, 6, -1},
      {4, 1, nan, 6, -1},   {4, 1, 1, nan, -1},
  };
  for (const auto& c : cases) {
    const auto r = PolygonReport(c.shape, c.given, c.flats, c.stock);
    EXPECT_EQ(r.status, c.status) << c.shape << " " << c.given << " " << c.flats << " " << c.stock;
    // A refusal must not leave a half-written report behind.
    EXPECT_TRUE(r.text.empty());
  }
}

TEST(GearReportTest, FullDepthAndStubMatchTheLayout) {
  ReportDecimals d(5);
  // Circular pitch is pi divided by diametral pitch, so this value agrees with the 10 passed next
  // to it.
  const float circular = static_cast<float>(3.14159265 / 10);
  auto full = GearReport(0, circular, 10, 20, 30);
  EXPECT_EQ(full.status, 0);
  EXPECT_EQ(full.text, testing::ReportFixture("gear_p10_n30.txt"));
  auto stub = GearReport(1, circular, 10, 20, 20);
  EXPECT_EQ(stub.status, 0);
  EXPECT_EQ(stub.text, testing::ReportFixture("gear_stub_p10_n20.txt"));
}

TEST(GearReportTest, FinePitchStubAndFillet) {
  ReportDecimals d(5);
  struct Case {
    int16_t stub;
    float P, angle, teeth;
    const char* pitchLine;
    // Full-depth rows use an addendum of 1/P and stub rows 0.8/P. The dedendum of a coarse
    // full-depth gear is 1.25/P, and of a fine one 1.2/P + 0.002, which is 0.062 at P = 20. The
    // outside diameter is teeth/P plus two addenda and the root diameter teeth/P less two dedenda,
    // so 40 teeth at P = 20 give 2.1 and 1.876. Fine pitch starts at exactly 20, as 19.99 is still
    // coarse.
    double outside, addendum, dedendum, whole, working, clearance, root, fillet;
  } cases[] = {
      {0, 20, 20, 40, "Fine pitch gear", 2.1, 0.05, 0.062, 0.112, 0.1, 0.012, 1.876, 0.01175},
      {0, 19.99f, 20, 40, "Coarse pitch gear", 42 / 19.99, 1 / 19.99, 1.25 / 19.99,
       2.25 / 19.99, 2 / 19.99, 0.25 / 19.99, 37.5 / 19.99, 0.235 / 19.99},
      {1, 20, 20, 40, "Fine pitch gear", 2.08, 0.04, 0.062, 0.112, 0.08, 0.012, 1.876, 0.01175},
      {0, 32, 20, 64, "Fine pitch gear", 2.0625, 0.03125, 0.0395, 0.07075, 0.0625, 0.00825,
       1.921, 0.235 / 32},
      {1, 10, 20, 20, "Coarse pitch gear", 2.16, 0.08, 0.1, 0.18, 0.16, 0.02, 1.8, 0.0235},
      {0, 10, 14.5f, 30, "Coarse pitch gear", 3.2, 0.1, 0.125, 0.225, 0.2, 0.025, 2.75, 0.03},
      {0, 10, 15, 30, "Coarse pitch gear", 3.2, 0.1, 0.125, 0.225, 0.2, 0.025, 2.75, 0.0235},
      {0, 10, 21, 30, "Coarse pitch gear", 3.2, 0.1, 0.125, 0.225, 0.2, 0.025, 2.75, 0.027},
      {0, 10, 25, 30, "Coarse pitch gear", 3.2, 0.1, 0.125, 0.225, 0.2, 0.025, 2.75, 0.027},
      {0, 1, 20, 2, "Coarse pitch gear", 4, 1, 1.25, 2.25, 2, 0.25, -0.5, 0.235},
  };
  for (const auto& c : cases) {
    // The fillet depends on the pressure angle: 0.3/P at 14.5 degrees, 0.235/P at 15 and 20, and
    // 0.27/P at 21 and 25. The last row has so few teeth that the root diameter comes out
    // negative, 2 - 2.5 = -0.5, and is still reported with status 0.
    const auto r = GearReport(c.stub, 3.14159265f / c.P, c.P, c.angle, c.teeth);
    SCOPED_TRACE(::testing::Message() << "P " << c.P << " stub " << c.stub << " angle " << c.angle);
    ASSERT_EQ(r.status, 0);
    // The line breaks on both sides make this match a whole line and not part of a longer one.
    EXPECT_NE(r.text.find(std::string("\r\n") + c.pitchLine + "\r\n"), std::string::npos);
    // Comparing the two truth values checks both directions: the words must be there for a stub
    // gear and absent for any other.
    EXPECT_EQ(r.text.find("Stub Gear") != std::string::npos, c.stub == 1);
    EXPECT_NEAR(ValueAfter(r.text, "Outside Diameter ......................."), c.outside, 1e-5);
    EXPECT_NEAR(ValueAfter(r.text, "Addendum ..............................."), c.addendum, 1e-5);
    EXPECT_NEAR(ValueAfter(r.text, "Dedendum ..............................."), c.dedendum, 1e-5);
    EXPECT_NEAR(ValueAfter(r.text, "Whole Depth ............................"), c.whole, 1e-5);
    EXPECT_NEAR(ValueAfter(r.text, "Working Depth .........................."), c.working, 1e-5);
    EXPECT_NEAR(ValueAfter(r.text, "Clearance .............................."), c.clearance, 1e-5);
    EXPECT_NEAR(ValueAfter(r.text, "Root Diameter .........................."), c.root, 1e-5);
    EXPECT_NEAR(ValueAfter(r.text, "Fillet Radius .........................."), c.fillet, 1e-5);
  }
  // A root a hair below zero prints without a minus sign.
  const auto r = GearReport(0, 1, 9, 20, 2.5f);
  // The root is 2.5/9 less twice 1.25/9, which is zero on paper, so only rounding decides the sign
  // that must not be printed.
  EXPECT_EQ(LineStarting(r.text, "Root Diameter"),
            "Root Diameter ..........................   0.00000");
}

TEST(GearReportTest, StatusesInOrder) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float circular, diametral, angle, teeth;
    // Pitches are judged first, then the angle, then the teeth. The row of zeros therefore gives
    // 1, and a row with good pitches but zero angle and teeth gives 2. One tooth is refused and
    // two are accepted. A diametral pitch of 4e-5 counts as zero.
    int32_t status;
  } cases[] = {
      {0, 0, 0, 0, 1},        {0, 10, 20, 30, 1},   {0.3f, 4e-5f, 20, 30, 1},
      {nan, 10, 20, 30, 1},   {0.3f, 10, 0, 0, 2},  {0.3f, 10, nan, 30, 2},
      {0.3f, 10, 20, 1, 3},   {0.3f, 10, 20, 0.5f, 3}, {0.3f, 10, 20, -5, 3},
      {0.3f, 10, 20, nan, 3}, {0.3f, 10, 20, 2, 0},
  };
  for (const auto& c : cases) {
    const auto r = GearReport(0, c.circular, c.diametral, c.angle, c.teeth);
    EXPECT_EQ(r.status, c.status) << c.circular << " " << c.diametral << " " << c.angle << " "
                                  << c.teeth;
    // Text is present exactly when the status is 0.
    EXPECT_EQ(r.text.empty(), c.status != 0);
  }
}

}  // namespace
}  // namespace qbx::geomlib
