// The painted grid: geometry, painting, mouse and keys.
#include "spreadsheet/control/grid_view.h"

#include <bit>
#include <climits>
#include <cmath>

#include <QGlyphRun>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "spreadsheet/control/cell_pattern.h"
#include "spreadsheet/control/sheet_control.h"
#include "spreadsheet/control/object_painter.h"
#include "spreadsheet/core/sheet_data.h"

namespace qbx::spreadsheet::control {

namespace {

// The lowest byte is red and the third is blue, so 0x0000FF gives pure red.
QColor Bgr(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
constexpr int kCharPixels = 8;  // a character of the default width at 100 %, with its spacing

}  // namespace

GridView::GridView(SheetControl& owner) : QWidget(&owner), owner_(owner) {
  setFocusPolicy(Qt::StrongFocus);
  // With tracking on, moves arrive while no button is held, which mouseMoveEvent() needs to change
  // the cursor over edges and handles.
  setMouseTracking(true);
  // Qt then leaves out its own background fill. That obliges paintEvent() to cover the whole
  // widget, which its first fill does.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

double GridView::Scale() const { return owner_.book().ViewScale() / 100.0; }

// The width is 0 when the row headings are hidden. The geometry below starts from this value, so
// the cells then begin at the left edge without a special case.
int GridView::HeaderWidth() const {
  return owner_.book().View().showRowHeading ? static_cast<int>(40 * Scale()) : 0;
}
int GridView::HeaderHeight() const {
  return owner_.book().View().showColHeading ? static_cast<int>(18 * Scale()) : 0;
}
int GridView::ColPixels(int col) const {
  // Widths are in 1/256 of a character: 2560 is 10 characters, which makes 80 pixels at 100 % and
  // 40 at 50 %. The added half rounds to the nearest pixel.
  return static_cast<int>(owner_.book().ColWidth(col) / 256.0 * kCharPixels * Scale() + 0.5);
}
int GridView::RowPixels(int row) const {
  // Heights are in twips, 15 to a pixel at 100 %: 255 gives 17 pixels, and 34 at 200 %.
  return static_cast<int>(owner_.book().RowHeight(row) / 15.0 * Scale() + 0.5);
}

// Gives the left edge of a column in view pixels by adding up widths from the first visible
// column. A column scrolled off to the left gets a position before the heading's edge, often a
// negative one.
int GridView::ColX(int col) const {
  int x = HeaderWidth();
  int left = owner_.LeftCol();
  if (col >= left) for (int c = left; c < col; ++c) x += ColPixels(c);
  else for (int c = col; c < left; ++c) x -= ColPixels(c);
  return x;
}
int GridView::RowY(int row) const {
  int y = HeaderHeight();
  int top = owner_.TopRow();
  // The sum stops once it is 100,000 pixels below the view, so a selection reaching down to
  // kMaxRow does not walk through every row. Beyond that point the result means only "far below"
  // and is not an exact position.
  if (row >= top) for (int r = top; r < row && y <= height() + 100000; ++r) y += RowPixels(r);
  else for (int r = row; r < top; ++r) y -= RowPixels(r);
  return y;
}

// Finds the cell under a view position. 0 stands for the heading, and -1 for a point outside the
// view or past the last row or column, so callers test for 1 and up before they use a cell.
void GridView::CellAt(QPoint p, int& row, int& col) const {
  if (p.x() < 0 || p.y() < 0 || p.x() >= width() || p.y() >= height()) { row = col = -1; return; }
  if (p.x() < HeaderWidth()) col = 0;
  else {
    int x = HeaderWidth();
    col = -1;
    for (int c = owner_.LeftCol(); c <= kMaxCol; ++c) {
      x += ColPixels(c);
      // The strict comparison passes over columns of width 0, since they do not move x past the
      // point.
      if (p.x() < x) { col = c; break; }
    }
  }
  if (p.y() < HeaderHeight()) row = 0;
  else {
    int y = HeaderHeight();
    row = -1;
    for (int r = owner_.TopRow(); r <= kMaxRow; ++r) {
      y += RowPixels(r);
      if (p.y() < y) { row = r; break; }
    }
  }
}

// Objects are placed in twips from the top left corner of cell A1. ColX(1) and RowY(1) go negative
// when the sheet is scrolled, which moves the objects with the cells. At 100 %, 1500 twips are 100
// pixels.
QPointF GridView::TwipsToView(int32_t x, int32_t y) const {
  double unit = Scale() / 15.0;
  return QPointF(ColX(1) + x * unit, RowY(1) + y * unit);
}

void GridView::ViewToTwips(QPoint p, int32_t& x, int32_t& y) const {
  double unit = Scale() / 15.0;
  // The inverse of TwipsToView(), rounded to the nearest twip. Positions left of or above cell A1
  // become 0, so an object cannot be drawn or resized beyond the sheet's edge.
  x = std::max(0, static_cast<int32_t>((p.x() - ColX(1)) / unit + 0.5));
  y = std::max(0, static_cast<int32_t>((p.y() - RowY(1)) / unit + 0.5));
}

QRectF GridView::ObjectRect(const DrawingObject& o) const {
  double unit = Scale() / 15.0;
  QPointF tl = TwipsToView(o.x, o.y);
  return QRectF(tl, QSizeF(o.width * unit, o.height * unit));
}

int GridView::ObjectAt(QPoint p) const {
  const auto& objects = owner_.Objects();
  // Objects are painted from first to last, so the search runs backwards and finds the one on top.
  // The margin of 3 pixels lets a thin line be hit.
  for (int i = static_cast<int>(objects.size()) - 1; i >= 0; --i)
    if (ObjectRect(objects[i]).adjusted(-3, -3, 3, 3).contains(p)) return i;
  return -1;
}

// Counts the rows from the top one that begin inside the view. The last may be cut off at the
// bottom, and hidden rows count too.
int GridView::VisibleRows() const {
  int y = HeaderHeight(), n = 0;
  for (int r = owner_.TopRow(); r <= kMaxRow && y < height(); ++r, ++n) y += RowPixels(r);
  return n;
}
int GridView::VisibleCols() const {
  int x = HeaderWidth(), n = 0;
  for (int c = owner_.LeftCol(); c <= kMaxCol && x < width(); ++c, ++n) x += ColPixels(c);
  return n;
}

// Paints in layers, each over the one before: ground and column lines, cells, row lines, borders,
// objects, selection, headings. The cells only collect most of their text and their borders, which
// are drawn after the backgrounds that could otherwise cover them.
void GridView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const Book& b = owner_.book();
  const ViewSettings& v = b.View();
  // The keys are addresses of formats, which hold good for one paint only; by the next one an
  // address may belong to another format.
  fontCache_.clear();
  if (fonts_.size() > 200) {  // bounded; no paint holds one now
    fonts_.clear();
    // The batches point to fonts in fonts_, so they must go whenever that table is emptied.
    // fontCache_ points there as well and has just been cleared.
    glyphBatches_.clear();
    rowBatches_.clear();
  }
  borderCells_.clear();
  const QColor gridColor(192, 192, 192);
  QFont headFont = font();
  headFont.setPointSizeF(8 * Scale());
  int hw = HeaderWidth(), hh = HeaderHeight();
  // visible rows and columns with their edges
  std::vector<std::pair<int, int>> cols, rows;  // (index, start)
  for (int c = owner_.LeftCol(), x = hw; c <= kMaxCol && x < width(); ++c) { cols.emplace_back(c, x); x += ColPixels(c); }
  // Rows and columns of size 0 are collected too, and are left out when the cells are painted.
  for (int r = owner_.TopRow(), y = hh; r <= kMaxRow && y < height(); ++r) { rows.emplace_back(r, y); y += RowPixels(r); }
  if (v.showGridLines) {
    // The white ground and the column lines in one fill: a one-pixel high strip
    // repeated down the view (a patterned cell draws its column line again).
    QImage strip(std::max(1, width()), 1, QImage::Format_RGB32);
    strip.fill(Qt::white);
    for (auto [c, x] : cols)
      if (int lx = x + ColPixels(c) - 1; lx >= 0 && lx < strip.width()) strip.setPixel(lx, 0, gridColor.rgb());
    // The strip is laid from the view's left edge, so that its dark pixels fall on the last pixel
    // of each column.
    p.setBrushOrigin(0, 0);
    p.fillRect(rect(), QBrush(strip));
  } else {
    p.fillRect(rect(), Qt::white);
  }
  // cells: backgrounds, then text, then borders
  for (auto [r, y] : rows) {
    int rh = RowPixels(r);
    if (rh == 0) continue;
    for (auto [c, x] : cols) {
      int cw = ColPixels(c);
      if (cw == 0) continue;
      PaintCell(p, r, c, QRect(x, y, cw, rh));
    }
    // These glyphs are clipped to the band of the current row, so they must be drawn before the
    // next row sets its own band.
    FlushGlyphs(p, rowBatches_);
  }
  // Text that fits its row is drawn after the last cell. Text running over empty neighbours
  // therefore stays on top of their backgrounds.
  FlushGlyphs(p, glyphBatches_);
  if (v.showGridLines) {
    // one-pixel lines as filled rectangles: the painter's cheapest path
    for (auto [r, y] : rows) p.fillRect(QRect(hw, y + RowPixels(r) - 1, width() - hw, 1), gridColor);
  }
  // borders on top of the gridlines
  for (const auto& [cr, format] : borderCells_) {
    {
      const CellFormat& f = *format;
      // The sides are numbered left, right, top, bottom, for the styles as well as the colours.
      for (int side = 0; side < 4; ++side) {
        int16_t st = f.borderStyle[side];
        if (!st) continue;
        QPen pen(Bgr(f.borderColor[side]));
        pen.setWidth(st == kLineMedium ? 2 : st == kLineThick ? 3 : 1);
        if (st == kLineDashed) pen.setStyle(Qt::DashLine);
        if (st == kLineDotted || st == kLineHair) pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        QLine line = side == 0 ? QLine(cr.left(), cr.top(), cr.left(), cr.bottom())
                   : side == 1 ? QLine(cr.right(), cr.top(), cr.right(), cr.bottom())
                   : side == 2 ? QLine(cr.left(), cr.top(), cr.right(), cr.top())
                               : QLine(cr.left(), cr.bottom(), cr.right(), cr.bottom());
        p.drawLine(line);
        // The second stroke of a double line lies 2 pixels further inside the cell: to the right
        // for the left side, to the left for the right side, down for the top and up for the
        // bottom.
        if (st == kLineDouble) p.drawLine(side < 2 ? line.translated(side == 0 ? 2 : -2, 0) : line.translated(0, side == 2 ? 2 : -2));
      }
    }
  }
  // drawing objects, back to front, and the handles of the selected ones
  {
    const auto& objects = owner_.Objects();
    double unit = Scale() / 15.0;
    p.save();
    // Objects scrolled partly out of view must not run over the headings. The save and restore
    // around this block take the clip away again.
    p.setClipRect(QRect(hw, hh, width() - hw, height() - hh));
    for (size_t i = 0; i < objects.size(); ++i) PaintObject(p, b, b.Sheet() - 1, objects[i], ObjectRect(objects[i]), unit);
    p.setPen(Qt::NoPen);
    for (int i : owner_.SelectedObjects()) {
      QRectF r = ObjectRect(objects[i]);
      for (QPointF c : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) p.fillRect(QRectF(c - QPointF(3, 3), QSizeF(6, 6)), Qt::black);
      // A polygon's points are relative to its top left corner and in twips, so they are scaled
      // here before being added to the rectangle's corner.
      if (owner_.PolyEditMode() && objects[i].type == ObjectType::Polygon)
        for (const auto& [px, py] : objects[i].points) p.fillRect(QRectF(r.left() + px * unit - 3, r.top() + py * unit - 3, 6, 6), QColor(0, 0, 200));
    }
    // Previews an unfinished drawing: the dashed frame of a shape being dragged out, or the lines
    // between the polygon points clicked so far. Those points are kept in twips and so follow the
    // scrolling.
    if (drag_ == Drag::Draw || !owner_.polygon_.empty()) {
      p.setPen(QPen(Qt::black, 1, Qt::DashLine));
      p.setBrush(Qt::NoBrush);
      if (drag_ == Drag::Draw) p.drawRect(QRect(dragStart_, dragNow_).normalized());
      QPointF last;
      bool first = true;
      for (const auto& [tx, ty] : owner_.polygon_) {
        QPointF pt = TwipsToView(tx, ty);
        if (!first) p.drawLine(last, pt);
        last = pt;
        first = false;
      }
    }
    p.restore();
  }
  // selection
  bool showSel = owner_.SelectedObjects().empty() && (v.showSelections == 1 || (v.showSelections == 2 && hasFocus()));
  // Selected objects take the place of the cell selection. Setting 1 shows the selection with or
  // without the focus, and setting 2 only while the grid has the focus.
  if (showSel) {
    const auto& ranges = b.Ranges();
    p.setPen(Qt::NoPen);
    for (const Range& rg : ranges) {
      // A single selected cell is marked by the active cell's frame alone.
      if (rg.r1 == rg.r2 && rg.c1 == rg.c2 && ranges.size() == 1) continue;
      // A QRect made from two points includes both of them, hence the -1 at the right and bottom
      // edges.
      QRect sr(QPoint(ColX(rg.c1), RowY(rg.r1)), QPoint(ColX(rg.c2) + ColPixels(rg.c2) - 1, RowY(rg.r2) + RowPixels(rg.r2) - 1));
      p.fillRect(sr.intersected(QRect(hw, hh, width(), height())), QColor(0, 0, 128, 50));
    }
    int ar = b.Row(), ac = b.Col();
    QRect active(ColX(ac), RowY(ar), ColPixels(ac), RowPixels(ar));
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(active.adjusted(0, 0, -1, -1));
    if (v.allowFillRange && ranges.size() == 1) {
      const Range& rg = ranges[0];
      // OnFillHandle() works out the same corner for the mouse, so the two must be changed
      // together.
      QPoint corner(ColX(rg.c2) + ColPixels(rg.c2) - 1, RowY(rg.r2) + RowPixels(rg.r2) - 1);
      p.fillRect(QRect(corner - QPoint(2, 2), QSize(5, 5)), Qt::black);
    }
  }
  // headings
  p.setFont(headFont);
  // The headings come last and so cover whatever ran under them, such as the tint or frame of a
  // selection that is partly scrolled away.
  if (hh > 0) {
    p.fillRect(QRect(0, 0, width(), hh), QColor(224, 224, 224));
    p.setPen(Qt::black);
    for (auto [c, x] : cols) {
      QRect hr(x, 0, ColPixels(c), hh);
      p.drawText(hr, Qt::AlignCenter, QString::fromStdString(ColumnName(c)));
      p.fillRect(QRect(hr.right(), 0, 1, hh), Qt::gray);
    }
    p.fillRect(QRect(0, hh - 1, width(), 1), Qt::gray);
  }
  if (hw > 0) {
    p.fillRect(QRect(0, hh, hw, height()), QColor(224, 224, 224));
    p.setPen(Qt::black);
    for (auto [r, y] : rows) {
      QRect hr(0, y, hw, RowPixels(r));
      p.drawText(hr, Qt::AlignCenter, QString::number(r));
      p.fillRect(QRect(0, hr.bottom(), hw, 1), Qt::gray);
    }
    p.fillRect(QRect(hw - 1, hh, 1, height() - hh), Qt::gray);
  }
  if (hw > 0 && hh > 0) p.fillRect(QRect(0, 0, hw, hh), QColor(208, 208, 208));
}

// Prepares a font once for many cells: metrics, character widths and, where possible, glyph
// numbers for the characters 32 to 126. Table places are the character code less 32, so 'A' (65)
// is at 33. The size comes in twips: 200 gives 10 points before zoom.
void GridView::MakeFont(const Font& font, CachedFont& cf) const {
  QFont made(QString::fromStdString(font.name));
  made.setPointSizeF(font.twips / 20.0 * Scale());
  made.setBold(font.bold);
  made.setItalic(font.italic);
  made.setUnderline(font.underline);
  made.setStrikeOut(font.strikeout);
  cf.font = made;
  cf.metrics = std::make_shared<QFontMetrics>(made);
  cf.hashWidth = cf.metrics->horizontalAdvance('#');
  cf.raw = QRawFont::fromFont(made);
  // The glyph tables are used for fonts without underline and strikeout; text in the others goes
  // through drawText(), which draws those lines.
  bool glyphs = cf.raw.isValid() && !made.underline() && !made.strikeOut();
  for (int ch = 32; ch < 127; ++ch) {
    cf.advance[ch - 32] = cf.metrics->horizontalAdvance(QChar(ch));
    if (glyphs) {
      QList<quint32> g = cf.raw.glyphIndexesForString(QString(QChar(ch)));
      // One character that does not map to exactly one glyph rules the tables out for the whole
      // font. The advances are still filled in, as widths are measured with them either way.
      if (g.size() != 1) glyphs = false;
      else {
        cf.glyph[ch - 32] = g[0];
        QImage alpha = cf.raw.alphaMapForGlyph(g[0], QRawFont::PixelAntialiasing);
        bool ink = false;
        // Both loops stop at the first marked pixel. A character without ink, such as a space, is
        // later left out of the batches but still moves the next one along.
        for (int y = 0; y < alpha.height() && !ink; ++y)
          for (int x = 0; x < alpha.width() && !ink; ++x) ink = qAlpha(alpha.pixel(x, y)) || (alpha.format() == QImage::Format_Indexed8 && alpha.pixelIndex(x, y));
        cf.ink[ch - 32] = ink;
        QRectF box = cf.raw.boundingRect(g[0]);
        // Top and bottom are relative to the baseline, so ink above it has a negative top.
        // Rounding outwards keeps a glyph that touches the row's band by a fraction of a pixel.
        cf.inkTop[ch - 32] = static_cast<int>(std::floor(box.top()));
        cf.inkBottom[ch - 32] = static_cast<int>(std::ceil(box.bottom()));
      }
    }
  }
  cf.useGlyphs = glyphs;
}

void GridView::PaintCell(QPainter& p, int row, int col, const QRect& r) {
  const Book& b = owner_.book();
  const SheetData& s = b.Data(b.Sheet() - 1);
  const Cell* cell = s.Find(row, col);
  // A cell without a format of its own, or a place without a cell, shows the format it inherits.
  const CellFormat& f = cell && cell->format ? *cell->format : *s.InheritedFormat(row, col);
  // Borders are only noted here and drawn after the row lines, so that a neighbour's background
  // does not cover them.
  if (f.borderStyle[0] || f.borderStyle[1] || f.borderStyle[2] || f.borderStyle[3]) borderCells_.emplace_back(r, &f);
  if (f.pattern != kPatternNone) {
    // A hatch brush leaves gaps, so the background colour goes down first; a solid pattern would
    // cover it.
    if (f.pattern != kPatternSolid) p.fillRect(r, Bgr(f.patternBg));
    p.fillRect(r, QBrush(Bgr(f.patternFg), CellPatternStyle(f.pattern)));
    // The pattern has covered the column line that came with the ground, so it is drawn again. The
    // row lines need no such repair, because they are drawn after the cells.
    if (b.View().showGridLines) p.fillRect(QRect(r.right(), r.top(), 1, r.height()), QColor(192, 192, 192));
  }
  if (!cell || (cell->value.IsEmpty() && !cell->formula)) return;  // a kept formula's cell holds #NAME?
  const ViewSettings& v = b.View();
  QString text;
  QColor color = Bgr(f.font.color);
  bool showFormula = v.showFormulas && (cell->formula || s.KeptFormula(row, col));
  if (showFormula) {
    text = "=" + QString::fromStdString(b.FormulaRC(row, col));
  } else {
    const ShownText& shown = Shown(*cell, f);
    text = shown.text;
    // A colour from the number format overrides the font's. A colour index other than 0 names a
    // palette entry; otherwise the colour itself is used.
    if (shown.hasColor) color = Bgr(shown.colorIndex ? b.PaletteEntry(shown.colorIndex) : shown.color);
  }
  // Fonts, their metrics and glyph tables: found once per format in a paint,
  // made once per name, size, style and zoom.
  auto [byFormat, firstUse] = fontCache_.try_emplace(&f, nullptr);
  if (firstUse) {
    // The zoom is part of the key, so a change of zoom makes new fonts, and going back to an
    // earlier zoom can find the old ones again.
    FontKey key{f.font.name, f.font.twips, owner_.book().ViewScale(), f.font.bold, f.font.italic, f.font.underline, f.font.strikeout};
    auto [made, fresh] = fonts_.try_emplace(std::move(key));
    byFormat->second = &made->second;
    if (fresh) MakeFont(f.font, made->second);
  }
  const CachedFont& cached = *byFormat->second;
  // Width of a line: from the table of plain ASCII advances, else measured.
  auto widthOf = [&](const QString& t) {
    int w = 0;
    for (QChar ch : t) {
      ushort u = ch.unicode();
      // One character outside plain ASCII sends the whole text to the font metrics, since the
      // table has no width for it.
      if (u < 32 || u >= 127) return cached.metrics->horizontalAdvance(t);
      w += cached.advance[u - 32];
    }
    return w;
  };
  const QFont& font = cached.font;
  const QFontMetrics& fm = *cached.metrics;
  // The painter's font and pen are changed only when they differ, which saves work across runs of
  // cells with the same format.
  if (p.font() != font) p.setFont(font);
  if (p.pen().color() != color) p.setPen(color);
  int h = Qt::AlignLeft;
  bool number = cell->value.IsNumber() || cell->value.IsError() || cell->value.IsLogical();
  switch (f.hAlign) {
    case kAlignLeft: case kAlignFill: case kAlignJustify: h = Qt::AlignLeft; break;
    case kAlignCenter: case kAlignCenterAcross: h = Qt::AlignHCenter; break;
    case kAlignRight: h = Qt::AlignRight; break;
    // Without a set alignment, numbers go to the right, logical and error values to the centre and
    // text to the left. Formulas shown in place of their results count as text.
    default: h = number && !showFormula ? (cell->value.IsNumber() ? Qt::AlignRight : Qt::AlignHCenter) : Qt::AlignLeft;
  }
  int va = f.vAlign == kVAlignTop ? Qt::AlignTop : f.vAlign == kVAlignCenter ? Qt::AlignVCenter : Qt::AlignBottom;
  int flags = h | va | (f.wrap ? Qt::TextWordWrap : 0);
  // The text keeps clear of the cell's edges, where the lines are. One more pixel is left on the
  // right, which holds the column line.
  QRect tr = r.adjusted(2, 1, -3, -1);
  // Text may run into empty neighbours on its right when left aligned and not wrapped.
  if (h == Qt::AlignLeft && !f.wrap && !number) {
    // Extends the text's space over empty neighbours up to the first filled one: with B1 empty and
    // C1 filled, a long text in A1 gets the width of B1 as well. The walk ends at the view's edge.
    int x = tr.right();
    for (int c = col + 1; c <= kMaxCol && x < width(); ++c) {
      const Cell* n = s.Find(row, c);
      // A formula with an empty result still counts as filled and stops the text.
      if (n && (!n->value.IsEmpty() || n->formula)) break;
      x += ColPixels(c);
    }
    tr.setRight(x);
  }
  if (f.orientation == kOrientNone && !f.wrap) {
    // The common case: one line drawn at its place, clipped only when it does not fit.
    if (number && !showFormula && widthOf(text) > tr.width())
      text = QString(std::max(1, tr.width() / std::max(1, cached.hashWidth)), '#');
    // Measured again because a number too wide for its cell has just been replaced by # signs: 50
    // pixels at 8 a sign make 6, and there is at least one.
    int tw = widthOf(text);
    int x = h == Qt::AlignRight ? tr.right() - tw : h == Qt::AlignHCenter ? tr.left() + (tr.width() - tw) / 2 : tr.left();
    // y is the baseline, not the top of the text. Centred in a height of 15 with an ascent of 12
    // and a descent of 3, it lies (15 + 12 - 3) / 2 = 12 pixels below the top.
    int y = va == Qt::AlignTop ? tr.top() + fm.ascent() : va == Qt::AlignVCenter ? tr.top() + (tr.height() + fm.ascent() - fm.descent()) / 2
                                                         : tr.bottom() - fm.descent();
    // QRect::right() is the last pixel inside, so a text exactly as wide as the space ends at
    // right() + 1 and still fits.
    bool fitsAcross = x >= tr.left() && x + tw <= tr.right() + 1;
    bool fits = fitsAcross && fm.height() <= tr.height() + 2;
    const CachedFont& cf = cached;
    bool ascii = cf.useGlyphs;
    for (QChar ch : text) if (ch.unicode() < 32 || ch.unicode() >= 127) { ascii = false; break; }
    // Text too tall for its row (small zooms) is clipped to the row's band.
    bool clipped = !fits && !(ascii && fitsAcross);
    if (clipped) p.setClipRect(tr.adjusted(0, 0, 1, 1));
    if (ascii && fitsAcross) {
      // Plain ASCII in a plain font that fits across its cell: the glyphs are
      // placed from the advance table and drawn later with all others of the
      // same font and colour (and row, when clipped), without shaping the
      // text again for every cell.
      GlyphBatch& batch = fits ? BatchFor(glyphBatches_, cf, color.rgba()) : BatchFor(rowBatches_, cf, color.rgba());
      // The cells of one row share the same top and height, so setting the band again for each of
      // them gives the same values.
      if (!fits) { batch.clipTop = tr.top(); batch.clipBottom = tr.bottom() + 2; }
      int px = x;
      // in a row band, a glyph whose ink lies wholly above or below it marks nothing
      int bandTop = fits ? INT_MIN : tr.top(), bandBottom = fits ? INT_MAX : tr.bottom() + 2;
      for (QChar ch : text) {
        int i = ch.unicode() - 32;
        // With the band from 10 to 20 and the baseline at 5, a glyph whose ink ends at the
        // baseline is left out, as 5 + 0 is not below 10.
        if (cf.ink[i] && y + cf.inkBottom[i] > bandTop && y + cf.inkTop[i] < bandBottom) {
          batch.indexes.push_back(cf.glyph[i]);
          batch.positions.push_back(QPointF(px, y));
        }
        px += cf.advance[i];
      }
    } else if (ascii) {
      QList<quint32> indexes;
      QList<QPointF> positions;
      indexes.reserve(text.size());
      positions.reserve(text.size());
      // Positions in this run start at 0 because the whole run is placed at (x, y) when drawn. The
      // batches above hold view positions instead.
      int px = 0;
      for (QChar ch : text) {
        indexes.push_back(cf.glyph[ch.unicode() - 32]);
        positions.push_back(QPointF(px, 0));
        px += cf.advance[ch.unicode() - 32];
      }
      QGlyphRun run;
      run.setRawFont(cf.raw);
      run.setGlyphIndexes(indexes);
      run.setPositions(positions);
      p.drawGlyphRun(QPointF(x, y), run);
    } else {
      // Reached with characters outside plain ASCII, or with a font whose glyph table is not in
      // use.
      p.drawText(QPoint(x, y), text);
    }
    if (clipped) p.setClipping(false);
  } else {
  // Wrapped, turned and stacked text is laid out by the painter. Restoring the state undoes the
  // clip as well as the turn.
  p.save();
  p.setClipRect(tr.adjusted(0, 0, 1, 1));
  if (f.orientation == kOrientCounterClockwise || f.orientation == kOrientClockwise) {
    p.translate(tr.center());
    p.rotate(f.orientation == kOrientCounterClockwise ? -90 : 90);
    QRect rr(-tr.height() / 2, -tr.width() / 2, tr.height(), tr.width());
    p.drawText(rr, flags, text);
  } else if (f.orientation == kOrientTopToBottom) {
    QString stacked;
    // A line break goes between the characters, so "ABC" is drawn as three lines.
    for (qsizetype i = 0; i < text.size(); ++i) { if (i) stacked += '\n'; stacked += text[i]; }
    p.drawText(tr, flags, stacked);
  } else {
    p.drawText(tr, flags, text);
  }
  p.restore();
  }
  if (v.showTypeMarkers) {
    // a small mark in the top left corner: blue number, green text, red formula
    QColor mark = cell->formula ? QColor(200, 0, 0) : cell->value.IsNumber() ? QColor(0, 0, 200) : QColor(0, 150, 0);
    p.fillRect(QRect(r.left() + 1, r.top() + 1, 3, 3), mark);
  }
}

// Returns a cell's text as its number format renders it, rendering again only when the value or
// the format has changed. The result is a reference into the cache or to the one shared spare
// entry, so the caller must copy what it needs before the next call; PaintCell() does so at once.
const GridView::ShownText& GridView::Shown(const Cell& cell, const CellFormat& f) {
  auto render = [&](ShownText& e) {
    RenderedText r = f.parsed->Render(cell.value, owner_.book().Dates());
    e.format = f.parsed;
    e.value = cell.value;
    e.text = QString::fromStdString(r.text);
    e.hasColor = r.hasColor;
    e.color = r.color;
    e.colorIndex = r.colorIndex;
  };
  // Long texts are shown as they come (cheap to show, costly to keep).
  if (cell.value.IsText() && cell.value.text.size() > 64) {
    render(uncached_);
    // The copy of the long value is dropped straight away, as this entry is not compared with a
    // later value.
    uncached_.value = Value();
    return uncached_;
  }
  // The cache is emptied before the lookup, so the reference returned below is not among the
  // entries cleared.
  if (shownCache_.size() > 131072) shownCache_.clear();  // bounded: several views at the smallest zoom
  ShownText& e = shownCache_[&cell];
  // the same value to the bit (0 and -0 may show differently)
  bool same = e.format == f.parsed && e.value.type == cell.value.type && e.value.error == cell.value.error &&
              std::bit_cast<uint64_t>(e.value.number) == std::bit_cast<uint64_t>(cell.value.number) && e.value.text == cell.value.text;
  // The entry is found by the cell's address, but value and format decide whether it is used. An
  // edited cell, or another cell at the same address, is therefore rendered afresh.
  if (!same) render(e);
  return e;
}

// Finds the batch for a font and colour or starts one. Fonts are compared by address, which works
// because fonts_ keeps one entry per key. Adding a batch can move the others, so a reference
// serves only until the next call on the same list.
GridView::GlyphBatch& GridView::BatchFor(std::vector<GlyphBatch>& batches, const CachedFont& font, QRgb color) {
  for (GlyphBatch& b : batches)
    if (b.font == &font && b.color == color) return b;
  GlyphBatch& b = batches.emplace_back();
  b.indexes.reserve(1024);
  b.positions.reserve(1024);
  b.font = &font;
  b.color = color;
  return b;
}

void GridView::FlushGlyphs(QPainter& p, std::vector<GlyphBatch>& batches) {
  for (GlyphBatch& b : batches) {
    if (b.indexes.isEmpty()) continue;
    {
      QGlyphRun run;
      run.setRawFont(b.font->raw);
      run.setGlyphIndexes(b.indexes);
      run.setPositions(b.positions);
      p.setPen(QColor::fromRgba(b.color));
      // A bottom greater than the top marks a batch with a band. The band spans the full width,
      // because text was put here only if it fitted across its cell.
      if (b.clipBottom > b.clipTop) p.setClipRect(QRect(0, b.clipTop, p.device()->width(), b.clipBottom - b.clipTop));
      p.drawGlyphRun(QPointF(0, 0), run);
      if (b.clipBottom > b.clipTop) p.setClipping(false);
    }
    // emptied but kept, with their room, for the next row or paint
    b.indexes.clear();
    b.positions.clear();
    // Top 0 and bottom -1 mean "no band", so a batch used again starts unclipped.
    b.clipTop = 0;
    b.clipBottom = -1;
  }
  if (batches.size() > 64) batches.clear();  // many fonts and colours: start afresh
}

// Returns the corner of a selected object near the point, or -1, and sets object only on a hit.
// Corners are numbered top left 0, top right 1, bottom left 2, bottom right 3, and ResizeDragged()
// and the cursor choice depend on that.
int GridView::HandleAt(QPoint pt, int& object) const {
  const auto& objects = owner_.Objects();
  for (int i : owner_.SelectedObjects()) {
    QRectF r = ObjectRect(objects[i]);
    const QPointF corners[4] = {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()};
    for (int c = 0; c < 4; ++c)
      if (std::abs(pt.x() - corners[c].x()) <= 4 && std::abs(pt.y() - corners[c].y()) <= 4) { object = i; return c; }
  }
  return -1;
}

// Finds a polygon point within 4 pixels, in point edit mode and among the selected objects only.
// Like HandleAt(), it sets object just when it returns 0 or more.
int GridView::PolyPointAt(QPoint pt, int& object) const {
  if (!owner_.PolyEditMode()) return -1;
  const auto& objects = owner_.Objects();
  double unit = Scale() / 15.0;
  for (int i : owner_.SelectedObjects()) {
    const DrawingObject& o = objects[i];
    if (o.type != ObjectType::Polygon) continue;
    QRectF r = ObjectRect(o);
    for (size_t k = 0; k < o.points.size(); ++k) {
      QPointF at(r.left() + o.points[k].first * unit, r.top() + o.points[k].second * unit);
      if (std::abs(pt.x() - at.x()) <= 4 && std::abs(pt.y() - at.y()) <= 4) { object = i; return static_cast<int>(k); }
    }
  }
  return -1;
}

// The dragged corner follows the mouse, the opposite one stays. Dragged past
// the opposite side the object turns over: a line changes its diagonal and a
// polygon's points are mirrored; they are scaled with the object's size.
void GridView::ResizeDragged(QPoint pt) {
  if (dragObject_ < 0 || dragObject_ >= static_cast<int>(owner_.Objects().size())) return;
  // Each step starts from the object as it was when the button went down. Rounding therefore does
  // not add up over a drag, and turning the object over and back restores it.
  const DrawingObject& from = dragOriginal_;
  bool right = dragHandle_ == 1 || dragHandle_ == 3, bottom = dragHandle_ >= 2;
  // The corner opposite the dragged one. If the right side is dragged, the left edge is fixed, and
  // likewise for the other sides.
  int32_t fixedX = right ? from.x : from.x + from.width, fixedY = bottom ? from.y : from.y + from.height;
  int32_t mx, my;
  ViewToTwips(pt, mx, my);
  // An object at x 200 and 100 wide, with its right side dragged to 150, turns over: it now starts
  // at 150 and is 50 wide. A polygon point at 100 is scaled to 50 and mirrored to 0.
  bool flipX = right ? mx < fixedX : mx > fixedX;
  bool flipY = bottom ? my < fixedY : my > fixedY;
  DrawingObject o = from;
  o.x = std::min(fixedX, mx);
  o.y = std::min(fixedY, my);
  o.width = std::abs(mx - fixedX);
  o.height = std::abs(my - fixedY);
  // Turning over in both directions leaves a line's diagonal as it was, so only a turn in one of
  // them changes it.
  if (o.type == ObjectType::Line) o.lineFlipped = from.lineFlipped != (flipX != flipY);
  if (o.type == ObjectType::Polygon) {
    // An object without width has nothing to scale by, so the factor 1 avoids a division by zero.
    double sx = from.width > 0 ? static_cast<double>(o.width) / from.width : 1;
    double sy = from.height > 0 ? static_cast<double>(o.height) / from.height : 1;
    for (auto& [px, py] : o.points) {
      int32_t nx = static_cast<int32_t>(std::lround(px * sx)), ny = static_cast<int32_t>(std::lround(py * sy));
      px = flipX ? o.width - nx : nx;
      py = flipY ? o.height - ny : ny;
    }
  }
  // The object changes on the sheet during the drag, but AfterChange() waits for the mouse
  // release.
  owner_.Objects()[dragObject_] = o;
  update();
}

// A polygon's point follows the mouse; the polygon's place and size are made
// again from its points, so it always bounds them.
void GridView::MovePolyPoint(QPoint pt) {
  if (dragObject_ < 0 || dragObject_ >= static_cast<int>(owner_.Objects().size())) return;
  DrawingObject o = dragOriginal_;
  if (dragHandle_ < 0 || dragHandle_ >= static_cast<int>(o.points.size())) return;
  std::vector<std::pair<int32_t, int32_t>> abs;
  // The points are made absolute first, so moving one of them does not shift the others when the
  // corner they are measured from changes.
  for (auto [px, py] : o.points) abs.emplace_back(o.x + px, o.y + py);
  ViewToTwips(pt, abs[dragHandle_].first, abs[dragHandle_].second);
  int32_t minX = abs[0].first, minY = abs[0].second, maxX = minX, maxY = minY;
  for (auto [x, y] : abs) { minX = std::min(minX, x); minY = std::min(minY, y); maxX = std::max(maxX, x); maxY = std::max(maxY, y); }
  o.x = minX;
  o.y = minY;
  o.width = maxX - minX;
  o.height = maxY - minY;
  // With points at 0 and 100 and the polygon at x 200, dragging the first to 150 makes the polygon
  // start at 150 and the points 0 and 150; the second stays at 300 on the sheet.
  for (size_t k = 0; k < abs.size(); ++k) o.points[k] = {abs[k].first - minX, abs[k].second - minY};
  owner_.Objects()[dragObject_] = o;
  update();
}

namespace {

// The list of a drop-down object: a popup that Esc closes.
class DropDownPopup : public QListWidget {
 public:
  explicit DropDownPopup(QWidget* parent) : QListWidget(parent) {
    setWindowFlags(Qt::Popup);
    // The popup deletes itself when closed. The handler that OpenDropDown() connects to destroyed
    // then clears the pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("dropDownList");
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Escape) { close(); return; }
    QListWidget::keyPressEvent(e);
  }
};

}  // namespace

// A click on a drop-down with a linked cell and an item range opens the list of
// the items' shown texts; the entry chosen (click, or Enter) puts its number,
// counted from 1, in the linked cell.
bool GridView::OpenDropDown(int index) {
  // False means that one of the two range texts could not be read, and the mouse press then
  // selects the object like any other. A refused linked cell returns true, since the click has
  // been dealt with.
  const DrawingObject& o = owner_.Objects()[index];
  Range cell, items;
  if (!ParseRangeText(o.linkedCell, cell) || !ParseRangeText(o.itemRange, items)) return false;
  Book& b = owner_.book();
  const SheetData& s = b.Data(b.Sheet() - 1);
  // The linked cell is checked before the list opens, so nobody picks an entry that could not be
  // stored.
  if (int rc = b.CheckEntryRC(cell.r1, cell.c1); rc != kOk) {
    // The linked cell cannot take the choice: said as the grid says it.
    emit owner_.EntryRefused(rc, owner_.MessageOf(rc));
    return true;
  }
  if (dropList_) dropList_->close();
  auto* list = new DropDownPopup(this);
  for (int r = items.r1; r <= items.r2; ++r) {
    const Cell* c = s.Find(r, items.c1);
    // An empty cell still adds a blank entry. The entries' numbers thus keep matching their places
    // in the range, of which only the first column is read.
    list->addItem(c ? QString::fromStdString(s.FormatAt(r, items.c1).parsed->Render(c->value, b.Dates()).text) : QString());
  }
  const Value& now = b.ValueRC(cell.r1, cell.c1);
  // The linked cell's present number picks the entry to highlight: 3 selects row 2. Text, or a
  // number outside the list, selects nothing here.
  if (now.IsNumber() && now.number >= 1 && now.number <= list->count()) list->setCurrentRow(static_cast<int>(now.number) - 1);
  auto choose = [this, list, cell](QListWidgetItem* item) {
    // The entry's number is taken before the list is closed, because closing leads to its deletion
    // and that of its items.
    int k = list->row(item) + 1;
    list->close();
    Book& bk = owner_.book();
    int rc = bk.SetNumberRC(cell.r1, cell.c1, k);
    owner_.AfterChange(rc);
    if (rc != kOk) emit owner_.EntryRefused(rc, owner_.MessageOf(rc));
  };
  connect(list, &QListWidget::itemClicked, this, choose);
  connect(list, &QListWidget::itemActivated, this, choose);
  // By the time the old list is destroyed a newer one may be open, so the pointer is cleared only
  // if it still refers to this list.
  connect(list, &QObject::destroyed, this, [this, list] { if (dropList_ == list) dropList_ = nullptr; });
  QRect r = ObjectRect(o).toAlignedRect();
  int rowH = std::max(1, list->sizeHintForRow(0));
  // The list opens just under the object, at least 60 pixels wide, and shows up to eight entries
  // before it has to scroll.
  list->setGeometry(QRect(mapToGlobal(r.bottomLeft() + QPoint(0, 1)),
                          QSize(std::max(r.width(), 60), rowH * std::min(8, std::max(1, list->count())) + 2 * list->frameWidth())));
  dropList_ = list;
  list->show();
  list->setFocus();
  return true;
}

// Tells whether the point is within 3 pixels of the small square at the bottom right of the
// selection. With several ranges there is no fill handle, which matches what paintEvent() draws.
bool GridView::OnFillHandle(QPoint pt) const {
  const Book& b = owner_.book();
  if (!b.View().allowFillRange || b.Ranges().size() != 1) return false;
  const Range& rg = b.Ranges()[0];
  QPoint corner(ColX(rg.c2) + ColPixels(rg.c2) - 1, RowY(rg.r2) + RowPixels(rg.r2) - 1);
  return std::abs(pt.x() - corner.x()) <= 3 && std::abs(pt.y() - corner.y()) <= 3;
}

bool GridView::OnSelectionBorder(QPoint pt) const {
  const Book& b = owner_.book();
  if (!b.View().allowMoveRange || b.Ranges().size() != 1) return false;
  const Range& rg = b.Ranges()[0];
  QRect sr(QPoint(ColX(rg.c1), RowY(rg.r1)), QPoint(ColX(rg.c2) + ColPixels(rg.c2) - 1, RowY(rg.r2) + RowPixels(rg.r2) - 1));
  bool nearX = std::abs(pt.x() - sr.left()) <= 2 || std::abs(pt.x() - sr.right()) <= 2;
  bool nearY = std::abs(pt.y() - sr.top()) <= 2 || std::abs(pt.y() - sr.bottom()) <= 2;
  bool inX = pt.x() >= sr.left() - 2 && pt.x() <= sr.right() + 2;
  bool inY = pt.y() >= sr.top() - 2 && pt.y() <= sr.bottom() + 2;
  // Being near a side is not enough, because the line of that side runs on beyond the range; the
  // point must also lie within the range's extent in the other direction.
  return (nearX && inY) || (nearY && inX);
}

// Returns the column whose right edge is within 2 pixels of a point in the column headings, or 0
// for none, as columns count from 1. The first match wins when a column of width 0 shares the
// edge.
int GridView::EdgeCol(QPoint pt) const {
  if (!owner_.book().View().allowResize || pt.y() >= HeaderHeight()) return 0;
  int x = HeaderWidth();
  for (int c = owner_.LeftCol(); c <= kMaxCol && x < width(); ++c) {
    x += ColPixels(c);
    if (std::abs(pt.x() - x) <= 2) return c;
  }
  return 0;
}

int GridView::EdgeRow(QPoint pt) const {
  if (!owner_.book().View().allowResize || pt.x() >= HeaderWidth()) return 0;
  int y = HeaderHeight();
  for (int r = owner_.TopRow(); r <= kMaxRow && y < height(); ++r) {
    y += RowPixels(r);
    if (std::abs(pt.y() - y) <= 2) return r;
  }
  return 0;
}

void GridView::mousePressEvent(QMouseEvent* e) {
  setFocus();
  // An open entry is stored before the click does anything else. If it is refused, the editor
  // stays open and the click is dropped.
  if (editor_) { if (!SheetControl::EntryStored(owner_.CommitEntry(EditorText()))) return; EndEditor(); }
  if (e->button() != Qt::LeftButton) return;
  Book& b = owner_.book();
  QPoint pt = e->position().toPoint();
  dragStart_ = pt;
  dragNow_ = pt;
  // In polygon mode a click adds a corner, kept in twips so that it holds its place when the sheet
  // scrolls. A double click finishes the shape.
  if (owner_.Mode() == static_cast<int>(ObjectType::Polygon)) {
    int32_t tx, ty;
    ViewToTwips(pt, tx, ty);
    owner_.polygon_.emplace_back(tx, ty);
    update();
    return;
  }
  if (owner_.Mode() != 0) { drag_ = Drag::Draw; return; }
  bool shiftKey = e->modifiers() & Qt::ShiftModifier;
  {
    int object = -1;
    int handle = PolyPointAt(pt, object);
    Drag kind = Drag::PolyPoint;
    // Polygon points are tried first because a point can lie right on a corner of the polygon's
    // rectangle.
    if (handle < 0) { handle = HandleAt(pt, object); kind = Drag::ResizeObject; }
    if (handle >= 0) {
      drag_ = kind;
      dragObject_ = object;
      dragHandle_ = handle;
      // This copy is what the drag is measured from, and the release compares with it to see
      // whether anything changed.
      dragOriginal_ = owner_.Objects()[object];
      return;
    }
  }
  // An object can reach under the headings when scrolled, so a click there belongs to the heading
  // and not to the object.
  if (int hit = ObjectAt(pt); hit >= 0 && pt.x() >= HeaderWidth() && pt.y() >= HeaderHeight()) {
    DrawingObject& o = owner_.Objects()[hit];
    if (o.type == ObjectType::CheckBox && !shiftKey && !(e->modifiers() & Qt::ControlModifier) && !o.linkedCell.empty()) {
      // a click on a check box turns its linked cell over
      Range cell;
      if (ParseRangeText(o.linkedCell, cell)) {
        const Value& v = b.ValueRC(cell.r1, cell.c1);
        // Text and empty cells count as off, so the first click on such a cell turns it on. With
        // Shift or Ctrl held, the click selects the check box instead.
        bool on = (v.IsLogical() || v.IsNumber()) && v.number != 0;
        int rc = b.SetLogicalRC(cell.r1, cell.c1, !on);
        if (rc == kOk) owner_.AfterChange(kOk);
        else emit owner_.EntryRefused(rc, owner_.MessageOf(rc));
      }
      return;
    }
    if (o.type == ObjectType::DropDown && !shiftKey && !(e->modifiers() & Qt::ControlModifier) && OpenDropDown(hit)) return;
    owner_.SelectObject(hit, shiftKey);
    drag_ = Drag::MoveObject;
    return;
  }
  owner_.ClearObjectSelection();
  if (int c = EdgeCol(pt)) { drag_ = Drag::ColEdge; dragIndex_ = c; return; }
  if (int r = EdgeRow(pt)) { drag_ = Drag::RowEdge; dragIndex_ = r; return; }
  // Tested before the border because the handle's corner also lies on the border. The cell noted
  // is the range's end, so a release without a move fills nothing.
  if (OnFillHandle(pt)) { drag_ = Drag::Fill; dragRow_ = b.Ranges()[0].r2; dragCol_ = b.Ranges()[0].c2; return; }
  if (OnSelectionBorder(pt)) {
    drag_ = Drag::Move;
    int r, c;
    CellAt(pt, r, c);
    // The cell under the mouse is remembered, and the release shifts the range by the distance
    // from it.
    dragRow_ = r;
    dragCol_ = c;
    return;
  }
  int row, col;
  CellAt(pt, row, col);
  if (row < 0 || col < 0) return;
  bool allow = b.View().allowSelections;
  bool shift = e->modifiers() & Qt::ShiftModifier, ctrl = e->modifiers() & Qt::ControlModifier;
  if (row == 0 && col == 0) {
    if (allow) { b.SetSelection(1, 1, kMaxRow, kMaxCol); owner_.SelectionChanged(); }
    return;
  }
  if (row == 0 || col == 0) {
    if (!allow) return;
    drag_ = row == 0 ? Drag::HeadCols : Drag::HeadRows;
    // The anchor is the row or column where the drag began; the selection then spans from it to
    // the heading under the mouse.
    anchorRow_ = row == 0 ? 1 : row;
    anchorCol_ = col == 0 ? 1 : col;
    if (row == 0) b.SetSelection(1, col, kMaxRow, col);
    else b.SetSelection(row, 1, row, kMaxCol);
    owner_.SelectionChanged();
    return;
  }
  if (!allow) { owner_.SetActiveCell(row, col); return; }
  drag_ = Drag::Select;
  if (shift) {
    // With Shift the range runs from the active cell to the clicked one, whichever way that lies,
    // so the smaller and larger numbers are sorted out here.
    int ar = b.Row(), ac = b.Col();
    b.SetSelection(std::min(ar, row), std::min(ac, col), std::max(ar, row), std::max(ac, col));
    anchorRow_ = ar;
    anchorCol_ = ac;
  } else if (ctrl) {
    b.AddSelection(row, col, row, col);
    anchorRow_ = row;
    anchorCol_ = col;
  } else {
    b.SetActiveCell(row, col);
    anchorRow_ = row;
    anchorCol_ = col;
  }
  owner_.SelectionChanged();
}

void GridView::mouseMoveEvent(QMouseEvent* e) {
  QPoint pt = e->position().toPoint();
  Book& b = owner_.book();
  if (drag_ == Drag::None) {
    // The tests follow the order of mousePressEvent() for the handles and borders, so that the
    // cursor announces what a press would do.
    if (EdgeCol(pt)) setCursor(Qt::SplitHCursor);
    else if (EdgeRow(pt)) setCursor(Qt::SplitVCursor);
    else if (int o; PolyPointAt(pt, o) >= 0) setCursor(Qt::CrossCursor);
    else if (int h = HandleAt(pt, o); h >= 0) setCursor(h == 0 || h == 3 ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
    else if (OnFillHandle(pt)) setCursor(Qt::CrossCursor);
    else if (OnSelectionBorder(pt)) setCursor(Qt::SizeAllCursor);
    else setCursor(owner_.MousePointer() == 13 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    return;
  }
  int row, col;
  CellAt(pt, row, col);
  switch (drag_) {
    case Drag::Select: {
      if (row < 1 || col < 1) return;
      auto ranges = b.Ranges();
      Range last{std::min(anchorRow_, row), std::min(anchorCol_, col), std::max(anchorRow_, row), std::max(anchorCol_, col)};
      if (ranges.size() <= 1) {
        int ar = b.Row(), ac = b.Col();
        b.SetSelection(last.r1, last.c1, last.r2, last.c2);
        if (last.Contains(ar, ac)) {}  // the active cell stays where the drag began
      } else {
        // The selection is built again with its last range replaced by the one being dragged: of
        // three ranges, the first two are kept and the third is renewed.
        b.SetSelection(ranges[0].r1, ranges[0].c1, ranges[0].r2, ranges[0].c2);
        for (size_t i = 1; i + 1 < ranges.size(); ++i) b.AddSelection(ranges[i].r1, ranges[i].c1, ranges[i].r2, ranges[i].c2);
        b.AddSelection(last.r1, last.c1, last.r2, last.c2);
      }
      owner_.SelectionChanged();
      break;
    }
    case Drag::HeadCols:
      if (col >= 1) { b.SetSelection(1, std::min(anchorCol_, col), kMaxRow, std::max(anchorCol_, col)); owner_.SelectionChanged(); }
      break;
    case Drag::HeadRows:
      if (row >= 1) { b.SetSelection(std::min(anchorRow_, row), 1, std::max(anchorRow_, row), kMaxCol); owner_.SelectionChanged(); }
      break;
    case Drag::Draw:
      dragNow_ = pt;
      update();
      break;
    case Drag::MoveObject: {
      double unit = Scale() / 15.0;
      int dx = static_cast<int>((pt.x() - dragStart_.x()) / unit), dy = static_cast<int>((pt.y() - dragStart_.y()) / unit);
      if (dx || dy) {
        for (int i : owner_.SelectedObjects()) {
          DrawingObject& o = owner_.Objects()[i];
          o.x = std::max(0, o.x + dx);
          o.y = std::max(0, o.y + dy);
        }
        // The start point moves on by the distance already applied, so the next event adds only
        // what is new. The flag tells the release that there is a change to report.
        dragStart_ += QPoint(static_cast<int>(dx * unit), static_cast<int>(dy * unit));
        movedObject_ = true;
        update();
      }
      break;
    }
    case Drag::ResizeObject:
      ResizeDragged(pt);
      break;
    case Drag::PolyPoint:
      MovePolyPoint(pt);
      break;
    case Drag::Fill:  // the fill reaches the cell under the mouse
      if (row >= 1 && col >= 1) { dragRow_ = row; dragCol_ = col; update(); }
      break;
    case Drag::Move:  // the range goes where the mouse is let go
      break;
    default:
      update();
      break;
  }
}

void GridView::mouseReleaseEvent(QMouseEvent* e) {
  Book& b = owner_.book();
  QPoint pt = e->position().toPoint();
  Drag d = drag_;
  // The drag is over before the release does its work, so code called from here on no longer sees
  // one in progress.
  drag_ = Drag::None;
  if (d == Drag::Draw) {
    int32_t x1, y1, x2, y2;
    ViewToTwips(dragStart_, x1, y1);
    ViewToTwips(pt, x2, y2);
    DrawingObject o;
    o.type = static_cast<ObjectType>(owner_.Mode());
    o.x = std::min(x1, x2);
    o.y = std::min(y1, y2);
    o.width = std::abs(x2 - x1);
    o.height = std::abs(y2 - y1);
    // A line is kept as a rectangle plus this flag. Drawn from (0, 100) to (100, 0), x grows while
    // y shrinks, so it runs along the other diagonal.
    o.lineFlipped = o.type == ObjectType::Line && ((x2 > x1) != (y2 > y1));
    if (o.type == ObjectType::Chart && !b.Ranges().empty()) o.sourceRange = RangeText(b.Ranges()[0]);
    if (o.type == ObjectType::Button) o.caption = "Button";
    if (o.type == ObjectType::CheckBox) o.caption = "Check Box";
    if (!IsFilledShape(o.type)) o.pattern = 0;
    // The mode is reset only after the new object has taken its type from it. A click without any
    // movement then adds nothing, as both sides are 0.
    owner_.SetMode(0);
    if (o.width > 0 || o.height > 0) owner_.AddObject(o);
  } else if (d == Drag::MoveObject) {
    if (movedObject_) owner_.AfterChange(kOk);
    movedObject_ = false;
  } else if (d == Drag::ResizeObject || d == Drag::PolyPoint) {
    if (d == Drag::ResizeObject) ResizeDragged(pt);
    else MovePolyPoint(pt);
    // A press and release without a real change leaves the object equal to the copy and reports
    // nothing.
    if (!(owner_.Objects()[dragObject_] == dragOriginal_)) owner_.AfterChange(kOk);
    dragObject_ = dragHandle_ = -1;
  } else if (d == Drag::ColEdge) {
    int left = ColX(dragIndex_);
    int px = std::max(0, pt.x() - left);
    // The inverse of ColPixels(): 80 pixels at 100 % are 10 characters, or 2560. The width is
    // limited to 255 characters below.
    int width = static_cast<int>(px / (kCharPixels * Scale()) * 256 + 0.5);
    b.SetColWidth(dragIndex_, dragIndex_, std::min(width, 255 * 256));
    owner_.AfterChange(kOk);
  } else if (d == Drag::RowEdge) {
    int top = RowY(dragIndex_);
    int px = std::max(0, pt.y() - top);
    // The inverse of RowPixels(): 34 pixels are 510 twips at 100 % and 255 at 200 %, with 8192 as
    // the limit.
    b.SetRowHeight(dragIndex_, dragIndex_, std::min(static_cast<int>(px * 15 / Scale() + 0.5), 8192));
    owner_.AfterChange(kOk);
  } else if (d == Drag::Fill && !b.Ranges().empty()) {
    Range src = b.Ranges()[0];
    Range target = src;
    // A fill goes one way only, and down takes precedence over right. If the mouse ends inside the
    // range or before it, the target equals the source and nothing happens.
    if (dragRow_ > src.r2) target.r2 = dragRow_;
    else if (dragCol_ > src.c2) target.c2 = dragCol_;
    if (!(target == src)) {
      int rc = b.EditFill(src, target);
      if (rc == kOk) { b.SetSelection(target.r1, target.c1, target.r2, target.c2); owner_.AfterChange(kOk); owner_.SelectionChanged(); }
      else emit owner_.EntryRefused(rc, owner_.MessageOf(rc));
    }
  } else if (d == Drag::Move && !b.Ranges().empty()) {
    int r, c;
    CellAt(pt, r, c);
    Range src = b.Ranges()[0];
    if (r >= 1 && c >= 1) {
      // The range keeps its place relative to the mouse: starting at row 3, grabbed at row 5 and
      // dropped at row 9, it goes to row 7.
      int toRow = src.r1 + (r - dragRow_), toCol = src.c1 + (c - dragCol_);
      if ((toRow != src.r1 || toCol != src.c1) && toRow >= 1 && toCol >= 1) {
        int rc = b.MoveRange(src, toRow, toCol);
        if (rc == kOk) {
          b.SetSelection(toRow, toCol, toRow + src.r2 - src.r1, toCol + src.c2 - src.c1);
          owner_.AfterChange(kOk);
          owner_.SelectionChanged();
        } else emit owner_.EntryRefused(rc, owner_.MessageOf(rc));
      }
    }
  }
  QPoint inOwner = mapTo(&owner_, pt);
  int button = e->button() == Qt::LeftButton ? 1 : e->button() == Qt::RightButton ? 2 : e->button() == Qt::MiddleButton ? 4 : 0;
  // The position is given in twips relative to the owner, at 15 to a pixel whatever the zoom.
  emit owner_.MouseUp(button, inOwner.x() * 15, inOwner.y() * 15);
}

void GridView::mouseDoubleClickEvent(QMouseEvent* e) {
  if (owner_.Mode() == static_cast<int>(ObjectType::Polygon)) {
    // The points are copied before the mode is left, so they are at hand whatever SetMode() does
    // with the list. The double click adds no point itself; its first press has done that.
    auto pts = owner_.polygon_;
    owner_.SetMode(0);
    if (pts.size() >= 2) {
      int32_t minX = pts[0].first, minY = pts[0].second, maxX = minX, maxY = minY;
      for (auto [x, y] : pts) { minX = std::min(minX, x); minY = std::min(minY, y); maxX = std::max(maxX, x); maxY = std::max(maxY, y); }
      DrawingObject o;
      o.type = ObjectType::Polygon;
      o.x = minX; o.y = minY; o.width = maxX - minX; o.height = maxY - minY;
      for (auto [x, y] : pts) o.points.emplace_back(x - minX, y - minY);
      owner_.AddObject(o);
    }
    update();
    return;
  }
  int row, col;
  CellAt(e->position().toPoint(), row, col);
  if (row >= 1 && col >= 1 && owner_.book().View().allowInCellEditing) StartEditor(QString(), false);
}

void GridView::StartEditor(const QString& text, bool replace) {
  Book& b = owner_.book();
  if (!b.View().allowInCellEditing) return;
  if (editor_) return;
  int r = b.Row(), c = b.Col();
  // Scrolling comes first, because the editor's place is worked out from the current scroll
  // position.
  owner_.EnsureVisible(r, c);
  editor_ = new QLineEdit(this);
  editor_->setObjectName("cellEditor");
  editor_->setFrame(false);
  editor_->setGeometry(ColX(c), RowY(r), std::max(ColPixels(c), 40), std::max(RowPixels(r), 12));
  QLineEdit* entry = owner_.entry_;
  editor_->setText(replace ? text : entry->text());
  connect(editor_, &QLineEdit::textEdited, entry, &QLineEdit::setText);
  // The filter lets the grid handle Enter, Tab and Esc, which would otherwise go to the line
  // editor.
  editor_->installEventFilter(this);
  editor_->show();
  editor_->setFocus();
}

QString GridView::EditorText() const { return editor_ ? editor_->text() : QString(); }

void GridView::EndEditor() {
  if (!editor_) return;
  QLineEdit* e = editor_;
  // The member is cleared before the widget is hidden, so that events raised by hiding it find no
  // editor open. The deletion is put off because this can run inside the editor's own key event.
  editor_ = nullptr;
  e->hide();
  e->deleteLater();
  setFocus();
}

void GridView::MoveActive(int dr, int dc, bool extend) {
  Book& b = owner_.book();
  if (extend && b.View().allowSelections) {
    Range rg = b.Ranges().back();
    int ar = b.Row(), ac = b.Col();
    // the far corner moves; the active cell stays
    int fr = rg.r1 == ar ? rg.r2 : rg.r1, fc = rg.c1 == ac ? rg.c2 : rg.c1;
    // With row 2 active and rows 2 to 5 selected, one step down moves the far row from 5 to 6, and
    // one step up moves it to 4. The limits keep it on the sheet.
    fr = std::clamp(fr + dr, 1, kMaxRow);
    fc = std::clamp(fc + dc, 1, kMaxCol);
    b.SetSelection(std::min(ar, fr), std::min(ac, fc), std::max(ar, fr), std::max(ac, fc));
    owner_.EnsureVisible(fr, fc);
    owner_.SelectionChanged();
    return;
  }
  int r = std::clamp(b.Row() + dr, 1, kMaxRow), c = std::clamp(b.Col() + dc, 1, kMaxCol);
  owner_.SetActiveCell(r, c);
}

void GridView::keyPressEvent(QKeyEvent* e) {
  bool shift = e->modifiers() & Qt::ShiftModifier;
  if (editor_) {
    switch (e->key()) {
      case Qt::Key_Escape: owner_.CancelEditing(); return;
      case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Tab:
        // A refused entry keeps the editor open and the active cell where it is.
        if (!SheetControl::EntryStored(owner_.CommitEntry(EditorText()))) return;
        EndEditor();
        if (e->key() == Qt::Key_Tab) MoveActive(0, 1, false); else MoveActive(1, 0, false);
        return;
      default:
        // keys sent to the grid while editing go on in the editor
        if (!e->text().isEmpty() && e->text()[0].isPrint()) { editor_->insert(e->text()); owner_.entry_->setText(editor_->text()); }
        break;
    }
    return;
  }
  switch (e->key()) {
    case Qt::Key_Up: MoveActive(-1, 0, shift); return;
    case Qt::Key_Down: MoveActive(1, 0, shift); return;
    case Qt::Key_Left: MoveActive(0, -1, shift); return;
    case Qt::Key_Right: MoveActive(0, 1, shift); return;
    case Qt::Key_Return: case Qt::Key_Enter: MoveActive(shift ? -1 : 1, 0, false); return;
    case Qt::Key_Tab: MoveActive(0, 1, false); return;
    case Qt::Key_Backtab: MoveActive(0, -1, false); return;
    // One row less than the view shows, because the last row may be cut off at the bottom. It
    // moves at least one row, even in a very small view.
    case Qt::Key_PageDown: MoveActive(std::max(1, VisibleRows() - 1), 0, shift); return;
    case Qt::Key_PageUp: MoveActive(-std::max(1, VisibleRows() - 1), 0, shift); return;
    case Qt::Key_Home:
      // Home goes to the row's first cell, Ctrl+Home to the sheet's.
      owner_.SetActiveCell((e->modifiers() & Qt::ControlModifier) ? 1 : owner_.book().Row(), 1);
      return;
    case Qt::Key_F2: StartEditor(QString(), false); return;
    case Qt::Key_Delete: {
      // Selected objects take the key first; the cells are cleared only when no object is
      // selected.
      if (!owner_.SelectedObjects().empty()) { owner_.ObjDeleteSelected(); return; }
      int rc = owner_.book().EditClear(1);
      if (rc == kOk) owner_.AfterChange(kOk);
      else emit owner_.EntryRefused(rc, owner_.MessageOf(rc));
      return;
    }
    default: break;
  }
  QString t = e->text();
  // A typed character opens the editor with that character in place of the cell's content.
  // Combinations with Ctrl or Alt are passed on as possible shortcuts.
  if (!t.isEmpty() && t[0].isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    StartEditor(t, true);
    return;
  }
  QWidget::keyPressEvent(e);
}

bool GridView::eventFilter(QObject* o, QEvent* ev) {
  if (o == editor_ && ev->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(ev);
    if (k->key() == Qt::Key_Escape || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab) {
      keyPressEvent(k);
      // Returning true keeps the key from the line editor, which the call above may already have
      // closed.
      return true;
    }
  }
  return QWidget::eventFilter(o, ev);
}

void GridView::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  emit owner_.GotFocus();
  // Painted again because the selection may be shown only while the grid has the focus.
  update();
}
void GridView::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  update();
}

void GridView::wheelEvent(QWheelEvent* e) {
  // One notch of a common wheel is 120, which makes 3 rows. The sign is turned because rolling
  // away from the user gives a positive number and should lead to lower rows.
  int steps = -e->angleDelta().y() / 40;
  owner_.SetTopRow(std::clamp(owner_.TopRow() + steps, 1, kMaxRow));
}

}  // namespace qbx::spreadsheet::control
