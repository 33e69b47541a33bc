// The NC macros dialog and the machine picker, driven offscreen on a small
// machine library in the test's private Windows folder: listing, saving,
// deleting with the shift of later macros, adding, renaming, the pending new
// macro, placeholder questions and the insertion into the active editor.
#include <gtest/gtest.h>

#include <fstream>

#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "shell/core/program_state.h"
#include "shell/ui/tests/frame_test_support.h"
#include "ncpost/core/machine_library.h"
#include "platform/profile/profile.h"
#include "ncpost/ui/nc_macros_dialog.h"
#include "ncpost/ui/machine_picker.h"
#include "shell/ui/title_width.h"
#include "shell/ui/tests/window_test_support.h"

namespace qbx::ncpost {
namespace {

using namespace shell;

using testing::FrameTest;
using testing::ReadBytes;
using testing::WhenModal;
using testing::WriteBytes;
using Kind = ScriptedPrompter::Kind;
using Names = std::vector<std::string>;

// Slots 2, 4 and 5 are free ("Not Used", empty, "Not Used" and more); the
// lower-case "not used" is a name; slot 21 is beyond the picker's range.
// The list of "Lathe 2" ends at its NOMORE value.
constexpr const char* kLibrary =
    "[Machine Names]\r\n"
    "Number= 4\r\n"
    "Machine1=Haas Mill\r\n"
    "Machine2=Not Used\r\n"
    "Machine3=Lathe 2\r\n"
    "Machine4=\r\n"
    "Machine5=Not Used (spare)\r\n"
    "Machine6=not used\r\n"
    "Machine20=Okuma\r\n"
    "Machine21=Beyond Twenty\r\n"
    "\r\n"
    "[Haas Mill]\r\n"
    "MTYPE= 1\r\n"
    "M1N=Start\r\n"
    "M1L1=G90 G54\r\n"
    "M1L2=M03 S#\r\n"
    "M2N=Drill\r\n"
    "M2L1=G81 Z# R# F#\r\n"
    "M3N=Tool change\r\n"
    "M3L1=T# M06\r\n"
    "M3L2=\r\n"
    "M3L3=G43 H#\r\n"
    "M4N=End\r\n"
    "M4L1=M30\r\n"
    "\r\n"
    "[Lathe 2]\r\n"
    "MTYPE= 2\r\n"
    "M1N=Face\r\n"
    "M1L1=G96 S#\r\n"
    "M2N=NOMORE\r\n"
    "M3N=Hidden\r\n";

// The library text with the "Haas Mill" section's keys replaced by body.
std::string LibraryWithMill(const std::string& body) {
  // Both cuts are searched for in kLibrary itself. The 10 is the length of "MTYPE= 1\r\n", so the
  // kept head ends just after that line, and the tail begins with the empty line before "[Lathe
  // 2]". The body must therefore bring its own "\r\n" after its last key.
  const std::string text = kLibrary;
  const std::size_t from = text.find("MTYPE= 1\r\n") + 10;
  const std::size_t to = text.find("\r\n[Lathe 2]");
  return text.substr(0, from) + body + text.substr(to);
}

// Fixture shared by the picker and the dialog tests. Both windows are single instances that
// outlive a showing, so the helpers look them up afresh through Existing() instead of keeping
// pointers, and TearDown destroys them. Answers to questions come from the scripted prompter,
// while the picker, a real modal window, is answered through WhenPickerUp.
class MacroTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // Each test starts from exactly these bytes, which is why many of them compare LibraryBytes()
    // with kLibrary to prove that nothing was written. The path comes from Dir(), so this follows
    // the base class's SetUp.
    WriteBytes(Library(), kLibrary);
    RegisterMacroOpeners();
  }

  void TearDown() override {
    // A dialog left alive would carry its list, its typed text and its pending macro into the next
    // test. Existing() may be null here when a test never opened one, and deleting null does
    // nothing.
    delete NcMacrosDialog::Existing();
    delete MachinePicker::Existing();
    FrameTest::TearDown();
  }

  testing::fs::path Library() const { return Dir() / "windows" / "WPOSTS.INI"; }
  std::string LibraryBytes() const { return ReadBytes(Library()); }

  // The dialog of the run for machine, shown (no picker: the machine is set).
  NcMacrosDialog& OpenDialog(const std::string& machine = "Haas Mill") {
    // The machine must be set before the call: with an empty CurrentMachine and a library that
    // names machines, the command would stop in the modal picker, which no one answers here.
    Program().CurrentMachine = machine;
    ShowNcCodeMacros();
    NcMacrosDialog* dialog = NcMacrosDialog::Existing();
    EXPECT_NE(dialog, nullptr);
    return *dialog;
  }

  static NcMacrosDialog& Dialog() { return *NcMacrosDialog::Existing(); }
  static QListWidget* List1() { return Dialog().findChild<QListWidget*>("List1"); }
  static QPlainTextEdit* Text1() { return Dialog().findChild<QPlainTextEdit*>("Text1"); }
  static QString Label1() { return Dialog().findChild<QLabel*>("Label1")->text(); }
  // The click runs the button's handler before returning, so answers must be queued, or
  // WhenPickerUp armed, before Press is called. A disabled button ignores click(). The ASSERT
  // leaves only this helper, not the calling test.
  static void Press(const char* button) {
    QPushButton* b = Dialog().findChild<QPushButton*>(button);
    ASSERT_NE(b, nullptr) << button;
    b->click();
  }
  static QStringList Entries(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
  }
  // Clicks entry row of List1 as the user does.
  static void ClickEntry(int row) {
    // visualItemRect is in the coordinates of the list's viewport, so the click has to go to the
    // viewport and not to the list widget, whose frame would shift it.
    QListWidget* list = List1();
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  }
  static void SetContents(const QString& text) { Text1()->setPlainText(text); }

