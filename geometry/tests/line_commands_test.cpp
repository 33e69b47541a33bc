// The Line menu: typed lines, parallels, extensions and tangent lines.
#include "shell/core/library_binding.h"
#include "geometry/tests/construction_fixture.h"

namespace qbx::geometry::testing {
namespace {

// Drives the Line menu commands by name: dialog answers and clicks are queued first, then Run
// carries out the command and returns the entities it added. An empty result stands for a refusal,
// a cancelled pick or a line changed in place, so those cases also check messages, waits or the
// slot itself. The drawing and the queued input outlive a single Run, which is why table cases
// clear the drawing or start with a new window. Tangent cases check in addition that the library's
// tangency tolerance is back at its usual value.
class LineCommandsTest : public ConstructionTest {};

TEST_F(LineCommandsTest, TypedLinesInMillAndLathe) {
  // The ends are 0.0005 apart, which counts as the same point although the typed numbers differ.
  Ok({{"Text1", "1"}, {"Text2", "1"}, {"Text3", "1.0005"}, {"Text4", "1"}});
  EXPECT_TRUE(Run("mnulcoords").empty());
  EXPECT_EQ(Messages(), std::vector<std::string>{"Error, Start & End points are the same"});
  EXPECT_EQ(Prompts().front(), "Enter the Coordinates of the Line");

  Machine(false, true);
  // On the lathe the first number of a pair becomes the drawing's Y and the second its X: 2 and 0
  // give the point (0, 2). These coordinates are not halved, unlike the diameter typed for a
  // horizontal line, where 3 gives Y = 1.5.
  Ok({{"Text1", "2"}, {"Text2", "0"}, {"Text3", "2"}, {"Text4", "-5"}});
  auto added = Run("mnulcoords");
  ASSERT_EQ(added.size(), 1u);
  EXPECT_LINE(added[0], 0, 2, -5, 2);
  // Horizontal takes a diameter on the lathe; Vertical takes 0 and negatives.
  Ok({{"Text1", "3"}});
  added = Run("mnulhoriz");
  ASSERT_EQ(added.size(), 1u);
  EXPECT_LINE(added[0], 5, 1.5f, -5, 1.5f);
  EXPECT_EQ(window_.DialogsShown().back().At("Frame3D1").caption, "Diameter");
  Ok({{"Text1", "-2"}});
  added = Run("mnulvert");
  ASSERT_EQ(added.size(), 1u);
  EXPECT_LINE(added[0], -2, 5, -2, -5);
  Ok({{"Text1", "0"}});
  EXPECT_EQ(Run("mnulhoriz").size(), 1u);
  EXPECT_EQ(D().State.LastDistance, 1.0f);  // neither changes it
}

TEST_F(LineCommandsTest, ParallelOnTheClickedSide) {
  struct Case {
    float x1, y1, x2, y2, sideX, sideY;
    float ex1, ey1, ex2, ey2;
  } cases[] = {
      {0, 0, 10, 0, 5, 2, 0, 1, 10, 1},
      {10, 0, 0, 0, 5, 2, 10, 1, 0, 1},   // direction exactly pi: ends kept
      {0, 10, 0, 0, 2, 5, 1, 0, 1, 10},   // pointing down: ends exchanged
      {0, 0, 10, 0, 5, -2, 0, -1, 10, -1},
      {0, 0, 10, 0, 5, 0, 0, 0, 10, 0},   // side point on the line: a copy on top
  };
  for (const Case& c : cases) {
    // Without this the earlier line and its parallel would still be there to be picked.
    ClearAll(D());
    const float pickX = (c.x1 + c.x2) / 2, pickY = (c.y1 + c.y2) / 2;
    Line(c.x1, c.y1, c.x2, c.y2);
    Click(pickX, pickY);
    Click(c.sideX, c.sideY);
    Ok({{"Text1", "1"}});
    const auto added = Run("mnulpar");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_LINE(added[0], c.ex1, c.ey1, c.ex2, c.ey2);
  }
  // Refused offsets keep LastDistance; a failed pick still asks for the side.
  Line(0, 0, 10, 0);
  Click(5, 0);
  Click(5, 2);
  Ok({{"Text1", "0"}});
  EXPECT_TRUE(Run("mnulpar").empty());
  EXPECT_EQ(Messages().back(), "Error, Offset must be greater than 0");
  // The prompter is replaced before the window, which is built on it. Both start without old
  // calls, so the counts of waits and dialogs belong to the next run.
  prompter_ = shell::ScriptedAnswers();
  window_ = ScriptedWindow(prompter_);
  Esc();
  Click(5, 2);
  EXPECT_TRUE(Run("mnulpar").empty());
  // Esc on the line pick doesn't skip the second wait, but the offset dialog is not opened.
  EXPECT_EQ(window_.CallsOf(ScriptedWindow::Kind::Wait).size(), 2u);
  EXPECT_EQ(window_.CallsOf(ScriptedWindow::Kind::Wait)[1].text,
            "Side to offset to, Indicate the Approximate Position");
  EXPECT_TRUE(window_.DialogsShown().empty());
}

// The half in which the line is picked decides which end moves. With a distance of 2 on a line
// from 0 to 10, a pick at 9 moves the end to 12 and a pick at 1 moves the start to -2. Run returns
// nothing because no entity is added.
TEST_F(LineCommandsTest, ExtendOneEndChangesTheLineInItsSlotAndMarksTheDrawing) {
  struct Case {
    float pickX, pickY;
    float ex1, ey1, ex2, ey2;
  } cases[] = {
      {9, 0.05f, 0, 0, 12, 0},
      {1, 0, -2, 0, 10, 0},
      {5, 0, 0, 0, 12, 0},  // halfway: the end
  };
  for (const Case& c : cases) {
    ClearAll(D());
    D().State.Modified = false;
    const int slot = Line(0, 0, 10, 0);
    Click(c.pickX, c.pickY);
    Ok({{"Text1", "2"}});
    EXPECT_TRUE(Run("Extendoneend").empty());
    EXPECT_LINE(D().Entities[slot], c.ex1, c.ey1, c.ex2, c.ey2);
    EXPECT_TRUE(D().State.Modified);
    EXPECT_EQ(D().State.LastDistance, 2.0f);
  }
  Click(5, 0);
  Ok({{"Text1", "-1"}});
  Run("Extendoneend");
  EXPECT_EQ(Messages().back(), "Error, Distance must be greater than 0");
}

TEST_F(LineCommandsTest, CursorLineFollowsTheRubberLineAndEndsAtTheSecondClick) {
  Click(1, 1);
  Click(4, 5);
  auto added = Run("mnulcursor");
  ASSERT_EQ(added.size(), 1u);
  EXPECT_LINE(added[0], 1, 1, 4, 5);
  EXPECT_EQ(window_.View().RubberAnchorX, 1.0f);
  // The rubber line must be switched off on both ways out, after the second click and after Esc,
  // or the window would go on showing it.
  EXPECT_FALSE(window_.View().RubberLine);
  const auto waits = window_.CallsOf(ScriptedWindow::Kind::Wait);
  ASSERT_EQ(waits.size(), 2u);
  EXPECT_EQ(waits[1].text, "End point of line, Indicate the Approximate Position");
  Click(1, 1);
  Esc();
  EXPECT_TRUE(Run("mnulcursor").empty());
  EXPECT_FALSE(window_.View().RubberLine);
}

// The line is 10 long and centred on the point: at 30 degrees its ends lie 5 times cos 30 =
// 4.330127 across and 5 times sin 30 = 2.5 up. For a circle the pick chooses which side is
// touched.
TEST_F(LineCommandsTest, TangentToOneThroughAPointOrOnThePickedSideOfACircle) {
  Point(0, 0);
  Click(0, 0);
  Ok({{"Text1", "30"}});
  auto added = Run("mnultanto1");
  ASSERT_EQ(added.size(), 1u);
  EXPECT_LINE(added[0], -4.330127f, -2.5f, 4.330127f, 2.5f);
  EXPECT_EQ(D().State.LastAngle, 30.0f);
  ClearAll(D());
  Circle(0, 0, 1);
  // Picked on the line through the centre at that angle: it stays there.
  Click(-1, 0);
  Ok({{"Text1", "0"}});
  added = Run("mnultanto1");
  ASSERT_EQ(added.size(), 1u);
  EXPECT_LINE(added[0], -5, 0, 5, 0);
  for (float side : {1.0f, -1.0f}) {
    // The pick lies 0.05 outside the radius, so the result at exactly 1 or -1 comes from the
    // circle and not from the clicked position.
    Click(0, side * 1.05f);
    Ok({{"Text1", "0"}});
    added = Run("mnultanto1");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_NEAR(added[0].Y1, side, 1e-6);
    EXPECT_NEAR(added[0].Y2, side, 1e-6);
  }
}

// Two circles, each with the point where it is picked, and the expected ends. The expected line
// starts at the second circle and ends at the first. Lengths are in inches and are scaled for the
// metric run.
struct TangentCase {
  const char* what;
  float c1x, c1y, r1, q1x, q1y;
  float c2x, c2y, r2, q2x, q2y;
  float x1, y1, x2, y2;
};

TEST_F(LineCommandsTest, TangentToTwoCircles) {
  // For outer tangents the cosine of the touching angle is the difference of the radii over the
  // centre distance: (5 - 1) / 6 = 0.6667 puts the point on the first circle at X = 5 times 0.6667
  // = 3.3333. For crossing ones it is the sum: (2 + 1) / 10 = 0.3 gives X = 2 times 0.3 = 0.6
  // there, and 10 - 0.3 = 9.7 on the second. Picks on the same side ask for the outer line, picks
  // on opposite sides for the crossing one.
  const TangentCase cases[] = {
      {"equal radii, both above", 0, 0, 1, 0, 1, 10, 0, 1, 10, 1, 0, 1, 10, 1},
      // The pick near the centre line that used to give a line touching
      // neither circle: the line moves away from C1 for an outer tangent.
      {"outer, pick near the centre line", 0, 0, 5, 0, 5, 6, 0, 1, 5.1339746f, 0.5f, 6.6666667f,
       0.7453560f, 3.3333333f, 3.7267800f},
      {"crossing", 0, 0, 2, 0, 2, 10, 0, 1, 10, -1, 9.7f, -0.9539392f, 0.6f, 1.9078784f},
  };
  for (const TangentCase& c : cases) {
    for (bool metric : {false, true}) {
      const float k = metric ? 25.4f : 1.0f;
      Machine(metric, false);
      prompter_ = shell::ScriptedAnswers();
      window_ = ScriptedWindow(prompter_);
      Circle(c.c1x * k, c.c1y * k, c.r1 * k);
      Circle(c.c2x * k, c.c2y * k, c.r2 * k);
      Click(c.q1x * k, c.q1y * k);
      Click(c.q2x * k, c.q2y * k);
      const auto added = Run("Mnultanto2");
      const std::string what = std::string(c.what) + (metric ? " metric" : " inch");
      ASSERT_EQ(added.size(), 1u) << what;
      const Entity& e = added[0];
      // The allowed error grows with the units: 0.0002 in inches and about 0.005 in millimetres.
      EXPECT_NEAR(e.X1, c.x1 * k, 2e-5 * k * 10) << what;
      EXPECT_NEAR(e.Y1, c.y1 * k, 2e-5 * k * 10) << what;
      EXPECT_NEAR(e.X2, c.x2 * k, 2e-5 * k * 10) << what;
      EXPECT_NEAR(e.Y2, c.y2 * k, 2e-5 * k * 10) << what;
      // The tolerance is back at the window's value.
      EXPECT_FLOAT_EQ(shell::lib::GetChecktan(), TangencyToleranceForUnits()) << what;
    }
  }
}

TEST_F(LineCommandsTest, TangentToTwoWithAPointOrWithoutASolution) {
  // A point (0, 5) and the circle about (0, 0) of radius 3: (±2.4, 1.8).
  Point(0, 5);
  Circle(0, 0, 3);
  // The touching points follow from distance 5 and radius 3: Y = 3 times 3 / 5 = 1.8, and X = 3
  // times 4 / 5 = 2.4 to either side. The circle's pick selects the side, and the line starts at
  // the point whichever of the two is picked first.
  Click(-3, 0);
  Click(0, 5);
  auto added = Run("Mnultanto2");
  ASSERT_EQ(added.size(), 1u);
  EXPECT_LINE(added[0], 0, 5, -2.4f, 1.8f);
  Click(0, 5);
  Click(3, 0);
  added = Run("Mnultanto2");
  ASSERT_EQ(added.size(), 1u);
  EXPECT_LINE(added[0], 0, 5, 2.4f, 1.8f);
  // The same point twice.
  Click(0, 5);
  Click(0, 5);
  EXPECT_TRUE(Run("Mnultanto2").empty());
  EXPECT_EQ(Messages().back(), "Error, Start & End points are the same");
  // A point on the circle touches it in itself: a line of no length.
  Point(3, 0);
  window_.QueueInput({ScriptedWindow::Input::Key, 0, 0, 0, 'P'});  // the point, not the circle
  Click(3, 0);
  Click(0, -3);
  EXPECT_TRUE(Run("Mnultanto2").empty());
  EXPECT_EQ(Messages().back(), "Error, Start & End points are the same");

  // None of these has a real solution: the point is 1 from the centre of a radius 3 circle, the
  // radii 3 and 2 add up to more than the distance 4, and the radii 5 and 1 differ by more than
  // the distance 1.
  struct Case {
    const char* what;
    std::vector<Entity> pair;
    float q1x, q1y, q2x, q2y;
  } none[] = {
      {"point inside the circle", {MakeEntity(1, 1, 0), MakeEntity(3, 0, 0, 3, 0, 0, 0, kFullCircle)},
       1, 0, 0, 3},
      {"crossing tangent of overlapping circles",
       {MakeEntity(3, 0, 0, 3, 0, 0, 0, kFullCircle), MakeEntity(3, 4, 0, 2, 0, 0, 0, kFullCircle)},
       0, 3, 4, -2},
      {"outer tangent of a circle inside the other",
       {MakeEntity(3, 0, 0, 5, 0, 0, 0, kFullCircle), MakeEntity(3, 1, 0, 1, 0, 0, 0, kFullCircle)},
       0, 5, 1, 1},
  };
  for (const Case& c : none) {
    ClearAll(D());
    prompter_ = shell::ScriptedAnswers();
    window_ = ScriptedWindow(prompter_);
    Put(c.pair[0]);
    Put(c.pair[1]);
    Click(c.q1x, c.q1y);
    Click(c.q2x, c.q2y);
    EXPECT_TRUE(Run("Mnultanto2").empty()) << c.what;
    EXPECT_EQ(Messages(), std::vector<std::string>{"No Tangent Line Possible"}) << c.what;
    // The tolerance has to be put back on the failing way out as well, or later tangency checks
    // would run with the wrong value.
    EXPECT_FLOAT_EQ(shell::lib::GetChecktan(), TangencyToleranceForUnits()) << c.what;
  }
}

}  // namespace
}  // namespace qbx::geometry::testing
