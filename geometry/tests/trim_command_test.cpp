// Trim Entities: edges, sections, the preview and the confirmation.
#include "geometry/core/trim_command.h"

#include <algorithm>
#include <cstring>

#include "geometry/tests/modify_test_support.h"

namespace qbx::geometry::testing {
namespace {

using namespace entity_kind;

class TrimTest : public ModifyTest {
 protected:
  // Horizontal line 1 from (0, 0) to (10, 0), vertical edges at x = 3 and 7.
  void ThreeLines() {
    // Colour 5 and layer 2 let a test tell whether a new piece took them from the line.
    Entity line = MakeEntity(kLine, 0, 0, 0, 10, 0, 0, 0, 5);
    line.Layer = 2;
    Put(1, line);
    Put(2, MakeEntity(kLine, 3, -2, 0, 3, 2));
    Put(3, MakeEntity(kLine, 7, -2, 0, 7, 2));
  }
  // Compares the head byte for byte, so a change too small for a tolerance still counts; the two
  // strings are compared separately, by content.
  static bool SameRecord(const Entity& a, const Entity& b) {
    return std::memcmp(&a.Head(), &b.Head(), sizeof(QbxEntityHead)) == 0 && a.FontName == b.FontName &&
           a.Text == b.Text;
  }
};

TEST_F(TrimTest, MiddleSectionBetweenTwoEdgesLeavesTwoPiecesInTheLinesColourAndLayer) {
  ThreeLines();
  Put(4, MakeEntity(kPoint, 5, 1));
  // The second edge ends the edge picks by itself, so no Esc stands between these clicks and the
  // picks of what to trim. With a single edge the tests press Esc instead.
  Click(3, 1);
  Click(7, 1);
  Click(5, 1);  // a point: ignored
  Click(3, 0.5f);  // an edge
  Click(5, 0);
  prompter_.QueueMessage(shell::MessageAnswer::Ok);  // the edge message
  prompter_.QueueMessage(shell::MessageAnswer::Yes);
  Esc();
  TrimEntitiesCommand(D(), window_);
  const auto boxes = prompter_.CallsOf(shell::ScriptedAnswers::Kind::Message);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Cannot Trim The Cutting Edges");
  EXPECT_EQ(boxes[1].text, "Trimmed OK ?");
  EXPECT_EQ(boxes[1].buttons, shell::MessageButtons::YesNo);
  EXPECT_EQ(boxes[1].icon, shell::MessageIcon::Question);
  // The element stays in its slot, the second piece goes to the lowest free
  // slot; together they are the line less its middle.
  const Entity& a = At(1);
  const Entity& b = At(5);
  ASSERT_EQ(a.Kind, kLine);
  ASSERT_EQ(b.Kind, kLine);
  float lo = std::min({a.X1, a.X2, b.X1, b.X2}), hi = std::max({a.X1, a.X2, b.X1, b.X2});
  EXPECT_NEAR(lo, 0, 1e-5);
  EXPECT_NEAR(hi, 10, 1e-5);
  const float aEnd = std::max(a.X1, a.X2), bStart = std::min(b.X1, b.X2);
  // Either piece may have stayed in slot 1. With a as 0 .. 3 and b as 7 .. 10 the checks see
  // min(3, 10) = 3 and max(7, 0) = 7; with the pieces exchanged they see min(10, 3) and max(0, 7),
  // the same ends of the gap.
  EXPECT_NEAR(std::min(aEnd, std::max(b.X1, b.X2)), 3, 1e-5);
  EXPECT_NEAR(std::max(bStart, std::min(a.X1, a.X2)), 7, 1e-5);
  EXPECT_EQ(b.Color, 5);
  EXPECT_EQ(b.Layer, 2);
  EXPECT_EQ(D().State.LastEntitySlot, 5);
  EXPECT_TRUE(D().State.Modified);
  EXPECT_EQ(window_.PromptText(), kIdlePrompt);
}

TEST_F(TrimTest, NoRestoresTheTableExactly) {
  ThreeLines();
  Entity text = MakeEntity(kText, 20, 20, 1);
  text.Text = "keep";
  Put(9998, MakeEntity(kPoint, 1, 1));
  Put(9999, text);
  Entity before[4];
  for (int s = 1; s <= 3; ++s) before[s] = At(s);
  Click(3, 1);
  Esc();  // single-edge trim
  Click(1, 0);
  prompter_.QueueMessage(shell::MessageAnswer::No);
  Esc();
  TrimEntitiesCommand(D(), window_);
  EXPECT_EQ(prompter_.Messages(), std::vector<std::string>{"Trimmed OK ?"});
  for (int s = 1; s <= 3; ++s) EXPECT_TRUE(SameRecord(At(s), before[s])) << s;
  // Three lines, the point and the text: a preview piece left in the table would raise the count.
  EXPECT_EQ(UsedCount(), 5);
  // The table's last slots are the drawing's own: never the preview's.
  EXPECT_EQ(At(9998).Kind, kPoint);
  EXPECT_EQ(At(9999).Text, "keep");
  EXPECT_FALSE(D().State.Modified);
  // The entity was drawn again as it is, last of all.
  const auto draws = window_.CallsOf(ScriptedWindow::Kind::DrawEntity);
  ASSERT_FALSE(draws.empty());
  EXPECT_TRUE(SameRecord(draws.back().entity, before[1]));
}

TEST_F(TrimTest, SingleEdgeTrimKeepsThePartAwayFromThePick) {
  ThreeLines();
  Click(3, 1);
  Esc();
  // The pick lies left of the edge at x = 3, so 0 .. 3 goes and 3 .. 10 stays. Only one piece
  // remains, so no further slot is taken.
  Click(1, 0);
  prompter_.QueueMessage(shell::MessageAnswer::Yes);
  Esc();
  TrimEntitiesCommand(D(), window_);
  EXPECT_NEAR(std::min(At(1).X1, At(1).X2), 3, 1e-5);
  EXPECT_NEAR(std::max(At(1).X1, At(1).X2), 10, 1e-5);
  EXPECT_EQ(UsedCount(), 3);
}

TEST_F(TrimTest, AnEdgeThatMissesTrimsNothingSilently) {
  Put(1, MakeEntity(kLine, 0, 0, 0, 10, 0));
  Put(2, MakeEntity(kLine, 20, 5, 0, 20, 6));
  // The edge stands at x = 20 while the line ends at x = 10, so they do not meet and no
  // confirmation is asked.
  Click(20, 5.5f);
  Esc();
  Click(5, 0);
  Esc();
  TrimEntitiesCommand(D(), window_);
  EXPECT_TRUE(prompter_.Messages().empty());
  EXPECT_EQ(At(1).X2, 10);
  EXPECT_FALSE(D().State.Modified);
}

TEST_F(TrimTest, FirstPickWithoutAnEdgeEndsTheCommand) {
  ThreeLines();
  Put(4, MakeEntity(kPoint, 5, 5));
  Click(5, 5);  // a point: asked again
  Click(50, 50);  // nothing: the command ends
  // These would pick two edges and a section if the command were still running; the empty message
  // list shows that they were not acted on.
  Click(3, 1);
  Click(7, 1);
  Click(5, 0);
  TrimEntitiesCommand(D(), window_);
  EXPECT_TRUE(prompter_.Messages().empty());
  EXPECT_EQ(At(1).X2, 10);
  EXPECT_EQ(window_.PromptText(), kIdlePrompt);
}

TEST_F(TrimTest, AFullTableKeepsTheEntityWhole) {
  // With points from slot 4 to the last and the lines in 1 to 3, no slot is free. Cutting out the
  // middle needs one for the second piece, so the trim is given up even after the Yes, and the
  // line is not left half cut.
  for (int s = 4; s <= kTableSlots; ++s) Put(s, MakeEntity(kPoint, 100, 100));
  ThreeLines();
  const Entity before = At(1);
  Click(3, 1);
  Click(7, 1);
  Click(5, 0);
  prompter_.QueueMessage(shell::MessageAnswer::Yes);
  Esc();
  TrimEntitiesCommand(D(), window_);
  EXPECT_EQ(
      prompter_.Messages(),
      (std::vector<std::string>{"Trimmed OK ?", "Too Many Entities, No more may be defined"}));
  EXPECT_TRUE(SameRecord(At(1), before));
  EXPECT_EQ(UsedCount(), kTableSlots);
}

}  // namespace
}  // namespace qbx::geometry::testing