  // The prompter's record grows through the whole test, so counts taken from it include earlier
  // questions, such as the name asked for by Add.
  std::vector<ScriptedPrompter::Call> Inputs() const {
    return prompter_->CallsOf(Kind::Input);
  }

  // Answers the picker, once it is up: chooses row with Ok, or presses
  // Cancel (kCancel), or Ok with the selection as shown (kOkAsItIs).
  static constexpr int kCancel = -1;
  static constexpr int kOkAsItIs = -2;
  // Must be called before the action that opens the picker, because that action does not return
  // until the picker closes. Rows count the listed entries, not the library's slots. A negative
  // row other than kCancel passes both tests below and just presses Ok. The list is copied to
  // shown before a button closes the picker, so shown must outlive the showing.
  static void WhenPickerUp(int row, QStringList* shown = nullptr) {
    WhenModal([row, shown](QWidget* w) {
      auto* picker = qobject_cast<MachinePicker*>(w);
      ASSERT_NE(picker, nullptr);
      if (shown != nullptr) *shown = Entries(picker->Mname());
      if (row == kCancel) {
        picker->findChild<QPushButton*>("Bcancel")->click();
        return;
      }
      if (row >= 0) picker->Mname()->setCurrentRow(row);
      picker->findChild<QPushButton*>("Bok")->click();
    });
  }
};

// ---------------------------------------------------------------------------
// The machine picker.

TEST_F(MacroTest, PickerListsTheNamedSlotsOneToTwentyAndSelectsTheFirst) {
  QStringList shown;
  // The starting values are ones the checks below reject, so the test also fails if the picker
  // never came up and the lambda never ran.
  int selected = -2;
  bool closeBox = true;
  WhenModal([&](QWidget* w) {
    auto* picker = qobject_cast<MachinePicker*>(w);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->windowTitle(), "Select A Machine");
    EXPECT_GE(picker->width(), TitleBarWidth(picker));  // the caption shows whole
    closeBox = picker->windowFlags().testFlag(Qt::WindowCloseButtonHint);
    shown = Entries(picker->Mname());
    selected = picker->Mname()->currentRow();
    EXPECT_EQ(picker->findChild<QPushButton*>("Bok")->text(), "&Ok");
    EXPECT_EQ(picker->findChild<QPushButton*>("Bcancel")->text(), "C&ancel");
    picker->findChild<QPushButton*>("Bok")->click();
  });
  EXPECT_TRUE(MachinePicker::Choose());
  // "Number= 4" does not limit the list: "not used" in slot 6 and "Okuma" in slot 20 are both
  // offered. Slots are skipped for what they hold, and the listing goes on past the gaps.
  EXPECT_EQ(shown, (QStringList{"Haas Mill", "Lathe 2", "not used", "Okuma"}));
  EXPECT_EQ(selected, 0);
  EXPECT_FALSE(closeBox);
  EXPECT_EQ(MachinePicker::Instance().result(), QDialog::Accepted);
  EXPECT_EQ(Program().CurrentMachine, "Haas Mill");
  EXPECT_EQ(LibraryBytes(), kLibrary) << "the picker writes nothing";
}

// One way of leaving the picker and what it must do to the current machine. A row of -1 leaves the
// selection as the picker made it; "double" needs a real row, since the click is aimed at that
// entry's rectangle.
struct PickerCase {
  const char* name;
  bool emptyLibrary;
  const char* action;  // "ok", "cancel", "double", "esc"
  int row;             // the entry chosen before the action
  int answer;          // the picker's result()
  const char* machine;  // CurrentMachine afterwards (it was "Lathe 2")
};

class PickerCases : public MacroTest, public ::testing::WithParamInterface<PickerCase> {};

