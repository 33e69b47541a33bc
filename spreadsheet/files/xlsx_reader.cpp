// The workbook reader.
#include "spreadsheet/files/xlsx_reader.h"

#include <QXmlStreamReader>

#include <map>

#include "spreadsheet/files/drawing_reader.h"
#include "spreadsheet/files/file_type.h"
#include "spreadsheet/files/unkept_parts.h"
#include "spreadsheet/core/functions.h"
#include "spreadsheet/core/kept_formula.h"
#include "spreadsheet/core/sheet_data.h"
#include "spreadsheet/files/xlsx_codes.h"
#include "spreadsheet/files/xlsx_parts.h"
#include "spreadsheet/files/zip_archive.h"

namespace qbx::spreadsheet::files {

namespace {

// The text helpers Q and S convert between UTF-8 and Qt's UTF-16. Q copies the bytes, so its
// result does not depend on the lifetime of the view.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string S(QStringView s) { return s.toString().toStdString(); }

// A forward-only cursor over one XML part. It reads the caller's bytes in place without copying
// them, so the buffer must outlive the object; Reader passes strings held in its zip_ map.
// Attributes belong to the start element the cursor stands on, so callers fetch them before they
// read text, skip or walk the children. Malformed XML surfaces as a FileError that names the part.
class Xml {
 public:
  Xml(const std::string& part, std::string_view bytes)
      : part_(part), r_(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()))) {}
  // Next start element (true) or false at the end of the current element / document.
  bool Next() {
    while (!r_.atEnd()) {
      auto t = r_.readNext();
      if (t == QXmlStreamReader::StartElement) return true;
      if (t == QXmlStreamReader::EndElement) return false;
    }
    Check();
    return false;
  }
  bool Child(int depthOf) {
    while (!r_.atEnd()) {
      auto t = r_.readNext();
      if (t == QXmlStreamReader::StartElement) return true;
      if (t == QXmlStreamReader::EndElement && Depth() < depthOf) return false;
    }
    Check();
    return false;
  }
  void Check() {
    if (r_.hasError()) throw FileError("The workbook part \"" + part_ + "\" is not well-formed XML: " + r_.errorString().toStdString());
  }
  void ReadAll() { while (!r_.atEnd()) r_.readNext(); Check(); }
  QStringView Name() const { return r_.name(); }
  QStringView Attr(const char* n) const { return r_.attributes().value(QLatin1String(n)); }
  bool Has(const char* n) const { return r_.attributes().hasAttribute(QLatin1String(n)); }
  QStringView AttrNs(const char* ns, const char* n) const { return r_.attributes().value(QLatin1String(ns), QLatin1String(n)); }
  // A missing attribute reads as empty text, fails the conversion and gives the fallback, just as
  // one that is not a whole number does.
  int AttrInt(const char* n, int fallback) const {
    bool ok;
    int v = Attr(n).toInt(&ok);
    return ok ? v : fallback;
  }
  double AttrNum(const char* n, double fallback) const {
    std::string t = S(Attr(n));
    double d;
    return ParseNumber(t, d) ? d : fallback;
  }
  // The fallback is for an absent attribute. One that is present counts as true for "1" or "true"
  // and as false for other text, even when the fallback is true.
  bool AttrBool(const char* n, bool fallback) const {
    if (!Has(n)) return fallback;
    auto v = Attr(n);
    return v == u"1" || v == u"true";
  }
  std::string Text() {
    // Reads up to the element's own end tag, so the caller must not call Skip afterwards: that
    // would run on through the rest of the parent element.
    QString t = r_.readElementText(QXmlStreamReader::IncludeChildElements);
    Check();
    return t.toStdString();
  }
  // Moves from a start element to its matching end, passing over whatever it contains. It has to
  // be called while the cursor still stands on that start element.
  void Skip() { r_.skipCurrentElement(); Check(); }
  int Depth() const { return depth_; }
  QXmlStreamReader& R() { return r_; }
  const std::string& PartName() const { return part_; }

 private:
  std::string part_;
  QXmlStreamReader r_;
  int depth_ = 0;
};

// Walks the elements below the current one: fn(x) for each child start element.
template <class Fn>
void Children(Xml& x, Fn&& fn) {
  // The loop keeps no depth count. It relies on fn leaving the cursor at the end tag of the child
  // it was given, through Skip, Text or a nested Children call. The next end tag seen here is then
  // the parent's. If fn returned without consuming its child, the child's end would be taken for
  // the parent's and the remaining siblings would be lost.
  auto& r = x.R();
  while (true) {
    auto t = r.readNext();
    if (r.hasError()) x.Check();
    if (t == QXmlStreamReader::StartElement) fn(x);
    else if (t == QXmlStreamReader::EndElement || t == QXmlStreamReader::EndDocument || t == QXmlStreamReader::Invalid) break;
  }
  x.Check();
}

// Finds the root element; false when the part is empty.
void Root(Xml& x) {
  // Leaves the cursor on the root's start element, where its name and attributes can be read and
  // Children can begin.
  auto& r = x.R();
  while (!r.atEnd()) {
    if (r.readNext() == QXmlStreamReader::StartElement) return;
  }
  // Checked first, so that a damaged part is reported as malformed and not as empty.
  x.Check();
  throw FileError("The workbook part \"" + x.PartName() + "\" is empty.");
}

// A colour as the file states it: a direct value while indexed is -1, otherwise a palette
// position. It stays in this form until Styles::Build, because the palette may come later in the
// styles part than the fonts and fills that use it.
struct ColorSpec { int indexed = -1; uint32_t bgr = 0; bool set = false; };

ColorSpec ReadColor(Xml& x) {
  ColorSpec c;
  // A direct value wins over an index. A colour given in some other way stays unset, and Resolve
  // then puts the fallback of its use in its place.
  if (x.Has("rgb")) { c.set = ParseArgb(S(x.Attr("rgb")), c.bgr); }
  else if (x.Has("indexed")) { c.indexed = x.AttrInt("indexed", -1); c.set = c.indexed >= 0; }
  return c;
}

struct FontSpec { Font font; ColorSpec color; };
struct FillSpec { int16_t pattern = 0; ColorSpec fg, bg; };
// The sides are in the order left, right, top, bottom, in both arrays.
struct BorderSpec { int16_t style[4] = {0, 0, 0, 0}; ColorSpec color[4]; };
// One cell style as the file writes it: positions in the font, fill and border lists plus a number
// format id. The initial values are what a cell gets when the file has no alignment or protection
// element for it.
struct XfSpec {
  int num = 0, font = 0, fill = 0, border = 0;
  int16_t h = kAlignGeneral, v = kVAlignBottom, orient = 0;
  bool wrap = false, locked = true, hidden = false;
};

// Turns the styles part into shared cell formats in two steps. Read collects the raw lists in file
// order, since styles refer to their entries by position; Build then fixes the palette and joins
// the pieces into one format per cell style. Format and WorkbookDefault give results only after
// Build. Without a styles part the lists are empty and style 0 is the one valid index.
class Styles {
 public:
  void Read(Xml& x) {
    Root(x);
    Children(x, [&](Xml& x) {
      auto n = x.Name();
      if (n == u"numFmts") Children(x, [&](Xml& x) {
        if (x.Name() == u"numFmt") numFmts_[x.AttrInt("numFmtId", -1)] = S(x.Attr("formatCode"));
        x.Skip();
      });
      else if (n == u"fonts") Children(x, [&](Xml& x) { fonts_.push_back(ReadFont(x)); });
      else if (n == u"fills") Children(x, [&](Xml& x) { fills_.push_back(ReadFill(x)); });
      else if (n == u"borders") Children(x, [&](Xml& x) { borders_.push_back(ReadBorder(x)); });
      else if (n == u"cellXfs") Children(x, [&](Xml& x) { xfs_.push_back(ReadXf(x)); });
      else if (n == u"colors") Children(x, [&](Xml& x) {
        if (x.Name() == u"indexedColors") Children(x, [&](Xml& x) {
          uint32_t bgr = 0;
          ParseArgb(S(x.Attr("rgb")), bgr);
          // A colour is added even when its text cannot be parsed, because later entries are found
          // by their position in this list.
          indexed_.push_back(bgr);
          x.Skip();
        });
        else x.Skip();
      });
      else x.Skip();
    });
  }

