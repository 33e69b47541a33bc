// The Point menu and the flow every construction shares.
#include "geometry/tests/construction_fixture.h"

namespace qbx::geometry::testing {
namespace {

// Tests here queue clicks, keys or dialog answers first and then run a menu command by its name,
// because the scripted window hands the input out while the command waits. Run returns the
// entities that the command added, so an empty result means that nothing was constructed.
class PointCommandsTest : public ConstructionTest {};

TEST_F(PointCommandsTest, FailedFirstPickEndsAtOnceAndSkipsLaterPicks) {
  Line(0, 0, 10, 0);
  Circle(0, 0, 5);
  struct Case {
    const char* command;
    Input first;
  } cases[] = {
      {"mnuintersect", {Input::Click, 50, 50, 0}},  // empty drawing
      {"mnuintersect", {Input::Click, 5, 0, 1}},    // right button
      {"mnuintersect", {Input::Esc}},
      {"mnupmidpt", {Input::Esc}},
      {"mnucir3", {Input::Esc}},
  };
  for (const Case& c : cases) {
    prompter_ = shell::ScriptedAnswers();
    // The click left over from one case would otherwise be served as the first input of the next.
    // The window is built from the prompter, so the prompter is renewed first; the line and circle
    // stay in the table.
    window_ = ScriptedWindow(prompter_);
    window_.QueueInput(c.first);
    Click(5, 0);  // would pick the line, but no later pick step waits for it
    EXPECT_TRUE(Run(c.command).empty()) << c.command;
    // The second click is still queued, so a single wait proves that the command never asked for
    // it.
    EXPECT_EQ(window_.CallsOf(ScriptedWindow::Kind::Wait).size(), 1u) << c.command;
    EXPECT_TRUE(Messages().empty()) << c.command;
  }
}

TEST_F(PointCommandsTest, WrongKindRepeatsThePromptAndTheFilterIsClearedEachPick) {
  Put(MakeEntity(4, 3, 3, 0.25f));  // a text
  Circle(1, 1, 2);
  Click(3, 3);  // the text: asked again
  Click(3, 1);  // the circle
  const auto added = Run("mnupcenter");
  ASSERT_EQ(added.size(), 1u);
  EXPECT_POINT(added[0], 1, 1);
  const auto prompts = Prompts();
  // One prompt for the refused text and one for the circle: a wrong kind asks again, while a click
  // that hits nothing ends the command.
  EXPECT_EQ(std::count(prompts.begin(), prompts.end(), "Select a Circle"), 2);
  EXPECT_EQ(window_.View().PickFilter, 0);
}

TEST_F(PointCommandsTest, FilterKeyLimitsOnePickOnly) {
  Point(2, 0);
  Line(0, 0, 4, 0);
  // "L" during the wait: the point on the line is passed over for the line.
  window_.QueueInput({Input::Key, 0, 0, 0, 'L'});
  Click(2, 0);
  auto added = Run("mnupmidpt");
  ASSERT_EQ(added.size(), 1u);
  EXPECT_POINT(added[0], 2, 0);
  EXPECT_EQ(added[0].Kind, 1);
  // The next pick starts unfiltered: the point is found, then a second point.
  Click(2, 0);
  // Two points now lie at (2, 0), the original and the one just added, both on the line. Either
  // may answer these two clicks, so only the number of added points is checked.
  Click(2, 0);
  added = Run("mnupmidpt");
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(window_.View().PickFilter, 0);
  const auto prompts = Prompts();
  // A line gives its middle from one click, so being asked for a second point shows that the first
  // pick took a point and that the earlier "L" no longer applies.
  EXPECT_EQ(std::count(prompts.begin(), prompts.end(), "Select the Second Point"), 1);
}

TEST_F(PointCommandsTest, EndOfTakesTheNearerEndAndTheStartOnATie) {
  // MakeEntity takes the kind, X1, Y1, R, X2, Y2 and then the start and end angles in radians. A
  // pick at x = 6 on the line from 0 to 10 is 6 from the start and 4 from the end, so the end
  // wins; at x = 5 both are 5 away and the start is taken.
  struct Case {
    Entity e;
    float pickX, pickY, x, y;
  } cases[] = {
      {MakeEntity(2, 0, 0, 0, 10, 0), 5, 0, 0, 0},  // halfway: the start
      {MakeEntity(2, 0, 0, 0, 10, 0), 6, 0, 10, 0},
      {MakeEntity(3, 0, 0, 2, 0, 0, 0, kFullCircle), 2, 0, 2, 0},  // both ends at (R, 0)
      {MakeEntity(3, 0, 0, 2, 0, 0, 0, 1.5707964f), 0, 2, 0, 2},
  };
  for (const Case& c : cases) {
    const int slot = Put(c.e);
    Click(c.pickX, c.pickY);
    const auto added = Run("mnupendof");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_POINT(added[0], c.x, c.y);
    // Kind 0 frees a slot. Both the picked entity and the point made from it must go, or the next
    // case, which works at nearly the same place, could pick a leftover.
    D().Entities[slot].Kind = 0;
    D().Entities[D().State.LastEntitySlot].Kind = 0;
  }
  EXPECT_EQ(Prompts().front(), "Select a Circle or Line Near the Disired End");
}

TEST_F(PointCommandsTest, MidPointOfPointsLinesAndArcs) {
  const float pi = 3.14159265f;
  // The middle of an arc lies halfway along its counter-clockwise sweep, not at the plain average
  // of its angles. From 350 to 10 degrees the sweep is 20 degrees and the middle is at 0, giving
  // (2, 0); averaging would give 180 and (-2, 0). The full circle from 0 does have its middle at
  // 180.
  struct Case {
    Entity e;
    float pickX, pickY, x, y;
  } cases[] = {
      {MakeEntity(2, 0, 0, 0, 4, 2), 2, 1, 2, 1},
      {MakeEntity(3, 0, 0, 2, 0, 0, pi / 2, pi), -1.4142f, 1.4142f, -1.4142136f, 1.4142136f},
      {MakeEntity(3, 0, 0, 2, 0, 0, 350 * pi / 180, 10 * pi / 180), 2, 0, 2, 0},
      {MakeEntity(3, 0, 0, 2, 0, 0, 0, kFullCircle), 2, 0, -2, 0},
  };
  for (const Case& c : cases) {
    const int slot = Put(c.e);
    Click(c.pickX, c.pickY);
    const auto added = Run("mnupmidpt");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_POINT(added[0], c.x, c.y);
    D().Entities[slot].Kind = 0;
    D().Entities[D().State.LastEntitySlot].Kind = 0;
  }
  // Two points; a right click at the second adds nothing.
  Point(1, 1);
  Point(3, 5);
  Click(1, 1);
  Click(3, 5);
  auto added = Run("mnupmidpt");
  ASSERT_EQ(added.size(), 1u);
  EXPECT_POINT(added[0], 2, 3);
  Click(1, 1);
  Click(3, 5, 1);
  EXPECT_TRUE(Run("mnupmidpt").empty());
}

TEST_F(PointCommandsTest, TypedPointsInMillAndLathe) {
  Ok({{"Text1", "2"}, {"Text2", "5"}});
  auto added = Run("mnupcoords");
  ASSERT_EQ(added.size(), 1u);
  EXPECT_POINT(added[0], 2, 5);
  EXPECT_EQ(Prompts().front(), "Enter the Coordinates of the point");

  Machine(false, true);
  // Polar in lathe: angle 0, distance 1, X base 2, Z base 5: 6 along Z, 2 along X.
  Ok({{"Text1", "0"}, {"Text2", "1"}, {"Text3", "2"}, {"Text4", "5"}});
  added = Run("mnuppolar");
  ASSERT_EQ(added.size(), 1u);
  // Z is horizontal in lathe and is stored as X1: 5 + 1 * cos 0 = 6, and vertically 2 + 1 * sin 0
  // = 2.
  EXPECT_POINT(added[0], 6, 2);
  EXPECT_EQ(window_.DialogsShown().back().At("Frame3D4").caption, "-Z- Base Coordinate");
  EXPECT_EQ(D().State.LastDistance, 1.0f);
  // Coordinates in lathe: X (vertical) 2, Z (horizontal) 5.
  Ok({{"Text1", "2"}, {"Text2", "5"}});
  added = Run("mnupcoords");
  ASSERT_EQ(added.size(), 1u);
  // The same two entries gave (2, 5) in mill; in lathe the first field is the vertical one, so the
  // stored pair is turned round.
  EXPECT_POINT(added[0], 5, 2);
}

TEST_F(PointCommandsTest, OnACircleStoresTheAngleForTheNextCommand) {
  Circle(1, 1, 2);
  Click(3, 1);
  Ok({{"Text1", "90"}});
  auto added = Run("mnuponarc");
  ASSERT_EQ(added.size(), 1u);
  // The angle is typed in degrees and measured about the centre (1, 1): 90 degrees at radius 2
  // gives (1, 1 + 2).
  EXPECT_POINT(added[0], 1, 3);
  EXPECT_EQ(D().State.LastAngle, 90.0f);
  // The polar dialog is opened only to see what it offers. Cancelling adds no point, but the
  // recorded dialog still shows the stored angle as its first text.
  Cancel();
  EXPECT_TRUE(Run("mnuppolar").empty());
  EXPECT_EQ(window_.DialogsShown().back().At("Text1").text, "90.0");
  EXPECT_FALSE(window_.DialogsShown().back().At("Frame3D5").enabled);
}

TEST_F(PointCommandsTest, CursorAddsOnlyForTheLeftButton) {
  Click(1.5f, -2);
  auto added = Run("mnuPcursor");
  ASSERT_EQ(added.size(), 1u);
  EXPECT_POINT(added[0], 1.5f, -2);
  EXPECT_EQ(added[0].Color, shell::Program().EntityColor);
  EXPECT_EQ(window_.CallsOf(ScriptedWindow::Kind::Wait).front().text, "Indicate the Approximate Position");
  Click(1, 1, 1);
  EXPECT_TRUE(Run("mnuPcursor").empty());
}

TEST_F(PointCommandsTest, IntersectionsOfLinesAndCircles) {
  // Lines count as endless and arcs as whole circles, so a crossing may lie off both entities. Of
  // two crossings the one nearer the second pick is taken: circles of radius 5 at x = 0 and x = 8
  // meet at (4, 3) and (4, -3), and a pick at (3.5, -2.4) selects the lower, whichever circle was
  // picked first.
  struct Case {
    const char* what;
    std::vector<Entity> pair;
    float pick1X, pick1Y, pick2X, pick2Y;
    bool found;
    float x, y;
  } cases[] = {
      {"lines crossing on their extensions",
       {MakeEntity(2, 0, 0, 0, 1, 0), MakeEntity(2, 5, 1, 0, 5, 2)}, 0.5f, 0, 5, 1.5f, true, 5, 0},
      {"parallel lines", {MakeEntity(2, 0, 0, 0, 1, 0), MakeEntity(2, 0, 1, 0, 1, 1)}, 0.5f, 0,
       0.5f, 1, false, 0, 0},
      {"touching circles",
       {MakeEntity(3, 0, 0, 5, 0, 0, 0, kFullCircle), MakeEntity(3, 10, 0, 5, 0, 0, 0, kFullCircle)},
       -5, 0, 15, 0, true, 5, 0},
      {"crossing circles, second pick below",
       {MakeEntity(3, 0, 0, 5, 0, 0, 0, kFullCircle), MakeEntity(3, 8, 0, 5, 0, 0, 0, kFullCircle)},
       -5, 0, 3.5f, -2.4f, true, 4, -3},
      {"crossing circles, other order, pick above",
       {MakeEntity(3, 8, 0, 5, 0, 0, 0, kFullCircle), MakeEntity(3, 0, 0, 5, 0, 0, 0, kFullCircle)},
       13, 0, 3.9f, 3.1f, true, 4, 3},
      {"circle first, line second near a crossing",
       {MakeEntity(3, 0, 0, 5, 0, 0, 0, kFullCircle), MakeEntity(2, -10, 3, 0, 10, 3)}, 0, -5, -6,
       3, true, -4, 3},
      {"line missing the circle",
       {MakeEntity(2, -10, 6, 0, 10, 6), MakeEntity(3, 0, 0, 5, 0, 0, 0, kFullCircle)}, 0, 6, 0, -5,
       false, 0, 0},
      {"arc whose sweep misses the crossing",
       {MakeEntity(2, -10, -3, 0, 10, -3), MakeEntity(3, 0, 0, 5, 0, 0, 0, 1.5f)}, 0, -3, 5, 0.1f,
       true, 4, -3},
  };
  for (const Case& c : cases) {
    // The pair and the result of the previous case must leave the table, or the clicks could find
    // them.
    ClearAll(D());
    prompter_ = shell::ScriptedAnswers();
    window_ = ScriptedWindow(prompter_);
    Put(c.pair[0]);
    Put(c.pair[1]);
    Click(c.pick1X, c.pick1Y);
    Click(c.pick2X, c.pick2Y);
    const auto added = Run("mnuintersect");
    if (c.found) {
      ASSERT_EQ(added.size(), 1u) << c.what;
      EXPECT_POINT(added[0], c.x, c.y);
      EXPECT_TRUE(Messages().empty()) << c.what;
    } else {
      EXPECT_TRUE(added.empty()) << c.what;
      EXPECT_EQ(Messages(), std::vector<std::string>{"Entities do not intersect !"}) << c.what;
    }
  }
}

TEST_F(PointCommandsTest, ResultsOutOfRangeAddNothing) {
  // Typed, the field check refuses it and the dialog is given up.
  Ok({{"Text1", "1e999"}, {"Text2", "0"}});
  EXPECT_TRUE(Run("mnupcoords").empty());
  ASSERT_EQ(Messages().size(), 1u);
  // Finding the text at position 0 means that the message starts with it; the rest of the message
  // is left open.
  EXPECT_EQ(Messages()[0].rfind("Error in expression", 0), 0u) << Messages()[0];
  prompter_ = shell::ScriptedAnswers();
  window_ = ScriptedWindow(prompter_);
  // A typed value beyond the 32-bit range, as it would stand in a field.
  EcoordsModel().At("Text1").text = "1e999";
  // Writing to the model goes round the field check that refused the same text above, and the
  // empty Ok accepts the fields as they stand. This reaches the later check on the result.
  EcoordsModel().At("Text2").text = "1";
  Ok();
  EXPECT_TRUE(Run("mnupcoords").empty());
  // Here both numbers fit a 32-bit float, whose limit is about 3.4e38, but base plus distance is
  // 6e38. The sum has to be checked, not just the entries.
  Ok({{"Text1", "0"}, {"Text2", "3e38"}, {"Text3", "3e38"}, {"Text4", "0"}});
  EXPECT_TRUE(Run("mnuppolar").empty());
  EXPECT_EQ(Messages(), std::vector<std::string>(2, "Error, the result would be out of range"));
  EXPECT_FALSE(D().State.Modified);
}

}  // namespace
}  // namespace qbx::geometry::testing