TEST_P(PickerCases, SetTheMachineOnlyOnOk) {
  const PickerCase& c = GetParam();
  // An empty library (a missing one would get the starter library).
  if (c.emptyLibrary) std::ofstream(Library(), std::ios::binary | std::ios::trunc);
  // "Lathe 2" is in slot 3 but is the second entry listed, because slot 2 is free. The preselected
  // row is therefore 1, and a row taken from the slot number would be wrong.
  Program().CurrentMachine = "Lathe 2";
  // 7 is neither Accepted (1) nor Rejected (0), so the result checked below can only have been set
  // by this showing.
  MachinePicker::Instance().setResult(7);  // whatever an earlier showing left
  int preselected = -2;
  WhenModal([&](QWidget* w) {
    auto* picker = qobject_cast<MachinePicker*>(w);
    ASSERT_NE(picker, nullptr);
    preselected = picker->Mname()->currentRow();
    if (c.row >= 0) picker->Mname()->setCurrentRow(c.row);
    // Made a std::string so that the comparisons below compare text; on the plain const char* they
    // would compare addresses.
    const std::string action = c.action;
    if (action == "ok") picker->findChild<QPushButton*>("Bok")->click();
    if (action == "cancel") picker->findChild<QPushButton*>("Bcancel")->click();
    if (action == "esc") QTest::keyClick(picker, Qt::Key_Escape);
    if (action == "double") {
      QListWidget* list = picker->Mname();
      const QPoint at = list->visualItemRect(list->item(c.row)).center();
      // The press of the first click, then the double click itself.
      QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
  });
  EXPECT_EQ(MachinePicker::Choose(), c.answer == QDialog::Accepted);
  EXPECT_EQ(MachinePicker::Instance().result(), c.answer);
  EXPECT_EQ(Program().CurrentMachine, c.machine);
  // The current machine's entry is the one selected at the showing.
  EXPECT_EQ(preselected, c.emptyLibrary ? -1 : 1);
  EXPECT_FALSE(MachinePicker::Instance().isVisible());
}

// Row 3 is "Okuma", so the two cancelling cases show that a changed selection alone does not reach
// CurrentMachine. The last case is the opposite edge: Ok with nothing to select still counts as
// accepted and replaces "Lathe 2" by an empty name.
const PickerCase kPickerCases[] = {
    {"OkTakesTheSelectedEntry", false, "ok", 3, QDialog::Accepted, "Okuma"},
    {"OkKeepsThePreselectedMachine", false, "ok", -1, QDialog::Accepted, "Lathe 2"},
    {"DoubleClickChooses", false, "double", 0, QDialog::Accepted, "Haas Mill"},
    {"CancelKeepsTheMachine", false, "cancel", 3, QDialog::Rejected, "Lathe 2"},
    {"EscIsCancel", false, "esc", 3, QDialog::Rejected, "Lathe 2"},
    {"EmptyListOkGivesNoMachine", true, "ok", -1, QDialog::Accepted, ""},
};

// The case name becomes part of the test's name, so a new case needs a unique one made of letters
// and digits only, or Google Test refuses it.
INSTANTIATE_TEST_SUITE_P(Picker, PickerCases, ::testing::ValuesIn(kPickerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MacroTest, PickerReadsTheMachineListAgainAtEachShowing) {
  QStringList first;
  QStringList second;
  WhenPickerUp(0, &first);
  ASSERT_TRUE(MachinePicker::Choose());
  // Defined meanwhile (as the library editor would), in a free slot.
  profile::WriteString(ncpost::kMachineNamesSection, "Machine2", "Bridgeport",
                       ncpost::kMachineLibraryFile);
  // Slot 2 now lies between "Haas Mill" and "Lathe 2", so row 1 means "Bridgeport". A picker still
  // holding its first list would choose "Lathe 2" here.
  WhenPickerUp(1, &second);
  ASSERT_TRUE(MachinePicker::Choose());
  EXPECT_EQ(first, (QStringList{"Haas Mill", "Lathe 2", "not used", "Okuma"}));
  EXPECT_EQ(second, (QStringList{"Haas Mill", "Bridgeport", "Lathe 2", "not used", "Okuma"}));
  EXPECT_EQ(Program().CurrentMachine, "Bridgeport");
}

// ---------------------------------------------------------------------------
// Edit > NC Code Macros.

TEST_F(MacroTest, CommandAsksForAMachineOnlyWhileThereIsNone) {
  StartFrame();
  EditorWindow* window = Frame().ActiveDocument();
  ASSERT_NE(window, nullptr);

  // Armed before the command, which blocks while the picker is up. After the Cancel no dialog may
  // even have been created, hence the check for null and not for a hidden window.
  WhenPickerUp(kCancel);  // Cancel: no dialog
  Frame().RunEditorCommand(shell::EditorCommand::NcCodeMacros, window);
  EXPECT_EQ(NcMacrosDialog::Existing(), nullptr);
  EXPECT_EQ(MachinePicker::Instance().result(), QDialog::Rejected);

  WhenPickerUp(1);  // "Lathe 2"
  Frame().RunEditorCommand(shell::EditorCommand::NcCodeMacros, window);
  ASSERT_NE(NcMacrosDialog::Existing(), nullptr);
  EXPECT_TRUE(Dialog().isVisible());
  EXPECT_FALSE(Dialog().isModal());
  EXPECT_EQ(Label1(), "Lathe 2");
  EXPECT_EQ(Entries(List1()), (QStringList{"Face"}));  // NOMORE ends the list

  // With a machine set the dialog comes straight back, as it was left.
  List1()->setCurrentRow(0);
  // An edit of this kind belongs to no stored macro. If the command built a new dialog or read the
  // list again, this text and the selected row would be gone at the end of the test.
  SetContents("edited, not saved");
  Press("Bcancel");
  bool pickerShown = false;
  {
    // Watches for the picker while the command runs (and cancels it).
    QTimer watch;
    // If the picker did open, its own event loop would keep this timer firing, so the tick cancels
    // it and the test fails on pickerShown instead of hanging.
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (auto* picker = qobject_cast<MachinePicker*>(QApplication::activeModalWidget())) {
        pickerShown = true;
        picker->Cancel();
      }
    });
    watch.start(5);
    Frame().RunEditorCommand(shell::EditorCommand::NcCodeMacros, window);
    // Gives the 5 ms timer several ticks after the command has returned, so a picker opened late
    // would be seen as well. The block then ends, which destroys the timer before the checks.
    QTest::qWait(50);
  }
  EXPECT_FALSE(pickerShown);
  EXPECT_TRUE(Dialog().isVisible());
  EXPECT_EQ(List1()->currentRow(), 0);
  EXPECT_EQ(Text1()->toPlainText(), "edited, not saved");
}

