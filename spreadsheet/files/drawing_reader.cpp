/*
 * Reads a drawing part back into sheet objects. ReadDrawingPart walks the anchors, takes each
 * one's place from cell corners or from a position and size, and has DrawingReader::ReadItem
 * collect the shapes, charts and group members inside. Make then turns an item into an object in
 * twips. The XML is read as one forward stream, so a callback has to consume its element before
 * returning. Malformed XML, unreadable coordinates and objects off the sheet raise FileError.
 */
#include "spreadsheet/files/drawing_reader.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "spreadsheet/files/file_type.h"
#include "spreadsheet/core/sheet_data.h"
#include "spreadsheet/files/xlsx_codes.h"

namespace qbx::spreadsheet::files {

namespace {

constexpr char kR[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr long long kEmuPerTwip = 635;
// 134217728 twips. A coordinate within this bound fits an int32_t, which the narrowing casts below
// rely on.
constexpr long long kFarTwips = 16384LL * 8192;  // far beyond the last row and column

std::string S(QStringView s) { return s.toString().toStdString(); }

// A stream reader together with its part's name for error messages. The bytes are not copied, so
// the string passed in must outlive the Part.
class Part {
 public:
  Part(const std::string& name, const std::string& bytes)
      : name_(name), r_(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()))) {}
  QXmlStreamReader& R() { return r_; }
  // Calls fn for each child element of the current one (fn must consume it).
  template <class Fn>
  void Children(Fn&& fn) {
    while (r_.readNextStartElement()) fn();
    // The loop ends the same way at the closing tag and at an XML error; only this check tells
    // them apart.
    Check();
  }
  void Skip() { r_.skipCurrentElement(); Check(); }
  void Check() {
    if (r_.hasError()) throw FileError("The workbook part \"" + name_ + "\" is not well-formed XML: " + r_.errorString().toStdString());
  }
  QStringView Name() const { return r_.name(); }
  QStringView Attr(const char* n) const { return r_.attributes().value(QLatin1String(n)); }
  bool Has(const char* n) const { return r_.attributes().hasAttribute(QLatin1String(n)); }
  // A missing attribute counts as 0, but one that is present and is no number, or is too large,
  // raises an error.
  long long Emu(const char* n) {
    if (!Has(n)) return 0;
    bool ok;
    long long v = Attr(n).toLongLong(&ok);
    if (!ok || std::llabs(v) > kFarTwips * kEmuPerTwip) throw FileError("A drawing of the workbook (\"" + name_ + "\") cannot be read.");
    return v;
  }
  // Unlike Emu, this forgives a missing or unreadable number and returns the fallback.
  long long Int(const char* n, long long fallback) {
    bool ok;
    long long v = Attr(n).toLongLong(&ok);
    return ok ? v : fallback;
  }
  const std::string& PartName() const { return name_; }

