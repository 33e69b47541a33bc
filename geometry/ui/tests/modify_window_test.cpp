// The Modify and Inquire entries on the real window offscreen: the menus run
// the commands, the colour picker and the results window answer through
// their presenters, and the picture follows.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QScreen>
#include <QScrollBar>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/core/program_state.h"
#include "geometry/core/modify_commands.h"
#include "geometry/core/tables.h"
#include "geometry/ui/dialog_groups.h"
#include "geometry/core/scripted_window.h"
#include "geometry/ui/dialog_presenters.h"
#include "geometry/ui/geom_window.h"
#include "geometry/ui/tests/window_test_support.h"
#include "shell/ui/prompter.h"
#include "shell/ui/results_form.h"

namespace qbx::geometry {
namespace {

// Drives a real geometry window offscreen and checks three things: what the commands ask, what
// they do to the drawing, and what the picture shows. Each test adds entities, schedules a
// simulated user on timers, then calls Trigger, which may run an event loop in which those timers
// fire. So every answer, whether queued in the prompter or set on a timer, must be in place before
// the Trigger call. Message boxes go to the scripted prompter, while the form dialogs open as real
// widgets found by object name.
class ModifyWindowTest : public ::testing::Test {
 protected:
  // Program state and choices are global, so they are reset before the window is built and nothing
  // carries over from an earlier test. The prompter override also precedes the window, so a box
  // raised while it loads reaches the script.
  void SetUp() override {
    ::setenv("QBX_PROGRAM_DIR", QBX_TEST_PROGRAM_DIR, 1);
    shell::ResetProgramState();
    TheChoices() = GeometryChoices{};
    override_ = std::make_unique<shell::PrompterOverride>(prompter_);
    RegisterGeometryDialogs();
    drawing_ = std::make_unique<Drawing>();
    window_ = std::make_unique<GeomWindow>(*drawing_);
    ASSERT_TRUE(ShowLoadedWindow(*window_, QSize(800, 600)));
  }
  // The window goes first, while the override and the drawing it refers to are still alive; a
  // question asked during its closing then still reaches prompter_.
  void TearDown() override {
    window_.reset();
    override_.reset();
  }
  // On an empty drawing the entity lands in slot 1, which is where the tests read it back. Colour
  // 0 lets a later colour change show.
  void AddLine(float x1, float y1, float x2, float y2) {
    Entity e;
    e.Kind = entity_kind::kLine;
    e.Color = 0;
    e.X1 = x1;
    e.Y1 = y1;
    e.X2 = x2;
    e.Y2 = y2;
    AddEntity(*drawing_, *window_, e);
  }
  // Maps the drawing point to the nearest pixel and accepts any non-white pixel in the 3 by 3
  // block around it, which absorbs rounding of a thin line. Pixels outside the image are skipped,
  // so a point off the picture reads as not inked.
  bool Inked(double x, double y) const {
    const QPointF p = window_->Picture()->DeviceAt(x, y);
    const QImage& img = window_->Picture()->Image();
    const QPoint c(static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y())));
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const QPoint q = c + QPoint(dx, dy);
        if (img.rect().contains(q) && img.pixel(q) != qRgb(255, 255, 255)) return true;
      }
    }
    return false;
  }
  // Runs act on the top-level window of that name once it is shown.
  static void OnShown(const QString& name, std::function<void(QWidget*)> act, int tries = 200) {
    // Looks every 10 ms, at most 201 times with the default, so it gives up after about two
    // seconds without failing. Tests therefore start their result variables at values that fail
    // the later checks. What act captures by reference must outlive the Trigger call.
    QTimer::singleShot(10, [name, act, tries] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == name && w->isVisible()) {
          act(w);
          return;
        }
      }
      if (tries > 0) OnShown(name, act, tries - 1);
    });
  }
  void ToolbarKey(const char* key) {
    // The assertion leaves only this helper, not the calling test, so a missing action is reported
    // and the test goes on.
    auto* a = window_->findChild<QAction*>(QStringLiteral("tb_") + key);
    ASSERT_NE(a, nullptr) << key;
    a->trigger();
  }

  shell::ScriptedPrompter prompter_;
  std::unique_ptr<shell::PrompterOverride> override_;
  std::unique_ptr<Drawing> drawing_;
  std::unique_ptr<GeomWindow> window_;
};

