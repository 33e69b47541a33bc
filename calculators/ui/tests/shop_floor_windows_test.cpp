// The second set of calculator dialogs offscreen: typed, left, refused,
// computed and reported as a machinist uses them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calculators/core/circle_calculators.h"
#include "calculators/ui/angle_dialogs.h"
#include "calculators/ui/calculator_dialog.h"
#include "calculators/ui/circle_dialogs.h"
#include "calculators/ui/drill_dialogs.h"
#include "calculators/ui/stock_dialogs.h"
#include "shell/core/command_registry.h"
#include "shell/core/help_service.h"
#include "shell/core/program_state.h"
#include "shell/ui/prompter.h"
#include "calculators/ui/tests/calculator_test_support.h"
#include "shell/ui/tests/window_test_support.h"
#include "shell/ui/results_form.h"

namespace qbx::calculators {
namespace {

using shell::testing::Child;
using testing::ExpectHelpTopics;
using testing::ShowActive;
using testing::Text;
using testing::TypeAndLeave;
using shell::testing::WhenModal;
using Kind = shell::ScriptedPrompter::Kind;




// Replaces the message boxes with a scripted prompter and starts and ends each test in inch units,
// since both settings are global. The prompter is unhooked in TearDown because it dies with the
// fixture.
class ShopFloorWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    shell::SetPrompter(&prompter_);
    shell::Program().MetricUnits = false;
  }
  void TearDown() override {
    shell::SetPrompter(nullptr);
    shell::Program().MetricUnits = false;
  }
  std::vector<QString> Messages() const {
    std::vector<QString> texts;
    for (const auto& call : prompter_.CallsOf(Kind::Message)) texts.push_back(call.text);
    return texts;
  }
  shell::ScriptedPrompter prompter_;
};

TEST_F(ShopFloorWindows, ThreePointCircleRefusesALineAndStaysOpen) {
  ThreePointCircleDialog form;
  ShowActive(&form);
  TypeAndLeave(&form, "P2X", QStringLiteral("0"));
  TypeAndLeave(&form, "P2Y", QStringLiteral("0"));
  // The 7 is a marker: if the refused OK stored any result of its own, the check for 7 below would
  // fail.
  form.setResult(7);  // whatever an earlier showing left
  QTest::mouseClick(Child<QPushButton>(&form, "Bok"), Qt::LeftButton);
  EXPECT_EQ(Messages(), std::vector<QString>{QString::fromLatin1(kCollinearMessage)});
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.result(), 7);
  EXPECT_TRUE(Text(&form, "Lresults").isEmpty());
  // Moving the second point off the line makes the three points a circle, so the same button now
  // accepts and closes.
  TypeAndLeave(&form, "P2Y", QStringLiteral("1"));
  QTest::mouseClick(Child<QPushButton>(&form, "Bok"), Qt::LeftButton);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // The expected line is 30 characters long with its line end, so the tail of the report is
  // compared as a whole. 6.283185 is 2 x pi, the circumference for a radius of 1.
  EXPECT_EQ(form.Report().substr(form.Report().size() - 30), "Circle Permimeter = 6.283185\r\n");
}

TEST_F(ShopFloorWindows, ChordEnablesThePairSolvesAndRefuses) {
  CircularChordDialog form;
  ShowActive(&form);
  // Joins the names of the enabled boxes in a fixed order, so one string comparison shows both the
  // pair that is open and that the other three are closed.
  auto enabled = [&form] {
    std::string on;
    for (const char* name : {"EdA", "EdR", "EdL", "EdC", "EdH"}) {
      if (Child<QLineEdit>(&form, name)->isEnabled()) on += name;
    }
    return on;
  };
  EXPECT_EQ(enabled(), "EdREdH");
  Child<QComboBox>(&form, "Combo1")->setCurrentIndex(1);  // R & C
  EXPECT_EQ(enabled(), "EdREdC");
  TypeAndLeave(&form, "EdR", QStringLiteral("5"));
  TypeAndLeave(&form, "EdC", QStringLiteral("8"));
  QTest::mouseClick(Child<QPushButton>(&form, "SSCommand3"), Qt::LeftButton);
  // With radius 5 and chord 8 the chord lies sqrt(25 - 16) = 3 from the centre, so its height is 5
  // - 3 = 2. The arc is 5 x 2 x asin(4 / 5) = 9.27295.
  EXPECT_EQ(Text(&form, "EdH"), QStringLiteral("2.0"));
  EXPECT_EQ(Text(&form, "EdL"), QStringLiteral("9.27295"));
  TypeAndLeave(&form, "EdC", QStringLiteral("12"));  // longer than the diameter
  QTest::mouseClick(Child<QPushButton>(&form, "SSCommand3"), Qt::LeftButton);
  EXPECT_EQ(Messages(), std::vector<QString>{QString::fromLatin1(kChordSegmentMessage)});
  // A refused input keeps the results of the last good calculation.
  EXPECT_EQ(Text(&form, "EdH"), QStringLiteral("2.0"));
  // A box left empty is filled with zero, so it does not stay blank.
  TypeAndLeave(&form, "EdR", QString());
  EXPECT_EQ(Text(&form, "EdR"), QStringLiteral("0.0"));
}

