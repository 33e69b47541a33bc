// Formats of the selection: number format, font, alignment, borders,
// pattern, protection, validation rules, row heights and column widths.
#include <map>

#include "spreadsheet/core/book.h"
#include "spreadsheet/core/sheet_data.h"

namespace qbx::spreadsheet {

namespace {

using Modify = std::function<void(CellFormat&)>;

// Runs one change over shared formats without touching the originals. Each source format is copied
// and changed once, then found again by its address, so a thousand cells that share one format
// still share one format afterwards. It holds the change only by reference, so the function passed
// in must outlive it.
struct Memo {
  const Modify& modify;
  std::map<const CellFormat*, FormatPtr> done;
  FormatPtr Apply(const FormatPtr& from) {
    auto it = done.find(from.get());
    if (it != done.end()) return it->second;
    auto f = std::make_shared<CellFormat>(*from);
    modify(*f);
    FormatPtr out = f;
    done[from.get()] = out;
    return out;
  }
  // Applies the change to a copy and compares the result by value. The copy stays in the memo, so
  // a later Apply for the same source reuses it.
  bool Changes(const FormatPtr& from) { return !SameFormat(*Apply(from), *from); }
};

// True when modify changes one of the formats the cells of the range show:
// their own, their rows', their columns' or the sheet's.
bool ChangesAny(const SheetData& s, const Range& r, const FormatPtr& base, Memo& memo) {
  // Cells, rows and columns without a format fall back on the base, so it is tested first. When it
  // changes, the maps need no walk.
  if (memo.Changes(base)) return true;
  // Starting at lower_bound visits only rows that have a stored format, so a range of a whole
  // column costs no more than its entries.
  for (auto it = s.rowFormats.lower_bound(r.r1); it != s.rowFormats.end() && it->first <= r.r2; ++it)
    if (memo.Changes(it->second)) return true;
  for (auto it = s.colFormats.lower_bound(r.c1); it != s.colFormats.end() && it->first <= r.c2; ++it)
    if (memo.Changes(it->second)) return true;
  for (int c = r.c1; c <= r.c2; ++c) {
    // Columns are indexed directly by their number, and each holds a map of cells keyed by row.
    const auto& m = s.cols[c];
    for (auto it = m.lower_bound(r.r1); it != m.end() && it->first <= r.r2; ++it)
      if (it->second.format && memo.Changes(it->second.format)) return true;
  }
  return false;
}

}  // namespace

// A position that CheckCell refuses reads as the default format instead of failing, so the getters
// below need no error path.
const CellFormat& Book::FormatRC(int row, int col) const {
  if (CheckCell(row, col)) return *DefaultFormat();
  return Active().FormatAt(row, col);
}

// Applies a change to the formats of a range. Whole rows, whole columns and
// the whole sheet change the row, column or sheet level format, so they never
// make a record per cell.
int Book::SetAreaFormat(SheetData& s, const Range& r, const std::function<void(CellFormat&)>& modify) {
  // One memo serves both the test and the changes, so formats copied by ChangesAny are used again
  // below.
  Memo memo{modify, {}};
  bool wholeCols = r.r1 == 1 && r.r2 == kMaxRow;
  bool wholeRows = r.c1 == 1 && r.c2 == kMaxCol;
  const FormatPtr base = s.sheetFormat ? s.sheetFormat : DefaultFormat();
  // A change that leaves every format as it was stores nothing: the workbook
  // stays as it is, unmodified.
  if (!ChangesAny(s, r, base, memo)) return kOk;
  // Existing cells with their own format.
  for (int c = r.c1; c <= r.c2; ++c) {
    // This pass must come first. The branches below fill in only cells that still have no format,
    // so a cell changed here is not put through modify a second time.
    auto& m = s.cols[c];
    for (auto it = m.lower_bound(r.r1); it != m.end() && it->first <= r.r2; ++it) {
      if (it->second.format) it->second.format = memo.Apply(it->second.format);
    }
  }
  // When the whole sheet changes, each level is changed in place. Which level wins for a cell
  // stays the same, so no cell needs a format of its own.
  if (wholeCols && wholeRows) {
    for (auto& [k, f] : s.rowFormats) f = memo.Apply(f);
    for (auto& [k, f] : s.colFormats) f = memo.Apply(f);
    // Cells without their own format inherit the changed row, column or sheet format.
    s.sheetFormat = memo.Apply(base);
  } else if (wholeCols) {
    // Where a row format would win over the column format, give the cell its own.
    for (const auto& [row, rf] : s.rowFormats) {
      for (int c = r.c1; c <= r.c2; ++c) {
        Cell& cell = s.At(row, c);
        if (!cell.format) cell.format = memo.Apply(rf);
      }
    }
    for (int c = r.c1; c <= r.c2; ++c) {
      auto it = s.colFormats.find(c);
      // A column without a format starts from the sheet's, so its other attributes carry over into
      // the new column format.
      s.colFormats[c] = memo.Apply(it != s.colFormats.end() ? it->second : base);
    }
  } else if (wholeRows) {
    for (int row = r.r1; row <= r.r2; ++row) {
      auto it = s.rowFormats.find(row);
      if (it == s.rowFormats.end()) {
        // Columns with their own format: the row format would hide them.
        for (const auto& [c, cf] : s.colFormats) {
          Cell& cell = s.At(row, c);
          if (!cell.format) cell.format = memo.Apply(cf);
        }
        s.rowFormats[row] = memo.Apply(base);
      } else {
        // A row format that already exists was already winning over the column formats, so
        // changing it hides nothing new and no cells are needed.
        it->second = memo.Apply(it->second);
      }
    }
  } else {
    for (int c = r.c1; c <= r.c2; ++c) {
      for (int row = r.r1; row <= r.r2; ++row) {
        Cell& cell = s.At(row, c);
        // In a partial range each cell gets its own format, built from what it inherited. Making
        // B2:C3 bold in a sheet without formats gives four cells a pointer to the same bold copy.
        if (!cell.format) cell.format = memo.Apply(s.InheritedFormat(row, c));
      }
    }
  }
  modified_ = true;
  return kOk;
}

// Checks all selected ranges before changing the first, so a refusal leaves the whole selection as
// it was. The change runs before this returns, which lets the setters' lambdas refer to their own
// arguments.
template <class Fn>
int Book::ChangeFormats(Fn modify) {
  SheetData& s = Active();
  for (const Range& r : s.selection) {
    if (int rc = CheckWritableRange(s, r)) return rc;
  }
  std::function<void(CellFormat&)> m = modify;
  for (const Range& r : s.selection) SetAreaFormat(s, r, m);
  return kOk;
}

std::string Book::NumberFormat() const { return FormatRC(Row(), Col()).numberFormat; }

// The code is parsed before any cell is touched, so a bad one changes nothing. The text and its
// parsed form are stored together and must stay in step.
int Book::SetNumberFormat(std::string_view code) {
  std::string error;
  auto parsed = NumberFormat::Parse(code, &error);
  if (!parsed) return Fail(kBadNumberFormat, "\"" + std::string(code) + "\": " + error);
  std::string text(code);
  return ChangeFormats([&](CellFormat& f) { f.numberFormat = text; f.parsed = parsed; });
}

// The second section shows negatives in parentheses, and "_)" leaves the width of a parenthesis
// after positives so the digits line up: 1234.5 gives $1,234.50 and -1234.5 gives ($1,234.50).
int Book::FormatCurrency2() { return SetNumberFormat("$#,##0.00_);($#,##0.00)"); }
int Book::FormatPercent() { return SetNumberFormat("0%"); }
int Book::FormatFixed() { return SetNumberFormat("#,##0.00"); }
int Book::FormatFraction() { return SetNumberFormat("# ?/?"); }

// The size comes back in twips, while SetFont reads a positive size as points. To hand 240 back
// unchanged, pass -240.
void Book::GetFont(std::string& name, int16_t& size, bool& bold, bool& italic, bool& underline,
                   bool& strikeout, uint32_t& color, bool& outline, bool& shadow) const {
  const Font& f = FormatRC(Row(), Col()).font;
  name = f.name; size = f.twips; bold = f.bold; italic = f.italic; underline = f.underline;
  strikeout = f.strikeout; color = f.color; outline = f.outline; shadow = f.shadow;
}

// An empty name and a size of 0 keep what each cell has. The flags and the colour are written
// every time.
int Book::SetFont(const std::string& name, int16_t size, bool bold, bool italic, bool underline,
                  bool strikeout, uint32_t color, bool outline, bool shadow) {
  // Positive sizes are points and negative ones twips: 12 gives 240, and -210 gives 210, which is
  // 10.5 points. Working in int leaves room for the product before the limit is tested; the
  // largest accepted value, 8180, fits the int16_t field.
  int twips = size > 0 ? size * 20 : -static_cast<int>(size);
  if (twips > 409 * 20) return Fail(kBadArgument, "Font sizes go up to 409 points.");
  return ChangeFormats([&](CellFormat& f) {
    if (!name.empty()) f.font.name = name;
    if (twips > 0) f.font.twips = static_cast<int16_t>(twips);
    f.font.bold = bold; f.font.italic = italic; f.font.underline = underline; f.font.strikeout = strikeout;
    f.font.color = color & 0xFFFFFF; f.font.outline = outline; f.font.shadow = shadow;
  });
}

void Book::GetAlignment(int16_t& horizontal, bool& wrap, int16_t& vertical, int16_t& orientation) const {
  const CellFormat& f = FormatRC(Row(), Col());
  horizontal = f.hAlign; wrap = f.wrap; vertical = f.vAlign; orientation = f.orientation;
}

int Book::SetAlignment(int16_t horizontal, bool wrap, int16_t vertical, int16_t orientation) {
  if (horizontal < kAlignGeneral || horizontal > kAlignCenterAcross || vertical < kVAlignTop || vertical > kVAlignBottom ||
      orientation < kOrientNone || orientation > kOrientClockwise)
    return Fail(kBadArgument, "Unknown alignment code.");
  return ChangeFormats([&](CellFormat& f) { f.hAlign = horizontal; f.wrap = wrap; f.vAlign = vertical; f.orientation = orientation; });
}

void Book::GetBorder(int16_t& left, int16_t& right, int16_t& top, int16_t& bottom, int16_t& shade,
                     uint32_t& leftColor, uint32_t& rightColor, uint32_t& topColor, uint32_t& bottomColor) const {
  const CellFormat& f = FormatRC(Row(), Col());
  // The side order is left, right, top, bottom, and SetBorder uses the same indexes.
  left = f.borderStyle[0]; right = f.borderStyle[1]; top = f.borderStyle[2]; bottom = f.borderStyle[3];
  shade = f.shade ? 1 : 0;
  leftColor = f.borderColor[0]; rightColor = f.borderColor[1]; topColor = f.borderColor[2]; bottomColor = f.borderColor[3];
}

// A style of -1 keeps that side as it is, and a negative shade keeps the shading. The outline
// depends on the edges of each range, so the ranges are walked here and not through ChangeFormats.
int Book::SetBorder(int16_t outline, int16_t left, int16_t right, int16_t top, int16_t bottom, int16_t shade,
                    uint32_t outlineColor, uint32_t leftColor, uint32_t rightColor, uint32_t topColor, uint32_t bottomColor) {
  for (int16_t st : {outline, left, right, top, bottom}) {
    if (st < -1 || st > kLineHair) return Fail(kBadArgument, "Unknown border line style.");
  }
  SheetData& s = Active();
  for (const Range& r : s.selection) if (int rc = CheckWritableRange(s, r)) return rc;
  // This value means that the colour stays. White is 0x00FFFFFF, so the two can't be confused.
  constexpr uint32_t kKeep = 0xFFFFFFFFu;
  int16_t styles[4] = {left, right, top, bottom};
  uint32_t colors[4] = {leftColor, rightColor, topColor, bottomColor};
  std::function<void(CellFormat&)> sides = [&](CellFormat& f) {
    for (int i = 0; i < 4; ++i) {
      // A side whose style is kept also keeps its colour, whatever colour was passed.
      if (styles[i] >= 0) { f.borderStyle[i] = styles[i]; if (colors[i] != kKeep) f.borderColor[i] = colors[i] & 0xFFFFFF; }
    }
    if (shade >= 0) f.shade = shade != 0;
  };
  for (const Range& r : s.selection) {
    // The sides go first so that the outline wins on the outer edges. With left 1 and outline 2 on
    // B2:D4, column B ends with left style 2, and C and D with 1.
    SetAreaFormat(s, r, sides);
    if (outline < 0) continue;
    // The outline draws the outer edges of the range.
    auto edge = [&](int side) {
      // The side is captured by value because the function runs after edge has returned.
      return std::function<void(CellFormat&)>([&, side](CellFormat& f) {
        f.borderStyle[side] = outline;
        if (outlineColor != kKeep) f.borderColor[side] = outlineColor & 0xFFFFFF;
      });
    };
    // Each strip is a range of its own. For a selection of whole columns, the left and right
    // strips are still whole columns and change the column format.
    SetAreaFormat(s, Range{r.r1, r.c1, r.r2, r.c1}, edge(0));
    SetAreaFormat(s, Range{r.r1, r.c2, r.r2, r.c2}, edge(1));
    SetAreaFormat(s, Range{r.r1, r.c1, r.r1, r.c2}, edge(2));
    SetAreaFormat(s, Range{r.r2, r.c1, r.r2, r.c2}, edge(3));
  }
  return kOk;
}

void Book::GetPattern(int16_t& pattern, uint32_t& fg, uint32_t& bg) const {
  const CellFormat& f = FormatRC(Row(), Col());
  pattern = f.pattern; fg = f.patternFg; bg = f.patternBg;
}

int Book::SetPattern(int16_t pattern, uint32_t fg, uint32_t bg) {
  if (pattern < kPatternNone || pattern > kPatternLast) return Fail(kBadArgument, "Unknown pattern code.");
  return ChangeFormats([&](CellFormat& f) { f.pattern = pattern; f.patternFg = fg & 0xFFFFFF; f.patternBg = bg & 0xFFFFFF; });
}

void Book::GetProtection(bool& locked, bool& hidden) const {
  const CellFormat& f = FormatRC(Row(), Col());
  locked = f.locked; hidden = f.hidden;
}

int Book::SetProtection(bool locked, bool hidden) {
  // Changing protection itself is allowed while protection is on only when
  // it is off: the usual rule of a protected sheet.
  if (ActiveSheetProtected()) return Fail(kLockedCell, "Turn protection off to change cell protection.");
  return ChangeFormats([&](CellFormat& f) { f.locked = locked; f.hidden = hidden; });
}

void Book::GetValidationRule(std::string& rule, std::string& message) const {
  rule.clear();
  message.clear();
  auto it = Active().validations.find({Row(), Col()});
  if (it == Active().validations.end()) return;
  // The text is written out as seen from the current cell.
  rule = FormulaText(*it->second.rule, Row(), Col(), Names());
  message = it->second.message;
}

// The leading equals sign is optional. An empty rule, or the sign alone, leaves the formula null
// and removes the rules from the selection.
int Book::SetValidationRule(std::string_view rule, std::string_view message) {
  SheetData& s = Active();
  if (!rule.empty() && rule[0] == '=') rule.remove_prefix(1);
  std::shared_ptr<const spreadsheet::Formula> f;
  if (!rule.empty()) {
    // The formula is parsed once, relative to the current cell, and then relocated for each target
    // cell.
    ParseResult p = ParseFormula(rule, Row(), Col(), Names());
    if (!p.formula) return Fail(p.code, p.message);
    f = p.formula;
  }
  for (const Range& r : s.selection) {
    // All ranges are measured before any rule changes. 1000 by 1000 cells pass, 1001 by 1000 do
    // not.
    if (static_cast<long long>(r.r2 - r.r1 + 1) * (r.c2 - r.c1 + 1) > 1'000'000)
      return Fail(kBadSelection, "Validation rules are set on at most a million cells at once.");
  }
  for (const Range& r : s.selection) {
    for (int row = r.r1; row <= r.r2; ++row) {
      for (int c = r.c1; c <= r.c2; ++c) {
        auto it = s.validations.find({row, c});
        if (!f) {
          if (it == s.validations.end()) continue;
          s.validations.erase(it);
        } else {
          auto moved = Relocate(f, row, c);
          // The same rule and message again changes nothing.
          if (it != s.validations.end() && it->second.message == message &&
              FormulaText(*it->second.rule, row, c, Names()) == FormulaText(*moved, row, c, Names()))
            continue;
          s.validations[{row, c}] = ValidationRule{std::move(moved), std::string(message)};
        }
        // Reached only when a rule was removed or stored, since the unchanged cases continue
        // above.
        modified_ = true;
      }
    }
  }
  return kOk;
}

// The row's own height comes first, even when it is 0, then the sheet's default unless that is 0,
// then the built-in one.
int Book::RowHeight(int row) const {
  const SheetData& s = Active();
  auto it = s.rowHeights.find(row);
  if (it != s.rowHeights.end()) return it->second;
  return s.defaultRowHeight ? s.defaultRowHeight : kDefaultRowHeight;
}

int Book::SetRowHeight(int r1, int r2, int height) {
  if (r1 < 1 || r2 > kMaxRow || r1 > r2 || height < 0 || height > 8192) return Fail(kBadArgument, "Row heights are 0 to 8192 twips.");
  for (int r = r1; r <= r2; ++r) {
    if (RowHeight(r) == height) continue;
    // Only heights that differ from the default are stored. With a sheet default of 300, setting
    // row 5 to 400 adds an entry and setting it back to 300 erases it.
    if (height == (Active().defaultRowHeight ? Active().defaultRowHeight : kDefaultRowHeight)) Active().rowHeights.erase(r);
    else Active().rowHeights[r] = height;
    modified_ = true;
  }
  return kOk;
}

int Book::ColWidth(int col) const {
  auto it = Active().colWidths.find(col);
  return it == Active().colWidths.end() ? kDefaultColWidth : it->second;
}

// Widths count 1/256 of a character, so 10 characters are 2560 and the limit is 65280. As with
// rows, the default width is kept by having no entry.
int Book::SetColWidth(int c1, int c2, int width) {
  if (c1 < 1 || c2 > kMaxCol || c1 > c2 || width < 0 || width > 255 * 256) return Fail(kBadArgument, "Column widths are 0 to 255 characters.");
  for (int c = c1; c <= c2; ++c) {
    if (ColWidth(c) == width) continue;
    if (width == kDefaultColWidth) Active().colWidths.erase(c);
    else Active().colWidths[c] = width;
    modified_ = true;
  }
  return kOk;
}

}  // namespace qbx::spreadsheet
