/*
 * Lays out the active sheet in pages and paints them on a QPrinter. PrintSheet settles the range
 * to print, sets up the paper, takes titles and headings off the printable space, and lets
 * Paginate cut the rest into row and column bands. Each pairing of a row band with a column band
 * is one page, drawn cell by cell through DrawCell, then objects, headings, header and footer.
 * Sheet sizes are held in points or twips and turned into device units by one factor that includes
 * the page scale. The printer must be configured before painting begins, and checks for an empty
 * sheet come before both.
 */
#include "spreadsheet/control/sheet_printer.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

#include "spreadsheet/control/cell_pattern.h"
#include "spreadsheet/control/object_painter.h"
#include "spreadsheet/core/sheet_data.h"

namespace qbx::spreadsheet::control {

namespace {

// Works out to 6 points, so a column 12.5 characters wide takes 75.
constexpr double kColPt = 8 * 72.0 / 96;  // points a character of column width takes (8 screen pixels)

double ColPt(const Book& b, int c) { return b.ColWidth(c) / 256.0 * kColPt; }
double RowPt(const Book& b, int r) { return b.RowHeight(r) / 20.0; }
// Red is in the lowest byte: 0x563412 is red 0x12, green 0x34, blue 0x56.
QColor Bgr(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Fills each band greedily. With sizes 40, 40, 40 and room for 100, the third would reach 120, so
// the bands are items 1 to 2 and item 3 alone. An empty span (first > last) gives no bands.
std::vector<std::pair<int, int>> Bands(int first, int last, double room, const std::function<double(int)>& size) {
  std::vector<std::pair<int, int>> out;
  int start = first;
  double used = 0;
  for (int i = first; i <= last; ++i) {
    double s = size(i);
    // The i > start test lets an item larger than the room have a band of its own; without it an
    // empty band would be emitted ahead of that item.
    if (used + s > room && i > start) {
      out.emplace_back(start, i - 1);
      start = i;
      used = 0;
    }
    used += s;
  }
  if (start <= last) out.emplace_back(start, last);
  return out;
}

// Draws one cell's pattern, text and borders in rect (device units, scale device units per point).
void DrawCell(QPainter& p, const Book& b, int r, int c, const QRectF& rect, double scale, bool gridlines) {
  const SheetData& s = b.Data(b.Sheet() - 1);
  const Cell* cell = s.Find(r, c);
  // A cell without its own format, or a position with no cell at all, takes the inherited format.
  // cell may therefore be null from here on.
  const CellFormat& f = cell && cell->format ? *cell->format : *s.InheritedFormat(r, c);
  if (f.pattern != kPatternNone) {  // as on screen: the background, then the hatch in the foreground colour
    // A hatch brush leaves its gaps unpainted, so the background goes down first. A solid pattern
    // covers everything and needs none.
    if (f.pattern != kPatternSolid) p.fillRect(rect, Bgr(f.patternBg));
    p.fillRect(rect, QBrush(Bgr(f.patternFg), CellPatternStyle(f.pattern)));
  }
  if (gridlines) {
    // A pen of width 0 is one device pixel wide at any scale. The grid is drawn before the text
    // and borders so that borders cover it.
    p.setPen(QPen(QColor(160, 160, 160), 0));
    p.drawRect(rect);
  }
  if (cell && (!cell->value.IsEmpty() || cell->formula) && !(b.EnableProtection() && f.hidden && false)) {
    RenderedText shown = b.ShownRC(r, c);
    QColor color = Bgr(f.font.color);
    // A colour set by the number format, such as [Red], overrides the font's colour. A nonzero
    // index is looked up in the palette; otherwise the colour is used directly.
    if (shown.hasColor) color = Bgr(shown.colorIndex ? b.PaletteEntry(shown.colorIndex) : shown.color);
    QFont font(QString::fromStdString(f.font.name));
    // Font sizes are in twips: 240 is 12 points, which at 600 dpi and full scale makes 100 pixels.
    // The minimum of 1 is there because Qt does not accept a pixel size of 0.
    font.setPixelSize(std::max(1, static_cast<int>(f.font.twips / 20.0 * scale + 0.5)));
    font.setBold(f.font.bold);
    font.setItalic(f.font.italic);
    font.setUnderline(f.font.underline);
    font.setStrikeOut(f.font.strikeout);
    p.setFont(font);
    p.setPen(color);
    bool number = cell->value.IsNumber();
    // General alignment puts numbers on the right and other values on the left. Settings not named
    // here also fall to the left.
    int h = f.hAlign == kAlignRight ? Qt::AlignRight
          : (f.hAlign == kAlignCenter || f.hAlign == kAlignCenterAcross) ? Qt::AlignHCenter
          : f.hAlign == kAlignGeneral && number ? Qt::AlignRight : Qt::AlignLeft;
    int v = f.vAlign == kVAlignTop ? Qt::AlignTop : f.vAlign == kVAlignCenter ? Qt::AlignVCenter : Qt::AlignBottom;
    QRectF tr = rect.adjusted(2 * scale, 0, -2 * scale, 0);
    int flags = h | v | (f.wrap ? Qt::TextWordWrap : 0);
    QString text = QString::fromStdString(shown.text);
    p.save();
    // Clipping keeps long text inside its cell. The restore below undoes both this and any
    // rotation.
    p.setClipRect(rect);
    if (f.orientation == kOrientCounterClockwise || f.orientation == kOrientClockwise) {
      // turned a quarter: reads upwards (counterclockwise) or downwards, as on screen
      QRectF turned = rect.adjusted(0, 2 * scale, 0, -2 * scale);
      // The origin moves to the cell's centre before turning, and the text box is then centred on
      // it with width and height swapped, so it covers the same cell once turned.
      p.translate(turned.center());
      p.rotate(f.orientation == kOrientCounterClockwise ? -90 : 90);
      p.drawText(QRectF(-turned.height() / 2, -turned.width() / 2, turned.height(), turned.width()), flags, text);
    } else if (f.orientation == kOrientTopToBottom) {
      QString stacked;  // one character under the other
      for (qsizetype i = 0; i < text.size(); ++i) { if (i) stacked += '\n'; stacked += text[i]; }
      p.drawText(tr, flags, stacked);
    } else {
      p.drawText(tr, flags, text);
    }
    p.restore();
  }
  // Sides run left, right, top, bottom. Borders come last so that neither fill nor text covers
  // them.
  for (int side = 0; side < 4; ++side) {
    int16_t st = f.borderStyle[side];
    if (!st) continue;
    double w = (st == kLineMedium ? 1.5 : st == kLineThick ? 2.5 : 0.75) * scale;
    QPen pen(Bgr(f.borderColor[side]), w);
    if (st == kLineDashed) pen.setStyle(Qt::DashLine);
    if (st == kLineDotted || st == kLineHair) pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    QLineF line = side == 0 ? QLineF(rect.topLeft(), rect.bottomLeft()) : side == 1 ? QLineF(rect.topRight(), rect.bottomRight())
                : side == 2 ? QLineF(rect.topLeft(), rect.topRight()) : QLineF(rect.bottomLeft(), rect.bottomRight());
    p.drawLine(line);
  }
}

}  // namespace

// Rows and columns are cut independently: 3 row bands and 2 column bands make 6 pages.
PageBreaks Paginate(const Book& b, const Range& area, double widthPt, double heightPt) {
  PageBreaks pb;
  pb.colBands = Bands(area.c1, area.c2, widthPt, [&](int c) { return ColPt(b, c); });
  pb.rowBands = Bands(area.r1, area.r2, heightPt, [&](int r) { return RowPt(b, r); });
  return pb;
}

// Walks the code once, adding to whichever section is current. For page 2 of 5, "&LShop&RPage &P
// of &N" gives "Shop" on the left and "Page 2 of 5" on the right. Returning to a section appends
// to it.
void ExpandHeaderFooter(const std::string& code, int page, int pages, const std::string& sheet, const std::string& file,
                        QString& left, QString& center, QString& right) {
  std::string part[3];  // left, center, right; text without a section code is centred
  int at = 1;
  for (size_t i = 0; i < code.size(); ++i) {
    // An ampersand at the very end has no code after it and is kept as plain text.
    if (code[i] != '&' || i + 1 >= code.size()) { part[at] += code[i]; continue; }
    char k = code[++i];
    switch (k) {
      case 'L': case 'l': at = 0; break;
      case 'C': case 'c': at = 1; break;
      case 'R': case 'r': at = 2; break;
      case 'P': case 'p': part[at] += std::to_string(page); break;
      case 'N': case 'n': part[at] += std::to_string(pages); break;
      case 'A': case 'a': part[at] += sheet; break;
      case 'F': case 'f': part[at] += QFileInfo(QString::fromStdString(file)).fileName().toStdString(); break;
      case 'D': case 'd': part[at] += QDate::currentDate().toString("M/d/yyyy").toStdString(); break;
      case 'T': case 't': part[at] += QTime::currentTime().toString("h:mm AP").toStdString(); break;
      case '&': part[at] += '&'; break;
      default: break;  // font codes and the like are not shown
    }
  }
  left = QString::fromStdString(part[0]);
  center = QString::fromStdString(part[1]);
  right = QString::fromStdString(part[2]);
}

int PrintSheet(const Book& b, QPrinter& printer, int copies) {
  const SheetData& s = b.Data(b.Sheet() - 1);
  Range area;
  if (s.printArea) area = *s.printArea;
  else {
    int lr = b.LastRow(), lc = b.LastCol();
    // Returns before the printer is touched.
    if ((lr < 1 || lc < 1) && s.objects.empty()) return kNothingToPrint;
    area = Range{1, 1, std::max(lr, 1), std::max(lc, 1)};
    // the used cells and the objects
    for (const DrawingObject& o : s.objects) {
      // Walks columns and rows from A1 until the object's far edge is reached, in twips. With
      // columns of 10 characters, 1200 twips each, a right edge at 3000 passes two columns and
      // ends in the third, so the area grows to column C.
      double right = o.x + o.width, bottom = o.y + o.height, x = 0, y = 0;
      int c = 1, r = 1;
      while (c < kMaxCol && x + b.ColWidth(c) / 256.0 * kColPt * 20 < right) x += b.ColWidth(c++) / 256.0 * kColPt * 20;
      while (r < kMaxRow && y + b.RowHeight(r) < bottom) y += b.RowHeight(r++);
      area.c2 = std::max(area.c2, c);
      area.r2 = std::max(area.r2, r);
    }
  }
  if (s.printArea) {
    // Cuts a print area down to the used cells: rows 1 to 1000 with data down to row 40 end at 40.
    // The inner max keeps the area from ending before it starts.
    area.r2 = std::min(area.r2, std::max(b.LastRow(), area.r1));
    area.c2 = std::min(area.c2, std::max(b.LastCol(), area.c1));
  }
  // An object is enough to print. Otherwise one cell with a value or formula is needed; formatting
  // alone does not count.
  bool any = !s.objects.empty();
  for (int c = area.c1; c <= area.c2 && !any; ++c)
    for (auto it = s.cols[c].lower_bound(area.r1); it != s.cols[c].end() && it->first <= area.r2; ++it)
      if (!it->second.value.IsEmpty() || it->second.formula) { any = true; break; }
  if (!any) return kNothingToPrint;

  const PageSetup& ps = b.Page();
  printer.setPageOrientation(ps.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  // Margins are in inches, hence the 72. Orientation and margins are set before begin so that the
  // first page already has them.
  printer.setPageMargins(QMarginsF(ps.leftMargin * 72, ps.topMargin * 72, ps.rightMargin * 72, ps.bottomMargin * 72), QPageLayout::Point);
  QPainter p;
  if (!p.begin(&printer)) return kPrinterFailed;
  double dpi = printer.resolution();
  double zoom = ps.scale / 100.0;
  // At 600 dpi and a scale of 75 this is 6.25. Dividing the page by it gives room in sheet points,
  // so a smaller scale fits more on a page.
  double unit = dpi / 72.0 * zoom;  // device units per point of the sheet
  // The painter's origin is the corner inside the margins, so the rectangle is moved to 0,0 and
  // only its size is used.
  QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
  page.moveTo(0, 0);
  // titles: whole rows and whole columns
  std::vector<int> titleRows, titleCols;
  if (s.printTitles) {
    const Range& t = *s.printTitles;
    // Only titles spanning the full width count as rows, and only those spanning the full height
    // count as columns.
    if (t.c1 == 1 && t.c2 == kMaxCol) for (int r = t.r1; r <= t.r2; ++r) titleRows.push_back(r);
    if (t.r1 == 1 && t.r2 == kMaxRow) for (int c = t.c1; c <= t.c2; ++c) titleCols.push_back(c);
  }
  double headPt = ps.headings ? 14 : 0, headWPt = ps.headings ? 30 : 0;
  double titleH = 0, titleW = 0;
  for (int r : titleRows) titleH += RowPt(b, r);
  for (int c : titleCols) titleW += ColPt(b, c);
  double availW = page.width() / unit - titleW - headWPt, availH = page.height() / unit - titleH - headPt;
  // a title row inside the area is printed once as a title, not again as a body row
  Range body = area;
  if (!titleRows.empty() && body.r1 >= titleRows.front() && body.r1 <= titleRows.back()) body.r1 = titleRows.back() + 1;
  if (!titleCols.empty() && body.c1 >= titleCols.front() && body.c1 <= titleCols.back()) body.c1 = titleCols.back() + 1;
  if (body.r1 > body.r2) body.r1 = body.r2 = area.r2;  // only titles: print them once
  // The minimum of 1 point covers titles that use up the page: Bands then still places one row or
  // column at a time.
  PageBreaks pb = Paginate(b, body, std::max(availW, 1.0), std::max(availH, 1.0));
  std::vector<std::pair<size_t, size_t>> order;  // (row band, col band)
  // With two bands each way, left to right gives (0,0), (0,1), (1,0), (1,1); otherwise the row
  // band changes first: (0,0), (1,0), (0,1), (1,1).
  if (ps.leftToRight) {
    for (size_t i = 0; i < pb.rowBands.size(); ++i) for (size_t j = 0; j < pb.colBands.size(); ++j) order.emplace_back(i, j);
  } else {
    for (size_t j = 0; j < pb.colBands.size(); ++j) for (size_t i = 0; i < pb.rowBands.size(); ++i) order.emplace_back(i, j);
  }
  int pages = static_cast<int>(order.size());
  QFont hf("Arial");
  // Sized from the resolution alone, so headings, header and footer stay at 10 points whatever the
  // page scale.
  hf.setPixelSize(std::max(1, static_cast<int>(10 * dpi / 72)));
  bool first = true;
  for (int copy = 0; copy < std::max(1, copies); ++copy) {
    for (int n = 0; n < pages; ++n) {
      // The painter already stands on the first page after begin, so a new page is asked for only
      // before later ones.
      if (!first && !printer.newPage()) { p.end(); return kPrinterFailed; }
      first = false;
      auto [ri, ci] = order[n];
      std::vector<int> rowsOnPage(titleRows), colsOnPage(titleCols);
      for (int r = pb.rowBands[ri].first; r <= pb.rowBands[ri].second; ++r) rowsOnPage.push_back(r);
      for (int c = pb.colBands[ci].first; c <= pb.colBands[ci].second; ++c) colsOnPage.push_back(c);
      double y = headPt * unit;
      for (int r : rowsOnPage) {
        double rh = RowPt(b, r) * unit;
        // Rows of no height, and columns of no width below, take no space and are not drawn.
        if (rh <= 0) continue;
        double x = headWPt * unit;
        if (ps.headings) {
          p.setPen(Qt::black);
          p.setFont(hf);
          p.drawText(QRectF(0, y, headWPt * unit, rh), Qt::AlignCenter, QString::number(r));
        }
        for (int c : colsOnPage) {
          double cw = ColPt(b, c) * unit;
          if (cw <= 0) continue;
          DrawCell(p, b, r, c, QRectF(x, y, cw, rh), unit, ps.gridlines);
          x += cw;
        }
        y += rh;
      }
      // objects over the body cells of this page
      if (!s.objects.empty()) {
        double originX = headWPt * unit, originY = headPt * unit;
        for (int c : titleCols) originX += ColPt(b, c) * unit;
        for (int r : titleRows) originY += RowPt(b, r) * unit;
        // twips of the page band's top left cell from A1
        double bandX = 0, bandY = 0;
        // Objects are placed from A1, so what lies above and to the left of this band is measured
        // and subtracted below.
        for (int c = 1; c < pb.colBands[ci].first; ++c) bandX += b.ColWidth(c) / 256.0 * kColPt * 20;
        for (int r = 1; r < pb.rowBands[ri].first; ++r) bandY += b.RowHeight(r);
        double perTwip = unit / 20.0;
        p.save();
        // An object crossing a page break is painted on both pages; the clip shows only this
        // page's share and keeps it off the titles and headings.
        p.setClipRect(QRectF(originX, originY, page.width() - originX, page.height() - originY));
        for (const DrawingObject& o : s.objects) {
          QRectF r(originX + (o.x - bandX) * perTwip, originY + (o.y - bandY) * perTwip, o.width * perTwip, o.height * perTwip);
          if (r.intersects(QRectF(originX, originY, page.width(), page.height()))) PaintObject(p, b, b.Sheet() - 1, o, r, perTwip);
        }
        p.restore();
      }
      if (ps.headings) {
        double x = headWPt * unit;
        p.setFont(hf);
        p.setPen(Qt::black);
        for (int c : colsOnPage) {
          double cw = ColPt(b, c) * unit;
          p.drawText(QRectF(x, 0, cw, headPt * unit), Qt::AlignCenter, QString::fromStdString(ColumnName(c)));
          x += cw;
        }
      }
      // header and footer in the margins
      QString l, c, r;
      p.setFont(hf);
      p.setPen(Qt::black);
      // The header lies above the printable area, hence the negative position: with a top margin
      // of 1 inch and a header margin of 0.5, it starts 300 units up at 600 dpi.
      double top = -(ps.topMargin - ps.headerMargin) * dpi;
      double bottom = page.height() + (ps.bottomMargin - ps.footerMargin) * dpi;
      // Numbering starts again at 1 for each copy.
      ExpandHeaderFooter(ps.header, n + 1, pages, s.name, b.TableName(), l, c, r);
      QRectF hr(0, top, page.width(), hf.pixelSize() * 1.5);
      p.drawText(hr, Qt::AlignLeft | Qt::AlignTop, l);
      p.drawText(hr, Qt::AlignHCenter | Qt::AlignTop, c);
      p.drawText(hr, Qt::AlignRight | Qt::AlignTop, r);
      ExpandHeaderFooter(ps.footer, n + 1, pages, s.name, b.TableName(), l, c, r);
      QRectF fr(0, bottom - hf.pixelSize() * 1.5, page.width(), hf.pixelSize() * 1.5);
      p.drawText(fr, Qt::AlignLeft | Qt::AlignBottom, l);
      p.drawText(fr, Qt::AlignHCenter | Qt::AlignBottom, c);
      p.drawText(fr, Qt::AlignRight | Qt::AlignBottom, r);
    }
  }
  if (!p.end()) return kPrinterFailed;
  return kOk;
}

}  // namespace qbx::spreadsheet::control
