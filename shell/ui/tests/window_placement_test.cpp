// Dialogs stand in front of the window that opened them, centred on it at
// their final size, and stay where they were when shown again.
#include "shell/ui/window_placement.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace qbx::shell {
namespace {

// A dialog whose size comes from its layout only when it is laid out.
std::unique_ptr<QDialog> MakeDialog(QWidget* parent = nullptr) {
  auto dialog = std::make_unique<QDialog>(parent);
  auto* layout = new QVBoxLayout(dialog.get());
  auto* label = new QLabel(QStringLiteral("A caption long enough to give the dialog a width"));
  label->setMinimumSize(420, 160);
  layout->addWidget(label);
  return dialog;
}

class WindowPlacementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    owner_.setGeometry(100, 80, 900, 700);
    owner_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner_));
  }
  QMainWindow owner_;
};

TEST_F(WindowPlacementTest, FirstShowCentresOnOwnerAtFinalSizeAndOwnsIt) {
  auto dialog = MakeDialog();
  PlaceOnOwner(dialog.get(), &owner_);
  EXPECT_EQ(dialog->parentWidget(), &owner_);
  EXPECT_TRUE(dialog->isWindow());
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  EXPECT_TRUE(WasPlaced(dialog.get()));
  EXPECT_GE(dialog->width(), 420);
  const QPoint offset = dialog->frameGeometry().center() - owner_.frameGeometry().center();
  EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
  dialog.reset();  // owned by the test, not left to the owner
}

TEST_F(WindowPlacementTest, ShownAgainStaysWhereTheUserLeftIt) {
  auto dialog = MakeDialog();
  PlaceOnOwner(dialog.get(), &owner_);
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  dialog->move(dialog->pos() + QPoint(37, 23));
  const QPoint dragged = dialog->pos();
  dialog->hide();
  PlaceOnOwner(dialog.get(), &owner_);  // the same command shows it again
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  EXPECT_EQ(dialog->pos(), dragged);
}

TEST_F(WindowPlacementTest, KeepsTheDialogsOwnTitleBarFlags) {
  auto dialog = MakeDialog();
  dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint);
  PlaceOnOwner(dialog.get(), &owner_);
  const Qt::WindowFlags flags = dialog->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
}

TEST_F(WindowPlacementTest, StaysOnTheScreenWhenTheOwnerIsNearItsEdge) {
  owner_.setGeometry(-300, -200, 400, 300);
  auto dialog = MakeDialog();
  PlaceOnOwner(dialog.get(), &owner_);
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  const QRect area = dialog->screen()->availableGeometry();
  EXPECT_GE(dialog->geometry().left(), area.left());
  EXPECT_GE(dialog->geometry().top(), area.top());
}

}  // namespace
}  // namespace qbx::shell
