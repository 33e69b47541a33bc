/*
 * Checks where two circles, a line and a circle, or two lines meet. Each call returns a status and
 * leaves its points in the intersection record of the shared library state, so the tests seed that
 * record, make the call, then compare both. The tangency tolerance lives in the same state, and
 * the fixture resets it before each test so that a changed tolerance cannot leak into the next
 * one. The three calls treat the record differently on failure, which is why the seeded values
 * matter.
 */
#include "geomlib/core/intersections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geomlib/core/library_state.h"

namespace qbx::geomlib {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class IntersectionsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetLibraryState(); }

  // This refers to the live state and is not a copy, so it shows whatever the latest call left
  // there.
  static const IntersectionResult& Result() { return State().intersection; }

  // Puts a recognisable earlier result in place.
  static void Seed() {
    // The four coordinates differ, so a swapped or partly written result can be told apart, and
    // the flag starts as true so that clearing it is visible.
    State().intersection = IntersectionResult{11, 12, 13, 14, true};
  }
};

struct Expect {
  // 0 means points were found, 1 bad input or a circle result too large for a float, 2 concentric
  // circles or a line whose two points coincide, 3 no contact, and 4 lines without a usable
  // meeting point.
  int16_t status;
  bool tangent;
  float x1, y1, x2, y2;  // checked only for status 0 (P2 only when not tangent)
};

void CheckResult(const Expect& e, int16_t status, const char* name) {
  const auto& r = State().intersection;
  EXPECT_EQ(status, e.status) << name;
  // After a failure the record may still hold older points, so it says nothing about this call.
  if (e.status != 0 || status != 0) return;
  EXPECT_EQ(r.tangent, e.tangent) << name;
  EXPECT_NEAR(r.x1, e.x1, 1e-5f) << name;
  EXPECT_NEAR(r.y1, e.y1, 1e-5f) << name;
  if (!e.tangent) {
    EXPECT_NEAR(r.x2, e.x2, 1e-5f) << name;
    EXPECT_NEAR(r.y2, e.y2, 1e-5f) << name;
  }
}

