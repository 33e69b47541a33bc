// Tool Path > Text Engraving: the dialog's checks, the placement handed to
// the engraver, and the strokes appended to the drawing.
#include <gtest/gtest.h>

#include "geometry/core/text_engraving.h"
#include "geometry/core/work_files.h"
#include "geometry/tests/document_test_support.h"

namespace qbx::geometry::testing {
namespace {

// Runs the engraving command with scripted dialog answers and checks the warnings, the number of
// table slots in use and the placement worked out from the fields. The dialog model is shared and
// keeps what was typed, so each test starts from a new one. Engrave queues one answer and then
// runs the command; a few tests call the field and placement functions directly without a dialog.
// Strokes reach the drawing by way of a work file, which is why several tests plant an old one and
// check that nothing of it is appended.
class EngravingTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    IngformModel() = NewIngformModel();
  }
  // The default answer is OK with no field changed. The answer is queued before the run because
  // the command asks for it while it executes.
  void Engrave(ScriptedWindow::DialogAnswer answer = {true, {}}) {
    window_.QueueDialog(std::move(answer));
    Run("mnueng");
  }
};

// The stroke count depends on the font, so it is only required to exceed 20. The second run must
// double it exactly, which shows that the first set stays and that the same text gives the same
// number of strokes.
TEST_F(EngravingTest, DefaultsEngraveTheTextAsLinesAndTwiceAppendsTwoSets) {
  Engrave();
  const int once = UsedEntities();
  ASSERT_GT(once, 20);
  for (int slot = 1; slot <= once; ++slot) EXPECT_EQ(std::as_const(D().Entities)[slot].Kind, 2);
  EXPECT_TRUE(D().State.Modified);
  EXPECT_EQ(window_.DialogsShown().at(0).caption, "Text Engraving");
  EXPECT_EQ(window_.DialogsShown().at(0).helpContext, 70);
  Engrave();
  EXPECT_EQ(UsedEntities(), 2 * once);
  EXPECT_TRUE(prompter_.Messages().empty());
}

TEST_F(EngravingTest, TextTypeRelabelsThePlacementFields) {
  DialogModel m = NewIngformModel();
  EXPECT_EQ(m.At("Arad").caption, "Arc Raduis");
  // The straight type comes last on purpose: the captions and the radius field have to change back
  // after an arc type.
  for (const char* option : {"Bcw", "Bccw", "BLinear"}) {
    SCOPED_TRACE(option);
    m.Choose(option);
    UpdateTextTypeFields(m);
    const bool arc = std::string(option) != "BLinear";
    EXPECT_EQ(m.At("xbox").caption, arc ? "Arc Center -X-" : "Start -X-");
    EXPECT_EQ(m.At("ybox").caption, arc ? "Arc Center -Y-" : "Start -Y-");
    EXPECT_EQ(m.At("Ang").caption, arc ? "Start Angle" : "Text Base Angle");
    EXPECT_EQ(m.At("Arad").enabled, arc);
  }
}

