// The calculators whose report the library writes, offscreen over the real
// library: what the dialogs pass, what they show, what they keep.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calculators/ui/gear_dialog.h"
#include "calculators/ui/polygon_dialog.h"
#include "calculators/ui/thread_data_dialog.h"
#include "calculators/ui/triangle_solver_dialog.h"
#include "shell/core/command_registry.h"
#include "shell/core/help_service.h"
#include "shell/core/library_binding.h"
#include "shell/core/library_reports.h"
#include "shell/ui/dialog_driver.h"
#include "shell/ui/prompter.h"
#include "shell/ui/tests/window_test_support.h"
#include "shell/ui/results_form.h"

namespace qbx::calculators {
namespace {

using shell::testing::Child;
using shell::testing::WhenModal;
using Kind = shell::ScriptedPrompter::Kind;

// Runs "Control=text" / "Control" actions as a user would: a list or a
// button takes the focus first, so the control left before it is left.
void Act(QWidget* dialog, shell::DialogDriver& driver, const std::vector<std::string>& actions) {
  // A failed ASSERT in this helper returns from the helper, not from the test that called it, so
  // the test goes on after the failure is recorded.
  for (const std::string& action : actions) {
    // Without an "=" find gives npos and substr takes the whole string, so "Bflats" names a button
    // while "TPI=8" names the box "TPI".
    const QString name = QString::fromStdString(action.substr(0, action.find('=')));
    if (auto* list = dialog->findChild<QComboBox*>(name)) {
      // The focus reason matters here: the thread dialog applies a chosen type when its list is
      // left, and a focus change with the popup reason does not count as leaving.
      list->setFocus(Qt::TabFocusReason);
    } else if (auto* button = dialog->findChild<QAbstractButton*>(name)) {
      button->setFocus(Qt::MouseFocusReason);
    }
    // Apply returns a value when an action fails, so an empty optional means success. The action
    // is printed to show which entry of the list failed.
    ASSERT_EQ(driver.Apply(action), std::nullopt) << action;
  }
}

QString Text(QWidget* dialog, const char* name) { return Child<QLineEdit>(dialog, name)->text(); }

// Runs each test against the real library with a scripted prompter in place of real message boxes.
// The prompter is a fixture member, and the framework builds a new fixture for each test, so
// recorded calls start empty.
class LibraryReportWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("QBX_PROGRAM_DIR", QBX_TEST_PROGRAM_DIR, 1);
    // Set before each test, so the direct library calls and the reports made through the dialogs
    // start from the same setting. The triangle test depends on six decimals, as in "90.000000".
    shell::lib::Setdgr(6);
    shell::SetPrompter(&prompter_);
  }
  // The global pointer must be cleared before the fixture is destroyed, because it points at a
  // member of it.
  void TearDown() override { shell::SetPrompter(nullptr); }
  // Picks the message boxes out of the recorded calls and returns them by value, so a result kept
  // in a local stays valid after ClearCalls.
  std::vector<shell::ScriptedPrompter::Call> Messages() const {
    return prompter_.CallsOf(Kind::Message);
  }
  shell::ScriptedPrompter prompter_;
};

