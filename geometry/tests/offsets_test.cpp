// Offsetting a line or circle toward a side point.
#include "geometry/core/offsets.h"

#include "geometry/tests/test_support.h"

namespace qbx::geometry::testing {
namespace {

class OffsetsTest : public GeometryTest {};

TEST_F(OffsetsTest, CircleGrowsTowardAnOutsidePointAndShrinksOtherwise) {
  struct Case {
    float px, py, distance, radius;
  } cases[] = {
      {3, 0, 0.5f, 2.5f},   // outside
      {1, 0, 0.5f, 1.5f},   // inside
      {2, 0, 0.5f, 1.5f},   // on the circle counts as inside
      {0, 0, 3.0f, -1.0f},  // nothing limits the result
  };
  for (const Case& c : cases) {
    float cx = 0, cy = 0, r = 2;
    OffsetCircle(cx, cy, r, c.distance, c.px, c.py);
    EXPECT_FLOAT_EQ(r, c.radius) << c.px << "," << c.py;
    EXPECT_EQ(cx, 0.0f);
    EXPECT_EQ(cy, 0.0f);
  }
}

TEST_F(OffsetsTest, LineMovesTowardTheSidePointKeepingLengthAndDirection) {
  struct Case {
    float x1, y1, x2, y2, distance, px, py;
    float ex1, ey1, ex2, ey2;
  } cases[] = {
      {0, 0, 2, 0, 0.5f, 1, 1, 0, 0.5f, 2, 0.5f},
      {0, 0, 2, 0, 0.5f, 1, -1, 0, -0.5f, 2, -0.5f},
      {0, 0, 2, 0, -0.5f, 1, 1, 0, 0.5f, 2, 0.5f},     // the sign of distance is ignored
      {0, 0, 2, 0, -0.5f, 1, -1, 0, -0.5f, 2, -0.5f},
      {2, 0, 0, 0, 0.5f, 1, 1, 2, 0.5f, 0, 0.5f},      // direction exactly pi: ends kept
      {10, 0, 0, 0, 1, 5, 2, 10, 1, 0, 1},
      {0, 2, 0, 0, 0.5f, 1, 1, 0.5f, 0, 0.5f, 2},      // pointing down: ends exchanged
      {0, 10, 0, 0, 1, 2, 5, 1, 0, 1, 10},
      {0, 0, 2, 0, 0.5f, 1, 0, 0, 0, 2, 0},            // side point on the line
      {0, 0, 3, 4, 5, 3, -4, 4, -3, 7, 1},             // slanted: normal of length 5
  };
  for (const Case& c : cases) {
    float x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    OffsetLine(x1, y1, x2, y2, c.distance, c.px, c.py);
    const std::string where = "line (" + std::to_string(c.x1) + "," + std::to_string(c.y1) +
                              ")-(" + std::to_string(c.x2) + "," + std::to_string(c.y2) +
                              ") side (" + std::to_string(c.px) + "," + std::to_string(c.py) + ")";
    EXPECT_NEAR(x1, c.ex1, 1e-5) << where;
    EXPECT_NEAR(y1, c.ey1, 1e-5) << where;
    EXPECT_NEAR(x2, c.ex2, 1e-5) << where;
    EXPECT_NEAR(y2, c.ey2, 1e-5) << where;
  }
}

}  // namespace
}  // namespace qbx::geometry::testing