  // Sets the palette from the file's indexed colours and makes the formats.
  void Build(Book& book) {
    // The file's positions 0 to 7 are fixed colours, so its position 8 becomes our palette entry 1
    // and position 63 becomes entry 56. A shorter list leaves the remaining entries of the book as
    // they were.
    for (size_t i = 8; i < indexed_.size() && i < 64; ++i) book.SetPaletteEntry(static_cast<int>(i - 7), indexed_[i]);
    // Copied back from the book, so that Resolve also finds the entries the file did not replace.
    // This has to happen before Make, which resolves colours.
    for (int e = 1; e <= 56; ++e) palette_[e - 1] = book.PaletteEntry(e);
    for (const XfSpec& x : xfs_) formats_.push_back(Make(x));
  }

  // Null stands for "no format of its own". Style 0 gives null on purpose: its look reaches the
  // cells through the sheet format that Run takes from WorkbookDefault.
  FormatPtr Format(int index) const {
    if (index <= 0 || index >= static_cast<int>(formats_.size())) return index == 0 || formats_.empty() ? nullptr : nullptr;
    return formats_[index];
  }
  // Style 0 is accepted even when the workbook has no styles at all, as cells without a style
  // attribute ask for it.
  bool Valid(int index) const { return index >= 0 && (formats_.empty() ? index == 0 : index < static_cast<int>(formats_.size())); }
  // The format of cells without a style (the first one: its font is the
  // workbook's default font); null when it is our own default.
  FormatPtr WorkbookDefault() const {
    if (formats_.empty() || SameFormat(*formats_[0], *DefaultFormat())) return nullptr;
    return formats_[0];
  }

 private:
  // Index 2 gives the fixed red 0x0000FF (blue is the high byte), index 10 gives palette_[2],
  // which is palette entry 3, and 64 or more gives the fallback. The fallback differs by use:
  // black for fonts, borders and pattern foregrounds, white for pattern backgrounds.
  uint32_t Resolve(const ColorSpec& c, uint32_t fallback) const {
    if (!c.set) return fallback;
    if (c.indexed < 0) return c.bgr;
    static const uint32_t kFixed[8] = {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00};
    if (c.indexed < 8) return kFixed[c.indexed];
    if (c.indexed < 64) return palette_[c.indexed - 8];
    return fallback;  // system foreground / background
  }
  static FontSpec ReadFont(Xml& x) {
    FontSpec f;
    Children(x, [&](Xml& x) {
      auto n = x.Name();
      // A switch element without a val attribute means on; the element's presence is enough.
      auto on = [&] { return !x.Has("val") || x.Attr("val") == u"1" || x.Attr("val") == u"true"; };
      if (n == u"b") f.font.bold = on();
      else if (n == u"i") f.font.italic = on();
      else if (n == u"strike") f.font.strikeout = on();
      else if (n == u"outline") f.font.outline = on();
      else if (n == u"shadow") f.font.shadow = on();
      else if (n == u"u") f.font.underline = !x.Has("val") || x.Attr("val") != u"none";
      else if (n == u"sz") {
        double pt = x.AttrNum("val", 10);
        // Points become twentieths of a point, rounded: 10.5 gives 210. The upper limit of 409
        // gives 8180, which fits the 16-bit field. A size outside the range leaves the font's
        // default.
        if (pt >= 1 && pt <= 409) f.font.twips = static_cast<int16_t>(pt * 20 + 0.5);
      } else if (n == u"color") f.color = ReadColor(x);
      else if (n == u"name") f.font.name = S(x.Attr("val"));
      // The branches above read attributes without moving the cursor, so this one Skip finishes
      // the child in each case.
      x.Skip();
    });
    return f;
  }
  static FillSpec ReadFill(Xml& x) {
    FillSpec f;
    Children(x, [&](Xml& x) {
      if (x.Name() == u"patternFill") {
        // A fill that is not a pattern, such as a gradient, is skipped and keeps pattern 0.
        f.pattern = x.Has("patternType") ? PatternFromName(S(x.Attr("patternType"))) : 0;
        Children(x, [&](Xml& x) {
          if (x.Name() == u"fgColor") f.fg = ReadColor(x);
          else if (x.Name() == u"bgColor") f.bg = ReadColor(x);
          x.Skip();
        });
      } else x.Skip();
    });
    return f;
  }
  static BorderSpec ReadBorder(Xml& x) {
    BorderSpec b;
    Children(x, [&](Xml& x) {
      auto n = x.Name();
      // The names start and end are taken as left and right. Other children, such as diagonals,
      // give -1 and are passed over.
      int side = n == u"left" || n == u"start" ? 0 : n == u"right" || n == u"end" ? 1 : n == u"top" ? 2 : n == u"bottom" ? 3 : -1;
      if (side < 0) { x.Skip(); return; }
      b.style[side] = BorderFromName(S(x.Attr("style")));
      Children(x, [&](Xml& x) {
        if (x.Name() == u"color") b.color[side] = ReadColor(x);
        x.Skip();
      });
    });
    return b;
  }
  static XfSpec ReadXf(Xml& x) {
    XfSpec s;
    // These attributes sit on the style element itself, so they are taken before Children moves
    // the cursor on. The ids are not checked here; Make tests each against its list.
    s.num = x.AttrInt("numFmtId", 0);
    s.font = x.AttrInt("fontId", 0);
    s.fill = x.AttrInt("fillId", 0);
    s.border = x.AttrInt("borderId", 0);
    Children(x, [&](Xml& x) {
      if (x.Name() == u"alignment") {
        if (x.Has("horizontal")) s.h = HAlignFromName(S(x.Attr("horizontal")));
        if (x.Has("vertical")) s.v = VAlignFromName(S(x.Attr("vertical")));
        s.wrap = x.AttrBool("wrapText", false);
        s.orient = OrientationFromRotation(x.AttrInt("textRotation", 0));
      } else if (x.Name() == u"protection") {
        s.locked = x.AttrBool("locked", true);
        s.hidden = x.AttrBool("hidden", false);
      }
      x.Skip();
    });
    return s;
  }
  FormatPtr Make(const XfSpec& x) {
    auto f = std::make_shared<CellFormat>();
    std::string code;
    // A code the file defines wins over the built-in one with the same id. An id known to neither
    // ends up as General.
    if (auto it = numFmts_.find(x.num); it != numFmts_.end()) code = it->second;
    else code = std::string(BuiltinNumberFormat(x.num));
    if (code.empty()) code = "General";
    std::string err;
    auto parsed = NumberFormat::Parse(code, &err);
    if (!parsed) { code = "General"; parsed = NumberFormat::General(); }  // a code we cannot show is shown as General
    // The code text and its parsed form are stored together and must match, which is why the
    // fallback above replaces both.
    f->numberFormat = code;
    f->parsed = parsed;
    // A font, fill or border position outside its list is ignored and that part of the format
    // keeps its default, whereas a cell naming a missing style stops the load in Reader::Style.
    if (x.font >= 0 && x.font < static_cast<int>(fonts_.size())) {
      f->font = fonts_[x.font].font;
      f->font.color = Resolve(fonts_[x.font].color, 0);
    }
    if (x.fill >= 0 && x.fill < static_cast<int>(fills_.size())) {
      const FillSpec& fl = fills_[x.fill];
      f->pattern = fl.pattern;
      f->patternFg = Resolve(fl.fg, 0);
      f->patternBg = Resolve(fl.bg, 0xFFFFFF);
    }
    if (x.border >= 0 && x.border < static_cast<int>(borders_.size())) {
      for (int i = 0; i < 4; ++i) {
        f->borderStyle[i] = borders_[x.border].style[i];
        f->borderColor[i] = Resolve(borders_[x.border].color[i], 0);
      }
    }
    f->hAlign = x.h;
    f->vAlign = x.v;
    f->wrap = x.wrap;
    f->orientation = x.orient;
    f->locked = x.locked;
    f->hidden = x.hidden;
    return f;
  }

