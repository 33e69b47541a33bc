// Drawing objects made with the mouse, selected, ordered, styled and saved.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include <QApplication>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include "spreadsheet/control/sheet_control.h"
#include "spreadsheet/control/grid_view.h"

namespace qbx::spreadsheet::control {
namespace {

struct Shown {
  SheetControl book;
  Shown() { book.resize(800, 500); book.show(); QApplication::processEvents(); }
  GridView* Grid() { return book.findChild<GridView*>("grid"); }
  void Drag(QPoint from, QPoint to) {
    QTest::mousePress(Grid(), Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, to, Grid()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Grid(), &move);
    QTest::mouseRelease(Grid(), Qt::LeftButton, {}, to);
  }
};

TEST(DrawingObjects, DrawnByDraggingThenModeZero) {
  Shown s;
  EXPECT_EQ(s.book.SetMode(6), kBadArgument);
  EXPECT_EQ(s.book.SetMode(11), kBadArgument);
  for (int mode : {1, 2, 3, 4, 7, 9, 10}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(s.book.SetMode(mode), kOk);
    s.Drag(QPoint(100, 100), QPoint(200, 160));
    EXPECT_EQ(s.book.Mode(), 0);
    EXPECT_EQ(s.book.ObjGetSelectionCount(), 1);
    EXPECT_EQ(s.book.ObjGetType(s.book.ObjGetSelection(0)), mode);
    EXPECT_EQ(s.book.SelectionCount(), 0);  // objects selected, not cells
  }
  const DrawingObject& rect = s.book.Objects()[1];
  EXPECT_EQ(rect.width, 100 * 15);
  EXPECT_EQ(rect.height, 60 * 15);
  EXPECT_EQ(rect.name, "Rectangle 2");
  // a chart of the selection
  Book& b = s.book.book();
  for (int r = 1; r <= 5; ++r) { b.SetNumberRC(r, 1, r * r); b.SetNumberRC(r, 2, 10 - r); }
  s.book.ClearObjectSelection();
  s.book.SetSelection(1, 1, 5, 2);
  s.book.SetMode(5);
  s.Drag(QPoint(300, 100), QPoint(500, 250));
  EXPECT_EQ(s.book.Objects().back().sourceRange, "A1:B5");
  // a polygon by clicks, a double click ends it
  s.book.SetMode(8);
  for (QPoint p : {QPoint(100, 300), QPoint(160, 320), QPoint(130, 380)}) QTest::mouseClick(s.Grid(), Qt::LeftButton, {}, p);
  QTest::mouseDClick(s.Grid(), Qt::LeftButton, {}, QPoint(130, 380));
  EXPECT_EQ(s.book.Mode(), 0);
  ASSERT_EQ(s.book.Objects().back().type, ObjectType::Polygon);
  EXPECT_EQ(s.book.Objects().back().points.size(), 3u);
  QImage shot = s.book.grab().toImage();
  EXPECT_FALSE(shot.isNull());
}

TEST(DrawingObjects, SelectMoveOrderStyleDeleteAndSave) {
  Shown s;
  DrawingObject a, c;
  a.type = ObjectType::Rectangle; a.x = 1500; a.y = 1500; a.width = 1500; a.height = 1500;
  c.type = ObjectType::Line; c.x = 6000; c.y = 1500; c.width = 1500; c.height = 1500;
  s.book.AddObject(a);
  s.book.AddObject(c);
  s.book.ClearObjectSelection();
  GridView* g = s.Grid();
  QPoint inA = g->ObjectRect(s.book.Objects()[0]).center().toPoint();
  QTest::mouseClick(g, Qt::LeftButton, {}, inA);
  EXPECT_EQ(s.book.ObjGetSelectionCount(), 1);
  QPoint onC = g->ObjectRect(s.book.Objects()[1]).center().toPoint();
  QTest::mouseClick(g, Qt::LeftButton, Qt::ShiftModifier, onC);
  EXPECT_EQ(s.book.ObjGetSelectionCount(), 2);
  // line style on the line, pattern on the filled shape
  EXPECT_EQ(s.book.SetLineStyle(2, 0x0000FF, 30), kOk);
  EXPECT_EQ(s.book.SetObjPattern(1, 0x00FF00, 0xFFFFFF), kOk);
  EXPECT_EQ(s.book.Objects()[1].lineStyle, 2);
  EXPECT_EQ(s.book.Objects()[0].patternFg, 0x00FF00u);
  // bring the rectangle to the front
  QTest::mouseClick(g, Qt::LeftButton, {}, inA);
  EXPECT_EQ(s.book.ObjBringToFront(), kOk);
  EXPECT_EQ(s.book.Objects().back().type, ObjectType::Rectangle);
  EXPECT_EQ(s.book.ObjSendToBack(), kOk);
  EXPECT_EQ(s.book.Objects().front().type, ObjectType::Rectangle);
  // move by dragging
  int x0 = s.book.Objects()[0].x;
  s.Drag(inA, inA + QPoint(20, 0));
  EXPECT_EQ(s.book.Objects()[0].x, x0 + 300);
  // saved and read back
  QTemporaryDir dir;
  s.book.Write(dir.filePath("o.xlsx"), 1);
  SheetControl other;
  int16_t type;
  other.Read(dir.filePath("o.xlsx"), type);
  EXPECT_EQ(other.Objects(), s.book.Objects());
  // Delete removes the selection
  QTest::keyClick(g, Qt::Key_Delete);
  EXPECT_EQ(s.book.Objects().size(), 1u);
  EXPECT_EQ(s.book.ObjGetSelectionCount(), 0);
}

TEST(DrawingObjects, CheckBoxTurnsItsLinkedCellOver) {
  Shown s;
  DrawingObject box;
  box.type = ObjectType::CheckBox; box.x = 1500; box.y = 1500; box.width = 1500; box.height = 400; box.linkedCell = "E2";
  s.book.AddObject(box);
  QPoint in = s.Grid()->ObjectRect(s.book.Objects()[0]).center().toPoint();
  QTest::mouseClick(s.Grid(), Qt::LeftButton, {}, in);
  EXPECT_EQ(s.book.book().ValueRC(2, 5), Value::Bool(true));
  QTest::mouseClick(s.Grid(), Qt::LeftButton, {}, in);
  EXPECT_EQ(s.book.book().ValueRC(2, 5), Value::Bool(false));
}

// On a protected sheet a check box or drop-down whose linked cell is locked
// says so as the grid does, and changes nothing. Mended: the drop-down told
// the reason of the last, unrelated failure (a circle of references).
TEST(DrawingObjects, LockedLinkedCellsAreRefusedWithTheGridsMessage) {
  for (ObjectType type : {ObjectType::CheckBox, ObjectType::DropDown}) {
    SCOPED_TRACE(static_cast<int>(type));
    Shown s;
    Book& b = s.book.book();
    b.SetTextRC(1, 4, "Drill");
    DrawingObject o;
    o.type = type; o.x = 1500; o.y = 1500; o.width = 1800; o.height = 300;
    o.linkedCell = "E2"; o.itemRange = "D1:D3";
    s.book.AddObject(o);
    s.book.ClearObjectSelection();
    ASSERT_EQ(b.SetFormulaRC(9, 9, "=I9"), kCircularReference);  // a failure before
    b.SetEnableProtection(true);  // every cell is locked by default
    std::vector<QString> refused;
    QObject::connect(&s.book, &SheetControl::EntryRefused, [&refused](int, const QString& m) { refused.push_back(m); });
    QTest::mouseClick(s.Grid(), Qt::LeftButton, {}, s.Grid()->ObjectRect(s.book.Objects()[0]).center().toPoint());
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0], "Cell E2 is locked.");
    EXPECT_EQ(s.Grid()->DropDownList(), nullptr);
    EXPECT_TRUE(b.ValueRC(2, 5).IsEmpty());
  }
}