TEST_F(MacroTest, WithoutMachinesTheDialogSaysSoAndStoresNothing) {
  // An empty library (a missing one is the first start: the starter library).
  std::ofstream(Library(), std::ios::binary | std::ios::trunc);
  // No machine to pick: no picker, and the dialog says how to define one.
  bool pickerShown = false;
  {
    // Same watch as in the test above: should a picker appear, it is noted and cancelled so that
    // ShowNcCodeMacros can return.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (auto* picker = qobject_cast<MachinePicker*>(QApplication::activeModalWidget())) {
        pickerShown = true;
        picker->Cancel();
      }
    });
    watch.start(5);
    ShowNcCodeMacros();
    QTest::qWait(30);
  }
  EXPECT_FALSE(pickerShown);
  ASSERT_NE(NcMacrosDialog::Existing(), nullptr);
  EXPECT_EQ(Program().CurrentMachine, "");
  EXPECT_EQ(Label1(), "No machine defined");
  auto* note = Dialog().findChild<QLabel*>("NoMachineNote");
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->isVisible());
  EXPECT_TRUE(note->text().contains("Options > NC-Code Setup"));
  for (const char* name : {"Badd", "Bsave", "Bdelete", "Bedit"}) {
    EXPECT_FALSE(Dialog().findChild<QPushButton*>(name)->isEnabled()) << name;
  }
  EXPECT_TRUE(Dialog().findChild<QPushButton*>("Bok")->isEnabled());
  // Typed text can still be inserted, but nothing is written anywhere.
  SetContents("G00 X0");
  // Called directly because the buttons for them are disabled and a click would do nothing. This
  // shows that the methods themselves refuse to work without a machine, and do so before asking
  // for a name.
  Dialog().SaveMacro();
  Dialog().AddMacro();
  EXPECT_EQ(testing::fs::file_size(Library()), 0u);
  EXPECT_TRUE(Inputs().empty());
  // Select says the same instead of an empty picker.
  Press("Bselect");
  // Exactly one message means that it came from Select: the showing of the dialog puts its hint in
  // the note label and raises no message box.
  const auto messages = prompter_->CallsOf(Kind::Message);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].text.contains("Options > NC-Code Setup"));

  // A machine is defined; the next use asks (no machine yet), offers it, and
  // the dialog follows the choice with its buttons back.
  WriteBytes(Library(), kLibrary);
  QStringList shown;
  WhenPickerUp(0, &shown);
  // CurrentMachine is still empty, so this call asks, where the first one had nothing to offer.
  // The same dialog is reused, which is why the note pointer found earlier may still be read
  // below.
  ShowNcCodeMacros();
  EXPECT_EQ(shown, (QStringList{"Haas Mill", "Lathe 2", "not used", "Okuma"}));
  EXPECT_EQ(Label1(), "Haas Mill");
  EXPECT_FALSE(note->isVisible());
  EXPECT_TRUE(Dialog().findChild<QPushButton*>("Bsave")->isEnabled());
  EXPECT_EQ(Entries(List1()), (QStringList{"Start", "Drill", "Tool change", "End"}));
}

// ---------------------------------------------------------------------------
// The dialog itself.

TEST_F(MacroTest, DialogHasItsCaptionControlsAndHelpTopic) {
  NcMacrosDialog& dialog = OpenDialog();
  EXPECT_EQ(dialog.windowTitle(), "NC-Code Macros");
  const std::vector<std::pair<const char*, const char*>> buttons = {
      {"Bselect", "&Select"}, {"Badd", "A&dd"},  {"Bsave", "S&ave"},    {"Bdelete", "Delete"},
      {"Bedit", "&Edit"},     {"Bok", "&Ok"},    {"Bcancel", "Cancel"}, {"Bhelp", "&Help"}};
  for (const auto& [name, text] : buttons) {
    QPushButton* b = dialog.findChild<QPushButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_EQ(b->text(), text) << name;
    // geometry() is relative to the button's parent, so this compares like with like only while
    // the buttons are direct children of the dialog. Putting them in a container widget would need
    // a mapping first.
    EXPECT_TRUE(dialog.rect().contains(b->geometry())) << name << " lies inside the dialog";
  }
  EXPECT_EQ(Label1(), "Haas Mill");
  EXPECT_EQ(Text1()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(Text1()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));

  Press("Bhelp");
  EXPECT_EQ(help_.topics, (std::vector<int>{3}));

  ClickEntry(2);
  // Does nothing in a normal run. With the variable set to a file path, the dialog is saved as a
  // picture, with the macro clicked just above selected and its lines shown.
  if (const char* path = std::getenv("QBX_MACROS_SCREENSHOT")) {
    dialog.grab().save(QString::fromLocal8Bit(path));
  }
}

TEST_F(MacroTest, SelectingAnEntryShowsItsStoredLines) {
  OpenDialog();
  EXPECT_EQ(Entries(List1()), (QStringList{"Start", "Drill", "Tool change", "End"}));
  // Opening selects nothing and leaves the box empty. The delete and rename tests rely on this
  // state to check those buttons without a selection.
  EXPECT_EQ(List1()->currentRow(), -1);
  EXPECT_EQ(Text1()->toPlainText(), "");
  ClickEntry(2);
  // Every line ends with a line break, the empty middle line included.
  EXPECT_EQ(Text1()->toPlainText(), "T# M06\n\nG43 H#\n");
  ClickEntry(0);
  EXPECT_EQ(Text1()->toPlainText(), "G90 G54\nM03 S#\n");
  EXPECT_EQ(LibraryBytes(), kLibrary) << "looking stores nothing";
}