TEST_F(ModifyWindowTest, DeleteAllAsksThenClearsThePicture) {
  AddLine(-2, 1, 2, 1);
  ASSERT_TRUE(Inked(1, 1));
  // Queued ahead of the trigger, because the command asks and takes its answer within that call.
  prompter_.QueueMessage(shell::MessageAnswer::Yes);
  window_->Trigger("mnudallgeom");
  const auto boxes = prompter_.CallsOf(shell::ScriptedPrompter::Kind::Message);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Are you Sure you want to delete All Geometry");
  EXPECT_EQ(boxes[0].icon, shell::MessageIcon::Critical);
  EXPECT_EQ(boxes[0].defaultAnswer, shell::MessageAnswer::No);
  EXPECT_FALSE(Inked(1, 1));
  EXPECT_FALSE(std::as_const(drawing_->Entities)[1].Used());
  EXPECT_FALSE(window_->CommandRunning());
}

// Nobody answers "delete All Geometry": the window and the headless command
// both take the question's default, No, as Enter in the real box would, and
// keep the drawing.
TEST_F(ModifyWindowTest, AnUnansweredDeleteAllKeepsTheDrawingInTheWindowAndHeadless) {
  AddLine(-2, 1, 2, 1);
  // Adding the line may have set the flag. Clearing it here lets the last check prove that neither
  // refused run marked the drawing as changed.
  drawing_->State.Modified = false;
  window_->Trigger("mnudallgeom");
  ASSERT_EQ(prompter_.CallsOf(shell::ScriptedPrompter::Kind::Message).size(), 1u);
  EXPECT_TRUE(std::as_const(drawing_->Entities)[1].Used());
  EXPECT_TRUE(Inked(1, 1));

  shell::ScriptedAnswers answers;
  ScriptedWindow headless(answers);
  // Runs on the same drawing, which still holds the line because the window's run was declined.
  DeleteAllGeometryCommand(*drawing_, headless);
  ASSERT_EQ(answers.Messages(),
            std::vector<std::string>{"Are you Sure you want to delete All Geometry"});
  EXPECT_TRUE(std::as_const(drawing_->Entities)[1].Used());
  EXPECT_FALSE(drawing_->State.Modified);
}

TEST_F(ModifyWindowTest, ToolbarKeysRunStatusAndDeleteLast) {
  AddLine(-2, 1, 2, 1);
  ToolbarKey("cmdstatus");
  // Guards the back() call below, which is undefined on an empty list.
  ASSERT_FALSE(prompter_.Calls().empty());
  EXPECT_TRUE(prompter_.Calls().back().text.contains("1 Entities, 9999 Free"));
  ToolbarKey("dellast");
  EXPECT_FALSE(std::as_const(drawing_->Entities)[1].Used());
  EXPECT_FALSE(Inked(1, 1));
  // The only entity is already gone, so this second press changes nothing and reports that
  // instead.
  ToolbarKey("dellast");
  EXPECT_EQ(prompter_.Calls().back().text, "Last Geometry Already Deleted");
}

TEST_F(ModifyWindowTest, ListAllShowsTheResultsWindow) {
  AddLine(0, 0, 1, 1);
  QString shown;
  OnShown("ResultsForm", [&](QWidget* modal) {
    if (auto* form = qobject_cast<shell::ResultsForm*>(modal)) shown = form->Text();
    // Outside the cast check, so the window closes and Trigger can return even if the form is of
    // another type.
    modal->hide();
  });
  window_->Trigger("mnuilistall");
  EXPECT_TRUE(shown.startsWith("Line   X = 0.000000 Y = 0.000000 XE= 1.000000 YE= 1.000000"))
      << shown.toStdString();
}

