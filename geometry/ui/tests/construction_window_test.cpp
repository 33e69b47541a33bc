// The construction commands in the window, as a user runs them: menu
// entries, clicks on the picture and the coordinate dialog. Set
// QBX_SCREENSHOT to a PNG path to keep a picture of the drawing made.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>

#include "shell/core/program_state.h"
#include "geometry/core/ecoords.h"
#include "geometry/core/tables.h"
#include "geometry/ui/dialog_groups.h"
#include "geometry/ui/dialog_presenters.h"
#include "geometry/ui/coordinate_entry_dialog.h"
#include "geometry/ui/geom_picture.h"
#include "geometry/ui/geom_window.h"
#include "geometry/ui/tests/window_test_support.h"
#include "shell/ui/prompter.h"

namespace qbx::geometry {
namespace {

class ConstructionWindowTest : public ::testing::Test {
 protected:
  // One user action: act runs once, at the first poll at which ready is true.
  struct Step {
    std::function<bool()> ready;
    std::function<void()> act;
  };

  // The choices and the coordinate dialog's model outlive a single test, so they are reset before
  // anything reads them. The prompter override is in place before the window is built, so that
  // messages go to the script.
  void SetUp() override {
    shell::ResetProgramState();
    TheChoices() = GeometryChoices{};
    ResetEcoordsModel();
    RegisterGeometryDialogs();
    override_ = std::make_unique<shell::PrompterOverride>(prompter_);
    drawing_ = std::make_unique<Drawing>();
    window_ = std::make_unique<GeomWindow>(*drawing_);
    ASSERT_TRUE(ShowLoadedWindow(*window_, QSize(800, 600)));
    QApplication::processEvents();
  }
  // The window goes first, because it works on the drawing and may still use the prompter.
  void TearDown() override {
    window_.reset();
    override_.reset();
    ResetEcoordsModel();
  }

  // Rounds to the nearest whole pixel, so a click can miss the wanted world position by up to half
  // a pixel on each axis.
  QPoint Device(double x, double y) const {
    const QPointF p = window_->Picture()->DeviceAt(x, y);
    return QPoint(static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y())));
  }

  // Steps the user takes while the command of name runs; each waits until
  // it can be done. Fails instead of hanging.
  void Run(const char* name, std::deque<Step> steps) {
    // Trigger returns only when the command is over, so the steps are run by a timer from the
    // event loop the command keeps going.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (!steps.empty() && steps.front().ready()) {
        // Taken off the queue before it acts: an act can open a dialog whose own event loop fires
        // the poll again, and the front must then be the next step.
        Step s = std::move(steps.front());
        steps.pop_front();
        s.act();
      }
    });
    poll.start(10);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
      timedOut = true;
      // Cancelling the dialog and the wait for a click covers both things a command can hang on,
      // so that Trigger can return and the test can report the failure.
      if (auto* d = qobject_cast<shell::DialogBase*>(QApplication::activeModalWidget())) d->Cancel();
      window_->CancelWait();
    });
    watchdog.start(5000);
    EXPECT_TRUE(window_->Trigger(name)) << name;
    EXPECT_FALSE(timedOut) << name;
    // Steps left over mean that the command ended before it asked for all its input.
    EXPECT_TRUE(steps.empty()) << name << ": " << steps.size() << " steps not taken";
  }

  // Ready only while the window waits for a point. The pixel is worked out at the click, not when
  // the step is made, so it follows the view of that moment.
  Step Click(double x, double y) {
    return {[this] { return window_->Waiting(); },
            [this, x, y] { QTest::mouseClick(window_->Picture(), Qt::LeftButton, Qt::NoModifier, Device(x, y)); }};
  }
  // Fills the named fields and presses OK. The names and texts are kept as pointers, so they must
  // outlive the step, as string literals do.
  static Step Dialog(std::vector<std::pair<const char*, const char*>> fields) {
    return {[] {
              auto* d = CoordinateEntryDialog::Instance();
              return d->isVisible() && QApplication::activeModalWidget() == d;
            },
            [fields] {
              auto* d = CoordinateEntryDialog::Instance();
              for (const auto& [name, text] : fields) {
                auto* edit = d->findChild<QLineEdit*>(name);
                edit->setFocus();
                edit->selectAll();
                QTest::keyClicks(edit, text);
              }
              QTest::mouseClick(d->findChild<QPushButton*>("Bok"), Qt::LeftButton);
            }};
  }
  // The entity made last, as a reference into the table; copy it if a later command must not
  // change what is compared.
  const Entity& Last() const { return drawing_->Entities[drawing_->State.LastEntitySlot]; }

  shell::ScriptedPrompter prompter_;
  std::unique_ptr<shell::PrompterOverride> override_;
  std::unique_ptr<Drawing> drawing_;
  std::unique_ptr<GeomWindow> window_;
};