TEST_F(IntersectionsTest, CircleCircle) {
  struct Case {
    const char* name;
    float x1, y1, r1, x2, y2, r2;
    Expect expect;
  };
  const float h = std::sqrt(3.0f);
  // The order of the two points is part of what is checked: here the lower one comes first. With
  // both radii 2 and centres 2 apart they lie at x = 1 and y = plus or minus sqrt(4 - 1). Centres
  // 10.00004 apart exceed the radii sum of 10 by 4e-05, within the default tolerance, so the
  // circles count as touching.
  const Case cases[] = {
      {"touching outside", 0, 0, 5, 10, 0, 5, {0, true, 5, 0, 0, 0}},
      {"touching inside", 0, 0, 10, 5, 0, 5, {0, true, 10, 0, 0, 0}},
      {"two points", 0, 0, 2, 2, 0, 2, {0, false, 1, -h, 1, h}},
      {"gap 4e-05 within tolerance", 0, 0, 5, 10.00004f, 0, 5, {0, true, 5.00002f, 0, 0, 0}},
      {"apart", 0, 0, 1, 5, 0, 1, {3, false, 0, 0, 0, 0}},
      {"small inside big", 0, 0, 10, 1, 0, 2, {3, false, 0, 0, 0, 0}},
      {"big around small", 1, 0, 2, 0, 0, 10, {3, false, 0, 0, 0, 0}},
      {"concentric", 3, 3, 1, 3, 3, 2, {2, false, 0, 0, 0, 0}},
      {"zero radius", 0, 0, 0, 1, 0, 1, {1, false, 0, 0, 0, 0}},
      {"negative radius", 0, 0, 1, 1, 0, -1, {1, false, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    Seed();
    CheckResult(c.expect, IntersectCC(c.x1, c.y1, c.r1, c.x2, c.y2, c.r2), c.name);
  }
}

TEST_F(IntersectionsTest, CircleCircleToleranceComesFromTheLibraryState) {
  // The same pair of circles is used twice. The gap of 4e-05 is above 1e-06, so they are apart,
  // but below 5e-05, so they touch.
  State().tangencyTolerance = 1e-06f;
  EXPECT_EQ(IntersectCC(0, 0, 5, 10.00004f, 0, 5), 3);
  State().tangencyTolerance = 5e-05f;
  EXPECT_EQ(IntersectCC(0, 0, 5, 10.00004f, 0, 5), 0);
  EXPECT_TRUE(Result().tangent);
}

TEST_F(IntersectionsTest, TangentPointLeavesSecondPointAlone) {
  Seed();
  ASSERT_EQ(IntersectCC(0, 0, 5, 10, 0, 5), 0);
  EXPECT_EQ(Result().x2, 13.0f);
  EXPECT_EQ(Result().y2, 14.0f);
}

TEST_F(IntersectionsTest, FailureKeepsPointsButClearsTangentFlag) {
  Seed();
  // Callers must look at the status first, because the old coordinates survive a failed call and
  // only the flag is cleared.
  EXPECT_EQ(IntersectCC(0, 0, 1, 5, 0, 1), 3);
  EXPECT_EQ(Result().x1, 11.0f);
  EXPECT_EQ(Result().y2, 14.0f);
  EXPECT_FALSE(Result().tangent);
  Seed();
  EXPECT_EQ(IntersectLC(3, 0, 3, 1, 0, 0, 1), 3);
  EXPECT_EQ(Result().x1, 11.0f);
  EXPECT_FALSE(Result().tangent);
}

TEST_F(IntersectionsTest, LineCircle) {
  struct Case {
    const char* name;
    float x1, y1, x2, y2, cx, cy, r;
    Expect expect;
  };
  const float s = std::sqrt(0.5f);
  // The line is endless, not a segment: at x = 4 the given points have y 0 and 1, yet the hits are
  // at 2 plus or minus sqrt(25 - 1). Vertical lines list the upper point first, the others the one
  // with the larger X. Points 1e-05 apart are too close to give a direction, hence status 2.
  const Case cases[] = {
      {"vertical misses", 3, -1, 3, 1, 0, 0, 1, {3, false, 0, 0, 0, 0}},
      {"vertical tangent", 1, 5, 1, -5, 0, 0, 1, {0, true, 1, 0, 0, 0}},
      {"vertical through", 0.6f, 0, 0.6f, 1, 0, 0, 1, {0, false, 0.6f, 0.8f, 0.6f, -0.8f}},
      {"vertical off centre", 4, 0, 4, 1, 3, 2, 5, {0, false, 4, 2 + std::sqrt(24.0f), 4,
                                                     2 - std::sqrt(24.0f)}},
      {"horizontal through", -5, 0.6f, 5, 0.6f, 0, 0, 1, {0, false, 0.8f, 0.6f, -0.8f, 0.6f}},
      {"horizontal tangent", -5, -2, 5, -2, 0, 0, 2, {0, true, 0, -2, 0, 0}},
      {"diagonal", -3, -3, 3, 3, 0, 0, 1, {0, false, s, s, -s, -s}},
      {"slanted off centre", 0, 1, 1, 2, 1, 1, 1, {0, false, 1, 2, 0, 1}},
      {"slanted misses", 0, 5, 1, 6, 0, 0, 1, {3, false, 0, 0, 0, 0}},
      {"points coincide", 1, 1, 1.00001f, 1, 0, 0, 2, {2, false, 0, 0, 0, 0}},
      {"zero radius", 0, 0, 1, 0, 0, 0, 0, {1, false, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    Seed();
    CheckResult(c.expect, IntersectLC(c.x1, c.y1, c.x2, c.y2, c.cx, c.cy, c.r), c.name);
  }
}

TEST_F(IntersectionsTest, LineCircleToleranceIsOnTheSquaredDistance) {
  // Line y = 1 - 2e-05 against the unit circle: r^2 - s is about 4e-05.
  ASSERT_EQ(IntersectLC(-2, 0.99998f, 2, 0.99998f, 0, 0, 1), 0);
  EXPECT_TRUE(Result().tangent);
  // With the tighter tolerance, 4e-05 is no longer tangent and the line cuts the circle at two
  // points, near x = plus or minus 0.0063.
  State().tangencyTolerance = 1e-06f;
  ASSERT_EQ(IntersectLC(-2, 0.99998f, 2, 0.99998f, 0, 0, 1), 0);
  EXPECT_FALSE(Result().tangent);
}

TEST_F(IntersectionsTest, LineLine) {
  struct Case {
    const char* name;
    float ax1, ay1, ax2, ay2, bx1, by1, bx2, by2;
    int16_t status;
    float x, y;
  };
  // Lines are extended past their end points: y = x and x + y = 5 meet at (2.5, 2.5), outside both
  // segments. Parallel lines and one line given twice share status 4, while a line whose two
  // points are equal is bad input.
  const Case cases[] = {
      {"axes", -1, 0, 1, 0, 0, -1, 0, 1, 0, 0, 0},
      {"beyond both segments", 0, 0, 1, 1, 5, 0, 6, -1, 0, 2.5f, 2.5f},
      {"parallel", 0, 0, 1, 0, 0, 1, 5, 1, 4, 0, 0},
      {"same line", 0, 0, 1, 1, 2, 2, 3, 3, 4, 0, 0},
      {"first degenerate", 1, 1, 1, 1, 0, 0, 0, 5, 1, 0, 0},
      {"second degenerate", 0, 0, 5, 0, 2, 2, 2, 2, 1, 0, 0},
  };
  for (const auto& c : cases) {
    Seed();
    const int16_t status = IntersectLL(c.ax1, c.ay1, c.ax2, c.ay2, c.bx1, c.by1, c.bx2, c.by2);
    EXPECT_EQ(status, c.status) << c.name;
    if (c.status == 0) {
      EXPECT_NEAR(Result().x1, c.x, 1e-6f) << c.name;
      EXPECT_NEAR(Result().y1, c.y, 1e-6f) << c.name;
    } else {
      EXPECT_EQ(Result().x1, 11.0f) << c.name;
    }
    // Only P1 is ever written: P2 and the tangent flag stay as they were.
    EXPECT_EQ(Result().x2, 13.0f) << c.name;
    EXPECT_EQ(Result().y2, 14.0f) << c.name;
    EXPECT_TRUE(Result().tangent) << c.name;
  }
}

// Numbers that are not finite, or results beyond the float range, are reported
// through the status and never reach the shared result.
TEST_F(IntersectionsTest, BadNumbers) {
  struct Case {
    const char* name;
    int kind;  // 0 CC, 1 LC, 2 LL
    // Circle calls use six or seven of these values; the rest are zero.
    float v[8];
    int16_t status;
  };
  // In the circle row that overflows, the centres are 1.5e38 apart with radii of 1e38, so the
  // circles do meet, but one point has x near 3.66e38. In the last row the second line falls by
  // 0.5 over 3e38 and would reach y = 0 at x = 6e38. That is treated like parallel lines, with
  // status 4.
  const Case cases[] = {
      {"CC NaN centre", 0, {kNaN, 0, 1, 1, 0, 1}, 1},
      {"CC infinite radius", 0, {0, 0, kInf, 1, 0, 1}, 1},
      {"CC infinite centre", 0, {0, 0, 1, -kInf, 0, 1}, 1},
      {"CC NaN radius", 0, {0, 0, 1, 1, 0, kNaN}, 1},
      {"CC points beyond float range", 0, {3e38f, 0, 1e38f, 3e38f, 1.5e38f, 1e38f}, 1},
      {"LC NaN point", 1, {0, kNaN, 1, 1, 0, 0, 1}, 1},
      {"LC infinite line", 1, {-kInf, 0, kInf, 0, 0, 0, 1}, 1},
      {"LC NaN radius", 1, {0, 0, 1, 1, 0, 0, kNaN}, 1},
      {"LC infinite radius", 1, {0, 0, 1, 1, 0, 0, kInf}, 1},
      {"LL NaN", 2, {0, 0, 1, 0, kNaN, -1, 0, 1}, 1},
      {"LL infinite", 2, {0, 0, kInf, 0, 0, -1, 0, 1}, 1},
      {"LL meeting beyond float range", 2, {0, 0, 1, 0, 0, 1, 3e38f, 0.5f}, 4},
  };
  for (const auto& c : cases) {
    Seed();
    const float* v = c.v;
    // No case expects -1, so a row whose kind matches no call fails.
    int16_t status = -1;
    if (c.kind == 0) status = IntersectCC(v[0], v[1], v[2], v[3], v[4], v[5]);
    if (c.kind == 1) status = IntersectLC(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
    if (c.kind == 2) status = IntersectLL(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    EXPECT_EQ(status, c.status) << c.name;
    // Only the coordinates are compared, since a failed circle call may clear the tangent flag.
    EXPECT_EQ(Result().x1, 11.0f) << c.name;
    EXPECT_EQ(Result().y1, 12.0f) << c.name;
    EXPECT_EQ(Result().x2, 13.0f) << c.name;
    EXPECT_EQ(Result().y2, 14.0f) << c.name;
  }
}

TEST_F(IntersectionsTest, ToleranceThatIsNotANumberIsBadInput) {
  State().tangencyTolerance = kNaN;
  // Both inputs are clean tangencies under a normal tolerance, so status 1 can come only from the
  // NaN.
  EXPECT_EQ(IntersectCC(0, 0, 5, 10, 0, 5), 1);
  EXPECT_EQ(IntersectLC(1, 5, 1, -5, 0, 0, 1), 1);
}

}  // namespace
}  // namespace qbx::geomlib
