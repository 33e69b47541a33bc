/*
 * Draws one drawing object into a rectangle of device units. PaintObject() picks the drawing by
 * type; the closed shapes build a path and share FillAndStroke(), and a chart goes to
 * PaintChart(). Lengths stored in twips, such as line weights and polygon points, are multiplied
 * by unit. Charts, check boxes and drop-downs read their cells from the book at each paint and
 * keep nothing between calls.
 */
#include "spreadsheet/control/object_painter.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "spreadsheet/control/cell_pattern.h"
#include "spreadsheet/core/sheet_data.h"

namespace qbx::spreadsheet::control {

namespace {
// Red is in the low byte and blue in the third: 0x0000FF is red, 0xFF0000 is blue.
QColor Bgr(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The weight is in twips and scaled by unit, but never thinner than one device unit, so that a
// fine line still shows at a small zoom.
QPen LinePen(const DrawingObject& o, double unit) {
  if (o.lineStyle == 0) return QPen(Qt::NoPen);
  QPen pen(Bgr(o.lineColor), std::max(1.0, o.lineWeight * unit));
  static const Qt::PenStyle kStyles[] = {Qt::NoPen, Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
  // The clamp keeps a style code outside 0 to 5 from reading past the table.
  pen.setStyle(kStyles[std::clamp<int>(o.lineStyle, 0, 5)]);
  return pen;
}

// A filled shape: its pattern as a cell's (background, then the hatch in the
// foreground colour), then its outline.
void FillAndStroke(QPainter& p, const QPainterPath& path, const DrawingObject& o, double unit) {
  // Pattern 0 fills nothing and pattern 1 needs just the foreground brush. From 2 up the
  // background must go down first, or it would cover the hatch.
  if (o.pattern > 1) p.fillPath(path, Bgr(o.patternBg));
  if (o.pattern > 0) p.fillPath(path, QBrush(Bgr(o.patternFg), CellPatternStyle(o.pattern)));
  if (o.lineStyle != 0) p.strokePath(path, LinePen(o, unit));
}

// Two passes over the same cells: the first finds the lowest and highest number, the second places
// the points between them. Both start at lower_bound(), so they visit just the cells stored in the
// column. The sheet index counts from 0.
void PaintChart(QPainter& p, const Book& b, int sheetIndex, const DrawingObject& o, const QRectF& r) {
  p.setPen(QPen(Qt::black, 0));
  p.setBrush(Qt::white);
  p.drawRect(r);
  Range src;
  // A source range that does not parse leaves the white frame alone.
  if (!ParseRangeText(o.sourceRange, src)) return;
  const SheetData& s = b.Data(sheetIndex);
  // one line per column of numbers
  double lo = 0, hi = 0;
  bool any = false;
  for (int c = src.c1; c <= src.c2; ++c)
    for (auto it = s.cols[c].lower_bound(src.r1); it != s.cols[c].end() && it->first <= src.r2; ++it)
      if (it->second.value.IsNumber()) {
        double v = it->second.value.number;
        // The first number sets both ends, so the scale does not have to include 0: values 5 and 9
        // give an axis from 5 to 9.
        if (!any) lo = hi = v;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        any = true;
      }
  if (!any) return;
  // Equal values would make the division by hi - lo below a division by zero. A chart of 7s gets
  // the scale 6 to 8 and runs at half height.
  if (hi == lo) { hi += 1; lo -= 1; }
  QRectF plot = r.adjusted(r.width() * 0.08, r.height() * 0.08, -r.width() * 0.05, -r.height() * 0.1);
  p.drawLine(plot.bottomLeft(), plot.bottomRight());
  p.drawLine(plot.bottomLeft(), plot.topLeft());
  static const QColor kSeries[] = {QColor(0, 0, 128), QColor(200, 0, 0), QColor(0, 128, 0), QColor(128, 0, 128), QColor(0, 128, 128)};
  int n = src.r2 - src.r1 + 1;
  for (int c = src.c1; c <= src.c2; ++c) {
    QPainterPath path;
    bool started = false;
    for (auto it = s.cols[c].lower_bound(src.r1); it != s.cols[c].end() && it->first <= src.r2; ++it) {
      if (!it->second.value.IsNumber()) continue;
      // The position follows the row, not the count of numbers, so rows without one keep their
      // place: in rows 2 to 6, row 3 lies at 1/4. A range of one row is put in the middle.
      double fx = n > 1 ? double(it->first - src.r1) / (n - 1) : 0.5;
      double fy = (it->second.value.number - lo) / (hi - lo);
      // Device y grows downwards, so the height is taken off the bottom edge.
      QPointF pt(plot.left() + fx * plot.width(), plot.bottom() - fy * plot.height());
      // Cells without a number were skipped above, so the line runs straight across such a gap.
      if (!started) path.moveTo(pt); else path.lineTo(pt);
      started = true;
    }
    // The five colours repeat: the sixth column has the colour of the first.
    p.setPen(QPen(kSeries[(c - src.c1) % 5], std::max(1.0, r.width() / 300)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
  }
}
}  // namespace

// The save and restore around the switch keep the pen, brush and antialiasing set here from
// reaching the caller's further painting.
void PaintObject(QPainter& p, const Book& b, int sheetIndex, const DrawingObject& o, const QRectF& r, double unit) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  switch (o.type) {
    case ObjectType::Line:
      p.setPen(LinePen(o, unit));
      // The rectangle cannot tell which diagonal the line takes, so lineFlipped does.
      if (o.lineFlipped) p.drawLine(r.bottomLeft(), r.topRight());
      else p.drawLine(r.topLeft(), r.bottomRight());
      break;
    case ObjectType::Rectangle: {
      QPainterPath path;
      path.addRect(r);
      FillAndStroke(p, path, o, unit);
      break;
    }
    case ObjectType::Oval: {
      QPainterPath path;
      path.addEllipse(r);
      FillAndStroke(p, path, o, unit);
      break;
    }
    case ObjectType::Arc: {
      // a quarter of an ellipse whose centre is the bottom left corner
      QRectF whole(r.left() - r.width(), r.top(), 2 * r.width(), 2 * r.height());
      // Starting at the centre makes a closed slice. For a rectangle at 0,0 of 10 by 10 the whole
      // ellipse is at -10,0 with sides of 20, its centre is 0,10, and the arc runs from the right
      // end up to the top.
      QPainterPath path(whole.center());
      path.arcTo(whole, 0, 90);
      path.closeSubpath();
      FillAndStroke(p, path, o, unit);
      break;
    }
    case ObjectType::Polygon: {
      QPolygonF poly;
      // The points are twips from the object's top left corner.
      for (const auto& [px, py] : o.points) poly << QPointF(r.left() + px * unit, r.top() + py * unit);
      QPainterPath path;
      path.addPolygon(poly);
      path.closeSubpath();
      FillAndStroke(p, path, o, unit);
      break;
    }
    case ObjectType::Chart:
      PaintChart(p, b, sheetIndex, o, r);
      break;
    case ObjectType::Button:
      p.setPen(QPen(Qt::black, 0));
      p.setBrush(QColor(212, 208, 200));
      p.drawRect(r);
      p.drawText(r, Qt::AlignCenter, QString::fromStdString(o.caption));
      break;
    case ObjectType::CheckBox: {
      // The box is 13 pixels of 15 twips, scaled by unit, but no taller than the object: at 1/15
      // unit per twip it is 13 wide.
      double side = std::min(r.height(), 13.0 * unit * 15);
      QRectF box(r.left() + 2, r.center().y() - side / 2, side, side);
      p.setPen(QPen(Qt::black, 0));
      p.setBrush(Qt::white);
      p.drawRect(box);
      Range cell;
      if (ParseRangeText(o.linkedCell, cell)) {
        const Cell* c = b.Data(sheetIndex).Find(cell.r1, cell.c1);
        // Logical values and numbers share the number field, so TRUE and any number but 0 draw the
        // cross. A missing cell or text leaves the box empty.
        if (c && (c->value.IsLogical() || c->value.IsNumber()) && c->value.number != 0) {
          p.drawLine(box.topLeft(), box.bottomRight());
          p.drawLine(box.bottomLeft(), box.topRight());
        }
      }
      // A link to cells that were deleted shows as the error it is.
      const bool lost = !o.linkedCell.empty() && !ParseRangeText(o.linkedCell, cell);
      p.drawText(r.adjusted(side + 6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                 lost ? QStringLiteral("#REF!") : QString::fromStdString(o.caption));
      break;
    }
    case ObjectType::DropDown: {
      p.setPen(QPen(Qt::black, 0));
      p.setBrush(Qt::white);
      p.drawRect(r);
      // The arrow box is a square as wide as the object is high; the texts below keep clear of it
      // by the same width.
      QRectF arrow(r.right() - r.height(), r.top(), r.height(), r.height());
      p.setBrush(QColor(212, 208, 200));
      p.drawRect(arrow);
      // the chosen item: the linked cell holds its number in the item range
      Range cell, items;
      // A reference that is filled in but does not parse shows the error. An empty one counts as
      // not set, and nothing is written.
      if ((!o.linkedCell.empty() && !ParseRangeText(o.linkedCell, cell)) ||
          (!o.itemRange.empty() && !ParseRangeText(o.itemRange, items))) {
        p.drawText(r.adjusted(3, 0, -r.height(), 0), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("#REF!"));
      } else if (ParseRangeText(o.linkedCell, cell) && ParseRangeText(o.itemRange, items)) {
        const Cell* c = b.Data(sheetIndex).Find(cell.r1, cell.c1);
        if (c && c->value.IsNumber()) {
          int k = static_cast<int>(c->value.number);
          // The linked number counts from 1: with items in D3:D7, 2 gives row 4. A 0, or a 6 that
          // would give row 8, shows no item. Fractions are cut off, so 2.9 picks item 2.
          int row = items.r1 + k - 1;
          if (k >= 1 && row <= items.r2) {
            // the item as its cell shows it (a list of sizes holds numbers)
            const SheetData& s = b.Data(sheetIndex);
            const Cell* item = s.Find(row, items.c1);
            if (item && !item->value.IsEmpty())
              p.drawText(r.adjusted(3, 0, -r.height(), 0), Qt::AlignVCenter | Qt::AlignLeft,
                         QString::fromStdString(s.FormatAt(row, items.c1).parsed->Render(item->value, b.Dates()).text));
          }
        }
      }
      break;
    }
  }
  p.restore();
}

}  // namespace qbx::spreadsheet::control
