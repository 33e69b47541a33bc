// Blocks built by hand: the start position and typed moves through the
// coordinate dialog, and the tangent moves to one and two entities.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "shell/core/library_binding.h"
#include "geometry/core/ecoords.h"
#include "geometry/core/geometry_file.h"
#include "geometry/core/toolpath_moves.h"
#include "geometry/tests/toolpath_test_support.h"

namespace qbx::geometry::testing {
namespace {

using S = ScriptedWindow::DialogSetting;
// Runs the move commands against a scripted window and checks the blocks they leave in the motion
// table, the dialogs they showed and the messages they raised. Clicks, dialog answers and message
// answers are queued first and then used up in order by the command, so a test has to queue them
// in the order the command asks. The fixture's tool position is where the next move starts, and a
// successful move carries it along. The dialogs keep their options from one run to the next, which
// some tests rely on and others reset.
constexpr float kPi = std::numbers::pi_v<float>;

class ManualMovesTest : public ToolPathTest {
 protected:
  void SetUp() override {
    ToolPathTest::SetUp();
    // The coordinate dialog remembers its options between runs, so without this a test that chose
    // incremental or rapid would change the next test's result.
    ResetEcoordsModel();
  }
  const ToolMotion& Last() const {
    // Searches from the top slot down, so the result is the used block with the highest slot
    // number. With an empty table it falls back to slot 1, used or not.
    for (int slot = kTableSlots; slot >= 1; --slot) {
      const ToolMotion& m = std::as_const(drawing_->ToolMotions)[slot];
      if (m.Used()) return m;
    }
    return std::as_const(drawing_->ToolMotions)[1];
  }
  void Tool(float x, float y, float z) {
    D().State.ToolX = x;
    D().State.ToolY = y;
    D().State.ToolZ = z;
  }
};

TEST_F(ManualMovesTest, StartPositionReplacesSlotOneFromTheClearancePlane) {
  AddMotion(D(), window_, MakeMotion(1, 4, 4, -0.5f, 0, 0, 0, 5));
  // Text3 is left alone on purpose: the block's Z of 0.1 below must then come from the value the
  // dialog was filled with.
  Dialog(true, {S{"Text1", "1"}, S{"Text2", "2"}});
  StartPositionCommand(D(), window_);
  const DialogModel& shown = window_.DialogsShown().at(0);
  EXPECT_EQ(shown.At("Text1").text, "4.0");
  EXPECT_EQ(shown.At("Text3").text, "0.1");  // the tool was put at ZClear first
  EXPECT_FALSE(shown.At("Frame3D5").enabled);
  EXPECT_FALSE(shown.At("Frame3D6").enabled);
  EXPECT_EQ(shown.At("Frame3D1").caption, "-X- Coordinate");
  const std::vector<ToolMotion> m = Motions();
  // Two blocks, not three: the command overwrites the start block in slot 1, and the block added
  // above stays behind it.
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].Kind, motion_kind::kRapid);
  EXPECT_EQ(m[0].P1, 1);
  EXPECT_EQ(m[0].P2, 2);
  EXPECT_EQ(m[0].P3, 0.1f);
  EXPECT_EQ(m[0].P4, 0);
  EXPECT_EQ(m[0].Feed, 0);
  EXPECT_EQ(m[1].P1, 4);  // the later block keeps its own start
  EXPECT_EQ(D().State.ToolX, 1);

  // Cancel: the typed 7 is dropped, so slot 1 still starts at X 1 from the first run.
  Dialog(false, {S{"Text1", "7"}});
  StartPositionCommand(D(), window_);
  EXPECT_EQ(Motions()[0].P1, 1);
  EXPECT_EQ(D().State.ToolZ, 0.1f);
  EXPECT_EQ(window_.PromptText(), kIdlePrompt);
}