TEST_F(ConstructionWindowTest, ADrawingFromCirclesTangentsAndIntersections) {
  // Centre and radius: a circle of 1.5 about the origin, then one of 0.75 about (3, 0.5).
  Run("mnuccoords", {Dialog({{"Text1", "0"}, {"Text2", "0"}, {"Text3", "1.5"}})});
  Run("mnuccoords", {Dialog({{"Text1", "3"}, {"Text2", "0.5"}, {"Text3", "0.75"}})});
  ASSERT_EQ(Last().R, 0.75f);
  // The outer tangent above both circles.
  Run("Mnultanto2", {Click(0, 1.5), Click(3, 1.25)});
  const Entity tangent = Last();
  ASSERT_EQ(tangent.Kind, 2);
  // Distance from a point to the endless line through the tangent's ends: the cross product
  // divided by the line's length. A tangent lies exactly one radius from the centre.
  const auto lineDist = [&](float px, float py) {
    const double dx = tangent.X2 - tangent.X1, dy = tangent.Y2 - tangent.Y1;
    return std::fabs(dx * (py - tangent.Y1) - dy * (px - tangent.X1)) / std::hypot(dx, dy);
  };
  EXPECT_NEAR(lineDist(0, 0), 1.5, 1e-4);
  EXPECT_NEAR(lineDist(3, 0.5), 0.75, 1e-4);
  // A horizontal line below, its crossing with the big circle, and a circle
  // tangent to the line and the small circle.
  Run("mnulhoriz", {Dialog({{"Text1", "-1"}})});
  // On the line y = -1 the big circle has x * x = 2.25 - 1, so the crossings are at x = 1.118 and
  // -1.118. The click at x = 1.3 lies near the positive one, which is the one expected.
  Run("mnuintersect", {Click(-1.0607, -1.0607), Click(1.3, -1)});
  EXPECT_EQ(Last().Kind, 1);
  EXPECT_NEAR(Last().X1, std::sqrt(1.25), 1e-4);
  EXPECT_NEAR(Last().Y1, -1, 1e-5);
  // With radius 0.5 above y = -1 the centre has y = -0.5, which is 1 below the small circle's
  // centre. The centres are 0.75 + 0.5 = 1.25 apart, so x is 3 + 0.75 or 3 - 0.75, and the third
  // click near 3.7 settles on 3.75.
  Run("Mnucirtanto2", {Click(4, -1), Click(3, -0.25), Click(3.7, -0.5), Dialog({{"Text1", "0.5"}})});
  EXPECT_EQ(Last().Kind, 3);
  EXPECT_NEAR(Last().X1, 3.75, 1e-4);
  EXPECT_NEAR(Last().Y1, -0.5, 1e-4);
  // Line > Cursor: the rubber line follows from the first click.
  bool rubber = false;
  Run("mnulcursor", {Click(-4, 2),
                     {[this] { return window_->Waiting(); },
                      [&] {
                        // Read before the second click, because that click ends the command and
                        // the rubber line with it.
                        rubber = window_->View().RubberLine;
                        QTest::mouseMove(window_->Picture(), Device(0, 3));
                        QTest::mouseClick(window_->Picture(), Qt::LeftButton, Qt::NoModifier, Device(4, 3));
                      }}});
  EXPECT_TRUE(rubber);
  EXPECT_FALSE(window_->View().RubberLine);
  EXPECT_EQ(Last().Kind, 2);
  EXPECT_EQ(window_->PromptLabel()->text(), "Please Select From the Menu ...");
  EXPECT_TRUE(prompter_.Calls().empty());
  if (const char* path = std::getenv("QBX_SCREENSHOT")) window_->grab().save(path);
}

