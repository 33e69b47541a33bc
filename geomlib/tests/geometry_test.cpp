/*
 * Checks the plane geometry helpers against hand-worked values, from the zero test and distances
 * up to circles, turns and arc boxes. Most tests walk a table of cases and stream the inputs or
 * the case name, so a failure names its row. The fixture resets the shared library state before
 * each test, which keeps the tests independent of their order. Bad numbers are expected to show up
 * as a status, a fixed value or untouched outputs, depending on the helper, and not as NaN
 * results.
 */
#include "geomlib/core/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geomlib/core/library_state.h"

namespace qbx::geomlib {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class GeometryTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetLibraryState(); }
};

TEST_F(GeometryTest, ZeroTestAndSign) {
  // The zero test has a tolerance with an open end: 4.9e-05 counts as zero but 5e-05 does not.
  // Sign uses no tolerance, so 1e-30 is already positive. NaN is not zero for IsZero, yet Sign
  // gives 0 for it.
  EXPECT_TRUE(IsZero(4.9e-05f));
  EXPECT_TRUE(IsZero(-4.9e-05f));
  EXPECT_FALSE(IsZero(5e-05f));
  EXPECT_FALSE(IsZero(kNaN));
  EXPECT_EQ(Sign(0.0f), 0);
  EXPECT_EQ(Sign(-0.0f), 0);
  EXPECT_EQ(Sign(1e-30f), 1);
  EXPECT_EQ(Sign(-3.0f), -1);
  EXPECT_EQ(Sign(kNaN), 0);
}

