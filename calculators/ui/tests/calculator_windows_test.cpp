// The calculator dialogs offscreen: typed, left, computed, reported.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "calculators/core/cusp_height.h"
#include "calculators/ui/angle_conversion_dialog.h"
#include "calculators/ui/expression_calculator_dialog.h"
#include "calculators/ui/unit_conversion_dialog.h"
#include "calculators/ui/calculator_dialog.h"
#include "calculators/ui/fractal_window.h"
#include "calculators/ui/gear_dialog.h"
#include "calculators/ui/thread_data_dialog.h"
#include "calculators/ui/speed_feed_calculator.h"
#include "shell/core/help_service.h"
#include "shell/core/program_state.h"
#include "shell/ui/printer_service.h"
#include <QTemporaryDir>
#include <complex>
#include <functional>
#include "shell/core/palette.h"
#include <memory>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QMenuBar>
#include "calculators/ui/cusp_height_dialog.h"
#include "calculators/ui/polar_conversion_dialog.h"
#include "calculators/ui/sine_bar_dialog.h"
#include "shell/core/command_registry.h"
#include "shell/core/library_binding.h"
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
using shell::testing::WhenModalAnswer;




// Installs a scripted prompter for each test, so messages are recorded in prompter_, where a test
// can count them and read their text. The prompter is a global pointer, so TearDown has to clear
// it before the fixture and its member are destroyed.
class CalculatorWindows : public ::testing::Test {
 protected:
  void SetUp() override { shell::SetPrompter(&prompter_); }
  void TearDown() override { shell::SetPrompter(nullptr); }
  shell::ScriptedPrompter prompter_;
};

TEST_F(CalculatorWindows, AngleConvertsBothWaysAsBoxesAreLeft) {
  AngleConversionDialog form;
  ShowActive(&form);
  TypeAndLeave(&form, "Angle", QStringLiteral("30.5"), "Degrees");
  EXPECT_EQ(Text(&form, "Degrees"), QStringLiteral("30"));
  EXPECT_EQ(Text(&form, "Minutes"), QStringLiteral("30"));
  EXPECT_EQ(Text(&form, "Seconds"), QStringLiteral("0"));
  EXPECT_EQ(Text(&form, "Sine"), QStringLiteral("0.5075"));
  // The degrees box holds whole numbers, so -30.5 becomes -31. The 30 minutes left from the first
  // entry then extend the angle away from zero: 31 + 30/60 = 31.5, hence -31.5 and not -30.5.
  TypeAndLeave(&form, "Degrees", QStringLiteral("-30.5"), "Minutes");
  EXPECT_EQ(Text(&form, "Degrees"), QStringLiteral("-31"));
  EXPECT_EQ(Text(&form, "Angle"), QStringLiteral("-31.5"));
  // A negative angle typed as a decimal is brought up by a full turn, -0.5 + 360 = 359.5, whereas
  // the -31.5 derived from the degrees box above stayed negative.
  TypeAndLeave(&form, "Angle", QStringLiteral("-0.5"), "Degrees");
  EXPECT_EQ(Text(&form, "Angle"), QStringLiteral("359.5"));
  EXPECT_EQ(Text(&form, "Degrees"), QStringLiteral("359"));
}