TEST_F(ManualMovesTest, CoordinatesAbsoluteOrIncrementalRapidOrLinear) {
  Tool(2, 3, -0.5f);
  // Incremental entries are added to the tool position: 2 + 1 = 3 in X, while the zeros leave Y at
  // 3 and Z at -0.5. P4 keeps the X the move started from, 2.
  Dialog(true, {S{"Binc", std::nullopt}, S{"Text1", "1"}, S{"Text2", "0"}, S{"Text3", "0"},
                S{"Brapid", std::nullopt}});
  CoordinateMoveCommand(D(), window_);
  EXPECT_EQ(Last().Kind, motion_kind::kRapid);
  EXPECT_EQ(Last().P1, 3);
  EXPECT_EQ(Last().P2, 3);
  EXPECT_EQ(Last().P3, -0.5f);
  EXPECT_EQ(Last().P4, 2);
  EXPECT_EQ(D().State.MachiningMode, 0);
  // The options keep their last state; both pairs are offered.
  Dialog(true, {S{"Babs", std::nullopt}, S{"Blinear", std::nullopt}, S{"Text1", "5"}});
  CoordinateMoveCommand(D(), window_);
  // The recorded dialog shows the state before the scripted answers are applied, so it still has
  // the first run's Binc and Brapid although this run chose Babs and Blinear.
  const DialogModel& second = window_.DialogsShown().at(1);
  EXPECT_TRUE(second.At("Binc").checked);
  EXPECT_TRUE(second.At("Brapid").checked);
  EXPECT_TRUE(second.At("Frame3D5").enabled);
  EXPECT_EQ(Last().Kind, motion_kind::kLinear);
  EXPECT_EQ(Last().P1, 5);
  EXPECT_EQ(Last().Feed, 5);
  EXPECT_EQ(D().State.MachiningMode, 1);
}

TEST_F(ManualMovesTest, LatheEntriesMapToTheDrawingAndAnUnchangedOkStaysPut) {
  UseMachine(false, true);
  ResetForWindowLoad(D());
  // On the lathe Y and Z hold the same value, here 0.75. The typed -X- value goes to both, which
  // is why P2 and P3 are both 0.5 further down.
  Tool(-1.5f, 0.75f, 0.75f);
  Dialog(true);
  CoordinateMoveCommand(D(), window_);
  const DialogModel& shown = window_.DialogsShown().at(0);
  EXPECT_EQ(shown.At("Text1").text, "0.75");  // -X-: the drawing's Y
  EXPECT_EQ(shown.At("Text3").text, "-1.5");  // -Z-: the drawing's X
  EXPECT_FALSE(shown.At("Text2").enabled);
  EXPECT_EQ(D().State.ToolX, -1.5f);
  EXPECT_EQ(D().State.ToolY, 0.75f);

  Dialog(true, {S{"Text1", "0.5"}, S{"Text3", "-1"}});
  CoordinateMoveCommand(D(), window_);
  EXPECT_EQ(Last().P1, -1);
  EXPECT_EQ(Last().P2, 0.5f);
  EXPECT_EQ(Last().P3, 0.5f);
}

class TangentTest : public ManualMovesTest {
 protected:
  // Queues the pick on the entity, then the point that tells which side of it the tool stays on,
  // then the dialog's answer. The closing Esc ends the command, which otherwise goes on to another
  // pick.
  void TanTo1(float pickX, float pickY, float tx, float ty, std::vector<S> dialog = {}) {
    Click(pickX, pickY);
    Click(tx, ty);
    Dialog(true, std::move(dialog));
    window_.QueueInput({ScriptedWindow::Input::Esc});
    TangentToOneCommand(D(), window_);
  }
  // Takes two entity picks and the side point. No dialog answer is queued here, so a caller whose
  // first entity is a circle must queue the cutting mode beforehand.
  void TanTo2(float p1x, float p1y, float p2x, float p2y, float tx, float ty) {
    Click(p1x, p1y);
    Click(p2x, p2y);
    Click(tx, ty);
    window_.QueueInput({ScriptedWindow::Input::Esc});
    TangentToTwoCommand(D(), window_);
  }
  // Lists the used entities in slot order, so the ones a test draws come first and construction
  // geometry added by a command follows them.
  std::vector<Entity> Entities() const {
    std::vector<Entity> out;
    for (int slot = 1; slot <= kTableSlots; ++slot) {
      if (std::as_const(drawing_->Entities)[slot].Used()) out.push_back(drawing_->Entities[slot]);
    }
    return out;
  }
};

