// The lathe peck drilling, ellipse, thread milling and thread cycle dialogs
// offscreen: the run and its refusals, the close box, the handlers of the
// thread dialogs' boxes and buttons.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "shell/core/command_registry.h"
#include "shell/core/help_service.h"
#include "shell/core/program_state.h"
#include "generators/ui/cutting_dialogs.h"
#include "generators/ui/ellipse_dialog.h"
#include "generators/ui/generator_openers.h"
#include "generators/ui/hole_dialogs.h"
#include "generators/ui/lathe_drill_dialog.h"
#include "generators/ui/thread_cycle_dialog.h"
#include "generators/ui/thread_mill_dialog.h"
#include "platform/toolpath/toolpath_file.h"
#include "shell/ui/prompter.h"
#include "shell/ui/results_form.h"
#include "generators/tests/generator_window_fixture.h"
#include "shell/ui/tests/window_test_support.h"

namespace qbx::generators {
namespace {

namespace fs = std::filesystem;
using shell::testing::Child;
using shell::testing::WhenModal;
using shell::testing::WhenModalAnswer;

// Drives each dialog the way a user would: fields are filled through Leave or typed keys, buttons
// are clicked, and the outcome is read back from the prompter's messages, the post counter and the
// text of the tool path file. These three are shared fixture state, so the tests that loop over
// several dialogs reset them per case before counting. Modal windows block the call that opens
// them, so their handlers are installed before that call. The checks rest on the dialogs' default
// values: the expected first lines, restored texts and metric replacements change when a default
// does.
class MotionWindows : public testing::GeneratorWindowFixture {};

// Runs each dialog twice without closing it in between: first with one bad value, then with the
// default put back. The second run shows that a refusal leaves the dialog usable, not just that it
// stops the write.
TEST_F(MotionWindows, EachRunWritesThenPostsAndRefusesBadValuesWithTheDialogOpen) {
  struct Case {
    const char* name;
    // A factory instead of a ready dialog, so each dialog is built inside the loop, after the
    // file, prompter and counter were reset, and is destroyed before the next case starts.
    std::function<GeneratorDialog*()> make;
    const char* ok;
    const char* field;
    const char* bad;
    // The first record written from the dialog's untouched defaults; a changed default in the
    // dialog shows up here.
    const char* firstLine;
    const char* message;
  };
  const Case cases[] = {
      {"lathe", [] { return new LathePeckDrillingDialog; }, "Bok", "Mdepth", "0", " 0  0.1 0.0 0.0 0.005\r\n",
       "The minimum depth of peck must be above 0"},
      {"ellipse", [] { return new EllipseDialog; }, "BOK", "Anginc", "0", " 0  1.75 0.0 0.1 7.5\r\n",
       "The angular increment must be above 0"},
      {"thread mill", [] { return new ThreadMillDialog; }, "Bok", "Zclear", "-1", " 0  0.0 0.0 0.1 5.0\r\n",
       "The clearance plane must be above the -Z- of the first thread"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each accepted run overwrites this file, so the marker is written again per case. Without it
    // the "unchanged" check below would compare against the previous dialog's tool path.
    std::ofstream(kFile, std::ios::binary) << "old\r\n";
    prompter_ = shell::ScriptedPrompter();
    posts_ = 0;
    std::unique_ptr<GeneratorDialog> dialog(c.make());
    dialog->show();
    QApplication::processEvents();
    auto* box = Child<QLineEdit>(dialog.get(), c.field);
    // The default is read from the box instead of being repeated in the table, so the second run
    // uses exactly what the dialog offered.
    const QString good = box->text();
    Leave(box, c.bad);
    Child<QPushButton>(dialog.get(), c.ok)->click();
    // An assertion that stops the test, because the next line indexes the first message.
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], c.message);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(posts_, 0);
    // The refusal has to come before the file is opened for writing; a run that truncated first
    // and checked later would lose the marker.
    EXPECT_EQ(Text(), "old\r\n");

    Leave(box, good);
    Child<QPushButton>(dialog.get(), c.ok)->click();
    EXPECT_EQ(posts_, 1);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(Text().starts_with(c.firstLine)) << Text().substr(0, 40);
    // The end line proves that the path was written to its end and not only started.
    EXPECT_TRUE(Text().ends_with("-999.0\r\n"));
  }
}

// Each field's domain at Ok, reached by Return in the field itself: the
// field's message, the focus on it, nothing written and no post window.
TEST_F(MotionWindows, FieldDomainsAreRefusedOnReturnInTheField) {
  // One refusal: an optional preparing step, then the field that is typed into. The preparation is
  // for domains that depend on another control.
  struct Case {
    std::function<GeneratorDialog*()> make;
    const char* before;  // a field left first, "name=text", or empty
    const char* field;
    const char* typed;
    const char* message;
  };
  const auto ellipse = [] { return new EllipseDialog; };
  const auto thread = [] { return new ThreadMillDialog; };
  const auto lathe = [] { return new LathePeckDrillingDialog; };
  // Some limits are relative. With StartAng at 270 the end angle may run from above 270 to 630, so
  // 90 is refused although it is an ordinary angle. The zero distances of the grid and linear
  // patterns are refused only because their defaults ask for more than one hole.
  const Case cases[] = {
      {ellipse, "", "TD", "-0.5", "Tool Diameter must be greater than 0"},
      {ellipse, "", "Feed", "0", "Feed must be greater than 0"},
      {ellipse, "StartAng=270", "EndAng", "90",
       "End Angle must be above the Start Angle and not more than 360 degrees above it"},
      {thread, "", "Tdia", "-0.5", "Tool Diameter must be greater than 0"},
      {thread, "Cbinternal", "Tdia", "0", "Tool Diameter must be greater than 0"},
      {thread, "", "Pitch", "0", "Thread Pitch must be greater than 0"},
      {thread, "", "nthrds", "0", "Number of Threads must be at least 1"},
      {thread, "", "Feed", "-5", "Feed Rate must be greater than 0"},
      {lathe, "", "EZ", "2", "Ending -Z- Position must be below the Starting -Z- Position"},
      {lathe, "", "dfeed", "0", "Feedrate must be greater than 0"},
      {lathe, "", "Drilld", "0", "Drill Diameter must not be 0"},
      {[] { return new BoltCircleDrillingDialog; }, "", "Nholes", "0", "Number of Holes must be at least 1"},
      {[] { return new BoltCircleDrillingDialog; }, "", "BC_Dia", "0", "Bolt Circle Diameter must be greater than 0"},
      {[] { return new GridDrillingDialog; }, "", "Distbetcol", "0",
       "Distance Between Columns must not be 0 with more than one hole"},
      {[] { return new LinearDrillingDialog; }, "", "xend", "0",
       "The End Point must not be the Start Point with more than one hole"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + "=" + c.typed);
    std::ofstream(kFile, std::ios::binary) << "old\r\n";
    prompter_ = shell::ScriptedPrompter();
    posts_ = 0;
    std::unique_ptr<GeneratorDialog> dialog(c.make());
    dialog->show();
    // Keyboard focus exists only in the active window, so without this the focus check at the end
    // of the case would find no focused widget.
    QApplication::setActiveWindow(dialog.get());
    QApplication::processEvents();
    const std::string before = c.before;
    // The preparing step has two forms. "StartAng=270" splits at index 8 into the field StartAng
    // and the text 270; a name without an equals sign, such as Cbinternal, is a button to click.
    if (before.find('=') != std::string::npos) {
      const auto eq = before.find('=');
      Leave(Child<QLineEdit>(dialog.get(), before.substr(0, eq).c_str()),
            QString::fromStdString(before.substr(eq + 1)));
    } else if (!before.empty()) {
      Child<QAbstractButton>(dialog.get(), before.c_str())->click();
    }
    auto* box = Child<QLineEdit>(dialog.get(), c.field);
    box->setFocus();
    // The default text is selected so that the typed keys replace it instead of being added to it.
    box->selectAll();
    QTest::keyClicks(box, QString::fromLatin1(c.typed));
    // Return is pressed while the field still has the focus, so the typed text must reach the
    // check without the field having been left first.
    QTest::keyClick(box, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], c.message);
    EXPECT_TRUE(dialog->isVisible());
    // The focus must be on the refused field, so the user can correct the value straight away.
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(posts_, 0);
    EXPECT_EQ(Text(), "old\r\n");
  }
}