  std::map<int, std::string> numFmts_;
  std::vector<FontSpec> fonts_;
  std::vector<FillSpec> fills_;
  std::vector<BorderSpec> borders_;
  std::vector<XfSpec> xfs_;
  // Indexed by the file's own colour positions, including the first eight, which Build does not
  // use.
  std::vector<uint32_t> indexed_;
  // Palette entries 1 to 56 at positions 0 to 55, so the file's colour index i is found at i - 8.
  uint32_t palette_[56] = {};
  // Runs parallel to xfs_: the position in this list is the style number that cells, rows and
  // columns carry.
  std::vector<FormatPtr> formats_;
};

// Accepts a range text that covers a single cell: "B7" gives row 7 and column 2, while "A1:B2" is
// refused. On failure row and col are left unchanged.
bool ParseCellRef(std::string_view t, int& row, int& col) {
  Range r;
  if (!ParseRangeText(t, r) || r.r1 != r.r2 || r.c1 != r.c2) return false;
  row = r.r1;
  col = r.c1;
  return true;
}

// A cell reference that may lie beyond our sheet: tells "too far" from "not a reference".
bool BeyondSheet(std::string_view t) {
  size_t i = 0;
  // Letters are read as a base 26 number without a zero: "IV" gives 9 * 26 + 22 = 256 and "IW"
  // gives 257. Both loops stop early on long input, after five letters or once the row reaches
  // 100000000, so neither number can overflow.
  long long col = 0, row = 0;
  while (i < t.size() && ((t[i] >= 'A' && t[i] <= 'Z') || (t[i] >= 'a' && t[i] <= 'z'))) { col = col * 26 + ((t[i] & ~32) - 'A' + 1); if (++i > 4) break; }
  while (i < t.size() && t[i] >= '0' && t[i] <= '9' && row < 100000000) { row = row * 10 + (t[i] - '0'); ++i; }
  return col > kMaxCol || row > kMaxRow;
}

// Turns a relation's target into a path as the archive lists it. From "xl/worksheets/sheet1.xml",
// the target "../drawings/drawing1.xml" becomes "xl/drawings/drawing1.xml". A target starting with
// a slash counts from the package root and just loses that slash.
std::string Resolve(const std::string& base, const std::string& target) {
  if (!target.empty() && target[0] == '/') return target.substr(1);
  // When the base has no slash, rfind gives npos, adding 1 wraps to 0, and the folder is empty.
  // ReadRels uses the same arithmetic for its path.
  std::string dir = base.substr(0, base.rfind('/') + 1);
  std::string path = dir + target;
  // fold "../"
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string p = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // A ".." with nothing left to drop is ignored, so the result cannot climb above the package
    // root.
    if (p == "..") { if (!parts.empty()) parts.pop_back(); }
    else if (!p.empty() && p != ".") parts.push_back(p);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  std::string out;
  for (const auto& p : parts) { if (!out.empty()) out += '/'; out += p; }
  return out;
}

// The relations of a part: id -> resolved path; with `external`, only those
// outside the package instead: id -> target as written.
std::map<std::string, std::string> ReadRels(const std::map<std::string, std::string>& zip, const std::string& part,
                                            bool external = false) {
  std::map<std::string, std::string> rels;
  // The relations of "xl/workbook.xml" are in "xl/_rels/workbook.xml.rels".
  std::string relsPath = part.substr(0, part.rfind('/') + 1) + "_rels/" + part.substr(part.rfind('/') + 1) + ".rels";
  auto it = zip.find(relsPath);
  // A part without a relations file simply has no relations; callers that need one report its
  // absence themselves.
  if (it == zip.end()) return rels;
  Xml x(relsPath, it->second);
  Root(x);
  Children(x, [&](Xml& x) {
    if (x.Name() == u"Relationship" && (x.Attr("TargetMode") == u"External") == external)
      rels[S(x.Attr("Id"))] = external ? S(x.Attr("Target")) : Resolve(part, S(x.Attr("Target")));
    x.Skip();
  });
  return rels;
}

// part is the resolved path in the package. state is empty for a visible sheet and otherwise the
// file's own word.
struct SheetEntry { std::string name, part, state; };
// localSheet counts sheets from 0 in file order; -1 means the name belongs to the whole workbook.
struct NameEntry { std::string name, text; int localSheet = -1; };

// A formula waiting until all sheets and names are in place, with the value the file cached for it
// (empty if none). sheet counts from 0.
struct PendingFormula { int sheet, row, col; std::string text; Value cached; };

// Loads one workbook package into a Book; an object is meant for a single Run. The workbook part
// gives the sheet list, names and settings, then come styles and shared strings, then the sheets.
// Cell values go straight into the book, while formulas, names and protection are collected and
// applied once the sheets are in, because they depend on each other. Most damage ends the load
// with a FileError.
class Reader {
 public:
  Reader(Book& book, std::string_view bytes) : book_(book), zip_(ReadZip(bytes)) {}

