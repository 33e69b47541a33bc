// The Inquire menu: entity descriptions, the listing, the status box and the
// measuring commands' messages.
#include "geometry/core/inquire_commands.h"

#include <cmath>

#include "geometry/tests/modify_test_support.h"

namespace qbx::geometry::testing {
namespace {

using namespace entity_kind;
// Puts entities into known slots, queues clicks and Esc presses, runs an Inquire command and
// compares the messages or dialog text it produced. Descriptions depend on two program-wide
// settings, the number of list digits and the lathe mode, which keep their value between cases and
// so are set before a description is checked. Input has to be queued before the command starts,
// because the command runs its pick loop to the end within one call. The measuring cases also
// check that the idle prompt returns and that the drawing is not marked as modified.
constexpr float kHalfPi = 1.5707964f;

class InquireTest : public ModifyTest {};

// On a lathe the axes trade places: the drawing's Y is shown as X and its X as Z, so the point (5,
// 1) reads "X = 1.00 Z = 5.00". With zero digits the decimal point stays, and 0.4 rounds to "0.".
TEST_F(InquireTest, DescribeEntityByKindDigitsAndMachine) {
  struct Case {
    Entity e;
    int digits;
    bool lathe;
    std::string expected;
  } cases[] = {
      {MakeEntity(kPoint, 1.5f, -2), 3, false, "Point  X = 1.500 Y = -2.000"},
      {MakeEntity(kPoint, 5, 1), 2, true, "Point  X = 1.00 Z = 5.00"},
      {MakeEntity(kLine, 0, 0, 0, 10, -2.5f), 1, false, "Line   X = 0.0 Y = 0.0 XE= 10.0 YE= -2.5"},
      {MakeEntity(kLine, 1, 2, 0, 3, 4), 1, true, "Line   X = 2.0 Z = 1.0 XE= 4.0 ZE= 3.0"},
      {MakeEntity(kArc, 0, 0, 2, 0, 0, 0, kHalfPi), 6, false,
       "Circle X = 0.000000 Y = 0.000000 R = 2.000000 SA=0.000000 EA=90.000000"},
      {MakeEntity(kLine, 0.4f, 0, 0, 1, 1), 0, false, "Line   X = 0. Y = 0. XE= 1. YE= 1."},
  };
  for (const Case& c : cases) {
    shell::Program().GeomListDigits = static_cast<int16_t>(c.digits);
    TheChoices().LatheMode = c.lathe;
    Put(7, c.e);
    EXPECT_EQ(DescribeEntity(D(), 7), c.expected);
  }
  Entity text = MakeEntity(kText, 1, 1, 0.25f);
  text.FontName = "Arial";
  text.Text = "5\" DIA";
  // The last case left zero digits behind, so the count is set again.
  shell::Program().GeomListDigits = 2;
  TheChoices().LatheMode = false;
  Put(7, text);
  EXPECT_EQ(DescribeEntity(D(), 7), "Text   X = 1.00 Y = 1.00 H = 0.25 Fnt=Arial\r\n[5\" DIA]");
  // Slot 8 is free; it gives an empty string and not an error.
  EXPECT_EQ(DescribeEntity(D(), 8), "");
}

// The slots are filled against the kind order to show which sort comes first: the text in slot 1
// is listed last, and the points in slots 4 and 5 lead in slot order. An end angle of 1 radian is
// listed as 57.3 degrees.
TEST_F(InquireTest, ListAllGoesByKindThenSlotAndReachesTheResultsWindow) {
  shell::Program().GeomListDigits = 1;
  Entity text = MakeEntity(kText, 0, 0, 1);
  text.FontName = "F";
  text.Text = "T";
  Put(1, text);
  Put(2, MakeEntity(kArc, 0, 0, 1, 0, 0, 0, 1));
  Put(3, MakeEntity(kLine, 1, 1, 0, 2, 2));
  Put(4, MakeEntity(kPoint, 9, 9));
  Put(5, MakeEntity(kPoint, 8, 8));
  const std::string expected =
      "Point  X = 9.0 Y = 9.0\r\nPoint  X = 8.0 Y = 8.0\r\n"
      "Line   X = 1.0 Y = 1.0 XE= 2.0 YE= 2.0\r\n"
      "Circle X = 0.0 Y = 0.0 R = 1.0 SA=0.0 EA=57.3\r\n"
      "Text   X = 0.0 Y = 0.0 H = 1.0 Fnt=F\r\n[T]\r\n";
  EXPECT_EQ(ListAllText(D()), expected);
  ListAllCommand(D(), window_);
  ASSERT_EQ(window_.DialogsShown().size(), 1u);
  EXPECT_EQ(window_.DialogsShown()[0].name, "ResultsForm");
  EXPECT_EQ(window_.DialogsShown()[0].At("Text1").text, expected);
}

// Used and free counts add up to 10000. The start block counts as a motion, so a cleared drawing
// already shows 1 used and 9999 free. In the lathe case the tool's Y of -0.5 is shown as X and its
// X of 1.25 as Z, with no third line.
TEST_F(InquireTest, StatusAfterClearAllInMillAndLathe) {
  StatusCommand(D(), window_);
  EXPECT_EQ(prompter_.Messages().at(0),
            "Units: INCH\r\nMACH: Mill\r\nMode: Cutting\r\n\r\n0 Entities, 10000 Free\r\n"
            "1 Motion Blocks, 9999 Free\r\nX = 0.00000\r\n Y = 0.00000\r\n Z = 0.10000\r\n");
  EXPECT_EQ(window_.PromptText(), kIdlePrompt);
  UseMachine(true, true);
  ResetForWindowLoad(D());
  Put(1, MakeEntity(kPoint, 0, 0));
  D().State.MachiningMode = 0;
  D().State.ToolX = 1.25f;
  D().State.ToolY = -0.5f;
  window_.ClearCalls();
  prompter_.ClearCalls();
  StatusCommand(D(), window_);
  EXPECT_EQ(prompter_.Messages().at(0),
            "Units: METRIC\r\nMACH: Lathe\r\nMode: Rapid\r\n\r\n1 Entities, 9999 Free\r\n"
            "1 Motion Blocks, 9999 Free\r\nX = -0.50000\r\n Z = 1.25000\r\n");
}

// Each case: the drawing, the clicks (a pick each), the messages expected.
struct MeasureCase {
  const char* name;
  void (*command)(Drawing&, WindowSeam&);
  std::vector<Entity> entities;  // slots 1..
  std::vector<std::pair<float, float>> clicks;
  // An empty list means that the command must end without a message, as for the length of a point.
  std::vector<std::string> messages;
};

TEST_F(InquireTest, MeasuringCommandsShowTheirPatterns) {
  const float kPi = 3.1415927f;
  // The arc from 270 to 90 degrees sweeps 180 through zero, so radius 2 gives 2 times pi, or
  // 6.2832. Line angles ignore direction: one drawn towards (-1, -1) is 45, not 225. Distances to
  // a circle run to its edge: a centre 5 from the line with radius 1 gives 4 on either side, and a
  // point 0.5 from the centre of a radius 2 circle gives -1.5.
  const MeasureCase cases[] = {
      {"line length", LengthCommand, {MakeEntity(kLine, 0, 0, 0, 3, 4)}, {{1.5f, 2}}, {"Length = 5.0"}},
      {"arc through 0", LengthCommand, {MakeEntity(kArc, 0, 0, 2, 0, 0, 1.5f * kPi, 0.5f * kPi)},
       {{2, 0}}, {"Length = 6.2832"}},
      {"point has no length", LengthCommand, {MakeEntity(kPoint, 0, 0)}, {{0, 0}}, {}},
      {"both directions 45", AngleCommand,
       {MakeEntity(kLine, 0, 0, 0, -1, -1), MakeEntity(kLine, 3, 0, 0, 4, 1)},
       {{-0.5f, -0.5f}, {3.5f, 0.5f}}, {"Angle = 45.0", "Angle = 45.0"}},
      {"horizontal both ways", AngleCommand,
       {MakeEntity(kLine, 0, 0, 0, 2, 0), MakeEntity(kLine, 2, 1, 0, 0, 1)},
       {{1, 0}, {1, 1}}, {"Angle = 0.0", "Angle = 0.0"}},
      {"circle left and right of a line", DistanceCommand,
       {MakeEntity(kLine, 0, -10, 0, 0, 10), MakeEntity(kArc, -5, 0, 1, 0, 0, 0, 2 * kPi),
        MakeEntity(kArc, 5, 0, 1, 0, 0, 0, 2 * kPi)},
       {{0, 3}, {-4, 0}, {6, 0}, {0, 3}}, {"Distance Between = 4.0", "Distance Between = 4.0"}},
      {"points", DistanceCommand, {MakeEntity(kPoint, 0, 0), MakeEntity(kPoint, 3, 4)},
       {{0, 0}, {3, 4}}, {"Distance Between = 5.0"}},
      {"lines that are not parallel meet", DistanceCommand,
       {MakeEntity(kLine, 0, 0, 0, 1, 0), MakeEntity(kLine, 5, 5, 0, 6, 7)},
       {{0.5f, 0}, {5.5f, 6}}, {"Distance Between = 0.0"}},
      {"parallel lines", DistanceCommand,
       {MakeEntity(kLine, 0, 0, 0, 1, 0), MakeEntity(kLine, 0, 2.5f, 0, 1, 2.5f)},
       {{0.5f, 0}, {0.5f, 2.5f}}, {"Distance Between = 2.5"}},
      {"a text pair shows nothing, the next pair its own", DistanceCommand,
       {MakeEntity(kText, 0, 0, 1), MakeEntity(kPoint, 3, 0), MakeEntity(kPoint, 3, 1)},
       {{0, 0}, {3, 0}, {3, 0}, {3, 1}}, {"Distance Between = 1.0"}},
      {"point inside a circle", DistanceCommand,
       {MakeEntity(kPoint, 0.5f, 0), MakeEntity(kArc, 0, 0, 2, 0, 0, 0, 2 * kPi)},
       {{0.5f, 0}, {0, 2}}, {"Distance Between = -1.5"}},
  };
  for (const MeasureCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClearAll(D());
    window_.ClearCalls();
    prompter_.ClearCalls();
    for (std::size_t i = 0; i < c.entities.size(); ++i) Put(static_cast<int>(i + 1), c.entities[i]);
    for (const auto& [x, y] : c.clicks) Click(x, y);
    Esc();
    // Distance takes its entities in pairs, so a second Esc is queued for the other pick of the
    // closing round.
    if (c.command == DistanceCommand) Esc();
    c.command(D(), window_);
    EXPECT_EQ(prompter_.Messages(), c.messages);
    EXPECT_EQ(window_.PromptText(), kIdlePrompt);
    EXPECT_FALSE(D().State.Modified);
  }
}

TEST_F(InquireTest, ListEntityShowsEachPickUntilOneFindsNothing) {
  shell::Program().GeomListDigits = 1;
  Put(1, MakeEntity(kPoint, 1, 1));
  Click(1, 1);
  Click(4, 4);  // nothing there: the loop ends
  // This click would hit the point again, so a loop that went on after the miss would show a
  // second message.
  Click(1, 1);
  ListEntityCommand(D(), window_);
  EXPECT_EQ(prompter_.Messages(), std::vector<std::string>{"Point  X = 1.0 Y = 1.0"});
  EXPECT_EQ(window_.PromptText(), kIdlePrompt);
}

}  // namespace
}  // namespace qbx::geometry::testing