TEST_F(ShopFloorWindows, UnitDependentDialogsInInchAndMetric) {
  // One row of expected values per unit system; the typed inputs are the same in both passes.
  struct Case {
    bool metric;
    const char* finish;   // TurningFinishDialog with f 0.1, r 0.8
    const char* message;  // the center drill's refusal of a 20 hole
    const char* perFoot;  // the taper's per-foot row after leaving a diameter
  };
  // The finish in inches is 1000000 x 0.1 x 0.1 / (32 x 0.8) = 390.625, and the metric value is
  // that divided by 25.4. The hole limits convert the other way: 0.025 x 25.4 = 0.635 and 0.75 x
  // 25.4 = 19.05. A hole of 20 is above both upper limits.
  for (const Case& c : {Case{false, "390.625", "Hole Size Must be from 0.025 (#00) to 0.75", "3.0"},
                        Case{true, "15.378937", "Hole Size Must be from 0.635 (#00) to 19.05", ""}}) {
    // The units are set before the dialogs are constructed, so captions and limits chosen at that
    // moment follow them too.
    shell::Program().MetricUnits = c.metric;
    // The prompter is shared by both passes, and each expects exactly one message.
    prompter_.ClearCalls();
    TurningFinishDialog finish;
    ShowActive(&finish);
    TypeAndLeave(&finish, "Ipr", QStringLiteral("0.1"));
    TypeAndLeave(&finish, "Tlr", QStringLiteral("0.8"));
    EXPECT_EQ(Text(&finish, "Mi"), QString::fromLatin1(c.finish));
    CenterDrillDepthDialog center;
    ShowActive(&center);
    TypeAndLeave(&center, "DrillDia", QStringLiteral("20"));
    EXPECT_EQ(Messages(), std::vector<QString>{QString::fromLatin1(c.message)});
    TaperDialog taper;
    ShowActive(&taper);
    TypeAndLeave(&taper, "dia1", QStringLiteral("1.5"));
    EXPECT_EQ(Text(&taper, "Label4"), QString::fromLatin1(c.perFoot));
    // The second per-foot label is empty in metric and filled in inches, so its emptiness has to
    // equal the flag.
    EXPECT_EQ(Text(&taper, "Label5").isEmpty(), c.metric);
  }
}