  void Run() {
    std::string wbPart = FindWorkbookPart();
    auto wbRels = ReadRels(zip_, wbPart);
    ReadWorkbookPart(wbPart, wbRels);
    if (sheets_.empty()) throw FileError("The workbook holds no sheet.");
    // Styles and shared strings are optional.
    for (const auto& [id, target] : wbRels) {
      (void)id;
      // Both parts have to be read before any sheet, as cells refer to them by position. They are
      // recognised by the end of their path, so their folder does not matter.
      if (target.ends_with("styles.xml") && zip_.count(target)) { Xml x(target, zip_.at(target)); styles_.Read(x); }
      if (target.ends_with("sharedStrings.xml") && zip_.count(target)) ReadStrings(target);
    }
    styles_.Build(book_);
    book_.SetDates(date1904_ ? DateSystem::k1904 : DateSystem::k1900);
    book_.View().showSheetTabs = showTabs_;
    // Sheets first by name, so formulas can refer to any of them.
    for (size_t i = 0; i < sheets_.size(); ++i) {
      // The book is taken to hold one sheet already, so the first entry adds none. Three sheets in
      // the file mean two insertions.
      if (i > 0) { book_.SetSheet(static_cast<int>(i)); book_.EditInsertSheets(); }
    }
    // EditInsertSheets puts each new sheet before the active one: order them by renaming afterwards.
    for (size_t i = 0; i < sheets_.size(); ++i) {
      // temporary unique names first, so a file name equal to a default name does not clash
      book_.SetSheetName(static_cast<int>(i + 1), "\x01tmp" + std::to_string(i));
    }
    for (size_t i = 0; i < sheets_.size(); ++i) {
      // The real names go on while every sheet still to be renamed has its temporary one. A name
      // the book refuses ends the load.
      if (book_.SetSheetName(static_cast<int>(i + 1), sheets_[i].name) != kOk)
        throw FileError("The sheet name \"" + sheets_[i].name + "\" cannot be used.");
      book_.Data(static_cast<int>(i)).state = sheets_[i].state;
    }
    // Calculation is switched to manual while the contents go in, and the file's own setting
    // returns after the last formula. Values the file cached can thus stand until Run decides
    // whether a recalculation is needed.
    CalcSettings wanted = calc_;
    CalcSettings manual = calc_;
    manual.automatic = false;
    book_.SetCalcSettings(manual);
    auto own = zip_.find(kOwnPart);
    // The first of two passes over our own part. This one brings sheet formats and drawing
    // objects, which must be there before the default format is filled in below and before cells
    // are compared with what they inherit.
    if (own != zip_.end()) ReadOwnPart(own->second, false);
    // Cells without a style of their own keep the workbook's default font.
    for (size_t i = 0; i < sheets_.size(); ++i) {
      SheetData& s = book_.Data(static_cast<int>(i));
      if (!s.sheetFormat) s.sheetFormat = styles_.WorkbookDefault();
    }
    for (size_t i = 0; i < sheets_.size(); ++i) {
      auto it = zip_.find(sheets_[i].part);
      if (it == zip_.end()) throw FileError("The workbook's sheet \"" + sheets_[i].name + "\" is missing.");
      ReadSheet(static_cast<int>(i), sheets_[i].part, it->second);
    }
    // The second pass follows the sheets, because its row and column heading switches replace the
    // single one a sheet view holds, and fall back on it when absent.
    if (own != zip_.end()) ReadOwnPart(own->second, true);
    // Names go in before formulas, so that a formula using a name can be parsed.
    for (const NameEntry& n : names_) ApplyName(n);
    for (const PendingFormula& f : formulas_) ApplyFormula(f);
    ApplySheetProtection();
    // Set after the formulas, since ApplyFormula changes the active sheet. The file counts tabs
    // from 0 and SetSheet from 1; an absent or impossible tab opens the first sheet.
    book_.SetSheet(activeTab_ >= 0 && activeTab_ < static_cast<int>(sheets_.size()) ? activeTab_ + 1 : 1);
    book_.SetCalcSettings(wanted);
    std::vector<std::string> sheetParts;
    for (const SheetEntry& e : sheets_) sheetParts.push_back(e.part);
    book_.SetDroppedAtSave(FindUnkeptParts(wbPart, sheetParts, [this](const std::string& path) { return PartAt(path); }));
    // Formulas over a kept formula say #NAME? at once, also in manual mode:
    // what the file cached for them is a total this workbook cannot check.
    if ((wanted.automatic && (needsRecalc_ || !allCached_)) || keptAny_) book_.Recalc();
    // Comes last because the steps above edit the book, and a workbook just opened should not
    // count as changed.
    book_.SetModified(false);
  }

 private:
  // Protection on every sheet is the workbook's (as this program writes it);
  // on some sheets only, it stays theirs and the others remain editable.
  // Set once the cells are in, so that the formulas above were not refused.
  void ApplySheetProtection() {
    if (protectedSheets_.empty()) return;
    if (protectedSheets_.size() == sheets_.size()) {
      book_.SetEnableProtection(true);
      return;
    }
    for (int i : protectedSheets_) book_.Data(i).protectedAsRead = true;
  }

  // A part of the package by its path, or null when absent.
  const std::string* PartAt(const std::string& path) const {
    auto found = zip_.find(path);
    return found == zip_.end() ? nullptr : &found->second;
  }

  // Follows the package's root relations to the main part, which may have any path. Without root
  // relations the usual path is tried.
  std::string FindWorkbookPart() {
    auto it = zip_.find("_rels/.rels");
    if (it == zip_.end()) {
      if (zip_.count("xl/workbook.xml")) return "xl/workbook.xml";
      throw FileError("The file is not a workbook.");
    }
    Xml x("_rels/.rels", it->second);
    Root(x);
    std::string target;
    Children(x, [&](Xml& x) {
      // Just the end of the type is compared, as the address before it differs between variants of
      // the format.
      if (x.Name() == u"Relationship" && x.Attr("Type").endsWith(u"/officeDocument")) {
        target = S(x.Attr("Target"));
        if (!target.empty() && target[0] == '/') target.erase(0, 1);
      }
      x.Skip();
    });
    if (target.empty() || !zip_.count(target)) throw FileError("The file is not a workbook.");
    return target;
  }

  void ReadWorkbookPart(const std::string& part, const std::map<std::string, std::string>& rels) {
    Xml x(part, zip_.at(part));
    Root(x);
    if (x.Name() != u"workbook") throw FileError("The file is not a workbook.");
    Children(x, [&](Xml& x) {
      auto n = x.Name();
      if (n == u"sheets") Children(x, [&](Xml& x) {
        if (x.Name() == u"sheet") {
          std::string id = S(x.AttrNs(kNsRel, "id"));
          // Sheets are tied to their parts through the relation id and not by file name, so
          // "sheet1.xml" need not be the first tab.
          auto it = rels.find(id);
          if (it == rels.end()) throw FileError("The workbook names a sheet it does not hold.");
          // An explicit "visible" is stored like a missing state, as empty text.
          sheets_.push_back({S(x.Attr("name")), it->second, x.Attr("state") == u"visible" ? "" : S(x.Attr("state"))});
        }
        x.Skip();
      });
      else if (n == u"bookViews") Children(x, [&](Xml& x) {
        if (x.Name() == u"workbookView" && !sawView_) {
          // The first view is the one a workbook opens with.
          sawView_ = true;
          activeTab_ = x.AttrInt("activeTab", 0);
          showTabs_ = x.AttrBool("showSheetTabs", true);
        }
        x.Skip();
      });
      else if (n == u"definedNames") Children(x, [&](Xml& x) {
        NameEntry e;
        e.name = S(x.Attr("name"));
        // Both attributes are taken before Text, which moves the cursor past the start element.
        e.localSheet = x.AttrInt("localSheetId", -1);
        e.text = x.Text();
        names_.push_back(std::move(e));
      });
      else if (n == u"workbookPr") {
        date1904_ = x.AttrBool("date1904", false);
        x.Skip();
      } else if (n == u"calcPr") {
        // A mode other than "manual", or none, counts as automatic.
        calc_.automatic = x.Attr("calcMode") != u"manual";
        calc_.iteration = x.AttrBool("iterate", false);
        int it = x.AttrInt("iterateCount", 100);
        // A count outside 1 to 32767 falls back to 100, and a negative delta below to 0.001, the
        // same values used when the attributes are absent.
        calc_.maxIterations = it >= 1 && it <= 32767 ? it : 100;
        double d = x.AttrNum("iterateDelta", 0.001);
        calc_.maxChange = d >= 0 ? d : 0.001;
        x.Skip();
      } else x.Skip();
    });
  }

  void ReadStrings(const std::string& part) {
    Xml x(part, zip_.at(part));
    Root(x);
    Children(x, [&](Xml& x) {
      if (x.Name() != u"si") { x.Skip(); return; }
      // Cells refer to these texts by position, so an item without text still adds an empty
      // string.
      strings_.push_back(RichText(x));
    });
  }