// Text typed for macro 2 and the exact key lines that must result. The keys are compared byte for
// byte, so each needs its "\r\n".
struct SaveCase {
  const char* name;
  QString contents;
  const char* keys;  // the stored "Drill" macro as it appears in the file
};

class SaveCases : public MacroTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveCases, SaveWritesTheContentsAsLines) {
  const SaveCase& c = GetParam();
  OpenDialog();
  List1()->setCurrentRow(1);
  SetContents(c.contents);
  Press("Bsave");
  // The saved macro is not rewritten in place. Its old keys vanish from between macros 1 and 3,
  // and the name and lines are added at the end of the section, after "M4L1". The order of the
  // keys in the file is thus not the order of the macro numbers.
  const std::string body = std::string(
                               "M1N=Start\r\n"
                               "M1L1=G90 G54\r\n"
                               "M1L2=M03 S#\r\n"
                               "M3N=Tool change\r\n"
                               "M3L1=T# M06\r\n"
                               "M3L2=\r\n"
                               "M3L3=G43 H#\r\n"
                               "M4N=End\r\n"
                               "M4L1=M30\r\n") +
                           c.keys;
  EXPECT_EQ(LibraryBytes(), LibraryWithMill(body));
  // Read back as the file now has it.
  List1()->setCurrentRow(0);
  // Going to another row and back makes the dialog load the lines from the file; selecting the row
  // that is already current would change nothing and leave the typed text to be compared with
  // itself.
  List1()->setCurrentRow(1);
  // Reading gives each stored line a line break, so "G81 Z-1 R0.1\nG80" comes back with a break
  // after "G80". Empty contents have no lines and come back empty.
  QString expected = c.contents;
  if (!expected.isEmpty() && !expected.endsWith('\n')) expected += '\n';
  EXPECT_EQ(Text1()->toPlainText(), expected);
}