 private:
  std::string name_;
  QXmlStreamReader r_;
};

// Rounds to the nearest twip: 317 EMU give 0 and 318 give 1.
int32_t Twips(long long emu) { return static_cast<int32_t>(std::llround(emu / static_cast<double>(kEmuPerTwip))); }

// Sheet twips of the left edge of a column (0-based) and the top of a row.
long long ColumnTwips(const Book& b, int sheetIndex, long long col0) {
  const SheetData& s = b.Data(sheetIndex);
  long long x = 0;
  // The cap limits the loop even when the file names a huge column; such a column is then refused
  // below.
  long long last = std::min<long long>(col0, kMaxCol);
  for (int c = 1; c <= last; ++c) {
    auto it = s.colWidths.find(c);
    int w = it != s.colWidths.end() ? it->second : Book::kDefaultColWidth;
    // Widths are in 1/256 of a character and a character counts as 120 twips, so a width of 2560
    // adds 1200.
    x += std::llround(w / 256.0 * 120);
  }
  if (col0 > kMaxCol) throw FileError("A drawing object of the workbook lies beyond column IV.");
  return x;
}
long long RowTwips(const Book& b, int sheetIndex, long long row0) {
  const SheetData& s = b.Data(sheetIndex);
  if (row0 > kMaxRow) throw FileError("A drawing object of the workbook lies beyond row 16384.");
  long long y = 0;
  long long def = s.defaultRowHeight ? s.defaultRowHeight : Book::kDefaultRowHeight;  // the sheet's own default
  y = row0 * def;
  // Corrects the default-height total for rows with their own height. With a default of 300 and
  // row 2 at 500, row index 5 starts at 1500 + 200 = 1700.
  for (auto [r, h] : s.rowHeights) if (r <= row0) y += h - def;
  return y;
}

// The place given by an anchor. The second corner counts only when fromTo is set, and the size is
// then worked out from both corners.
struct Anchor {
  long long x = 0, y = 0, cx = 0, cy = 0;  // twips
  bool fromTo = false;
  long long x2 = 0, y2 = 0;
};

// <xdr:from>/<xdr:to>: a cell corner and offsets.
void CellCorner(Part& p, const Book& b, int sheetIndex, long long& x, long long& y) {
  long long col = 0, row = 0, colOff = 0, rowOff = 0;
  p.Children([&] {
    auto n = p.Name();
    std::string t = S(p.R().readElementText());
    p.Check();
    bool ok = true;
    long long v = QString::fromStdString(t).trimmed().toLongLong(&ok);
    // The limit is checked on the raw number, before offsets are narrowed to twips. It applies to
    // every child element, whatever its name.
    if (!ok || v < -kFarTwips * kEmuPerTwip || v > kFarTwips * kEmuPerTwip) throw FileError("A drawing anchor of the workbook cannot be read.");
    if (n == u"col") col = v;
    else if (n == u"row") row = v;
    else if (n == u"colOff") colOff = v;
    else if (n == u"rowOff") rowOff = v;
  });
  if (col < 0 || row < 0) throw FileError("A drawing anchor of the workbook cannot be read.");
  x = ColumnTwips(b, sheetIndex, col) + Twips(colOff);
  y = RowTwips(b, sheetIndex, row) + Twips(rowOff);
}

// Only a plain RGB colour is understood. For other kinds set stays as it was, and the caller keeps
// the colour it had.
uint32_t ReadSolid(Part& p, bool& set) {
  uint32_t bgr = 0;
  p.Children([&] {
    if (p.Name() == u"srgbClr") {
      uint32_t c;
      // The attribute holds six digits; the FF in front supplies the alpha that ParseArgb expects.
      if (ParseArgb("FF" + S(p.Attr("val")), c)) { bgr = c; set = true; }
    }
    p.Skip();
  });
  return bgr;
}

// Folds the many dash names into the sheet's line styles 2 to 5; an unknown name becomes 1, a
// solid line.
int16_t DashStyle(QStringView v) {
  if (v == u"dash" || v == u"lgDash" || v == u"sysDash") return 2;
  if (v == u"dot" || v == u"sysDot") return 3;
  if (v == u"dashDot" || v == u"lgDashDot" || v == u"sysDashDot") return 4;
  if (v == u"lgDashDotDot" || v == u"sysDashDotDot") return 5;
  return 1;
}

// The frame a program gives an object itself (a:xfrm), in EMU from the top
// left of the sheet; its place when it has a size.
struct Frame {
  long long x = 0, y = 0, cx = 0, cy = 0;
  // One dimension is enough, because a horizontal or vertical line has a zero height or width.
  bool Sized() const { return cx > 0 || cy > 0; }
};

void ReadFrame(Part& p, Frame& f) {
  p.Children([&] {
    if (p.Name() == u"off") { f.x = p.Emu("x"); f.y = p.Emu("y"); }
    else if (p.Name() == u"ext") { f.cx = p.Emu("cx"); f.cy = p.Emu("cy"); }
    // Skipping moves the reader past the element, so its attributes must be read before this.
    p.Skip();
  });
}

struct ShapeRead {
  // Set once a geometry element is seen; Make drops a shape where it is still false.
  bool known = false;
  Frame frame;
  DrawingObject o;
  std::vector<std::pair<double, double>> path;  // polygon points in the path's own units
  double pathW = 0, pathH = 0;
  bool flipH = false, flipV = false;
};

void ReadShapeProperties(Part& p, ShapeRead& s) {
  p.Children([&] {
    auto n = p.Name();
    if (n == u"xfrm") {
      s.flipH = p.Attr("flipH") == u"1" || p.Attr("flipH") == u"true";
      s.flipV = p.Attr("flipV") == u"1" || p.Attr("flipV") == u"true";
      ReadFrame(p, s.frame);
    } else if (n == u"prstGeom") {
      auto g = p.Attr("prst");
      s.known = true;
      if (g == u"line" || g == u"straightConnector1" || g.startsWith(u"bentConnector") || g.startsWith(u"curvedConnector"))
        s.o.type = ObjectType::Line;
      else if (g == u"ellipse" || g == u"flowChartConnector") s.o.type = ObjectType::Oval;
      else if (g == u"pie" || g == u"arc" || g == u"chord" || g == u"blockArc") s.o.type = ObjectType::Arc;
      else s.o.type = ObjectType::Rectangle;  // rectangles and the other preset outlines
      p.Skip();
    } else if (n == u"custGeom") {
      s.known = true;
      s.o.type = ObjectType::Polygon;
      p.Children([&] {
        if (p.Name() != u"pathLst") { p.Skip(); return; }
        p.Children([&] {
          // Later paths are skipped as soon as the first has given points.
          if (p.Name() != u"path" || !s.path.empty()) { p.Skip(); return; }  // the first path is the outline
          s.pathW = static_cast<double>(p.Int("w", 0));
          s.pathH = static_cast<double>(p.Int("h", 0));
          p.Children([&] {
            auto cmd = p.Name();
            bool point = cmd == u"moveTo" || cmd == u"lnTo";
            // Curves become straight segments: each control point is added as a corner like any
            // other point.
            p.Children([&] {
              if (point && p.Name() == u"pt") s.path.emplace_back(static_cast<double>(p.Emu("x")), static_cast<double>(p.Emu("y")));
              else if (p.Name() == u"pt" && (cmd == u"cubicBezTo" || cmd == u"quadBezTo"))
                s.path.emplace_back(static_cast<double>(p.Emu("x")), static_cast<double>(p.Emu("y")));  // through the control points
              p.Skip();
            });
          });
        });
      });
    } else if (n == u"solidFill") {
      bool set = false;
      uint32_t c = ReadSolid(p, set);
      // The shape counts as filled even if the colour cannot be read; only the colours then keep
      // their defaults.
      s.o.pattern = 1;
      if (set) s.o.patternFg = s.o.patternBg = c;
    } else if (n == u"noFill") {
      s.o.pattern = 0;
      p.Skip();
    } else if (n == u"ln") {
      // Clamped because the weight is stored in 16 bits.
      if (p.Has("w")) s.o.lineWeight = static_cast<int16_t>(std::clamp<long long>(Twips(p.Emu("w")), 0, 32767));
      p.Children([&] {
        if (p.Name() == u"noFill") { s.o.lineStyle = 0; p.Skip(); }
        else if (p.Name() == u"solidFill") {
          bool set = false;
          uint32_t c = ReadSolid(p, set);
          if (set) s.o.lineColor = c;
        } else if (p.Name() == u"prstDash") {
          // A dash that follows noFill must not switch the line on again, so style 0 is kept.
          if (s.o.lineStyle != 0) s.o.lineStyle = DashStyle(p.Attr("val"));
          p.Skip();
        } else p.Skip();
      });
    } else {
      p.Skip();
    }
  });
}

// xdr:sp and xdr:cxnSp: the name and the shape's properties.
ShapeRead ReadShape(Part& p, bool connector) {
  ShapeRead s;
  // The starting value for a shape that names no fill: an ordinary shape counts as filled, a
  // connector does not.
  s.o.pattern = connector ? 0 : 1;
  p.Children([&] {
    auto n = p.Name();
    if (n == u"nvSpPr" || n == u"nvCxnSpPr") {
      p.Children([&] {
        if (p.Name() == u"cNvPr") s.o.name = S(p.Attr("name"));
        p.Skip();
      });
    } else if (n == u"spPr") {
      ReadShapeProperties(p, s);
    } else {
      p.Skip();
    }
  });
  // A connector becomes a line whatever outline it names; without any geometry it stays unknown
  // and is dropped.
  if (connector && s.known) s.o.type = ObjectType::Line;
  return s;
}

// The data of a chart part: the cells of its first plot's series, one column each.
std::string ChartRange(const Book& b, int sheetIndex, const std::string& part, const std::string& bytes) {
  Part p(part, bytes);
  std::vector<Range> series;
  bool otherSheet = false;
  auto& r = p.R();
  // Searches the whole part for val and yVal at any depth, so the series of every plot in it are
  // gathered.
  while (!r.atEnd()) {
    if (r.readNext() != QXmlStreamReader::StartElement) continue;
    if (r.name() != u"val" && r.name() != u"yVal") continue;
    // <c:val><c:numRef><c:f>Sheet1!$B$2:$B$9</c:f>
    int depth = 1;
    while (depth > 0 && !r.atEnd()) {
      auto t = r.readNext();
      if (t == QXmlStreamReader::StartElement) {
        if (r.name() == u"f") {
          // Reads through the closing tag of f, which is why depth is not raised for this element.
          std::string f = S(r.readElementText());
          p.Check();
          // The last exclamation mark is the separator, as a sheet name may contain one itself.
          size_t bang = f.rfind('!');
          std::string sheet = bang == std::string::npos ? std::string() : f.substr(0, bang);
          std::string cells = bang == std::string::npos ? f : f.substr(bang + 1);
          if (sheet.size() >= 2 && sheet.front() == '\'' && sheet.back() == '\'') {
            std::string unq;
            // Undoes the doubling of quotes: the inner text It''s becomes It's.
            for (size_t i = 1; i + 1 < sheet.size(); ++i) { unq += sheet[i]; if (sheet[i] == '\'' && sheet[i + 1] == '\'') ++i; }
            sheet = unq;
          }
          // One series from another sheet is enough to leave the chart without a source range,
          // since a range here names cells of its own sheet only.
          if (!sheet.empty() && sheet != b.Data(sheetIndex).name) otherSheet = true;
          cells.erase(std::remove(cells.begin(), cells.end(), '$'), cells.end());
          Range rg;
          if (ParseRangeText(cells, rg)) series.push_back(rg);
        } else {
          ++depth;
        }
      } else if (t == QXmlStreamReader::EndElement) {
        --depth;
      }
    }
  }
  p.Check();
  if (series.empty() || otherSheet) return {};
  // One line per column over the same rows: the block they make.
  Range all = series[0];
  // Takes the smallest block around all series. B2:B9 and D2:D9 give B2:D9, so column C joins in
  // although no series used it.
  for (const Range& s : series) {
    all.r1 = std::min(all.r1, s.r1); all.c1 = std::min(all.c1, s.c1);
    all.r2 = std::max(all.r2, s.r2); all.c2 = std::max(all.c2, s.c2);
  }
  return RangeText(all);
}

}  // namespace