TEST_F(TangentTest, TangentToOneStopsTheToolRadiusShortOfTheEntity) {
  struct Case {
    const char* what;
    float radius;
    std::vector<S> dialog;
    float pickX, pickY, tx, ty;
    bool circle;
    float endX, endY;
    const char* message;
  };
  // The tool starts at (1, 0). Toward the line y = 2 it stops at 2 - 0.25 = 1.75, and travel
  // parallel to X never reaches that line. The circle about (5, 0) with radius 1 has its near edge
  // at x = 4: a side point outside gives 4 - 0.25 = 3.75, one inside gives 4 + 0.25 = 4.25.
  const std::vector<Case> cases = {
      {"perpendicular to a line", 0.25f, {}, 0, 2, 0, 1, false, 1, 1.75f, nullptr},
      {"no radius: onto the line", 0.0f, {}, 0, 2, 0, 1, false, 1, 2, nullptr},
      {"parallel to X toward a horizontal line", 0.25f, {S{"Bparx", std::nullopt}}, 0, 2, 0, 1,
       false, 0, 0, kParallelTravel},
      {"toward a circle from outside", 0.25f, {S{"Bparx", std::nullopt}}, 4, 0, 2, 0.5f, true,
       3.75f, 0, nullptr},
      {"toward a circle from inside", 0.25f, {S{"Bparx", std::nullopt}}, 4, 0, 4.5f, 0.5f, true,
       4.25f, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetForWindowLoad(D());
    // Puts the direction back to its default, so a row with an empty dialog list doesn't inherit
    // Bparx from another row.
    ResetToolPathDialogs();
    window_.ClearCalls();
    prompter_.ClearCalls();
    Tool(1, 0, -0.5f);
    D().State.ToolRadius = c.radius;
    if (c.circle) Arc(5, 0, 1, 0, 2 * kPi);
    else Line(-5, 2, 5, 2);
    TanTo1(c.pickX, c.pickY, c.tx, c.ty, c.dialog);
    if (c.message != nullptr) {
      EXPECT_EQ(prompter_.Messages(), std::vector<std::string>{c.message});
      // Only the start block is there: the refused move added nothing.
      EXPECT_EQ(Motions().size(), 1u);
      continue;
    }
    ASSERT_EQ(Motions().size(), 2u);
    EXPECT_NEAR(Last().P1, c.endX, 1e-5);
    EXPECT_NEAR(Last().P2, c.endY, 1e-5);
    EXPECT_EQ(Last().P3, -0.5f);
    EXPECT_EQ(Last().Kind, motion_kind::kLinear);
  }
  EXPECT_EQ(window_.DialogsShown().back().caption, "Tool Motion - Tangent to 1");
  EXPECT_EQ(window_.DialogsShown().back().helpContext, 41);
}

TEST_F(TangentTest, TangentToOneKeepsItsChoicesAndHasLatheCaptions) {
  Line(-5, 2, 5, 2);
  TanTo1(0, 2, 0, 1, {S{"Bpary", std::nullopt}, S{"Brapid", std::nullopt}});
  EXPECT_EQ(Last().Kind, motion_kind::kRapid);
  // Run without any settings, so the Bpary seen in the dialog can only be left over from the run
  // before.
  TanTo1(0, 2, 0, 1);
  EXPECT_EQ(window_.DialogsShown().back().ChosenOption(kDirectionGroup), "Bpary");
  ResetToolPathDialogs();
  UseMachine(false, true);
  TanTo1(0, 2, 0, 1);
  EXPECT_EQ(window_.DialogsShown().back().At("Bparx").caption, "Parallel to -Z-");
  EXPECT_EQ(window_.DialogsShown().back().At("Bpary").caption, "Parallel to -X-");
}

TEST_F(TangentTest, TwoLinesMeetAtTheOffsetCornerOrDoNotFit) {
  D().State.ToolRadius = 0.25f;
  Line(-5, 0, 5, 0);
  Line(0, -5, 0, 5);
  Line(-5, 3, 5, 3);
  // Each line is offset by 0.25 toward the side point (1, 1), giving y = 0.25 and x = 0.25, which
  // cross at (0.25, 0.25).
  TanTo2(2, 0, 0, 2, 1, 1);
  EXPECT_NEAR(Last().P1, 0.25f, 1e-5);
  EXPECT_NEAR(Last().P2, 0.25f, 1e-5);
  EXPECT_EQ(Last().Kind, D().State.MachiningMode);
  EXPECT_TRUE(window_.CallsOf(ScriptedWindow::Kind::Dialog).empty());  // no GetCmode

  TanTo2(2, 0, 2, 3, 1, 1);  // parallel lines
  EXPECT_EQ(prompter_.Messages(), std::vector<std::string>{kWillNotFit});
  EXPECT_EQ(Motions().size(), 2u);
  // The construction lines are the two offsets the tool centre must meet.
  const std::vector<Entity> e = Entities();
  // Three drawn lines plus two offsets. The first, successful call left no construction lines
  // behind; only the failed one did, with y = 0 + 0.25 and y = 3 - 0.25.
  ASSERT_EQ(e.size(), 5u);
  EXPECT_NEAR(e[3].Y1, 0.25f, 1e-5);
  EXPECT_NEAR(e[3].Y2, 0.25f, 1e-5);
  EXPECT_NEAR(e[4].Y1, 2.75f, 1e-5);
  EXPECT_NEAR(e[4].Y2, 2.75f, 1e-5);
}

TEST_F(TangentTest, TwoCirclesOffsetByTheSideRule) {
  // Circles 10 apart never meet, so each row shows its offset circles.
  struct Case {
    const char* row;
    float pick1Y, pick2Y, toolY;
    float r1, r2;
  };
  // The s values are the sides of the first pick, the second pick and the tool point, here the
  // signs of their Y values. With d = 0.25 and R = 1 an offset is either d or d - 2R = -1.75.
  // Circle 1 gets R minus its offset, 0.75 or 2.75; circle 2 gets R plus its offset, 1.25 or
  // -0.75. The radius keeps its sign, so a negative one is expected here.
  const std::vector<Case> cases = {
      {"s1 = s2 = s3: both by d", 1, 1, 0.5f, 0.75f, 1.25f},
      {"s1 = s2, s2 <> s3: both by d - 2R", 1, 1, -0.5f, 2.75f, -0.75f},
      {"s1 <> s2, s2 = s3: circle 1 by d - 2R", -1, 1, 0.5f, 2.75f, 1.25f},
      {"s1 <> s2, s2 <> s3: circle 2 by d - 2R", 1, -1, 0.5f, 0.75f, -0.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    ResetForWindowLoad(D());
    window_.ClearCalls();
    prompter_.ClearCalls();
    D().State.ToolRadius = 0.25f;
    Arc(0, 0, 1, 0, 2 * kPi);
    Arc(10, 0, 1, 0, 2 * kPi);
    TanTo2(0, c.pick1Y, 10, c.pick2Y, 0, c.toolY);
    EXPECT_EQ(prompter_.Messages(), std::vector<std::string>{kWillNotFit});
    const std::vector<Entity> e = Entities();
    ASSERT_EQ(e.size(), 4u);
    EXPECT_NEAR(e[2].R, c.r1, 1e-5);
    EXPECT_EQ(e[2].X1, 0);
    EXPECT_NEAR(e[3].R, c.r2, 1e-5);
    EXPECT_EQ(e[3].X1, 10);
  }
}

TEST_F(TangentTest, CircleThenLineFollowsTheCircleByTheChosenMode) {
  D().State.ToolRadius = 0.25f;
  Arc(0, 0, 1, 0, 2 * kPi);
  Line(-5, -1.25f, 5, -1.25f);
  // The tool on the offset circle at 90 degrees; cut clockwise round to the
  // line's offset (y = -1) on the right-hand side.
  Tool(0, 1.25f, -0.5f);
  Dialog(true, {S{"Bcw", std::nullopt}});
  // The offset circle has radius 1 + 0.25 = 1.25, so it crosses y = -1 at x = sqrt(1.5625 - 1) =
  // 0.75, the end checked below.
  TanTo2(1, 0, 3, -1.25f, 1, -1.1f);
  ASSERT_EQ(window_.DialogsShown().size(), 1u);
  EXPECT_EQ(window_.DialogsShown()[0].caption, "Select the Cutting Mode");
  EXPECT_EQ(Last().Kind, motion_kind::kClockwise);
  EXPECT_NEAR(Last().P3, 1.25f, 1e-5);
  EXPECT_NEAR(Last().P4, kPi / 2, 1e-5);
  float x = 0, y = 0, z = 0;
  MotionEnd(Last(), x, y, z);
  EXPECT_NEAR(x, 0.75f, 1e-4);
  EXPECT_NEAR(y, -1, 1e-4);

  // "Linear" makes a straight block and becomes the machining mode.
  Tool(0, 1.25f, -0.5f);
  D().State.MachiningMode = 0;
  Dialog(true, {S{"Blinear", std::nullopt}});
  TanTo2(1, 0, 3, -1.25f, 1, -1.1f);
  EXPECT_EQ(Last().Kind, motion_kind::kLinear);
  EXPECT_EQ(D().State.MachiningMode, 1);
}

TEST_F(TangentTest, ToolOffTheCircleAsksAndNoAddsNoArc) {
  D().State.ToolRadius = 0.25f;
  Arc(0, 0, 1, 0, 2 * kPi);
  Arc(2, 0, 1, 0, 2 * kPi);
  Tool(0, 3, -0.5f);  // off the offset circle of radius 1.25
  // No comes first because it leaves the tool at (0, 3), so the Yes run starts from the same
  // place.
  for (shell::MessageAnswer answer : {shell::MessageAnswer::No, shell::MessageAnswer::Yes}) {
    window_.ClearCalls();
    prompter_.ClearCalls();
    const std::size_t before = Motions().size();
    Dialog(true, {S{"Bccw", std::nullopt}});
    prompter_.QueueMessage(answer);
    TanTo2(-1, 0, 3, 0, 1, 2);
    const auto asked = prompter_.CallsOf(shell::ScriptedAnswers::Kind::Message);
    ASSERT_GE(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, kOffCircleQuestion);
    EXPECT_EQ(asked[0].buttons, shell::MessageButtons::YesNo);
    if (answer == shell::MessageAnswer::No) {
      EXPECT_EQ(Motions().size(), before);
      EXPECT_EQ(prompter_.Messages().back(), kArcNotAdded);
      continue;
    }
    // Yes adds two blocks: a line from (0, 3) straight down to (0, 1.25), then the arc to the
    // upper crossing of the two offset circles, x = 1 and y = sqrt(1.5625 - 1) = 0.75.
    ASSERT_EQ(Motions().size(), before + 2);
    const std::vector<ToolMotion> m = Motions();
    EXPECT_EQ(m[before].Kind, motion_kind::kLinear);  // radially onto the circle
    EXPECT_NEAR(m[before].P1, 0, 1e-5);
    EXPECT_NEAR(m[before].P2, 1.25f, 1e-5);
    EXPECT_EQ(m[before + 1].Kind, motion_kind::kCounterClockwise);
    float x = 0, y = 0, z = 0;
    MotionEnd(m[before + 1], x, y, z);
    EXPECT_NEAR(x, 1, 1e-4);
    EXPECT_NEAR(y, 0.75f, 1e-4);
  }
}

TEST_F(TangentTest, AnArcThatWouldEndWhereTheToolStandsIsNotAdded) {
  D().State.ToolRadius = 0.25f;
  Arc(0, 0, 1, 0, 2 * kPi);
  Arc(2, 0, 1, 0, 2 * kPi);
  // This point is 1.25 from both centres, so the tool is on the offset circle and the arc would
  // have no length.
  Tool(1, 0.75f, -0.5f);  // already at the meeting point
  Dialog(true, {S{"Bcw", std::nullopt}});
  TanTo2(-1, 0, 3, 0, 1, 2);
  EXPECT_EQ(Motions().size(), 1u);
}

TEST_F(TangentTest, MetricCirclePassesPutTheTangencyToleranceBack) {
  UseMachine(true, false);
  ResetForWindowLoad(D());
  // An unusual value, so that a command putting back some fixed default instead of the value it
  // found would fail the exact comparison at the end.
  shell::lib::SetChecktan(0.00123f);
  D().State.ToolRadius = 5;
  Arc(0, 0, 25, 0, 2 * kPi);
  Arc(200, 0, 25, 0, 2 * kPi);
  TanTo2(0, 25, 200, 25, 0, 40);  // will not fit
  EXPECT_EQ(prompter_.Messages(), std::vector<std::string>{kWillNotFit});
  EXPECT_EQ(shell::lib::GetChecktan(), 0.00123f);
}

TEST_F(TangentTest, TheToolRadiusOfAReadFileOffsetsTheTangents) {
  const std::string file =
      " 100  0  0  1 1.0  0.0 0.0 0.0 0.0 0.0 0.0\r\n"
      " 2  11  0  0 -5.0 0.0 0.0 5.0 0.0 0.0 0.0\r\n"
      " 2  11  0  0 0.0 -5.0 0.0 0.0 5.0 0.0 0.0\r\n"
      "-999 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\r\n"
      " 0  12  1  0 0.0 0.0 0.1 0.0 0.0 0.0 0.0\r\n"
      "-999 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\r\n";
  ClearAll(D());
  // The test sets no tool radius itself. The two lines lie on the axes, so an end at (0.5, 0.5)
  // shows that reading the file set a radius of 0.5.
  ASSERT_EQ(ReadGeometryText(D(), window_, file, "T.QBG"), ReadStatus::kRead);
  TanTo2(2, 0, 0, 2, 1, 1);
  EXPECT_NEAR(Last().P1, 0.5f, 1e-5);
  EXPECT_NEAR(Last().P2, 0.5f, 1e-5);
}

}  // namespace
}  // namespace qbx::geometry::testing