// Contents are cut at the line breaks and only an empty last piece is dropped. "A\n\nB\n" gives
// the pieces "A", "", "B" and "", of which the first three become M2L1 to M2L3; the empty M2L2
// must stay, or "B" would move up a line.
const SaveCase kSaveCases[] = {
    {"LastLineWithoutBreakIsKept", "G81 Z-1 R0.1\nG80", "M2N=Drill\r\nM2L1=G81 Z-1 R0.1\r\nM2L2=G80\r\n"},
    {"EmptyLastPieceWritesNothing", "G83 Z#\n", "M2N=Drill\r\nM2L1=G83 Z#\r\n"},
    {"EmptyMiddleLineIsKept", "A\n\nB\n", "M2N=Drill\r\nM2L1=A\r\nM2L2=\r\nM2L3=B\r\n"},
    {"NoContentsKeepsTheName", "", "M2N=Drill\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Save, SaveCases, ::testing::ValuesIn(kSaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MacroTest, DeleteMovesTheLaterMacrosDownOneNumber) {
  OpenDialog();
  ClickEntry(1);  // "Drill"
  // Queued before the press, because the question is asked and answered inside the click.
  prompter_->QueueMessage(MessageAnswer::Yes);
  Press("Bdelete");
  const auto messages = prompter_->CallsOf(Kind::Message);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Delete Current Macro ?");
  EXPECT_EQ(messages[0].caption, "QUILLBEX 2018");
  EXPECT_EQ(messages[0].buttons, MessageButtons::YesNo);
  EXPECT_EQ(messages[0].icon, MessageIcon::Question);
  EXPECT_EQ(messages[0].defaultAnswer, MessageAnswer::No);

  // Macro 3 moves to number 2 with all three of its lines, and macro 4 to number 3. No key of
  // number 4 may remain, or "End" would be listed twice.
  EXPECT_EQ(LibraryBytes(), LibraryWithMill("M1N=Start\r\n"
                                            "M1L1=G90 G54\r\n"
                                            "M1L2=M03 S#\r\n"
                                            "M2N=Tool change\r\n"
                                            "M2L1=T# M06\r\n"
                                            "M2L2=\r\n"
                                            "M2L3=G43 H#\r\n"
                                            "M3N=End\r\n"
                                            "M3L1=M30\r\n"));
  EXPECT_EQ(Entries(List1()), (QStringList{"Start", "Tool change", "End"}));
  EXPECT_EQ(List1()->currentRow(), -1);
  EXPECT_EQ(Text1()->toPlainText(), "");

  // A dialog made afresh lists the same.
  delete NcMacrosDialog::Existing();
  OpenDialog();
  EXPECT_EQ(Entries(List1()), (QStringList{"Start", "Tool change", "End"}));
  ClickEntry(1);
  EXPECT_EQ(Text1()->toPlainText(), "T# M06\n\nG43 H#\n");
}

TEST_F(MacroTest, DeleteAnsweredNoOrWithoutSelectionChangesNothing) {
  OpenDialog();
  Press("Bdelete");  // nothing selected: not even a question
  EXPECT_TRUE(prompter_->CallsOf(Kind::Message).empty());
  ClickEntry(3);
  prompter_->QueueMessage(MessageAnswer::No);
  Press("Bdelete");
  EXPECT_EQ(prompter_->CallsOf(Kind::Message).size(), 1u);
  EXPECT_EQ(LibraryBytes(), kLibrary);
  EXPECT_EQ(List1()->count(), 4);
  // Refusing the question also leaves the selected macro's text in the box.
  EXPECT_EQ(Text1()->toPlainText(), "M30\n");
}

TEST_F(MacroTest, DeletedMacroLeavesNoLineBehindForAnother) {
  // Macro 1 of 30 lines, then a short macro 2.
  std::string body = "M1N=Long\r\n";
  for (int j = 1; j <= 30; ++j) body += "M1L" + std::to_string(j) + "=G01 X" + std::to_string(j) + "\r\n";
  body += "M2N=Short\r\nM2L1=A\r\nM2L2=B\r\n";
  WriteBytes(Library(), LibraryWithMill(body));
  OpenDialog();
  ClickEntry(0);
  prompter_->QueueMessage(MessageAnswer::Yes);
  Press("Bdelete");
  EXPECT_EQ(LibraryBytes(), LibraryWithMill("M1N=Short\r\nM1L1=A\r\nM1L2=B\r\n"));
  // A long text saved under number 1 later shows only its own lines.
  ClickEntry(0);
  QString text;
  // 26 lines are fewer than the 30 deleted, so a leftover M1L27 would follow straight after the
  // new text and be read as a 27th line.
  for (int j = 1; j <= 26; ++j) text += QStringLiteral("N%1\n").arg(j);
  SetContents(text);
  Press("Bsave");
  EXPECT_EQ(ncpost::ReadMacroLines("Haas Mill", 1).size(), 26u);
  EXPECT_EQ(ncpost::ReadMacroLines("Haas Mill", 1).back(), "N26");
}

TEST_F(MacroTest, NewMacroIsStoredUnderItsOwnNumberWhenAnotherIsSelected) {
  OpenDialog();
  ClickEntry(3);
  prompter_->QueueInput(QString("Probe"));
  Press("Badd");
  const auto inputs = Inputs();
  ASSERT_EQ(inputs.size(), 1u);
  EXPECT_EQ(inputs[0].text, "Enter a New Macro Name");
  EXPECT_EQ(inputs[0].caption, "NC-Code macros");
  EXPECT_EQ(inputs[0].defaultText, "New Macro");

  EXPECT_EQ(Entries(List1()), (QStringList{"Start", "Drill", "Tool change", "End", "Probe"}));
  EXPECT_EQ(List1()->currentRow(), 4);
  EXPECT_EQ(Text1()->toPlainText(), "");
  // The position is the number the macro will be stored under, here one past the four in the
  // library. 0 means that no macro is pending.
  EXPECT_EQ(Dialog().PendingPosition(), 5);
  EXPECT_EQ(LibraryBytes(), kLibrary) << "nothing is written yet";

  SetContents("G31 Z#\nG91\n");
  // Moving to another entry stores the pending macro first and then loads the clicked one. The
  // checks below cover both halves: the box's text must go to number 5, not to number 2 that is
  // being selected, and must not stay in the box.
  ClickEntry(1);
  EXPECT_EQ(Dialog().PendingPosition(), 0);
  EXPECT_EQ(ncpost::ReadMacroNames("Haas Mill"), (Names{"Start", "Drill", "Tool change", "End", "Probe"}));
  EXPECT_EQ(ncpost::ReadMacroLines("Haas Mill", 5), (Names{"G31 Z#", "G91"}));
  EXPECT_EQ(Text1()->toPlainText(), "G81 Z# R# F#\n") << "the clicked macro keeps its lines";
  EXPECT_EQ(ncpost::ReadMacroLines("Haas Mill", 2), (Names{"G81 Z# R# F#"}));
}

// An answer of nullopt is Cancel, while an empty QString is Ok with an empty name; the two must
// not be treated alike.
struct AddCase {
  const char* name;
  std::optional<QString> answer;
  QStringList entries;  // afterwards
  int pending;
  Names stored;  // names in the file after Ok
};

class AddCases : public MacroTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddCases, AddThenOk) {
  const AddCase& c = GetParam();
  StartFrame();
  OpenDialog();
  ClickEntry(0);
  // Free of "#", so Ok asks no placeholder question in the case where this text is still in the
  // box.
  SetContents("kept in the box");
  prompter_->QueueInput(c.answer);
  Press("Badd");
  EXPECT_EQ(Entries(List1()), c.entries);
  EXPECT_EQ(Dialog().PendingPosition(), c.pending);
  // Cancel leaves the box as it was; a new entry starts it empty.
  EXPECT_EQ(Text1()->toPlainText(), c.pending == 0 ? "kept in the box" : "");
  Press("Bok");
  EXPECT_EQ(ncpost::ReadMacroNames("Haas Mill"), c.stored);
  EXPECT_EQ(Dialog().PendingPosition(), 0);
}

// The empty name is stored and read back as a fifth macro, so a name key with an empty value does
// not end the list, unlike a missing key.
const AddCase kAddCases[] = {
    {"CancelAddsNothing", std::nullopt, {"Start", "Drill", "Tool change", "End"}, 0,
     {"Start", "Drill", "Tool change", "End"}},
    {"EmptyNameIsAnEntry", QString(""), {"Start", "Drill", "Tool change", "End", ""}, 5,
     {"Start", "Drill", "Tool change", "End", ""}},
    {"NamedEntry", QString("Home"), {"Start", "Drill", "Tool change", "End", "Home"}, 5,
     {"Start", "Drill", "Tool change", "End", "Home"}},
};