  // The text of an <si> or <is>: its <t> and the <t> of its runs, not the phonetic parts.
  static std::string RichText(Xml& x) {
    // Runs are joined in order and their fonts dropped: runs of "Net " and "total" give "Net
    // total".
    std::string out;
    Children(x, [&](Xml& x) {
      if (x.Name() == u"t") out += x.Text();
      else if (x.Name() == u"r") Children(x, [&](Xml& x) {
        if (x.Name() == u"t") out += x.Text();
        else x.Skip();
      });
      else x.Skip();
    });
    return out;
  }

  // Shared formulas met so far: si -> the master's text at (row, col).
  using SharedFormulas = std::map<int, std::pair<std::string, std::pair<int, int>>>;

  // Elements are handled in the order the file has them. The format puts sheetFormatPr and cols
  // before sheetData, and the rows count on that: heights are compared with the default height,
  // and cell formats with the inherited ones.
  void ReadSheet(int index, const std::string& part, const std::string& bytes) {
    SheetData& s = book_.Data(index);
    Xml x(part, bytes);
    Root(x);
    if (x.Name() != u"worksheet") throw FileError("The sheet \"" + s.name + "\" is not a worksheet.");
    // Made anew for each sheet, because the ids of shared formulas are counted per sheet.
    SharedFormulas sharedMasters;
    std::string drawingId;
    Children(x, [&](Xml& x) {
      auto n = x.Name();
      if (n == u"sheetData") ReadRows(index, s, x, sharedMasters);
      else if (n == u"cols") ReadColumns(s, x);
      else if (n == u"sheetViews") ReadSheetViews(index, s, x);
      else if (n == u"sheetFormatPr") ReadDefaultRowHeight(s, x);
      else if (n == u"mergeCells") ReadMerges(s, x);
      else if (n == u"sheetProtection") {
        // The element alone does not protect a sheet; its sheet switch must be on. The attributes
        // are kept as written in either case.
        if (x.AttrBool("sheet", false)) protectedSheets_.push_back(index);
        for (const QXmlStreamAttribute& a : x.R().attributes()) s.protectionAsRead.emplace_back(S(a.qualifiedName()), S(a.value()));
        x.Skip();
      }
      else if (n == u"dataValidations") ReadValidations(s, x);
      else if (n == u"hyperlinks") ReadHyperlinks(s, x, part);
      else if (n == u"printOptions" || n == u"pageMargins" || n == u"pageSetup" || n == u"headerFooter") ReadPageSetup(index, x);
      else if (n == u"drawing") {
        drawingId = S(x.AttrNs("http://schemas.openxmlformats.org/officeDocument/2006/relationships", "id"));
        x.Skip();
      } else x.Skip();
    });
    // Another program's shapes and charts; a workbook of ours holds its objects exactly in its own part.
    if (!drawingId.empty() && !zip_.count(kOwnPart)) ReadDrawing(index, s, part, drawingId);
  }

  // sheetData: the rows, each with its height, format and cells.
  void ReadRows(int index, SheetData& s, Xml& x, SharedFormulas& sharedMasters) {
    // A row without a number follows the one before it: after row 7 comes row 8. Cells within a
    // row work the same way through nextCol.
    int nextRow = 1;
    Children(x, [&](Xml& x) {
      if (x.Name() != u"row") { x.Skip(); return; }
      int r = nextRow;
      if (x.Has("r")) {
        bool ok;
        long long v = x.Attr("r").toLongLong(&ok);
        if (!ok || v < 1) throw FileError("A row number of sheet \"" + s.name + "\" cannot be read.");
        // Compared while still a 64-bit number, so a huge row number is refused before it could be
        // cut down to an int.
        if (v > kMaxRow) throw FileError("Sheet \"" + s.name + "\" has cells beyond row 16384; the workbook is not loaded.");
        r = static_cast<int>(v);
      }
      // Catches what the test above cannot: a row without a number that follows the last permitted
      // one.
      if (r > kMaxRow) throw FileError("Sheet \"" + s.name + "\" has cells beyond row 16384; the workbook is not loaded.");
      nextRow = r + 1;
      // A row's height, custom or as another program fitted it to its text.
      if (x.Has("ht") || x.AttrBool("hidden", false)) {
        double ht = x.AttrBool("hidden", false) ? 0 : x.AttrNum("ht", Book::kDefaultRowHeight / 20.0);
        // Points to twips, rounded: 15.75 gives 315. A hidden row is stored as height 0.
        int twips = std::clamp(static_cast<int>(ht * 20 + 0.5), 0, 8192);
        // Stored just when it differs from the sheet's default, where 0 in defaultRowHeight stands
        // for the built-in height.
        if (twips != (s.defaultRowHeight ? s.defaultRowHeight : Book::kDefaultRowHeight)) s.rowHeights[r] = twips;
      }
      // A row's style counts only with customFormat set. It is stored before the cells are read,
      // so that they are compared with it.
      if (x.AttrBool("customFormat", false)) if (auto f = Style(x.AttrInt("s", 0))) s.rowFormats[r] = f;
      int nextCol = 1;
      Children(x, [&](Xml& x) {
        if (x.Name() != u"c") { x.Skip(); return; }
        ReadCell(index, s, x, r, nextCol, sharedMasters);
      });
    });
  }

  // cols: widths and formats of runs of columns.
  void ReadColumns(SheetData& s, Xml& x) {
    Children(x, [&](Xml& x) {
      if (x.Name() == u"col") {
        int c1 = x.AttrInt("min", 0), c2 = x.AttrInt("max", 0);
        if (c1 < 1 || c2 < c1) throw FileError("A column entry of sheet \"" + s.name + "\" cannot be read.");
        if (c1 > kMaxCol) { x.Skip(); return; }  // formats reaching to the end of a wider grid
        c2 = std::min(c2, kMaxCol);
        bool custom = x.AttrBool("customWidth", false) || x.AttrBool("hidden", false);
        // Widths are in 1/256 of a character: 8.5 gives 2176. The limit is 255 characters, and a
        // hidden column gets 0.
        int width = x.AttrBool("hidden", false) ? 0 : std::clamp(static_cast<int>(x.AttrNum("width", 10) * 256 + 0.5), 0, 255 * 256);
        FormatPtr f = Style(x.AttrInt("style", 0));
        // A run over every remaining column of another program's grid only matters up to our last.
        for (int c = c1; c <= c2; ++c) {
          if (custom) s.colWidths[c] = width;
          if (f) s.colFormats[c] = f;
        }
      }
      x.Skip();
    });
  }

  // sheetViews: what the active sheet shows, and each sheet's scroll and selection.
  void ReadSheetViews(int index, SheetData& s, Xml& x) {
    Children(x, [&](Xml& x) {
      if (x.Name() != u"sheetView") { x.Skip(); return; }
      ViewSettings& v = book_.View();
      // activeTab_ is known by now, as the workbook part is read before the sheets. It stays -1
      // when the workbook has no view, and then the first sheet supplies the settings.
      if (index == activeTab_ || (activeTab_ < 0 && index == 0) || x.AttrBool("tabSelected", false)) {
        v.showGridLines = x.AttrBool("showGridLines", true);
        bool headers = x.AttrBool("showRowColHeaders", true);
        v.showColHeading = v.showRowHeading = headers;
        v.showFormulas = x.AttrBool("showFormulas", false);
        int z = x.AttrInt("zoomScale", 100);
        // A zoom outside 25 to 400 leaves the scale as it was.
        if (z >= 25 && z <= 400) v.scale = z;
      }
      if (int r, c; x.Has("topLeftCell") && ParseCellRef(S(x.Attr("topLeftCell")), r, c)) { s.topRow = r; s.leftCol = c; }
      Children(x, [&](Xml& x) {
        if (x.Name() == u"selection" && x.Has("activeCell")) {
          int r, c;
          // The active cell alone is the selection until the list below proves usable.
          if (ParseCellRef(S(x.Attr("activeCell")), r, c)) { s.row = r; s.col = c; s.selection = {Range{r, c, r, c}}; }
          std::vector<Range> sel;
          for (auto part : x.Attr("sqref").split(u' ', Qt::SkipEmptyParts)) {
            Range rg;
            if (ParseRangeText(S(part), rg)) sel.push_back(rg);
          }
          // The listed ranges replace it only if the first one holds the active cell. With B2
          // active, "A1:C3 E5" is taken, while "E5 A1:C3" leaves B2 selected alone.
          if (!sel.empty() && sel[0].Contains(s.row, s.col)) s.selection = sel;
        }
        x.Skip();
      });
    });
  }

