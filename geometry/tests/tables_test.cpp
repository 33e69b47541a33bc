// The reset, the appends and the small table services.
#include "geometry/core/tables.h"

#include <cmath>

#include "geometry/core/view.h"
#include "geometry/tests/test_support.h"

namespace qbx::geometry::testing {
namespace {

// These tests change the drawing through the table functions and then look at the slots, the
// drawing state and the calls recorded by the window and the prompter. Where calls are counted,
// the recorders are cleared after the set-up, so that only the step under test shows.
class TablesTest : public GeometryTest {};

struct ResetCase {
  bool metric, lathe;
  float zDepth, zClear, lastDistance, lastRadius, pickAperture, feed, toolDiameter;
  // Half the side of the square view: 5 stands for a window from -5 to 5 on both axes.
  float view;
  // Expected in the library's own setting, read back through GetChecktan, and not in the drawing
  // state.
  float tangency;
};

TEST_F(TablesTest, ClearAllSetsTheDefaultsOfUnitsAndMachine) {
  const ResetCase cases[] = {
      {false, false, -0.5f, 0.1f, 1, 0.5f, 0.1f, 5.0f, 0.5f, 5, 0.00005f},
      {false, true, -0.5f, 0.1f, 1, 0.5f, 0.1f, 0.005f, 0.0625f, 5, 0.00005f},
      {true, false, -10, 2, 25, 10, 2.54f, 12.0f, 10, 150, 0.00254f},
      {true, true, -10, 2, 25, 10, 2.54f, 0.1f, 1, 150, 0.00254f},
  };
  for (const ResetCase& c : cases) {
    SCOPED_TRACE(std::string(c.metric ? "metric " : "inch ") + (c.lathe ? "lathe" : "mill"));
    shell::ResetProgramState();
    // The unit and machine have to be chosen before the reset runs, because its defaults depend on
    // both: the tool diameter is 0.5 for an inch mill but 0.0625 for an inch lathe.
    UseMachine(c.metric, c.lathe);
    // Leave traces that the reset must remove.
    D().Entities[7] = MakeEntity(entity_kind::kLine, 1, 2, 0, 3, 4);
    D().Entities[7].Mark = 100;
    D().ToolMotions[3] = MakeMotion(motion_kind::kLinear, 1, 1, 1);
    D().State.ToolX = 9;
    D().State.StockAllowance = 0.3f;
    window_.View().ZoomMode = true;
    window_.View().RubberLine = true;
    D().State.LastEntitySlot = 7;
    // The default is 1, so starting from 0 shows that the reset really writes it.
    D().State.MachiningMode = 0;
    D().State.Modified = true;
    D().State.CurrentFileName = "PART.QBG";

    ResetForWindowLoad(D());
    // The view belongs to the window and not to the drawing, so it takes a second call; the zoom
    // and rubber flags and the view windows are checked on it.
    ResetView(window_.View());
    const DrawingState& s = D().State;
    const WindowView& view = window_.View();
    EXPECT_FLOAT_EQ(s.ZDepth, c.zDepth);
    EXPECT_FLOAT_EQ(s.ZClear, c.zClear);
    EXPECT_FLOAT_EQ(s.LastDistance, c.lastDistance);
    EXPECT_FLOAT_EQ(s.LastAngle, 0);
    EXPECT_FLOAT_EQ(s.LastRadius, c.lastRadius);
    EXPECT_FLOAT_EQ(s.PickAperture, c.pickAperture);
    EXPECT_FLOAT_EQ(s.FeedRate, c.feed);
    EXPECT_FLOAT_EQ(s.ToolDiameter, c.toolDiameter);
    // The radius must follow the diameter, for example 0.0625 / 2 = 0.03125 for the inch lathe.
    EXPECT_FLOAT_EQ(s.ToolRadius, c.toolDiameter / 2);
    EXPECT_EQ(s.StockAllowance, 0);
    EXPECT_EQ(s.MachiningMode, 1);
    EXPECT_EQ(s.LatheComp, 1);
    EXPECT_EQ(s.SpindleUp, -1);
    EXPECT_EQ(s.ShowTool, -1);
    EXPECT_EQ(s.ToolX, 0);
    EXPECT_FALSE(view.ZoomMode);
    EXPECT_FALSE(view.RubberLine);
    EXPECT_FALSE(view.RubberCircle);
    // Slots count from 1, so -1 names none of them.
    EXPECT_EQ(s.LastEntitySlot, -1);
    EXPECT_EQ(view.ViewWindow.XMax, c.view);
    EXPECT_EQ(view.ViewWindow.XMin, -c.view);
    EXPECT_EQ(view.ViewWindow.YMax, c.view);
    EXPECT_EQ(view.ViewWindow.YMin, -c.view);
    EXPECT_EQ(view.PreviousWindow.XMin, -c.view);
    EXPECT_FLOAT_EQ(shell::lib::GetChecktan(), c.tangency);
    // Free slots are zeroed whole; the start block is a rapid at the origin
    // on layer 0 (the layer of motions is set after the first reset).
    const Entity& freed = D().Entities[7];
    EXPECT_EQ(freed.Kind, 0);
    EXPECT_EQ(freed.Mark, 0);
    EXPECT_EQ(freed.X1, 0);
    EXPECT_EQ(freed.Color, 0);
    // A free motion is marked -1 and not 0 as a free entity is, because kind 0 is a rapid move
    // among the motions.
    EXPECT_EQ(D().ToolMotions[3].Kind, -1);
    const ToolMotion& start = D().ToolMotions[1];
    EXPECT_EQ(start.Kind, 0);
    EXPECT_EQ(start.Color, shell::Program().MotionColor);
    EXPECT_EQ(start.Layer, 0);
    EXPECT_EQ(start.P1, 0);
    EXPECT_EQ(s.MotionLayer, 1);
    EXPECT_EQ(s.EntityLayer, 0);
    EXPECT_FALSE(s.Modified);
    EXPECT_EQ(s.CurrentFileName, "UNTITLED.QBG");
  }
}

TEST_F(TablesTest, ClearAllKeepsModifiedAndFileNameAndLaterStartBlocksCarryTheMotionLayer) {
  D().State.Modified = true;
  D().State.CurrentFileName = "A.QBG";
  ClearAll(D());
  // ClearAll alone leaves these two as they are; it is ResetForWindowLoad that clears the flag and
  // sets the name to UNTITLED.QBG.
  EXPECT_TRUE(D().State.Modified);
  EXPECT_EQ(D().State.CurrentFileName, "A.QBG");
  EXPECT_EQ(D().ToolMotions[1].Layer, 1);
}

TEST_F(TablesTest, AnyGeometryCountsTheStartBlock) {
  EXPECT_TRUE(AnyGeometry(D()));
  D().ToolMotions[1].Kind = motion_kind::kFree;
  EXPECT_FALSE(AnyGeometry(D()));
  // With the start block freed, one entity is enough, even with all the slots before it empty, so
  // the search must not stop at the first free slot.
  D().Entities[10000] = MakeEntity(entity_kind::kPoint, 1, 1);
  EXPECT_TRUE(AnyGeometry(D()));
}

TEST_F(TablesTest, AddEntityFillsTheLowestFreeSlotAndReusesErasedOnes) {
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(AddEntity(D(), window_, MakeEntity(1, i, 0)), i);
  D().State.Modified = false;
  window_.ClearCalls();
  prompter_.ClearCalls();

  EraseEntity(D(), window_, 5);
  // Erasing paints the entity once in white and frees it; nothing else.
  ASSERT_EQ(window_.Calls().size(), 1u);
  EXPECT_EQ(window_.Calls()[0].kind, ScriptedWindow::Kind::DrawEntity);
  EXPECT_EQ(window_.Calls()[0].entity.Color, 15);
  // The kind is still 1 in the painted copy: the entity is drawn over before its slot is freed, as
  // a free slot would leave nothing to paint.
  EXPECT_EQ(window_.Calls()[0].entity.Kind, 1);
  EXPECT_EQ(D().Entities[5].Kind, 0);
  EXPECT_EQ(D().Entities[5].Color, 15);
  // Erasing changes the kind and the colour but leaves the coordinates, whereas a reset zeroes the
  // whole slot. Only Kind tells whether a slot is in use.
  EXPECT_EQ(D().Entities[5].X1, 5);
  EXPECT_FALSE(D().State.Modified);

  window_.ClearCalls();
  prompter_.ClearCalls();
  Entity line = MakeEntity(entity_kind::kLine, 1, 2, 0, 3, 4);
  line.Mark = 555;  // never written by an append
  line.FontName = "F";
  D().Entities[5].Mark = 7;
  EXPECT_EQ(AddEntity(D(), window_, line), 5);
  EXPECT_EQ(D().Entities[5].Kind, 2);
  // The mark already in the slot stays, neither replaced by the 555 of the new line nor cleared.
  EXPECT_EQ(D().Entities[5].Mark, 7);
  EXPECT_EQ(D().Entities[5].Color, 11);
  EXPECT_EQ(D().State.LastEntitySlot, 5);
  EXPECT_TRUE(D().State.Modified);
  ASSERT_EQ(window_.Calls().size(), 2u);
  EXPECT_EQ(window_.Calls()[0].kind, ScriptedWindow::Kind::DrawEntity);
  EXPECT_EQ(window_.Calls()[1].kind, ScriptedWindow::Kind::Pump);
  // Slot 5 is filled again and 1 to 10 are taken, so the lowest free one is 11.
  EXPECT_EQ(AddEntity(D(), window_, line), 11);
}

TEST_F(TablesTest, FullTablesRefuseWithTheirMessageAndChangeNothing) {
  for (int i = 1; i <= kTableSlots; ++i) {
    ASSERT_EQ(AddEntity(D(), window_, MakeEntity(1, i, 0)), i);
  }
  // Slots 9998 and 9999 are ordinary slots.
  EXPECT_EQ(D().Entities[9998].X1, 9998);
  EXPECT_EQ(D().Entities[9999].X1, 9999);
  D().State.Modified = false;
  window_.ClearCalls();
  prompter_.ClearCalls();
  // 0 is no slot and so can report the refusal. The second try shows that the message comes again
  // with each refused entity.
  EXPECT_EQ(AddEntity(D(), window_, MakeEntity(2, 1, 1)), 0);
  EXPECT_EQ(AddEntity(D(), window_, MakeEntity(2, 1, 1)), 0);
  EXPECT_EQ(prompter_.Messages(), (std::vector<std::string>{kTooManyEntities, kTooManyEntities}));
  EXPECT_EQ(D().State.LastEntitySlot, kTableSlots);
  EXPECT_FALSE(D().State.Modified);

  // Slot 1 already holds the start block, so appended motions begin at 2.
  for (int i = 2; i <= kTableSlots; ++i) {
    ASSERT_EQ(AddMotion(D(), window_, MakeMotion(1, i, 0, 0)), i);
  }
  D().State.Modified = false;
  window_.ClearCalls();
  prompter_.ClearCalls();
  EXPECT_EQ(AddMotion(D(), window_, MakeMotion(1, -1, -1, -1)), 0);
  EXPECT_EQ(prompter_.Messages(), std::vector<std::string>{kTooManyMotions});
  // The last accepted move ended at X = kTableSlots; the refused one to -1 must not move the tool.
  EXPECT_EQ(D().State.ToolX, kTableSlots);
  EXPECT_FALSE(D().State.Modified);
}

TEST_F(TablesTest, AddMotionMovesTheToolToTheEndOfTheMove) {
  EXPECT_EQ(AddMotion(D(), window_, MakeMotion(motion_kind::kLinear, 1, 2, -0.5f, 0, 0, 0, 5)), 2);
  EXPECT_EQ(D().State.ToolX, 1);
  EXPECT_EQ(D().State.ToolY, 2);
  EXPECT_EQ(D().State.ToolZ, -0.5f);
  // A counter-clockwise arc from 0 to 90 degrees about (1, 0), radius 2, at Z -1.
  EXPECT_EQ(AddMotion(D(), window_,
                      MakeMotion(motion_kind::kCounterClockwise, 1, 0, 2, 0, 1.5707964f, -1, 5)),
            3);
  EXPECT_NEAR(D().State.ToolX, 1, 1e-6);
  EXPECT_NEAR(D().State.ToolY, 2, 1e-6);
  EXPECT_EQ(D().State.ToolZ, -1);
  EXPECT_TRUE(D().State.Modified);
  EXPECT_EQ(D().ToolMotions[3].Mark, 0);
}

// The drawing record goes to the library's trimmer as it stands: the numeric
// head at its fixed places, the texts after it untouched.
TEST_F(TablesTest, EntitiesCrossToTheTrimmerInTheirOwnLayout) {
  Entity element = MakeEntity(entity_kind::kLine, 0, 0, 0, 10, 0);
  element.Layer = 3;
  element.Mark = 7;
  element.FontName = "font";
  element.Text = "text";
  Entity second;
  second.Text = "kept";
  const Entity edge1 = MakeEntity(entity_kind::kLine, 4, -5, 0, 4, 5);
  const Entity edge2 = MakeEntity(entity_kind::kLine, 6, -5, 0, 6, 5);
  // The pick at (5, 0.5) lies between the edges at x = 4 and x = 6, so the piece from 4 to 6 is
  // cut out. The element keeps 0 to 4, and the second record receives the other remainder, running
  // from 10 back to 6.
  EXPECT_EQ(shell::lib::trimmer(edge1, edge2, element, second, 5, 0.5f), -1);
  EXPECT_EQ(element.Kind, 2);
  EXPECT_FLOAT_EQ(element.X1, 0);
  EXPECT_FLOAT_EQ(element.X2, 4);
  EXPECT_EQ(element.Layer, 3);
  EXPECT_EQ(element.Mark, 7);
  EXPECT_EQ(element.Text, "text");
  // The second record started without a kind, so its kind, colour and mark come from the element,
  // while its text remains its own.
  EXPECT_EQ(second.Kind, 2);
  EXPECT_EQ(second.Color, 11);
  EXPECT_EQ(second.Mark, 7);
  EXPECT_FLOAT_EQ(second.X1, 10);
  EXPECT_FLOAT_EQ(second.X2, 6);
  EXPECT_EQ(second.Text, "kept");
}

}  // namespace
}  // namespace qbx::geometry::testing
