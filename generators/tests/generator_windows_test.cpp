// The generator dialogs offscreen: the run's order and its refusals, the
// drilling parameters, derived fields at OK, the close box, the point grid.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "shell/core/command_registry.h"
#include "shell/core/help_service.h"
#include "shell/core/program_state.h"
#include "generators/ui/cutting_dialogs.h"
#include "generators/ui/drilling_parameters_dialog.h"
#include "generators/ui/random_drilling_dialog.h"
#include "generators/ui/generator_openers.h"
#include "generators/ui/hole_dialogs.h"
#include "generators/ui/thread_cycle_dialog.h"
#include "platform/toolpath/toolpath_file.h"
#include "shell/ui/prompter.h"
#include "shell/ui/wait_box.h"
#include "generators/tests/generator_window_fixture.h"
#include "shell/ui/tests/window_test_support.h"

namespace qbx::generators {
namespace {

namespace fs = std::filesystem;
using shell::testing::Child;

// A fresh current folder holding an old NCCODE.DAT, scripted message boxes, a
// counting post window and a drilling dialog that answers OK or Cancel.
class GeneratorWindows : public testing::GeneratorWindowFixture {
 protected:
  void SetUp() override {
    GeneratorWindowFixture::SetUp();
    shell::SetDrillingDialogHook([this] {
      ++drillingAsked_;
      DrillingParametersDialog& info = DrillingParametersDialog::Instance();
      info.setResult(QDialog::Rejected);
      if (answerOk_) {
        info.Ok();
      } else {
        info.Cancel();
      }
      return info.Answer();
    });
  }
  void TearDown() override {
    shell::SetDrillingDialogHook(nullptr);
    GeneratorWindowFixture::TearDown();
  }
  void PostShown() override {
    // Shown only after a complete write, with the wait box hidden.
    postSawCompleteFile_ = Text().ends_with("-999.0\r\n");
    postSawWaitHidden_ = shell::WaitBox::Existing() == nullptr ||
                         !shell::WaitBox::Existing()->isVisible();
  }