// Dialog inputs -> the exact arguments of the call -> the library's own text.
TEST_F(LibraryReportWindows, InputsGiveTheExactArgumentsAndTheLibrarysText) {
  struct TriangleCase {
    std::vector<std::string> actions;
    TriangleArgs args;
  };
  // The second case enters "2*5" and expects 10, so the boxes evaluate expressions. The third
  // gives two sides and the angle between them; its typed zero for Angle_B yields the same
  // argument as a box left alone.
  for (const auto& c : std::vector<TriangleCase>{
           {{"Side_A=3", "Side_B=4", "Side_C=5"}, {3, 4, 5, 0, 0, 0}},
           {{"Side_A=2*5", "Angle_A=30", "Angle_C=90"}, {10, 0, 0, 30, 0, 90}},
           {{"Side_B=7", "Side_C=4", "Angle_A=60", "Angle_B=0"}, {0, 7, 4, 60, 0, 0}}}) {
    TriangleSolverDialog form;
    shell::DialogDriver driver(&form);
    Act(&form, driver, c.actions);
    // The arguments are compared before the report, so a failure shows whether the dialog read its
    // boxes wrongly or the text differs.
    EXPECT_EQ(form.Arguments(), c.args);
    const auto a = c.args;
    // The expected text comes from the hand-written arguments, not from form.Arguments(), so a
    // misread box cannot spoil both sides of the comparison in the same way.
    const auto expected = shell::lib::Triangle(a.sideA, a.sideB, a.sideC, a.angleA, a.angleB,
                                               a.angleC);
    // Without this check two failed calls could agree on an empty text and the case would pass.
    ASSERT_EQ(expected.status, 0);
    EXPECT_EQ(form.MakeReport().text, expected.text);
  }

  struct ThreadCase {
    std::vector<std::string> actions;
    ThreadArgs args;
  };
  // Pitches are worked out from the entries: 8 threads per inch give 1/8 = 0.125, and 1.5/25.4 =
  // 0.0590551 is passed as the rounded 0.059055. For pipe the class argument is the position in
  // the size list, 5 for "1/2", and its 14 threads per inch give 1/14 = 0.071429.
  for (const auto& c : std::vector<ThreadCase>{
           {{}, {1, 1, true, true, 0.0625f, 75, 0.03125f, 1, 1}},
           {{"TPI=8", "Class=Class 3", "Binternal", "Bnational", "Tpercent=70",
             "Wiresize=0.0722", "TLE=1.5"},
            {1, 3, false, false, 0.125f, 70, 0.0722f, 1, 1.5f}},
           {{"Ttype=Metric", "Pitch=1.5/25.4", "majorDia=10/25.4"},
            {9, 1, true, true, 0.059055f, 75, 0.03125f, 0.393701f, 1}},  // as the boxes show them
           {{"Ttype=American Standard Pipe Thread", "Class=1/2", "TLE=0.5"},
            {10, 5, true, true, 0.071429f, 75, 0.03125f, 1, 0.5f}},
           {{"Ttype=American Standard Buttress 7/45 Deg", "Class=Class 2", "CalcWire"},
            {11, 2, true, true, 0.0625f, 75, 0.037762f, 1, 1}}}) {
    ThreadDataDialog form;
    shell::DialogDriver driver(&form);
    Act(&form, driver, c.actions);
    // Moves the focus to the OK button, as ending the entry would, so the control changed last has
    // been left before the arguments are read.
    Child<QPushButton>(&form, "Command3D1")->setFocus();
    EXPECT_EQ(form.Arguments(), c.args) << c.actions.size();
    const auto a = c.args;
    const auto expected = shell::lib::ThreadCalc(a.type, a.threadClass, a.external, a.unified,
                                                 a.pitch, a.percent, a.wireSize,
                                                 a.majorDiameter, a.engagement);
    // ThreadCalc signals success with -1, unlike the triangle, gear and polygon calls, which
    // return 0.
    ASSERT_EQ(expected.status, -1);
    EXPECT_EQ(form.MakeReport().text, expected.text);
  }

  struct GearCase {
    std::vector<std::string> actions;
    GearArgs args;
  };
  // The two pitches are tied by pi: the starting 0.5 gives 3.141592654 / 0.5 = 6.283185. In the
  // third case Dpitch=4 is typed first and then overruled, because the circular pitch is the known
  // one and 0.25 gives 12.566371.
  for (const auto& c : std::vector<GearCase>{
           {{}, {0, 0.5f, static_cast<float>(3.141592654 / 0.5), 14.5f, 16}},
           {{"Stub", "Diameteral", "Dpitch=10", "pressang=20", "Nteeth=20"},
            {1, static_cast<float>(3.141592654 / 10), 10, 20, 20}},
           // The known pitch decides, whatever the other box shows.
           {{"Dpitch=4", "Cpitch=0.25"}, {0, 0.25f, static_cast<float>(3.141592654 / 0.25),
                                          14.5f, 16}},
           // A fractional number of teeth is passed as typed.
           {{"Nteeth= 16.5 "}, {0, 0.5f, static_cast<float>(3.141592654 / 0.5), 14.5f, 16.5f}}}) {
    GearDialog form;
    shell::DialogDriver driver(&form);
    Act(&form, driver, c.actions);
    // The comparison has no tolerance. It holds because the expected pitches are divided as
    // doubles and narrowed to float at the end; dividing in float could change the last bit.
    EXPECT_EQ(form.Arguments(), c.args);
    const auto a = c.args;
    const auto expected =
        shell::lib::Gears(a.stub, a.circularPitch, a.diametralPitch, a.pressureAngle, a.teeth);
    ASSERT_EQ(expected.status, 0);
    EXPECT_EQ(form.MakeReport().text, expected.text);
  }

  struct PolygonCase {
    std::vector<std::string> actions;
    PolygonArgs args;
  };
  // The second argument tells which dimension is known, 1 for stock and 2 for flats. An N-sided
  // shape reuses the boxes: the stock value carries the number of sides and the flats value their
  // length, so "StockDia=5" with "Flats=0.75" means five sides of 0.75. The button chosen before
  // BN_sided still sets the second argument, as the last case shows.
  for (const auto& c : std::vector<PolygonCase>{
           {{}, {1, 1, 1, 1}},
           {{"Boctagon", "Bflats", "Flats=2.5"}, {2, 2, 2.5f, 1}},
           {{"Bsquare", "StockDia=1+1"}, {3, 1, 1, 2}},
           // N-sided passes the known-dimension number 2 with "Stock" chosen.
           {{"BN_sided", "StockDia=5", "Flats=0.75"}, {4, 1, 0.75f, 5}},
           {{"Bflats", "BN_sided", "StockDia=7"}, {4, 2, 1, 7}}}) {
    PolygonDialog form;
    shell::DialogDriver driver(&form);
    Act(&form, driver, c.actions);
    EXPECT_EQ(form.Arguments(), c.args);
    const auto a = c.args;
    const auto expected = shell::lib::PolyCalc(a.shape, a.given, a.flats, a.stock);
    ASSERT_EQ(expected.status, 0);
    EXPECT_EQ(form.MakeReport().text, expected.text);
  }
}

