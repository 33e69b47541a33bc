#include "geomlib/core/distances.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geomlib/core/geometry.h"
#include "geomlib/core/library_state.h"

namespace qbx::geomlib {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class DistancesTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetLibraryState(); }
};

TEST_F(DistancesTest, PointFromLineIsPositiveOnTheRight) {
  struct Case {
    const char* name;
    float px, py, x1, y1, x2, y2, expected;
  };
  const Case cases[] = {
      {"left of +X", 0, 1, 0, 0, 1, 0, -1},
      {"right of +X", 0, -1, 0, 0, 1, 0, 1},
      {"left of -X", 0, -1, 1, 0, 0, 0, -1},
      {"on the line beyond its ends", 7, 0, 0, 0, 1, 0, 0},
      {"slanted", 0, 2, 0, 0, 1, 1, -std::sqrt(2.0f)},
      {"right of +Y", 3, 5, 0, 0, 0, 1, 3},
      // Coinciding line points: the plain distance to them.
      {"degenerate line", 3, 4, 0, 0, 0.00001f, 0, 5},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(DistPtLine(c.px, c.py, c.x1, c.y1, c.x2, c.y2), c.expected, 1e-6f) << c.name;
  }
}

TEST_F(DistancesTest, TwoLines) {
  struct Case {
    const char* name;
    float ax1, ay1, ax2, ay2, bx1, by1, bx2, by2, expected;
  };
  const Case cases[] = {
      {"same direction", 0, 0, 10, 0, 0, 3, 10, 3, 3},
      {"opposite directions", 0, 0, 10, 0, 10, 3, 0, 3, 3},
      {"slanted opposite", 0, 0, 1, 1, 5, 3, 4, 2, std::sqrt(2.0f)},
      {"vertical opposite", 1, 0, 1, 5, -2, 5, -2, 0, 3},
      {"crossing", 0, 0, 10, 0, 0, 0, 10, 10, kNotParallel},
      {"same line", 0, 0, 1, 0, 5, 0, 9, 0, 0},
      // Directions just below pi and just above 0 are the same direction.
      {"angles either side of pi", 0, 0, -100000, 1, 0, 5, 100000, 5, 5},
      {"line without length", 0, 0, 0, 0, 0, 3, 10, 3, kNotParallel},
      {"both without length", 0, 0, 0, 0, 1, 1, 1, 1, kNotParallel},
      {"NaN", kNaN, 0, 1, 0, 0, 3, 10, 3, kNotParallel},
      {"infinite", 0, 0, kInf, 0, 0, 3, 10, 3, kNotParallel},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(DistTwoLines(c.ax1, c.ay1, c.ax2, c.ay2, c.bx1, c.by1, c.bx2, c.by2),
                c.expected, 1e-4f)
        << c.name;
  }
}

TEST_F(DistancesTest, TwoCircles) {
  struct Case {
    const char* name;
    float x1, y1, r1, x2, y2, r2, expected;
  };
  const Case cases[] = {
      {"apart", 0, 0, 1, 5, 0, 2, 2},
      {"touching", 0, 0, 2, 4, 0, 2, 0},
      {"overlapping", 0, 0, 3, 4, 0, 3, -2},
      {"second inside first", 0, 0, 10, 3, 0, 2, 5},
      {"first inside second", 3, 0, 2, 0, 0, 10, 5},
      {"concentric", 1, 1, 2, 1, 1, 5, 3},
      {"concentric, larger first", 1, 1, 5, 1, 1, 2, 3},
      // Both centres inside both circles: the larger circle is the outer one.
      {"second inside first, centres close", 0, 0, 5, 0.5f, 0, 1, 3.5f},
      {"first inside second, centres close", 0.5f, 0, 1, 0, 0, 5, 3.5f},
      {"overlapping, centres inside both", 0, 0, 5, 3, 0, 4, -2},
      {"equal radii, centres inside both", 0, 0, 2, 1, 0, 2, -1},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(DistTwoCircles(c.x1, c.y1, c.r1, c.x2, c.y2, c.r2), c.expected, 1e-6f)
        << c.name;
  }
}

// Finite points near the ends of the float range can lie farther apart than
// any float: the distance is held at the largest float, never infinite.
TEST_F(DistancesTest, DistancesBeyondTheFloatRangeStayFinite) {
  constexpr float kMax = std::numeric_limits<float>::max();
  EXPECT_EQ(DistTwoCircles(-3e38f, 0, 1, 3e38f, 0, 1), kMax);
  EXPECT_EQ(DistPtLine(3e38f, 3e38f, 0, 0, 1, -1), -kMax);
  EXPECT_EQ(DistPtLine(-3e38f, -3e38f, 0, 0, 1, -1), kMax);
}

}  // namespace
}  // namespace qbx::geomlib