namespace {

// One shape or chart of an anchor, or of a group in it.
struct Item {
  // The reading code fills either shape or chart, not both.
  std::optional<ShapeRead> shape;
  std::optional<DrawingObject> chart;
  Frame frame;  // EMU; in the group's child space until mapped
};

// A group's frame and the space its children are placed in.
struct GroupSpace {
  // The child rectangle is scaled and moved onto the frame rectangle.
  Frame frame, child;
};

class DrawingReader {
 public:
  // Keeps references to its arguments, so they must outlive the reader.
  DrawingReader(const Book& book, int sheetIndex, const std::string& part, const PartLookup& partAt, const RelsLookup& relsOf)
      : book_(book), sheet_(sheetIndex), part_(part), partAt_(partAt), relsOf_(relsOf) {}

  // Reads the element under p if it is a shape, connector, chart or group.
  void ReadItem(Part& p, std::vector<Item>& items, int depth) {
    auto n = p.Name();
    if (n == u"sp" || n == u"cxnSp") {
      Item it;
      it.shape = ReadShape(p, n == u"cxnSp");
      it.frame = it.shape->frame;
      items.push_back(std::move(it));
    } else if (n == u"graphicFrame") {
      ReadChartFrame(p, items);
    } else if (n == u"grpSp" && depth < 16) {
      // a group: its members are placed in its child space, mapped onto its frame
      GroupSpace g;
      std::vector<Item> members;
      p.Children([&] {
        if (p.Name() == u"grpSpPr") {
          p.Children([&] {
            if (p.Name() != u"xfrm") { p.Skip(); return; }
            p.Children([&] {
              auto k = p.Name();
              if (k == u"off") { g.frame.x = p.Emu("x"); g.frame.y = p.Emu("y"); }
              else if (k == u"ext") { g.frame.cx = p.Emu("cx"); g.frame.cy = p.Emu("cy"); }
              else if (k == u"chOff") { g.child.x = p.Emu("x"); g.child.y = p.Emu("y"); }
              else if (k == u"chExt") { g.child.cx = p.Emu("cx"); g.child.cy = p.Emu("cy"); }
              p.Skip();
            });
          });
        } else {
          // An inner group has already mapped its members into this group's child space when the
          // call returns, so mapping works from the inside out. Groups nested 16 deep are skipped,
          // which bounds the recursion.
          ReadItem(p, members, depth + 1);
        }
      });
      // With both rectangles equal the scale is 1 and the shift 0.
      if (!g.frame.Sized()) g.frame = g.child;  // no frame of its own: members stay where they are
      for (Item& m : members) {
        if (!m.frame.Sized()) continue;  // a member without a place of its own
        // A child space at x 1000, 2000 wide, on a frame at x 5000, 1000 wide, gives sx 0.5: a
        // member at 1400 moves to 5000 + 200 = 5200, and a width of 600 becomes 300. A child space
        // without size is not scaled, which avoids dividing by zero.
        double sx = g.child.cx > 0 ? static_cast<double>(g.frame.cx) / g.child.cx : 1;
        double sy = g.child.cy > 0 ? static_cast<double>(g.frame.cy) / g.child.cy : 1;
        m.frame.x = g.frame.x + std::llround((m.frame.x - g.child.x) * sx);
        m.frame.y = g.frame.y + std::llround((m.frame.y - g.child.y) * sy);
        m.frame.cx = std::llround(m.frame.cx * sx);
        m.frame.cy = std::llround(m.frame.cy * sy);
        items.push_back(std::move(m));
      }
    } else {
      p.Skip();  // a picture and anything else no sheet object stands for
    }
  }

