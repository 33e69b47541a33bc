// The tool-path tangent calculations: where the offset tool centre stops or
// touches, which circle it follows, and the paths shown when it does not fit.
#include "geometry/core/tool_tangents.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "geometry/core/construction_flow.h"
#include "geometry/core/tables.h"
#include "geometry/tests/point_expectations.h"
#include "geometry/tests/test_support.h"

namespace qbx::geometry::testing {
namespace {

using namespace entity_kind;

// Checks where the centre of a tool of radius 0.25 comes to rest against one element or between
// two, with the element replaced by its path offset by that radius. Clicked points decide on which
// side of a line, or whether inside or outside a circle, the offset lies. When two offsets do not
// meet, the calculation returns the offset paths for display instead of an end, and the second
// test checks one or the other. The fixture supplies the fresh program state, including the units
// the tangency tolerance depends on.
constexpr float kNear = 1e-5f;
constexpr float kToolRadius = 0.25f;

class ToolTangentsTest : public GeometryTest {};

// The tool moves from tool through towards, and side tells which face it meets. For the circle at
// x = 5 with radius 1, a side point outside gives 5 - 1 - 0.25 = 3.75 and one inside gives 5 - 1 +
// 0.25 = 4.25.
TEST_F(ToolTangentsTest, ToolStopsItsRadiusShortOfTheElement) {
  struct Case {
    const char* what;
    Entity element;
    WorldPoint tool, towards, side;
    std::optional<WorldPoint> stop;
  };
  // No stop is expected where the offset path is never reached: travel parallel to the line, or
  // travel 3 away from a circle whose offset radius is 1.25.
  const std::vector<Case> cases = {
      {"up to a line", LineEntity(-5, 2, 5, 2), {1, 0}, {1, 1}, {0, 1}, WorldPoint{1, 1.75f}},
      {"along a line", LineEntity(-5, 2, 5, 2), {1, 0}, {2, 0}, {0, 1}, std::nullopt},
      {"to a circle from outside", CircleEntity(5, 0, 1), {1, 0}, {2, 0}, {2, 0.5f},
       WorldPoint{3.75f, 0}},
      {"to a circle from inside", CircleEntity(5, 0, 1), {1, 0}, {2, 0}, {4.5f, 0.5f},
       WorldPoint{4.25f, 0}},
      {"past a circle", CircleEntity(5, 0, 1), {1, 3}, {2, 3}, {2, 3}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectSamePoint(ToolStopAgainst(c.element, c.tool, c.towards, kToolRadius, c.side), c.stop,
                    kNear);
  }
}

TEST_F(ToolTangentsTest, TouchingTwoGivesTheEndAndTheCircleToFollowOrThePathsToShow) {
  struct Case {
    const char* what;
    PickedElement first, second;
    WorldPoint location;
    std::optional<WorldPoint> end;
    // True where the circle is picked first and the tool runs along it to the end; the same pair
    // with the line first gives the same end without following.
    bool follow;
    float radius;  // of the circle the end lies on (0: two lines)
    std::vector<Entity> paths;
  };
  const Entity xAxis = LineEntity(-5, 0, 5, 0);
  const Entity below = LineEntity(-5, -1.25f, 5, -1.25f);
  // Line and circle: the line offset up from -1.25 lies at y = -1 and the circle offset has radius
  // 1.25, so x = sqrt(1.5625 - 1) = 0.75. In the row with circles apart, the location is inside
  // the first circle and outside the second, hence the radii 0.75 and 1.25.
  const std::vector<Case> cases = {
      {"two lines: the offset corner", {xAxis, 2, 0}, {LineEntity(0, -5, 0, 5), 0, 2}, {1, 1},
       WorldPoint{0.25f, 0.25f}, false, 0, {}},
      {"parallel lines", {xAxis, 2, 0}, {LineEntity(-5, 3, 5, 3), 2, 3}, {1, 1}, std::nullopt,
       false, 0, {LineEntity(-5, 0.25f, 5, 0.25f), LineEntity(-5, 2.75f, 5, 2.75f)}},
      {"circle first: followed", {CircleEntity(0, 0, 1), 1, 0}, {below, 3, -1.25f}, {1, -1.1f},
       WorldPoint{0.75f, -1}, true, 1.25f, {}},
      {"line first: straight", {below, 3, -1.25f}, {CircleEntity(0, 0, 1), 1, 0}, {1, -1.1f},
       WorldPoint{0.75f, -1}, false, 1.25f, {}},
      {"circles apart", {CircleEntity(0, 0, 1), 0, 1}, {CircleEntity(10, 0, 1), 10, 1},
       {0, 0.5f}, std::nullopt, false, 0, {CircleEntity(0, 0, 0.75f), CircleEntity(10, 0, 1.25f)}},
      {"line out of reach of a circle: circle drawn first", {LineEntity(-5, 5, 5, 5), 0, 5},
       {CircleEntity(0, 0, 1), 0, 1}, {0, 1.5f}, std::nullopt, false, 0,
       {CircleEntity(0, 0, 1.25f), LineEntity(-5, 4.75f, 5, 4.75f)}},
  };
  // The same numbers must come out in both units.
  for (bool metric : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      const ToolTangentToTwo touch =
          ToolTangentToTwoElements(c.first, c.second, c.location, kToolRadius, metric);
      // Read after the calculation, so a tolerance changed for it and not put back would show
      // here.
      EXPECT_FLOAT_EQ(shell::lib::GetChecktan(), TangencyToleranceForUnits());
      ExpectSamePoint(touch.end, c.end, kNear);
      if (touch.end) {
        EXPECT_EQ(touch.follow, c.follow);
        EXPECT_NEAR(touch.radius, c.radius, kNear);
        EXPECT_TRUE(touch.paths.empty());
        // An end and display paths exclude each other, so such a row is finished here.
        continue;
      }
      // Ends the test on a wrong number of paths, because the loop reads both lists by the same
      // index. Their order matters too: the circle comes first even where the line was picked
      // first.
      ASSERT_EQ(touch.paths.size(), c.paths.size());
      for (std::size_t i = 0; i < c.paths.size(); ++i) {
        EXPECT_EQ(touch.paths[i].Kind, c.paths[i].Kind);
        EXPECT_NEAR(touch.paths[i].X1, c.paths[i].X1, kNear);
        EXPECT_NEAR(touch.paths[i].Y1, c.paths[i].Y1, kNear);
        EXPECT_NEAR(touch.paths[i].R, c.paths[i].R, kNear);
        EXPECT_NEAR(touch.paths[i].X2, c.paths[i].X2, kNear);
        EXPECT_NEAR(touch.paths[i].Y2, c.paths[i].Y2, kNear);
      }
    }
  }
}

}  // namespace
}  // namespace qbx::geometry::testing
