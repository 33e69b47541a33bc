// The tangent and intersection constructions against hand-computed answers:
// the usual cases, and circles apart, touching, one inside the other and
// concentric, parallel lines and no solution.
#include "geometry/core/tangents.h"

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

// Calls three constructions with literal elements and click positions and compares what they
// return with answers worked out by hand. The tests share one shape: a table of labelled rows is
// walked, and an empty optional in a row means that no solution may be returned. A pick is an
// element plus the place it was clicked, because most pairs have several solutions and the clicks
// decide between them. The fixture resets the program state first, and the line test also reads
// the tangency tolerance back afterwards, since that is shared state a construction could leave
// changed.
constexpr float kNear = 1e-4f;

Entity P(float x, float y) { return PointEntity(x, y); }
Entity L(float x1, float y1, float x2, float y2) { return LineEntity(x1, y1, x2, y2); }
Entity C(float x, float y, float r) { return CircleEntity(x, y, r); }

class TangentsTest : public GeometryTest {};

// The click need not lie on either element; it selects among the crossings. Two circles of radius
// 1 centred at x = 0 and x = 1 cross at x = 0.5 and y = ±sqrt(1 - 0.25) = ±0.8660254, so a click
// at y = 1 gives the upper crossing and one at y = -2 the lower.
TEST_F(TangentsTest, IntersectionNearTakesTheCrossingNearestTheClick) {
  struct Case {
    const char* what;
    Entity a, b;
    float nearX, nearY;
    std::optional<WorldPoint> point;
  };
  // The second row crosses beyond both drawn segments: y = x and y = 4 - x meet at (2, 2), while
  // the segments end at (1, 1) and (1, 3). The row with the circle picked first repeats the one
  // before it with the elements exchanged, and must give the same point.
  const std::vector<Case> cases = {
      {"two lines", L(0, 0, 2, 2), L(0, 2, 2, 0), 5, 5, WorldPoint{1, 1}},
      {"lines are infinite", L(0, 0, 1, 1), L(0, 4, 1, 3), 0, 0, WorldPoint{2, 2}},
      {"parallel lines", L(0, 0, 1, 0), L(0, 1, 1, 1), 0, 0, std::nullopt},
      {"line and circle, right crossing", L(-5, 0, 5, 0), C(0, 0, 2), 3, 1, WorldPoint{2, 0}},
      {"line and circle, left crossing", L(-5, 0, 5, 0), C(0, 0, 2), -3, 0, WorldPoint{-2, 0}},
      {"circle picked first", C(0, 0, 2), L(-5, 0, 5, 0), -3, 0, WorldPoint{-2, 0}},
      {"line touching a circle", L(-5, 1, 5, 1), C(0, 0, 1), 4, 1, WorldPoint{0, 1}},
      {"line missing a circle", L(-5, 3, 5, 3), C(0, 0, 1), 0, 3, std::nullopt},
      {"overlapping circles, upper", C(0, 0, 1), C(1, 0, 1), 0.5f, 1, WorldPoint{0.5f, 0.8660254f}},
      {"overlapping circles, lower", C(0, 0, 1), C(1, 0, 1), 0.5f, -2,
       WorldPoint{0.5f, -0.8660254f}},
      {"circles touching outside", C(0, 0, 1), C(2, 0, 1), 1, 5, WorldPoint{1, 0}},
      {"circles apart", C(0, 0, 1), C(5, 0, 1), 2.5f, 0, std::nullopt},
      {"circle inside the other", C(0, 0, 5), C(1, 0, 1), 0, 0, std::nullopt},
      {"concentric circles", C(0, 0, 1), C(0, 0, 2), 1, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both the result and the expected point are optionals, so rows with and without a solution go
    // through the same call.
    ExpectSamePoint(IntersectionNear(c.a, c.b, c.nearX, c.nearY), c.point, kNear);
  }
}

TEST_F(TangentsTest, LineTangentToTwoRunsBetweenTheTouchingPoints) {
  struct Case {
    const char* what;
    // The clicks of the point rows are mostly (0, 0), away from the point itself, so the expected
    // ends come from the coordinates of the element. For a circle the click tells which side the
    // line has to touch.
    PickedElement first, second;
    std::optional<LineEnds> line;
  };
  // For radii 2 and 1 with centres 4 apart, the outer tangent's unit normal has x = (2 - 1) / 4 =
  // 0.25 and y = 0.9682458. Scaled by each radius from each centre this gives (0.5, 1.9364917) and
  // (4.25, 0.9682458). The crossing tangent uses the sum, (2 + 1) / 4 = 0.75. Where that quotient
  // exceeds 1, as with (3 + 2) / 4 or (5 - 1) / 1, no such line exists.
  const std::vector<Case> cases = {
      {"two points", {P(1, 2), 0, 0}, {P(3, -1), 0, 0}, LineEnds{1, 2, 3, -1}},
      {"point then circle, upper side", {P(2, 0), 0, 0}, {C(0, 0, 1), 0, 1},
       LineEnds{2, 0, 0.5f, 0.8660254f}},
      {"circle then point, lower side: still from the point", {C(0, 0, 1), 0, -1}, {P(2, 0), 0, 0},
       LineEnds{2, 0, 0.5f, -0.8660254f}},
      {"point on the circle", {P(1, 0), 0, 0}, {C(0, 0, 1), 1, 0}, LineEnds{1, 0, 1, 0}},
      {"point inside the circle", {P(0.5f, 0), 0, 0}, {C(0, 0, 1), 1, 0}, std::nullopt},
      {"equal circles, outer", {C(0, 0, 1), 0, 1}, {C(4, 0, 1), 4, 1}, LineEnds{0, 1, 4, 1}},
      // From the larger circle to the smaller one; pointing down to the
      // right, the line has its ends exchanged.
      {"unequal circles, outer", {C(0, 0, 2), 0, 2}, {C(4, 0, 1), 4, 1},
       LineEnds{4.25f, 0.9682458f, 0.5f, 1.9364917f}},
      {"the larger circle picked second", {C(4, 0, 1), 4, 1}, {C(0, 0, 2), 0, 2},
       LineEnds{4.25f, 0.9682458f, 0.5f, 1.9364917f}},
      {"pointing up to the left: the ends as constructed", {C(0, 0, 1), 0, -1},
       {C(4, 0, 2), 4, -2}, LineEnds{3.5f, -1.9364917f, -0.25f, -0.9682458f}},
      {"picked on opposite sides: crossing", {C(0, 0, 2), 0, 2}, {C(4, 0, 1), 4, -1},
       LineEnds{3.25f, -0.6614378f, 1.5f, 1.3228757f}},
      {"crossing tangent of overlapping circles", {C(0, 0, 3), 0, 3}, {C(4, 0, 2), 4, -2},
       std::nullopt},
      {"outer tangent of a circle inside the other", {C(0, 0, 5), 0, 5}, {C(1, 0, 1), 1, 1},
       std::nullopt},
      {"concentric circles", {C(0, 0, 2), 0, 2}, {C(0, 0, 1), 0, 1}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto line = LineTangentToTwo(c.first, c.second);
    // An assertion that ends the test, because the comparisons below read both optionals.
    ASSERT_EQ(line.has_value(), c.line.has_value());
    // Past the assertion, an empty result means the row expects none either, so there are no ends
    // to compare.
    if (!line) continue;
    EXPECT_NEAR(line->x1, c.line->x1, kNear);
    EXPECT_NEAR(line->y1, c.line->y1, kNear);
    EXPECT_NEAR(line->x2, c.line->x2, kNear);
    EXPECT_NEAR(line->y2, c.line->y2, kNear);
  }
  // The exact tolerance of the circle case is only for its own call.
  EXPECT_FLOAT_EQ(shell::lib::GetChecktan(), TangencyToleranceForUnits());
}

// The radius is given and the centre is sought; the rough centre of each row picks one of the
// possible circles. Through (0, 0) and (2, 0) with radius 1.25 the centre has x = 1 and y =
// ±sqrt(1.5625 - 1) = ±0.75, and the sign follows the rough centre.
TEST_F(TangentsTest, CircleTangentToTwoCentresOnTheClickedSide) {
  struct Case {
    const char* what;
    PickedElement first, second;
    float centerX, centerY, r;
    std::optional<WorldPoint> centre;
  };
  // A circle touched from outside lies at the sum of the radii from the centre, an enclosed one at
  // the difference. For unit circles 4 apart, radius 1.5 gives distance 2.5 and y = sqrt(6.25 - 4)
  // = 1.5, while radius 4 enclosing both gives distance 3 and y = -sqrt(9 - 4). In the concentric
  // row every point at distance 2 would fit, as 1 + 1 = 3 - 1, so there is no single centre to
  // return.
  const std::vector<Case> cases = {
      {"two points, upper", {P(0, 0), 0, 0}, {P(2, 0), 2, 0}, 1, 1, 1.25f, WorldPoint{1, 0.75f}},
      {"two points, lower", {P(0, 0), 0, 0}, {P(2, 0), 2, 0}, 1, -1, 1.25f, WorldPoint{1, -0.75f}},
      {"two points too far apart", {P(0, 0), 0, 0}, {P(4, 0), 4, 0}, 2, 0, 1, std::nullopt},
      {"two lines, first quadrant", {L(-5, 0, 5, 0), 1, 0}, {L(0, -5, 0, 5), 0, 1}, 2, 2, 1,
       WorldPoint{1, 1}},
      {"two lines, third quadrant", {L(-5, 0, 5, 0), 1, 0}, {L(0, -5, 0, 5), 0, 1}, -2, -3, 1,
       WorldPoint{-1, -1}},
      {"parallel lines", {L(-5, 0, 5, 0), 0, 0}, {L(-5, 4, 5, 4), 0, 4}, 0, 2, 1, std::nullopt},
      {"point and line", {P(0, 2), 0, 2}, {L(-5, 0, 5, 0), 0, 0}, 1, 1, 1.25f,
       WorldPoint{1, 1.25f}},
      {"line and point", {L(-5, 0, 5, 0), 0, 0}, {P(0, 2), 0, 2}, -1, 1, 1.25f,
       WorldPoint{-1, 1.25f}},
      {"point and circle, touched outside", {P(3, 0), 3, 0}, {C(0, 0, 1), 1, 0}, 2, 1, 1.5f,
       WorldPoint{2.1666667f, 1.2472191f}},
      {"circles apart, both touched outside", {C(0, 0, 1), 0, 1}, {C(4, 0, 1), 4, 1}, 2, 1, 1.5f,
       WorldPoint{2, 1.5f}},
      {"circles apart, both enclosed", {C(0, 0, 1), 0, 1}, {C(4, 0, 1), 4, 1}, 2, -1, 4,
       WorldPoint{2, -2.2360680f}},
      {"circles touching", {C(0, 0, 1), 0, 1}, {C(2, 0, 1), 2, -1}, 1, 2, 1,
       WorldPoint{1, 1.7320508f}},
      {"circles apart, too small to reach both", {C(0, 0, 1), 0, 1}, {C(5, 0, 1), 5, 1}, 2.5f, 1,
       1, std::nullopt},
      {"concentric circles", {C(0, 0, 1), 1, 0}, {C(0, 0, 3), 3, 0}, 2, 0, 1, std::nullopt},
      {"line and circle, touched outside", {L(-5, 0, 5, 0), 0, 0}, {C(0, 3, 1.5f), 0, 1.5f}, 1, 1,
       1, WorldPoint{1.5f, 1}},
      {"line and a circle it encloses", {L(-5, 0, 5, 0), 0, 0}, {C(0, 3, 1), 0, 4}, 0.5f, 2.5f, 3,
       WorldPoint{2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectSamePoint(CircleTangentToTwo(c.first, c.second, c.centerX, c.centerY, c.r), c.centre,
                    kNear);
  }
}

}  // namespace
}  // namespace qbx::geometry::testing
