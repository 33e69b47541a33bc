// The workbook writer: parts of an Office Open XML spreadsheet.
#include "spreadsheet/files/xlsx_writer.h"

#include <QByteArray>
#include <QXmlStreamWriter>

#include <unordered_map>

#include "spreadsheet/files/drawing_parts.h"
#include "spreadsheet/files/file_type.h"
#include "spreadsheet/core/kept_formula.h"
#include "spreadsheet/core/sheet_data.h"
#include "spreadsheet/files/xlsx_codes.h"
#include "spreadsheet/files/xlsx_parts.h"
#include "spreadsheet/files/zip_archive.h"

namespace qbx::spreadsheet::files {

namespace {

// The sheet the file opens on, from 0: the active one, or the first shown
// sheet when the active one is hidden (a file cannot open on a hidden sheet),
// so that a hidden sheet stays hidden.
int OpeningSheet(const Book& book) {
  // Sheet() counts from 1 while Data() and the returned index count from 0, so the first sheet
  // gives 0 here.
  const int active = book.Sheet() - 1;
  // An empty state means the sheet is shown. Any other text is a hidden state, which WriteWorkbook
  // copies to the file as it stands.
  if (book.Data(active).state.empty()) return active;
  for (int i = 0; i < book.NumSheets(); ++i)
    if (book.Data(i).state.empty()) return i;
  // Reached when no sheet is shown. The active one is returned although it is hidden, and
  // WriteWorkbook then leaves out its state so that the workbook has one sheet to open on.
  return active;
}

// Converts UTF-8 text by its length, so the view needs no terminating zero. Nearly all text from
// the book passes through here on its way to the stream writer.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
// Numbers go through ShortestText, not QString's own formatting, so cell values, sizes and margins
// are all spelled the same way.
QString Num(double d) { return Q(ShortestText(d)); }
QString Int(long long i) { return QString::number(i); }

// Collects the distinct fonts, fills, borders, number formats and cell formats.
class StyleTable {
 public:
  // The Xf call here must come before any other: the first format registered takes index 0, and
  // index 0 is what cells without an s attribute refer to.
  explicit StyleTable(const Book& book) : book_(book) {
    // Index 0, the style of cells without one: the first sheet's own format
    // when it has one (a workbook's default font, kept), else ours.
    const FormatPtr first = book.NumSheets() > 0 ? book.Data(0).sheetFormat : nullptr;
    Xf(first ? first : DefaultFormat());
  }

  // Returns the index in cellXfs for a format and registers it when it is new. It looks first by
  // pointer, which is cheap when many cells share one format object, and then by content, so that
  // equal formats held in different objects share one entry. Every call that may add a format has
  // to come before Write, or the index would point past the written list.
  int Xf(const FormatPtr& f) {
    // No format means the default entry that the constructor put at 0.
    if (!f) return 0;
    if (auto it = byPtr_.find(f.get()); it != byPtr_.end()) return it->second;
    const CellFormat& c = *f;
    int num = NumFmt(c.numberFormat);
    int font = Index(fonts_, FontXml(c.font));
    int fill = Index(fills_, FillXml(c));
    int border = Index(borders_, BorderXml(c));
    // The key joins the four list indexes with the remaining fields, so two formats share an entry
    // when all of these agree. The slashes keep neighbouring numbers apart: 1 and 12 give 1/12,
    // while 11 and 2 give 11/2.
    std::string key = std::to_string(num) + "/" + std::to_string(font) + "/" + std::to_string(fill) + "/" + std::to_string(border) + "/" +
                      std::to_string(c.hAlign) + "/" + std::to_string(c.vAlign) + "/" + std::to_string(c.wrap) + "/" +
                      std::to_string(c.orientation) + "/" + std::to_string(c.locked) + "/" + std::to_string(c.hidden) + "/" + std::to_string(c.shade);
    int index;
    if (auto it = xfByKey_.find(key); it != xfByKey_.end()) index = it->second;
    else {
      index = static_cast<int>(xfs_.size());
      xfByKey_.emplace(key, index);
      // The record has just a raw pointer to the format, which Write follows later for alignment
      // and protection. The copy pushed to keep_ on the next line holds on to the object until
      // then.
      xfs_.push_back({num, font, fill, border, &c});
      keep_.push_back(f);
    }
    // Remembers this pointer even when the content was already known, so the next cell with the
    // same object skips building the XML strings and the key.
    byPtr_.emplace(f.get(), index);
    return index;
  }

