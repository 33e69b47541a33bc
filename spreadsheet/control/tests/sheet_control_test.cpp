// The sheet control driven as a user drives it: typing, keys, mouse,
// switches, zoom, twips, clipboard and files.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include "spreadsheet/control/sheet_control.h"
#include "spreadsheet/control/grid_view.h"

namespace qbx::spreadsheet::control {
namespace {

// Drives a real SheetControl through Qt key, mouse and clipboard events and checks what reaches
// the Book beneath it, the grid's geometry, the signals and the painted pixels. Shown sizes and
// shows the control and lets Qt process events before a test asks for pixel positions, so the
// layout is settled by then. Input goes to child widgets found by object name, at points worked
// out from the grid's own column and row positions. Results are mostly read back from the Book,
// whose selection and active cell the control works on. The clipboard belongs to the application
// and outlives a single control.
struct Shown {
  SheetControl book;
  Shown() {
    book.resize(800, 500);
    book.show();
    QApplication::processEvents();
  }
  GridView* Grid() { return book.findChild<GridView*>("grid"); }
  QPoint CellCenter(int r, int c) {
    return QPoint(Grid()->ColX(c) + Grid()->ColPixels(c) / 2, Grid()->RowY(r) + Grid()->RowPixels(r) / 2);
  }
};

// Mended: a workbook saved with A20 active reopened with row 20 at the top,
// scrolled before the window had its size.
TEST(SheetControl, AReadWorkbookKeepsItsViewAndTheActiveCellWhereItWas) {
  QTemporaryDir dir;
  const QString path = dir.filePath("view.xlsx");
  {
    Shown s;
    s.book.book().SetNumberRC(20, 1, 1);
    s.book.SetActiveCell(20, 1);
    // The file must be written with row 1 at the top, or the later checks would prove nothing;
    // hence an assertion that ends the test.
    ASSERT_EQ(s.book.TopRow(), 1);
    s.book.Write(path, 1);
  }
  int16_t type = 0;
  {
    // Read before the control has its size, as a new sheet window reads.
    SheetControl unsized;
    unsized.Read(path, type);
    unsized.resize(800, 500);
    unsized.show();
    QApplication::processEvents();
    EXPECT_EQ(unsized.TopRow(), 1);
  }
  Shown r;
  r.book.Read(path, type);
  QApplication::processEvents();
  EXPECT_EQ(r.book.TopRow(), 1);
  // The active cell came back from the file as well, and row 20 did not pull the view down with
  // it.
  EXPECT_EQ(r.book.book().Row(), 20);
  // A view scrolled away from A1 is kept by the file.
  r.book.SetTopRow(15);
  r.book.SetLeftCol(3);
  r.book.Write(path, 1);
  // A control that was never scrolled, so 15 and 3 can come from nowhere but the file.
  Shown again;
  again.book.Read(path, type);
  QApplication::processEvents();
  EXPECT_EQ(again.book.TopRow(), 15);
  EXPECT_EQ(again.book.LeftCol(), 3);
}

TEST(SheetControl, TypingEditsCellsAndKeysMoveTheActiveCell) {
  Shown s;
  GridView* g = s.Grid();
  g->setFocus();
  QTest::keyClicks(g, "12.5");
  EXPECT_TRUE(s.book.IsEditing());
  // While an entry is open its keys go to the cellEditor child, not to the grid. It is looked up
  // again for each entry, so the test does not rely on one editor object staying alive.
  QTest::keyClick(g->findChild<QLineEdit*>("cellEditor"), Qt::Key_Return);
  EXPECT_EQ(s.book.book().NumberRC(1, 1), 12.5);
  EXPECT_EQ(s.book.book().Row(), 2);  // Enter moves down
  // Enter left A2 active, so the formula lands there and gives 12.5 * 2 = 25.
  QTest::keyClicks(g, "=A1*2");
  QTest::keyClick(g->findChild<QLineEdit*>("cellEditor"), Qt::Key_Tab);
  EXPECT_EQ(s.book.book().NumberRC(2, 1), 25);
  EXPECT_EQ(s.book.book().Col(), 2);  // Tab moves right
  // Tab left B2 active and empty. Type 0 after Esc shows that nothing of the typed text was
  // stored.
  QTest::keyClicks(g, "gone");
  QTest::keyClick(g->findChild<QLineEdit*>("cellEditor"), Qt::Key_Escape);
  EXPECT_FALSE(s.book.IsEditing());
  EXPECT_EQ(s.book.book().TypeRC(2, 2), 0);  // Esc cancels
  // F2 edits the present contents
  s.book.SetActiveCell(1, 1);
  QTest::keyClick(g, Qt::Key_F2);
  auto* ed = g->findChild<QLineEdit*>("cellEditor");
  ASSERT_NE(ed, nullptr);
  EXPECT_EQ(ed->text(), "12.5");
  QTest::keyClick(ed, Qt::Key_Escape);
  // Shift+arrows extend the selection
  QTest::keyClick(g, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(g, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(s.book.book().Selection(), "A1:B2");
  EXPECT_TRUE(s.book.Modified());
  // Home goes to the row's first cell, Ctrl+Home to A1.
  s.book.SetActiveCell(7, 5);
  QTest::keyClick(g, Qt::Key_Home);
  EXPECT_EQ(s.book.book().Selection(), "A7");
  s.book.SetActiveCell(7, 5);
  QTest::keyClick(g, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(s.book.book().Selection(), "A1");
  // A typed 100000 reads back in the edit bar as typed.
  QTest::keyClicks(g, "100000");
  QTest::keyClick(g->findChild<QLineEdit*>("cellEditor"), Qt::Key_Return);
  s.book.SetActiveCell(1, 1);
  EXPECT_EQ(s.book.findChild<QLineEdit*>("entry")->text(), "100000");
}

TEST(SheetControl, ProtectionAndValidationRefuseWithTheirMessage) {
  Shown s;
  Book& b = s.book.book();
  // The rule falls on A1, the active cell of a new book. An entry of -1 makes A1>0 false and is
  // refused with this message as the signal's second argument.
  b.SetValidationRule("A1>0", "Positive only.");
  QSignalSpy refused(&s.book, &SheetControl::EntryRefused);
  EXPECT_EQ(s.book.CommitEntry("-1"), kValidationFailed);
  ASSERT_EQ(refused.count(), 1);
  EXPECT_EQ(refused.at(0).at(1).toString(), "Positive only.");
  EXPECT_EQ(b.TypeRC(1, 1), 0);
  b.SetEnableProtection(true);
  // No cell was locked by hand: cells start out locked, and switching protection on makes that
  // count. 5 would meet the rule, so the lock is what refuses it.
  EXPECT_EQ(s.book.CommitEntry("5"), kLockedCell);
  b.View().allowFormulas = false;
  // With protection off again, and 1+1 = 2 meeting the rule A1>0, the refusal below is left to
  // allowFormulas.
  b.SetEnableProtection(false);
  EXPECT_NE(s.book.CommitEntry("=1+1"), kOk);
}

TEST(SheetControl, MouseSelectsCellsHeadingsAndTheCorner) {
  Shown s;
  GridView* g = s.Grid();
  Book& b = s.book.book();
  QTest::mouseClick(g, Qt::LeftButton, {}, s.CellCenter(3, 2));
  EXPECT_EQ(b.Row(), 3);
  EXPECT_EQ(b.Col(), 2);
  // Shift stretches the selection from the active cell B3 to D5. The Ctrl click after it keeps
  // that range and adds A8 as a second one.
  QTest::mouseClick(g, Qt::LeftButton, Qt::ShiftModifier, s.CellCenter(5, 4));
  EXPECT_EQ(b.Selection(), "B3:D5");
  QTest::mouseClick(g, Qt::LeftButton, Qt::ControlModifier, s.CellCenter(8, 1));
  EXPECT_EQ(b.Selection(), "B3:D5,A8");
  // A height of 5 pixels lies within the column headings, so only the x position picks the column.
  // The row heading click below does the same with x and y exchanged.
  QTest::mouseClick(g, Qt::LeftButton, {}, QPoint(s.CellCenter(1, 3).x(), 5));
  EXPECT_EQ(b.Selection(), "C:C");
  QTest::mouseClick(g, Qt::LeftButton, {}, QPoint(5, s.CellCenter(4, 1).y()));
  EXPECT_EQ(b.Selection(), "4:4");
  QTest::mouseClick(g, Qt::LeftButton, {}, QPoint(3, 3));
  // The whole sheet reads as columns, not rows, because RangeText tests for whole columns first.
  EXPECT_EQ(b.Selection(), "A:IV");
  // AllowSelections off: a click only moves the active cell
  b.View().allowSelections = false;
  QTest::mouseClick(g, Qt::LeftButton, {}, s.CellCenter(2, 2));
  // With selections off, Shift no longer stretches from B2; the click just makes D4 active.
  QTest::mouseClick(g, Qt::LeftButton, Qt::ShiftModifier, s.CellCenter(4, 4));
  EXPECT_EQ(b.Selection(), "D4");
}

TEST(SheetControl, MouseUpAndTwipsAgree) {
  Shown s;
  QSignalSpy up(&s.book, &SheetControl::MouseUp);
  QPoint p = s.CellCenter(4, 3);
  QTest::mouseClick(s.Grid(), Qt::LeftButton, {}, p);
  ASSERT_EQ(up.count(), 1);
  // The signal carries the button, 1 for the left one, and then the position in twips, which is
  // handed straight back to TwipsToRC below.
  EXPECT_EQ(up.at(0).at(0).toInt(), 1);
  int32_t row, col;
  s.book.TwipsToRC(up.at(0).at(1).toInt(), up.at(0).at(2).toInt(), row, col);
  EXPECT_EQ(row, 4);
  EXPECT_EQ(col, 3);
  int32_t x, y, w, h;
  EXPECT_EQ(s.book.RangeToTwips(2, 2, 3, 3, x, y, w, h), 1);
  // One twip inside the corner, because the corner itself lies on the edge shared with the
  // neighbouring cells.
  s.book.TwipsToRC(x + 1, y + 1, row, col);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(col, 2);
  EXPECT_EQ(s.book.RangeToTwips(1, 1, 500, 3, x, y, w, h), 0);  // not wholly in view
  // Rows 2 and 3 now lie above the first row shown, so a range that was in view a moment ago
  // yields 0.
  s.book.SetTopRow(10);
  EXPECT_EQ(s.book.RangeToTwips(2, 2, 3, 3, x, y, w, h), 0);
}

TEST(SheetControl, SwitchesZoomAndSelectionSignal) {
  Shown s;
  // 24 and 401 are the first values outside the range of 25 to 400. A refused scale leaves the old
  // one of 100 in force.
  EXPECT_EQ(s.book.SetViewScale(24), kBadArgument);
  EXPECT_EQ(s.book.SetViewScale(401), kBadArgument);
  EXPECT_EQ(s.book.ViewScale(), 100);
  int w100 = s.Grid()->ColPixels(1);
  EXPECT_EQ(s.book.SetViewScale(200), kOk);
  // Column widths are whole pixels, so doubling the zoom may miss the exact double by one through
  // rounding.
  EXPECT_NEAR(s.Grid()->ColPixels(1), 2 * w100, 1);
  QSignalSpy sel(&s.book, &SheetControl::SelChange);
  s.book.SetDoSelChange(false);
  s.book.SetActiveCell(3, 3);
  EXPECT_EQ(sel.count(), 0);
  s.book.SetDoSelChange(true);
  s.book.SetActiveCell(4, 4);
  // Exactly one signal: the move made while the switch was off is not reported afterwards.
  EXPECT_EQ(sel.count(), 1);
  EXPECT_EQ(s.book.SetMousePointer(13), kOk);
  EXPECT_EQ(s.book.SetMousePointer(5), kBadArgument);
  s.book.book().View().showEditBar = false;
  s.book.book().View().showRowHeading = false;
  // The flags were written straight into the Book's view settings, so the control has to be told
  // to take them up.
  s.book.ViewChanged();
  EXPECT_FALSE(s.book.findChild<QWidget*>("editBar")->isVisible());
  EXPECT_EQ(s.Grid()->HeaderWidth(), 0);
  s.book.SetShowTabs(true);
  s.book.book().EditInsertSheets();
  s.book.ViewChanged();
  auto* tabs = s.book.findChild<QTabBar*>("sheetTabs");
  ASSERT_TRUE(tabs->isVisible());
  EXPECT_EQ(tabs->count(), 2);
  // Tabs count from 0 and sheets from 1, so tab 1 is sheet 2.
  tabs->setCurrentIndex(1);
  EXPECT_EQ(s.book.book().Sheet(), 2);
}

TEST(SheetControl, ClipboardCarriesCellsAndText) {
  Shown s;
  Book& b = s.book.book();
  b.SetNumberRC(1, 1, 2);
  b.SetFormulaRC(1, 2, "=A1*3");
  b.SetSelection(1, 1, 1, 2);
  b.SetNumberFormat("0.00");
  ASSERT_EQ(s.book.EditCopy(), kOk);
  EXPECT_EQ(QApplication::clipboard()->text(), "2.00\t6.00\r\n");  // as shown
  // Pasting two rows further down moves the relative reference too: A1*3 from B1 becomes A3*3 in
  // B3.
  s.book.SetActiveCell(3, 1);
  ASSERT_EQ(s.book.EditPaste(), kOk);
  EXPECT_EQ(b.FormulaRC(3, 2), "A3*3");  // our own copy keeps formulas and formats
  EXPECT_EQ(b.NumberFormat(), "0.00");
  // Setting plain text replaces the cells copied before, so this paste has to split the text at
  // tabs and line feeds. From A5 on, x falls in B5 and 9 in B6.
  QApplication::clipboard()->setText("7\tx\n8\t9");
  s.book.SetActiveCell(5, 1);
  ASSERT_EQ(s.book.EditPaste(), kOk);
  EXPECT_EQ(b.NumberRC(6, 2), 9);
  EXPECT_EQ(b.TextRC(5, 2), "x");
  QApplication::clipboard()->clear();
  EXPECT_EQ(s.book.EditPaste(), kBadPasteData);
}

TEST(SheetControl, ReadAndWriteKeepTheBookOnFailure) {
  Shown s;
  QTemporaryDir dir;
  s.book.book().SetNumberRC(1, 1, 42);
  QString path = dir.filePath("a.xlsx");
  s.book.Write(path, 1);
  SheetControl other;
  int16_t type = 0;
  other.Read(path, type);
  EXPECT_EQ(type, 1);
  EXPECT_EQ(other.book().NumberRC(1, 1), 42);
  EXPECT_FALSE(other.Modified());
  // This cell exists in memory but in no file, so finding it after the failed read shows that the
  // old book was kept.
  other.book().SetNumberRC(2, 2, 7);
  QFile bad(dir.filePath("bad.xlsx"));
  bad.open(QIODevice::WriteOnly);
  // The bytes begin with the signature of a zip archive, which an xlsx file is, so a look at the
  // first bytes alone would not refuse them.
  bad.write("PK\x03\x04 not really");
  bad.close();
  EXPECT_THROW(other.Read(bad.fileName(), type), files::FileError);
  EXPECT_EQ(other.book().NumberRC(2, 2), 7);  // nothing changed
  EXPECT_THROW(other.Write(dir.filePath("x.xlsx"), 9), files::FileError);
}

TEST(SheetControl, PaintsEverySwitchWithoutFault) {
  Shown s;
  Book& b = s.book.book();
  b.SetTextRC(1, 1, "long text running over");
  b.SetNumberRC(2, 1, -1234.5);
  b.SetSelection(2, 1, 2, 1);
  b.SetNumberFormat("#,##0.00;[Red](#,##0.00)");
  b.SetBorder(1, -1, -1, -1, -1, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
  b.SetPattern(9, 0xFF, 0xFFFFFF);
  b.SetAlignment(kAlignCenter, true, kVAlignCenter, kOrientCounterClockwise);
  b.View().showTypeMarkers = true;
  b.View().showFormulas = true;
  b.View().showSelections = 1;
  // The two ends of the allowed zoom range and the normal size, with the switches set above in
  // force.
  for (int zoom : {25, 100, 400}) {
    s.book.SetViewScale(zoom);
    QImage img = s.book.grab().toImage();
    EXPECT_FALSE(img.isNull());
  }
  // the negative number is drawn red
  s.book.SetViewScale(100);
  b.View().showFormulas = false;
  b.SetPattern(0, 0, 0);
  b.SetAlignment(kAlignRight, false, kVAlignBottom, kOrientNone);
  // Moved last, since the pattern and alignment calls above work on the selection, which was still
  // A2. It also takes the cursor frame away from the cell whose pixels are counted.
  b.SetActiveCell(10, 10);
  QImage img = s.Grid()->grab().toImage();
  QRect cell(s.Grid()->ColX(1), s.Grid()->RowY(2), s.Grid()->ColPixels(1), s.Grid()->RowPixels(2));
  int red = 0;
  for (int y = cell.top(); y <= cell.bottom(); ++y)
    for (int x = cell.left(); x <= cell.right(); ++x) {
      QColor c = img.pixelColor(x, y);
      // Edges of letters may be blended with the background, so red is judged by thresholds and
      // not by one exact colour.
      if (c.red() > 150 && c.green() < 100 && c.blue() < 100) ++red;
    }
  EXPECT_GT(red, 5);
}

// Shown texts are kept between paints: a repaint after a change of value,
// number format or palette must look as a fresh control showing the same cells.
TEST(SheetControl, RepaintAfterChangesMatchesAFreshPaint) {
  struct Step {
    const char* what;
    std::function<void(Book&)> change;
  };
  // The steps build on one another. The two long texts have 71 characters and differ in the last
  // alone, so a kept text told apart by its length or its beginning would be taken for the new
  // one.
  const std::vector<Step> steps = {
      {"value", [](Book& b) { b.SetNumberRC(1, 1, 2.5); }},
      {"negative zero", [](Book& b) { b.SetNumberRC(1, 1, -0.0); }},
      {"format", [](Book& b) { b.SetSelection(1, 1, 1, 1); b.SetNumberFormat("0.000"); }},
      {"text", [](Book& b) { b.SetTextRC(1, 1, "Spindle"); }},
      {"long text", [](Book& b) { b.SetTextRC(1, 1, std::string(70, 'x') + "y"); }},
      {"long text changed", [](Book& b) { b.SetTextRC(1, 1, std::string(70, 'x') + "z"); }},
      {"palette", [](Book& b) { b.SetSelection(1, 2, 1, 2); b.SetNumberFormat("[Color10]0"); b.SetPaletteEntry(10, 0xFF0000); }},
  };
  auto start = [](Book& b) {
    b.SetNumberRC(1, 1, 1.5);
    b.SetNumberRC(1, 2, 7);
  };
  for (int zoom : {25, 100}) {
    Shown kept;
    Book& k = kept.book.book();
    start(k);
    kept.book.SetViewScale(zoom);
    kept.Grid()->grab();  // the first paint keeps its texts
    for (size_t i = 0; i < steps.size(); ++i) {
      steps[i].change(k);
      // Puts the cursor at the same place in both controls, away from A1 and B1, so it cannot make
      // the pictures differ.
      k.SetActiveCell(20, 8);
      QImage after = kept.Grid()->grab().toImage();
      Shown fresh;
      Book& f = fresh.book.book();
      start(f);
      // Replays the steps from the first up to this one: for the third step that is value,
      // negative zero and format, as the kept control has been through.
      for (size_t j = 0; j <= i; ++j) steps[j].change(f);
      f.SetActiveCell(20, 8);
      fresh.book.SetViewScale(zoom);
      EXPECT_EQ(after, fresh.Grid()->grab().toImage()) << steps[i].what << " at " << zoom << " %";
    }
  }
}

}  // namespace
}  // namespace qbx::spreadsheet::control

namespace qbx::spreadsheet::control {
namespace {

// Presses, moves once straight to the target and releases, in the widget's own coordinates. The
// move is built by hand so that it names the left button as held, which tells a drag from mere
// hovering.
void DragOn(QWidget* w, QPoint from, QPoint to) {
  QTest::mousePress(w, Qt::LeftButton, {}, from);
  QMouseEvent move(QEvent::MouseMove, to, w->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &move);
  QTest::mouseRelease(w, Qt::LeftButton, {}, to);
}

TEST(SheetControl, FillHandleMoveAndResizeByMouse) {
  Shown s;
  GridView* g = s.Grid();
  Book& b = s.book.book();
  b.SetNumberRC(1, 1, 5);
  b.SetFormulaRC(1, 2, "=A1*2");
  s.book.SetSelection(1, 1, 1, 2);
  // The last pixel inside the lower right corner of the selection A1:B1, where the fill handle
  // sits.
  QPoint handle(g->ColX(2) + g->ColPixels(2) - 1, g->RowY(1) + g->RowPixels(1) - 1);
  DragOn(g, handle, s.CellCenter(4, 2));
  // The fill copies down to row 4: the formula follows its row, and the single number 5 is
  // repeated, not counted up.
  EXPECT_EQ(b.FormulaRC(4, 2), "A4*2");
  EXPECT_EQ(b.NumberRC(4, 1), 5);
  // moving A1:B4 by its left border to column D
  QPoint border(g->ColX(1) + 1, s.CellCenter(2, 1).y());
  DragOn(g, border, QPoint(g->ColX(4) + 1, s.CellCenter(2, 1).y()));
  EXPECT_EQ(b.NumberRC(1, 4), 5);
  EXPECT_EQ(b.TypeRC(1, 1), 0);
  // a column edge dragged 40 pixels wider; off: nothing happens
  int before = b.ColWidth(3);
  // The left edge of column D is the right edge of column C, so dragging it in the headings
  // resizes C, whose width is checked.
  QPoint edge(g->ColX(4), 5);
  DragOn(g, edge, edge + QPoint(40, 0));
  EXPECT_GT(b.ColWidth(3), before);
  b.View().allowResize = false;
  int now = b.ColWidth(3);
  // The edge is worked out anew because the first drag has moved it.
  DragOn(g, QPoint(g->ColX(4), 5), QPoint(g->ColX(4) + 40, 5));
  EXPECT_EQ(b.ColWidth(3), now);
}

}  // namespace
}  // namespace qbx::spreadsheet::control
