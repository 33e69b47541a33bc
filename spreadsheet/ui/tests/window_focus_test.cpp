// Typing goes where the user clicked and into the window the user sees.
#include <QApplication>
#include <QMdiArea>
#include <QTest>

#include "spreadsheet/ui/tests/frame_fixture.h"

namespace qbx::spreadsheet::ui::test {
namespace {

class WindowFocusTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    Frame().resize(1400, 900);  // room for two sheets side by side
    QApplication::setActiveWindow(&Frame());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
  }
  // Types the text and Enter as the keyboard does: into the focus widget.
  static void Type(const QString& text) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClicks(target, text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  }
  static spreadsheet::control::GridView* Grid(SheetWindow* w) {
    return w->SS().findChild<spreadsheet::control::GridView*>("grid");
  }
};

// Mended: the click moved the other window's cell, but the window typed into
// stayed the one active before.
TEST_F(WindowFocusTest, AClickInTheInactiveTiledWindowTakesTheTypedNumber) {
  SheetWindow* first = Sheet();
  SheetWindow* second = Frame().NewSheet();
  Frame().Click("WindowTileVertical");
  QApplication::processEvents();
  ASSERT_EQ(Frame().ActiveSheet(), second);
  Grid(second)->setFocus();
  QApplication::processEvents();
  for (SheetWindow* clicked : {first, second}) {
    SheetWindow* other = clicked == first ? second : first;
    SCOPED_TRACE(clicked->windowTitle().toStdString());
    QTest::mouseClick(Grid(clicked), Qt::LeftButton, {}, CellPoint(clicked->SS(), 3, 5));
    QApplication::processEvents();
    EXPECT_EQ(Frame().ActiveSheet(), clicked);
    EXPECT_EQ(clicked->SS().book().Selection(), "E3");
    Type(QStringLiteral("77"));
    EXPECT_EQ(clicked->SS().book().NumberRC(3, 5), 77);
    EXPECT_EQ(other->SS().book().TypeRC(1, 1), 0);
    EXPECT_EQ(other->SS().book().TypeRC(3, 5), clicked == first ? 0 : 1);
  }
}

// Mended: with a maximised sheet, File New added a window that was not shown
// and took the typed values out of sight.
TEST_F(WindowFocusTest, FileNewOverAMaximisedSheetShowsTheNewSheetAndTypesIntoIt) {
  SheetWindow* first = Sheet();
  first->showMaximized();
  QApplication::processEvents();
  Frame().Click("FileNew");
  QApplication::processEvents();
  SheetWindow* fresh = Frame().ActiveSheet();
  ASSERT_NE(fresh, first);
  EXPECT_TRUE(fresh->isVisible());
  EXPECT_TRUE(fresh->isMaximized());
  EXPECT_EQ(Frame().Area()->activeSubWindow(), fresh);
  EXPECT_EQ(fresh->geometry(), Frame().Area()->viewport()->rect());
  Type(QStringLiteral("5"));
  EXPECT_EQ(fresh->SS().book().NumberRC(1, 1), 5);
  EXPECT_EQ(first->SS().book().TypeRC(1, 1), 0);
}

}  // namespace
}  // namespace qbx::spreadsheet::ui::test