  int drillingAsked_ = 0;
  bool answerOk_ = true;
  bool postSawCompleteFile_ = false;
  bool postSawWaitHidden_ = false;
};

TEST_F(GeneratorWindows, RunWritesThenShowsThePostWindow) {
  auto grid = Shown<GridDrillingDialog>();
  Child<QPushButton>(grid.get(), "Bok")->click();
  EXPECT_EQ(drillingAsked_, 1);
  EXPECT_EQ(posts_, 1);
  EXPECT_TRUE(postSawCompleteFile_);
  EXPECT_TRUE(postSawWaitHidden_);
  EXPECT_FALSE(grid->isVisible());
  EXPECT_EQ(grid->result(), QDialog::Accepted);
  EXPECT_TRUE(Text().starts_with(" 81 0.0 0.0 -0.5 5.0 0.1 0.25\r\n 81 0.5 0.0 "));
  EXPECT_TRUE(Text().ends_with("80 -0.5 7.0 -0.5 5.0\r\n-999.0\r\n"));
}

TEST_F(GeneratorWindows, CancelOfTheDrillingParametersEndsTheRun) {
  auto grid = Shown<GridDrillingDialog>();
  Leave(Child<QLineEdit>(grid.get(), "NholesX"), "3");
  answerOk_ = false;
  Child<QPushButton>(grid.get(), "Bok")->click();
  EXPECT_EQ(drillingAsked_, 1);
  EXPECT_EQ(posts_, 0);
  EXPECT_EQ(Text(), "old\r\n");
  EXPECT_FALSE(grid->isVisible());
  EXPECT_EQ(Child<QLineEdit>(grid.get(), "NholesX")->text(), "3.0");
  DrillingParametersDialog& info = DrillingParametersDialog::Instance();
  EXPECT_EQ(info.result(), QDialog::Rejected);
  // A second run after the Cancel uses the parameters of its own OK.
  answerOk_ = true;
  Child<QLineEdit>(&info, "Zdepth")->setText("-1.5");
  Child<QLineEdit>(&info, "Feed")->setText("12.5");
  grid->show();
  Child<QPushButton>(grid.get(), "Bok")->click();
  EXPECT_EQ(posts_, 1);
  EXPECT_TRUE(Text().starts_with(" 81 0.0 0.0 -1.5 12.5 0.1 0.25\r\n")) << Text();
  Child<QLineEdit>(&info, "Zdepth")->setText("-0.5");
  Child<QLineEdit>(&info, "Feed")->setText("5.0");
}

// The post window stays shut after a failed write: it would post the old file.
TEST_F(GeneratorWindows, FailedWriteKeepsTheOldFileAndThePostWindowShut) {
  auto grid = Shown<GridDrillingDialog>();
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 256;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  Child<QPushButton>(grid.get(), "Bok")->click();
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(posts_, 0);
  EXPECT_EQ(Text(), "old\r\n");
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "Can't create NCCODE.DAT: File too large");
  const auto call = prompter_.CallsOf(shell::ScriptedPrompter::Kind::Message)[0];
  EXPECT_EQ(call.buttons, shell::MessageButtons::Ok);
  EXPECT_EQ(call.caption, shell::kProgramTitle);
}

TEST_F(GeneratorWindows, CountsMustBeWholeAndWithinTheBudget) {
  struct Case {
    const char* field;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"NholesX", "7.5", "Number of Columns must be a whole number between -32768 and 32767"},
      {"NholesY", "40000", "Number of Rows must be a whole number between -32768 and 32767"},
      {"NholesX", "32767", "The tool path would need more than 2000000 records"},
  };
  for (const Case& c : cases) {
    prompter_ = shell::ScriptedPrompter();
    auto grid = Shown<GridDrillingDialog>();
    if (std::string(c.field) == "NholesX" && std::string(c.text) == "32767") {
      Leave(Child<QLineEdit>(grid.get(), "NholesY"), "32767");
    }
    Leave(Child<QLineEdit>(grid.get(), c.field), c.text);
    Child<QPushButton>(grid.get(), "Bok")->click();
    ASSERT_EQ(Messages().size(), 1u) << c.text;
    EXPECT_EQ(Messages()[0], c.message);
    EXPECT_TRUE(grid->isVisible()) << c.text;
    EXPECT_EQ(drillingAsked_, 0);
    EXPECT_EQ(Text(), "old\r\n");
  }
}

// Fewer than 2 holes a side: the rectangle's own message in the run, after
// the dialog hid itself; no drilling parameters, nothing written.
TEST_F(GeneratorWindows, RectangleCountCheckIsItsOwn) {
  auto rect = Shown<RectangleDrillingDialog>();
  Leave(Child<QLineEdit>(rect.get(), "NholesX"), "1.9");
  Child<QPushButton>(rect.get(), "Bok")->click();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "You Must have at Least 2 Holes In each Direction");
  EXPECT_FALSE(rect->isVisible());
  EXPECT_EQ(drillingAsked_, 0);
  EXPECT_EQ(posts_, 0);
  EXPECT_EQ(Text(), "old\r\n");
  // The defaults give the 28 holes.
  rect->show();
  Leave(Child<QLineEdit>(rect.get(), "NholesX"), "8");
  Child<QPushButton>(rect.get(), "Bok")->click();
  EXPECT_EQ(posts_, 1);
  const std::string text = Text();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 30);
}