// Each failure status of the library -> its warning; no results window.
TEST_F(LibraryReportWindows, FailureStatusesGiveTheirWarnings) {
  struct Case {
    // A factory instead of a dialog, since widgets cannot be copied into a table. The common base
    // type lets one loop drive all four calculators.
    std::function<std::unique_ptr<LibraryReportDialog>()> make;
    std::vector<std::string> actions;
    const char* warning;
  };
  auto triangle = [] { return std::make_unique<TriangleSolverDialog>(); };
  auto thread = [] { return std::make_unique<ThreadDataDialog>(); };
  auto gear = [] { return std::make_unique<GearDialog>(); };
  auto polygon = [] { return std::make_unique<PolygonDialog>(); };
  // The triangle rows break one rule each: sides 1 + 1 fall short of 3, angles 100 + 90 exceed
  // 180, and with sides 1 and 3 and 30 degrees the sine of angle B would be 3 * 0.5 / 1 = 1.5. For
  // the gear, "abc" as pressure angle ends in the same warning as 0.
  const std::vector<Case> cases = {
      {triangle, {}, "Error, At least one side must be given"},
      {triangle, {"Side_A=3", "Angle_A=30"}, "Error, Less than 3 numbers entered"},
      {triangle, {"Side_A=1", "Side_B=1", "Side_C=3"}, "Error, Bad Sides"},
      {triangle, {"Side_A=1", "Angle_A=100", "Angle_B=90"}, "Error, Bad Angles"},
      {triangle, {"Side_A=1", "Side_B=3", "Angle_A=30"},
       "Error, Data Does Not Form a Valid Triangle"},
      {thread, {"Wiresize=0"}, "TPI, Pitch, Major Dia, or Percent cannot be Zero"},
      {thread, {"Tpercent=0"}, "TPI, Pitch, Major Dia, or Percent cannot be Zero"},
      {thread, {"Pitch=0"}, "TPI, Pitch, Major Dia, or Percent cannot be Zero"},
      {gear, {"Diameteral"}, "Circular or Diameteral Pitch Cannot Be Zero"},
      {gear, {"Cpitch=0"}, "Circular or Diameteral Pitch Cannot Be Zero"},
      {gear, {"pressang=0"}, "Pressure Angle cannot be Zero"},
      {gear, {"pressang=abc"}, "Pressure Angle cannot be Zero"},
      {gear, {"Nteeth=0"}, "Number of Teeth Must be Greater Than One"},
      {gear, {"Nteeth=1"}, "Number of Teeth Must be Greater Than One"},
      {polygon, {"Bflats", "StockDia=0", "Flats=0"},
       "Stock Diameter or Across Flats cannot be Zero"},
      {polygon, {"BN_sided", "StockDia=2"},
       "Number of sides Less than 3, or Length of sides cannot be Zero"},
      {polygon, {"BN_sided", "Flats=0"},
       "Number of sides Less than 3, or Length of sides cannot be Zero"},
  };
  for (const Case& c : cases) {
    // A new dialog for each case keeps the entries of one case out of the next. It is declared
    // before the driver, which points at it and so is destroyed first.
    auto form = c.make();
    shell::DialogDriver driver(form.get());
    Act(form.get(), driver, c.actions);
    // Calling MakeReport directly yields the warning as data, with no OK button, message box or
    // results window involved.
    const LibraryOutcome outcome = form->MakeReport();
    // Must stop the test here, because the next line dereferences the optional.
    ASSERT_TRUE(outcome.warning.has_value()) << c.warning;
    EXPECT_EQ(*outcome.warning, c.warning);
    EXPECT_TRUE(outcome.text.empty());
  }
  // Wide numbers: the triangle report stays within its 512-byte buffer, cut
  // after a whole line.
  TriangleSolverDialog wide;
  shell::DialogDriver wideDriver(&wide);
  Act(&wide, wideDriver, {"Side_A=1E30", "Side_B=1E30", "Side_C=1E30"});
  const LibraryOutcome cut = wide.MakeReport();
  ASSERT_FALSE(cut.warning.has_value());
  // 511 characters leave one byte of the 512 for the terminating zero.
  EXPECT_LE(cut.text.size(), 511u);
  // The library ends its lines with a carriage return and a line feed, so this ending shows that
  // no line was cut in the middle.
  EXPECT_TRUE(cut.text.ends_with("\r\n"));
  // A zero known pitch passes 0 for the other one, not an infinity.
  GearDialog zeroPitch;
  shell::DialogDriver driver(&zeroPitch);
  Act(&zeroPitch, driver, {"Diameteral"});
  // Dividing pi by the zero in the known box would give infinity, so the derived pitch has to be
  // set to 0 separately.
  EXPECT_EQ(zeroPitch.Arguments().circularPitch, 0.0f);
  EXPECT_EQ(zeroPitch.Arguments().diametralPitch, 0.0f);
}

