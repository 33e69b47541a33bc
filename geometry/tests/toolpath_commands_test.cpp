// The Tool Path menu on the scripted window: Cut All, deleting motions, the
// settings and Z axis dialogs, the cursor moves, Generate NC-CODE and the
// drilling of points and arc centres.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "geometry/core/geometry_file.h"
#include "geometry/core/toolpath_moves.h"
#include "geometry/core/waits.h"
#include "geometry/tests/toolpath_test_support.h"

namespace qbx::geometry::testing {
namespace {

// Runs the tool path commands on a scripted window and checks the motions they leave in the table,
// the tool position and what the user was shown. Answers and clicks are queued before a command is
// called, since it takes them while it runs. A drawing starts with one rapid in slot 1, so most
// counts include it and the block lists skip it. Each motion begins where the tool stands, so
// tests that free slots by hand or delete motions also have to mind the tool position. Dialog
// settings persist between showings and are reset where rows must not influence each other.
constexpr float kPi = std::numbers::pi_v<float>;

// A motion reduced to its kind and end point, which is enough to follow a path; start points and
// feeds are checked separately where they matter.
struct Block {
  int kind;
  float x, y, z;
};
// End points may differ by less than 1e-5 on each axis, since arc ends are computed from angles;
// the kind has to match exactly. EXPECT_EQ on lists of blocks relies on this operator.
bool operator==(const Block& a, const Block& b) {
  return a.kind == b.kind && std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f &&
         std::fabs(a.z - b.z) < 1e-5f;
}
// GoogleTest finds this function by its name and argument type and uses it to print blocks in a
// failure, in place of their raw bytes.
void PrintTo(const Block& b, std::ostream* os) {
  *os << "{" << b.kind << ", " << b.x << ", " << b.y << ", " << b.z << "}";
}

class CutAllTest : public ToolPathTest {
 protected:
  // The blocks after slot 1, each as its kind and end point.
  std::vector<Block> Blocks() const {
    // Starts at index 1 to leave out the start block. MotionEnd is needed because the first two
    // parameters of an arc hold its centre and not its end.
    std::vector<Block> out;
    const std::vector<ToolMotion> all = Motions();
    for (std::size_t i = 1; i < all.size(); ++i) {
      Block b{all[i].Kind, 0, 0, 0};
      MotionEnd(all[i], b.x, b.y, b.z);
      out.push_back(b);
    }
    return out;
  }
  // The answer is for the question about lifting, the click for the place to start. Both must be
  // waiting before the command runs.
  void CutAll(bool lift, float x, float y) {
    prompter_.QueueMessage(lift ? shell::MessageAnswer::Yes : shell::MessageAnswer::No);
    Click(x, y);
    CutAllCommand(D(), window_);
  }
  // No rapid that moves in X or Y starts or ends below the clearance plane.
  void ExpectNoRapidThroughStock() const {
    // P1 to P3 are the end of a rapid and P4 to P6 its start. A rapid straight up or down keeps X
    // and Y and is skipped, as it may well start at depth; any other must have both ends at the
    // clearance or higher.
    const float zc = drawing_->State.ZClear;
    for (const ToolMotion& m : Motions()) {
      if (m.Kind != motion_kind::kRapid) continue;
      if (m.P1 == m.P4 && m.P2 == m.P5) continue;
      EXPECT_GE(m.P3, zc) << "rapid to " << m.P1 << ", " << m.P2;
      EXPECT_GE(m.P6, zc) << "rapid from " << m.P4 << ", " << m.P5;
    }
  }
  // A unit square drawn counter-clockwise from its lower left corner, each side starting where the
  // last one ended.
  void Square(float x, float y) {
    Line(x, y, x + 1, y);
    Line(x + 1, y, x + 1, y + 1);
    Line(x + 1, y + 1, x, y + 1);
    Line(x, y + 1, x, y);
  }
};

TEST_F(CutAllTest, RectangleWithLiftCutsAroundFromTheClickedCornerAndEndsAtTheClearance) {
  Line(0, 0, 4, 0);
  Line(4, 0, 4, 2);
  Line(4, 2, 0, 2);
  Line(0, 2, 0, 0);
  // The click is 0.05 off the corner (4, 2) on both axes, so the start is the nearest end and not
  // the clicked position itself.
  CutAll(true, 4.05f, 2.05f);
  const std::vector<Block> expected = {
      {0, 4, 2, 0.1f},  {1, 4, 2, -0.5f}, {1, 4, 0, -0.5f}, {1, 0, 0, -0.5f},
      {1, 0, 2, -0.5f}, {1, 4, 2, -0.5f}, {0, 4, 2, 0.1f},
  };
  EXPECT_EQ(Blocks(), expected);
  EXPECT_EQ(prompter_.Messages().front(), kLiftQuestion);
  EXPECT_EQ(prompter_.CallsOf(shell::ScriptedAnswers::Kind::Message).front().icon,
            shell::MessageIcon::Question);
  EXPECT_EQ(window_.PromptText(), kIdlePrompt);
  // Includes the start block: a rapid carries feed 0, a cutting move the feed of 5.
  for (const ToolMotion& m : Motions()) {
    EXPECT_EQ(m.Color, shell::Program().MotionColor);
    EXPECT_EQ(m.Feed, m.Kind == motion_kind::kRapid ? 0.0f : 5.0f);
  }
}

// With lift each square takes seven blocks: a rapid above the corner, the plunge, four sides and
// the rise. Without lift the ten blocks of plunges and sides stay at depth, the move from (0, 0)
// to (3, 0) among them, and one rise ends the path, which makes 11.
TEST_F(CutAllTest, TwoSquaresWithAndWithoutLift) {
  Square(0, 0);
  Square(3, 0);
  CutAll(true, 0, 0);
  const std::vector<Block> lifted = {
      {0, 0, 0, 0.1f},  {1, 0, 0, -0.5f}, {1, 1, 0, -0.5f}, {1, 1, 1, -0.5f}, {1, 0, 1, -0.5f},
      {1, 0, 0, -0.5f}, {0, 0, 0, 0.1f},  {0, 3, 0, 0.1f},  {1, 3, 0, -0.5f}, {1, 4, 0, -0.5f},
      {1, 4, 1, -0.5f}, {1, 3, 1, -0.5f}, {1, 3, 0, -0.5f}, {0, 3, 0, 0.1f},
  };
  EXPECT_EQ(Blocks(), lifted);
  ExpectNoRapidThroughStock();

  // Without lift the move between the squares is one feed move at depth, and
  // the marks were taken back, so the same drawing is cut again.
  for (int slot = 2; slot <= kTableSlots; ++slot) D().ToolMotions[slot].Kind = motion_kind::kFree;
  // Freeing the slots does not move the tool, so its position is put back by hand as well.
  D().State.ToolX = D().State.ToolY = D().State.ToolZ = 0;
  CutAll(false, 0, 0);
  const std::vector<Block> flat = {
      {1, 0, 0, -0.5f}, {1, 1, 0, -0.5f}, {1, 1, 1, -0.5f}, {1, 0, 1, -0.5f}, {1, 0, 0, -0.5f},
      {1, 3, 0, -0.5f}, {1, 4, 0, -0.5f}, {1, 4, 1, -0.5f}, {1, 3, 1, -0.5f}, {1, 3, 0, -0.5f},
      {0, 3, 0, 0.1f},
  };
  EXPECT_EQ(Blocks(), flat);
  for (int slot = 1; slot <= kTableSlots; ++slot) EXPECT_LT(D().Entities[slot].Mark, 100);
}

TEST_F(CutAllTest, ToolLeftAtDepthRisesStraightUpBeforeTheNextCut) {
  Square(0, 0);
  CutAll(false, 0, 0);
  // Without its last block the path ends at (0, 0, -0.5), the state in which a direct rapid to the
  // next cut would run through the part.
  DeleteLastMotionCommand(D(), window_);  // the closing rise: the tool stays at depth at (0, 0)
  Square(5, 5);
  // Counts the blocks so far, so that the comparison below begins with the first block of the
  // second cut.
  const std::size_t before = Blocks().size();
  CutAll(true, 5, 5);
  const std::vector<Block> all = Blocks();
  const std::vector<Block> after(all.begin() + static_cast<long>(before), all.end());
  ASSERT_GE(after.size(), 3u);
  // The tool first rises on the spot, then crosses to (5, 5) at the clearance and only then
  // plunges. The parentheses around Block are needed because the macro would otherwise split its
  // arguments at the commas inside the braces.
  EXPECT_EQ(after[0], (Block{0, 0, 0, 0.1f}));
  EXPECT_EQ(after[1], (Block{0, 5, 5, 0.1f}));
  EXPECT_EQ(after[2], (Block{1, 5, 5, -0.5f}));
  ExpectNoRapidThroughStock();
}

// A program starts above the origin at the clearance plane and Cut All
// leaves the tool there over its last point: run twice in a row, no rapid
// crosses the part below the clearance.
TEST_F(CutAllTest, ANewDrawingStartsAndEndsAtTheClearance) {
  const struct {
    bool metric, lathe;
    // Start height by machine: 0.1 for an inch mill, 2 for a metric mill and 0 for a lathe.
    float startZ;
  } machines[] = {{false, false, 0.1f}, {true, false, 2.0f}, {false, true, 0.0f}};
  for (const auto& m : machines) {
    SCOPED_TRACE(std::to_string(m.metric) + std::to_string(m.lathe));
    UseMachine(m.metric, m.lathe);
    // The start block is made during this reset from the units and mode set just before, so the
    // order of the two calls matters.
    ResetForWindowLoad(D());
    const ToolMotion& start = D().ToolMotions[1];
    EXPECT_EQ(start.Kind, motion_kind::kRapid);
    EXPECT_EQ((Block{start.Kind, start.P1, start.P2, start.P3}), (Block{0, 0, 0, m.startZ}));
    EXPECT_EQ(D().State.ToolZ, m.startZ);
  }
  UseMachine(false, false);
  // The closing rise has to come with and without lift, straight above the last point cut.
  for (const bool lift : {true, false}) {
    SCOPED_TRACE(lift);
    ResetForWindowLoad(D());
    Square(2, 1);
    CutAll(lift, 2, 1);
    const std::vector<Block> blocks = Blocks();
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(blocks.back(), (Block{0, 2, 1, 0.1f}));
    ExpectNoRapidThroughStock();
  }
  // A lathe has no such Z: nothing is added after the last cut.
  UseMachine(false, true);
  ResetForWindowLoad(D());
  Square(2, 1);
  CutAll(false, 2, 1);
  // The path of a lathe ends with the feed move that closes the square, still at depth.
  EXPECT_EQ(Blocks().back(), (Block{1, 2, 1, -0.5f}));
}

TEST_F(CutAllTest, ArcPickedAtItsEndIsCutClockwiseAndTheChainGoesOnFromItsStart) {
  Arc(0, 0, 1, 0, kPi / 2);  // from (1, 0) to (0, 1)
  Line(1, 0, 2, 0);
  // The click is next to (0, 1), the end of the arc, so the arc is cut backwards: clockwise from
  // 90 degrees to 0. That brings the tool to (1, 0), where the line starts.
  CutAll(false, 0, 1.05f);
  const std::vector<ToolMotion> m = Motions();
  ASSERT_EQ(m.size(), 5u);  // the start, the plunge, the arc, the line, the rise
  EXPECT_EQ(m[2].Kind, motion_kind::kClockwise);
  EXPECT_FLOAT_EQ(m[2].P4, kPi / 2);
  EXPECT_FLOAT_EQ(m[2].P5, 0);
  EXPECT_FLOAT_EQ(m[2].P6, -0.5f);
  EXPECT_EQ(Blocks()[2], (Block{1, 2, 0, -0.5f}));

  // Picked at its start it runs counter-clockwise.
  for (int slot = 2; slot <= kTableSlots; ++slot) D().ToolMotions[slot].Kind = motion_kind::kFree;
  // Now the click is at the free end of the line, so the line is cut first and the arc follows
  // from (1, 0) in the direction it was drawn. It therefore stands at index 3 and not 2.
  CutAll(false, 2.05f, 0);
  const std::vector<ToolMotion> again = Motions();
  ASSERT_EQ(again.size(), 5u);
  EXPECT_EQ(again[3].Kind, motion_kind::kCounterClockwise);
  EXPECT_FLOAT_EQ(again[3].P4, 0);
  EXPECT_FLOAT_EQ(again[3].P5, kPi / 2);
}

// In inches a gap of 0.0009 still joins two lines and 0.002 does not; in metric units 0.02 joins
// and 0.03 does not. Rapids are counted because a broken chain adds two of them, the rise at the
// gap and the crossing.
TEST_F(CutAllTest, EndsChainWithinTheZeroLengthOnly) {
  struct Case {
    bool metric;
    float gap;
    std::size_t rapids;  // 2: one chain and the closing rise; 4: a rise and a rapid between two
  };
  for (const Case& c : {Case{false, 0.0009f, 2}, Case{false, 0.002f, 4}, Case{true, 0.02f, 2},
                        Case{true, 0.03f, 4}}) {
    SCOPED_TRACE(c.gap);
    UseMachine(c.metric, false);
    ResetForWindowLoad(D());
    Line(0, 0, 10, 0);
    Line(10 + c.gap, 0, 20, 0);
    CutAll(true, 0, 0);
    std::size_t rapids = 0;
    for (const Block& b : Blocks()) rapids += b.kind == 0 ? 1 : 0;
    EXPECT_EQ(rapids, c.rapids);
    const std::vector<Block> blocks = Blocks();
    ASSERT_GE(blocks.size(), 2u);
    // The block before the closing rise must be the far end of the second line, so that line was
    // cut whether or not it was chained.
    EXPECT_EQ(blocks[blocks.size() - 2], (Block{1, 20, 0, D().State.ZDepth}));
  }
}

// A point and a text offer no line or arc to cut, so the single motion left is the start block.
// The second half has a line to cut but gets Esc in place of a click, and it must leave the idle
// prompt behind.
TEST_F(CutAllTest, NothingToCutOrNoLeftClickAddsNoBlock) {
  Point(1, 1);
  AddEntity(D(), window_, MakeEntity(entity_kind::kText, 2, 2, 0.25f));
  CutAll(true, 1, 1);
  EXPECT_EQ(Motions().size(), 1u);
  Line(0, 0, 1, 0);
  prompter_.QueueMessage(shell::MessageAnswer::Yes);
  window_.QueueInput({ScriptedWindow::Input::Esc});
  CutAllCommand(D(), window_);
  EXPECT_EQ(Motions().size(), 1u);
  EXPECT_EQ(window_.PromptText(), kIdlePrompt);
}

class DeleteMotionTest : public ToolPathTest {};

TEST_F(DeleteMotionTest, AllAsksWithTheCriticalIconAndNoAsDefault) {
  AddMotion(D(), window_, MakeMotion(1, 1, 2, -0.5f, 0, 0, 0, 5));
  prompter_.QueueMessage(shell::MessageAnswer::No);
  DeleteAllMotionCommand(D(), window_);
  // The start block and the motion just added, both kept after No.
  EXPECT_EQ(Motions().size(), 2u);
  const auto asked = prompter_.CallsOf(shell::ScriptedAnswers::Kind::Message);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, kDeleteAllMotion);
  EXPECT_EQ(asked[0].icon, shell::MessageIcon::Critical);
  EXPECT_EQ(asked[0].buttons, shell::MessageButtons::YesNo);