// A typed number comes back as typed: Tab to the next box (written from the
// typed one), then Return or a click on Ok, recomputes nothing from the
// rounded text of that box.
TEST_F(CalculatorWindows, TypedNumbersSurviveTabThenReturnOrOk) {
  struct Case {
    const char* how;
    bool click;
  };
  // Ends the entry in one of two ways. Return goes to the widget that has the focus, because Tab
  // has already moved it away from the typed box; the click goes to the button named by ok, which
  // differs between the dialogs.
  const auto finish = [](QWidget* form, bool click, const char* ok) {
    if (click) {
      QTest::mouseClick(Child<QPushButton>(form, ok), Qt::LeftButton);
    } else {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QApplication::processEvents();
  };
  shell::lib::Setdgr(6);  // the reports' decimals as the program starts with
  for (const Case& c : {Case{"Return", false}, Case{"Ok", true}}) {
    SCOPED_TRACE(c.how);
    {
      ThreadDataDialog form;
      ShowActive(&form);
      TypeAndLeave(&form, "majorDia", QStringLiteral("0.25"));
      TypeAndLeave(&form, "TPI", QStringLiteral("28"));  // Tab to the pitch written from it
      EXPECT_EQ(QApplication::focusWidget(), Child<QLineEdit>(&form, "Pitch"));
      finish(&form, c.click, "Command3D1");
      EXPECT_EQ(Text(&form, "TPI"), QStringLiteral("28.0"));
      // 1/28 is 0.0357142857, shown rounded as 0.03571429. Going back from that text would give
      // 1/0.03571429 = 27.999997, so the report line below would no longer read 28.000000 if the
      // pitch box had been taken as the input.
      EXPECT_EQ(Text(&form, "Pitch"), QStringLiteral("0.03571429"));
      const std::string report = form.MakeReport().text;
      EXPECT_NE(report.find("Threads Per Inch ....................... 28.000000"), std::string::npos)
          << report;
    }
    {
      GearDialog form;
      ShowActive(&form);
      TypeAndLeave(&form, "Dpitch", QStringLiteral("10"));  // Tab: the known pitch follows
      TypeAndLeave(&form, "Nteeth", QStringLiteral("20"));
      TypeAndLeave(&form, "pressang", QStringLiteral("20"), "Cpitch");
      finish(&form, c.click, "Command3D1");
      // The focus ended in the Cpitch box, but nothing was typed there, so the diametral pitch
      // must still be the known one.
      EXPECT_TRUE(Child<QRadioButton>(&form, "Diameteral")->isChecked());
      EXPECT_EQ(Text(&form, "Dpitch"), QStringLiteral("10.0"));
      const std::string report = form.MakeReport().text;
      // With a diametral pitch of 10 and 20 teeth the pitch diameter is 20/10 = 2 and the outside
      // diameter (20 + 2)/10 = 2.2. Both would drift if the 10 were derived again from the rounded
      // circular pitch.
      for (const char* line : {"Diametral Pitch ........................ 10.000000",
                               "Pitch Diameter .........................  2.000000",
                               "Outside Diameter .......................  2.200000"}) {
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
      }
    }
    {
      AngleConversionDialog form;
      ShowActive(&form);
      TypeAndLeave(&form, "Angle", QStringLiteral("12.3456"));  // Tab to the degrees
      EXPECT_EQ(QApplication::focusWidget(), Child<QLineEdit>(&form, "Degrees"));
      finish(&form, c.click, "SSCommand1");
      // 12.3456 degrees is 12 degrees, 20 minutes and 44.16 seconds. Return or Ok with the focus
      // in the untouched degrees box must not rebuild the angle from those parts.
      EXPECT_EQ(Text(&form, "Angle"), QStringLiteral("12.3456"));
      EXPECT_NE(form.Report().find("Angle in Decimal = 12.3456\r\n"), std::string::npos)
          << form.Report();
    }
  }
}

// A refused entry here leaves the derived boxes as they were, unlike in the unit conversion
// window, where it is converted from its leading number.
TEST_F(CalculatorWindows, RefusedBoxKeepsFocusAndComputesNothing) {
  AngleConversionDialog form;
  ShowActive(&form);
  TypeAndLeave(&form, "Angle", QStringLiteral("30.5"), "Degrees");
  // Queued before the box is left, because the message comes up while TypeAndLeave is still
  // running.
  prompter_.QueueMessage(shell::MessageAnswer::Ok);
  TypeAndLeave(&form, "Angle", QStringLiteral("2+"), "Degrees");
  EXPECT_EQ(Text(&form, "Angle"), QStringLiteral("2+"));
  EXPECT_EQ(Text(&form, "Degrees"), QStringLiteral("30"));  // not read as 2
  EXPECT_EQ(prompter_.CallsOf(shell::ScriptedPrompter::Kind::Message).size(), 1u);
}

TEST_F(CalculatorWindows, SineBarReturnInTheAngleComputesOnceAndReports) {
  // The openers are kept in a global table, so the test starts from an empty one and empties it
  // again when done.
  shell::ClearOpeners();
  RegisterCalculatorOpeners();
  const shell::Opener* opener = shell::FindOpener(shell::EditorCommand::SineBar);
  ASSERT_NE(opener, nullptr);
  QString report;
  // Armed before the opener runs, because the opener does not return until the modal windows are
  // done. For the same reason the handler arms the one for the results window before it presses
  // Return, and report is filled by the time the call comes back.
  WhenModal([&report](QWidget* w) {
    ASSERT_EQ(w->objectName(), QStringLiteral("Sinebar"));
    auto* angle = Child<QLineEdit>(w, "DimA");
    angle->setFocus();
    angle->selectAll();
    QTest::keyClicks(angle, QStringLiteral("45"));
    WhenModal([&report](QWidget* results) {
      // The results window comes after OK.
      auto* form = qobject_cast<shell::ResultsForm*>(results);
      ASSERT_NE(form, nullptr);
      report = form->Text();
      results->close();
    });
    QTest::keyClick(angle, Qt::Key_Return);
  });
  (*opener)();
  shell::ClearOpeners();
  // The block height is 5 x sin 45 = 3.535534. The typed angle is reported although the box was
  // never left by Tab, so Return itself has to take it in.
  EXPECT_EQ(report.toStdString(), std::string("***** Sine Bar Calculation *****\n\n"
                                   "Bar Length   (Dimension \"C\") = 5.0\n"
                                   "Angle        (Dimension \"A\") = 45.0\n"
                                   "Block Height (Dimension \"H\") = 3.535534\n"));  // one line break a line as shown
}

TEST_F(CalculatorWindows, CuspCalculatesAndRefusesAsAMachinistExpects) {
  CuspHeightDialog form;
  ShowActive(&form);
  // Calculates from the untouched starting values, without any box having been left.
  QTest::mouseClick(Child<QPushButton>(&form, "SSCommand3"), Qt::LeftButton);
  EXPECT_EQ(Text(&form, "EdH"), QStringLiteral("0.00125"));
  Child<QRadioButton>(&form, "bcusp")->setChecked(true);
  // With bcusp chosen the height becomes an input and the stepover the unknown, so its box takes
  // no typing.
  EXPECT_FALSE(Child<QLineEdit>(&form, "EdS")->isEnabled());
  // A height of 0.25 is as large as the starting tool radius of 0.25, which the calculation
  // refuses with a message.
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
  PolarConversionDialog form;
  ShowActive(&form);
  // A 3-4-5 triangle: the distance is 5 and the angle is atan(4/3) = 53.1301 degrees.
  TypeAndLeave(&form, "EdX", QStringLiteral("3"), "Edy");
  TypeAndLeave(&form, "Edy", QStringLiteral("4"), "EdA");
  EXPECT_EQ(Text(&form, "EdD"), QStringLiteral("5.0"));
  EXPECT_EQ(Text(&form, "EdA"), QStringLiteral("53.1301"));
  // Leaving the angle box already converts once, with the old distance of 5. The checks wait until
  // the distance is 2 as well: 2 x cos 30 = 1.73205 and 2 x sin 30 = 1.
  TypeAndLeave(&form, "EdA", QStringLiteral("30"), "EdD");
  TypeAndLeave(&form, "EdD", QStringLiteral("2"), "EdX");
  EXPECT_EQ(Text(&form, "EdX"), QStringLiteral("1.73205"));
  EXPECT_EQ(Text(&form, "Edy"), QStringLiteral("1.0"));
}

TEST_F(CalculatorWindows, ExpressionCalculatorShowsValueOrSplitMessage) {
  ExpressionCalculatorDialog form;
  ShowActive(&form);
  auto* expression = Child<QLineEdit>(&form, "Text1");
  auto* calc = Child<QPushButton>(&form, "Command3D1");
  struct Case {
    const char* expression;
    const char* result;
  };
  // 2+3*4 gives 14 only when the multiplication binds tighter (left to right it would be 20), 1/3
  // only when whole numbers divide as reals, and -2 needs a leading sign. The order matters too:
  // the last result, -2.0, is what the failing expression below must leave in place.
  for (const Case& c : {Case{"2+3*4", "14.0"}, Case{"1/3", "0.333333"}, Case{"pi", "3.141593"},
                        Case{"-2", "-2.0"}}) {
    expression->setText(QString::fromLatin1(c.expression));
    QTest::mouseClick(calc, Qt::LeftButton);
    EXPECT_EQ(Text(&form, "Text2"), QString::fromLatin1(c.result)) << c.expression;
  }
  prompter_.QueueMessage(shell::MessageAnswer::Ok);
  expression->setText(QStringLiteral("2+*3"));
  QTest::mouseClick(calc, Qt::LeftButton);
  EXPECT_EQ(Text(&form, "Text2"), QStringLiteral("-2.0"));  // kept
  const auto calls = prompter_.CallsOf(shell::ScriptedPrompter::Kind::Message);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(calls[0].text.startsWith(QStringLiteral("Error in expression\n\n")));
  EXPECT_TRUE(calls[0].text.contains(QStringLiteral(">>"))) << calls[0].text.toStdString();
  // Empty: nothing happens. Copy with an empty result leaves the clipboard empty.
  expression->clear();
  QTest::mouseClick(calc, Qt::LeftButton);
  // The count covers the whole test, so 1 is still the earlier error and the empty expression
  // added no message.
  EXPECT_EQ(prompter_.CallsOf(shell::ScriptedPrompter::Kind::Message).size(), 1u);
  // Seeds the clipboard, so that finding it empty proves Copy wrote to it instead of leaving it
  // alone.
  QGuiApplication::clipboard()->setText(QStringLiteral("old"));
  Child<QLineEdit>(&form, "Text2")->clear();
  QTest::mouseClick(Child<QPushButton>(&form, "Command3D2"), Qt::LeftButton);
  EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
  Child<QLineEdit>(&form, "Text2")->setText(QStringLiteral("14.0"));
  QTest::mouseClick(Child<QPushButton>(&form, "Command3D2"), Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("14.0"));
}

TEST_F(CalculatorWindows, UnitConversionsFollowTheSelectedType) {
  UnitConversionDialog form;
  ShowActive(&form);
  auto* type = Child<QComboBox>(&form, "Ctype");
  EXPECT_EQ(type->count(), 8);
  EXPECT_EQ(Child<QGroupBox>(&form, "Text1Frame")->title(), QStringLiteral("Inch"));
  TypeAndLeave(&form, "Text1", QStringLiteral("1"), "Text2");
  EXPECT_EQ(Text(&form, "Text2"), QStringLiteral("25.4"));
  type->setCurrentIndex(5);
  EXPECT_EQ(Child<QGroupBox>(&form, "Text2Frame")->title(), QStringLiteral("Celsius"));
  // Choosing another type changes the captions only; the numbers wait until a box is left.
  EXPECT_EQ(Text(&form, "Text2"), QStringLiteral("25.4"));  // nothing recomputed
  TypeAndLeave(&form, "Text1", QString(), "Text2");
  EXPECT_EQ(Text(&form, "Text1"), QStringLiteral("0.0"));
  // The emptied box counts as 0, and (0 - 32)/1.8 is -17.7777778. The expected last digit is 9
  // because the nearest 32-bit float is 17.7777786, which rounds to 17.777779 at six decimals.
  EXPECT_EQ(Text(&form, "Text2"), QStringLiteral("-17.777779"));
  // A refused entry converts as the number it begins with (none: 0), so the
  // other box never keeps a number of another conversion.
  type->setCurrentIndex(0);
  TypeAndLeave(&form, "Text1", QStringLiteral("abc"), "Text2");
  EXPECT_EQ(prompter_.CallsOf(shell::ScriptedPrompter::Kind::Message).size(), 1u);
  // The box still held -17.777779 from the temperature conversion, so 0.0 shows that the refused
  // entry did rewrite it.
  EXPECT_EQ(Text(&form, "Text2"), QStringLiteral("0.0"));
}

TEST_F(CalculatorWindows, SpeedFeedInBothUnitsAndTurning) {
  struct Case {
    bool metric;
    const char* fpmCaption;
    const char* rpm;
  };
  for (const Case& c : {Case{false, "FPM", "381.971863"}, Case{true, "M/min", "31830.988614"}}) {
    // The unit choice is global program state, so it is set before the form is built, and each
    // unit gets a form of its own.
    shell::Program().MetricUnits = c.metric;
    SpeedFeedCalculator form;
    ShowActive(&form);
    EXPECT_EQ(Child<QGroupBox>(&form, "fpmFrame")->title(), QString::fromLatin1(c.fpmCaption));
    TypeAndLeave(&form, "fpm", QStringLiteral("100"), "cutlen");
    // With the starting diameter of 1 the inch speed is 100 x 12 / (pi x 1) = 381.97 and the
    // metric one 100 x 1000 / (pi x 1) = 31830.99, both rounded here.
    EXPECT_EQ(Text(&form, "rpm"), QString::fromLatin1(c.rpm));
    EXPECT_EQ(Text(&form, "Nteeth"), QStringLiteral("4.0"));
  }
  // Back to inches for the turning half and for the tests that run after this one.
  shell::Program().MetricUnits = false;
  SpeedFeedCalculator form;
  ShowActive(&form);
  TypeAndLeave(&form, "fpm", QStringLiteral("100"), "cutlen");
  Child<QRadioButton>(&form, "Bturning")->setChecked(true);
  // Turning works with a single cutting edge, so choosing it replaces the 4.0 teeth seen above.
  EXPECT_EQ(Text(&form, "Nteeth"), QStringLiteral("1.0"));
  EXPECT_EQ(Text(&form, "ChipLoad"), QStringLiteral("0.016"));
  EXPECT_FALSE(Child<QLabel>(&form, "Label3")->isVisible());
  EXPECT_EQ(Child<QGroupBox>(&form, "ToolDiaFrame")->title(), QStringLiteral("Turned Diameter"));
  const std::string report = form.Report();
  EXPECT_NE(report.find("Turned Diameter   : 1.0\r\n"), std::string::npos);
  // A check for absence: it means something only as long as this string is spelled exactly as the
  // report spells it.
  EXPECT_EQ(report.find("Chip Thining"), std::string::npos);
}

// 120 m/min typed, then Tab through the RPM written from it: the speed stays
// 120.0, not the inverse of the RPM read back through a 32-bit float.
TEST_F(CalculatorWindows, SpeedStaysAsTypedWhenTheDerivedRpmIsTabbedThrough) {
  shell::Program().MetricUnits = true;
  SpeedFeedCalculator form;
  ShowActive(&form);
  TypeAndLeave(&form, "ToolDia", QStringLiteral("10"), "fpm");
  // 120 x 1000 / (pi x 10) writes about 3819.72 into the RPM box, which then gets the focus
  // without being edited.
  TypeAndLeave(&form, "fpm", QStringLiteral("120"), "rpm");
  Child<QLineEdit>(&form, "cutlen")->setFocus();  // the RPM box left untouched
  QApplication::processEvents();
  // Reset ahead of the checks, so the global unit choice is back to inches however they turn out.
  shell::Program().MetricUnits = false;
  EXPECT_EQ(Text(&form, "fpm"), QStringLiteral("120.0"));
  EXPECT_NE(form.Report().find("FPM                : 120.0\r\n"), std::string::npos) << form.Report();
}

TEST_F(CalculatorWindows, FractalResizeBurstLeavesOneJobThatFinishesAtTheLastSize) {
  FractalWindow window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Showing the window may already have started jobs, so the count is taken as a baseline after it
  // is exposed.
  const int started = window.JobsStarted();
  for (int i = 0; i < 20; ++i) {
    window.resize(220 + i * 3, 210 + i * 2);
    QApplication::processEvents();
  }
  // Read back from the window instead of taken from the loop's last step, 277 x 248, so the test
  // does not depend on the size being granted exactly.
  const QSize last = window.size();
  QTRY_VERIFY_WITH_TIMEOUT(window.PicturesCompleted() >= 1, 20000);
  // Still drawing after a finished picture: the window goes on with another pass until it is
  // cancelled or closed.
  EXPECT_TRUE(window.Drawing());
  // Twenty resizes may start one job each, with two to spare; a burst that started several jobs
  // per resize would exceed this.
  EXPECT_LE(window.JobsStarted() - started, 22);
  EXPECT_EQ(window.size(), last);
  // The image is one column wider than the picture size, so code that indexes it must not treat
  // the two widths as equal.
  EXPECT_EQ(window.Picture().width(), window.PictureSize().width() + 1);
  // Cancel hides the window and ends the drawing; showing it starts anew.
  window.findChild<QAction*>(QStringLiteral("mnucancel"))->trigger();
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(window.Drawing());
  window.show();
  EXPECT_TRUE(window.Drawing());
  // Checked before the event loop runs again, so the new drawing has to stand at its first column
  // and not carry on where the cancelled one stopped.
  EXPECT_EQ(window.NextColumn(), 0);
  window.close();
  EXPECT_FALSE(window.Drawing());
}

// The results window of a report, closed after action ran on it.
void WhenResults(std::function<void(QWidget*)> action) {
  // The handler runs after this function has returned, so action is captured by copy; a reference
  // would dangle.
  WhenModal([action](QWidget* results) {
    ASSERT_EQ(results->objectName(), QStringLiteral("ResultsForm"));
    action(results);
    results->close();
  });
}

TEST_F(CalculatorWindows, ReportsLeaveByCopyAllAndByPrint) {
  shell::ClearOpeners();
  RegisterCalculatorOpeners();
  // Cusp: OK right away calculates first, so the report holds the height of
  // the typed stepover (0.05^2 / (8 x 0.25)); Copy All takes it whole.
  WhenModal([](QWidget* w) {
    WhenResults([](QWidget* results) {
      QTest::mouseClick(Child<QPushButton>(results, "Command3D2"), Qt::LeftButton);
    });
    QTest::mouseClick(Child<QPushButton>(w, "SSCommand1"), Qt::LeftButton);
  });
  (*shell::FindOpener(shell::EditorCommand::CuspHeight))();
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QStringLiteral("***** Cusp Height / Cutter Stepover Calculation *****\n\n"
                           "Tool Radius      = 0.25\nCutter Stepover  = 0.05\n"
                           "Cusp Height      = 0.00125\n"));

  // Polar: printed to the PDF printer service.
  QTemporaryDir dir;
  const QString pdf = dir.filePath("polar.pdf");
  // useService is declared after service and dir, so it is destroyed first: the override ends
  // while the service still exists, and the PDF's folder goes last.
  shell::PdfPrinterService service(pdf);
  shell::PrinterServiceOverride useService(service);
  // Answers the print dialog with a default request, so printing needs no user.
  prompter_.QueuePrintDialog(shell::PrintRequest{});
  WhenModal([](QWidget* w) {
    TypeAndLeave(w, "EdX", QStringLiteral("3"), "Edy");
    TypeAndLeave(w, "Edy", QStringLiteral("4"), "EdA");
    WhenResults([](QWidget* results) {
      QTest::mouseClick(Child<QPushButton>(results, "Command3D4"), Qt::LeftButton);
    });
    QTest::mouseClick(Child<QPushButton>(w, "SSCommand1"), Qt::LeftButton);
  });
  (*shell::FindOpener(shell::EditorCommand::XyPolar))();
  const QString printed = shell::testing::PdfText(pdf);
  // Looked up one by one, so the check does not depend on how the text taken from the PDF breaks
  // its lines.
  for (const char* line : {"X/Y - Polar Conversions", "-X-      = 3.0", "-Y-      = 4.0",
                           "Angle    = 53.1301", "Distance = 5.0"}) {
    EXPECT_TRUE(printed.contains(QString::fromLatin1(line))) << line << "\n"
                                                             << printed.toStdString();
  }
  shell::ClearOpeners();
}