// The fields show the defaults of the program's units when shown after a
// switch; what was typed in the same units stays.
TEST_F(GeneratorWindows, DrillingParametersFollowTheUnits) {
  DrillingParametersDialog info;
  auto texts = [&info] {
    QStringList t;
    for (const char* name : {"Zdepth", "Zclear", "Zpeck", "Feed"}) t << Child<QLineEdit>(&info, name)->text();
    return t;
  };
  info.show();
  EXPECT_EQ(texts(), (QStringList{"-0.5", "0.1", "0.25", "5.0"}));
  info.hide();
  shell::Program().MetricUnits = true;
  info.show();
  EXPECT_EQ(texts(), (QStringList{"-10.0", "2.0", "6.0", "125.0"}));
  Child<QLineEdit>(&info, "Zdepth")->setText("-4.0");
  info.hide();
  info.show();
  EXPECT_EQ(texts().front(), QStringLiteral("-4.0"));
  info.hide();
  shell::Program().MetricUnits = false;
  info.show();
  EXPECT_EQ(texts(), (QStringList{"-0.5", "0.1", "0.25", "5.0"}));
  info.hide();
}

TEST_F(GeneratorWindows, DrillingParametersDialog) {
  DrillingParametersDialog info;
  EXPECT_EQ(info.windowTitle(), "Drilling Parameters");
  EXPECT_FALSE(info.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(info.windowFlags() & Qt::WindowMinMaxButtonsHint);
  auto* zpeck = Child<QLineEdit>(&info, "Zpeck");
  EXPECT_FALSE(zpeck->isEnabled());
  Child<QRadioButton>(&info, "Bpeck")->click();
  EXPECT_TRUE(zpeck->isEnabled());
  Child<QRadioButton>(&info, "Bstd")->click();
  EXPECT_FALSE(zpeck->isEnabled());
  // OK fills the block whole, Zpeck also for G81; Cancel leaves it.
  Child<QPushButton>(&info, "Bok")->click();
  const toolpath::DrillCycleParams& p = info.Params();
  EXPECT_EQ(p.Depth, -0.5f);
  EXPECT_EQ(p.Clearance, 0.1f);
  EXPECT_EQ(p.Peck, 0.25f);
  EXPECT_EQ(p.Feed, 5.0f);
  EXPECT_EQ(p.Cycle, 81);
  Child<QLineEdit>(&info, "Zdepth")->setText("-2.0");
  Child<QPushButton>(&info, "Bcancel")->click();
  EXPECT_EQ(info.result(), QDialog::Rejected);
  EXPECT_EQ(p.Depth, -0.5f);
  Child<QPushButton>(&info, "SSCommand1")->click();
  EXPECT_EQ(help_.topics, std::vector<int>{67});
}

TEST_F(GeneratorWindows, DrillingParametersRefuseWhatTheControlRejects) {
  struct Case {
    bool deep;
    const char* depth;
    const char* clear;
    const char* peck;
    const char* message;
    const char* focus;
    const char* feed = "5.0";
  };
  const Case cases[] = {
      {true, "-0.5", "0.1", "0", "Deep Drill Peck Depth must be greater than 0", "Zpeck"},
      {true, "-0.5", "0.1", "-0.2", "Deep Drill Peck Depth must be greater than 0", "Zpeck"},
      {false, "0.5", "0.1", "0.25", "-Z- Depth to Drill must be below the -R- Clearance Plane", "Zdepth"},
      {true, "0.1", "0.1", "0.25", "-Z- Depth to Drill must be below the -R- Clearance Plane", "Zdepth"},
      // F0 stops every control; a cleared box is refused by the field itself.
      {false, "-0.5", "0.1", "0.25", "Feedrate must be greater than 0", "Feed", "0"},
      {true, "-0.5", "0.1", "0.25", "Feedrate must be greater than 0", "Feed", "-5"},
  };
  for (const Case& c : cases) {
    prompter_ = shell::ScriptedPrompter();
    shell::ResetProgramState();
    DrillingParametersDialog info;
    info.show();
    QApplication::setActiveWindow(&info);
    Child<QRadioButton>(&info, c.deep ? "Bpeck" : "Bstd")->click();
    Child<QLineEdit>(&info, "Zdepth")->setText(c.depth);
    Child<QLineEdit>(&info, "Zclear")->setText(c.clear);
    Child<QLineEdit>(&info, "Zpeck")->setText(c.peck);
    Child<QLineEdit>(&info, "Feed")->setText(c.feed);
    info.setResult(QDialog::Rejected);
    Child<QPushButton>(&info, "Bok")->click();
    ASSERT_EQ(Messages().size(), 1u) << c.message;
    EXPECT_EQ(Messages()[0], c.message);
    EXPECT_TRUE(info.isVisible());
    EXPECT_EQ(info.result(), QDialog::Rejected);
    EXPECT_EQ(info.Params().Cycle, 0);  // untouched
    EXPECT_EQ(QApplication::focusWidget(), Child<QWidget>(&info, c.focus));
  }
}

TEST_F(GeneratorWindows, BoltCircleAngleBetweenHoles) {
  auto bc = Shown<BoltCircleDrillingDialog>();
  auto* angbet = Child<QLineEdit>(bc.get(), "Angbet");
  auto* nholes = Child<QLineEdit>(bc.get(), "Nholes");
  EXPECT_FALSE(angbet->isEnabled());
  EXPECT_TRUE(Child<QRadioButton>(bc.get(), "Bbc")->isChecked());
  EXPECT_TRUE(Child<QRadioButton>(bc.get(), "Bccw")->isChecked());
  Leave(nholes, "7");
  EXPECT_EQ(angbet->text(), " 51.4285714285714");
  Leave(nholes, "1");
  EXPECT_EQ(angbet->text(), " 360");
  Leave(nholes, "0");
  EXPECT_EQ(angbet->text(), " 360");  // a count of 0 leaves it
  Child<QRadioButton>(bc.get(), "Barc")->click();
  EXPECT_TRUE(angbet->isEnabled());
  EXPECT_EQ(angbet->text(), " 360");
  Leave(nholes, "4");
  EXPECT_EQ(angbet->text(), " 360");  // arc mode: the user's own
  Child<QRadioButton>(bc.get(), "Bbc")->click();
  EXPECT_EQ(angbet->text(), " 90");
  EXPECT_FALSE(angbet->isEnabled());
  // Return right after typing a count: the spacing is derived again at OK.
  TypeInto(nholes, "3");
  QTest::keyClick(nholes, Qt::Key_Return);
  EXPECT_EQ(posts_, 1);
  EXPECT_EQ(angbet->text(), " 120");
  EXPECT_TRUE(Text().starts_with(" 81 1.0 0.0 -0.5 5.0 0.1 0.25\r\n 81 -0.5 0.866025 ")) << Text();
}

TEST_F(GeneratorWindows, LinearPatternKeepsBothDescriptionsInStep) {
  auto lin = Shown<LinearDrillingDialog>();
  auto* pang = Child<QLineEdit>(lin.get(), "Pang");
  auto* distbet = Child<QLineEdit>(lin.get(), "Distbet");
  auto* xend = Child<QLineEdit>(lin.get(), "xend");
  auto* yend = Child<QLineEdit>(lin.get(), "Yend");
  EXPECT_FALSE(pang->isEnabled());
  EXPECT_FALSE(distbet->isEnabled());
  Leave(xend, "0");
  Leave(yend, "3.5");
  EXPECT_EQ(pang->text(), " 90.0000024996365");
  EXPECT_EQ(distbet->text(), "0.5");
  Leave(Child<QLineEdit>(lin.get(), "Nholes"), "1");
  EXPECT_EQ(distbet->text(), "3.5");
  Leave(yend, "0");
  EXPECT_EQ(pang->text(), " 0");
  EXPECT_EQ(distbet->text(), "0.0");
  // Angle and distance: the end point follows.
  Leave(Child<QLineEdit>(lin.get(), "Nholes"), "8");
  Child<QRadioButton>(lin.get(), "Bdistang")->click();
  EXPECT_TRUE(pang->isEnabled());
  EXPECT_FALSE(xend->isEnabled());
  Leave(pang, "90");
  Leave(distbet, "0.5");
  // Up to the last digits of the cosine of the quarter turn held as a float.
  EXPECT_LT(std::fabs(xend->text().toDouble()), 1e-6) << xend->text().toStdString();
  EXPECT_EQ(yend->text(), "3.5");
  // End point mode, Return right after typing the end point: the old
  // spacing is never drilled.
  Child<QRadioButton>(lin.get(), "BEndp")->click();
  Leave(yend, "0");
  TypeInto(xend, "7");
  QTest::keyClick(xend, Qt::Key_Return);
  ASSERT_EQ(posts_, 1);
  EXPECT_TRUE(Text().ends_with(" 81 7.0 0.0 -0.5 5.0 0.1 0.25\r\n80 7.0 0.0 -0.5 5.0\r\n-999.0\r\n"))
      << Text();
}

TEST_F(GeneratorWindows, OpenersShowSingleDialogsAndTheCloseBoxUnloads) {
  RegisterGeneratorOpeners();
  shell::SetDrillingDialogHook([] { return std::optional<toolpath::DrillCycleParams>{}; });
  struct Case {
    shell::EditorCommand handler;
    const char* form;
    const char* caption;
    int help;
    bool closeKeeps = false;  // typed points are kept as by Cancel
  };
  const Case cases[] = {
      {shell::EditorCommand::GridOfHoles, "DrillGrid", "Drill Grid Pattern", 18},
      {shell::EditorCommand::BoltCircle, "DrillBC", "Drill Bolt Circle", 14},
      {shell::EditorCommand::LinearPattern, "Drilllin", "Drill Linear Pattern", 15},
      {shell::EditorCommand::RectangleOfHoles, "DrillRect", "Drill Rectangle Pattern", 54},
      {shell::EditorCommand::RandomHoles, "Drillran", "Random Drilling", 17, true},
  };
  for (const Case& c : cases) {
    const shell::Opener* opener = shell::FindOpener(c.handler);
    ASSERT_NE(opener, nullptr) << c.handler;
    (*opener)();
    QApplication::processEvents();
    auto* dialog = qApp->findChild<QWidget*>(c.form);
    QWidget* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() == c.form && w->isVisible()) shown = w;
    }
    (void)dialog;
    ASSERT_NE(shown, nullptr) << c.form;
    EXPECT_FALSE(shown->isModal());
    EXPECT_EQ(shown->windowTitle(), c.caption);
    Child<QPushButton>(shown, "SSCommand1")->click();
    EXPECT_EQ(help_.topics.back(), c.help);
    // OK and Cancel keep the texts; the close box counts as Cancel and
    // unloads, but for the typed points.
    auto* first = shown->findChild<QLineEdit*>();
    first->setText("9.0");
    Child<QPushButton>(shown, "Bcancel")->click();
    EXPECT_FALSE(shown->isVisible());
    (*opener)();
    EXPECT_EQ(first->text(), "9.0");
    auto* shownDialog = qobject_cast<QDialog*>(shown);
    ASSERT_NE(shownDialog, nullptr) << c.form;
    shownDialog->setResult(QDialog::Accepted);  // as an earlier OK left it
    QPointer<QWidget> closed(shown);
    shown->close();
    EXPECT_EQ(shownDialog->result(), QDialog::Rejected) << c.form;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(closed.isNull(), !c.closeKeeps) << c.form;
    (*opener)();
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() == c.form && w->isVisible()) shown = w;
    }
    EXPECT_EQ(shown->findChild<QLineEdit*>()->text() == "9.0", c.closeKeeps) << c.form;
    shown->hide();
  }
}

