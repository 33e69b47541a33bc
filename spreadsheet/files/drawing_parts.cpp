/*
 * Writes a sheet's shapes and charts as DrawingML. MakeDrawingParts passes over the objects once,
 * filling the drawing and its relationships side by side; a chart also gets a part of its own from
 * Chart, and ChartFrame refers to it by relationship id. Form controls (buttons, check boxes,
 * drop-downs) are left out. Positions are held in twips and written in EMU.
 */
#include "spreadsheet/files/drawing_parts.h"

#include <QByteArray>
#include <QXmlStreamWriter>

#include "spreadsheet/core/sheet_data.h"
#include "spreadsheet/files/xlsx_codes.h"

namespace qbx::spreadsheet::files {

namespace {

constexpr char kXdr[] = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
constexpr char kA[] = "http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr char kC[] = "http://schemas.openxmlformats.org/drawingml/2006/chart";
constexpr char kR[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr long long kEmuPerTwip = 635;

QString Q(const std::string& s) { return QString::fromStdString(s); }
// 1440 twips, one inch, become 914400 EMU.
QString Emu(long long twips) { return QString::number(twips * kEmuPerTwip); }
// An srgbClr value has six hex digits, so the first two characters of the ARGB text are dropped.
QString Hex(uint32_t bgr) { return Q(ArgbText(bgr).substr(2)); }

// Leaves the absoluteAnchor element open. The caller must add the object and clientData and then
// close it.
void Anchor(QXmlStreamWriter& w, const DrawingObject& o) {
  w.writeStartElement(kXdr, "absoluteAnchor");
  w.writeEmptyElement(kXdr, "pos");
  w.writeAttribute("x", Emu(o.x));
  w.writeAttribute("y", Emu(o.y));
  w.writeEmptyElement(kXdr, "ext");
  w.writeAttribute("cx", Emu(o.width));
  w.writeAttribute("cy", Emu(o.height));
}

void Shape(QXmlStreamWriter& w, const DrawingObject& o, int id) {
  Anchor(w, o);
  w.writeStartElement(kXdr, "sp");
  w.writeStartElement(kXdr, "nvSpPr");
  w.writeEmptyElement(kXdr, "cNvPr");
  w.writeAttribute("id", QString::number(id));
  w.writeAttribute("name", Q(o.name));
  w.writeEmptyElement(kXdr, "cNvSpPr");
  w.writeEndElement();
  w.writeStartElement(kXdr, "spPr");
  w.writeStartElement(kA, "xfrm");
  // A line runs from the top left to the bottom right of its box; the vertical flip makes it rise
  // from the bottom left instead.
  if (o.lineFlipped) w.writeAttribute("flipV", "1");
  w.writeEmptyElement(kA, "off");
  w.writeAttribute("x", Emu(o.x));
  w.writeAttribute("y", Emu(o.y));
  w.writeEmptyElement(kA, "ext");
  w.writeAttribute("cx", Emu(o.width));
  w.writeAttribute("cy", Emu(o.height));
  w.writeEndElement();
  if (o.type == ObjectType::Polygon) {
    w.writeStartElement(kA, "custGeom");
    w.writeStartElement(kA, "pathLst");
    w.writeStartElement(kA, "path");
    // The path's size equals the shape's size in EMU, so one path unit is one EMU and the points,
    // measured from the box's corner, need no further scaling.
    w.writeAttribute("w", Emu(o.width));
    w.writeAttribute("h", Emu(o.height));
    for (size_t i = 0; i < o.points.size(); ++i) {
      w.writeStartElement(kA, i == 0 ? "moveTo" : "lnTo");
      w.writeEmptyElement(kA, "pt");
      w.writeAttribute("x", Emu(o.points[i].first));
      w.writeAttribute("y", Emu(o.points[i].second));
      w.writeEndElement();
    }
    // Joins the last point back to the first, so the first point need not be repeated at the end.
    w.writeEmptyElement(kA, "close");
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
  } else {
    const char* geom = o.type == ObjectType::Line ? "line" : o.type == ObjectType::Oval ? "ellipse" : o.type == ObjectType::Arc ? "pie" : "rect";
    w.writeStartElement(kA, "prstGeom");
    w.writeAttribute("prst", geom);
    w.writeEmptyElement(kA, "avLst");
    w.writeEndElement();
  }
  // The schema fixes the order inside spPr: frame, geometry, fill, then line. Keep these steps in
  // that order.
  if (IsFilledShape(o.type) && o.pattern != 0) {
    w.writeStartElement(kA, "solidFill");
    w.writeEmptyElement(kA, "srgbClr");
    w.writeAttribute("val", Hex(o.patternFg));
    w.writeEndElement();
  } else {
    w.writeEmptyElement(kA, "noFill");
  }
  w.writeStartElement(kA, "ln");
  // The weight is in twips like the positions: 20 twips give 12700 EMU, which is one point.
  w.writeAttribute("w", QString::number(static_cast<long long>(o.lineWeight) * kEmuPerTwip));
  if (o.lineStyle == 0) w.writeEmptyElement(kA, "noFill");
  else {
    w.writeStartElement(kA, "solidFill");
    w.writeEmptyElement(kA, "srgbClr");
    w.writeAttribute("val", Hex(o.lineColor));
    w.writeEndElement();
    // Indexed by line style. Style 0 was handled above as no line, and the clamp keeps other
    // values inside the table, so a style above 5 is written as lgDashDotDot. DashStyle in the
    // reader maps these names back to the same numbers.
    static const char* kDash[] = {"solid", "solid", "dash", "dot", "dashDot", "lgDashDotDot"};
    w.writeEmptyElement(kA, "prstDash");
    w.writeAttribute("val", kDash[std::clamp<int>(o.lineStyle, 0, 5)]);
  }
  w.writeEndElement();  // ln
  w.writeEndElement();  // spPr
  w.writeEndElement();  // sp
  w.writeEmptyElement(kXdr, "clientData");
  w.writeEndElement();  // anchor
}

// Writes only the frame that points to a chart part. The number in rel must be the one used for
// that part's Id in the relationships, or the frame refers to the wrong chart.
void ChartFrame(QXmlStreamWriter& w, const DrawingObject& o, int id, int rel) {
  Anchor(w, o);
  w.writeStartElement(kXdr, "graphicFrame");
  w.writeAttribute("macro", "");
  w.writeStartElement(kXdr, "nvGraphicFramePr");
  w.writeEmptyElement(kXdr, "cNvPr");
  w.writeAttribute("id", QString::number(id));
  w.writeAttribute("name", Q(o.name));
  w.writeEmptyElement(kXdr, "cNvGraphicFramePr");
  w.writeEndElement();
  // The frame is written with zero size because the anchor already holds the place; our reader
  // likewise falls back to the anchor when a frame has no size.
  w.writeStartElement(kXdr, "xfrm");
  w.writeEmptyElement(kA, "off");
  w.writeAttribute("x", "0");
  w.writeAttribute("y", "0");
  w.writeEmptyElement(kA, "ext");
  w.writeAttribute("cx", "0");
  w.writeAttribute("cy", "0");
  w.writeEndElement();
  w.writeStartElement(kA, "graphic");
  w.writeStartElement(kA, "graphicData");
  w.writeAttribute("uri", kC);
  w.writeEmptyElement(kC, "chart");
  w.writeAttribute(kR, "id", QString("rId%1").arg(rel));
  w.writeEndElement();
  w.writeEndElement();
  w.writeEndElement();  // graphicFrame
  w.writeEmptyElement(kXdr, "clientData");
  w.writeEndElement();
}

// Builds a line chart with one series per column of the object's source range. A range that cannot
// be parsed leaves a chart without series rather than failing.
std::string Chart(const Book& b, int sheetIndex, const DrawingObject& o) {
  QByteArray bytes;
  QXmlStreamWriter w(&bytes);
  w.writeStartDocument("1.0", true);
  // Namespaces declared before the first element are written on the root, which gives the whole
  // part its prefixes.
  w.writeNamespace(kC, "c");
  w.writeNamespace(kA, "a");
  w.writeNamespace(kR, "r");
  w.writeStartElement(kC, "chartSpace");
  w.writeStartElement(kC, "chart");
  w.writeStartElement(kC, "plotArea");
  w.writeEmptyElement(kC, "layout");
  w.writeStartElement(kC, "lineChart");
  w.writeEmptyElement(kC, "grouping");
  w.writeAttribute("val", "standard");
  w.writeEmptyElement(kC, "varyColors");
  w.writeAttribute("val", "0");
  Range src;
  std::string sheet = "'";
  // A quote inside a quoted sheet name must be doubled: It's becomes 'It''s'!.
  for (char ch : b.Data(sheetIndex).name) { if (ch == '\'') sheet += '\''; sheet += ch; }
  sheet += "'!";
  if (ParseRangeText(o.sourceRange, src)) {
    // For B2:C9 this writes series 0 over column B and series 1 over column C, both for rows 2 to
    // 9.
    for (int c = src.c1; c <= src.c2; ++c) {
      w.writeStartElement(kC, "ser");
      w.writeEmptyElement(kC, "idx");
      w.writeAttribute("val", QString::number(c - src.c1));
      w.writeEmptyElement(kC, "order");
      w.writeAttribute("val", QString::number(c - src.c1));
      w.writeStartElement(kC, "val");
      w.writeStartElement(kC, "numRef");
      w.writeTextElement(kC, "f", Q(sheet + CellName(src.r1, c, true, true) + ":" + CellName(src.r2, c, true, true)));
      w.writeEndElement();
      w.writeEndElement();
      w.writeEmptyElement(kC, "smooth");
      w.writeAttribute("val", "0");
      w.writeEndElement();  // ser
    }
  }
  w.writeEmptyElement(kC, "axId");
  w.writeAttribute("val", "1");
  w.writeEmptyElement(kC, "axId");
  w.writeAttribute("val", "2");
  w.writeEndElement();  // lineChart
  // The ids passed in must be the two axId values written in lineChart, and each axis names the
  // other as the one it crosses.
  auto axis = [&](const char* tag, int id, int cross, const char* pos) {
    w.writeStartElement(kC, tag);
    w.writeEmptyElement(kC, "axId");
    w.writeAttribute("val", QString::number(id));
    w.writeStartElement(kC, "scaling");
    w.writeEmptyElement(kC, "orientation");
    w.writeAttribute("val", "minMax");
    w.writeEndElement();
    w.writeEmptyElement(kC, "delete");
    w.writeAttribute("val", "0");
    w.writeEmptyElement(kC, "axPos");
    w.writeAttribute("val", pos);
    w.writeEmptyElement(kC, "crossAx");
    w.writeAttribute("val", QString::number(cross));
    w.writeEndElement();
  };
  axis("catAx", 1, 2, "b");
  axis("valAx", 2, 1, "l");
  w.writeEndElement();  // plotArea
  w.writeEmptyElement(kC, "plotVisOnly");
  w.writeAttribute("val", "1");
  w.writeEndElement();  // chart
  w.writeEndElement();  // chartSpace
  w.writeEndDocument();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace

DrawingParts MakeDrawingParts(const Book& b, int sheetIndex, int firstChart) {
  DrawingParts parts;
  const auto& objects = b.Data(sheetIndex).objects;
  bool any = false;
  // Looks ahead for something that can be shown, so a sheet holding only controls returns empty
  // parts and not an empty drawing.
  for (const auto& o : objects) if (o.type != ObjectType::Button && o.type != ObjectType::CheckBox && o.type != ObjectType::DropDown) any = true;
  if (!any) return parts;
  QByteArray bytes;
  QXmlStreamWriter w(&bytes);
  w.writeStartDocument("1.0", true);
  w.writeNamespace(kXdr, "xdr");
  w.writeNamespace(kA, "a");
  w.writeNamespace(kR, "r");
  w.writeStartElement(kXdr, "wsDr");
  QByteArray rels;
  QXmlStreamWriter rw(&rels);
  rw.writeStartDocument("1.0", true);
  rw.writeStartElement("Relationships");
  // Called after the start element, so the declaration lands on Relationships itself.
  rw.writeDefaultNamespace("http://schemas.openxmlformats.org/package/2006/relationships");
  // Shapes and chart frames share this counter, which keeps the ids unique within the drawing.
  int id = 2;
  for (const auto& o : objects) {
    if (o.type == ObjectType::Chart) {
      // Chart files are numbered from firstChart, relationship ids from 1 in this drawing. With
      // firstChart 3, the second chart is chart4.xml under rId2. Both numbers must be taken before
      // push_back changes the size.
      int k = firstChart + static_cast<int>(parts.chartXml.size());
      int rel = static_cast<int>(parts.chartXml.size()) + 1;
      parts.chartXml.push_back(Chart(b, sheetIndex, o));
      rw.writeEmptyElement("Relationship");
      rw.writeAttribute("Id", QString("rId%1").arg(rel));
      rw.writeAttribute("Type", "http://schemas.openxmlformats.org/officeDocument/2006/relationships/chart");
      rw.writeAttribute("Target", QString("../charts/chart%1.xml").arg(k));
      ChartFrame(w, o, id++, rel);
    } else if (o.type != ObjectType::Button && o.type != ObjectType::CheckBox && o.type != ObjectType::DropDown) {
      Shape(w, o, id++);
    }
  }
  w.writeEndElement();
  w.writeEndDocument();
  rw.writeEndElement();
  rw.writeEndDocument();
  // The buffers are copied only after both documents are closed, so the end tags are in them.
  parts.drawingXml.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
  parts.drawingRels.assign(rels.constData(), static_cast<size_t>(rels.size()));
  return parts;
}

}  // namespace qbx::spreadsheet::files