// Shows each dialog twice. The first showing gets a 7 typed in and is closed by its close box,
// which must count as a rejection and bring no report; the second must start from the original
// text, which proves the 7 was not kept.
TEST_F(CalculatorWindows, CloseBoxCancelsAndDiscardsWhereItShould) {
  shell::ClearOpeners();
  RegisterCalculatorOpeners();
  struct Case {
    shell::EditorCommand handler;
    const char* form;
    const char* box;
    const char* start;
  };
  for (const Case& c :
       {Case{shell::EditorCommand::AngleConversions, "AngleForm", "Angle", "0.0"},
        Case{shell::EditorCommand::CuspHeight, "cuspcalc", "EdR", "0.25"},
        Case{shell::EditorCommand::XyPolar, "Polarcalc", "EdX", "0.0"},
        Case{shell::EditorCommand::SpeedFeedCalculator, "SFCALCFORM", "fpm", "100.0"}}) {
    bool reported = false;
    auto answer = WhenModalAnswer([&c, &reported](QWidget* w) {
      EXPECT_EQ(w->objectName(), QString::fromLatin1(c.form));
      Child<QLineEdit>(w, c.box)->setText(QStringLiteral("7"));
      // Waits for any modal window that follows the closing; reported turns true only if that is
      // the results window.
      WhenModal([&reported](QWidget* other) {
        reported = other->objectName() == QStringLiteral("ResultsForm");
        other->close();
      });
      w->close();  // the close box
    });
    (*shell::FindOpener(c.handler))();
    QApplication::processEvents();
    // processEvents does not carry out deferred deletes, so they are sent explicitly. A dialog
    // released with deleteLater is then really gone before the second showing.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(reported) << c.form;
    EXPECT_EQ(*answer, QDialog::Rejected) << c.form;
    QString again;
    WhenModal([&c, &again](QWidget* w) {
      again = Child<QLineEdit>(w, c.box)->text();
      // Escape ends the second showing; without it the opener below would not return.
      QTest::keyClick(w, Qt::Key_Escape);
    });
    (*shell::FindOpener(c.handler))();
    EXPECT_EQ(again, QString::fromLatin1(c.start)) << c.form;
  }
  shell::ClearOpeners();
}