TEST_F(GeneratorWindows, RandomHolesAnswerAcceptedOnlyAtTheEnd) {
  auto ran = Shown<RandomDrillingDialog>();
  int seenByPost = -1;  // no post window yet
  shell::RegisterOpener(shell::kPostWindowOpener, [&] { seenByPost = ran->result(); });
  shell::SetDrillingDialogHook(
      [] { return toolpath::DrillCycleParams{-0.5f, 0.1f, 0.25f, 5.0f, 81}; });
  ran->setResult(QDialog::Accepted);  // as an earlier run left it
  // Empty cells would drill at 0, 0: refused, nothing written, no post.
  const std::string before = Text();
  Child<QPushButton>(ran.get(), "Bok")->click();
  EXPECT_TRUE(ran->isVisible());
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back(), "Point 1 has no -X- value");
  EXPECT_EQ(seenByPost, -1);
  EXPECT_EQ(Text(), before);
  ran->Editor().LoadSamplePoints();
  Child<QPushButton>(ran.get(), "Bok")->click();
  EXPECT_EQ(seenByPost, QDialog::Rejected);
  EXPECT_EQ(ran->result(), QDialog::Accepted);
  EXPECT_EQ(Text(), " 81 0.0 0.0 -0.5 5.0 0.1 0.25\r\n 81 0.0 4.5 -0.5 5.0 0.1 0.25\r\n"
                    " 81 6.0 5.75 -0.5 5.0 0.1 0.25\r\n 81 4.0 0.0 -0.5 5.0 0.1 0.25\r\n"
                    "80 4.0 0.0 -0.5 5.0\r\n-999.0\r\n");
  // A count outside the limits left in the field never reaches the writer.
  prompter_ = shell::ScriptedPrompter();
  ran->show();
  Child<QLineEdit>(ran.get(), "Npts")->setText("101");
  Child<QPushButton>(ran.get(), "Bok")->click();
  EXPECT_TRUE(ran->isVisible());
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back(), "Number of Points must be between 1 and 100");
  EXPECT_EQ(ran->Editor().Grid()->rowCount(), 5);
}