  void ReadDefaultRowHeight(SheetData& s, Xml& x) {
    const int twips = std::clamp(static_cast<int>(x.AttrNum("defaultRowHeight", Book::kDefaultRowHeight / 20.0) * 20 + 0.5), 20, 8192);
    // 0 means the built-in height. ReadRows reads the field that way when it decides which heights
    // to store.
    s.defaultRowHeight = twips == Book::kDefaultRowHeight ? 0 : twips;
    x.Skip();
  }

  // mergeCells: blocks of more than one cell.
  void ReadMerges(SheetData& s, Xml& x) {
    Children(x, [&](Xml& x) {
      Range m;
      if (x.Name() == u"mergeCell" && ParseRangeText(S(x.Attr("ref")), m) && (m.r1 != m.r2 || m.c1 != m.c2)) s.merges.push_back(m);
      x.Skip();
    });
  }

  // dataValidations: the custom rules, one for every cell of their ranges.
  void ReadValidations(SheetData& s, Xml& x) {
    Children(x, [&](Xml& x) {
      if (x.Name() != u"dataValidation") { x.Skip(); return; }
      // The attributes must be taken here, because the walk over the children below leaves the
      // start element behind.
      std::string sqref = S(x.Attr("sqref"));
      std::string message = S(x.Attr("error"));
      bool custom = x.Attr("type") == u"custom";
      std::string formula;
      Children(x, [&](Xml& x) {
        if (x.Name() == u"formula1") formula = x.Text();
        else x.Skip();
      });
      // Returning without Skip is right at this point: Children has already reached the end of the
      // rule.
      if (!custom || formula.empty()) return;  // list and range rules are not ours
      for (auto part : Q(sqref).split(u' ', Qt::SkipEmptyParts)) {
        Range rg;
        // A range that cannot be read is passed over and the others still get the rule.
        if (!ParseRangeText(S(part), rg)) continue;
        // The rule is written for the range's top left cell.
        ParseResult p = ParseFormula(formula, rg.r1, rg.c1, book_.Names());
        if (!p.formula) continue;
        // The cells of a range share one parsed formula; the message is stored with each of them.
        for (int r = rg.r1; r <= rg.r2; ++r)
          for (int c = rg.c1; c <= rg.c2; ++c) s.validations[{r, c}] = ValidationRule{p.formula, message};
      }
    });
  }

  // hyperlinks: each with its cells and its address outside the workbook or
  // its place in it; one we cannot place is left out.
  void ReadHyperlinks(SheetData& s, Xml& x, const std::string& part) {
    // Addresses outside the workbook are in the sheet's relations, so only external ones are asked
    // for, as written. A link to a place in the workbook has a location and needs no relation.
    const auto targets = ReadRels(zip_, part, true);
    Children(x, [&](Xml& x) {
      if (x.Name() == u"hyperlink") {
        SheetData::Hyperlink h;
        const std::string id = S(x.AttrNs(kNsRel, "id"));
        auto target = targets.find(id);
        if (target != targets.end()) h.target = target->second;
        h.location = S(x.Attr("location"));
        h.display = S(x.Attr("display"));
        h.tooltip = S(x.Attr("tooltip"));
        // Needs a readable range and at least one of target and location; otherwise the link is
        // dropped.
        if (ParseRangeText(S(x.Attr("ref")), h.ref) && (!h.target.empty() || !h.location.empty())) s.hyperlinks.push_back(std::move(h));
      }
      x.Skip();
    });
  }

  // printOptions, pageMargins, pageSetup and headerFooter: the workbook's page
  // set-up, taken from the first sheet.
  void ReadPageSetup(int index, Xml& x) {
    PageSetup& p = book_.Page();
    auto n = x.Name();
    if (n == u"headerFooter") {
      std::string header, footer;
      // The children are read for every sheet, as the cursor has to move past them, but only the
      // first sheet's texts are stored.
      Children(x, [&](Xml& x) {
        if (x.Name() == u"oddHeader") header = HeaderFooterFromFile(x.Text());
        else if (x.Name() == u"oddFooter") footer = HeaderFooterFromFile(x.Text());
        else x.Skip();
      });
      if (index == 0) { p.header = header; p.footer = footer; }
      // Leaves without the final Skip, since Children has already consumed this element.
      return;
    }
    if (index == 0) {
      if (n == u"printOptions") {
        p.gridlines = x.AttrBool("gridLines", false);
        p.headings = x.AttrBool("headings", false);
        p.centerHorizontally = x.AttrBool("horizontalCentered", false);
        p.centerVertically = x.AttrBool("verticalCentered", false);
      } else if (n == u"pageMargins") {
        // The margin in force is the fallback, so an attribute that is absent or unreadable
        // changes nothing.
        p.leftMargin = x.AttrNum("left", p.leftMargin);
        p.rightMargin = x.AttrNum("right", p.rightMargin);
        p.topMargin = x.AttrNum("top", p.topMargin);
        p.bottomMargin = x.AttrNum("bottom", p.bottomMargin);
        p.headerMargin = x.AttrNum("header", p.headerMargin);
        p.footerMargin = x.AttrNum("footer", p.footerMargin);
      } else {
        p.landscape = x.Attr("orientation") == u"landscape";
        int sc = x.AttrInt("scale", 100);
        if (sc >= 10 && sc <= 400) p.scale = sc;
        p.leftToRight = x.Attr("pageOrder") == u"overThenDown";
      }
    }
    x.Skip();
  }

  // The drawing part the sheet's relation names, with its shapes and charts.
  void ReadDrawing(int index, SheetData& s, const std::string& part, const std::string& drawingId) {
    // drawingId is a relation id of the sheet. The drawing may refer to further parts, so the
    // reader below gets two lookups: one for a part's bytes and one for a part's own relations.
    auto rels = ReadRels(zip_, part);
    auto it = rels.find(drawingId);
    if (it == rels.end() || !zip_.count(it->second)) throw FileError("The drawing of sheet \"" + s.name + "\" is missing.");
    auto partAt = [this](const std::string& path) { return PartAt(path); };
    auto relsOf = [this](const std::string& of) { return ReadRels(zip_, of); };
    s.objects = ReadDrawingPart(book_, index, it->second, zip_.at(it->second), partAt, relsOf);
  }

  // Checks a style number before use, so that null from here has one meaning: inherit the format.
  FormatPtr Style(int index) {
    if (!styles_.Valid(index)) throw FileError("A cell refers to a style the workbook does not hold.");
    return styles_.Format(index);
  }

