// The calculator dialogs offscreen: typed, left, computed, reported.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "calculators/core/cusp_height.h"
#include "calculators/ui/angle_form.h"
#include "calculators/ui/calculator_dialog.h"
#include "calculators/ui/cuspcalc.h"
#include "calculators/ui/polarcalc.h"
#include "calculators/ui/sinebar.h"
#include "core/command_registry.h"
#include "ui/prompter.h"
#include "window_test_support.h"

namespace qbx::calculators {
namespace {

using shell::testing::Child;
using shell::testing::WhenModal;

// Types text into box and leaves it for next, as a user tabbing on.
void ShowActive(QWidget* dialog) {
  dialog->show();
  dialog->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
}

void TypeAndLeave(QWidget* dialog, const char* box, const QString& text, const char* next) {
  auto* field = Child<QLineEdit>(dialog, box);
  field->setFocus();
  field->selectAll();
  if (text.isEmpty()) field->del();
  QTest::keyClicks(field, text);
  Child<QLineEdit>(dialog, next)->setFocus();
  QApplication::processEvents();
}

QString Text(QWidget* dialog, const char* name) {
  if (auto* box = dialog->findChild<QLineEdit*>(QString::fromLatin1(name))) return box->text();
  return Child<QLabel>(dialog, name)->text();
}

class CalculatorWindows : public ::testing::Test {
 protected:
  void SetUp() override { shell::SetPrompter(&prompter_); }
  void TearDown() override { shell::SetPrompter(nullptr); }
  shell::ScriptedPrompter prompter_;
};

TEST_F(CalculatorWindows, AngleConvertsBothWaysAsBoxesAreLeft) {
  AngleForm form;
  ShowActive(&form);
  TypeAndLeave(&form, "Angle", QStringLiteral("30.5"), "Degrees");
  EXPECT_EQ(Text(&form, "Degrees"), QStringLiteral("30"));
  EXPECT_EQ(Text(&form, "Minutes"), QStringLiteral("30"));
  EXPECT_EQ(Text(&form, "Seconds"), QStringLiteral("0"));
  EXPECT_EQ(Text(&form, "Sine"), QStringLiteral("0.5075"));
  TypeAndLeave(&form, "Degrees", QStringLiteral("-30.5"), "Minutes");
  EXPECT_EQ(Text(&form, "Degrees"), QStringLiteral("-31"));
  EXPECT_EQ(Text(&form, "Angle"), QStringLiteral("-31.5"));
  TypeAndLeave(&form, "Angle", QStringLiteral("-0.5"), "Degrees");
  EXPECT_EQ(Text(&form, "Angle"), QStringLiteral("359.5"));
  EXPECT_EQ(Text(&form, "Degrees"), QStringLiteral("359"));
}

TEST_F(CalculatorWindows, RefusedBoxKeepsFocusAndComputesNothing) {
  AngleForm form;
  ShowActive(&form);
  TypeAndLeave(&form, "Angle", QStringLiteral("30.5"), "Degrees");
  prompter_.QueueMessage(shell::MessageAnswer::Ok);
  TypeAndLeave(&form, "Angle", QStringLiteral("2+"), "Degrees");
  EXPECT_EQ(Text(&form, "Angle"), QStringLiteral("2+"));
  EXPECT_EQ(Text(&form, "Degrees"), QStringLiteral("30"));  // not read as 2
  EXPECT_EQ(prompter_.CallsOf(shell::ScriptedPrompter::Kind::Message).size(), 1u);
}

TEST_F(CalculatorWindows, SineBarReturnInTheAngleComputesOnceAndReports) {
  shell::ClearOpeners();
  RegisterCalculatorOpeners();
  const shell::Opener* opener = shell::FindOpener("mnuSinebar_Click");
  ASSERT_NE(opener, nullptr);
  QString report;
  WhenModal([&report](QWidget* w) {
    ASSERT_EQ(w->objectName(), QStringLiteral("Sinebar"));
    auto* angle = Child<QLineEdit>(w, "DimA");
    angle->setFocus();
    angle->selectAll();
    QTest::keyClicks(angle, QStringLiteral("45"));
    WhenModal([&report](QWidget* results) {
      // The results window comes after OK.
      auto* text = results->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
      ASSERT_NE(text, nullptr);
      report = text->toPlainText();
      results->close();
    });
    QTest::keyClick(angle, Qt::Key_Return);
  });
  (*opener)();
  shell::ClearOpeners();
  EXPECT_EQ(report.toStdString(), std::string("***** Sine Bar Calculation *****\n\n"
                                   "Bar Length   (Dimension \"C\") = 5.0\n"
                                   "Angle        (Dimension \"A\") = 45.0\n"
                                   "Block Height (Dimension \"H\") = 3.535534\n"));  // one line break a line as shown
}

TEST_F(CalculatorWindows, CuspCalculatesAndRefusesAsAMachinistExpects) {
  cuspcalc form;
  ShowActive(&form);
  QTest::mouseClick(Child<QPushButton>(&form, "SSCommand3"), Qt::LeftButton);
  EXPECT_EQ(Text(&form, "EdH"), QStringLiteral("0.00125"));
  Child<QRadioButton>(&form, "bcusp")->setChecked(true);
  EXPECT_FALSE(Child<QLineEdit>(&form, "EdS")->isEnabled());
  TypeAndLeave(&form, "EdH", QStringLiteral("0.25"), "EdR");
  prompter_.QueueMessage(shell::MessageAnswer::Ok);
  QTest::mouseClick(Child<QPushButton>(&form, "SSCommand3"), Qt::LeftButton);
  const auto calls = prompter_.CallsOf(shell::ScriptedPrompter::Kind::Message);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, QString::fromLatin1(kCuspHeightMessage));
  EXPECT_EQ(calls[0].icon, shell::MessageIcon::None);
  // An emptied box is taken as 0.0.
  TypeAndLeave(&form, "EdR", QString(), "EdH");
  EXPECT_EQ(Text(&form, "EdR"), QStringLiteral("0.0"));
}

TEST_F(CalculatorWindows, PolarBothWays) {
  Polarcalc form;
  ShowActive(&form);
  TypeAndLeave(&form, "EdX", QStringLiteral("3"), "Edy");
  TypeAndLeave(&form, "Edy", QStringLiteral("4"), "EdA");
  EXPECT_EQ(Text(&form, "EdD"), QStringLiteral("5.0"));
  EXPECT_EQ(Text(&form, "EdA"), QStringLiteral("53.1301"));
  TypeAndLeave(&form, "EdA", QStringLiteral("30"), "EdD");
  TypeAndLeave(&form, "EdD", QStringLiteral("2"), "EdX");
  EXPECT_EQ(Text(&form, "EdX"), QStringLiteral("1.73205"));
  EXPECT_EQ(Text(&form, "Edy"), QStringLiteral("1.0"));
}

}  // namespace
}  // namespace qbx::calculators