TEST_F(ShopFloorWindows, CenterDrillListsUsableSizesAndComputesOnlyFromThem) {
  CenterDrillDepthDialog form;
  ShowActive(&form);
  TypeAndLeave(&form, "DrillDia", QStringLiteral("0.5"));
  auto* list = Child<QComboBox>(&form, "CBcdrill");
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->itemText(0), QStringLiteral("Drill  # 6 -- Body = 0.5 Tip = 0.21875"));
  // The list starts at drill 6, not at the first size, so a row number has to be offset by this
  // value to find the drill it stands for.
  EXPECT_EQ(form.FirstListedDrill(), 6);
  list->setCurrentIndex(1);
  QTest::mouseClick(Child<QPushButton>(&form, "Command1"), Qt::LeftButton);
  EXPECT_EQ(Text(&form, "Label2"), QStringLiteral("Depth     : -0.466506"));
  // A hole no size can cut leaves the list empty and computes nothing.
  TypeAndLeave(&form, "DrillDia", QStringLiteral("0.02"));
  EXPECT_EQ(list->count(), 0);
  QTest::mouseClick(Child<QPushButton>(&form, "Command1"), Qt::LeftButton);
  // With an empty list the button must leave the former depth standing.
  EXPECT_EQ(Text(&form, "Label2"), QStringLiteral("Depth     : -0.466506"));
  EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(ShopFloorWindows, ZeroLengthsAndAnglesAreReset) {
  TaperDialog taper;
  ShowActive(&taper);
  TypeAndLeave(&taper, "Olen", QStringLiteral("0"));
  EXPECT_EQ(Text(&taper, "Olen"), QStringLiteral("1.0"));
  ChamferDepthDialog chamfer;
  ShowActive(&chamfer);
  TypeAndLeave(&chamfer, "Incangle", QStringLiteral("0"));
  EXPECT_EQ(Text(&chamfer, "Incangle"), QStringLiteral("60.0"));
  // The depth is worked out again from the restored 60 degrees, not from the refused zero.
  EXPECT_EQ(Text(&chamfer, "Label4"), QStringLiteral("-0.541266"));
  CountersinkDialog sink;
  ShowActive(&sink);
  TypeAndLeave(&sink, "Ang", QStringLiteral("0"));
  EXPECT_EQ(Text(&sink, "Ang"), QStringLiteral("60.0"));
  // All three dialogs report to the same prompter, so the calls are in the order in which the
  // boxes were left. The countersink has its own wording and shows no icon.
  const auto calls = prompter_.CallsOf(Kind::Message);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].text, QStringLiteral("Length Cannot Be Zero"));
  EXPECT_EQ(calls[0].icon, shell::MessageIcon::Exclamation);
  EXPECT_EQ(calls[1].text, QStringLiteral("Angle Cannot Be Zero"));
  EXPECT_EQ(calls[2].text, QStringLiteral("Error, Angle Cannot be Zero"));
  EXPECT_EQ(calls[2].icon, shell::MessageIcon::None);
}

TEST_F(ShopFloorWindows, RefusedBoxComputesNothingAndNAIsShown) {
  BeltLengthDialog belt;
  ShowActive(&belt);
  TypeAndLeave(&belt, "Cdist", QStringLiteral("10"));
  EXPECT_EQ(Text(&belt, "Beltlength"), QStringLiteral("24.735"));
  // Supplies the answer to the message that the malformed "2+" brings up.
  prompter_.QueueMessage(shell::MessageAnswer::Ok);
  TypeAndLeave(&belt, "Cdist", QStringLiteral("2+"));
  EXPECT_EQ(Text(&belt, "Beltlength"), QStringLiteral("24.735"));  // not read as 2
  // Zero is a readable number, unlike "2+", so it is not refused: the calculation runs and shows
  // N/A, which the report repeats.
  TypeAndLeave(&belt, "Cdist", QStringLiteral("0"));
  EXPECT_EQ(Text(&belt, "Beltlength"), QStringLiteral("N/A"));
  EXPECT_NE(belt.Report().find("Belt Length    : N/A\r\n"), std::string::npos);
  DovetailDialog dove;
  ShowActive(&dove);
  TypeAndLeave(&dove, "Olen", QStringLiteral("0"));
  EXPECT_EQ(Text(&dove, "hangle"), QStringLiteral("N/A"));
  // The other option changes the captions, so the same boxes then ask for different dimensions.
  QTest::mouseClick(Child<QRadioButton>(&dove, "Option2"), Qt::LeftButton);
  EXPECT_EQ(Text(&dove, "Label11"), QStringLiteral("Width \"B\":"));
  EXPECT_EQ(Text(&dove, "Label1"), QStringLiteral("Dimension -Y-:"));
}