  // The object of an item at its place (twips); false when it has no outline.
  bool Make(const Item& item, long long x, long long y, long long cx, long long cy, DrawingObject& o) const {
    // Checked in 64 bits before the casts below. A second anchor corner left of or above the first
    // shows up here as a negative size.
    if (x < 0 || y < 0 || cx < 0 || cy < 0 || x + cx > kFarTwips || y + cy > kFarTwips)
      throw FileError("A drawing object of the workbook lies off the sheet.");
    if (item.chart) o = *item.chart;
    else if (item.shape && item.shape->known) {
      const ShapeRead& shape = *item.shape;
      o = shape.o;
      // One flip turns a falling line into a rising one; two flips together are a half turn and
      // leave the line as it was.
      if (o.type == ObjectType::Line) o.lineFlipped = shape.flipH != shape.flipV;
      if (o.type == ObjectType::Polygon) {
        if (shape.path.size() < 2) return false;  // no outline to draw
        // Scales path units to the object's width: with pathW 6350 and cx 20, a point at 3175
        // lands at 10. A path that states no size is taken to be in EMU.
        double sx = shape.pathW > 0 ? cx / shape.pathW : 1 / static_cast<double>(kEmuPerTwip);
        double sy = shape.pathH > 0 ? cy / shape.pathH : 1 / static_cast<double>(kEmuPerTwip);
        for (auto [px, py] : shape.path) {
          int32_t tx = static_cast<int32_t>(std::llround(px * sx)), ty = static_cast<int32_t>(std::llround(py * sy));
          // Mirrors within the box, so it has to follow the scaling to twips.
          if (shape.flipH) tx = static_cast<int32_t>(cx) - tx;
          if (shape.flipV) ty = static_cast<int32_t>(cy) - ty;
          // Control points and rounding can fall outside the box; they are pulled back to its
          // edge.
          o.points.emplace_back(std::clamp<int32_t>(tx, 0, static_cast<int32_t>(cx)), std::clamp<int32_t>(ty, 0, static_cast<int32_t>(cy)));
        }
      }
    } else {
      return false;
    }
    o.x = static_cast<int32_t>(x);
    o.y = static_cast<int32_t>(y);
    o.width = static_cast<int32_t>(cx);
    o.height = static_cast<int32_t>(cy);
    return true;
  }