TEST_F(CalculatorWindows, HelpButtonAndF1OpenTheDialogsTopic) {
  // Each case passes a factory, not a finished dialog, so the dialog is built while the recording
  // help service is installed and destroyed before the next case starts.
  ExpectHelpTopics({
      {[] { return std::make_unique<AngleConversionDialog>(); }, "SSCommand3", 48},
      {[] { return std::make_unique<SineBarDialog>(); }, "Command1", 57},
      {[] { return std::make_unique<CuspHeightDialog>(); }, "SSCommand2", 77},
      {[] { return std::make_unique<PolarConversionDialog>(); }, "SSCommand2", 66},
      {[] { return std::make_unique<ExpressionCalculatorDialog>(); }, "SSCommand1", 12},
      {[] { return std::make_unique<UnitConversionDialog>(); }, "Command2", 52},
      {[] { return std::make_unique<SpeedFeedCalculator>(); }, "SSCommand1", 22},
  });
}

// Escape counts of chosen pixels, read back from the window's picture,
// against the set's textbook iteration z <- z^2 + c in complex numbers.
TEST_F(CalculatorWindows, FractalPixelsShowTheEscapeCountColours) {
  FractalWindow window;
  window.resize(300, 260);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTRY_VERIFY_WITH_TIMEOUT(window.PicturesCompleted() >= 1, 20000);
  // The largest x sampled below is 199, so once the next column is past 200 the current pass has
  // covered each sampled column too.
  QTRY_VERIFY_WITH_TIMEOUT(window.NextColumn() > 200, 20000);
  window.CancelDrawing();  // keeps the picture as drawn
  const QSize size = window.PictureSize();
  // Built from the window's own picture size, so a pixel maps to the same point of the plane here
  // as in the drawing.
  const MandelbrotPicture geometry(size.width(), size.height());
  // Grabs the canvas as painted, so the painting is tested along with the computed colours.
  const QImage shown = window.findChild<QWidget*>(QStringLiteral("FractalCanvas"))->grab().toImage();
  for (const QPoint p : {QPoint(0, 0), QPoint(40, 60), QPoint(120, size.height() / 2),
                         QPoint(160, size.height() / 2), QPoint(199, 20), QPoint(150, 100)}) {
    const std::complex<double> c(geometry.ColumnX(p.x()), geometry.RowY(p.y()));
    std::complex<double> z = 0;
    int n = 0;
    // std::norm is the squared magnitude, so 4.0 stands for a distance of 2 from the origin. For c
    // = 2 the first step gives z = 2, whose norm of 4 ends the loop with n = 1; for c = 0 the
    // value never grows and n stops at 512.
    while (std::norm(z) < 4.0 && n < 512) {
      z = z * z + c;
      ++n;
    }
    // Sixteen colours repeat over the counts: 1 and 17 look alike, and a point that reaches the
    // limit gets colour 512 % 16 = 0.
    const shell::Rgb expected = shell::PaletteColor(n % 16);
    const QColor pixel = shown.pixelColor(p);
    EXPECT_EQ(pixel, QColor(expected.red, expected.green, expected.blue))
        << p.x() << "," << p.y() << " count " << n;
  }
}

}  // namespace
}  // namespace qbx::calculators