INSTANTIATE_TEST_SUITE_P(Add, AddCases, ::testing::ValuesIn(kAddCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MacroTest, DeletingThePendingMacroStoresNothing) {
  OpenDialog();
  prompter_->QueueInput(QString("Scratch"));
  Press("Badd");
  SetContents("G04 P#\n");
  prompter_->QueueMessage(MessageAnswer::Yes);
  Press("Bdelete");
  EXPECT_EQ(Dialog().PendingPosition(), 0);
  EXPECT_EQ(Entries(List1()), (QStringList{"Start", "Drill", "Tool change", "End"}));
  EXPECT_EQ(LibraryBytes(), kLibrary);
  // Changing the entry is one of the moments at which a pending macro is written, so the click
  // would bring "Scratch" into the library if Delete had only removed it from the list.
  ClickEntry(0);  // nothing pending is stored on the way
  EXPECT_EQ(LibraryBytes(), kLibrary);
}

TEST_F(MacroTest, RenameKeepsTheStoredLinesAndDropsUnsavedEdits) {
  OpenDialog();
  ClickEntry(1);
  SetContents("not saved\n");
  prompter_->QueueInput(QString("Peck drill"));
  // The rename changes the name alone and then shows the macro as stored: the box returns to the
  // line in the file, and "not saved" reaches neither the file nor the box.
  Press("Bedit");
  const auto inputs = Inputs();
  ASSERT_EQ(inputs.size(), 1u);
  EXPECT_EQ(inputs[0].text, "New Macro Description");
  EXPECT_EQ(inputs[0].caption, "NC-Code Macros");
  EXPECT_EQ(inputs[0].defaultText, "Drill");
  EXPECT_EQ(Entries(List1()), (QStringList{"Start", "Peck drill", "Tool change", "End"}));
  EXPECT_EQ(List1()->currentRow(), 1);
  EXPECT_EQ(Text1()->toPlainText(), "G81 Z# R# F#\n");
  EXPECT_EQ(ncpost::ReadMacroNames("Haas Mill"), (Names{"Start", "Peck drill", "Tool change", "End"}));
  EXPECT_EQ(ncpost::ReadMacroLines("Haas Mill", 2), (Names{"G81 Z# R# F#"}));
}

TEST_F(MacroTest, RenameCancelledOrWithoutSelectionChangesNothing) {
  OpenDialog();
  Press("Bedit");  // nothing selected: no question
  EXPECT_TRUE(Inputs().empty());
  ClickEntry(1);
  SetContents("not saved\n");
  // nullopt answers the question with Cancel. Unlike a completed rename, this must leave the
  // unsaved text in the box.
  prompter_->QueueInput(std::nullopt);
  Press("Bedit");
  EXPECT_EQ(Inputs().size(), 1u);
  EXPECT_EQ(Entries(List1()), (QStringList{"Start", "Drill", "Tool change", "End"}));
  EXPECT_EQ(Text1()->toPlainText(), "not saved\n");
  EXPECT_EQ(LibraryBytes(), kLibrary);
}

TEST_F(MacroTest, RenamingThePendingMacroStoresItWithItsContents) {
  OpenDialog();
  prompter_->QueueInput(QString("Drafts"));
  Press("Badd");
  SetContents("M00\n");
  // The second answer queued in this test; the first was used up by Add. A pending macro has no
  // stored lines to go back to, so the rename writes the typed contents along with the new name
  // instead of dropping them.
  prompter_->QueueInput(QString("Stop"));
  Press("Bedit");
  EXPECT_EQ(Dialog().PendingPosition(), 0);
  EXPECT_EQ(ncpost::ReadMacroNames("Haas Mill").back(), "Stop");
  EXPECT_EQ(ncpost::ReadMacroLines("Haas Mill", 5), (Names{"M00"}));
  EXPECT_EQ(Text1()->toPlainText(), "M00\n");
}

TEST_F(MacroTest, CancelCloseBoxAndEscOnlyHideTheDialog) {
  for (const char* way : {"cancel", "close box", "esc"}) {
    SCOPED_TRACE(way);
    NcMacrosDialog& dialog = OpenDialog();
    // True only on the first pass. Hiding and showing again keep the macro pending, so later
    // passes go on with the same one, still at position 5.
    if (Dialog().PendingPosition() == 0) {
      prompter_->QueueInput(QString("Pending"));
      Press("Badd");
    }
    SetContents(QString("typed before ") + way);
    // Rejected below must then come from this way of closing, since the result starts out as the
    // opposite.
    dialog.setResult(QDialog::Accepted);  // as an earlier Ok left it
    const std::string w = way;
    if (w == "cancel") Press("Bcancel");
    if (w == "close box") dialog.close();
    if (w == "esc") QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(NcMacrosDialog::Existing(), &dialog) << "the same dialog comes back";
    EXPECT_EQ(dialog.PendingPosition(), 5) << "still pending, not stored";
    EXPECT_EQ(Text1()->toPlainText(), QString("typed before ") + way);
  }
  EXPECT_EQ(LibraryBytes(), kLibrary);
}

TEST_F(MacroTest, SelectStoresThePendingMacroAndListsTheChosenMachine) {
  OpenDialog();
  prompter_->QueueInput(QString("Warm up"));
  Press("Badd");
  SetContents("M03 S500\n");

  // Select stores the pending macro before it opens the picker, so even a Cancel here leaves "Warm
  // up" in the library as macro 5.
  WhenPickerUp(kCancel);  // Cancel: the list stays
  Press("Bselect");
  EXPECT_EQ(Label1(), "Haas Mill");
  EXPECT_EQ(List1()->count(), 5);
  EXPECT_EQ(ncpost::ReadMacroLines("Haas Mill", 5), (Names{"M03 S500"})) << "stored first";

  WhenPickerUp(1);  // "Lathe 2"
  Press("Bselect");
  EXPECT_EQ(Program().CurrentMachine, "Lathe 2");
  EXPECT_EQ(Dialog().Machine(), "Lathe 2");
  EXPECT_EQ(Label1(), "Lathe 2");
  EXPECT_EQ(Entries(List1()), (QStringList{"Face"}));
  // Only the list follows the new machine. The text in the box stays until an entry is clicked,
  // which is what the next lines show.
  EXPECT_EQ(Text1()->toPlainText(), "M03 S500\n") << "the contents stay";
  ClickEntry(0);
  EXPECT_EQ(Text1()->toPlainText(), "G96 S#\n");
}

// ---------------------------------------------------------------------------
// Ok: placeholders and insertion.

TEST_F(MacroTest, OkAsksForEachPlaceholderAndInsertsAtTheCaret) {
  StartFrame();
  EditorWindow* window = Frame().ActiveDocument();
  ASSERT_NE(window, nullptr);
  window->SetPlainText("N10 G90\nN30 M30\n");
  // "N10 G90\n" is 8 characters, so offset 8 is the start of "N30".
  window->Editor().GoTo(8);  // start of the second line

  OpenDialog();
  ClickEntry(1);
  SetContents("G00 X# Y#\n");  // edited, not saved
  // Answers are used in the order of the placeholders, X and then Y. The register named in each
  // question is the character in front of its "#".
  prompter_->QueueInput(QString("1.5"));
  prompter_->QueueInput(QString("2"));
  Press("Bok");

  const auto inputs = Inputs();
  ASSERT_EQ(inputs.size(), 2u);
  EXPECT_EQ(inputs[0].text, "\r\n\r\n\r\n\r\n\r\nEnter Setting for\r\nRegister -X-");
  EXPECT_EQ(inputs[1].text, "\r\n\r\n\r\n\r\n\r\nEnter Setting for\r\nRegister -Y-");
  EXPECT_EQ(inputs[0].caption, "NC-Code Macro");
  EXPECT_EQ(inputs[0].defaultText, "0");
  EXPECT_EQ(Dialog().result(), QDialog::Accepted);
  EXPECT_FALSE(Dialog().isVisible());
  EXPECT_EQ(window->PlainText(), "N10 G90\nG00 X1.5 Y2\nN30 M30\n");
  // The caret ends behind the inserted text: "G00 X1.5 Y2\n" is 12 characters with its line break,
  // which gives 20.
  EXPECT_EQ(window->Editor().SelectionEnd(), 8 + 12);
  EXPECT_TRUE(Modified(window));
  EXPECT_EQ(LibraryBytes(), kLibrary) << "edits are inserted, not stored";
  // One edit: one undo takes it back.
  window->Editor().Undo();
  EXPECT_EQ(window->PlainText(), "N10 G90\nN30 M30\n");
}

TEST_F(MacroTest, OkReplacesTheSelectionOfTheActiveEditorWindow) {
  StartFrame();
  EditorWindow* one = Frame().ActiveDocument();
  Frame().NewDocument();
  EditorWindow* two = Frame().ActiveDocument();
  ASSERT_NE(one, two);
  one->SetPlainText("N10 T1 M06\n");
  two->SetPlainText("N10 T2 M06\n");
  // The end is exclusive: offsets 4 and 5 hold "T1", and the space after it stays in the line.
  one->Editor().Select(4, 6);  // "T1"
  // The new document became the active one, so the first must be activated again. Ok inserts into
  // the window active at that time, and the second window's text is checked to be untouched.
  Frame().MdiArea()->setActiveSubWindow(one->SubWindow());
  ASSERT_EQ(Frame().ActiveDocument(), one);

  OpenDialog();
  ClickEntry(2);  // "T# M06", "", "G43 H#": the "#" after a line break too
  prompter_->QueueInput(QString("7"));
  prompter_->QueueInput(std::nullopt);  // Cancel: the "#" goes
  Press("Bok");
  const auto inputs = Inputs();
  ASSERT_EQ(inputs.size(), 2u);
  EXPECT_TRUE(inputs[0].text.endsWith("Register -T-"));
  EXPECT_TRUE(inputs[1].text.endsWith("Register -H-"));
  // The inserted text ends with its own line break, so the rest of the old line, " M06", starts a
  // new one. The cancelled question removes only the "#" and keeps the "H".
  EXPECT_EQ(one->PlainText(), "N10 T7 M06\n\nG43 H\n M06\n");
  EXPECT_EQ(two->PlainText(), "N10 T2 M06\n");
}

TEST_F(MacroTest, OkWithoutAnEditorWindowChangesNothing) {
  // No frame at all: nothing asked, nothing inserted; a pending macro is
  // stored and the dialog goes.
  OpenDialog();
  prompter_->QueueInput(QString("Spare"));
  Press("Badd");
  // The "#" would raise a question if there were an editor to insert into. It is stored as typed,
  // since placeholders are filled in only for the insertion and never in the library.
  SetContents("X#\n");
  Press("Bok");
  EXPECT_EQ(Inputs().size(), 1u) << "only the name was asked";
  EXPECT_FALSE(Dialog().isVisible());
  EXPECT_EQ(ncpost::ReadMacroLines("Haas Mill", 5), (Names{"X#"}));
}

}  // namespace
}  // namespace qbx::ncpost