 private:
  void ReadChartFrame(Part& p, std::vector<Item>& items) {
    std::string name, rid;
    Frame frame;
    auto& r = p.R();
    // The reader already stands on the frame's start tag, so depth 0 means its end tag has been
    // read.
    int depth = 1;
    while (depth > 0 && !r.atEnd()) {
      auto t = r.readNext();
      if (t == QXmlStreamReader::StartElement) {
        // ReadFrame consumes the closing tag of xfrm as well, so depth must stay unchanged here.
        if (r.name() == u"xfrm") { ReadFrame(p, frame); continue; }
        ++depth;
        if (r.name() == u"cNvPr" && name.empty()) name = S(r.attributes().value(QLatin1String("name")));
        if (r.name() == u"chart") rid = S(r.attributes().value(QLatin1String(kR), QLatin1String("id")));
      } else if (t == QXmlStreamReader::EndElement) {
        --depth;
      }
    }
    p.Check();
    // A frame holding something other than a chart is left out without an error.
    if (rid.empty()) return;  // not a chart
    // The relationships are looked up at the first chart and kept for the later ones, so a drawing
    // without charts does not need them.
    if (!relsRead_) { rels_ = relsOf_(part_); relsRead_ = true; }
    auto it = rels_.find(rid);
    // An unknown relationship id and an absent chart part both end as null and raise the same
    // error.
    const std::string* chartBytes = it == rels_.end() ? nullptr : partAt_(it->second);
    if (!chartBytes) throw FileError("A chart of the workbook is missing.");
    DrawingObject o;
    o.type = ObjectType::Chart;
    o.name = name;
    o.pattern = 0;
    o.sourceRange = ChartRange(book_, sheet_, it->second, *chartBytes);
    Item item;
    item.chart = o;
    item.frame = frame;
    items.push_back(std::move(item));
  }

