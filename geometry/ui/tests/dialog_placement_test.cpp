// Where the geometry window's dialogs stand: at their final size, centred on
// the window at the first showing, and where they stood when their command
// shows them again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

#include "shell/core/program_state.h"
#include "geometry/core/drawing_state.h"
#include "geometry/core/toolpath_commands.h"
#include "geometry/core/toolpath_dialogs.h"
#include "geometry/ui/dialog_groups.h"
#include "geometry/ui/dialog_presenters.h"
#include "geometry/ui/geom_window.h"

namespace qbx::geometry {
namespace {

class DialogPlacementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shell::ResetProgramState();
    TheChoices() = GeometryChoices{};
    ResetToolPathDialogs();
    RegisterGeometryDialogs();
    // Dialogs other tests showed without a window start afresh.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() == "Zaxiscontrol" || w->objectName() == "GetCmode") delete w;
    }
    window_ = GeomWindow::ShowInstance(Machine::Mill);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
    // Off the screen's centre (the offscreen screen is 800 x 800), so that
    // centred on the window is not centred on the screen.
    window_->setGeometry(60, 80, 560, 420);
    QTRY_COMPARE_WITH_TIMEOUT(window_->geometry().topLeft(), QPoint(60, 80), 2000);
  }
  void TearDown() override {
    delete window_;
    ResetToolPathDialogs();
  }

  // Queues acts, one per showing of form: each records where the dialog
  // stands (its frame's top left) and then answers it.
  void Answer(const char* form, std::vector<std::function<void(QWidget*)>> acts) {
    acts_ = std::move(acts);
    next_ = 0;
    Arm(form);
  }
  void Arm(const char* form) {
    QTimer::singleShot(0, [this, form] {
      // The dialog belongs to the window it stands in front of.
      QWidget* d = window_->findChild<QWidget*>(form);
      ASSERT_TRUE(d != nullptr && d->isVisible()) << form;
      frames_.push_back(d->frameGeometry());
      const std::size_t act = next_++;
      if (next_ < acts_.size()) Arm(form);
      acts_[act](d);
    });
  }
  static void Press(QWidget* d, const char* button) {
    QTest::mouseClick(d->findChild<QPushButton*>(button), Qt::LeftButton);
  }

  GeomWindow* window_ = nullptr;
  std::vector<std::function<void(QWidget*)>> acts_;
  std::size_t next_ = 0;
  std::vector<QRect> frames_;
};

TEST_F(DialogPlacementTest, ZAxisControlStaysWhereItOpensCentredOnTheWindow) {
  Answer("Zaxiscontrol", {[](QWidget* d) { Press(d, "BspindleDown"); },
                          [](QWidget* d) { Press(d, "Bspindleup"); },
                          [](QWidget* d) {
                            d->move(d->pos() + QPoint(40, 25));  // the user drags it aside
                            Press(d, "BspindleDown");
                          },
                          [](QWidget* d) { Press(d, "Bcancel"); }});
  ZAxisCommand(window_->TheDrawing(), *window_);
  ASSERT_EQ(frames_.size(), 4u);
  const QPoint centre = window_->frameGeometry().center();
  EXPECT_LE((frames_[0].center() - centre).manhattanLength(), 4)
      << frames_[0].center().x() << "," << frames_[0].center().y();
  EXPECT_EQ(frames_[1].topLeft(), frames_[0].topLeft());
  EXPECT_EQ(frames_[2].topLeft(), frames_[0].topLeft());
  EXPECT_EQ(frames_[3].topLeft(), frames_[0].topLeft() + QPoint(40, 25));
  // Its own size from the first showing on.
  EXPECT_EQ(frames_[1].size(), frames_[0].size());
}

TEST_F(DialogPlacementTest, CuttingModeComesBackWhereItStood) {
  Answer("GetCmode", {[](QWidget* d) { Press(d, "Bcw"); }, [](QWidget* d) { Press(d, "Bccw"); }});
  for (int i = 0; i < 2; ++i) {
    DialogModel m = CuttingModeDialog();
    window_->ShowDialog(m);
  }
  ASSERT_EQ(frames_.size(), 2u);
  EXPECT_LE((frames_[0].center() - window_->frameGeometry().center()).manhattanLength(), 4);
  EXPECT_EQ(frames_[1], frames_[0]);
  QWidget* d = window_->findChild<QWidget*>("GetCmode");
  ASSERT_NE(d, nullptr);
  const Qt::WindowFlags flags = d->windowFlags();
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  // Of fixed size, so that no window system offers to resize or maximise it.
  EXPECT_EQ(d->minimumSize(), d->maximumSize());
}

}  // namespace
}  // namespace qbx::geometry