// Point, line and circle lines of large numbers read whole: the window is as
// wide as they need, no wider than the screen, and needs no side scrolling.
TEST_F(ModifyWindowTest, ListAllShowsWholeLinesWithoutSideScrolling) {
  // With a sign, four whole digits and six decimals each number takes twelve characters, against
  // eight for 0.000000, which makes the listed lines long.
  const float v = -1234.5678f;
  Entity point, line, circle;
  point.Kind = entity_kind::kPoint;
  point.X1 = point.Y1 = v;
  line.Kind = entity_kind::kLine;
  line.X1 = line.Y1 = line.X2 = v;
  line.Y2 = -v;
  circle.Kind = entity_kind::kArc;
  circle.X1 = circle.Y1 = v;
  // v is negative, so -v gives a positive radius of about 1234.57.
  circle.R = -v;
  // An end angle of two pi radians closes the arc into a full circle.
  circle.A2 = 6.2831853f;
  for (const Entity& e : {point, line, circle}) AddEntity(*drawing_, *window_, e);
  // Zero is the passing scroll range, so -1 makes the test fail if the text box is never found.
  int scrollRange = -1, width = 0;
  OnShown("ResultsForm", [&](QWidget* modal) {
    if (auto* text = modal->findChild<QAbstractScrollArea*>("Text1")) {
      // A text box may size its scroll range as it paints the lines.
      text->viewport()->repaint();
      // Lets pending layout and scroll bar updates finish before the range is read.
      QApplication::processEvents();
      scrollRange = text->horizontalScrollBar()->maximum();
    }
    width = modal->frameGeometry().width();
    modal->hide();
  });
  window_->Trigger("mnuilistall");
  EXPECT_GT(width, shell::ResultsForm().width());  // wider than the usual window
  EXPECT_EQ(scrollRange, 0);
  EXPECT_LE(width, window_->screen()->availableGeometry().width());
}

TEST_F(ModifyWindowTest, ColorTakesThePickersChoice) {
  AddLine(-2, 1, 2, 1);
  // The option numbered 4 in its name gives colour 5, as the check at the end shows.
  OnShown("Stdcolors", [](QWidget* modal) {
    auto* option = modal->findChild<QRadioButton*>("Option3D1_4");
    auto* ok = modal->findChild<QAbstractButton*>("Bok");
    if (option != nullptr && ok != nullptr) {
      option->setChecked(true);
      ok->click();
    }
  });
  // The pick wait after the picker: a click on the line, then Esc.
  QTimer::singleShot(300, [this] {
    const QPointF p = window_->Picture()->DeviceAt(1, 1);
    QTest::mouseClick(window_->Picture(), Qt::LeftButton, {}, p.toPoint());
    QTimer::singleShot(20, [this] { QTest::keyClick(window_->Picture(), Qt::Key_Escape); });
  });
  // If Esc does not end the pick wait, this cancels it after five seconds so that Trigger can
  // return. Being local, the timer dies with the test and cannot fire into a later one.
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [this] { window_->CancelWait(); });
  watchdog.start(5000);
  window_->Trigger("mnumodcolor");
  EXPECT_EQ(std::as_const(drawing_->Entities)[1].Color, 5);
  EXPECT_EQ(window_->PromptLabel()->text(), "Please Select From the Menu ...");
}