// An emptied box was refused at Ok without a word: now its message names it,
// the focus stays in it and nothing is written.
TEST_F(GeneratorWindows, AnEmptiedBoxIsNamedAtOk) {
  struct Row {
    std::function<std::unique_ptr<QDialog>()> make;
    const char* field;
    const char* ok;
    const char* message;
  };
  const Row rows[] = {
      {[] { return std::unique_ptr<QDialog>(new GridDrillingDialog); }, "Distbetcol", "Bok",
       "Distance Between Columns must be a number"},
      {[] { return std::unique_ptr<QDialog>(new CircularPocketDialog); }, "Tdia", "Bok",
       "Tool Diameter must be a number"},
      // A box captioned by its label.
      {[] { return std::unique_ptr<QDialog>(new MillFacingDialog); }, "edtd", "BOK",
       "Tool Dia must be a number"},
      {[] { return std::unique_ptr<QDialog>(new ThreadCycleDialog); }, "edFPD", "BOK",
       "First Pass Depth must be a number"},
  };
  const std::string before = Text();
  for (const Row& row : rows) {
    std::unique_ptr<QDialog> dialog = row.make();
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    auto* box = Child<QLineEdit>(dialog.get(), row.field);
    box->setFocus();
    box->clear();
    prompter_.ClearCalls();
    Child<QPushButton>(dialog.get(), row.ok)->click();
    QApplication::processEvents();
    ASSERT_EQ(Messages().size(), 1u) << row.field;
    EXPECT_EQ(Messages()[0], row.message);
    EXPECT_EQ(QApplication::focusWidget(), box) << row.field;
    EXPECT_TRUE(dialog->isVisible()) << row.field;
  }
  // The drilling parameters, asked by a hole pattern's run.
  DrillingParametersDialog& info = DrillingParametersDialog::Instance();
  info.show();
  QApplication::setActiveWindow(&info);
  auto* depth = Child<QLineEdit>(&info, "Zdepth");
  const QString kept = depth->text();
  depth->setFocus();
  depth->clear();
  prompter_.ClearCalls();
  Child<QPushButton>(&info, "Bok")->click();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "-Z- Depth to Drill must be a number");
  EXPECT_EQ(QApplication::focusWidget(), depth);
  EXPECT_TRUE(info.isVisible());
  depth->setText(kept);
  info.hide();
  EXPECT_EQ(Text(), before);
  EXPECT_EQ(posts_, 0);
}