TEST_F(GeometryTest, DistanceIsZeroForPointsCloserThanAThousandth) {
  struct Case {
    float x1, y1, x2, y2, expected;
  };
  // The cut-off applies to the length, not to each axis: 0.0007 on both axes is about 0.00099 long
  // and gives 0, while 0.0011 on one axis is kept.
  const Case cases[] = {
      {0, 0, 3, 4, 5},
      {1, 1, 1.0009f, 1, 0},   // 0.0009 apart
      {0, 0, 0.0007f, 0.0007f, 0},  // squared distance 9.8e-7
      {0, 0, 0.0011f, 0, 0.0011f},
      {-2, -2, -2, 3, 5},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(Distance(c.x1, c.y1, c.x2, c.y2), c.expected)
        << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
}

TEST_F(GeometryTest, Power) {
  // Values close to 0 or 1 are snapped before any power is taken, hence the exact comparisons.
  // Without that, 7 to the power 0.00001 would be about 1.00002 and 7 to the power 1.00001 about
  // 7.00014.
  EXPECT_EQ(Power(0.00001f, 3), 0.0f);
  EXPECT_EQ(Power(7, 0.00001f), 1.0f);
  EXPECT_EQ(Power(7, 1.00001f), 7.0f);
  EXPECT_NEAR(Power(2, 10), 1024.0f, 1e-3f);
  EXPECT_NEAR(Power(9, 0.5f), 3.0f, 1e-6f);
}

TEST_F(GeometryTest, RotateAboutIsCounterClockwise) {
  float x = 2, y = 1;
  // The point starts one unit to the right of the centre (1, 1). A quarter turn puts it one unit
  // above, at (1, 2), and the result is written back into x and y.
  RotateAbout(x, y, 1, 1, kHalfPi);
  EXPECT_NEAR(x, 1.0f, 1e-6f);
  EXPECT_NEAR(y, 2.0f, 1e-6f);
}

TEST_F(GeometryTest, MidPointAndSwapAndMinMax) {
  float mx = 0, my = 0;
  MidPoint(mx, my, -2, 4, 6, 0);
  EXPECT_EQ(mx, 2.0f);
  EXPECT_EQ(my, 2.0f);
  float a = 1, b = 2;
  SwapFloats(a, b);
  EXPECT_EQ(a, 2.0f);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(MinValue(3, -1), -1.0f);
  EXPECT_EQ(MaxValue(3, -1), 3.0f);
}

TEST_F(GeometryTest, LineAngle) {
  struct Case {
    float dx, dy, expected;
  };
  // Angles run from 0 up to, but not including, a full turn. Both parts being within the zero
  // tolerance gives no angle, as with 4e-05 and -4e-05. One infinite part against a finite one
  // still has a direction, so (inf, 1) lies along the X axis, but inf against inf has none.
  const Case cases[] = {
      {0, 0, kNoAngle},
      {4e-05f, -4e-05f, kNoAngle},
      {0, 2, kHalfPi},
      {0, -2, kThreeHalfPi},
      {3, 0, 0},
      {-3, 0, kPi},
      {1, 1, kPi / 4},
      {-1, 1, 3 * kPi / 4},
      {-1, -1, 5 * kPi / 4},
      {1, -1, 7 * kPi / 4},
      {kNaN, 1, kNoAngle},
      {1, kNaN, kNoAngle},
      {0, kNaN, kNoAngle},
      {kInf, kInf, kNoAngle},
      {kInf, 1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(LineAngle(c.dx, c.dy), c.expected, 1e-6f) << c.dx << "," << c.dy;
  }
}

TEST_F(GeometryTest, Quadrant) {
  struct Case {
    float angle;
    int expected;
  };
  // A boundary angle belongs to the quadrant it opens, so half pi is already 2 and pi is 3.
  // 6.28318 falls just short of a full turn and still counts as 1. Angles a little past one turn
  // are accepted, as 7 is about 0.717 after wrapping, but -1 and 14 give 0.
  const Case cases[] = {
      {0, 1},           {1, 1},     {kHalfPi, 2},   {3, 2},       {kPi, 3},
      {4.5f, 3},        {kThreeHalfPi, 4}, {6, 4},  {kTwoPi, 1},  {6.28318f, 1},
      {7, 1},           {-1, 0},    {14, 0},        {kNaN, 0},    {kInf, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Quadrant(c.angle), c.expected) << c.angle;
  }
}

TEST_F(GeometryTest, IntegerText) {
  EXPECT_EQ(IntegerText(0), "0");
  EXPECT_EQ(IntegerText(-42), "-42");
  EXPECT_EQ(IntegerText(9223372036854775807LL), "9223372036854775807");
}

TEST_F(GeometryTest, Circle3pt) {
  struct Case {
    const char* name;
    float x1, y1, x2, y2, x3, y3;
    int status;
    float cx, cy, r;
  };
  // Status 0 means a circle was found and 1 that there is none. In the first row (0,0), (1,1) and
  // (2,0) are all one unit from (1,0). The rows with shared or nearly shared X values matter
  // because a slope between such points divides by almost nothing.
  const Case cases[] = {
      {"through origin", 0, 0, 1, 1, 2, 0, 0, 1, 0, 1},
      {"two share an X", 0, 0, 0, 2, 1, 1, 0, 0, 1, 1},
      {"first two share an X", 1, 1, 1, -1, 0, 0, 0, 1, 0, 1},
      {"all on one vertical", 0, 0, 0, 1, 0, 2, 1, 0, 0, 0},
      {"nearly vertical", 0, 0, 2e-05f, 1, 4e-05f, 2, 1, 0, 0, 0},
      {"collinear slanted", 0, 0, 1, 1, 3, 3, 1, 0, 0, 0},
      // X values only pairwise close: no point can be put first for the slopes.
      {"close X chain collinear", 0, 0, 4e-05f, 1, 8e-05f, 2, 1, 0, 0, 0},
      {"close X chain circle", 0, 0, 4e-05f, 1, 8e-05f, 0, 0, 4e-05f, 0.5f, 0.5f},
      {"same point twice", 1, 1, 1, 1, 3, 3, 1, 0, 0, 0},
      {"large circle", 100, 0, 0, 100, -100, 0, 0, 0, 0, 100},
  };
  for (const auto& c : cases) {
    const auto got = Circle3pt(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3);
    EXPECT_EQ(got.status, c.status) << c.name;
    // Centre and radius are compared only when both statuses are 0. A wrong status has already
    // been reported, and the numbers would mean nothing.
    if (c.status == 0 && got.status == 0) {
      EXPECT_NEAR(got.centerX, c.cx, 1e-5f) << c.name;
      EXPECT_NEAR(got.centerY, c.cy, 1e-5f) << c.name;
      EXPECT_NEAR(got.radius, c.r, 1e-5f) << c.name;
    }
  }
}

TEST_F(GeometryTest, Orient) {
  struct Case {
    const char* name;
    float x1, y1, x2, y2, x3, y3;
    int turn;
    float angle;
  };
  // The turn is 1 for left, -1 for right and 0 for none. The angle is the one between the two legs
  // at the middle point, so the path (0,0), (1,0), (0,1) gives 45 degrees and not the 135 by which
  // the heading changes. With turn 0 the angle is 0 too, whether the path goes straight on or
  // doubles back. Legs of 0.0005 keep their turn but get angle 0.
  const Case cases[] = {
      {"left right angle", 0, 0, 1, 0, 1, 1, 1, kHalfPi},
      {"right right angle", 0, 0, 1, 0, 1, -1, -1, kHalfPi},
      {"sharp left", 0, 0, 1, 0, 0, 1, 1, kPi / 4},
      {"obtuse left", 0, 0, 1, 0, 2, 1, 1, 3 * kPi / 4},
      {"collinear", 0, 0, 1, 1, 2, 2, 0, 0},
      {"doubled back", 0, 0, 1, 0, 0, 0, 0, 0},
      {"legs too short", 0, 0, 0.0005f, 0, 0.0005f, 0.0005f, 1, 0},
      // Rounded side lengths break the triangle inequality: the cosine falls
      // just below -1 and must be held at -1 (a straight angle, not NaN).
      {"cosine past -1", 0, 0, 0.01f, 0, 0.14f, 1e-07f, 1, kPi},
  };
  for (const auto& c : cases) {
    const auto got = Orient(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3);
    EXPECT_EQ(got.turn, c.turn) << c.name;
    EXPECT_NEAR(got.angle, c.angle, 1e-5f) << c.name;
  }
}

TEST_F(GeometryTest, ArcRect) {
  struct Case {
    const char* name;
    float cx, cy, r, start, end;
    float xMin, yMin, xMax, yMax;
  };
  const float s55 = std::sin(5.5f);
  const float c35 = std::cos(3.5f);
  // Arcs run counter-clockwise from start to end. An edge reaches the full radius where the arc
  // crosses that axis, otherwise an end point sets it. From 5.5 to 3.5 the arc passes 0, half pi
  // and pi, giving 1, 1 and -1, but not three half pi, so the lowest point is sin(5.5). Start and
  // end in one quadrant are ambiguous: 0.2 to 1.2 is short, 1.2 to 0.2 goes all the way round.
  const Case cases[] = {
      {"quadrant 4 to 3", 0, 0, 1, 5.5f, 3.5f, -1, s55, 1, 1},
      {"short arc in quadrant 1", 0, 0, 1, 0.2f, 1.2f, std::cos(1.2f), std::sin(0.2f),
       std::cos(0.2f), std::sin(1.2f)},
      {"long arc in quadrant 1", 0, 0, 1, 1.2f, 0.2f, -1, -1, 1, 1},
      {"short arc in quadrant 3", 0, 0, 1, 3.3f, 4.5f, std::cos(3.3f), std::sin(4.5f),
       std::cos(4.5f), std::sin(3.3f)},
      {"long arc in quadrant 3", 0, 0, 1, 4.5f, 3.3f, -1, -1, 1, 1},
      {"full circle offset", 2, 3, 2, 0, kTwoPi, 0, 1, 4, 5},
      {"quadrant 1 to 2", 0, 0, 2, 1, 3, 2 * std::cos(3.0f), 2 * std::sin(3.0f),
       2 * std::cos(1.0f), 2},
      {"through zero", 0, 0, 1, 3.5f, 0.5f, c35, -1, 1, std::sin(0.5f)},
  };
  for (const auto& c : cases) {
    // No case expects 99, so an output that was not written fails its check.
    float xMin = 99, yMin = 99, xMax = 99, yMax = 99;
    ArcRect(xMin, yMin, xMax, yMax, c.cx, c.cy, c.r, c.start, c.end);
    EXPECT_NEAR(xMin, c.xMin, 1e-6f) << c.name;
    EXPECT_NEAR(yMin, c.yMin, 1e-6f) << c.name;
    EXPECT_NEAR(xMax, c.xMax, 1e-6f) << c.name;
    EXPECT_NEAR(yMax, c.yMax, 1e-6f) << c.name;
  }
}

TEST_F(GeometryTest, ArcRectLeavesOutputsWithoutAQuadrant) {
  // Each pair has one angle for which Quadrant gives 0.
  const float bad[][2] = {{-1, 1}, {1, 20}, {kNaN, 1}, {1, kInf}};
  for (const auto& angles : bad) {
    float xMin = 7, yMin = 8, xMax = 9, yMax = 10;
    ArcRect(xMin, yMin, xMax, yMax, 0, 0, 1, angles[0], angles[1]);
    EXPECT_EQ(xMin, 7.0f);
    EXPECT_EQ(yMin, 8.0f);
    EXPECT_EQ(xMax, 9.0f);
    EXPECT_EQ(yMax, 10.0f);
  }
  float xMin = 7, yMin = 8, xMax = 9, yMax = 10;
  ArcRect(xMin, yMin, xMax, yMax, kNaN, 0, 1, 0, 1);
  EXPECT_EQ(xMin, 7.0f);
  // A finite arc whose box reaches beyond the float range.
  ArcRect(xMin, yMin, xMax, yMax, 3e38f, 0, 3e38f, 0, 1);
  // The right edge would be 3e38 + 3e38, above the float limit of about 3.4e38. One edge that does
  // not fit keeps all four from being written, even those that do.
  EXPECT_EQ(xMin, 7.0f);
  EXPECT_EQ(yMin, 8.0f);
  EXPECT_EQ(xMax, 9.0f);
  EXPECT_EQ(yMax, 10.0f);
}

TEST_F(GeometryTest, BadNumbersNeverGiveNaNResults) {
  const float bad[] = {kNaN, kInf, -kInf};
  for (const float v : bad) {
    EXPECT_EQ(Circle3pt(v, 0, 1, 1, 2, 0).status, 1);
    EXPECT_EQ(Circle3pt(0, 0, 1, v, 2, 0).status, 1);
    const auto o = Orient(0, 0, 1, 0, v, 1);
    EXPECT_EQ(o.turn, 0);
    EXPECT_EQ(o.angle, 0.0f);
  }
  // Finite points whose circle does not fit the float range.
  EXPECT_EQ(Circle3pt(-3e38f, 0, 3e38f, 0, 0, 1).status, 1);
  // Finite points whose sides do not fit the float range: the right angle at
  // the middle point is still found.
  const auto far = Orient(-2e38f, -2e38f, 2e38f, -2e38f, 2e38f, 2e38f);
  // The first leg is 4e38 long, which a float cannot hold.
  EXPECT_EQ(far.turn, 1);
  EXPECT_FLOAT_EQ(far.angle, kHalfPi);
  const auto wide = Orient(-3e38f, 0, 3e38f, 1e38f, 0, 3e38f);
  EXPECT_EQ(wide.turn, 1);
  EXPECT_TRUE(std::isfinite(wide.angle));
}

}  // namespace
}  // namespace qbx::geomlib