TEST_F(ModifyWindowTest, MoveAllThroughTheCoordinateDialog) {
  AddLine(-2, 1, 2, 1);
  QString frameCaption;
  OnShown("Ecoords", [&frameCaption](QWidget* dialog) {
    if (auto* frame = dialog->findChild<QWidget*>("Frame3D5")) frameCaption = frame->property("title").toString();
    auto* text1 = dialog->findChild<QLineEdit*>("Text1");
    auto* text2 = dialog->findChild<QLineEdit*>("Text2");
    auto* all = dialog->findChild<QRadioButton*>("Babs");
    auto* ok = dialog->findChild<QAbstractButton*>("Bok");
    if (text1 == nullptr || text2 == nullptr || all == nullptr || ok == nullptr) return;
    // The offsets are 0.5 in X and -1 in Y, so the line from (-2, 1) to (2, 1) must end up from
    // (-1.5, 0) to (2.5, 0).
    text1->setText("0.5");
    text2->setText("-1");
    all->setChecked(true);
    ok->click();
  });
  window_->Trigger("mnumove");
  EXPECT_EQ(frameCaption, "Entity Selection");
  const Entity& line = std::as_const(drawing_->Entities)[1];
  EXPECT_FLOAT_EQ(line.X1, -1.5f);
  EXPECT_FLOAT_EQ(line.Y1, 0);
  EXPECT_FLOAT_EQ(line.X2, 2.5f);
  // (1, 0) lies on the moved line and (1, 1) on the old one, so the pair shows that the picture
  // was redrawn and the old line erased.
  EXPECT_TRUE(Inked(1, 0));
  EXPECT_FALSE(Inked(1, 1));
  EXPECT_EQ(window_->PromptLabel()->text(), "Please Select From the Menu ...");
}

// Mended: a refused scale factor closed the dialog with the message, and the
// user had to start Scale again. The dialog stays with the factor selected,
// so the next keys replace it.
TEST_F(ModifyWindowTest, ARefusedScaleFactorKeepsTheDialogForAnother) {
  AddLine(-2, 1, 2, 1);
  bool openAfterRefusal = false;
  QString selectedAfterRefusal, factorAfterRefusal;
  bool factorFocused = false;
  OnShown("Ecoords", [&](QWidget* dialog) {
    auto* factor = dialog->findChild<QLineEdit*>("Text1");
    auto* all = dialog->findChild<QRadioButton*>("Babs");
    auto* ok = dialog->findChild<QAbstractButton*>("Bok");
    if (factor == nullptr || all == nullptr || ok == nullptr) return;
    all->setChecked(true);
    factor->selectAll();
    QTest::keyClicks(factor, "0");
    ok->click();
    // The state is recorded right after the refusal, before the next keys change the field and its
    // selection.
    openAfterRefusal = dialog->isVisible();
    selectedAfterRefusal = factor->selectedText();
    factorAfterRefusal = factor->text();
    factorFocused = dialog->focusWidget() == factor;
    // There is no selectAll here, since the refusal must have left the text selected. The
    // selection is also checked on its own, because a 2 typed after an unselected 0 would give 02,
    // which has the same value.
    QTest::keyClicks(factor, "2");
    ok->click();
  });
  window_->Trigger("mnuscale");
  const auto boxes = prompter_.CallsOf(shell::ScriptedPrompter::Kind::Message);
  // Exactly one box means the zero was refused and the 2 went through without complaint.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Error, Scale Cannot be Zero");
  EXPECT_TRUE(openAfterRefusal);
  EXPECT_EQ(factorAfterRefusal.toDouble(), 0);
  EXPECT_EQ(selectedAfterRefusal, factorAfterRefusal);  // whole
  EXPECT_TRUE(factorFocused);
  const Entity& line = std::as_const(drawing_->Entities)[1];
  // Both ends are doubled about the origin: (-2, 1) becomes (-4, 2) and (2, 1) becomes (4, 2).
  EXPECT_FLOAT_EQ(line.X1, -4);
  EXPECT_FLOAT_EQ(line.Y1, 2);
  EXPECT_FLOAT_EQ(line.X2, 4);
  EXPECT_EQ(window_->PromptLabel()->text(), "Please Select From the Menu ...");
}

}  // namespace
}  // namespace qbx::geometry