  // Adding the motion had already changed the drawing, so the flag is cleared to show that the
  // deletion sets it by itself.
  D().State.Modified = false;
  prompter_.QueueMessage(shell::MessageAnswer::Yes);
  DeleteAllMotionCommand(D(), window_);
  EXPECT_TRUE(Motions().empty());  // the start block too
  EXPECT_EQ(D().State.ToolX, 0);
  EXPECT_EQ(D().State.ToolY, 0);
  // With no block left the tool still goes to the clearance height over the origin and not to Z =
  // 0.
  EXPECT_EQ(D().State.ToolZ, D().State.ZClear);
  EXPECT_EQ(window_.RedrawCount(), 1);
  EXPECT_TRUE(D().State.Modified);
}

// Each deletion takes the tool back to where the deleted block began. The arc starts at its centre
// (3, -1) plus radius 1 at 90 degrees, which is (3, 0), with its depth in the sixth parameter. The
// line before it started at Z = 0.1.
TEST_F(DeleteMotionTest, LastMovesTheToolBackToTheBlockStart) {
  AddMotion(D(), window_, MakeMotion(1, 3, 0, -0.5f, 0, 0, 0.1f, 5));
  // A clockwise arc from 90 to 0 degrees around (3, -1).
  AddMotion(D(), window_, MakeMotion(2, 3, -1, 1, kPi / 2, 0, -0.5f, 5));
  DeleteLastMotionCommand(D(), window_);
  EXPECT_NEAR(D().State.ToolX, 3, 1e-6);
  EXPECT_NEAR(D().State.ToolY, 0, 1e-6);
  EXPECT_EQ(D().State.ToolZ, -0.5f);
  DeleteLastMotionCommand(D(), window_);
  EXPECT_EQ(D().State.ToolZ, 0.1f);
  EXPECT_EQ(Motions().size(), 1u);
  EXPECT_EQ(window_.RedrawCount(), 2);

  DeleteLastMotionCommand(D(), window_);  // the start block
  D().State.Modified = false;
  window_.ClearCalls();
  prompter_.ClearCalls();
  DeleteLastMotionCommand(D(), window_);  // nothing left: nothing at all
  EXPECT_TRUE(prompter_.Messages().empty());
  // Still the three redraws of the three deletions that removed something; the call on the empty
  // table adds none.
  EXPECT_EQ(window_.RedrawCount(), 3);
  EXPECT_FALSE(D().State.Modified);
}

class SettingsTest : public ToolPathTest {
 protected:
  using S = ScriptedWindow::DialogSetting;
  // The index counts the dialogs in the order they were shown, so a reopened dialog has an entry
  // of its own.
  const DialogModel& Shown(std::size_t i = 0) const { return window_.DialogsShown().at(i); }
};

TEST_F(SettingsTest, FieldsCaptionsAndEnablingFollowTheMachine) {
  // Cancel is enough here, as the model is recorded when the dialog is shown.
  Dialog(false);
  ToolPathSettingsCommand(D(), window_);
  const DialogModel& mill = Shown();
  EXPECT_EQ(mill.caption, "Tool Path Settings");
  EXPECT_EQ(mill.helpContext, 69);
  EXPECT_EQ(mill.At("Frame3D1").caption, "Tool Diameter");
  EXPECT_EQ(mill.At("TTD").text, "0.5");
  EXPECT_EQ(mill.At("TStock").text, "0.0");
  EXPECT_EQ(mill.At("Tfeed").text, "5.0");
  EXPECT_EQ(mill.At("tzdepth").text, "-0.5");
  EXPECT_EQ(mill.At("Tzclear").text, "0.1");
  EXPECT_TRUE(mill.At("tzdepth").enabled);
  EXPECT_FALSE(mill.At("Bod").enabled);
  EXPECT_EQ(mill.ChosenOption(kToolImageGroup), "Bton");
  EXPECT_EQ(mill.ChosenOption(kMachiningGroup), "Blinear");
  EXPECT_EQ(mill.ChosenOption(kCompensationGroup), "Bnone");

  UseMachine(false, true);
  ResetForWindowLoad(D());
  // On a lathe the first field is the tool radius, so 0.03125 is stored as the diameter 0.0625 and
  // shown as 0.03125 again. The first showing accepts the values and the second, recorded at index
  // 2 after the mill dialog, proves that they were kept.
  Dialog(true, {S{"TTD", "0.03125"}, S{"Bod", std::nullopt}});
  Dialog(false);
  ToolPathSettingsCommand(D(), window_);
  ToolPathSettingsCommand(D(), window_);
  EXPECT_EQ(D().State.ToolDiameter, 0.0625f);
  EXPECT_EQ(D().State.LatheComp, 1);
  const DialogModel& lathe = Shown(2);
  EXPECT_EQ(lathe.At("Frame3D1").caption, "Tool Radius");
  EXPECT_EQ(lathe.At("TTD").text, "0.03125");
  EXPECT_FALSE(lathe.At("tzdepth").enabled);
  EXPECT_FALSE(lathe.At("Tzclear").enabled);
  EXPECT_TRUE(lathe.At("Bod").enabled);
  EXPECT_EQ(lathe.ChosenOption(kCompensationGroup), "Bod");
}

// The tool radius is half the diameter plus the stock: 0.25 + 0.01 = 0.26 and 0.25 - 0.05 = 0.2.
// With diameter 0 it stays 0 even when stock is given. Stock and feed alone cause no redraw.
TEST_F(SettingsTest, OkSetsTheToolValuesAndRedrawsOnlyForTheToolImageOrDiameter) {
  struct Case {
    const char* what;
    std::vector<S> answer;
    long redraws;
    float radius;
  };
  const std::vector<Case> cases = {
      {"unchanged", {}, 0, 0.25f},
      {"feed only", {S{"Tfeed", "7"}}, 0, 0.25f},
      {"diameter", {S{"TTD", "1"}}, 1, 0.5f},
      {"stock adds to the radius", {S{"TStock", "0.01"}}, 0, 0.26f},
      {"tool image off", {S{"BToff", std::nullopt}}, 1, 0.25f},
      {"zero diameter has no radius", {S{"TTD", "0"}, S{"TStock", "0.1"}}, 1, 0.0f},
      {"negative stock leaving a radius", {S{"TStock", "-0.05"}}, 0, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetForWindowLoad(D());
    // The dialog remembers its options and fields, so a row such as the one turning the tool image
    // off would otherwise affect the rows after it.
    ResetToolPathDialogs();
    // A value set beforehand so that OK has something to replace; the last check of the loop would
    // otherwise prove little.
    D().State.LatheComp = 3;
    // The redraw count runs on through the rows, so each row compares the difference.
    const long before = window_.RedrawCount();
    Dialog(true, c.answer);
    ToolPathSettingsCommand(D(), window_);
    EXPECT_EQ(window_.RedrawCount() - before, c.redraws);
    EXPECT_NEAR(D().State.ToolRadius, c.radius, 1e-6);
    // OK takes the compensation choice of the dialog.
    EXPECT_EQ(D().State.LatheComp, D().State.LatheCompChoice);
  }
}

TEST_F(SettingsTest, NegativeDiameterOrRadiusIsRefusedAndTheDialogStaysOpen) {
  struct Case {
    std::vector<S> answer;
    const char* message;
  };
  // In the second row the diameter itself is valid, but 0.2 / 2 - 0.2 = -0.1 leaves a negative
  // radius. A refusal must keep all the old values, the valid diameter of that row included.
  for (const Case& c : {Case{{S{"TTD", "-0.5"}}, kNegativeDiameter},
                        Case{{S{"TTD", "0.2"}, S{"TStock", "-0.2"}}, kNegativeRadius}}) {
    SCOPED_TRACE(c.message);
    ResetForWindowLoad(D());
    window_.ClearCalls();
    prompter_.ClearCalls();
    Dialog(true, c.answer);
    Dialog(false);  // the dialog comes back; the user gives up
    ToolPathSettingsCommand(D(), window_);
    EXPECT_EQ(prompter_.Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(window_.CallsOf(ScriptedWindow::Kind::Dialog).size(), 2u);
    EXPECT_EQ(D().State.ToolDiameter, 0.5f);
    EXPECT_EQ(D().State.ToolRadius, 0.25f);
    EXPECT_EQ(D().State.StockAllowance, 0.0f);
  }
}

// With the depth at -0.5, clearances of -1 and -0.5 are refused outright. -0.1 is above the depth
// but not above the top at Z = 0, so the user is asked and the answer decides. 0.0001 is just
// above the top and is taken without a question.
TEST_F(SettingsTest, AClearanceAtOrBelowTheDepthIsRefusedAndAtOrBelowTheTopAsked) {
  struct Case {
    const char* clear;
    std::vector<shell::MessageAnswer> answers;  // to the question, when it comes
    std::vector<std::string> messages;
    float kept;
  };
  const std::string low = LowClearanceQuestion(-0.1f);
  const std::vector<Case> cases = {
      {"-1", {}, {kClearanceNotAbove}, 0.1f},
      {"-0.5", {}, {kClearanceNotAbove}, 0.1f},
      {"-0.1", {shell::MessageAnswer::No}, {low}, 0.1f},
      {"-0.1", {shell::MessageAnswer::Yes}, {low}, -0.1f},
      {"0.0001", {}, {}, 0.0001f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clear);
    // Puts the clearance back to 0.1, the value that the refused rows must still have afterwards.
    ResetForWindowLoad(D());
    ResetToolPathDialogs();
    prompter_.ClearCalls();
    for (const shell::MessageAnswer a : c.answers) prompter_.QueueChoice(a);
    Dialog(true, {S{"Tzclear", c.clear}});
    // A refused value brings the dialog back; the user gives up.
    if (c.kept == 0.1f) Dialog(false);
    ToolPathSettingsCommand(D(), window_);
    EXPECT_EQ(prompter_.Messages(), c.messages);
    EXPECT_EQ(D().State.ZClear, c.kept);
  }
  // The question names the value and where rapids would run; No is the default.
  EXPECT_EQ(low.substr(0, 32), "The -Z- Clearance Plane -0.1 is ");
  // In lathe mode both fields are disabled: whatever they hold is not checked.
  UseMachine(false, true);
  ResetForWindowLoad(D());
  // On a mill this clearance would be refused, being below the depth of -0.5.
  D().State.ZClear = -2;
  prompter_.ClearCalls();
  Dialog(true);
  ToolPathSettingsCommand(D(), window_);
  EXPECT_TRUE(prompter_.Messages().empty());
}

// Both kinds of input are tried, a typed diameter and a chosen option. The value 3 set here must
// survive, though it does not come from the dialog.
TEST_F(SettingsTest, CancelKeepsTheValues) {
  D().State.LatheComp = 3;
  Dialog(false, {S{"TTD", "2"}, S{"BID", std::nullopt}});
  ToolPathSettingsCommand(D(), window_);
  EXPECT_EQ(D().State.ToolDiameter, 0.5f);
  EXPECT_EQ(D().State.LatheComp, 3);
  // The compensation picked before Cancel is not kept for the next showing.
  EXPECT_EQ(ToolPathSettingsDialog().ChosenOption(kCompensationGroup),
            CompensationOption(D().State.LatheCompChoice));
  EXPECT_EQ(window_.RedrawCount(), 0);
}

class ZAxisTest : public ToolPathTest {};

// A spindle button changes the state at once and brings the dialog back, so each button answer
// needs a second answer after it. Cancel then drops the move in Z but not the spindle state.
TEST_F(ZAxisTest, SpindleButtonsActAtOnceAndOkMovesInZ) {
  D().State.ToolX = 1;
  D().State.ToolY = 2;
  Dialog(true, {{"BspindleDown", std::nullopt}});  // the button, then the dialog again
  Dialog(false);
  ZAxisCommand(D(), window_);
  ASSERT_EQ(window_.DialogsShown().size(), 2u);
  EXPECT_EQ(window_.DialogsShown()[0].At("Label1").caption, "Spindle UP, Z = 0.1");
  EXPECT_EQ(window_.DialogsShown()[1].At("Label1").caption, "Spindle DOWN, Z = -0.5");
  EXPECT_EQ(window_.DialogsShown()[0].caption, "-Z- Axis Control");
  EXPECT_EQ(window_.DialogsShown()[0].helpContext, 72);
  EXPECT_EQ(D().State.SpindleUp, 0);  // stays after Cancel
  EXPECT_EQ(Motions().size(), 1u);

  // The spindle is still down from the cancelled dialog, so OK alone feeds to -0.5. The next
  // opening switches it up, and OK then makes a rapid from -0.5 to 0.1.
  Dialog(true);
  ZAxisCommand(D(), window_);
  Dialog(true, {{"Bspindleup", std::nullopt}});
  Dialog(true);
  ZAxisCommand(D(), window_);
  const std::vector<ToolMotion> m = Motions();
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[1].Kind, motion_kind::kLinear);
  EXPECT_EQ(m[1].P1, 1);
  EXPECT_EQ(m[1].P2, 2);
  EXPECT_EQ(m[1].P3, -0.5f);
  EXPECT_EQ(m[2].Kind, motion_kind::kRapid);
  EXPECT_EQ(m[2].P3, 0.1f);
  EXPECT_EQ(m[2].P6, -0.5f);
  EXPECT_EQ(window_.PromptText(), kIdlePrompt);

  // A clearance changed since the last opening shows at the next one.
  D().State.ZClear = 0.25f;
  Dialog(false);
  ZAxisCommand(D(), window_);
  EXPECT_EQ(window_.DialogsShown().back().At("Label1").caption, "Spindle UP, Z = 0.25");

  UseMachine(false, true);
  window_.ClearCalls();
  prompter_.ClearCalls();
  ZAxisCommand(D(), window_);  // disabled in lathe mode
  EXPECT_TRUE(window_.Calls().empty());
}

class CursorTest : public ToolPathTest {};

// Runs once with Esc (-1) and once with another button (1) as the stop. Both give three motions,
// the start block and two moves, so the position of the stopping click is not used.
TEST_F(CursorTest, OneBlockPerLeftClickUntilEscOrAnotherButton) {
  for (int stop : {-1, 1}) {
    SCOPED_TRACE(stop);
    ResetForWindowLoad(D());
    // Set to a height of its own, because the cursor gives X and Y and the moves have to keep the
    // Z at which the tool stands.
    D().State.ToolZ = -0.25f;
    Click(1, 1);
    Click(2, 1);
    if (stop < 0) window_.QueueInput({ScriptedWindow::Input::Esc});
    else Click(3, 3, stop);
    CursorMovesCommand(D(), window_);
    const std::vector<ToolMotion> m = Motions();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[2].Kind, D().State.MachiningMode);
    EXPECT_EQ(m[2].P1, 2);
    EXPECT_EQ(m[2].P3, -0.25f);
    // The second move starts at X = 1, where the first one ended.
    EXPECT_EQ(m[2].P4, 1);
    // The rubber band that follows the cursor must be off again however the command was ended.
    EXPECT_FALSE(window_.View().RubberLine);
    EXPECT_FALSE(window_.View().RubberCircle);
    EXPECT_EQ(window_.PromptText(), kIdlePrompt);
  }
  const auto waits = window_.CallsOf(ScriptedWindow::Kind::Wait);
  EXPECT_EQ(waits.front().text, std::string(kCursorPrompt) + "\r\n" + kIndicateSuffix);
}

}  // namespace
}  // namespace qbx::geometry::testing