// Runs the command of handler; during it, inModal acts on the dialog and the
// message or results window that follows is closed. Returns the report shown.
QString RunCommand(shell::EditorCommand handler, std::function<void(QWidget*)> inModal) {
  // The callbacks hold their own references to the string, so it outlives this function if one of
  // them runs late.
  auto report = std::make_shared<QString>();
  WhenModal([inModal, report](QWidget* w) {
    // Armed before inModal runs, because the button pressed there can lead straight to the next
    // modal window, which would block until something closes it.
    WhenModal([report](QWidget* results) {
      // The cast gives null for a window of another type. That window is still closed, and the
      // report stays empty.
      if (auto* form = qobject_cast<shell::ResultsForm*>(results)) *report = form->Text();
      results->close();
    });
    inModal(w);
  });
  (*shell::FindOpener(handler))();
  // Handles events still queued from closing the windows before the report is read.
  QApplication::processEvents();
  // An empty string means that no results window was seen, as after a warning or Cancel.
  return *report;
}

// Sends real key presses over the selected old text, so the dialog sees user edits; setText would
// not emit textEdited. The focus stays in the box, so whatever happens on leaving it waits for the
// next focus change.
void TypeInto(QWidget* dialog, const char* box, const QString& text) {
  auto* field = Child<QLineEdit>(dialog, box);
  field->setFocus();
  field->selectAll();
  QTest::keyClicks(field, text);
}

// Goes through a mouse click, so a disabled button does nothing, as it would for a user.
void Press(QWidget* dialog, const char* button) {
  QTest::mouseClick(Child<QPushButton>(dialog, button), Qt::LeftButton);
}