  // Writes the whole style sheet from the collected lists. The order of the sections is the one
  // the format's schema sets: number formats, fonts, fills, borders, cellStyleXfs, cellXfs,
  // cellStyles, colors. The method changes nothing in the table, so it must run after the last Xf
  // call.
  void Write(QXmlStreamWriter& w) const {
    w.writeStartElement("styleSheet");
    w.writeDefaultNamespace(kNsMain);
    if (!numFmts_.empty()) {
      w.writeStartElement("numFmts");
      w.writeAttribute("count", Int(numFmts_.size()));
      for (size_t i = 0; i < numFmts_.size(); ++i) {
        w.writeEmptyElement("numFmt");
        // The id is the position plus 164, the same sum NumFmt returned for this code, so the two
        // must change together.
        w.writeAttribute("numFmtId", Int(164 + i));
        w.writeAttribute("formatCode", Q(numFmts_[i]));
      }
      w.writeEndElement();
    }
    WriteList(w, "fonts", fonts_);
    WriteList(w, "fills", fills_);
    WriteList(w, "borders", borders_);
    // One base record with every index at 0. Each xf of cellXfs points to it through xfId 0, and
    // so does the Normal style below.
    w.writeStartElement("cellStyleXfs");
    w.writeAttribute("count", "1");
    w.writeEmptyElement("xf");
    w.writeAttribute("numFmtId", "0"); w.writeAttribute("fontId", "0"); w.writeAttribute("fillId", "0"); w.writeAttribute("borderId", "0");
    w.writeEndElement();
    w.writeStartElement("cellXfs");
    w.writeAttribute("count", Int(xfs_.size()));
    for (const auto& x : xfs_) {
      const CellFormat& c = *x.format;
      w.writeStartElement("xf");
      w.writeAttribute("numFmtId", Int(x.num));
      w.writeAttribute("fontId", Int(x.font));
      w.writeAttribute("fillId", Int(x.fill));
      w.writeAttribute("borderId", Int(x.border));
      w.writeAttribute("xfId", "0");
      // The apply flags mark what differs from index 0 of each list, which is what the base record
      // uses. A format with font 2 and fill 0 gets applyFont but no applyFill.
      if (x.num) w.writeAttribute("applyNumberFormat", "1");
      if (x.font) w.writeAttribute("applyFont", "1");
      if (x.fill) w.writeAttribute("applyFill", "1");
      if (x.border) w.writeAttribute("applyBorder", "1");
      // Alignment is written when at least one of its four fields differs from the format's
      // defaults, which are general, bottom, no wrap and no rotation. Leaving it out therefore
      // means exactly these values.
      bool align = c.hAlign != kAlignGeneral || c.vAlign != kVAlignBottom || c.wrap || c.orientation != kOrientNone;
      // Cells are locked and not hidden by default in this format, so the protection element is
      // needed for an unlocked cell or a hidden formula. Both attributes are then written, so
      // neither depends on a default.
      bool protect = !c.locked || c.hidden;
      if (align) w.writeAttribute("applyAlignment", "1");
      if (protect) w.writeAttribute("applyProtection", "1");
      if (align) {
        w.writeEmptyElement("alignment");
        if (c.hAlign != kAlignGeneral) w.writeAttribute("horizontal", Q(HAlignName(c.hAlign)));
        if (c.vAlign != kVAlignBottom) w.writeAttribute("vertical", Q(VAlignName(c.vAlign)));
        if (c.wrap) w.writeAttribute("wrapText", "1");
        if (c.orientation) w.writeAttribute("textRotation", Int(TextRotation(c.orientation)));
      }
      if (protect) {
        w.writeEmptyElement("protection");
        w.writeAttribute("locked", c.locked ? "1" : "0");
        w.writeAttribute("hidden", c.hidden ? "1" : "0");
      }
      w.writeEndElement();
    }
    w.writeEndElement();
    w.writeStartElement("cellStyles");
    w.writeAttribute("count", "1");
    w.writeEmptyElement("cellStyle");
    w.writeAttribute("name", "Normal"); w.writeAttribute("xfId", "0"); w.writeAttribute("builtinId", "0");
    w.writeEndElement();
    // The palette only when an entry was edited: other programs take a
    // workbook's own indexed colours as a reason to drop the colours of cells.
    bool edited = false;
    // Compares the 56 entries with the default palette and stops at the first difference.
    for (int e = 1; e <= 56 && !edited; ++e) edited = book_.PaletteEntry(e) != Book::DefaultPaletteEntry(e);
    if (edited) {
      w.writeStartElement("colors");
      w.writeStartElement("indexedColors");
      // Entries 0..7 are fixed; the palette's entry e is index e + 7.
      static const uint32_t kFixed[8] = {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00};
      // These eight come first because the list is read by position. They are followed by entries
      // 1 to 56 at indexes 8 to 63, 64 colours in all. The values have red in the low byte, so
      // 0x0000FF is red.
      for (uint32_t bgr : kFixed) { w.writeEmptyElement("rgbColor"); w.writeAttribute("rgb", Q(ArgbText(bgr))); }
      for (int e = 1; e <= 56; ++e) { w.writeEmptyElement("rgbColor"); w.writeAttribute("rgb", Q(ArgbText(book_.PaletteEntry(e)))); }
      w.writeEndElement();
      w.writeEndElement();
    }
    w.writeEndElement();
  }

  // A colour element, always as RGB ("FFRRGGBB"): every reader shows it.
  static std::string ColorXml(const char* tag, uint32_t bgr) {
    return std::string("<") + tag + " rgb=\"" + ArgbText(bgr) + "\"/>";
  }

 private:
  // One entry of cellXfs: num is a number format id, while font, fill and border are positions in
  // their lists. The format pointer gives Write the alignment and protection fields.
  struct XfRec { int num, font, fill, border; const CellFormat* format; };

  // Finds the XML text in the list or appends it, and returns its position. Comparing the finished
  // text means that two fonts are equal when they would be written alike. The search is linear,
  // but Xf calls it just for format objects it has not met before.
  static int Index(std::vector<std::string>& list, const std::string& xml) {
    for (size_t i = 0; i < list.size(); ++i) if (list[i] == xml) return static_cast<int>(i);
    list.push_back(xml);
    return static_cast<int>(list.size() - 1);
  }
  // Returns the id of a number format: 0 for General, otherwise 164 plus the position in numFmts_.
  // Ids below 164 are reserved for built-in formats. The first custom code gets 164 and the second
  // 165, and a repeated code gets its earlier id back.
  int NumFmt(const std::string& code) {
    if (code == "General") return 0;
    for (size_t i = 0; i < numFmts_.size(); ++i) if (numFmts_[i] == code) return static_cast<int>(164 + i);
    numFmts_.push_back(code);
    return static_cast<int>(164 + numFmts_.size() - 1);
  }
  // Escapes text for an attribute in double quotes. WriteRaw parses the built string again, so a
  // bare ampersand or quote in a font name would stop its reader in the middle of the item.
  static std::string Esc(std::string_view s) {
    std::string o;
    for (char c : s) {
      if (c == '&') o += "&amp;"; else if (c == '<') o += "&lt;"; else if (c == '>') o += "&gt;"; else if (c == '"') o += "&quot;"; else o += c;
    }
    return o;
  }
  // Builds the font element as text, which is also the key by which Index finds equal fonts. The
  // size goes from twentieths of a point to points, so 200 twips become 10.
  std::string FontXml(const Font& f) const {
    std::string x = "<font>";
    if (f.bold) x += "<b/>";
    if (f.italic) x += "<i/>";
    if (f.strikeout) x += "<strike/>";
    if (f.outline) x += "<outline/>";
    if (f.shadow) x += "<shadow/>";
    if (f.underline) x += "<u/>";
    x += "<sz val=\"" + ShortestText(f.twips / 20.0) + "\"/>";
    x += ColorXml("color", f.color);
    x += "<name val=\"" + Esc(f.name) + "\"/></font>";
    return x;
  }
  std::string FillXml(const CellFormat& c) const {
    // Without a pattern the two colours are left out of the text, so formats that differ just in
    // unused pattern colours share one fill.
    if (c.pattern == kPatternNone) return "<fill><patternFill patternType=\"none\"/></fill>";
    return "<fill><patternFill patternType=\"" + std::string(PatternName(c.pattern)) + "\">" + ColorXml("fgColor", c.patternFg) +
           ColorXml("bgColor", c.patternBg) + "</patternFill></fill>";
  }
  std::string BorderXml(const CellFormat& c) const {
    // The order must match the indexes of borderStyle and borderColor: 0 left, 1 right, 2 top, 3
    // bottom. It is also the order the schema wants for the elements.
    static const char* kSide[4] = {"left", "right", "top", "bottom"};
    std::string x = "<border>";
    for (int i = 0; i < 4; ++i) {
      // A side without a line still gets its empty element, and its colour is ignored, so it
      // cannot make two otherwise equal borders differ.
      if (c.borderStyle[i] == kLineNone) { x += std::string("<") + kSide[i] + "/>"; continue; }
      x += std::string("<") + kSide[i] + " style=\"" + std::string(BorderName(c.borderStyle[i])) + "\">" + ColorXml("color", c.borderColor[i]) + "</" + kSide[i] + ">";
    }
    x += "<diagonal/></border>";
    return x;
  }
  static void WriteList(QXmlStreamWriter& w, const char* tag, const std::vector<std::string>& list) {
    // The items are small, fixed pieces of XML built above; the stream writer
    // takes them as raw text through a device write of the whole list.
    w.writeStartElement(tag);
    w.writeAttribute("count", Int(list.size()));
    for (const auto& x : list) WriteRaw(w, x);
    w.writeEndElement();
  }
  // Parses one item and repeats its start and end elements on the writer, attributes included.
  // Going through tokens keeps the writer's own count of open elements right. Text between
  // elements is not copied, which loses nothing here because the items hold their data in
  // attributes.
  static void WriteRaw(QXmlStreamWriter& w, const std::string& xml) {
    QXmlStreamReader r(Q(xml));
    while (!r.atEnd()) {
      r.readNext();
      if (r.isStartElement() || r.isEndElement()) w.writeCurrentToken(r);
    }
  }