  const Book& book_;
  int sheet_;
  const std::string& part_;
  const PartLookup& partAt_;
  const RelsLookup& relsOf_;
  std::map<std::string, std::string> rels_;
  bool relsRead_ = false;
};

}  // namespace

std::vector<DrawingObject> ReadDrawingPart(const Book& book, int sheetIndex, const std::string& part, const std::string& bytes,
                                           const PartLookup& partAt, const RelsLookup& relsOf) {
  std::vector<DrawingObject> out;
  Part p(part, bytes);
  if (!p.R().readNextStartElement()) { p.Check(); return out; }
  DrawingReader reader(book, sheetIndex, part, partAt, relsOf);
  p.Children([&] {
    auto kind = p.Name();
    if (kind != u"twoCellAnchor" && kind != u"oneCellAnchor" && kind != u"absoluteAnchor") { p.Skip(); return; }
    Anchor a;
    std::vector<Item> items;
    p.Children([&] {
      auto n = p.Name();
      if (n == u"from") CellCorner(p, book, sheetIndex, a.x, a.y);
      else if (n == u"to") { CellCorner(p, book, sheetIndex, a.x2, a.y2); a.fromTo = true; }
      else if (n == u"pos") { a.x = Twips(p.Emu("x")); a.y = Twips(p.Emu("y")); p.Skip(); }
      else if (n == u"ext") { a.cx = Twips(p.Emu("cx")); a.cy = Twips(p.Emu("cy")); p.Skip(); }
      else reader.ReadItem(p, items, 0);
    });
    // Worked out after all children are read, so the order of the two corners in the file does not
    // matter.
    if (a.fromTo) { a.cx = a.x2 - a.x; a.cy = a.y2 - a.y; }
    // An anchor holding a group can give several objects, each placed by its own mapped frame.
    for (const Item& item : items) {
      // A program's own frame is the place in sheet units, whatever its column
      // widths; the cell anchor is the place when there is no frame.
      DrawingObject o;
      bool made = item.frame.Sized() ? reader.Make(item, Twips(item.frame.x), Twips(item.frame.y), Twips(item.frame.cx), Twips(item.frame.cy), o)
                                     : reader.Make(item, a.x, a.y, a.cx, a.cy, o);
      if (!made) continue;
      // Counts only objects already kept, so the third one, if unnamed, becomes "Object 3" even
      // when items before it were dropped.
      if (o.name.empty()) o.name = "Object " + std::to_string(out.size() + 1);
      out.push_back(std::move(o));
    }
  });
  return out;
}

}  // namespace qbx::spreadsheet::files