// Clicks the cell of row 1 in column and types text on it as a user does,
// ending it with Return when asked.
void TypeOnCell(QTableWidget* grid, int column, const char* text, bool withReturn) {
  const QRect cell = grid->visualRect(grid->model()->index(1, column));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  for (const char* c = text; *c != '\0'; ++c) QTest::keyClick(QApplication::focusWidget(), *c);
  if (withReturn) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// A value typed on a cell and not ended with Return is drilled where it was
// typed when Ok is clicked; the close box keeps the points as Cancel does.
TEST_F(GeneratorWindows, RandomHolesKeepWhatIsTypedAtOkAndClose) {
  auto ran = Shown<RandomDrillingDialog>();
  shell::SetDrillingDialogHook(
      [] { return toolpath::DrillCycleParams{-0.5f, 0.1f, 0.25f, 5.0f, 81}; });
  Leave(Child<QLineEdit>(ran.get(), "Npts"), "1");
  QTableWidget* grid = ran->Editor().Grid();
  TypeOnCell(grid, 1, "1", true);
  TypeOnCell(grid, 2, "2", true);
  TypeOnCell(grid, 2, "3.5", false);
  auto* ok = Child<QPushButton>(ran.get(), "Bok");
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_EQ(posts_, 1);
  EXPECT_EQ(Text(), " 81 1.0 3.5 -0.5 5.0 0.1 0.25\r\n80 1.0 3.5 -0.5 5.0\r\n-999.0\r\n");
  EXPECT_EQ(grid->item(1, 2)->text(), "3.5");
  ran->show();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                    grid->visualRect(grid->model()->index(1, 1)).center());
  QLineEdit* edit = ran->Editor().EditLine();
  edit->selectAll();
  QTest::keyClicks(edit, "4");
  QPointer<RandomDrillingDialog> kept(ran.get());
  ran->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(kept.isNull());
  EXPECT_FALSE(ran->isVisible());
  EXPECT_EQ(ran->Editor().PointText(), "4.0,3.5,");  // the close box took the typed 4
}

// As a user drills one hole: Number of Points 1, a click on the -X- cell and
// the value typed, Return, the same for -Y-, Ok: the hole is where typed.
TEST_F(GeneratorWindows, RandomHolesDrillWhatIsTypedOnTheCells) {
  auto ran = Shown<RandomDrillingDialog>();
  shell::SetDrillingDialogHook(
      [] { return toolpath::DrillCycleParams{-0.5f, 0.1f, 0.25f, 5.0f, 81}; });
  Leave(Child<QLineEdit>(ran.get(), "Npts"), "1");
  QTableWidget* grid = ran->Editor().Grid();
  TypeOnCell(grid, 1, "-1.5", true);
  TypeOnCell(grid, 2, "2.75", true);
  EXPECT_EQ(grid->item(1, 1)->text(), "-1.5");
  EXPECT_EQ(grid->item(1, 2)->text(), "2.75");
  Child<QPushButton>(ran.get(), "Bok")->click();
  EXPECT_EQ(posts_, 1);
  EXPECT_EQ(Text(), " 81 -1.5 2.75 -0.5 5.0 0.1 0.25\r\n80 -1.5 2.75 -0.5 5.0\r\n-999.0\r\n");
}

}  // namespace
}  // namespace qbx::generators