  const Book& book_;
  // Both maps lead to an index in xfs_: this one from the format object, the next one from the
  // content key. Several pointers may share one index.
  std::unordered_map<const CellFormat*, int> byPtr_;
  std::unordered_map<std::string, int> xfByKey_;
  std::vector<XfRec> xfs_;
  std::vector<FormatPtr> keep_;
  std::vector<std::string> fonts_, fills_, borders_, numFmts_;
};

class SharedStrings {
 public:
  // Returns the position of a text in the shared table and adds it on first use. The texts a, b, a
  // give 0, 1, 0, leaving a count of 3 and a unique count of 2. Each call counts as one use, so it
  // should be made once for each cell written.
  int Index(const std::string& s) {
    auto [it, fresh] = map_.emplace(s, static_cast<int>(list_.size()));
    // The list points at the key inside the map instead of copying the text. That is sound because
    // an unordered_map never moves its elements, even when it grows, and no text is removed from
    // this one.
    if (fresh) list_.push_back(&it->first);
    ++count_;
    return it->second;
  }
  void Write(QXmlStreamWriter& w) const {
    w.writeStartElement("sst");
    w.writeDefaultNamespace(kNsMain);
    // count is the number of cells that refer to the table, and uniqueCount is the number of
    // different texts in it.
    w.writeAttribute("count", Int(count_));
    w.writeAttribute("uniqueCount", Int(list_.size()));
    for (const std::string* s : list_) {
      w.writeStartElement("si");
      w.writeStartElement("t");
      // Without this attribute a reader may drop spaces at the ends of the text. The empty test
      // comes first because front() and back() need at least one character.
      if (!s->empty() && (s->front() == ' ' || s->back() == ' ' || s->find('\n') != std::string::npos))
        w.writeAttribute("xml:space", "preserve");
      w.writeCharacters(Q(*s));
      w.writeEndElement();
      w.writeEndElement();
    }
    w.writeEndElement();
  }