TEST_F(LibraryReportWindows, CommandsShowTheReportAndKeepOrDiscardTheirEntries) {
  // Starts from an empty table, so the commands below find the openers registered by the next
  // line.
  shell::ClearOpeners();
  RegisterCalculatorOpeners();
  // Triangle: a report, then every run starts at "0.0" again, also after a
  // warning and after Cancel.
  QString report = RunCommand(shell::EditorCommand::TriangleSolver, [](QWidget* w) {
    EXPECT_EQ(w->objectName(), QStringLiteral("TriangleForm"));
    TypeInto(w, "Side_A", QStringLiteral("3"));
    TypeInto(w, "Side_B", QStringLiteral("4"));
    TypeInto(w, "Side_C", QStringLiteral("5"));
    // Return in the last box has to work like OK; no button is clicked in this run.
    QTest::keyClick(Child<QLineEdit>(w, "Side_C"), Qt::Key_Return);
  });
  // The window shows plain line feeds, while the library's own text ends its lines with "\r\n".
  EXPECT_TRUE(report.startsWith(QStringLiteral(" Triangle results :\n"))) << report.toStdString();
  // 3, 4 and 5 form a right triangle, 9 + 16 = 25, so the angle opposite the side of 5 is 90
  // degrees.
  EXPECT_TRUE(report.contains(QStringLiteral("Angle c = 90.000000"))) << report.toStdString();
  // The four rounds take the same steps. The first follows a report and the later ones a warning;
  // the label appears just in the failure text.
  for (const char* last : {"ok", "warning", "cancel", "close"}) {
    RunCommand(shell::EditorCommand::TriangleSolver, [last](QWidget* w) {
      for (const char* box : {"Side_A", "Side_B", "Side_C", "Angle_A", "Angle_B", "Angle_C"}) {
        EXPECT_EQ(Text(w, box), QStringLiteral("0.0")) << box << " after " << last;
      }
      TypeInto(w, "Side_A", QStringLiteral("9"));
      Press(w, "Command3D1");  // one side only: a warning
    });
  }
  // Cancels the dialog; the next run checks that it opens at "0.0" after that.
  RunCommand(shell::EditorCommand::TriangleSolver, [](QWidget* w) { Press(w, "Command3D2"); });
  RunCommand(shell::EditorCommand::TriangleSolver, [](QWidget* w) {
    EXPECT_EQ(Text(w, "Side_A"), QStringLiteral("0.0"));
    w->close();
  });

  // Thread, gear and polygon: OK keeps the entries (also after a warning);
  // Cancel and the close box discard them.
  struct Case {
    shell::EditorCommand handler;
    const char* box;
    // The text the box shows at first opening, and again once the entries have been discarded.
    const char* start;
    const char* typed;  // refused by the library
    const char* warning;
  };
  for (const Case& c : {Case{shell::EditorCommand::ThreadInformation, "Wiresize", "0.03125", "0",
                             "TPI, Pitch, Major Dia, or Percent cannot be Zero"},
                        Case{shell::EditorCommand::GearInformation, "Nteeth", "16", "0",
                             "Number of Teeth Must be Greater Than One"},
                        Case{shell::EditorCommand::Polygons, "StockDia", "1.0", "0",
                             "Stock Diameter or Across Flats cannot be Zero"}}) {
    // Drops the warnings recorded by the triangle runs and by earlier cases, so the count of one
    // below belongs to this run.
    prompter_.ClearCalls();
    const QString shown = RunCommand(c.handler, [&c](QWidget* w) {
      TypeInto(w, c.box, QString::fromLatin1(c.typed));
      Press(w, "Command3D1");
    });
    EXPECT_TRUE(shown.isEmpty()) << c.handler;
    const auto messages = Messages();
    // Stops before messages[0] is read from an empty list.
    ASSERT_EQ(messages.size(), 1u) << c.handler;
    EXPECT_EQ(messages[0].text, QString::fromLatin1(c.warning));
    EXPECT_EQ(messages[0].icon, shell::MessageIcon::Exclamation);
    EXPECT_EQ(messages[0].buttons, shell::MessageButtons::Ok);
    EXPECT_EQ(messages[0].caption, QStringLiteral("QUILLBEX 2018"));
    // Kept after the warning; then a report, and kept after it.
    report = RunCommand(c.handler, [&c](QWidget* w) {
      // The refused "0" has to come back; finding the starting text here would mean that the
      // warning discarded the entry.
      EXPECT_EQ(Text(w, c.box), QString::fromLatin1(c.typed)) << c.handler;
      TypeInto(w, c.box, QStringLiteral("12"));
      Press(w, "Command3D1");
    });
    EXPECT_FALSE(report.isEmpty()) << c.handler;
    RunCommand(c.handler, [&c](QWidget* w) {
      // Evaluated boxes show "12.0"; the number of teeth stays as typed.
      EXPECT_TRUE(QStringList({"12", "12.0"}).contains(Text(w, c.box))) << c.handler;
      // Cancel throws away the kept 12 too, so the next opening is back at the starting text and
      // not at the last accepted value.
      Press(w, "Command3D2");
    });
    RunCommand(c.handler, [&c](QWidget* w) {
      EXPECT_EQ(Text(w, c.box), QString::fromLatin1(c.start)) << c.handler << " after Cancel";
      TypeInto(w, c.box, QStringLiteral("3"));
      w->close();  // the close box
    });
    // processEvents does not reliably carry out deleteLater requests, so they are forced here. A
    // dialog waiting for deletion is then gone before the command runs again.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RunCommand(c.handler, [&c](QWidget* w) {
      EXPECT_EQ(Text(w, c.box), QString::fromLatin1(c.start)) << c.handler << " after close";
      Press(w, "Command3D2");
    });
  }
  shell::ClearOpeners();
}

