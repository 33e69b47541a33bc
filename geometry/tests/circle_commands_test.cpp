// The Circle menu: typed circles, circles about points, through three
// points, and of a given radius tangent to two elements.
#include "geometry/tests/construction_fixture.h"

namespace qbx::geometry::testing {
namespace {

class CircleCommandsTest : public ConstructionTest {};

TEST_F(CircleCommandsTest, TypedCirclesTakeThePositiveRadiusAndRememberIt) {
  // The typed radius -2 is stored as 2, and the centre is taken from Text1 and Text2 as they
  // stand.
  Ok({{"Text1", "1"}, {"Text2", "2"}, {"Text3", "-2"}});
  auto added = Run("mnuccoords");
  ASSERT_EQ(added.size(), 1u);
  EXPECT_POINT(added[0], 1, 2);
  EXPECT_EQ(added[0].R, 2.0f);
  EXPECT_EQ(added[0].A2, kFullCircle);
  EXPECT_EQ(D().State.LastRadius, 2.0f);
  Ok({{"Text3", "0"}});
  EXPECT_TRUE(Run("mnuccoords").empty());
  EXPECT_EQ(Messages().back(), "Error, Radius must be greater than 0");
  // The dialog opened with the radius remembered from the first circle, not with the 0 typed into
  // it.
  EXPECT_EQ(window_.DialogsShown().back().At("Text3").text, "2.0");

  // With the second switch on, the two coordinate fields change places: 1 and 5 typed give the
  // point (5, 1).
  Machine(false, true);
  Ok({{"Text1", "1"}, {"Text2", "5"}, {"Text3", "1"}});
  added = Run("mnuccoords");
  ASSERT_EQ(added.size(), 1u);
  EXPECT_POINT(added[0], 5, 1);
  // Center Point & Radius fills the point lathe-wise: X (vertical) first.
  Point(5, 1);
  Click(5, 1);
  Cancel();
  EXPECT_TRUE(Run("mnucptrad").empty());
  EXPECT_EQ(window_.DialogsShown().back().At("Text1").text, "1.0");
  EXPECT_EQ(window_.DialogsShown().back().At("Text2").text, "5.0");
  EXPECT_EQ(window_.DialogsShown().back().At("Frame3D2").caption, "-Z- Coordinate");
}

TEST_F(CircleCommandsTest, OffsetCircleAddsAFullCircleAndKeepsTheBase) {
  // The click at (3, 1) lies on the arc, 2 to the right of its centre. The typed 3 becomes the
  // radius of the new circle, about the same centre.
  const int arc = Arc(1, 1, 2, 0, 1.5f);
  Click(3, 1);
  Ok({{"Text3", "3"}});
  const auto added = Run("mnucoffset");
  ASSERT_EQ(added.size(), 1u);
  EXPECT_POINT(added[0], 1, 1);
  EXPECT_EQ(added[0].R, 3.0f);
  EXPECT_EQ(added[0].A1, 0.0f);
  EXPECT_EQ(added[0].A2, kFullCircle);
  EXPECT_EQ(D().Entities[arc].R, 2.0f);
  EXPECT_EQ(D().State.LastRadius, 0.5f);
}

TEST_F(CircleCommandsTest, CenterAndTangent) {
  // The radius is the distance from the origin to the other element. For the circle about (5, 0)
  // with radius 1 the picked side decides: 5 - 1 = 4 on the near side, 5 + 1 = 6 on the far one.
  // The point (3, 4) gives 5, and the line y = -2 gives 2.
  struct Case {
    const char* what;
    Entity other;
    float pickX, pickY, radius;  // 0: "Zero Radius"
  } cases[] = {
      {"circle picked on the near side", MakeEntity(3, 5, 0, 1, 0, 0, 0, kFullCircle), 4, 0, 4},
      {"circle picked on the far side", MakeEntity(3, 5, 0, 1, 0, 0, 0, kFullCircle), 6, 0, 6},
      {"point", MakeEntity(1, 3, 4), 3, 4, 5},
      {"line", MakeEntity(2, -5, -2, 0, 5, -2), 1, -2, 2},
      {"line through the centre", MakeEntity(2, -5, 0, 0, 5, 0), -3, 0, 0},
      {"concentric circle: a copy of it", MakeEntity(3, 0, 0, 2, 0, 0, 0, kFullCircle), 0, 2, 2},
  };
  for (const Case& c : cases) {
    // Each case starts with an empty drawing and new scripts, so no entity, click or message of
    // the case before can answer for this one.
    ClearAll(D());
    prompter_ = shell::ScriptedAnswers();
    window_ = ScriptedWindow(prompter_);
    Point(0, 0);
    Put(c.other);
    // The first click takes the point at the origin as the centre, the second the element to
    // touch.
    Click(0, 0);
    Click(c.pickX, c.pickY);
    const auto added = Run("mnuccnttan");
    if (c.radius == 0) {
      EXPECT_TRUE(added.empty()) << c.what;
      EXPECT_EQ(Messages(), std::vector<std::string>{"Zero Radius"}) << c.what;
    } else {
      ASSERT_EQ(added.size(), 1u) << c.what;
      EXPECT_POINT(added[0], 0, 0);
      EXPECT_NEAR(added[0].R, c.radius, 1e-5) << c.what;
    }
  }
}

// The points (0, 0), (1, 1) and (2, 0) all lie 1 away from (1, 0). With (2, 2) as the third point
// the three stand on the line y = x, which no circle passes through.
TEST_F(CircleCommandsTest, ThreePoints) {
  Point(0, 0);
  Point(1, 1);
  Point(2, 0);
  Point(2, 2);
  Click(0, 0);
  Click(1, 1);
  Click(2, 0);
  auto added = Run("mnucir3");
  ASSERT_EQ(added.size(), 1u);
  EXPECT_POINT(added[0], 1, 0);
  EXPECT_NEAR(added[0].R, 1, 1e-6);
  Click(0, 0);
  Click(1, 1);
  Click(2, 2);
  EXPECT_TRUE(Run("mnucir3").empty());
  EXPECT_EQ(Messages().back(), "Error, Points form a straight line");
  Click(0, 0);
  Click(1, 1);
  // Giving up at the third point must add nothing, although two points were already picked.
  Esc();
  EXPECT_TRUE(Run("mnucir3").empty());
}

// One case in inch values: q1 and q2 are the clicks on the two elements, a is the click near the
// wanted centre, and r is the typed radius. The expected centre c is compared only when fits is
// true.
struct TangentTwoCase {
  const char* what;
  std::vector<Entity> pair;
  float q1x, q1y, q2x, q2y, ax, ay, r;
  bool fits;
  float cx, cy;
};

// The expected centres follow from distances. Points 4 apart with radius 2.5 put the centre
// sqrt(2.5 * 2.5 - 2 * 2) = 1.5 off their midpoint, on the side of the third click; radius 2 just
// reaches and 1.5 does not. Circles touched from outside need a distance of r + R: 2 + 1 = 3 from
// both centres gives a height of sqrt(9 - 4) = 2.236. Enclosed ones need r - R: 3 - 1 = 2 meets
// halfway, while 2 - 1 = 1 cannot span the gap.
TEST_F(CircleCommandsTest, TangentToTwoInBothUnits) {
  const Entity origin = MakeEntity(1, 0, 0), four = MakeEntity(1, 4, 0);
  const Entity xAxis = MakeEntity(2, -5, 0, 0, 5, 0), yAxis = MakeEntity(2, 0, -5, 0, 0, 5);
  const Entity c1 = MakeEntity(3, 0, 0, 1, 0, 0, 0, kFullCircle);
  const Entity c2 = MakeEntity(3, 4, 0, 1, 0, 0, 0, kFullCircle);
  const TangentTwoCase cases[] = {
      {"two points, A above", {origin, four}, 0, 0, 4, 0, 2, 1, 2.5f, true, 2, 1.5f},
      {"two points, A below", {origin, four}, 0, 0, 4, 0, 2, -1, 2.5f, true, 2, -1.5f},
      {"two points too far apart", {origin, four}, 0, 0, 4, 0, 2, 1, 1.5f, false, 0, 0},
      {"two points just reached", {origin, four}, 0, 0, 4, 0, 2, 1, 2, true, 2, 0},
      {"two axes, A right", {xAxis, yAxis}, 3, 0, 0, 3, 3, 2, 1, true, 1, 1},
      {"two axes, A left", {xAxis, yAxis}, 3, 0, 0, 3, -3, 2, 1, true, -1, 1},
      {"parallel lines", {xAxis, MakeEntity(2, -5, 1, 0, 5, 1)}, 3, 0, 3, 1, 0, 3, 1, false, 0, 0},
      {"two circles touched from outside", {c1, c2}, 0, 1, 4, 1, 2, 3, 2, true, 2, 2.236068f},
      {"two circles enclosed", {c1, c2}, 0, 1, 4, 1, 2, -1, 3, true, 2, 0},
      {"two circles enclosed, too small", {c1, c2}, 0, 1, 4, 1, 2, -1, 2, false, 0, 0},
      // The clicked centre inside the circle to be enclosed: still r - R.
      {"enclosed circle clicked inside",
       {MakeEntity(3, 0, 0, 2, 0, 0, 0, kFullCircle), c2}, -0.25f, -1.9843135f, 3.03125f,
       0.2480392f, 0.125f, 1, 3, true, 0.125f, 0.9921567f},
      {"point then line", {MakeEntity(1, 0, 2), xAxis}, 0, 2, 3, 0, 1, 1, 1, true, 0, 1},
      {"line then point", {xAxis, MakeEntity(1, 0, 2)}, 3, 0, 0, 2, 1, 1, 1, true, 0, 1},
      {"point then circle, outside", {MakeEntity(1, 0, 2), c1}, 0, 2, 0, -1, 1, 2, 1, true,
       0.9682458f, 1.75f},
      {"circle then point", {c1, MakeEntity(1, 0, 2)}, 0, -1, 0, 2, 1, 2, 1, true, 0.9682458f, 1.75f},
      {"line then circle", {MakeEntity(2, -5, -1, 0, 5, -1), MakeEntity(3, 0, 2, 1, 0, 0, 0, kFullCircle)},
       3, -1, 0, 1, 1, 0.5f, 1.5f, true, 2, 0.5f},
  };
  for (bool metric : {false, true}) {
    // Lengths, clicks, typed radius and tolerances all grow by the same factor, so one table
    // serves both units.
    const float k = metric ? 25.4f : 1.0f;
    for (const TangentTwoCase& c : cases) {
      Machine(metric, false);
      prompter_ = shell::ScriptedAnswers();
      window_ = ScriptedWindow(prompter_);
      // Taken by value, so scaling leaves the table as it is. Angles are not lengths and stay
      // unscaled.
      for (Entity e : c.pair) {
        e.X1 *= k;
        e.Y1 *= k;
        e.X2 *= k;
        e.Y2 *= k;
        e.R *= k;
        Put(e);
      }
      Click(c.q1x * k, c.q1y * k);
      Click(c.q2x * k, c.q2y * k);
      Click(c.ax * k, c.ay * k);
      Ok({{"Text1", std::to_string(c.r * k)}});
      const auto added = Run("Mnucirtanto2");
      const std::string what = std::string(c.what) + (metric ? " metric" : " inch");
      // Checked ahead of the branch because the typed radius is remembered even when it does not
      // fit.
      EXPECT_NEAR(D().State.LastRadius, c.r * k, 1e-4 * k) << what;
      if (!c.fits) {
        EXPECT_TRUE(added.empty()) << what;
        EXPECT_EQ(Messages(), std::vector<std::string>{"Radius Will Not Fit"}) << what;
        continue;
      }
      ASSERT_EQ(added.size(), 1u) << what << " " << (Messages().empty() ? "" : Messages()[0]);
      EXPECT_NEAR(added[0].X1, c.cx * k, 1e-4 * k) << what;
      EXPECT_NEAR(added[0].Y1, c.cy * k, 1e-4 * k) << what;
      EXPECT_NEAR(added[0].R, c.r * k, 1e-4 * k) << what;
    }
  }
}

// Radius 0 gets the same message as one that does not fit, and is remembered all the same.
TEST_F(CircleCommandsTest, TangentToTwoRefusesRadiusZeroAndAsksForTheCentreAfterAFailedPick) {
  Line(-5, 0, 5, 0);
  Line(0, -5, 0, 5);
  Click(3, 0);
  Click(0, 3);
  Click(1, 1);
  Ok({{"Text1", "0"}});
  EXPECT_TRUE(Run("Mnucirtanto2").empty());
  EXPECT_EQ(Messages(), std::vector<std::string>{"Radius Will Not Fit"});
  EXPECT_EQ(D().State.LastRadius, 0.0f);

  // New scripts, so the waits and dialogs counted below belong to the second run alone.
  prompter_ = shell::ScriptedAnswers();
  window_ = ScriptedWindow(prompter_);
  // The first pick fails, yet the command goes on to ask for the centre. It skips the second
  // element, hence two waits and not three, and ends before the radius dialog.
  Esc();
  Click(1, 1);
  EXPECT_TRUE(Run("Mnucirtanto2").empty());
  const auto waits = window_.CallsOf(ScriptedWindow::Kind::Wait);
  ASSERT_EQ(waits.size(), 2u);
  // Entry 0 is the failed pick; the tail of this text is the suffix IndicatePoint adds to its
  // prompt.
  EXPECT_EQ(waits[1].text, "Circle Center, Indicate the Approximate Position");
  EXPECT_TRUE(window_.DialogsShown().empty());
}

}  // namespace
}  // namespace qbx::geometry::testing