// Places in twips at 100 %: one pixel is 15 twips.
TEST(DrawingObjects, ResizedByTheirCornerHandles) {
  struct Case {
    const char* what;
    ObjectType type;
    int corner;  // 0 top left, 1 top right, 2 bottom left, 3 bottom right
    QPoint by;   // pixels
    int32_t x, y, width, height;
    bool flipped;
  };
  // each starts as 1500, 1500, 1500 x 750 twips (100 x 50 pixels)
  const Case cases[] = {
      {"wider and taller", ObjectType::Rectangle, 3, {20, 10}, 1500, 1500, 1800, 900, false},
      {"top left in", ObjectType::Oval, 0, {10, 10}, 1650, 1650, 1350, 600, false},
      {"top right up", ObjectType::Rectangle, 1, {-40, -20}, 1500, 1200, 900, 1050, false},
      {"past the left side", ObjectType::Rectangle, 3, {-130, 0}, 1050, 1500, 450, 750, false},
      {"line over one axis", ObjectType::Line, 3, {0, -80}, 1500, 1050, 1500, 450, true},
      {"line over both axes", ObjectType::Line, 3, {-130, -80}, 1050, 1050, 450, 450, false},
  };
  for (const Case& c : cases) {
    Shown s;
    DrawingObject o;
    o.type = c.type; o.x = 1500; o.y = 1500; o.width = 1500; o.height = 750;
    s.book.AddObject(o);  // drawn objects are selected
    QRectF r = s.Grid()->ObjectRect(s.book.Objects()[0]);
    QPoint corner = (c.corner == 0 ? r.topLeft() : c.corner == 1 ? r.topRight() : c.corner == 2 ? r.bottomLeft() : r.bottomRight()).toPoint();
    s.book.book().SetModified(false);
    s.Drag(corner, corner + c.by);
    const DrawingObject& got = s.book.Objects()[0];
    EXPECT_EQ((std::array{got.x, got.y, got.width, got.height}), (std::array{c.x, c.y, c.width, c.height})) << c.what;
    EXPECT_EQ(got.lineFlipped, c.flipped) << c.what;
    EXPECT_TRUE(s.book.book().Modified()) << c.what;
  }
}

