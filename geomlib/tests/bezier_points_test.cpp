// Points along a control polygon's Bezier curve, compared with de Casteljau's
// construction.
#include "geomlib/core/bezier_points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace qbx::geomlib {
namespace {

// Each level replaces neighbouring points by their blend at t until one is left. Working in place
// is sound because i rises: x[i + 1] still holds the previous level when x[i] is written. The
// polygon must not be empty, or p.size() - 1 wraps around. Doubles are used throughout and rounded
// to float once, at the end.
CurvePoint DeCasteljau(std::vector<CurvePoint> p, double t) {
  std::vector<double> x, y;
  for (const auto& c : p) {
    x.push_back(c.x);
    y.push_back(c.y);
  }
  for (std::size_t level = p.size() - 1; level > 0; --level) {
    for (std::size_t i = 0; i < level; ++i) {
      x[i] = (1 - t) * x[i] + t * x[i + 1];
      y[i] = (1 - t) * y[i] + t * y[i + 1];
    }
  }
  return {static_cast<float>(x[0]), static_cast<float>(y[0])};
}

std::vector<CurvePoint> Polygon(int n) {
  std::vector<CurvePoint> p;
  for (int i = 0; i < n; ++i) {
    p.push_back({static_cast<float>(i) * 0.7f - 3.1f, 5.0f * std::sin(static_cast<float>(i))});
  }
  return p;
}

TEST(BezierPointsTest, CountsOutsideTheLimitsWriteNothing) {
  // Each row breaks one limit and keeps the other, so a refusal can be traced to it. The accepted
  // ranges are 3 to 50 controls and 1 to 250 points; the two calls after the loop sit on their
  // edges.
  const struct {
    int controls, points;
  } rows[] = {{2, 10}, {51, 10}, {0, 10}, {4, 0}, {4, -3}, {4, 251}};
  for (const auto& r : rows) {
    EXPECT_TRUE(BezierPoints(Polygon(r.controls), r.points).empty())
        << r.controls << " controls, " << r.points << " points";
  }
  EXPECT_EQ(BezierPoints(Polygon(3), 250).size(), 250u);
  EXPECT_EQ(BezierPoints(Polygon(50), 7).size(), 7u);
}

TEST(BezierPointsTest, EndsOnTheFirstAndLastControlPointsExactly) {
  const std::vector<CurvePoint> control = {{0.1f, 0.3f}, {1, 2}, {3, 2.7f}, {4.3f, -0.9f}};
  const auto points = BezierPoints(control, 250);
  ASSERT_EQ(points.size(), 250u);
  // Equality is exact, so the ends may not carry any rounding from the curve sum.
  EXPECT_EQ(points.front().x, 0.1f);
  EXPECT_EQ(points.front().y, 0.3f);
  EXPECT_EQ(points.back().x, 4.3f);
  EXPECT_EQ(points.back().y, -0.9f);

  const auto single = BezierPoints(control, 1);  // the point at t = 0 alone
  ASSERT_EQ(single.size(), 1u);
  EXPECT_EQ(single[0].x, 0.1f);
  EXPECT_EQ(single[0].y, 0.3f);
}

TEST(BezierPointsTest, BothHalvesOfTheParameterRangeFollowTheCurve) {
  // Parameters on both sides of 0.5 and on it, for few and for many controls
  // (from 35 on the binomials are formed in double precision).
  for (const int n : {3, 4, 7, 34, 35, 50}) {
    const auto control = Polygon(n);
    // Parameters are i / (m - 1): 3 and 11 points hit 0.5 exactly, at i = 1 and i = 5, while 4 and
    // 250 points pass it by.
    for (const int m : {3, 4, 11, 250}) {
      const auto points = BezierPoints(control, m);
      ASSERT_EQ(points.size(), static_cast<std::size_t>(m));
      for (int i = 0; i < m; ++i) {
        const CurvePoint want = DeCasteljau(control, static_cast<double>(i) / (m - 1));
        EXPECT_NEAR(points[i].x, want.x, 1e-4) << n << " controls, point " << i << " of " << m;
        EXPECT_NEAR(points[i].y, want.y, 1e-4) << n << " controls, point " << i << " of " << m;
      }
    }
  }
}

}  // namespace
}  // namespace qbx::geomlib