  void ReadCell(int sheetIndex, SheetData& s, Xml& x, int row, int& nextCol,
                SharedFormulas& shared) {
    // Without a reference the cell follows the one before it, starting at column 1 of the row.
    int r = row, c = nextCol;
    if (x.Has("r")) {
      std::string ref = S(x.Attr("r"));
      // Tested before the reference is parsed, so that a cell outside our grid gets a message
      // about size and not one about an unreadable reference.
      if (BeyondSheet(ref)) throw FileError("Sheet \"" + s.name + "\" has a cell (" + ref + ") beyond row 16384 or column IV; the workbook is not loaded.");
      if (!ParseCellRef(ref, r, c)) throw FileError("The cell reference \"" + ref + "\" cannot be read.");
    }
    if (c > kMaxCol) throw FileError("Sheet \"" + s.name + "\" has cells beyond column IV; the workbook is not loaded.");
    // Follows the cell's actual column: after D5, a cell without a reference is E5.
    nextCol = c + 1;
    std::string type = x.Has("t") ? S(x.Attr("t")) : "n";
    FormatPtr format = Style(x.AttrInt("s", 0));
    std::string v, f, inl;
    bool hasV = false, hasF = false;
    std::string ft, si, fref;
    Children(x, [&](Xml& x) {
      if (x.Name() == u"v") { v = x.Text(); hasV = true; }
      else if (x.Name() == u"f") {
        // The attributes come first, as reading the formula text moves the cursor on.
        ft = S(x.Attr("t")); si = S(x.Attr("si")); fref = S(x.Attr("ref"));
        f = x.Text();
        hasF = true;
      } else if (x.Name() == u"is") { inl = RichText(x); hasV = true; }
      else x.Skip();
    });
    // An empty number (as some writers put for a formula never calculated) is no value.
    if (hasV && v.empty() && (type == "n" || type == "b" || type == "e")) hasV = false;
    Value val;
    if (hasV) {
      if (type == "s") {
        bool ok;
        int i = Q(v).trimmed().toInt(&ok);
        // The position is checked against the strings read so far, so a workbook without shared
        // strings fails here at its first such cell.
        if (!ok || i < 0 || i >= static_cast<int>(strings_.size())) throw FileError("A cell of sheet \"" + s.name + "\" refers to a missing shared string.");
        val = Value::Str(strings_[i]);
      } else if (type == "inlineStr") val = Value::Str(inl);
      else if (type == "str") val = Value::Str(v);
      else if (type == "b") val = Value::Bool(v == "1" || v == "true" || v == "TRUE");
      else if (type == "e") {
        ErrorValue e;
        // An error text we do not know is shown as #N/A.
        val = ParseError(v, e) ? Value::Err(e) : Value::Err(ErrorValue::NA);
      } else {
        double d;
        if (!ParseNumber(v, d)) throw FileError("The number \"" + v + "\" in sheet \"" + s.name + "\" cannot be read.");
        val = Value::Num(d);
      }
      if (val.IsText() && val.text.size() > kMaxTextLength) throw FileError("A text in sheet \"" + s.name + "\" is longer than 32767 characters.");
    }
    if (hasF && ft == "shared") {
      bool ok;
      int id = Q(si).toInt(&ok);
      if (!ok) throw FileError("A shared formula of sheet \"" + s.name + "\" cannot be read.");
      // The cell that carries the text becomes the master for its id. Later cells have the id but
      // no text, and get theirs by shifting: "A1*2" written at C1 becomes "A3*2" at C3.
      if (!f.empty()) shared[id] = {f, {r, c}};
      else {
        auto it = shared.find(id);
        if (it == shared.end()) throw FileError("A shared formula of sheet \"" + s.name + "\" has no first cell.");
        f = ShiftFormula(it->second.first, it->second.second.first, it->second.second.second, r, c);
      }
    }
    if (hasF && ft == "array") {
      // The cell must not join the pending formulas, and val is emptied below so that the cached
      // value does not overwrite the #NAME? that KeepArrayFormula has just stored. The cell's
      // format is still applied.
      hasF = false;
      if (!f.empty()) KeepArrayFormula(s, r, c, f, fref, hasV ? type : "", hasV ? v : "");
      val = Value();
    }
    if (hasF && !f.empty()) {
      // Only queued here, because the formula may use names or other sheets that are not read yet.
      formulas_.push_back({sheetIndex, r, c, f, val});
      // One formula without a cached value is enough for Run to recalculate the book when
      // calculation is automatic.
      if (!hasV) allCached_ = false;
    } else if (!val.IsEmpty()) {
      s.At(r, c).value = std::move(val);
    }
    // Stored only where it differs from what the cell would inherit, so a cell that looks like its
    // surroundings carries no format of its own.
    if (format && format != s.InheritedFormat(r, c)) s.At(r, c).format = std::move(format);
  }

  // An array formula is kept as written, over the block its ref names. Its
  // cell says #NAME? like any kept formula; what the file cached is written
  // back with it.
  void KeepArrayFormula(SheetData& s, int r, int c, const std::string& f, const std::string& ref, const std::string& cachedType,
                        const std::string& cachedValue) {
    // One cell unless ref says more. The block must start at the cell holding the formula: "C2:C5"
    // is accepted at C2 and kept as 4 rows by 1 column.
    Range block{r, c, r, c};
    if (!ref.empty() && (!ParseRangeText(ref, block) || block.r1 != r || block.c1 != c))
      throw FileError("The array formula of cell " + CellName(r, c) + " in sheet \"" + s.name + "\" cannot be read.");
    s.At(r, c).value = Value::Err(ErrorValue::Name);
    s.keptFormulas[{r, c}] = KeptArrayFormula(f, {block.r2 - block.r1 + 1, block.c2 - block.c1 + 1, cachedType, cachedValue});
    keptAny_ = true;
  }

  // The text of a shared formula for another cell of its range: parsed at its
  // first cell and written for the new one (relative references move along).
  std::string ShiftFormula(const std::string& text, int r0, int c0, int r, int c) {
    // The text is parsed at the first cell, so relative references are understood from there, and
    // written out again from the new position.
    ParseResult p = ParseFormula(text, r0, c0, book_.Names());
    if (!p.formula) return {};  // kept only at its first cell
    auto moved = Relocate(p.formula, r, c);
    return FormulaText(*moved, r, c, book_.Names());
  }

  void ApplyFormula(const PendingFormula& f) {
    SheetData& s = book_.Data(f.sheet);
    // Functions of newer programs are prefixed in the file.
    const std::string text = KeptFormulaShownText(f.text);
    ParseResult p = ParseFormula(text, f.row, f.col, book_.Names());
    bool unknownFunction = false;
    if (p.formula)
      for (const Node& n : p.formula->nodes)
        if (n.kind == NodeKind::Func && n.fn == static_cast<uint16_t>(Fn::Unknown)) unknownFunction = true;
    if (!p.formula || unknownFunction) {
      // A formula we cannot compute is kept as text for writing back. What
      // the file cached is not shown: it would stand as a constant that never
      // follows its cells. The cell says #NAME?, and so does every formula
      // over it after the recalculation below.
      s.At(f.row, f.col).value = Value::Err(ErrorValue::Name);
      // Keeps the file's own text and not the shown one, so the prefixes of newer functions
      // survive the next save.
      s.keptFormulas[{f.row, f.col}] = f.text;
      keptAny_ = true;
      return;
    }
    // SetFormulaRC works on the active sheet, hence the switch; Run chooses the tab to show
    // afterwards.
    book_.SetSheet(f.sheet + 1);
    book_.SetFormulaRC(f.row, f.col, "=" + text);  // protection is set after the formulas
    // The cached value is put in after the formula is set. Without one the cell holds 0 until it
    // is calculated.
    if (Cell* cell = s.Find(f.row, f.col); cell && cell->formula) cell->value = f.cached.IsEmpty() ? Value::Num(0) : f.cached;
    // A volatile formula's cached value is out of date by nature, so its presence asks for a
    // recalculation.
    if (p.formula->isVolatile) needsRecalc_ = true;
  }

