// The Modify menu's delete, erase, edit and colour commands.
#include "geometry/core/modify_commands.h"

#include <cmath>

#include "geometry/core/edit_command.h"
#include "geometry/core/transform_commands.h"
#include "geometry/tests/modify_test_support.h"

namespace qbx::geometry::testing {
namespace {

using namespace entity_kind;
using Setting = ScriptedWindow::DialogSetting;

// Runs the Modify commands on entities put directly into chosen slots, then checks the slots, the
// messages, the dialogs shown and the changed flag. Picks, dialog answers and message answers are
// queued before the call and used up in order. Erase and edit repeat from pick to pick until an
// Esc, a miss or a dialog that ends them, so answers left in the queue after that have no effect.
// An edit frees the old slot and adds the new entity in the lowest free one, which decides where
// the tests look for the result.
class ModifyCommandsTest : public ModifyTest {};

TEST_F(ModifyCommandsTest, DeleteAllAsksCriticallyAndKeepsToolPathAndLastSlot) {
  Put(1, MakeEntity(kPoint, 1, 1));
  Put(5, MakeEntity(kLine, 0, 0, 0, 1, 1));
  D().State.LastEntitySlot = 5;
  prompter_.QueueMessage(shell::MessageAnswer::No);
  DeleteAllGeometryCommand(D(), window_);
  const auto boxes = prompter_.CallsOf(shell::ScriptedAnswers::Kind::Message);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Are you Sure you want to delete All Geometry");
  EXPECT_EQ(boxes[0].buttons, shell::MessageButtons::YesNo);
  EXPECT_EQ(boxes[0].icon, shell::MessageIcon::Critical);
  EXPECT_EQ(UsedCount(), 2);
  EXPECT_FALSE(D().State.Modified);

  prompter_.QueueMessage(shell::MessageAnswer::Yes);
  DeleteAllGeometryCommand(D(), window_);
  EXPECT_EQ(UsedCount(), 0);
  EXPECT_TRUE(std::as_const(D().ToolMotions)[1].Used());
  EXPECT_EQ(D().State.LastEntitySlot, 5);
  // One redraw covers both calls, so the declined one drew nothing.
  EXPECT_EQ(window_.RedrawCount(), 1);
  EXPECT_TRUE(D().State.Modified);

  // Delete Last afterwards frees the recorded slot, already free, silently.
  window_.ClearCalls();
  prompter_.ClearCalls();
  DeleteLastGeometryCommand(D(), window_);
  EXPECT_TRUE(prompter_.Messages().empty());
  // The slot is now -1, the state in which a further Delete Last reports that the last geometry is
  // already deleted.
  EXPECT_EQ(D().State.LastEntitySlot, -1);
}

TEST_F(ModifyCommandsTest, DeleteLastTakesBackOnceAndMarksTheDrawingChanged) {
  AddEntity(D(), window_, MakeEntity(kPoint, 1, 1));
  const int last = AddEntity(D(), window_, MakeEntity(kPoint, 2, 2));
  // Adding entities may set the flag too, so it is cleared to show that the delete sets it.
  D().State.Modified = false;
  DeleteLastGeometryCommand(D(), window_);
  EXPECT_FALSE(At(last).Used());
  EXPECT_TRUE(At(1).Used());
  EXPECT_TRUE(D().State.Modified);
  EXPECT_TRUE(prompter_.Messages().empty());
  // Only one slot is remembered, not a history: the second call reports instead of going on to the
  // point in slot 1.
  DeleteLastGeometryCommand(D(), window_);
  EXPECT_EQ(prompter_.Messages(), std::vector<std::string>{"Last Geometry Already Deleted"});
  EXPECT_TRUE(At(1).Used());
}

TEST_F(ModifyCommandsTest, EraseLoopEndsAtThePickThatFindsNothingAndMarksChanged) {
  Put(1, MakeEntity(kPoint, 0, 0));
  Put(2, MakeEntity(kPoint, 1, 0));
  Put(3, MakeEntity(kPoint, 2, 0));
  Click(0, 0);
  Click(1, 0);
  Click(5, 5);  // misses: ends the loop
  // This click is never read, because the miss before it ended the command. Slot 3 therefore stays
  // used.
  Click(2, 0);
  EraseEntitiesCommand(D(), window_);
  EXPECT_FALSE(At(1).Used());
  EXPECT_FALSE(At(2).Used());
  EXPECT_TRUE(At(3).Used());
  EXPECT_TRUE(D().State.Modified);
  EXPECT_EQ(window_.PromptText(), kIdlePrompt);
}

TEST_F(ModifyCommandsTest, EditPrepareTheDialogPerKind) {
  const float kPi = 3.1415927f;
  Put(1, MakeEntity(kArc, 0, 0, 1, 0, 0, 0, kPi / 2));
  // A second entity that isn't picked; only the arc's dialog may appear.
  Put(2, MakeEntity(kLine, 5, 5, 0, 7, 5));
  Click(1, 0);
  Dialog(false);
  EditEntityCommand(D(), window_);
  ASSERT_EQ(window_.DialogsShown().size(), 1u);
  const DialogModel& arc = window_.DialogsShown()[0];
  EXPECT_EQ(arc.At("Text1").text, "0.0");
  EXPECT_EQ(arc.At("Text3").text, "1.0");
  EXPECT_EQ(arc.At("Text5").text, "0.0");
  // Angles are stored in radians and shown in degrees, so the arc's end of pi / 2 reads 90.0.
  EXPECT_EQ(arc.At("Text6").text, "90.0");
  EXPECT_EQ(arc.At("Text4").text, "");
  EXPECT_FALSE(arc.At("Text4").enabled);
  EXPECT_TRUE(arc.At("Text5").visible);
  EXPECT_FALSE(arc.At("Babs").visible);
  EXPECT_EQ(arc.At("Frame3D5").caption, "Start Angle");
  EXPECT_EQ(arc.At("Frame3D3").caption, "Radius");
  // Cancel ended the command and the dialog is put back.
  const DialogModel& after = EcoordsModel();
  EXPECT_TRUE(after.At("Babs").visible);
  EXPECT_FALSE(after.At("Text5").visible);
  EXPECT_FALSE(after.At("Frame3D5").enabled);
  EXPECT_EQ(after.At("Frame3D5").caption, "Coordinate Mode");
  EXPECT_EQ(after.At("Frame3D6").caption, "Machining Mode");
  EXPECT_EQ(window_.PromptText(), kIdlePrompt);
  EXPECT_EQ(At(1).R, 1);
}

TEST_F(ModifyCommandsTest, EditErrorsKeepTheOldEntityAndTheLoopGoesOn) {
  Put(1, MakeEntity(kLine, 0, 0, 0, 2, 0, 0, 0, 3));
  Put(2, MakeEntity(kArc, 5, 5, 1, 0, 0, 0, 1, 4));
  Click(1, 0);
  // An end of (0, 0) equals the line's start, so the edit is refused and the line keeps its end at
  // X 2.
  Dialog(true, {{"Text3", "0"}, {"Text4", "0"}});
  // The point on the arc at 0.5 radians, the middle of its 0 to 1 sweep: 5 + cos 0.5 = 5.8776 and
  // 5 + sin 0.5 = 5.4794. It can be picked again after the refused edit because the arc is
  // unchanged.
  Click(5.8776f, 5.4794f);
  Dialog(true, {{"Text3", "0"}});
  Click(5.8776f, 5.4794f);
  // A negative radius isn't an error: the sign is dropped and 2.5 is stored. The 180 degrees
  // become pi.
  Dialog(true, {{"Text3", "-2.5"}, {"Text6", "180"}});
  // A value beyond range is refused by the field: the dialog gives up and
  // the command ends with the line as it was.
  Click(1, 0);
  Dialog(true, {{"Text3", "1e999"}});
  Click(1, 0);
  // Would set the line's end to 7 if the loop were still running; X2 staying 2 shows that the
  // command ended before it.
  Dialog(true, {{"Text3", "7"}});
  EditEntityCommand(D(), window_);
  ASSERT_EQ(prompter_.Messages().size(), 3u);
  EXPECT_EQ(prompter_.Messages()[0], kSameEndsError);
  EXPECT_EQ(prompter_.Messages()[1], kRadiusError);
  EXPECT_NE(prompter_.Messages()[2].find("Result is too large"), std::string::npos);
  EXPECT_EQ(At(1).X2, 2);
  EXPECT_EQ(At(1).Color, 3);
  EXPECT_EQ(At(2).Kind, kArc);
  EXPECT_FLOAT_EQ(At(2).R, 2.5f);
  EXPECT_FLOAT_EQ(At(2).A1, 0);
  EXPECT_FLOAT_EQ(At(2).A2, 3.1415927f);
  EXPECT_EQ(At(2).Color, 4);
  EXPECT_EQ(window_.PromptText(), kIdlePrompt);
}

TEST_F(ModifyCommandsTest, EditTakesTheLowestFreeSlotColourAndLayer) {
  Entity p = MakeEntity(kPoint, 1, 1, 0, 0, 0, 0, 0, 6);
  p.Layer = 3;
  // Slots 1 to 3 are empty, so the edited point moves from 4 to 1, and the last-entity slot
  // follows it. Colour and layer aren't in the dialog and must be carried over from the old
  // entity.
  Put(4, p);
  Click(1, 1);
  Dialog(true, {{"Text1", "2"}});
  Esc();
  EditEntityCommand(D(), window_);
  EXPECT_FALSE(At(4).Used());
  EXPECT_EQ(At(1).Kind, kPoint);
  EXPECT_EQ(At(1).X1, 2);
  EXPECT_EQ(At(1).Color, 6);
  EXPECT_EQ(At(1).Layer, 3);
  EXPECT_EQ(D().State.LastEntitySlot, 1);
  EXPECT_TRUE(D().State.Modified);
}

TEST_F(ModifyCommandsTest, EditInLatheHoldsTheVerticalValueInTheXField) {
  UseMachine(false, true);
  ResetForWindowLoad(D());
  Put(1, MakeEntity(kPoint, 5, 1));
  Put(2, MakeEntity(kLine, 0, 3, 0, 2, 4));
  Click(5, 1);
  // OK without changes must give the same point back. If the swap of the two axes were done only
  // when filling or only when reading the fields, (5, 1) would come back as (1, 5).
  Dialog(true);
  Click(1, 3.5f);
  // Text3 is the end's vertical value, so the 6 goes to Y2 while X2 keeps its 2.
  Dialog(true, {{"Text3", "6"}});
  Esc();
  EditEntityCommand(D(), window_);
  ASSERT_EQ(window_.DialogsShown().size(), 2u);
  const DialogModel& point = window_.DialogsShown()[0];
  EXPECT_EQ(point.At("Frame3D1").caption, "-X- Coordinate");
  EXPECT_EQ(point.At("Frame3D2").caption, "-Z- Coordinate");
  EXPECT_EQ(point.At("Text1").text, "1.0");
  EXPECT_EQ(point.At("Text2").text, "5.0");
  EXPECT_EQ(At(1).X1, 5);
  EXPECT_EQ(At(1).Y1, 1);
  const DialogModel& line = window_.DialogsShown()[1];
  EXPECT_EQ(line.At("Frame3D4").caption, "-Z- End Coordinate");
  EXPECT_EQ(line.At("Text3").text, "4.0");
  EXPECT_EQ(line.At("Text4").text, "2.0");
  // The line moved into slot 2 again; its new end's vertical value is 6.
  EXPECT_EQ(At(2).Kind, kLine);
  EXPECT_EQ(At(2).X1, 0);
  EXPECT_EQ(At(2).Y1, 3);
  EXPECT_EQ(At(2).X2, 2);
  EXPECT_EQ(At(2).Y2, 6);
}

TEST_F(ModifyCommandsTest, EditTextGoesThroughTheTextRequestAndCancelGoesOn) {
  Entity text = MakeEntity(kText, 1, 1, 0.25f, 0, 0, 0, 0, 9);
  text.FontName = "Courier";
  text.Text = "A";
  Put(1, text);
  Put(2, MakeEntity(kPoint, 3, 3));
  Click(1, 1);
  // Unlike Cancel in the coordinate dialog, which ends the command, this one leaves the loop
  // running, so the same text can be picked again.
  Dialog(false);  // the text request cancelled: on to the next pick
  Click(1, 1);
  Dialog(true, {{"edittext", "B"}, {"Texthigh", "0.5"}});
  Esc();
  EditEntityCommand(D(), window_);
  ASSERT_EQ(window_.DialogsShown().size(), 2u);
  EXPECT_EQ(window_.DialogsShown()[0].name, "gettextdata");
  // This dialog writes numbers with a leading blank and no forced decimal, \" 1\" where the
  // coordinate dialog shows 1.0.
  EXPECT_EQ(window_.DialogsShown()[0].At("Xpos").text, " 1");
  EXPECT_EQ(window_.DialogsShown()[0].At("Texthigh").text, " 0.25");
  EXPECT_EQ(window_.DialogsShown()[0].At("TFontname").caption, "Courier");
  EXPECT_EQ(At(1).Text, "B");
  EXPECT_EQ(At(1).R, 0.5f);
  EXPECT_EQ(At(1).FontName, "Courier");
  EXPECT_EQ(At(1).Color, 9);
}

TEST_F(ModifyCommandsTest, EditTextKeepsSmallPlacesWithoutAnExponent) {
  // Values this small tend to be written as 1e-05 by general number formatting. The fields must
  // show plain decimals with enough digits for OK to read the same floats back.
  Entity text = MakeEntity(kText, 0.00001f, -0.0000123f, 0.25f);
  text.Text = "A";
  Put(1, text);
  Click(0.00001f, -0.0000123f);
  Dialog(true);  // OK without edits
  Esc();
  EditEntityCommand(D(), window_);
  ASSERT_EQ(window_.DialogsShown().size(), 1u);
  for (const char* field : {"Xpos", "Ypos"}) {
    const std::string shown = window_.DialogsShown()[0].At(field).text;
    EXPECT_EQ(shown.find_first_of("Ee"), std::string::npos) << shown;
  }
  EXPECT_FLOAT_EQ(At(1).X1, 0.00001f);
  EXPECT_FLOAT_EQ(At(1).Y1, -0.0000123f);
}

TEST_F(ModifyCommandsTest, ColorRecoloursPickedEntitiesAfterOk) {
  Put(1, MakeEntity(kPoint, 0, 0));
  Put(2, MakeEntity(kPoint, 1, 0));
  // Cancel ends the command before any pick, so no clicks are queued and the point keeps its
  // colour 11.
  Dialog(false, {{"Option3D1(3)", std::nullopt}});
  ColorCommand(D(), window_);
  EXPECT_EQ(At(1).Color, 11);
  // The options count from 0 and the colours from 1, so option 3 gives colour 4, just as option 0
  // is captioned with number 1.
  Dialog(true, {{"Option3D1(3)", std::nullopt}});
  Click(0, 0);
  Click(1, 0);
  Esc();
  ColorCommand(D(), window_);
  EXPECT_EQ(At(1).Color, 4);
  EXPECT_EQ(At(2).Color, 4);
  EXPECT_TRUE(D().State.Modified);
  EXPECT_EQ(StdcolorsModel().At("Option3D1(0)").caption, "COLOR #  1");
  EXPECT_EQ(window_.PromptText(), kIdlePrompt);
}

}  // namespace
}  // namespace qbx::geometry::testing