// Covers both kinds of opener. The lathe dialog is modeless, so its opener returns while it is
// open and a fresh dialog comes each time; the others are modal, and their openers return only
// after the dialog was closed.
TEST_F(MotionWindows, CloseBoxCancelsAndReopensWithTheDefaults) {
  RegisterGeneratorOpeners();
  (*shell::FindOpener(shell::EditorCommand::LatheDrilling))();
  QApplication::processEvents();
  // The opener hands back no dialog, so it is picked up as the active window; the cast gives null
  // if another window came to the front.
  auto* lathe = qobject_cast<LathePeckDrillingDialog*>(QApplication::activeWindow());
  ASSERT_NE(lathe, nullptr);
  EXPECT_EQ(lathe->windowTitle(), "Lathe Peck Drilling");
  Leave(Child<QLineEdit>(lathe, "peck"), "0.5");
  lathe->setResult(QDialog::Accepted);  // as an earlier OK left it
  lathe->close();
  // A new QDialog already has the result Rejected, so this check means something only because
  // Accepted was set just before.
  EXPECT_EQ(lathe->result(), QDialog::Rejected);
  QApplication::processEvents();
  // A deferred delete is delivered explicitly here, so the closed dialog is gone before the opener
  // runs again. The old pointer must not be used from here until it is assigned anew.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  (*shell::FindOpener(shell::EditorCommand::LatheDrilling))();
  QApplication::processEvents();
  lathe = qobject_cast<LathePeckDrillingDialog*>(QApplication::activeWindow());
  ASSERT_NE(lathe, nullptr);
  // The 0.5 typed before closing is gone and the default is back, unlike the thread milling dialog
  // below, which keeps its text.
  EXPECT_EQ(Child<QLineEdit>(lathe, "peck")->text(), "0.75");
  EXPECT_EQ(Child<QGroupBox>(lathe, "PeckRFrame")->title(), "Peck Reduction Factor (%)");
  lathe->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // The modal ones: Cancel keeps the texts for the next opening.
  auto answer = WhenModalAnswer([](QWidget* w) {
    EXPECT_EQ(w->objectName(), "tmillform");
    // The text is set without leaving the field, so the next opening must show it as it stands,
    // 0.1, even though the dialog was cancelled.
    Child<QLineEdit>(w, "Pitch")->setText("0.1");
    Child<QPushButton>(w, "Bcancel")->click();
  });
  (*shell::FindOpener(shell::EditorCommand::ThreadMilling))();
  EXPECT_EQ(*answer, QDialog::Rejected);
  WhenModal([](QWidget* w) {
    EXPECT_EQ(Child<QLineEdit>(w, "Pitch")->text(), "0.1");
    Child<QPushButton>(w, "Bcancel")->click();
  });
  (*shell::FindOpener(shell::EditorCommand::ThreadMilling))();
  for (shell::EditorCommand key :
       {shell::EditorCommand::EllipseGenerator, shell::EditorCommand::ThreadCycleGenerator}) {
    // Escape has to end a modal dialog as Cancel does; otherwise the opener on the next line would
    // not return.
    answer = WhenModalAnswer([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    (*shell::FindOpener(key))();
    EXPECT_EQ(*answer, QDialog::Rejected) << key;
  }
}

// The number of threads goes through the expression evaluation and is then cut to a whole number,
// not rounded: 5.7 becomes 5.0, and 2*3.5 becomes 7.0.
TEST_F(MotionWindows, ThreadMillBoxesAndTheWholeNumberOfThreads) {
  auto form = Shown<ThreadMillDialog>();
  EXPECT_EQ(form->windowTitle(), "Thread Milling");
  auto* internal = Child<QCheckBox>(form.get(), "Cbinternal");
  auto* frame = Child<QGroupBox>(form.get(), "MadFrame");
  EXPECT_EQ(frame->title(), "Major Diameter");
  internal->click();
  EXPECT_EQ(frame->title(), "Minor Diameter");
  internal->click();
  EXPECT_EQ(frame->title(), "Major Diameter");
  auto* threads = Child<QLineEdit>(form.get(), "nthrds");
  Leave(threads, "5.7");
  EXPECT_EQ(threads->text(), "5.0");
  Leave(threads, "2*3.5");
  EXPECT_EQ(threads->text(), "7.0");
  Leave(threads, "5");
  // Two runs with no change mill the same thread; the box is not touched.
  Child<QPushButton>(form.get(), "Bok")->click();
  const std::string first = Text();
  EXPECT_TRUE(Child<QCheckBox>(form.get(), "Cbcw")->isChecked());
  // The accepted run hid the form, so it is shown again; the second run works on the same object
  // with whatever state the first one left.
  form->show();
  Child<QPushButton>(form.get(), "Bok")->click();
  EXPECT_EQ(Text(), first);
  EXPECT_EQ(posts_, 2);
}

// The dialog says which hand the path cuts as the boxes change, and the path
// written agrees: going down, a right-hand helix turns clockwise.
TEST_F(MotionWindows, ThreadMillShowsTheHandItCuts) {
  auto form = Shown<ThreadMillDialog>();
  auto* internal = Child<QCheckBox>(form.get(), "Cbinternal");
  auto* clockwise = Child<QCheckBox>(form.get(), "Cbcw");
  auto* hand = Child<QLabel>(form.get(), "HandLabel");
  // The hand is right when both boxes agree and left when they differ. From the form's initial
  // state each row changes just one box, so the handler of either box alone must update the label.
  const struct {
    bool internal, clockwise;
    const char* hand;
  } cases[] = {
      {true, true, "Right-hand thread"},
      {false, true, "Left-hand thread"},
      {false, false, "Right-hand thread"},
      {true, false, "Left-hand thread"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hand);
    // The box is clicked only when its state differs, so the change goes through the same handler
    // as a user's click.
    if (internal->isChecked() != c.internal) internal->click();
    if (clockwise->isChecked() != c.clockwise) clockwise->click();
    EXPECT_EQ(hand->text(), c.hand);
    form->show();
    Child<QPushButton>(form.get(), "Bok")->click();
    // The turn of the helix from its second and third records at depth:
    // negative cross product, clockwise seen from above.
    std::vector<std::array<double, 3>> helix;
    std::istringstream lines(Text());
    std::string line;
    // Four points are enough, since the turn is taken from the second and third.
    while (std::getline(lines, line) && helix.size() < 4) {
      std::istringstream in(line);
      int code = 0;
      double x = 0, y = 0, z = 0;
      // Keeps feed records below Z 0 and skips the header, the moves above the work and lines that
      // do not parse as a code with three numbers.
      if (in >> code >> x >> y >> z && code == 1 && z < 0) helix.push_back({x, y, z});
    }
    ASSERT_GE(helix.size(), 3u);
    // Taken between the two positions as seen from X0 Y0, which the helix circles. Going from (1,
    // 0) to (0, -1) gives 1 * -1 - 0 * 0 = -1, which is clockwise.
    const double cross = helix[1][0] * helix[2][1] - helix[1][1] * helix[2][0];
    EXPECT_EQ(cross < 0, std::string(c.hand) == "Right-hand thread");
  }
}

// With metric units every form offers millimetres: the clearance 2.0 as the
// drilling parameters offer it, and tools, steps and feeds in millimetres;
// back in inches the inch values return.
TEST_F(MotionWindows, MetricFormsOfferMetricFirstValues) {
  // One field with the texts it must offer in each unit. The texts are compared as strings, so the
  // number of decimals counts too: 1.5000 is not 1.5.
  struct Case {
    std::function<QDialog*()> make;
    const char* field;
    const char* inch;
    const char* mm;
  };
  // The metric values are round sizes of their own, not conversions: 0.1 inch would be 2.54 mm,
  // but 2.0 is offered, and a 0.5 inch tool would be 12.7 mm, but 12.0 is offered.
  const Case cases[] = {
      {[] { return new CircularPocketDialog; }, "Zclear", "0.1", "2.0"},
      {[] { return new CircularPocketDialog; }, "Tdia", "0.5", "12.0"},
      {[] { return new MillPocketDialog; }, "Zclear", "0.1", "2.0"},
      {[] { return new MillPocketDialog; }, "Stepover", "0.375", "8.0"},
      {[] { return new SplineCuttingDialog; }, "Zclear", "0.1", "2.0"},
      {[] { return new SplineCuttingDialog; }, "Feed", "5.0", "125.0"},
      {[] { return new EllipseDialog; }, "Zclear", "0.1", "2.0"},
      {[] { return new EllipseDialog; }, "TD", "0.5", "12.0"},
      {[] { return new ThreadMillDialog; }, "Zclear", "0.1", "2.0"},
      {[] { return new ThreadMillDialog; }, "Pitch", "0.0625", "1.5"},
      {[] { return new LathePeckDrillingDialog; }, "ZC", "0.1", "2.0"},
      {[] { return new LathePeckDrillingDialog; }, "dfeed", "0.005", "0.12"},
      {[] { return new MillFacingDialog; }, "Zclear", "0.1", "2.0"},
      {[] { return new MillFacingDialog; }, "Sclear", "0.1", "2.0"},
      {[] { return new MillFacingDialog; }, "edtd", "1.5000", "40.0"},
      {[] { return new ThreadCycleDialog; }, "edxclear", "0.1", "2.0"},
      {[] { return new ThreadCycleDialog; }, "edleadin", "0.1", "2.0"},
      {[] { return new ThreadCycleDialog; }, "edpitch", "0.06250", "1.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    std::unique_ptr<QDialog> dialog(c.make());
    // The unit is switched after the dialog was built, so the values have to be chosen when it is
    // shown, not in its constructor.
    shell::Program().MetricUnits = true;
    dialog->show();
    // The object name is printed because several dialogs have a field called Zclear, and the trace
    // alone would not tell them apart.
    EXPECT_EQ(Child<QLineEdit>(dialog.get(), c.field)->text(), c.mm) << dialog->objectName().toStdString();
    dialog->hide();
    // Switching back on the same dialog shows that the metric values do not stick; it also leaves
    // inches set for the next case.
    shell::Program().MetricUnits = false;
    dialog->show();
    EXPECT_EQ(Child<QLineEdit>(dialog.get(), c.field)->text(), c.inch) << dialog->objectName().toStdString();
    dialog->hide();
  }
}

// Walks through the cycle list first, then the thread type with its two calculating buttons. The
// expected texts depend on the order, because the selections and fields carry over from one step
// to the next.
TEST_F(MotionWindows, ThreadCycleListsOptionsAndButtons) {
  auto form = Shown<ThreadCycleDialog>();
  EXPECT_EQ(form->windowTitle(), "Thread Cycle Generator");
  auto* cycle = Child<QComboBox>(form.get(), "Cycletype");
  auto* single = Child<QComboBox>(form.get(), "Slinetype");
  auto* label11 = Child<QLabel>(form.get(), "Label11");
  auto* on = Child<QLineEdit>(form.get(), "edchON");
  auto* off = Child<QLineEdit>(form.get(), "edchOFF");
  EXPECT_EQ(cycle->count(), 4);
  EXPECT_EQ(form->CycleIndex(), 0);
  EXPECT_FALSE(single->isEnabled());
  EXPECT_FALSE(Child<QLabel>(form.get(), "Label19")->isEnabled());
  EXPECT_EQ(label11->text(), "Major Diameter at Face:");

  struct Row {
    int index;
    bool singleLine, spring, passes;
    const char *on, *off;
  };
  // Index 0 comes last because it is already selected at the start: choosing it first would change
  // nothing and run no handler.
  for (const Row r : {Row{1, true, false, false, "M76", "M77"}, Row{2, true, false, false, "M23", "M24"},
                      Row{3, false, false, true, "", ""}, Row{0, false, true, true, "M76", "M77"}}) {
    SCOPED_TRACE(r.index);
    // A marker that each selection must overwrite, so a handler that did not run cannot pass on
    // the texts of the previous row. Index 3 has to clear it.
    on->setText("typed");
    cycle->setCurrentIndex(r.index);
    EXPECT_EQ(single->isEnabled(), r.singleLine);
    EXPECT_EQ(Child<QLabel>(form.get(), "Label19")->isEnabled(), r.singleLine);
    EXPECT_EQ(Child<QLineEdit>(form.get(), "edspass")->isEnabled(), r.spring);
    EXPECT_EQ(Child<QLabel>(form.get(), "Label14")->isEnabled(), r.spring);
    EXPECT_EQ(Child<QLineEdit>(form.get(), "edMPD")->isEnabled(), r.passes);
    EXPECT_EQ(Child<QLineEdit>(form.get(), "edLPD")->isEnabled(), r.passes);
    EXPECT_EQ(Child<QLabel>(form.get(), "Label15")->isEnabled(), r.passes);
    EXPECT_EQ(on->text(), r.on);
    EXPECT_EQ(off->text(), r.off);
  }
  // Typed text selects no entry and changes nothing.
  cycle->setCurrentIndex(2);
  // M99 differs from the M23 that entry 2 fills in, so a handler that ran again on typed text
  // would be noticed.
  on->setText("M99");
  cycle->lineEdit()->selectAll();
  QTest::keyClicks(cycle->lineEdit(), "Okuma");
  EXPECT_EQ(form->CycleIndex(), -1);
  EXPECT_EQ(on->text(), "M99");
  EXPECT_TRUE(single->isEnabled());
  // Puts a listed entry back, since the typed text left the index at -1.
  cycle->setCurrentIndex(0);

  // Thread type, depth and pipe taper.
  auto* depth = Child<QLineEdit>(form.get(), "edtdepth");
  auto* taper = Child<QLineEdit>(form.get(), "edtangle");
  Child<QRadioButton>(form.get(), "Option1")->click();
  EXPECT_EQ(label11->text(), "Major Diameter:");
  Child<QPushButton>(form.get(), "Command3")->click();
  EXPECT_EQ(depth->text(), "0.0383");
  Child<QPushButton>(form.get(), "Command4")->click();
  EXPECT_EQ(taper->text(), "-1.7833");
  Child<QRadioButton>(form.get(), "Option2")->click();
  EXPECT_EQ(label11->text(), "Bore Diameter:");
  EXPECT_FALSE(Child<QRadioButton>(form.get(), "Option1")->isChecked());
  // The pitch is unchanged, yet the depth goes from 0.0383 to 0.0338, so it depends on the thread
  // type chosen; the taper below keeps its size and changes its sign.
  Child<QPushButton>(form.get(), "Command3")->click();
  EXPECT_EQ(depth->text(), "0.0338");
  Child<QPushButton>(form.get(), "Command4")->click();
  EXPECT_EQ(taper->text(), "1.7833");
  // The taper guard: 90 or more is no taper, negatives stay.
  Leave(taper, "95");
  EXPECT_EQ(taper->text(), "0.0");
  Leave(taper, "-120");
  EXPECT_EQ(taper->text(), "-120.0");
}

// Refusals come first, then an accepted run in inches and one in millimetres on the same form.
// Each bad value is replaced by a good one before the next step, so a refusal has a single cause.
TEST_F(MotionWindows, ThreadCycleOkShowsTheTextOrRefuses) {
  auto form = Shown<ThreadCycleDialog>();
  // A clearance that does not clear the crest: a message, no results window.
  auto* clear = Child<QLineEdit>(form.get(), "edxclear");
  Leave(clear, "0");
  Child<QPushButton>(form.get(), "BOK")->click();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_TRUE(form->isVisible());
  Leave(clear, "0.1");
  // Out of their domains: the field's message, the focus on it.
  const struct {
    const char* field;
    const char* typed;
    const char* good;
    const char* message;
  } domains[] = {
      {"edpitch", "0", "0.0625", "Thread Pitch must be greater than 0"},
      {"edFPD", "0.05", "0.012", "First Pass Depth must not be above the Thread Depth"},
      {"edendz", "0", "-1.25", "End -Z- must not be the same as Start -Z-"},
  };
  for (const auto& d : domains) {
    auto* box = Child<QLineEdit>(form.get(), d.field);
    Leave(box, d.typed);
    Child<QPushButton>(form.get(), "BOK")->click();
    // The prompter is not reset in this loop, so messages pile up and the newest one is the one to
    // compare.
    EXPECT_EQ(Messages().back(), d.message);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), box) << d.field;
    Leave(box, d.good);
  }
  QString shown;
  // The handler is installed before the click because the results window is modal and the click
  // returns only after it was closed; the text is copied out before that.
  WhenModal([&shown](QWidget* w) {
    ASSERT_EQ(w->objectName(), "ResultsForm");
    shown = qobject_cast<shell::ResultsForm*>(w)->Text();
    w->close();
  });
  Child<QPushButton>(form.get(), "BOK")->click();
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->result(), QDialog::Accepted);
  // The sixth line of the text. X.9234 is the diameter of 1.0 less twice the depth, 1.0 - 2 *
  // 0.0383, and Q120 is the first pass of 0.012 inch counted in steps of 0.0001.
  EXPECT_EQ(shown.split(QRegularExpression("\r?\n"))[5], "G76 X.9234 Z-1.25 K.0383 Q120 F.0625");
  EXPECT_EQ(Text(), "old\r\n");  // no tool path, no post window
  EXPECT_EQ(posts_, 0);
  // Metric: the Q words in 0.001 mm.
  shell::Program().MetricUnits = true;
  form->show();
  // The pitch's caption says the unit the number is in.
  QString pitchCaption;
  for (const QLabel* label : form->findChildren<QLabel*>()) {
    // The caption is found through its buddy, the field it belongs to, so the check does not
    // depend on the label's own name.
    if (label->buddy() == Child<QLineEdit>(form.get(), "edpitch")) pitchCaption = label->text();
  }
  EXPECT_EQ(pitchCaption, QStringLiteral("Thread Pitch (mm):"));
  // 0.03 mm in steps of 0.001 is 30; the inch scale would give 300, which the search for Q30
  // followed by a space and F does not accept.
  Leave(Child<QLineEdit>(form.get(), "edFPD"), "0.03");
  WhenModal([&shown](QWidget* w) {
    shown = qobject_cast<shell::ResultsForm*>(w)->Text();
    w->close();
  });
  Child<QPushButton>(form.get(), "BOK")->click();
  EXPECT_TRUE(shown.contains(" Q30 F")) << shown.toStdString();
}

}  // namespace
}  // namespace qbx::generators
