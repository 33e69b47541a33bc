/*
 * Implements the colour and border popups, which the frame opens at a place given in twips.
 * ColorForm numbers its cells from 1, row by row, and this number is both the palette entry and
 * the index kept in the program state. Rebuild turns the index into the marked row and column, and
 * ClickCell turns a cell back into an index, stores it and hands it to the frame. BorderForm
 * passes the number of its button to ApplyBorder, and BorderPresetIcon draws the matching picture.
 */
#include "spreadsheet/ui/pickers.h"

#include <QMouseEvent>
#include <QPainter>

#include "spreadsheet/control/sheet_control.h"
#include "spreadsheet/ui/main_frame.h"
#include "spreadsheet/ui/program_state.h"
#include "shell/ui/twips.h"
#include "shell/ui/dialog_kit.h"

namespace qbx::spreadsheet::ui {

using qbx::shell::TwipsToPixelsX;
using qbx::shell::TwipsToPixelsY;

namespace {

// Red is in the lowest byte, the reverse of Qt's own QRgb order: 0xFF8000 gives red 0, green 128
// and blue 255.
QColor ColorOf(uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

QPoint ScreenPixels(int leftTwips, int topTwips, const QWidget* w) {
  return {TwipsToPixelsX(leftTwips, w), TwipsToPixelsY(topTwips, w)};
}

}  // namespace

// ---- ColorForm ----------------------------------------------------------------

ColorForm::ColorForm(MainFrame& frame) : QWidget(&frame, Qt::Popup), frame_(frame) {
  setObjectName(QStringLiteral("ColorForm"));
  setAttribute(Qt::WA_DeleteOnClose, false);
  setFixedSize(qbx::shell::TwipsToPixels(kWidthTwips, kHeightTwips, this));
}

QRect ColorForm::CellRect(int row, int col) const {
  // Both edges are converted from twips, instead of adding a fixed pixel width, so that neighbours
  // share an edge and rounding does not add up. At 96 dpi a cell is 13.33 pixels, so some are 13
  // wide and others 14.
  const int x0 = TwipsToPixelsX(60 + (col - 1) * kCellTwips, this);
  const int y0 = TwipsToPixelsY(60 + (row - 1) * kCellTwips, this);
  const int x1 = TwipsToPixelsX(60 + col * kCellTwips, this);
  const int y1 = TwipsToPixelsY(60 + row * kCellTwips, this);
  return QRect(x0, y0, x1 - x0, y1 - y0);
}

bool ColorForm::CellAt(const QPoint& point, int& row, int& col) const {
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      if (CellRect(r, c).contains(point)) {
        row = r;
        col = c;
        return true;
      }
    }
  }
  // The 60 twip margin around the grid belongs to no cell; row and col are then left untouched.
  return false;
}

void ColorForm::Rebuild() {
  if (spreadsheet::control::SheetControl* book = frame_.ActiveBook()) {
    for (int r = 1; r <= kRows; ++r)
      for (int c = 1; c <= kCols; ++c) colors_[(r - 1) * kCols + (c - 1)] = ColorOf(book->book().PaletteEntry((r - 1) * kCols + c));
    const ProgramState& s = Program();
    const int e = s.colorTargetIsText ? s.textColorIndex : s.fillColorIndex;
    // Index 20 gives row 19 / 8 + 1 = 3 and column 20 - 16 = 4. Index 0 gives column 0, for which
    // paintEvent draws no mark. Without a sheet the earlier colours and mark remain.
    selRow_ = (e - 1) / kCols + 1;
    selCol_ = e - (selRow_ - 1) * kCols;
  }
  setFixedSize(qbx::shell::TwipsToPixels(kWidthTwips, kHeightTwips, this));
  update();
}

void ColorForm::ShowAt(int leftTwips, int topTwips) {
  Rebuild();
  move(ScreenPixels(leftTwips, topTwips, this));
  show();
  raise();
  activateWindow();
}

void ColorForm::ClickCell(int row, int col) {
  const int e = (row - 1) * kCols + col;
  ProgramState& s = Program();
  // ApplyColor receives only the index, not whether it is meant for text or fill; that choice is
  // in the program state.
  if (s.colorTargetIsText) {
    s.textColorIndex = static_cast<int16_t>(e);
  } else {
    s.fillColorIndex = static_cast<int16_t>(e);
  }
  hide();
  frame_.ApplyColor(e);
  frame_.RefreshColorSwatches();
}