TEST_F(ShopFloorWindows, GageBlocksEscCalculatesAndListsTheRemainder) {
  GageBlockDialog form;
  ShowActive(&form);
  auto* height = Child<QLineEdit>(&form, "dia1");
  height->setFocus();
  // setText() does not leave the box, so the height is still pending when Esc arrives.
  height->setText(QStringLiteral("2.05"));
  // Esc closes a QDialog by default. Here it has to take in the pending height, calculate and
  // leave the window open.
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_TRUE(form.isVisible());
  auto* list = Child<QListWidget>(&form, "GBlist");
  // Three blocks and the remainder line: 0.1 + 0.95 + 1.0 = 2.05, which leaves 0.0.
  ASSERT_EQ(list->count(), 4);
  EXPECT_EQ(list->item(0)->text(), QStringLiteral("0.1"));
  EXPECT_EQ(list->item(3)->text(), QStringLiteral("Remainder = 0.0"));
  // The height is written back with four decimals, so the typed 2.05 becomes 2.0500.
  EXPECT_EQ(Text(&form, "dia1"), QStringLiteral("2.0500"));
  EXPECT_NE(form.Report().find("Block 3 = 1.0\r\n\r\n\r\nRemainder = 0.0\r\n"), std::string::npos);
}

TEST_F(ShopFloorWindows, TaperIsModelessAndASecondCommandBringsItBack) {
  // The registry of openers is global. It is emptied before registering, so that only the
  // calculators' openers are in it, and again at the end so that other tests do not inherit them.
  shell::ClearOpeners();
  RegisterCalculatorOpeners();
  const shell::Opener* opener = shell::FindOpener(shell::EditorCommand::TaperCalculations);
  ASSERT_NE(opener, nullptr);
  (*opener)();
  auto* taper = qobject_cast<TaperDialog*>(QApplication::activeWindow());
  QTRY_VERIFY(QApplication::activeWindow() != nullptr);
  taper = nullptr;
  // Goes through the top-level windows because the opener returns no pointer to the dialog it
  // shows.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* t = qobject_cast<TaperDialog*>(w); t && t->isVisible()) taper = t;
  }
  ASSERT_NE(taper, nullptr);
  EXPECT_FALSE(taper->isModal());
  (*opener)();
  // The opener has now run twice; counting the visible taper windows shows that the second run
  // reused the first window.
  int shown = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (qobject_cast<TaperDialog*>(w) && w->isVisible()) ++shown;
  }
  EXPECT_EQ(shown, 1);
  QString report;
  // The results form is modal and holds up the click that opens it. The handler must therefore be
  // in place before the click, and it has to close the form for the test to go on.
  WhenModal([&report](QWidget* results) {
    report = qobject_cast<shell::ResultsForm*>(results)->Text();
    results->close();
  });
  QTest::mouseClick(Child<QPushButton>(taper, "BOK"), Qt::LeftButton);
  QTRY_VERIFY(!report.isEmpty());
  // The text comes from the results form, so its lines end in a plain newline, where the dialogs'
  // own Report() uses a carriage return and newline.
  EXPECT_TRUE(report.startsWith(QStringLiteral("******** Taper Calculation *********\n")));
  taper->close();
  shell::ClearOpeners();
}

TEST_F(ShopFloorWindows, HelpButtonAndF1OpenEachTopic) {
  // Each row gives a factory, the name of the help button and the topic number. A factory is
  // passed instead of a dialog so that the helper decides when each window is created. Button
  // names differ between dialogs, and the two drill depth dialogs share topic 81.
  ExpectHelpTopics({
      {[] { return std::make_unique<ThreePointCircleDialog>(); }, "SSCommand1", 78},
      {[] { return std::make_unique<CircularChordDialog>(); }, "SSCommand2", 26},
      {[] { return std::make_unique<TruePositionDialog>(); }, "Command1", 83},
      {[] { return std::make_unique<TurningFinishDialog>(); }, "Command1", 84},
      {[] { return std::make_unique<DrillDepthDialog>(); }, "SSCommand1", 81},
      {[] { return std::make_unique<CenterDrillDepthDialog>(); }, "SSCommand1", 81},
      {[] { return std::make_unique<TaperDialog>(); }, "Command1", 10106},
      {[] { return std::make_unique<ChamferDepthDialog>(); }, "Command1", 10105},
      {[] { return std::make_unique<DovetailDialog>(); }, "Command1", 10100},
      {[] { return std::make_unique<GageBlockDialog>(); }, "Command1", 10103},
      {[] { return std::make_unique<BeltLengthDialog>(); }, "Command1", 10101},
      {[] { return std::make_unique<BarStockDialog>(); }, "Command1", 10108},
      {[] { return std::make_unique<CountersinkDialog>(); }, "Command1", 10107},
  });
}

}  // namespace
}  // namespace qbx::calculators