TEST_F(LibraryReportWindows, ThreadDialogFollowsTheTypeAndPitch) {
  ThreadDataDialog form;
  shell::DialogDriver driver(&form);
  auto* type = Child<QComboBox>(&form, "Ttype");
  auto* cls = Child<QComboBox>(&form, "Class");
  EXPECT_FALSE(type->isEditable());
  EXPECT_FALSE(cls->isEditable());
  ASSERT_EQ(type->count(), 12);
  // The name is compared as Latin-1 bytes, with the o-umlaut written as \xf6, so the check does
  // not depend on the encoding of the source file.
  EXPECT_EQ(type->itemText(7).toLatin1(), QByteArray("L\xf6wenherz"));

  // TPI and pitch are reciprocals, each derived when the other is left: 1/13 = 0.07692308, and
  // below 1/0.05 = 20.
  Act(&form, driver, {"TPI=13"});
  EXPECT_EQ(Text(&form, "Pitch"), QStringLiteral("0.07692308"));
  Act(&form, driver, {"Pitch=0.05"});
  EXPECT_EQ(Text(&form, "TPI"), QStringLiteral("20.0"));
  // Zero has no reciprocal, so the pitch keeps its last value.
  Act(&form, driver, {"TPI=0"});
  EXPECT_EQ(Text(&form, "Pitch"), QStringLiteral("0.05"));
  // A refused value derives nothing and keeps the focus.
  Act(&form, driver, {"TPI=8+"});
  EXPECT_EQ(Text(&form, "Pitch"), QStringLiteral("0.05"));
  EXPECT_EQ(QApplication::focusWidget(), Child<QLineEdit>(&form, "TPI"));
  // A valid value has to replace "8+", because a refused box keeps the focus and the steps below
  // need to leave it.
  Act(&form, driver, {"TPI=8"});

  // Choosing in the list with the arrow keys changes nothing until the list
  // is left.
  type->setFocus();
  // The index changes while the list has the focus, so the old frame title must still stand on the
  // next line.
  type->setCurrentIndex(type->findText(QStringLiteral("American Standard Pipe Thread")));
  EXPECT_EQ(Child<QGroupBox>(&form, "ClassFrame")->title(), QStringLiteral("Thread Class"));
  // Entering TLE is just a way to leave the list; only then do the title, the sizes and the
  // derived values change.
  Act(&form, driver, {"TLE=1"});
  EXPECT_EQ(Child<QGroupBox>(&form, "ClassFrame")->title(),
            QStringLiteral("Standard Pipe Sizes"));
  EXPECT_EQ(cls->count(), 24);
  EXPECT_EQ(cls->currentText(), QStringLiteral("1/16"));
  // The first size, 1/16, brings 27 threads per inch, and 1/27 = 0.037037.
  EXPECT_EQ(Text(&form, "TPI"), QStringLiteral("27.0"));
  EXPECT_EQ(Text(&form, "Pitch"), QStringLiteral("0.037037"));
  EXPECT_FALSE(Child<QLineEdit>(&form, "majorDia")->isEnabled());
  struct Pipe {
    const char* size;
    const char* tpi;
    const char* pitch;
  };
  // The rows cover the different thread counts, among them the fractional one: 1/11.5 = 0.086957.
  // The "TLE=1" after each size leaves the class list so that the size takes effect.
  for (const Pipe& p : {Pipe{"1/8", "27.0", "0.037037"}, Pipe{"3/8", "18.0", "0.055556"},
                        Pipe{"3/4", "14.0", "0.071429"}, Pipe{"1-1/4", "11.5", "0.086957"},
                        Pipe{"2.0", "11.5", "0.086957"}, Pipe{"2-1/2", "8.0", "0.125"},
                        Pipe{"24 OD", "8.0", "0.125"}}) {
    Act(&form, driver, {std::string("Class=") + p.size, "TLE=1"});
    EXPECT_EQ(Text(&form, "TPI"), QString::fromLatin1(p.tpi)) << p.size;
    EXPECT_EQ(Text(&form, "Pitch"), QString::fromLatin1(p.pitch)) << p.size;
  }
  // Typing in a list picks the entry it begins with.
  type->setFocus();
  QTest::keyClicks(type, QStringLiteral("Me"));
  EXPECT_EQ(type->currentText(), QStringLiteral("Metric"));
  // Brings back the 24 pipe sizes, the state against which the popup check below is measured.
  Act(&form, driver, {"Ttype=American Standard Pipe Thread", "TLE=1"});
  // Opening the type's own drop-down is no leaving.
  type->setFocus();
  // The focus event is built by hand and sent directly, which reproduces an opening drop-down
  // without showing one.
  QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
  type->setCurrentIndex(type->findText(QStringLiteral("Acme thread")));
  QApplication::sendEvent(type, &popup);
  // Acme is already selected, yet the pipe sizes remain until the list is really left.
  EXPECT_EQ(cls->count(), 24);
  Act(&form, driver, {"TLE=1"});
  EXPECT_EQ(cls->count(), 3);
  EXPECT_EQ(cls->currentText(), QStringLiteral("Class 1"));
  EXPECT_FALSE(cls->isEnabled());
  EXPECT_TRUE(Child<QLineEdit>(&form, "majorDia")->isEnabled());
  EXPECT_EQ(Child<QGroupBox>(&form, "ClassFrame")->title(), QStringLiteral("Thread Class"));
  Act(&form, driver, {"Ttype=Metric", "TLE=1"});
  // Metric threads are entered by pitch, so the TPI box is locked. Whitworth must unlock it again
  // below.
  EXPECT_FALSE(Child<QLineEdit>(&form, "TPI")->isEnabled());
  Act(&form, driver, {"Ttype=Whitworth", "TLE=1"});
  EXPECT_TRUE(Child<QLineEdit>(&form, "TPI")->isEnabled());

  // The wire factor of each type, times the pitch 0.0625.
  struct Wire {
    const char* type;
    const char* wire;
  };
  // Fixes the pitch for the whole table. The first row then means a factor of about 0.5773, since
  // 0.0625 * 0.5773 = 0.0361.
  Act(&form, driver, {"Pitch=0.0625"});
  for (const Wire& w : {Wire{"American national Standard", "0.036084"},
                        Wire{"29 Deg Worm, 14 1/2 pres ang", "0.032278"},
                        Wire{"Whitworth", "0.035231"},
                        Wire{"American Standard Buttress 7/45 Deg", "0.037762"}}) {
    // Act gives CalcWire the focus before pressing it, so the type list is left and the new type
    // is in force when the wire size is worked out.
    Act(&form, driver, {std::string("Ttype=") + w.type, "CalcWire"});
    EXPECT_EQ(Text(&form, "Wiresize"), QString::fromLatin1(w.wire)) << w.type;
  }
}