 private:
  std::unordered_map<std::string, int> map_;
  // The texts in order of first use, since the map has no order. A text's position here is the
  // index that cells have already written, so the list must not be sorted.
  std::vector<const std::string*> list_;
  long long count_ = 0;
};

// The range in absolute form, as print areas and titles are stored. Full columns A to C give
// $A:$C, and full rows 2 to 4 give $2:$4. A range that covers the whole sheet passes both tests
// and is written as columns, because that test comes first.
QString AbsRange(const Range& r) {
  bool wholeCols = r.r1 == 1 && r.r2 == kMaxRow;
  bool wholeRows = r.c1 == 1 && r.c2 == kMaxCol;
  if (wholeCols) return Q("$" + ColumnName(r.c1) + ":$" + ColumnName(r.c2));
  if (wholeRows) return Q("$" + std::to_string(r.r1) + ":$" + std::to_string(r.r2));
  return Q(CellName(r.r1, r.c1, true, true) + ":" + CellName(r.r2, r.c2, true, true));
}

// Puts the sheet name in quotes and doubles the quotes inside it, as formulas require: It's
// becomes 'It''s'!. The quotes are added even when the name does not need them, which is also
// valid.
QString QuotedSheet(const std::string& name) {
  std::string q = "'";
  for (char c : name) { if (c == '\'') q += '\''; q += c; }
  return Q(q + "'!");
}

// Copies by size, not up to a zero byte.
std::string Finish(QByteArray& bytes) { return std::string(bytes.constData(), static_cast<size_t>(bytes.size())); }

void StartDoc(QXmlStreamWriter& w) {
  // Auto-formatting would put line breaks and indents between the elements, which only makes the
  // parts larger. The second argument below marks the document as standalone.
  w.setAutoFormatting(false);
  w.writeStartDocument("1.0", true);
}

// A sheet's cells in row order: the store is by column, so each cell goes
// into its row's bucket. Rows up to the last one with a cell, a height or a format.
struct CellsByRow {
  // The vector is indexed by the row number itself, so it has lastRow + 1 buckets and bucket 0
  // stays empty. The pairs are a column number and a pointer into the SheetData, so the sheet must
  // outlive this object and stay unchanged meanwhile.
  int lastRow = 0;
  std::vector<std::vector<std::pair<int, const Cell*>>> rows;
};

CellsByRow SortCellsIntoRows(const SheetData& s) {
  CellsByRow out;
  int& lastRow = out.lastRow;
  // Each column's cells are sorted by row, so the last key is the column's lowest filled row. A
  // sheet with no cells, heights or formats leaves lastRow at 0, and WriteCells then writes no
  // rows.
  for (int c = 1; c <= kMaxCol; ++c) if (!s.cols[c].empty()) lastRow = std::max(lastRow, s.cols[c].rbegin()->first);
  for (const auto& [r, h] : s.rowHeights) lastRow = std::max(lastRow, r);
  for (const auto& [r, f] : s.rowFormats) lastRow = std::max(lastRow, r);
  out.rows.resize(lastRow + 1);
  // The outer loop runs over the columns from left to right, so every bucket ends up sorted by
  // column without a sort. The file format expects the cells of a row in that order.
  for (int c = 1; c <= kMaxCol; ++c) for (const auto& [r, cell] : s.cols[c]) out.rows[r].emplace_back(c, &cell);
  return out;
}

// The used range, the view (selection, scroll, zoom, what is shown) and the default row height.
void WriteSheetView(QXmlStreamWriter& w, const Book& book, int index, int lastRow) {
  const SheetData& s = book.Data(index);
  const ViewSettings& v = book.View();
  // The range always starts at A1, even when the first rows are empty. With the last row 10 and
  // the last filled column D it is A1:D10. If the rows have just heights or formats and no cells,
  // the column stays A.
  if (lastRow > 0) {
    int lastCol = 1;
    for (int c = kMaxCol; c >= 1; --c) if (!s.cols[c].empty()) { lastCol = c; break; }
    w.writeEmptyElement("dimension");
    w.writeAttribute("ref", Q("A1:" + CellName(std::max(lastRow, 1), lastCol)));
  }
  w.writeStartElement("sheetViews");
  w.writeStartElement("sheetView");
  // WriteWorkbook derives activeTab from the same function, so the selected tab and the active tab
  // agree and exactly one sheet is marked.
  if (index == OpeningSheet(book)) w.writeAttribute("tabSelected", "1");
  if (!v.showGridLines) w.writeAttribute("showGridLines", "0");
  // The format has one switch for both headings, so hiding either one hides both for other
  // programs. WriteOwnPart stores the two settings separately.
  if (!v.showColHeading || !v.showRowHeading) w.writeAttribute("showRowColHeaders", "0");
  if (v.showFormulas) w.writeAttribute("showFormulas", "1");
  if (v.scale != 100) { w.writeAttribute("zoomScale", Int(v.scale)); w.writeAttribute("zoomScaleNormal", Int(v.scale)); }
  // The scroll position, written when the view does not start at A1, which is what a missing
  // attribute means.
  if (s.topRow != 1 || s.leftCol != 1) w.writeAttribute("topLeftCell", Q(CellName(s.topRow, s.leftCol)));
  w.writeAttribute("workbookViewId", "0");
  w.writeEmptyElement("selection");
  w.writeAttribute("activeCell", Q(CellName(s.row, s.col)));
  // A selection may have several areas, and the attribute lists them with spaces between, such as
  // A1:B2 D4:E5.
  std::string sq;
  for (const Range& r : s.selection) { if (!sq.empty()) sq += ' '; sq += RangeText(r); }
  w.writeAttribute("sqref", Q(sq));
  w.writeEndElement();
  w.writeEndElement();
  w.writeEmptyElement("sheetFormatPr");
  // Heights are kept in twentieths of a point and the file wants points, so 255 becomes 12.75. A
  // stored 0 means that the sheet has no default of its own, and the book's constant is used.
  w.writeAttribute("defaultRowHeight", Num((s.defaultRowHeight ? s.defaultRowHeight : Book::kDefaultRowHeight) / 20.0));
}

// Columns: width and format, runs of equal columns joined.
void WriteColumns(QXmlStreamWriter& w, const SheetData& s, StyleTable& styles) {
  // Merges the two column maps into one that is sorted by column. A column with a format but no
  // width gets -1, which keeps it apart from width 0, a hidden column.
  std::map<int, std::pair<int, int>> colInfo;  // col -> (width or -1, style)
  for (const auto& [c, wd] : s.colWidths) colInfo[c].first = wd, colInfo[c].second = 0;
  for (const auto& [c, f] : s.colFormats) {
    auto it = colInfo.find(c);
    if (it == colInfo.end()) colInfo[c] = {-1, styles.Xf(f)};
    else it->second.second = styles.Xf(f);
  }
  if (colInfo.empty()) return;
  w.writeStartElement("cols");
  for (auto it = colInfo.begin(); it != colInfo.end();) {
    int c1 = it->first;
    auto info = it->second;
    int c2 = c1;
    auto next = std::next(it);
    // A run goes on while the next column is directly adjacent and has the same width and style.
    // Columns 2, 3 and 4 with width 2560 and style 1 become one element with min 2, max 4 and
    // width 10. If column 3 had no entry, the run would stop at 2.
    while (next != colInfo.end() && next->first == c2 + 1 && next->second == info) { c2 = next->first; ++next; }
    w.writeEmptyElement("col");
    w.writeAttribute("min", Int(c1));
    w.writeAttribute("max", Int(c2));
    // Widths are kept in 1/256 of a character. A column without a width of its own is written with
    // the default one but without customWidth, so it is not marked as set by hand.
    int width = info.first < 0 ? Book::kDefaultColWidth : info.first;
    w.writeAttribute("width", Num(width / 256.0));
    if (info.first >= 0) w.writeAttribute("customWidth", "1");
    if (info.first == 0) w.writeAttribute("hidden", "1");
    if (info.second) w.writeAttribute("style", Int(info.second));
    it = next;
  }
  w.writeEndElement();
}

// The <v> of a formula's value.
void WriteValueElement(QXmlStreamWriter& w, const Value& val) {
  // Writes a text result in place, unlike a constant text, which goes through the shared strings.
  // The caller must already have set the t attribute that says how to read the element. A value of
  // none of these four kinds writes nothing.
  if (val.IsText()) w.writeTextElement("v", Q(val.text));
  else if (val.IsLogical()) w.writeTextElement("v", val.number != 0 ? "1" : "0");
  else if (val.IsError()) w.writeTextElement("v", Q(ErrorText(val.error)));
  else if (val.IsNumber()) w.writeTextElement("v", Num(val.number));
}

// One cell: its style, its formula and the value the formula last gave, or its constant.
void WriteCell(QXmlStreamWriter& w, const SheetData& s, int r, int c, const Cell& cell, StyleTable& styles,
               SharedStrings& strings, const SheetNames& names) {
  // Attributes must be written before the first child, because the stream writer closes the start
  // tag when the f or v element begins. That is why each branch below sets t before its content. A
  // cell with no formula and no value still writes its element, which carries the style.
  w.writeStartElement("c");
  w.writeAttribute("r", Q(CellName(r, c)));
  // A cell without a style of its own shows its row's or column's format:
  // the file gives every cell its style, as other readers expect.
  const FormatPtr& format = cell.format ? cell.format : s.InheritedFormat(r, c);
  // Index 0 is what a missing attribute means, so it is left out. Calling Xf here also registers
  // the format, which is why the styles part is made after the sheets.
  if (int x = styles.Xf(format)) w.writeAttribute("s", Int(x));
  const Value& val = cell.value;
  // A formula the book holds in parsed form takes precedence. The kept text is looked up just for
  // cells without one, which would otherwise be written as plain constants.
  const std::string* kept = cell.formula ? nullptr : s.KeptFormula(r, c);
  KeptArray array;
  std::string_view arrayFormula;
  if (kept && SplitKeptArray(*kept, array, arrayFormula)) {
    // An array formula stays one, with what the file cached for it.
    if (!array.cachedType.empty() && array.cachedType != "n") w.writeAttribute("t", Q(array.cachedType));
    // The first cell carries the formula and the area it fills. An array of 3 rows and 2 columns
    // at B2 covers rows 2 to 4 and columns 2 to 3, so its ref is B2:C4.
    w.writeStartElement("f");
    w.writeAttribute("t", "array");
    w.writeAttribute("ref", Q(RangeText(Range{r, c, r + array.rows - 1, c + array.cols - 1})));
    w.writeCharacters(Q(arrayFormula));
    w.writeEndElement();
    // The cached value is written back as text under the type set above. An empty type means there
    // was no cached value, and no v element is written then.
    if (!array.cachedType.empty()) w.writeTextElement("v", Q(array.cachedValue));
  } else if (kept) {
    // No value: a program that has the function computes it on opening.
    w.writeTextElement("f", Q(*kept));
  } else if (cell.formula) {
    // A text result of a formula has type str, with the text itself in v. The type s used for
    // constants would make a reader take v as an index into the shared strings. A number needs no
    // type, since that is the default.
    if (val.IsText()) w.writeAttribute("t", "str");
    else if (val.IsLogical()) w.writeAttribute("t", "b");
    else if (val.IsError()) w.writeAttribute("t", "e");
    w.writeTextElement("f", Q(FormulaText(*cell.formula, r, c, names)));
    WriteValueElement(w, val);
  } else if (val.IsText()) {
    w.writeAttribute("t", "s");
    // The sheet holds the index and the shared table holds the text. Since the table grows while
    // sheets are written, its own part must be made after the last sheet.
    w.writeTextElement("v", Int(strings.Index(val.text)));
  } else if (val.IsLogical()) {
    w.writeAttribute("t", "b");
    w.writeTextElement("v", val.number != 0 ? "1" : "0");
  } else if (val.IsError()) {
    w.writeAttribute("t", "e");
    w.writeTextElement("v", Q(ErrorText(val.error)));
  } else if (val.IsNumber()) {
    w.writeTextElement("v", Num(val.number));
  }
  w.writeEndElement();
}

// The rows: height and format of the row, then its cells.
void WriteCells(QXmlStreamWriter& w, const SheetData& s, const CellsByRow& cells, StyleTable& styles,
                SharedStrings& strings, const SheetNames& names) {
  w.writeStartElement("sheetData");
  for (int r = 1; r <= cells.lastRow; ++r) {
    auto hIt = s.rowHeights.find(r);
    auto fIt = s.rowFormats.find(r);
    // Rows with nothing to say are skipped, which the format allows because each row names its own
    // number.
    if (cells.rows[r].empty() && hIt == s.rowHeights.end() && fIt == s.rowFormats.end()) continue;
    w.writeStartElement("row");
    w.writeAttribute("r", Int(r));
    if (hIt != s.rowHeights.end()) {
      w.writeAttribute("ht", Num(hIt->second / 20.0));
      w.writeAttribute("customHeight", "1");
      // Height 0 is how the book stores a hidden row. The hidden attribute says so explicitly, as
      // WriteColumns does for a column of width 0.
      if (hIt->second == 0) w.writeAttribute("hidden", "1");
    }
    if (fIt != s.rowFormats.end()) {
      w.writeAttribute("s", Int(styles.Xf(fIt->second)));
      // Readers use the row's s attribute just when customFormat is set, so without this the row's
      // format would be ignored.
      w.writeAttribute("customFormat", "1");
    }
    for (const auto& [c, cell] : cells.rows[r]) WriteCell(w, s, r, c, *cell, styles, strings, names);
    w.writeEndElement();
  }
  w.writeEndElement();  // sheetData
}

// Protection, merged cells and the cells' validation rules.
void WriteProtectionMergesAndValidations(QXmlStreamWriter& w, const Book& book, const SheetData& s,
                                         const SheetNames& names) {
  // Protection comes either from the book, and then applies to each sheet, or from the file this
  // sheet was read from. If attributes were kept from that file they are written in place of the
  // fixed ones, so a password hash is not lost.
  if (book.EnableProtection() || s.protectedAsRead) {
    w.writeEmptyElement("sheetProtection");
    if (!s.protectionAsRead.empty()) {
      // Another program's protection, with its password, as the file had it.
      for (const auto& [name, value] : s.protectionAsRead) w.writeAttribute(Q(name), Q(value));
    } else {
      w.writeAttribute("sheet", "1");
      w.writeAttribute("objects", "1");
      w.writeAttribute("scenarios", "1");
    }
  }
  // The element is left out when there are no merges, because the schema wants at least one
  // mergeCell inside. The same holds for the validations below.
  if (!s.merges.empty()) {
    w.writeStartElement("mergeCells");
    w.writeAttribute("count", Int(s.merges.size()));
    for (const Range& m : s.merges) {
      w.writeEmptyElement("mergeCell");
      w.writeAttribute("ref", Q(RangeText(m)));
    }
    w.writeEndElement();
  }
  if (!s.validations.empty()) {
    w.writeStartElement("dataValidations");
    w.writeAttribute("count", Int(s.validations.size()));
    // Each rule belongs to one cell, with the key holding row and then column, so each gets an
    // element of its own with a sqref of a single cell.
    for (const auto& [rc, rule] : s.validations) {
      w.writeStartElement("dataValidation");
      w.writeAttribute("type", "custom");
      w.writeAttribute("allowBlank", "1");
      w.writeAttribute("showErrorMessage", "1");
      if (!rule.message.empty()) w.writeAttribute("error", Q(rule.message));
      w.writeAttribute("sqref", Q(CellName(rc.first, rc.second)));
      // The formula is turned into text for the position of its own cell, the same cell that sqref
      // names.
      if (rule.rule) w.writeTextElement("formula1", Q(FormulaText(*rule.rule, rc.first, rc.second, names)));
      w.writeEndElement();
    }
    w.writeEndElement();
  }
}

// The hyperlinks read from another program's file; those outside the
// workbook name their address by a relation of the sheet (rId2 on: rId1 is
// the drawing's).
void WriteHyperlinks(QXmlStreamWriter& w, const SheetData& s) {
  if (s.hyperlinks.empty()) return;
  w.writeStartElement("hyperlinks");
  // Counts just the links with a target. WriteSheetRelations counts them again by the same test
  // and in the same order, and the ids match for that reason alone. Targets x, none, y give rId2,
  // no id, rId3 in both places.
  int external = 0;
  for (const SheetData::Hyperlink& h : s.hyperlinks) {
    w.writeEmptyElement("hyperlink");
    w.writeAttribute("ref", Q(RangeText(h.ref)));
    if (!h.target.empty()) w.writeAttribute(kNsRel, "id", QString("rId%1").arg(2 + external++));
    if (!h.location.empty()) w.writeAttribute("location", Q(h.location));
    if (!h.display.empty()) w.writeAttribute("display", Q(h.display));
    if (!h.tooltip.empty()) w.writeAttribute("tooltip", Q(h.tooltip));
  }
  w.writeEndElement();
}

// The sheet's relations: its drawing (rId1) and its hyperlinks' addresses.
void WriteSheetRelations(QXmlStreamWriter& w, const SheetData& s, const std::string& drawingTarget) {
  w.writeStartElement("Relationships");
  w.writeDefaultNamespace(kNsPkgRel);
  // An empty target means the sheet has no drawing. The id rId1 then stays unused, and the
  // hyperlinks still start at rId2.
  if (!drawingTarget.empty()) {
    w.writeEmptyElement("Relationship");
    w.writeAttribute("Id", "rId1");
    w.writeAttribute("Type", "http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing");
    w.writeAttribute("Target", Q(drawingTarget));
  }
  // Must stay in step with the counter in WriteHyperlinks: same list, same order, and links
  // without a target skipped.
  int external = 0;
  for (const SheetData::Hyperlink& h : s.hyperlinks) {
    if (h.target.empty()) continue;
    w.writeEmptyElement("Relationship");
    w.writeAttribute("Id", QString("rId%1").arg(2 + external++));
    w.writeAttribute("Type", "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink");
    w.writeAttribute("Target", Q(h.target));
    // Tells readers that the target is an address outside the package and not the path of another
    // part.
    w.writeAttribute("TargetMode", "External");
  }
  w.writeEndElement();
}

// Print options, margins, page set-up, header and footer.
void WritePageSetup(QXmlStreamWriter& w, const PageSetup& p) {
  // Written when at least one option is on, since each of them is off by default in the format.
  if (p.gridlines || p.headings || p.centerHorizontally || p.centerVertically) {
    w.writeEmptyElement("printOptions");
    if (p.centerHorizontally) w.writeAttribute("horizontalCentered", "1");
    if (p.centerVertically) w.writeAttribute("verticalCentered", "1");
    if (p.headings) w.writeAttribute("headings", "1");
    if (p.gridlines) w.writeAttribute("gridLines", "1");
  }
  w.writeEmptyElement("pageMargins");
  // The margins are passed on without conversion. The format takes them in inches.
  w.writeAttribute("left", Num(p.leftMargin));
  w.writeAttribute("right", Num(p.rightMargin));
  w.writeAttribute("top", Num(p.topMargin));
  w.writeAttribute("bottom", Num(p.bottomMargin));
  w.writeAttribute("header", Num(p.headerMargin));
  w.writeAttribute("footer", Num(p.footerMargin));
  w.writeEmptyElement("pageSetup");
  w.writeAttribute("orientation", p.landscape ? "landscape" : "portrait");
  w.writeAttribute("scale", Int(p.scale));
  w.writeAttribute("pageOrder", p.leftToRight ? "overThenDown" : "downThenOver");
  w.writeStartElement("headerFooter");
  if (!p.header.empty()) w.writeTextElement("oddHeader", Q(SectionedHeaderFooter(p.header)));
  if (!p.footer.empty()) w.writeTextElement("oddFooter", Q(SectionedHeaderFooter(p.footer)));
  w.writeEndElement();
}

// Writes one worksheet part by calling the helpers above in the order the schema demands: view,
// columns, cells, protection, merges, validations, hyperlinks, page set-up, drawing. Moving a call
// would give a part that strict readers reject. On the way it fills the style and string tables
// shared by all sheets, so those parts can be written just after the last call.
void WriteSheet(QXmlStreamWriter& w, const Book& book, int index, StyleTable& styles, SharedStrings& strings, bool drawing) {
  const SheetData& s = book.Data(index);
  SheetNames names = book.Names();
  w.writeStartElement("worksheet");
  w.writeDefaultNamespace(kNsMain);
  // Declares the prefix r on the root for the relation ids that hyperlinks and the drawing use
  // further down.
  w.writeNamespace(kNsRel, "r");
  // Sorted before anything else is written, because the dimension in WriteSheetView already needs
  // the last row.
  CellsByRow cells = SortCellsIntoRows(s);
  WriteSheetView(w, book, index, cells.lastRow);
  WriteColumns(w, s, styles);
  WriteCells(w, s, cells, styles, strings, names);
  WriteProtectionMergesAndValidations(w, book, s, names);
  WriteHyperlinks(w, s);
  // The page set-up belongs to the book, so each sheet gets the same one.
  WritePageSetup(w, book.Page());
  if (drawing) {
    // The drawing's relation is the sheet's only one.
    w.writeEmptyElement("drawing");
    w.writeAttribute(kNsRel, "id", "rId1");
  }
  w.writeEndElement();  // worksheet
}

// Writes the workbook part: date system, opening tab, sheet list, defined names and calculation
// settings, in schema order. The relation ids it gives the sheets must match those that WriteXlsx
// writes to the workbook's relations.
void WriteWorkbook(QXmlStreamWriter& w, const Book& book) {
  w.writeStartElement("workbook");
  w.writeDefaultNamespace(kNsMain);
  w.writeNamespace(kNsRel, "r");
  // The 1900 system is the format's default and needs no element. Without this flag a reader would
  // show the dates of a 1904 book about four years early.
  if (book.Dates() == DateSystem::k1904) {
    w.writeEmptyElement("workbookPr");
    w.writeAttribute("date1904", "1");
  }
  w.writeStartElement("bookViews");
  w.writeEmptyElement("workbookView");
  if (!book.View().showSheetTabs) w.writeAttribute("showSheetTabs", "0");
  const int opening = OpeningSheet(book);
  // activeTab counts from 0, as OpeningSheet does, while sheetId below counts from 1.
  w.writeAttribute("activeTab", Int(opening));
  w.writeEndElement();
  w.writeStartElement("sheets");
  for (int i = 0; i < book.NumSheets(); ++i) {
    w.writeEmptyElement("sheet");
    w.writeAttribute("name", Q(book.SheetName(i + 1)));
    w.writeAttribute("sheetId", Int(i + 1));
    // A hidden sheet stays hidden, unless every sheet is and the workbook opens on it.
    const std::string& state = book.Data(i).state;
    if (!state.empty() && i != opening) w.writeAttribute("state", Q(state));
    // The sheet at index 0 gets rId1, the next rId2, and so on. The workbook's relations use the
    // same rule to reach worksheets/sheet1.xml and the rest.
    w.writeAttribute(kNsRel, "id", Int(i + 1).prepend("rId"));
  }
  w.writeEndElement();
  std::vector<std::string> names = book.DefinedNames();
  const std::vector<Book::LocalName> localNames = book.LocalNames();
  bool anyPrint = false;
  // Print areas and titles are stored as defined names in this format, so one of them is enough to
  // need the list even when the book has no names.
  for (int i = 0; i < book.NumSheets(); ++i) anyPrint |= book.Data(i).printArea || book.Data(i).printTitles;
  if (!names.empty() || !localNames.empty() || anyPrint) {
    w.writeStartElement("definedNames");
    for (int i = 0; i < book.NumSheets(); ++i) {
      const SheetData& s = book.Data(i);
      QString prefix = QuotedSheet(s.name);
      if (s.printArea) {
        w.writeStartElement("definedName");
        // The _xlnm prefix marks a built-in name. Each sheet may have its own, and localSheetId,
        // the position from 0, tells them apart.
        w.writeAttribute("name", "_xlnm.Print_Area");
        w.writeAttribute("localSheetId", Int(i));
        w.writeCharacters(prefix + AbsRange(*s.printArea));
        w.writeEndElement();
      }
      if (s.printTitles) {
        w.writeStartElement("definedName");
        w.writeAttribute("name", "_xlnm.Print_Titles");
        w.writeAttribute("localSheetId", Int(i));
        w.writeCharacters(prefix + AbsRange(*s.printTitles));
        w.writeEndElement();
      }
    }
    // Names for the whole book carry no localSheetId. The names in the next loop belong to one
    // sheet and say which.
    for (const std::string& n : names) {
      w.writeStartElement("definedName");
      w.writeAttribute("name", Q(n));
      w.writeCharacters(Q(book.DefinedName(n)));
      w.writeEndElement();
    }
    for (const Book::LocalName& n : localNames) {
      w.writeStartElement("definedName");
      w.writeAttribute("name", Q(n.name));
      w.writeAttribute("localSheetId", Int(n.sheetIndex));
      w.writeCharacters(Q(n.formula));
      w.writeEndElement();
    }
    w.writeEndElement();
  }
  const CalcSettings& c = book.Calc();
  w.writeEmptyElement("calcPr");
  w.writeAttribute("calcId", "191029");
  // Kept formulas carry no value: programs that can compute them should.
  bool anyKept = false;
  // One sheet with a kept formula is enough, since the request to recalculate applies to the whole
  // workbook.
  for (int i = 0; i < book.NumSheets(); ++i) anyKept |= !book.Data(i).keptFormulas.empty();
  if (anyKept) w.writeAttribute("fullCalcOnLoad", "1");
  if (!c.automatic) w.writeAttribute("calcMode", "manual");
  if (c.iteration) w.writeAttribute("iterate", "1");
  w.writeAttribute("iterateCount", Int(c.maxIterations));
  w.writeAttribute("iterateDelta", Num(c.maxChange));
  w.writeEndElement();
}

// Writes the program's own part, which holds what the standard parts do not carry in full: the
// permission settings, scroll bars, each heading by itself, and the drawing objects with their
// exact fields. It may register formats through Xf, so it has to run before the styles part is
// written.
void WriteOwnPart(QXmlStreamWriter& w, const Book& book, StyleTable& styles) {
  const ViewSettings& v = book.View();
  w.writeStartElement("qbxSettings");
  w.writeDefaultNamespace(kNsOwn);
  w.writeEmptyElement("view");
  auto b = [&](const char* n, bool on) { w.writeAttribute(n, on ? "1" : "0"); };
  b("allowSelections", v.allowSelections);
  b("allowFillRange", v.allowFillRange);
  b("allowMoveRange", v.allowMoveRange);
  b("allowResize", v.allowResize);
  b("allowFormulas", v.allowFormulas);
  b("allowInCellEditing", v.allowInCellEditing);
  b("showEditBar", v.showEditBar);
  b("showTypeMarkers", v.showTypeMarkers);
  b("showColHeading", v.showColHeading);
  b("showRowHeading", v.showRowHeading);
  w.writeAttribute("showSelections", Int(v.showSelections));
  w.writeAttribute("showHScrollBar", Int(v.showHScrollBar));
  w.writeAttribute("showVScrollBar", Int(v.showVScrollBar));
  for (int i = 0; i < book.NumSheets(); ++i) {
    const SheetData& s = book.Data(i);
    w.writeStartElement("sheet");
    w.writeAttribute("index", Int(i));
    // A sheet in our default format beside one whose format is the file's
    // first style names its format too, so reading it back keeps it.
    const int sheetStyle = styles.Xf(s.sheetFormat ? s.sheetFormat : DefaultFormat());
    if (s.sheetFormat || sheetStyle != 0) w.writeAttribute("style", Int(sheetStyle));
    for (const DrawingObject& o : s.objects) {
      w.writeEmptyElement("object");
      w.writeAttribute("type", Int(static_cast<int>(o.type)));
      w.writeAttribute("x", Int(o.x));
      w.writeAttribute("y", Int(o.y));
      w.writeAttribute("width", Int(o.width));
      w.writeAttribute("height", Int(o.height));
      w.writeAttribute("name", Q(o.name));
      w.writeAttribute("lineStyle", Int(o.lineStyle));
      w.writeAttribute("lineColor", Int(o.lineColor));
      w.writeAttribute("lineWeight", Int(o.lineWeight));
      w.writeAttribute("pattern", Int(o.pattern));
      w.writeAttribute("patternFg", Int(o.patternFg));
      w.writeAttribute("patternBg", Int(o.patternBg));
      if (o.lineFlipped) w.writeAttribute("flipped", "1");
      if (!o.points.empty()) {
        // The points become pairs with a comma inside and a space between, so (1, 2) and (3, 4)
        // give 1,2 3,4.
        std::string pts;
        for (const auto& [px, py] : o.points) pts += (pts.empty() ? "" : " ") + std::to_string(px) + "," + std::to_string(py);
        w.writeAttribute("points", Q(pts));
      }
      if (!o.caption.empty()) w.writeAttribute("caption", Q(o.caption));
      if (!o.linkedCell.empty()) w.writeAttribute("linkedCell", Q(o.linkedCell));
      if (!o.itemRange.empty()) w.writeAttribute("itemRange", Q(o.itemRange));
      if (!o.sourceRange.empty()) w.writeAttribute("sourceRange", Q(o.sourceRange));
    }
    w.writeEndElement();
  }
  w.writeEndElement();
}

// Runs body on a new writer between the start and the end of a document and returns the finished
// text. The body runs at once, before Part returns, so callers may capture locals by reference.
// Each part is built whole in memory.
template <class Fn>
std::string Part(Fn&& body) {
  QByteArray bytes;
  QXmlStreamWriter w(&bytes);
  StartDoc(w);
  body(w);
  w.writeEndDocument();
  return Finish(bytes);
}

}  // namespace

// Builds every part as a string and packs them into one zip. The order matters: the sheets and the
// own part come first because writing them fills the style and string tables, and those tables are
// written after that. The lists of content types and relations repeat the numbering of the parts,
// so a change to a part's name has to be made in each place.
std::string WriteXlsx(const Book& book) {
  StyleTable styles(book);
  SharedStrings strings;
  std::vector<std::pair<std::string, std::string>> parts;
  std::vector<std::string> sheets;
  std::vector<DrawingParts> drawings;
  int charts = 0;
  for (int i = 0; i < book.NumSheets(); ++i) {
    // Charts are numbered through the whole workbook, so each sheet is told the first free number.
    // If sheet 1 has two charts, the next sheet's charts start at 3.
    drawings.push_back(MakeDrawingParts(book, i, charts + 1));
    charts += static_cast<int>(drawings.back().chartXml.size());
    bool drawing = !drawings.back().drawingXml.empty();
    sheets.push_back(Part([&](QXmlStreamWriter& w) { WriteSheet(w, book, i, styles, strings, drawing); }));
  }
  // Made here, well before it is added to the list, so that the formats it registers still reach
  // styles.xml.
  std::string own = Part([&](QXmlStreamWriter& w) { WriteOwnPart(w, book, styles); });

  parts.emplace_back("[Content_Types].xml", Part([&](QXmlStreamWriter& w) {
    w.writeStartElement("Types");
    w.writeDefaultNamespace("http://schemas.openxmlformats.org/package/2006/content-types");
    auto def = [&](const char* ext, const char* type) {
      w.writeEmptyElement("Default"); w.writeAttribute("Extension", ext); w.writeAttribute("ContentType", type);
    };
    def("rels", "application/vnd.openxmlformats-package.relationships+xml");
    def("xml", "application/xml");
    auto over = [&](const QString& name, const char* type) {
      w.writeEmptyElement("Override"); w.writeAttribute("PartName", name); w.writeAttribute("ContentType", type);
    };
    over("/xl/workbook.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml");
    for (int i = 0; i < book.NumSheets(); ++i)
      over(QString("/xl/worksheets/sheet%1.xml").arg(i + 1), "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml");
    over("/xl/styles.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml");
    // Drawings take the number of their sheet, while charts count on through k. With drawings on
    // sheets 1 and 3 the parts are drawing1 and drawing3. The loop over the drawings near the end
    // must number them the same way. This check also needs the drawing text still in place, so it
    // has to come before that loop moves it out.
    for (int i = 0, k = 1; i < book.NumSheets(); ++i) {
      if (drawings[i].drawingXml.empty()) continue;
      over(QString("/xl/drawings/drawing%1.xml").arg(i + 1), "application/vnd.openxmlformats-officedocument.drawing+xml");
      for (size_t c = 0; c < drawings[i].chartXml.size(); ++c, ++k)
        over(QString("/xl/charts/chart%1.xml").arg(k), "application/vnd.openxmlformats-officedocument.drawingml.chart+xml");
    }
    over("/xl/sharedStrings.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml");
    w.writeEndElement();
  }));
  parts.emplace_back("_rels/.rels", Part([&](QXmlStreamWriter& w) {
    w.writeStartElement("Relationships");
    w.writeDefaultNamespace(kNsPkgRel);
    w.writeEmptyElement("Relationship");
    w.writeAttribute("Id", "rId1");
    w.writeAttribute("Type", "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument");
    w.writeAttribute("Target", "xl/workbook.xml");
    w.writeEndElement();
  }));
  parts.emplace_back("xl/workbook.xml", Part([&](QXmlStreamWriter& w) { WriteWorkbook(w, book); }));
  parts.emplace_back("xl/_rels/workbook.xml.rels", Part([&](QXmlStreamWriter& w) {
    w.writeStartElement("Relationships");
    w.writeDefaultNamespace(kNsPkgRel);
    auto rel = [&](const QString& id, const char* type, const QString& target) {
      w.writeEmptyElement("Relationship");
      w.writeAttribute("Id", id);
      w.writeAttribute("Type", QString("http://schemas.openxmlformats.org/officeDocument/2006/relationships/") + type);
      w.writeAttribute("Target", target);
    };
    int n = book.NumSheets();
    for (int i = 0; i < n; ++i) rel(QString("rId%1").arg(i + 1), "worksheet", QString("worksheets/sheet%1.xml").arg(i + 1));
    // The ids after the sheets go to the two shared parts. With three sheets, rId1 to rId3 are the
    // sheets, rId4 the styles and rId5 the shared strings.
    rel(QString("rId%1").arg(n + 1), "styles", "styles.xml");
    rel(QString("rId%1").arg(n + 2), "sharedStrings", "sharedStrings.xml");
    w.writeEndElement();
  }));
  // Not before this point: the sheets and the own part have now registered their last format and
  // text.
  parts.emplace_back("xl/styles.xml", Part([&](QXmlStreamWriter& w) { styles.Write(w); }));
  parts.emplace_back("xl/sharedStrings.xml", Part([&](QXmlStreamWriter& w) { strings.Write(w); }));
  for (size_t i = 0; i < sheets.size(); ++i) parts.emplace_back("xl/worksheets/sheet" + std::to_string(i + 1) + ".xml", std::move(sheets[i]));
  for (size_t i = 0, k = 1; i < drawings.size(); ++i) {
    std::string n = std::to_string(i + 1);
    // Taken before the text is moved out below, since drawingXml can no longer be tested after
    // that.
    const bool drawing = !drawings[i].drawingXml.empty();
    const SheetData& sheet = book.Data(static_cast<int>(i));
    if (drawing || !sheet.hyperlinks.empty()) {
      // The path is relative to the folder of the sheet, xl/worksheets, so it leads to
      // xl/drawings.
      const std::string target = drawing ? "../drawings/drawing" + n + ".xml" : "";
      parts.emplace_back("xl/worksheets/_rels/sheet" + n + ".xml.rels",
                         Part([&](QXmlStreamWriter& w) { WriteSheetRelations(w, sheet, target); }));
    }
    if (!drawing) continue;
    parts.emplace_back("xl/drawings/drawing" + n + ".xml", std::move(drawings[i].drawingXml));
    parts.emplace_back("xl/drawings/_rels/drawing" + n + ".xml.rels", std::move(drawings[i].drawingRels));
    for (auto& chart : drawings[i].chartXml) parts.emplace_back("xl/charts/chart" + std::to_string(k++) + ".xml", std::move(chart));
  }
  parts.emplace_back(kOwnPart, std::move(own));
  return MakeZip(parts);
}

}  // namespace qbx::spreadsheet::files