// The same angle of 30 is the start angle on an arc but the base angle of straight text, and the
// other one stays 0. The sign of the arc radius comes from the direction and not from what was
// typed: -2 with Bcw gives 2, and 2 with Bccw gives -2.
TEST_F(EngravingTest, PlacementFollowsTheTextType) {
  struct Case {
    const char* option;
    const char* radius;
    float arcCenterX, arcRadius, arcStart, base;
  };
  const Case cases[] = {
      {"BLinear", "0", 0, 0, 0, 30},
      {"Bcw", "-2", 3, 2, 30, 0},
      {"Bccw", "2", 3, -2, 30, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    DialogModel m = NewIngformModel();
    m.Choose(c.option);
    m.At("xbox").text = "3";
    m.At("ybox").text = "4";
    m.At("Ang").text = "30";
    m.At("Arad").text = c.radius;
    // Spacing is typed in percent, so 150 becomes the factor 1.5.
    m.At("xspace").text = "150";
    EngravingRequest r;
    ASSERT_TRUE(EngravingRequestFrom(m, window_, r));
    EXPECT_FLOAT_EQ(r.startX, 3);
    EXPECT_FLOAT_EQ(r.startY, 4);
    EXPECT_FLOAT_EQ(r.arcCenterX, c.arcCenterX);
    EXPECT_FLOAT_EQ(r.arcRadius, c.arcRadius);
    EXPECT_FLOAT_EQ(r.arcStartAngle, c.arcStart);
    EXPECT_FLOAT_EQ(r.baseAngle, c.base);
    EXPECT_FLOAT_EQ(r.spacing, 1.5f);
    EXPECT_FLOAT_EQ(r.widthFactor, 0.75f);
    EXPECT_EQ(r.text, "QUILLBEX 2018");
  }
}

// Each refusal shows its warning, keeps the dialog open and appends nothing.
TEST_F(EngravingTest, RefusalsKeepTheDialogOpenInThePartsOrder) {
  // Settings are applied in the dialog before its OK; an entry without a value chooses an option,
  // as with Bcw below.
  struct Case {
    std::vector<ScriptedWindow::DialogSetting> settings;
    const char* message;
  };
  // The first row has two faults, an empty text and height 0, and expects one message: the text is
  // checked first. A width factor of 0.00001 counts as zero, and negative sizes get the same
  // message as zero.
  const std::vector<Case> cases = {
      {{{"ingText", ""}, {"Texthigh", "0"}}, kNoEngravingText},
      {{{"Texthigh", "0"}}, kTextSizeZero},
      {{{"widthfact", "0.00001"}}, kTextSizeZero},
      {{{"Texthigh", "-1"}}, kTextSizeZero},
      {{{"widthfact", "-0.5"}}, kTextSizeZero},
      {{{"Bcw", std::nullopt}, {"Arad", "0"}}, kArcRadiusZero},
      {{{"ingText", "\xE2\x82\xAC 5"}}, "The character \"\xE2\x82\xAC\" cannot be engraved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // A refused dialog keeps its fields, so without a new model the fault of one row would still
    // be there in the next.
    IngformModel() = NewIngformModel();
    window_.ClearCalls();
    prompter_.ClearCalls();
    // Plants an old stroke in the work file. If a refused run went on to read it, the drawing
    // would not stay empty.
    WriteBytes(work_ / "INGQBG.TMP", "2 1 0 0 0.0 0.0 0.0 9.0 9.0 0.0 0.0\r\n");
    Engrave({true, c.settings});
    EXPECT_EQ(prompter_.Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(UsedEntities(), 0);
  }
  // Radius 0 is no fault for straight text.
  IngformModel() = NewIngformModel();
  window_.ClearCalls();
  prompter_.ClearCalls();
  Engrave({true, {{"Arad", "0"}}});
  EXPECT_TRUE(prompter_.Messages().empty());
  EXPECT_GT(UsedEntities(), 0);
}

// Characters the font has no strokes for are named in one question before
// anything is drawn: Yes engraves the rest, No (the default) keeps the dialog
// and its text.
TEST_F(EngravingTest, CharactersWithoutStrokesAreAskedAboutFirst) {
  // Each character is named once, in the order of its first appearance, although the first of them
  // stands in the text twice.
  const std::string question =
      "The font SIMP has no strokes for \"\xC3\x98\", \"\xC2\xB0\": engrave without them?";
  // The same text without the two characters, for the strokes Yes must give.
  Engrave({true, {{"ingText", "25"}}});
  // Reference count for the Yes answer below: leaving the two characters out must give as many
  // strokes as never having typed them.
  const int plain = UsedEntities();
  ASSERT_GT(plain, 0);
  ClearAll(D());

  window_.ClearCalls();
  prompter_.ClearCalls();
  prompter_.QueueMessage(shell::MessageAnswer::No);
  // The literal is split before 25 because a hex escape takes in all hex digits that follow it;
  // joined, the digits would become part of the escape.
  Engrave({true, {{"ingText", "\xC3\x98" "25\xC2\xB0\xC3\x98"}}});
  EXPECT_EQ(prompter_.Messages(), std::vector<std::string>{question});
  EXPECT_EQ(prompter_.CallsOf(shell::ScriptedAnswers::Kind::Message).at(0).buttons,
            shell::MessageButtons::YesNo);
  // Enter keeps the dialog: No is the default.
  EXPECT_EQ(prompter_.CallsOf(shell::ScriptedAnswers::Kind::Message).at(0).defaultAnswer,
            shell::MessageAnswer::No);
  EXPECT_EQ(UsedEntities(), 0);
  EXPECT_EQ(IngformModel().At("ingText").text, "\xC3\x98" "25\xC2\xB0\xC3\x98");  // kept

  window_.ClearCalls();
  prompter_.ClearCalls();
  prompter_.QueueMessage(shell::MessageAnswer::Yes);
  Engrave({true, {{"ingText", "\xC3\x98" "25\xC2\xB0\xC3\x98"}}});
  EXPECT_EQ(prompter_.Messages(), std::vector<std::string>{question});
  EXPECT_EQ(UsedEntities(), plain);

  // A text the font draws whole, blanks included, asks nothing.
  EXPECT_TRUE(CharactersWithoutStrokes("QUILLBEX 2018 ~", program_).empty());
  // The input holds single bytes above 7F and the result names them in two-byte UTF-8: E4 comes
  // back as C3 A4 and B1 as C2 B1. The repeated E4 is listed once.
  EXPECT_EQ(CharactersWithoutStrokes("a\xE4\xB1\xE4", program_),
            (std::vector<std::string>{"\xC3\xA4", "\xC2\xB1"}));
}

TEST_F(EngravingTest, AMissingFontSaysSoAndAppendsNothingStale) {
  std::filesystem::remove(program_ / "SIMP.CHR");
  // An old work file under a lower-case name. With the font gone no new strokes are made, and the
  // old file must neither be appended nor remain.
  WriteBytes(work_ / "ingqbg.tmp", "2 1 0 0 0.0 0.0 0.0 9.0 9.0 0.0 0.0\r\n");
  Engrave();
  EXPECT_EQ(prompter_.Messages(), std::vector<std::string>{kFontFileMissing});
  EXPECT_EQ(UsedEntities(), 0);
  EXPECT_FALSE(std::filesystem::exists(WorkFilePath(work_, "INGQBG.TMP")));
}

TEST_F(EngravingTest, AWorkFileThatCannotBeWrittenAppendsNothing) {
  // A folder in the work file's place: it can be neither removed nor written.
  std::filesystem::create_directories(work_ / "INGQBG.TMP" / "inside");
  Engrave();
  // The message carries the full path, and comparing the whole list also rules out a second
  // message after it.
  EXPECT_EQ(prompter_.Messages(),
            std::vector<std::string>{"Can't create " + (work_ / "INGQBG.TMP").string()});
  EXPECT_EQ(UsedEntities(), 0);
}

// The drawing must not count as changed either, or a cancelled dialog would leave something to
// save.
TEST_F(EngravingTest, CancelAppendsNothing) {
  Engrave({false, {}});
  EXPECT_EQ(UsedEntities(), 0);
  EXPECT_FALSE(D().State.Modified);
}

TEST_F(EngravingTest, ANearlyFullTableSaysSoOnce) {
  // Leaves three slots free. The default text needs more than 20, so the table runs full in the
  // middle of the text: three strokes are kept, and one message covers all the others.
  for (int slot = 1; slot <= kTableSlots - 3; ++slot) D().Entities[slot].Kind = 1;
  Engrave();
  EXPECT_EQ(UsedEntities(), kTableSlots);
  EXPECT_EQ(prompter_.Messages(),
            std::vector<std::string>{"Too Many Entities, No more may be defined"});
}

}  // namespace
}  // namespace qbx::geometry::testing