TEST_F(LibraryReportWindows, PolygonFieldsFollowTheShape) {
  PolygonDialog form;
  shell::DialogDriver driver(&form);
  auto enabled = [&form](const char* name) { return Child<QWidget>(&form, name)->isEnabled(); };
  auto title = [&form](const char* frame) { return Child<QGroupBox>(&form, frame)->title(); };
  // Both fields enabled at the first opening.
  EXPECT_TRUE(enabled("StockDia"));
  EXPECT_TRUE(enabled("Flats"));
  Act(&form, driver, {"BN_sided"});
  EXPECT_EQ(title("StockDiaFrame"), QStringLiteral("Number of Sides"));
  EXPECT_EQ(title("FlatsFrame"), QStringLiteral("Length of Side"));
  // An N-sided shape needs both numbers, so the choice between stock and flats is locked and both
  // boxes stay open.
  EXPECT_FALSE(enabled("Bstock"));
  EXPECT_FALSE(enabled("Bflats"));
  EXPECT_TRUE(enabled("StockDia"));
  EXPECT_TRUE(enabled("Flats"));
  Act(&form, driver, {"Bsquare"});
  EXPECT_EQ(title("StockDiaFrame"), QStringLiteral("Stock Diameter"));
  EXPECT_EQ(title("FlatsFrame"), QStringLiteral("Distance Across Flats"));
  EXPECT_TRUE(enabled("Bstock"));
  EXPECT_TRUE(enabled("StockDia"));
  // Back on a fixed shape, the box of the known dimension alone is open. Stock is still the chosen
  // one here; Bflats below swaps the two.
  EXPECT_FALSE(enabled("Flats"));
  Act(&form, driver, {"Bflats"});
  EXPECT_FALSE(enabled("StockDia"));
  EXPECT_TRUE(enabled("Flats"));
}