TEST(DrawingObjects, PolygonResizedAndItsPointsDragged) {
  Shown s;
  DrawingObject tri;
  tri.type = ObjectType::Polygon; tri.x = 1500; tri.y = 1500; tri.width = 1500; tri.height = 1500;
  tri.points = {{0, 1500}, {750, 0}, {1500, 1500}};
  s.book.AddObject(tri);
  auto& o = s.book.Objects()[0];
  QRectF r = s.Grid()->ObjectRect(o);
  // twice as wide by the right corner: the points are spread with it
  s.Drag(r.bottomRight().toPoint(), r.bottomRight().toPoint() + QPoint(100, 0));
  EXPECT_EQ(o.width, 3000);
  EXPECT_EQ(o.points, (std::vector<std::pair<int32_t, int32_t>>{{0, 1500}, {1500, 0}, {3000, 1500}}));
  // points shown: the apex dragged up and left; the polygon bounds its points again
  s.book.SetPolyEditMode(1);
  QPoint apex = (s.Grid()->ObjectRect(o).topLeft() + QPointF(100, 0)).toPoint();
  s.Drag(apex, apex + QPoint(-110, -20));
  EXPECT_EQ((std::array{o.x, o.y, o.width, o.height}), (std::array{1350, 1200, 3150, 1800}));
  EXPECT_EQ(o.points, (std::vector<std::pair<int32_t, int32_t>>{{150, 1800}, {0, 0}, {3150, 1800}}));
  // points hidden: the same press drags no point
  s.book.SetPolyEditMode(0);
  auto before = o.points;
  QPoint at = (s.Grid()->ObjectRect(o).topLeft() + QPointF(10, 120)).toPoint();
  s.Drag(at, at + QPoint(0, 5));
  EXPECT_EQ(o.points, before);
}

