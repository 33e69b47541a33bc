// The scripted window's dialog answers and the command table.
#include <gtest/gtest.h>

#include "geometry/core/command_groups.h"
#include "geometry/core/command_table.h"
#include "geometry/core/dialog_model.h"
#include "geometry/core/scripted_window.h"

namespace qbx::geometry {
namespace {

// A form with one control for each way an answer can act on it. Babs and Binc share option group
// 1, with Babs chosen at the start. Text1 and Note are both fields, but only Text1 has its last
// flag set, and only its text is evaluated as an expression.
DialogModel SmallForm() {
  DialogModel m;
  m.name = "Sample";
  m.caption = "Sample";
  using K = DialogControl::Kind;
  m.controls = {{"Text1", K::Field, "", "0.0", true, true, false, 0, true},
                {"Note", K::Field, "", "", true, true, false, 0, false},
                {"Babs", K::Option, "Absolute", "", true, true, true, 1, false},
                {"Binc", K::Option, "Incremental", "", true, true, false, 1, false},
                {"Chk", K::Check, "Lift", "", true, true, false, 0, false},
                {"Bok", K::Button, "OK", "", true, true, false, 0, false},
                {"Bcancel", K::Button, "Cancel", "", true, true, false, 0, false},
                {"Bmore", K::Button, "More", "", true, true, false, 0, false}};
  return m;
}

TEST(DialogSeam, ScriptedAnswersTypeChooseAndPress) {
  struct Case {
    const char* what;
    // The flag picks the closing button, Bok or Bcancel, once the settings are applied. A setting
    // without text chooses an option or presses a button.
    ScriptedWindow::DialogAnswer answer;
    const char* button;
    const char* text1;
    const char* chosen;
    int messages;
  };
  // Settings apply in order and stop at the first that closes the form or fails. In "button
  // closes", Bmore comes before Text1, so the 5 is never typed and Text1 stays 0.0. In "refused
  // expression cancels", "2*" stays in the field as typed, one message appears, and the result is
  // Bcancel although the answer asked for OK.
  const std::vector<Case> cases = {
      {"expression evaluated", {true, {{"Text1", "2*3"}}}, "Bok", "6.0", "Babs", 0},
      {"plain field kept as typed", {true, {{"Note", "2*3"}}}, "Bok", "0.0", "Babs", 0},
      {"option chosen, cancel", {false, {{"Binc", std::nullopt}}}, "Bcancel", "0.0", "Binc", 0},
      {"button closes", {true, {{"Bmore", std::nullopt}, {"Text1", "5"}}}, "Bmore", "0.0", "Babs", 0},
      {"refused expression cancels", {true, {{"Text1", "2*"}}}, "Bcancel", "2*", "Babs", 1},
      {"unknown control cancels", {true, {{"Nope", "1"}}}, "Bcancel", "0.0", "Babs", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shell::ScriptedAnswers answers;
    ScriptedWindow window(answers);
    window.QueueDialog(c.answer);
    DialogModel m = SmallForm();
    const DialogResult r = window.ShowDialog(m);
    EXPECT_EQ(r.button, c.button);
    EXPECT_EQ(m.At("Text1").text, c.text1);
    EXPECT_EQ(m.ChosenOption(1), c.chosen);
    EXPECT_EQ(static_cast<int>(answers.Messages().size()), c.messages);
    // Must hold before element 0 is read below.
    ASSERT_EQ(window.DialogsShown().size(), 1u);
    EXPECT_EQ(window.DialogsShown()[0].At("Text1").text, "0.0");  // as shown, before the answer
  }
}

TEST(DialogSeam, NoQueuedAnswerIsCancel) {
  shell::ScriptedAnswers answers;
  ScriptedWindow window(answers);
  DialogModel m = SmallForm();
  // With nothing queued the dialog still returns, and the result does not count as OK.
  EXPECT_FALSE(window.ShowDialog(m).IsOk(m));
  EXPECT_THROW(m.At("Missing"), std::out_of_range);
}

TEST(CommandTable, FindsRegisteredCommands) {
  // Each test registers the commands itself, so it can run alone or in any order.
  RegisterGeometryCommands();
  EXPECT_NE(GeometryCommands().Find("mnudxf"), nullptr);
  EXPECT_EQ(GeometryCommands().Find("mnunothing"), nullptr);
}

TEST(CommandTable, EveryIdHasOneCommandFoundByItsControlName) {
  RegisterGeometryCommands();
  const CommandTable& table = GeometryCommands();
  // Equal sizes rule out a command without a name row; the loop below rules out a row without a
  // command. As registration may have run before, this also needs a repeated call to add nothing.
  EXPECT_EQ(table.Size(), GeometryCommandNames().size());
  for (const auto& row : GeometryCommandNames()) {
    const GeomCommand* command = table.Find(row.id);
    EXPECT_NE(command, nullptr) << row.control << " has no command";
    // Compares pointers: the id and the control name must lead to the same stored command, not
    // just to two that act alike.
    EXPECT_EQ(table.Find(row.control), command) << row.control;
    // Going back from name to id exposes a control name shared by two rows, since it can give only
    // one of their ids.
    EXPECT_EQ(GeometryCommandNamed(row.control), row.id) << row.control << " named twice";
  }
  EXPECT_EQ(table.Find("MNUDXF"), nullptr);  // letter case counts
  EXPECT_EQ(ControlName(RecentFileCommand(3)), "mnurecentfile3");
}

}  // namespace
}  // namespace qbx::geometry