TEST_F(LibraryReportWindows, GearPitchesAndPlainNumbers) {
  GearDialog form;
  shell::DialogDriver driver(&form);
  // The pitches convert through pi when a box is left: 3.141592654 / 8 = 0.392699, and below
  // 3.141592654 / 0.5 = 6.283185.
  Act(&form, driver, {"Dpitch=8"});
  EXPECT_EQ(Text(&form, "Cpitch"), QStringLiteral("0.392699"));
  Act(&form, driver, {"Cpitch=0.5"});
  EXPECT_EQ(Text(&form, "Dpitch"), QStringLiteral("6.283185"));
  Act(&form, driver, {"Cpitch=0.5*"});  // refused: nothing derived
  EXPECT_EQ(Text(&form, "Dpitch"), QStringLiteral("6.283185"));
  // Replaces the refused "0.5*", which would otherwise get in the way of the OK presses below.
  Act(&form, driver, {"Cpitch=0.5"});
  // A plain number that holds more is refused on OK, naming the field.
  for (const char* typed : {"16x", "1/2", "16 16x"}) {
    prompter_.ClearCalls();
    // The same dialog is used for every value and is never reopened, so its result is reset here;
    // Accepted could then come only from this press.
    form.setResult(QDialog::Rejected);
    Child<QLineEdit>(&form, "Nteeth")->setText(QString::fromLatin1(typed));
    // The focus is put in another box first, so finding it in Nteeth afterwards proves that the
    // refusal moved it there.
    Child<QLineEdit>(&form, "pressang")->setFocus();
    Press(&form, "Command3D1");
    EXPECT_EQ(form.result(), QDialog::Rejected) << typed;
    ASSERT_EQ(Messages().size(), 1u) << typed;
    EXPECT_TRUE(Messages()[0].text.contains(QStringLiteral("Number of Teeth"))) << typed;
    EXPECT_EQ(QApplication::focusWidget(), Child<QLineEdit>(&form, "Nteeth"));
  }
  // Spaces are ignored even between digits, so " 1 6 " is accepted and read as 16.
  Child<QLineEdit>(&form, "Nteeth")->setText(QStringLiteral(" 1 6 "));
  Press(&form, "Command3D1");
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.Arguments().teeth, 16.0f);
}

TEST_F(LibraryReportWindows, HelpButtonAndF1OpenTheTopic) {
  shell::RecordingHelpService help;
  // The service is a local object behind a global pointer, so the pointer must be reset before the
  // test returns, as the last line does.
  shell::SetHelpService(&help);
  struct Case {
    std::function<std::unique_ptr<QWidget>()> make;
    int topic;
  };
  for (const Case& c : {Case{[] { return std::make_unique<TriangleSolverDialog>(); }, 27},
                        Case{[] { return std::make_unique<ThreadDataDialog>(); }, 25},
                        Case{[] { return std::make_unique<GearDialog>(); }, 20},
                        Case{[] { return std::make_unique<PolygonDialog>(); }, 23}}) {
    auto w = c.make();
    shell::DialogDriver driver(w.get());
    // Empties the record for each dialog, so exactly two entries are expected: one from the button
    // and one from F1.
    help.topics.clear();
    Press(w.get(), "SSCommand1");
    QTest::keyClick(w.get(), Qt::Key_F1);
    EXPECT_EQ(help.topics, (std::vector<int>{c.topic, c.topic}));
  }
  shell::SetHelpService(nullptr);
}

// A library that cannot be loaded gives the binding's message and no report.
// Runs in a freshly started child process, where nothing is loaded yet.
TEST(LibraryReportMissing, TheBindingsMessageAndNoReport) {
  // This style starts the test program anew for the child. A plain fork would inherit a library
  // that an earlier test had already loaded, and the failure could not be provoked.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  QTemporaryDir empty;
  ASSERT_TRUE(empty.isValid());
  const std::string folder = empty.path().toStdString();
  // The child reports through its exit code: 1 if a results window opened or the messages are not
  // exactly two, 2 if the second is not marked critical, 0 otherwise. It asks for the report
  // twice, so a failed load must give its message again on the next try; that second text goes to
  // stderr, where the pattern is matched.
  EXPECT_EXIT(
      {
        ::setenv("QBX_PROGRAM_DIR", folder.c_str(), 1);
        shell::ScriptedPrompter prompter;
        shell::SetPrompter(&prompter);
        TriangleSolverDialog form;
        Child<QLineEdit>(&form, "Side_A")->setText(QStringLiteral("3"));
        Child<QLineEdit>(&form, "Side_B")->setText(QStringLiteral("4"));
        Child<QLineEdit>(&form, "Side_C")->setText(QStringLiteral("5"));
        bool results = false;
        WhenModal([&results](QWidget* w) {
          // Reached only if a modal window opens. It is closed so the child cannot hang, and the
          // flag turns the run into exit code 1.
          results = true;
          w->close();
        });
        for (int run = 0; run < 2; ++run) ShowLibraryOutcome(form);
        QTest::qWait(50);
        const auto messages = prompter.CallsOf(Kind::Message);
        if (results || messages.size() != 2) std::exit(1);
        if (messages[1].icon != shell::MessageIcon::Critical) std::exit(2);
        std::fputs(messages[1].text.toLocal8Bit().constData(), stderr);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "libQbxlib32\\.so could not be loaded");
}

}  // namespace
}  // namespace qbx::calculators