// A hatched shape is drawn as a hatched cell: its background, then the hatch.
TEST(DrawingObjects, HatchedShapesShowTheirBackground) {
  for (ObjectType type : {ObjectType::Rectangle, ObjectType::Oval, ObjectType::Arc, ObjectType::Polygon}) {
    Shown s;
    DrawingObject o;
    o.type = type; o.x = 1500; o.y = 1500; o.width = 3000; o.height = 3000;
    o.points = {{0, 0}, {3000, 0}, {3000, 3000}, {0, 3000}};
    o.pattern = 5; o.patternFg = 0x0000FF; o.patternBg = 0x00FFFF;  // red lines on yellow
    s.book.AddObject(o);
    s.book.ClearObjectSelection();
    QRect inside = s.Grid()->ObjectRect(s.book.Objects()[0]).toAlignedRect().adjusted(10, 10, -10, -10);
    QImage shot = s.Grid()->grab().toImage();
    int yellow = 0, red = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
      for (int x = inside.left(); x <= inside.right(); ++x) {
        QColor c = shot.pixelColor(x, y);
        yellow += c.red() > 200 && c.green() > 200 && c.blue() < 80;
        red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
      }
    EXPECT_GT(yellow, 100) << static_cast<int>(type);
    EXPECT_GT(red, 20) << static_cast<int>(type);
  }
}

TEST(DrawingObjects, DropDownEntryChosenWithTheMouse) {
  Shown s;
  Book& b = s.book.book();
  b.SetTextRC(1, 4, "Drill");
  b.SetNumberRC(2, 4, 6.35);
  b.SetTextRC(3, 4, "Tap");
  DrawingObject list;
  list.type = ObjectType::DropDown; list.x = 1500; list.y = 1500; list.width = 1800; list.height = 300;
  list.linkedCell = "E2"; list.itemRange = "D1:D3";
  s.book.AddObject(list);
  s.book.ClearObjectSelection();
  QPoint in = s.Grid()->ObjectRect(s.book.Objects()[0]).center().toPoint();
  auto open = [&] {
    QTest::mouseClick(s.Grid(), Qt::LeftButton, {}, in);
    QListWidget* shown = s.Grid()->DropDownList();
    EXPECT_NE(shown, nullptr);
    return shown;
  };
  QListWidget* items = open();
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(items->count(), 3);
  EXPECT_EQ(items->item(1)->text(), "6.35");  // a number item is listed as shown
  // the second entry chosen by a click puts 2 in the linked cell and closes the list
  QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, items->visualItemRect(items->item(1)).center());
  QApplication::processEvents();
  EXPECT_EQ(b.ValueRC(2, 5), Value::Num(2));
  EXPECT_EQ(s.Grid()->DropDownList(), nullptr);
  EXPECT_TRUE(b.Modified());
  {  // the box shows the chosen number item
    QRect text = s.Grid()->ObjectRect(s.book.Objects()[0]).toAlignedRect().adjusted(3, 3, -30, -3);
    QImage shot = s.Grid()->grab().toImage();
    int dark = 0;
    for (int y = text.top(); y <= text.bottom(); ++y)
      for (int x = text.left(); x <= text.right(); ++x) dark += qGray(shot.pixel(x, y)) < 128;
    EXPECT_GT(dark, 5);
  }
  // opened again the chosen entry is current; Esc leaves the cell; Enter chooses
  items = open();
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->currentRow(), 1);
  QTest::keyClick(items, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(s.Grid()->DropDownList(), nullptr);
  EXPECT_EQ(b.ValueRC(2, 5), Value::Num(2));
  items = open();
  ASSERT_NE(items, nullptr);
  items->setCurrentRow(2);
  QTest::keyClick(items, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(b.ValueRC(2, 5), Value::Num(3));
  EXPECT_TRUE(s.book.SelectedObjects().empty());  // choosing is not selecting
  // without a linked cell a click selects the object, as for any other
  s.book.Objects()[0].linkedCell.clear();
  QTest::mouseClick(s.Grid(), Qt::LeftButton, {}, in);
  EXPECT_EQ(s.Grid()->DropDownList(), nullptr);
  EXPECT_EQ(s.book.ObjGetSelectionCount(), 1);
}

}  // namespace
}  // namespace qbx::spreadsheet::control