  void ApplyName(const NameEntry& n) {
    std::string text = n.text;
    if (n.name == "_xlnm.Print_Area" || n.name == "_xlnm.Print_Titles") {
      // Print ranges belong to one sheet, so an entry without a valid sheet position is ignored.
      if (n.localSheet < 0 || n.localSheet >= static_cast<int>(sheets_.size())) return;
      SheetData& s = book_.Data(n.localSheet);
      // "'Sheet'!$A$1:$D$9" or, for titles, "'Sheet'!$A:$A,'Sheet'!$1:$1" (first part used)
      std::string first = text.substr(0, text.find(','));
      // Cuts off the sheet name: "'Plan'!$A$1:$D$9" leaves "$A$1:$D$9". The sheet itself is
      // already known from localSheet.
      size_t bang = first.rfind('!');
      Range r;
      if (!ParseRangeText(bang == std::string::npos ? first : first.substr(bang + 1), r)) return;
      if (n.name == "_xlnm.Print_Area") s.printArea = r;
      else s.printTitles = r;
      return;
    }
    // Other names with this prefix are reserved by the file format and do not become names of the
    // book.
    if (n.name.starts_with("_xlnm.")) return;
    // A name we cannot read is left out.
    if (n.localSheet < 0) book_.SetDefinedName(n.name, text);
    else if (n.localSheet < static_cast<int>(sheets_.size())) book_.SetLocalName(n.localSheet, n.name, text);
  }

  // The sheet formats (before the cells) or the view switches (after the sheets' own views).
  void ReadOwnPart(const std::string& bytes, bool view) {
    // The part is parsed anew in each pass, and view selects which of its elements are used; the
    // others are skipped.
    Xml x(kOwnPart, bytes);
    Root(x);
    Children(x, [&](Xml& x) {
      if (x.Name() == u"view" && view) {
        ViewSettings& v = book_.View();
        v.allowSelections = x.AttrBool("allowSelections", true);
        v.allowFillRange = x.AttrBool("allowFillRange", true);
        v.allowMoveRange = x.AttrBool("allowMoveRange", true);
        v.allowResize = x.AttrBool("allowResize", true);
        v.allowFormulas = x.AttrBool("allowFormulas", true);
        v.allowInCellEditing = x.AttrBool("allowInCellEditing", true);
        v.showEditBar = x.AttrBool("showEditBar", true);
        v.showTypeMarkers = x.AttrBool("showTypeMarkers", false);
        // The fallback is the value the sheet view set, not a constant.
        v.showColHeading = x.AttrBool("showColHeading", v.showColHeading);
        v.showRowHeading = x.AttrBool("showRowHeading", v.showRowHeading);
        // A setting with three states; a number outside 0 to 2 gives the fallback.
        auto tri = [&](const char* n, int fallback) { int i = x.AttrInt(n, fallback); return i >= 0 && i <= 2 ? i : fallback; };
        v.showSelections = tri("showSelections", 2);
        v.showHScrollBar = tri("showHScrollBar", 2);
        v.showVScrollBar = tri("showVScrollBar", 2);
      } else if (x.Name() == u"sheet" && !view) {
        int i = x.AttrInt("index", -1);
        if (i >= 0 && i < book_.NumSheets() && x.Has("style")) book_.Data(i).sheetFormat = Style(x.AttrInt("style", 0));
        Children(x, [&](Xml& x) {
          if (x.Name() == u"object" && i >= 0 && i < book_.NumSheets()) book_.Data(i).objects.push_back(ReadObject(x));
          x.Skip();
        });
        // Children has consumed the sheet element, so the Skip at the end must not run for it.
        return;
      }
      x.Skip();
    });
  }

  static DrawingObject ReadObject(Xml& x) {
    DrawingObject o;
    int type = x.AttrInt("type", 0);
    if (!IsObjectType(type)) throw FileError("A drawing object of the workbook has an unknown type.");
    o.type = static_cast<ObjectType>(type);
    // An absent attribute gives the fallback, but one that is present must be a whole number
    // within its limits, or the load ends. The limits also make the narrowing casts below
    // lossless.
    auto num = [&](const char* n, long long lo, long long hi, long long fallback) {
      bool ok;
      long long v = x.Attr(n).toLongLong(&ok);
      if (!x.Has(n)) return fallback;
      if (!ok || v < lo || v > hi) throw FileError("A drawing object of the workbook cannot be read.");
      return v;
    };
    // The product is 134217728, which fits the 32-bit fields.
    const long long kFar = 16384LL * 8192;  // twips: far beyond the last row and column
    o.x = static_cast<int32_t>(num("x", 0, kFar, 0));
    o.y = static_cast<int32_t>(num("y", 0, kFar, 0));
    o.width = static_cast<int32_t>(num("width", 0, kFar, 0));
    o.height = static_cast<int32_t>(num("height", 0, kFar, 0));
    o.name = S(x.Attr("name"));
    o.lineStyle = static_cast<int16_t>(num("lineStyle", 0, 5, 1));
    o.lineColor = static_cast<uint32_t>(num("lineColor", 0, 0xFFFFFF, 0));
    o.lineWeight = static_cast<int16_t>(num("lineWeight", 0, 32767, 15));
    o.pattern = static_cast<int16_t>(num("pattern", 0, kPatternLast, 1));
    o.patternFg = static_cast<uint32_t>(num("patternFg", 0, 0xFFFFFF, 0xFFFFFF));
    o.patternBg = static_cast<uint32_t>(num("patternBg", 0, 0xFFFFFF, 0xFFFFFF));
    o.lineFlipped = x.AttrBool("flipped", false);
    // Points are "x,y" pairs separated by spaces: "0,0 120,40" gives two. A malformed pair ends
    // the load and is not dropped, as that would change the shape.
    for (auto pt : x.Attr("points").split(u' ', Qt::SkipEmptyParts)) {
      auto xy = pt.split(u',');
      bool a, b;
      if (xy.size() != 2) throw FileError("A polygon of the workbook cannot be read.");
      int px = xy[0].toInt(&a), py = xy[1].toInt(&b);
      if (!a || !b) throw FileError("A polygon of the workbook cannot be read.");
      o.points.emplace_back(px, py);
    }
    o.caption = S(x.Attr("caption"));
    o.linkedCell = S(x.Attr("linkedCell"));
    o.itemRange = S(x.Attr("itemRange"));
    o.sourceRange = S(x.Attr("sourceRange"));
    return o;
  }

  Book& book_;
  // The unpacked parts by path. Xml objects read directly from these strings, so the map must not
  // change during a load.
  std::map<std::string, std::string> zip_;
  std::vector<SheetEntry> sheets_;
  std::vector<NameEntry> names_;
  std::vector<std::string> strings_;
  std::vector<PendingFormula> formulas_;
  Styles styles_;
  CalcSettings calc_;
  // From 0 as in the file; -1 while no workbook view has been read.
  int activeTab_ = -1;
  bool sawView_ = false;
  bool showTabs_ = true;
  bool date1904_ = false;
  // Gathered while cells and formulas are read, and weighed together at the end of Run. keptAny_
  // forces a recalculation in manual mode too.
  bool allCached_ = true, needsRecalc_ = false, keptAny_ = false;
  std::vector<int> protectedSheets_;  // the sheets the file protects, from 0
};

}  // namespace

// Fills the given book directly as it reads, so a FileError can leave it partly filled.
void ReadXlsx(Book& book, std::string_view bytes) {
  Reader(book, bytes).Run();
}

}  // namespace qbx::spreadsheet::files