void ColorForm::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  p.setPen(palette().color(QPalette::Dark));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      const QRect cell = CellRect(r, c);
      p.fillRect(cell, CellColor(r, c));
      p.setPen(QColor(128, 128, 128));
      // drawRect with a thin pen reaches one pixel beyond the rectangle's size, so it is shrunk to
      // stay inside the cell.
      p.drawRect(cell.adjusted(0, 0, -1, -1));
    }
  }
  if (selRow_ >= 1 && selCol_ >= 1) {
    const QRect cell = CellRect(selRow_, selCol_);
    p.setPen(QPen(Qt::black, 2));
    // Drawn after all cells so that no neighbour covers it; the inset keeps the 2 pixel pen within
    // the cell.
    p.drawRect(cell.adjusted(1, 1, -1, -1));
  }
}

void ColorForm::mouseReleaseEvent(QMouseEvent* event) {
  int row = 0, col = 0;
  if (rect().contains(event->position().toPoint()) && CellAt(event->position().toPoint(), row, col)) {
    ClickCell(row, col);
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

// ---- BorderForm ------------------------------------------------------------------

QIcon BorderPresetIcon(int index, int width, int height) {
  // Columns are outline, left, right, top and bottom. 0 and -1 draw nothing, 1 is a thin line, 2 a
  // thick one and 6 a double one. Preset 7 has a thin top and a double bottom. The index must be 0
  // to 11.
  static const int16_t kPresets[12][5] = {
      {0, 0, 0, 0, 0},     {-1, -1, -1, -1, 1}, {-1, 1, -1, -1, -1}, {-1, -1, 1, -1, -1},
      {-1, -1, -1, -1, 6}, {-1, -1, -1, -1, 2}, {-1, -1, -1, 1, 1},  {-1, -1, -1, 1, 6},
      {-1, -1, -1, 1, 2},  {-1, 1, 1, 1, 1},    {1, -1, -1, -1, -1}, {2, -1, -1, -1, -1}};
  QPixmap pm(width, height);
  pm.fill(Qt::white);
  QPainter p(&pm);
  const QRect box = pm.rect().adjusted(3, 3, -4, -4);
  // The cells in grey, dotted.
  p.setPen(QPen(QColor(160, 160, 160), 1, Qt::DotLine));
  p.drawRect(box);
  p.drawLine(box.center().x(), box.top(), box.center().x(), box.bottom());
  p.drawLine(box.left(), box.center().y(), box.right(), box.center().y());
  const int16_t* s = kPresets[index];
  auto line = [&](int style, QPoint a, QPoint b, QPoint offset) {
    if (style <= 0) return;
    p.setPen(QPen(Qt::black, style == 2 ? 2 : 1));
    p.drawLine(a, b);
    if (style == 6) p.drawLine(a + offset, b + offset);
  };
  const int outline = s[0];
  // An outline above 0 overrides all four sides, as in preset 11. The last argument moves the
  // second line of a double border inwards.
  line(outline > 0 ? outline : s[1], box.topLeft(), box.bottomLeft(), {2, 0});
  line(outline > 0 ? outline : s[2], box.topRight(), box.bottomRight(), {-2, 0});
  line(outline > 0 ? outline : s[3], box.topLeft(), box.topRight(), {0, 2});
  line(outline > 0 ? outline : s[4], box.bottomLeft(), box.bottomRight(), {0, -2});
  return QIcon(pm);
}

BorderForm::BorderForm(MainFrame& frame) : QWidget(&frame, Qt::Popup), frame_(frame) {
  setObjectName(QStringLiteral("BorderForm"));
  static const int kTops[3] = {60, 375, 690};
  static const int kLefts[4] = {60, 405, 750, 1095};
  for (int i = 0; i < 12; ++i) {
    auto* b = qbx::shell::AutoDefaultButton(this, QString(), QStringLiteral("btnBorders%1").arg(i));
    // Four buttons to a row: number 6 goes to left 750, top 375. Placing comes before the icon,
    // which is sized from the button.
    qbx::shell::PlaceTwips(b, kLefts[i % 4], kTops[i / 4], 360, 330);
    b->setIcon(BorderPresetIcon(i, b->width() - 6, b->height() - 6));
    b->setIconSize(QSize(b->width() - 6, b->height() - 6));
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, [this, i] { frame_.ApplyBorder(i); });
    buttons_[i] = b;
  }
  setFixedSize(qbx::shell::TwipsToPixels(kWidthTwips, kHeightTwips, this));
}

void BorderForm::ShowAt(int leftTwips, int topTwips) {
  move(ScreenPixels(leftTwips, topTwips, this));
  show();
  raise();
  activateWindow();
}

}  // namespace qbx::spreadsheet::ui