TEST_F(ConstructionWindowTest, EveryOtherPointLineAndCircleCommandInTheWindow) {
  // A circle, a line and two points to work on.
  Run("mnuccoords", {Dialog({{"Text1", "0"}, {"Text2", "0"}, {"Text3", "2"}})});
  Run("mnulcoords", {Dialog({{"Text1", "-4"}, {"Text2", "-3"}, {"Text3", "4"}, {"Text4", "-3"}})});
  Run("mnupcoords", {Dialog({{"Text1", "3"}, {"Text2", "3"}})});
  struct Expect {
    int16_t kind;
    float x1, y1;
  };
  // The tolerance of 0.02 leaves room for clicked positions, which are rounded to whole pixels.
  const auto expect = [&](const char* name, const Expect& e) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Last().Kind, e.kind);
    EXPECT_NEAR(Last().X1, e.x1, 0.02);
    EXPECT_NEAR(Last().Y1, e.y1, 0.02);
  };
  expect("point by coordinates", {1, 3, 3});
  Run("mnuPcursor", {Click(-3, 3)});
  expect("point by cursor", {1, -3, 3});
  // The click is near the right end of the line, so that end, (4, -3), is taken rather than (-4,
  // -3).
  Run("mnupendof", {Click(3.8, -3)});
  expect("end of", {1, 4, -3});
  // 90 degrees on the circle of radius 2 about the origin is (0, 2).
  Run("mnuponarc", {Click(2, 0), Dialog({{"Text1", "90"}})});
  expect("on a circle", {1, 0, 2});
  Run("mnupcenter", {Click(0, -2)});
  expect("centre", {1, 0, 0});
  // Angle 0 and distance 1 from (1, 1) give (2, 1).
  Run("mnuppolar", {Dialog({{"Text1", "0"}, {"Text2", "1"}, {"Text3", "1"}, {"Text4", "1"}})});
  expect("polar", {1, 2, 1});
  Run("mnupmidpt", {Click(3, 3), Click(-3, 3)});
  expect("mid point", {1, 0, 3});
  // The second click only tells the side: below y = -3, so the copy at distance 0.5 lies at y =
  // -3.5.
  Run("mnulpar", {Click(0, -3), Click(0, -4), Dialog({{"Text1", "0.5"}})});
  expect("parallel", {2, -4, -3.5f});
  Run("mnultanto1", {Click(0, 2), Dialog({{"Text1", "0"}})});
  expect("tangent to one", {2, -5, 2});
  Run("mnulvert", {Dialog({{"Text1", "4.5"}})});
  expect("vertical", {2, 4.5f, 5});
  Run("Extendoneend", {Click(3.5, -3), Dialog({{"Text1", "0.5"}})});
  // The line was the second entity made, so it is in slot 2. Its end moves from 4 to 4.5, compared
  // exactly because no pixel enters into it.
  EXPECT_EQ(drawing_->Entities[2].X2, 4.5f);
  Run("mnuccnttan", {Click(3, 3), Click(-3, 3)});
  expect("centre and tangent", {3, 3, 3});
  EXPECT_NEAR(Last().R, 6, 0.02);
  // A centre (0, k) as far from (0, 0) as from (3, 3) needs k * k = 9 + (3 - k) * (3 - k), so k =
  // 3.
  Run("mnucir3", {Click(3, 3), Click(-3, 3), Click(0, 0)});
  expect("three points", {3, 0, 3});
  Run("mnucoffset", {Click(-2, 0), Dialog({{"Text3", "2.5"}})});
  expect("offset circle", {3, 0, 0});
  EXPECT_EQ(Last().R, 2.5f);
  Run("mnucptrad", {Click(-3, 3), Dialog({{"Text3", "0.25"}})});
  expect("centre point and radius", {3, -3, 3});
  // No command had to ask or complain, and the prompt is back at its idle text.
  EXPECT_TRUE(prompter_.Calls().empty());
  EXPECT_EQ(window_->PromptLabel()->text(), "Please Select From the Menu ...");
}

}  // namespace
}  // namespace qbx::geometry
