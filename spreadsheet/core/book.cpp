// The workbook: sheets, cells, selection, settings and result texts.
#include "spreadsheet/core/book.h"
#include "spreadsheet/core/kept_formula.h"
#include "spreadsheet/core/book_clip.h"

#include <algorithm>
#include <cmath>

#include "spreadsheet/core/evaluator.h"
#include "spreadsheet/core/recalculator.h"
#include "spreadsheet/core/sheet_data.h"

namespace qbx::spreadsheet {

namespace {

// The standard default indexed colours 8..63, as 0xRRGGBB.
constexpr uint32_t kDefaultPaletteRgb[56] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};

// Exchanges the red and blue bytes and leaves green in place: 0xFF6600 becomes 0x0066FF. Bits
// above the lower 24 are dropped.
uint32_t RgbToBgr(uint32_t rgb) {
  return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// A cell record may exist for its format alone; such a record does not count as content, which is
// what LastRow and LastCol rely on.
bool HasContent(const Cell& c) { return !c.value.IsEmpty() || c.formula; }

bool ValidName(const std::string& name) {
  if (name.empty() || name.size() > 255) return false;
  char f = name[0];
  if (!((f >= 'A' && f <= 'Z') || (f >= 'a' && f <= 'z') || f == '_')) return false;
  for (char c : name) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.')) return false;
  }
  if (CompareNoCase(name, "TRUE") == 0 || CompareNoCase(name, "FALSE") == 0) return false;
  // A name that reads as a range would be ambiguous in a formula, so AB12 is refused. ABC1 is
  // allowed, since ParseRangeText takes two column letters at most.
  Range r;
  return !ParseRangeText(name, r);
}

}  // namespace

// Whole columns are tested before whole rows, so a range over the whole sheet is written as
// columns. Expects r1 <= r2 and c1 <= c2, as the selection setters leave them.
std::string RangeText(const Range& r) {
  bool wholeCols = r.r1 == 1 && r.r2 == kMaxRow;
  bool wholeRows = r.c1 == 1 && r.c2 == kMaxCol;
  if (wholeCols) return ColumnName(r.c1) + ":" + ColumnName(r.c2);
  if (wholeRows) return std::to_string(r.r1) + ":" + std::to_string(r.r2);
  if (r.r1 == r.r2 && r.c1 == r.c2) return CellName(r.r1, r.c1);
  return CellName(r.r1, r.c1) + ":" + CellName(r.r2, r.c2);
}

// Drops dollar signs and blanks first, so "$D$5 : B3" gives B3:D5 with its corners put in order. A
// text without a colon must be a full cell: "C" is refused, "C:C" is a column. On failure out is
// left as it was.
bool ParseRangeText(std::string_view text, Range& out) {
  std::string t;
  for (char c : text) if (c != '$' && c != ' ') t += c;
  auto parsePart = [](std::string_view p, int& row, int& col) {
    // letters then digits; either may be missing (row 0 / col 0)
    size_t i = 0;
    col = 0;
    while (i < p.size() && ((p[i] >= 'A' && p[i] <= 'Z') || (p[i] >= 'a' && p[i] <= 'z'))) {
      // Letters count in base 26 with A as 1, and clearing bit 32 turns small letters into
      // capitals: "iv" gives 9 * 26 + 22 = 256.
      col = col * 26 + ((p[i] & ~32) - 'A' + 1);
      if (++i > 2) return false;
    }
    row = 0;
    size_t digits = 0;
    while (i < p.size() && p[i] >= '0' && p[i] <= '9') {
      row = row * 10 + (p[i] - '0');
      // Stopping after five digits keeps row far from overflowing before it is compared with
      // kMaxRow.
      if (++digits > 5) return false;
      ++i;
    }
    return i == p.size() && (col > 0 || row > 0) && col <= kMaxCol && row <= kMaxRow;
  };
  size_t colon = t.find(':');
  int r1, c1, r2, c2;
  if (colon == std::string::npos) {
    if (!parsePart(t, r1, c1) || r1 == 0 || c1 == 0) return false;
    out = Range{r1, c1, r1, c1};
    return true;
  }
  if (!parsePart(std::string_view(t).substr(0, colon), r1, c1) || !parsePart(std::string_view(t).substr(colon + 1), r2, c2)) return false;
  // Both ends must leave out the same part: "A:B" and "2:5" pass, "A:B5" does not. The part left
  // out is then stretched over the full sheet.
  if ((r1 == 0) != (r2 == 0) || (c1 == 0) != (c2 == 0)) return false;
  if (r1 == 0) { r1 = 1; r2 = kMaxRow; }
  if (c1 == 0) { c1 = 1; c2 = kMaxCol; }
  out = Range{std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2)};
  return true;
}


Book::Book() : recalc_(std::make_unique<Recalculator>(*this)) {
  auto s = std::make_unique<SheetData>();
  // Formulas, names and cell keys refer to a sheet by this id and not by its position, so they
  // stay right when sheets are inserted or deleted.
  s->id = nextSheetId_++;
  s->name = "Sheet1";
  sheets_.push_back(std::move(s));
  for (int i = 0; i < 56; ++i) palette_[i] = RgbToBgr(kDefaultPaletteRgb[i]);
}

Book::~Book() = default;

// Remembers the code and its detail for ErrorNumberToText and hands the code back, so callers can
// return the call itself. Success does not reset them; they describe the latest failure.
int Book::Fail(int code, std::string detail) {
  lastCode_ = code;
  lastDetail_ = std::move(detail);
  return code;
}

std::string Book::ErrorNumberToText(int code) const {
  std::string text(ResultCodeText(code));
  // The detail belongs to the latest failure, so it is added just when that code is asked for;
  // another code gets its general text alone.
  if (code == lastCode_ && !lastDetail_.empty()) text += " " + lastDetail_;
  return text;
}

int Book::SheetIndexOfId(uint32_t id) const {
  for (size_t i = 0; i < sheets_.size(); ++i) if (sheets_[i]->id == id) return static_cast<int>(i);
  return -1;
}

// Both lookups hold this book and read its sheets when called, so they see later renames but must
// not outlive the book. An id of 0 stands for no such sheet, and an empty name for an id that is
// gone.
SheetNames Book::Names() const {
  SheetNames n;
  n.idOf = [this](std::string_view name) -> uint32_t {
    for (const auto& s : sheets_) if (CompareNoCase(s->name, name) == 0) return s->id;
    return 0;
  };
  n.nameOf = [this](uint32_t id) -> std::string {
    int i = SheetIndexOfId(id);
    return i < 0 ? std::string() : sheets_[i]->name;
  };
  return n;
}

const Book::Name* Book::FindName(std::string_view name) const {
  // Keys are kept in upper case, which makes names equal regardless of case. The result points
  // into the table, so it should not be held across a change of the names.
  auto it = names_.find(ToUpper(name));
  return it == names_.end() ? nullptr : &it->second;
}

const Book::Name* Book::FindName(std::string_view name, int sheetIndex) const {
  // A name local to the sheet hides a book-wide one of the same spelling. sheetIndex counts from
  // 0; an index off the book simply falls back to the book-wide names.
  if (!localNames_.empty() && sheetIndex >= 0 && sheetIndex < NumSheets()) {
    auto it = localNames_.find({sheets_[sheetIndex]->id, ToUpper(name)});
    if (it != localNames_.end()) return &it->second;
  }
  return FindName(name);
}

// ---- Sheets -------------------------------------------------------------

int Book::NumSheets() const { return static_cast<int>(sheets_.size()); }

int Book::SetSheet(int sheet) {
  if (sheet < 1 || sheet > NumSheets()) return Fail(kBadArgument, "There is no sheet " + std::to_string(sheet) + ".");
  // Callers count sheets from 1, active_ from 0.
  active_ = sheet - 1;
  return kOk;
}

std::string Book::SheetName(int sheet) const {
  if (sheet < 1 || sheet > NumSheets()) return {};
  return sheets_[sheet - 1]->name;
}

int Book::SetSheetName(int sheet, const std::string& name) {
  if (sheet < 1 || sheet > NumSheets()) return Fail(kBadArgument);
  if (name.empty() || name.size() > 31 || name.find_first_of("[]:*?/\\") != std::string::npos)
    return Fail(kBadArgument, "\"" + name + "\" is not a valid sheet name.");
  for (int i = 0; i < NumSheets(); ++i) {
    // The sheet itself is left out of the comparison, so a change of case alone, such as sheet1 to
    // Sheet1, is accepted.
    if (i != sheet - 1 && CompareNoCase(sheets_[i]->name, name) == 0) return Fail(kBadArgument, "A sheet named \"" + name + "\" exists.");
  }
  // The old name is needed after it has been overwritten. Parsed formulas hold the sheet's id and
  // show the new name by themselves, but kept formulas are plain text and must be rewritten.
  std::string old = sheets_[sheet - 1]->name;
  sheets_[sheet - 1]->name = name;
  for (auto& s : sheets_)  // kept formulas of other programs name the sheet in their text
    for (auto& [at, text] : s->keptFormulas) text = RenameSheetInKeptFormula(text, old, name);
  modified_ = true;
  return kOk;
}

int Book::EditInsertSheets() {
  // Starts at the new sheet count and goes up past names in use: with Sheet1 and Sheet3 present it
  // tries 3 and settles on Sheet4.
  int n = NumSheets() + 1;
  auto taken = [&](const std::string& nm) {
    for (const auto& s : sheets_) if (CompareNoCase(s->name, nm) == 0) return true;
    return false;
  };
  while (taken("Sheet" + std::to_string(n))) ++n;
  auto s = std::make_unique<SheetData>();
  s->id = nextSheetId_++;
  s->name = "Sheet" + std::to_string(n);
  // The new sheet goes in front of the active one. active_ keeps its value and therefore now
  // points to the new sheet.
  sheets_.insert(sheets_.begin() + active_, std::move(s));
  recalc_->Invalidate();
  modified_ = true;
  return kOk;
}

int Book::EditDeleteSheets() {
  if (NumSheets() <= 1) return Fail(kLastSheet);
  // Id and name are copied first, because erasing the entry frees the sheet they live in.
  uint32_t gone = sheets_[active_]->id;
  std::string goneName = sheets_[active_]->name;
  sheets_.erase(sheets_.begin() + active_);
  for (auto& s : sheets_)
    for (auto& [at, text] : s->keptFormulas) text = RenameSheetInKeptFormula(text, goneName, "");
  // After the last sheet has been deleted the index would point past the end, so the new last
  // sheet becomes active.
  if (active_ >= NumSheets()) active_ = NumSheets() - 1;
  // References to the deleted sheet become #REF!.
  auto fix = [gone](std::shared_ptr<const spreadsheet::Formula>& f) {
    bool hit = false;
    for (const auto& n : f->nodes) if ((n.kind == NodeKind::Ref || n.kind == NodeKind::Area) && n.sheetId == gone) hit = true;
    if (!hit) return;
    // Formulas are shared and constant, so the change is made in a copy and only this holder's
    // pointer is replaced. The search above spares formulas that do not mention the sheet the cost
    // of a copy.
    auto copy = std::make_shared<spreadsheet::Formula>(*f);
    for (auto& n : copy->nodes) {
      if ((n.kind == NodeKind::Ref || n.kind == NodeKind::Area) && n.sheetId == gone) { n.kind = NodeKind::Error; n.error = ErrorValue::Ref; n.sheetId = 0; }
    }
    f = copy;
  };
  for (auto& s : sheets_) {
    for (auto& col : s->cols) for (auto& [r, cell] : col) if (cell.formula) fix(cell.formula);
    for (auto& [k, v] : s->validations) if (v.rule) fix(v.rule);
  }
  for (auto it = names_.begin(); it != names_.end();) {
    // A name goes with the sheet it was defined on. Names from other sheets stay, with their
    // references to the deleted sheet turned into errors. Erasing already yields the next entry,
    // so the loop steps on by itself only in the other branch.
    if (it->second.sheetId == gone) it = names_.erase(it);
    else { fix(it->second.formula); ++it; }
  }
  for (auto it = localNames_.begin(); it != localNames_.end();) {
    if (it->first.first == gone) it = localNames_.erase(it);
    else { fix(it->second.formula); ++it; }
  }
  recalc_->Invalidate();
  modified_ = true;
  // A circular reference found here is not passed on; the deletion has been done and reports
  // success.
  if (calc_.automatic) { std::string c; recalc_->RecalcAll(c); }
  return kOk;
}

// ---- Selection -------------------------------------------------------------

int Book::Row() const { return Active().row; }
int Book::Col() const { return Active().col; }
// n counts from 0 and must be below SelectionCount(); GetSelection makes that check for its
// callers.
const Range& Book::Sel(int n) const { return Active().selection[n]; }
const std::vector<Range>& Book::Ranges() const { return Active().selection; }
int Book::SelectionCount() const { return static_cast<int>(Active().selection.size()); }

// Used as a condition by the callers: kOk is 0, so a non-zero result means the cell is off the
// sheet. It records no failure, which lets const readers use it.
int Book::CheckCell(int row, int col) const {
  return (row < 1 || row > kMaxRow || col < 1 || col > kMaxCol) ? kBadArgument : kOk;
}

// Goes through SetActiveCell, so setting the row alone also shrinks the selection to one cell.
int Book::SetRow(int row) { return SetActiveCell(row, Col()); }
int Book::SetCol(int col) { return SetActiveCell(Row(), col); }

// Replaces the selection with the one cell, so several ranges are lost. A cell off the sheet
// changes nothing.
int Book::SetActiveCell(int row, int col) {
  if (CheckCell(row, col)) return Fail(kBadArgument, "The cell lies off the sheet.");
  auto& s = Active();
  s.row = row;
  s.col = col;
  s.selection.assign(1, Range{row, col, row, col});
  return kOk;
}

int Book::GetSelection(int32_t n, int32_t& r1, int32_t& c1, int32_t& r2, int32_t& c2) const {
  if (n < 0 || n >= SelectionCount()) return kBadArgument;
  const Range& r = Sel(n);
  r1 = r.r1; c1 = r.c1; r2 = r.r2; c2 = r.c2;
  return kOk;
}

int Book::SetSelection(int r1, int c1, int r2, int c2) {
  if (CheckCell(r1, c1) || CheckCell(r2, c2)) return Fail(kBadArgument, "The range lies off the sheet.");
  Range r{std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2)};
  auto& s = Active();
  s.selection.assign(1, r);
  // The active cell must lie within the selection. With C3 active, B2:D5 leaves it alone, while
  // A1:B2 moves it to A1.
  if (!r.Contains(s.row, s.col)) { s.row = r.r1; s.col = r.c1; }
  return kOk;
}

// Adds a range after the others and leaves the active cell where it is.
int Book::AddSelection(int r1, int c1, int r2, int c2) {
  if (CheckCell(r1, c1) || CheckCell(r2, c2)) return Fail(kBadArgument, "The range lies off the sheet.");
  Active().selection.push_back(Range{std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2)});
  return kOk;
}

std::string Book::Selection() const {
  std::string out;
  for (const Range& r : Active().selection) {
    if (!out.empty()) out += ',';
    out += RangeText(r);
  }
  return out;
}

int Book::SetSelectionText(std::string_view text) {
  std::vector<Range> ranges;
  size_t start = 0;
  // The test includes the end of the text, so that an empty text or a trailing comma yields an
  // empty part, which is refused. Hence ranges has at least one entry when the loop is done.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    std::string_view part = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    Range r;
    if (!ParseRangeText(part, r)) return Fail(kBadArgument, "\"" + std::string(part) + "\" is not a range.");
    ranges.push_back(r);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  // Reached after the last part has been read, so a bad part anywhere in the list leaves the old
  // selection whole.
  auto& s = Active();
  s.selection = ranges;
  s.row = ranges[0].r1;
  s.col = ranges[0].c1;
  return kOk;
}

// ---- Cells -------------------------------------------------------------------

const Value& Book::ValueRC(int row, int col) const {
  // The method returns a reference, so cells without a record need a lasting empty value to refer
  // to.
  static const Value kEmpty;
  if (CheckCell(row, col)) return kEmpty;
  const Cell* c = Active().Find(row, col);
  return c ? c->value : kEmpty;
}

// The sign tells formulas from constants: a formula, parsed or kept as text, gives the negative
// type of its value.
int Book::TypeRC(int row, int col) const {
  if (CheckCell(row, col)) return 0;
  const Cell* c = Active().Find(row, col);
  if (!c) return 0;
  int t = static_cast<int>(c->value.type);
  // An empty result has type 0, whose negative is still 0, and would hide the formula; it is
  // reported as -1 instead.
  if (c->formula && t == 0) t = 1;
  return c->formula || Active().KeptFormula(row, col) ? -t : t;
}

double Book::NumberRC(int row, int col) const {
  const Value& v = ValueRC(row, col);
  // Logical values count by their stored number; text, errors and empty cells give 0.
  return (v.IsNumber() || v.IsLogical()) ? v.number : 0.0;
}

RenderedText Book::ShownRC(int row, int col) const {
  if (CheckCell(row, col)) return {};
  const CellFormat& f = Active().FormatAt(row, col);
  RenderedText r = f.parsed->Render(ValueRC(row, col), dates_);
  // The format holds a palette index and not a colour. It is looked up at each call, so a changed
  // palette entry shows without touching the format.
  if (r.colorIndex) r.color = PaletteEntry(r.colorIndex);
  return r;
}

std::string Book::TextRC(int row, int col) const { return ShownRC(row, col).text; }

// Gives the text to edit, not the text shown: a parsed formula first, then a kept one, then the
// plain constant without its number format. A cell with 1234.5 shown as 1,234.50 therefore does
// not return the comma.
std::string Book::FormulaRC(int row, int col) const {
  if (CheckCell(row, col)) return {};
  const Cell* c = Active().Find(row, col);
  if (!c) return {};
  if (c->formula) return FormulaText(*c->formula, row, col, Names());
  if (const std::string* kept = Active().KeptFormula(row, col)) return KeptFormulaShownText(*kept);
  const Value& v = c->value;
  switch (v.type) {
    case ValueType::Number: return FormulaNumberText(v.number);
    case ValueType::Text: return v.text;
    case ValueType::Logical: return v.number != 0 ? "TRUE" : "FALSE";
    case ValueType::Error: return std::string(ErrorText(v.error));
    default: return {};
  }
}

bool Book::ActiveSheetProtected() const { return protection_ || Active().protectedAsRead; }

int Book::CheckWritable(const SheetData& s, int row, int col) {
  // A lock has no effect until the book or the sheet is protected.
  if ((protection_ || s.protectedAsRead) && s.FormatAt(row, col).locked)
    return Fail(kLockedCell, "Cell " + CellName(row, col) + " is locked.");
  return kOk;
}

int Book::CheckWritableRange(const SheetData& s, const Range& r) {
  if (!protection_ && !s.protectedAsRead) return kOk;
  // Cells with their own format first, then the inherited row, column or
  // sheet formats (walked only when one of them is locked).
  for (int c = r.c1; c <= r.c2; ++c) {
    const auto& m = s.cols[c];
    // Jumps to the first record at or below the top row, so empty stretches of a column cost
    // nothing.
    for (auto it = m.lower_bound(r.r1); it != m.end() && it->first <= r.r2; ++it) {
      if (it->second.format && it->second.format->locked) return Fail(kLockedCell, "Cell " + CellName(it->first, c) + " is locked.");
    }
  }
  const CellFormat& base = s.sheetFormat ? *s.sheetFormat : *DefaultFormat();
  // Gathers whether an inherited format touching the range is locked. If none is, the cell by cell
  // walk below, which for whole columns visits kMaxRow rows each, can be skipped.
  bool anyLocked = base.locked;
  for (const auto& [row, f] : s.rowFormats) if (row >= r.r1 && row <= r.r2 && f->locked) anyLocked = true;
  for (const auto& [col, f] : s.colFormats) if (col >= r.c1 && col <= r.c2 && f->locked) anyLocked = true;
  if (!anyLocked) return kOk;
  for (int c = r.c1; c <= r.c2; ++c) {
    for (int row = r.r1; row <= r.r2; ++row) {
      const Cell* cell = s.Find(row, c);
      // Cells with a format of their own were dealt with in the first loop, and their format
      // overrides the inherited one.
      if (cell && cell->format) continue;
      if (s.InheritedFormat(row, c)->locked) return Fail(kLockedCell, "Cell " + CellName(row, c) + " is locked.");
    }
  }
  return kOk;
}

// Marks the book as modified and queues the cell for the next AfterChange; it calculates nothing
// itself.
void Book::Changed(SheetData& s, int row, int col) {
  modified_ = true;
  pending_.push_back(CellKey(s.id, row, col));
}

int Book::AfterChange() {
  // With automatic calculation off the queue is left standing, and the formulas keep their old
  // values until Recalc.
  if (!calc_.automatic) return kOk;
  std::string cyc;
  std::vector<uint64_t> changed;
  // The queue is emptied before calculating, so the same cells are not run again with the next
  // change if this run fails.
  changed.swap(pending_);
  int rc = recalc_->RecalcChanged(changed, cyc);
  // The entry is already stored by now. This code reports on the calculation, and the cell is not
  // set back.
  if (rc == kCircularReference) return Fail(rc, "A formula refers to its own cell through " + cyc + ".");
  return rc;
}

// Expects the caller to have checked the cell's position and its lock. The value stays 0 until
// AfterChange or Recalc works it out.
int Book::StoreFormula(SheetData& s, int row, int col, std::shared_ptr<const spreadsheet::Formula> f) {
  if (!s.keptFormulas.empty()) s.keptFormulas.erase({row, col});
  Cell& c = s.At(row, col);
  uint64_t key = CellKey(s.id, row, col);
  // The old formula is taken off the recalculator's books before it is overwritten, so that its
  // dependencies do not linger beside those of the new one.
  if (c.formula) recalc_->FormulaRemoved(key);
  c.formula = std::move(f);
  c.value = Value::Num(0);
  recalc_->FormulaAdded(key, *c.formula);
  Changed(s, row, col);
  return kOk;
}

int Book::StoreValue(SheetData& s, int row, int col, Value v) {
  if (!s.keptFormulas.empty()) s.keptFormulas.erase({row, col});
  Cell* c = s.Find(row, col);
  // Clearing a cell that has no record creates none and does not mark the book as modified.
  if (!c && v.IsEmpty()) return kOk;
  if (!c) c = &s.At(row, col);
  if (c->formula) { recalc_->FormulaRemoved(CellKey(s.id, row, col)); c->formula.reset(); }
  c->value = std::move(v);
  Changed(s, row, col);
  // c points into the sheet's records and must not be used after this call.
  s.Prune(row, col);
  return kOk;
}

int Book::SetFormulaRC(int row, int col, std::string_view text) {
  if (CheckCell(row, col)) return Fail(kBadArgument, "The cell lies off the sheet.");
  SheetData& s = Active();
  if (int rc = CheckWritable(s, row, col)) return rc;
  // A lone equals sign is refused here, whereas StoreEntry takes it as text.
  if (text == "=") return Fail(kBadFormula, "The formula is empty.");
  // The equals sign is optional: "A1*2" and "=A1*2" store the same formula. Numbers are tried
  // before formulas, so "=5" stores the constant 5. Validation rules are not consulted on this
  // path.
  if (!text.empty() && text[0] == '=') text.remove_prefix(1);
  double d;
  if (text.empty()) StoreValue(s, row, col, Value());
  else if (ParseNumber(text, d)) StoreValue(s, row, col, Value::Num(d));
  else if (CompareNoCase(text, "TRUE") == 0 || CompareNoCase(text, "FALSE") == 0) StoreValue(s, row, col, Value::Bool(CompareNoCase(text, "TRUE") == 0));
  else {
    ParseResult p = ParseFormula(text, row, col, Names());
    if (!p.formula) return Fail(p.code, p.message);
    StoreFormula(s, row, col, p.formula);
  }
  return AfterChange();
}

// Reads text as a user types it, trying formula, number, percentage, logical value and text in
// that order. It checks the lock and stores the result but does not recalculate; SetEntryRC does
// that afterwards.
int Book::StoreEntry(SheetData& s, int row, int col, std::string_view text, bool checkRules) {
  if (int rc = CheckWritable(s, row, col)) return rc;
  Value v;
  std::shared_ptr<const spreadsheet::Formula> formula;
  bool percent = false;
  double d;
  if (text.empty()) {
    // an empty entry clears the contents
  } else if (text[0] == '=' && text.size() > 1) {
    ParseResult p = ParseFormula(text.substr(1), row, col, Names());
    if (!p.formula) return Fail(p.code, p.message);
    formula = p.formula;
  } else if (ParseNumber(text, d)) {
    v = Value::Num(d);
  } else if (text.back() == '%' && ParseNumber(text.substr(0, text.size() - 1), d)) {
    // "12.5%" is stored as 0.125, and a validation rule sees that value, not 12.5.
    v = Value::Num(d / 100);
    percent = true;
  } else if (CompareNoCase(text, "TRUE") == 0 || CompareNoCase(text, "FALSE") == 0) {
    v = Value::Bool(CompareNoCase(text, "TRUE") == 0);
  } else {
    if (text.size() > kMaxTextLength) return Fail(kBadArgument, "A cell holds at most 32767 characters of text.");
    v = Value::Str(std::string(text));
  }
  if (checkRules) {
    auto vit = s.validations.find({row, col});
    if (vit != s.validations.end() && vit->second.rule) {
      int sheetIndex = SheetIndexOfId(s.id);
      Evaluator ev(*this);
      // A formula is worked out before it is stored, since the rule judges its result.
      Value newValue = formula ? ev.Evaluate(*formula, sheetIndex, row, col) : v;
      Cell& cell = s.At(row, col);
      Value saved = cell.value;
      // The rule may refer to the cell itself, so the new value is put in for the time of the test
      // and the old one put back whatever the outcome. With the rule A1>0, an entry of -1 is seen
      // in A1, gives FALSE and is refused.
      cell.value = newValue;
      Value ok = ev.Evaluate(*vit->second.rule, sheetIndex, row, col);
      cell.value = saved;
      // At may have created a record just for this test, so the cell is tidied before the entry is
      // stored or refused.
      s.Prune(row, col);
      // The entry passes when the rule gives a logical or numeric value other than 0; a rule that
      // ends in text or an error refuses it.
      if (!(ok.IsLogical() || ok.IsNumber()) || ok.number == 0) {
        std::string msg = vit->second.message.empty() ? "The entry is not valid for cell " + CellName(row, col) + "." : vit->second.message;
        return Fail(kValidationFailed, msg);
      }
    }
  }
  if (formula) StoreFormula(s, row, col, formula);
  else StoreValue(s, row, col, v);
  if (percent) {
    const CellFormat& f = s.FormatAt(row, col);
    // A format chosen before is kept. Only General gives way to 0%, so that "50%" typed into a
    // plain cell shows as 50% and not as 0.5.
    if (f.numberFormat == "General") {
      // Formats are shared between cells, so the change is made in a copy. Text and parsed form
      // are set together because ShownRC draws from the parsed one.
      auto nf = std::make_shared<CellFormat>(f);
      nf->numberFormat = "0%";
      nf->parsed = NumberFormat::Parse("0%");
      s.At(row, col).format = nf;
    }
  }
  return kOk;
}

int Book::SetEntryRC(int row, int col, std::string_view text) {
  if (CheckCell(row, col)) return Fail(kBadArgument, "The cell lies off the sheet.");
  if (int rc = StoreEntry(Active(), row, col, text, true)) return rc;
  // Recalculates after the entry is in place, so the result may be kCircularReference although the
  // entry was stored.
  return AfterChange();
}

int Book::SetNumberRC(int row, int col, double d) {
  if (CheckCell(row, col)) return Fail(kBadArgument, "The cell lies off the sheet.");
  // Keeps NaN and infinity out of the cells.
  if (!std::isfinite(d)) return Fail(kBadArgument, "A cell holds only finite numbers.");
  if (int rc = CheckWritable(Active(), row, col)) return rc;
  StoreValue(Active(), row, col, Value::Num(d));
  return AfterChange();
}

int Book::SetTextRC(int row, int col, std::string_view text) {
  if (CheckCell(row, col)) return Fail(kBadArgument, "The cell lies off the sheet.");
  if (text.size() > kMaxTextLength) return Fail(kBadArgument, "A cell holds at most 32767 characters of text.");
  if (int rc = CheckWritable(Active(), row, col)) return rc;
  // The text is not interpreted, so "12" stays text and does not become a number. An empty text
  // clears the contents.
  StoreValue(Active(), row, col, text.empty() ? Value() : Value::Str(std::string(text)));
  return AfterChange();
}

int Book::SetLogicalRC(int row, int col, bool b) {
  if (CheckCell(row, col)) return Fail(kBadArgument, "The cell lies off the sheet.");
  if (int rc = CheckWritable(Active(), row, col)) return rc;
  StoreValue(Active(), row, col, Value::Bool(b));
  return AfterChange();
}

int Book::ClearRC(int row, int col) {
  if (CheckCell(row, col)) return Fail(kBadArgument, "The cell lies off the sheet.");
  if (int rc = CheckWritable(Active(), row, col)) return rc;
  // Storing an empty value removes contents and formula but leaves the cell's format alone.
  StoreValue(Active(), row, col, Value());
  return AfterChange();
}

int Book::LastRow() const {
  int last = 0;
  for (int c = 1; c <= kMaxCol; ++c) {
    const auto& m = Active().cols[c];
    // Goes up each column from its end and stops at the last row found so far: once column A has
    // given 50, column B is not searched above row 51. Records holding a format alone are passed
    // over.
    for (auto it = m.rbegin(); it != m.rend() && it->first > last; ++it) {
      if (HasContent(it->second)) { last = it->first; break; }
    }
  }
  return last;
}

int Book::LastCol() const {
  for (int c = kMaxCol; c >= 1; --c) {
    for (const auto& [r, cell] : Active().cols[c]) if (HasContent(cell)) return c;
  }
  return 0;
}

// Gives 0 for an empty row and for a row off the sheet alike.
int Book::LastColForRow(int row) const {
  if (row < 1 || row > kMaxRow) return 0;
  for (int c = kMaxCol; c >= 1; --c) {
    const Cell* cell = Active().Find(row, c);
    if (cell && HasContent(*cell)) return c;
  }
  return 0;
}

// Counts records, including those kept for a format alone, so the number can exceed that of cells
// with content.
size_t Book::CellRecordCount() const {
  size_t n = 0;
  for (const auto& m : Active().cols) n += m.size();
  return n;
}

// ---- Settings ------------------------------------------------------------------

uint32_t Book::DefaultPaletteEntry(int index) {
  return index >= 1 && index <= 56 ? RgbToBgr(kDefaultPaletteRgb[index - 1]) : 0;
}

uint32_t Book::PaletteEntry(int index) const {
  // Entries count from 1, with 56 the last. An index outside gives 0, which is also black and so
  // cannot be told from a real entry.
  if (index < 1 || index > 56) return 0;
  return palette_[index - 1];
}

int Book::SetPaletteEntry(int index, uint32_t color) {
  if (index < 1 || index > 56) return Fail(kBadArgument, "Palette entries are 1 to 56.");
  // Keeps the lower 24 bits, with red in the lowest byte.
  palette_[index - 1] = color & 0xFFFFFF;
  modified_ = true;
  return kOk;
}

int Book::SetDefinedName(const std::string& name, std::string_view formula) {
  if (!ValidName(name)) return Fail(kBadName, "\"" + name + "\" cannot be used as a name.");
  std::string key = ToUpper(name);
  if (!formula.empty() && formula[0] == '=') formula.remove_prefix(1);
  auto old = names_.find(key);
  if (formula.empty()) {
    // Removing a name that does not exist succeeds without marking the book as modified.
    if (old == names_.end()) return kOk;
    names_.erase(old);
  } else {
    // Names are parsed as if written in A1, and DefinedName writes them out from A1 too, so
    // relative references come back as they were given.
    ParseResult p = ParseFormula(formula, 1, 1, Names());
    if (!p.formula) return Fail(p.code, p.message);
    // The same name for the same cells again changes nothing.
    if (old != names_.end() && old->second.display == name && old->second.sheetId == Active().id &&
        FormulaText(*old->second.formula, 1, 1, Names()) == FormulaText(*p.formula, 1, 1, Names()))
      return kOk;
    // The active sheet becomes the name's home; EditDeleteSheets removes the name together with
    // that sheet.
    names_[key] = Name{p.formula, Active().id, name};
  }
  recalc_->Invalidate();
  modified_ = true;
  if (calc_.automatic) return Recalc();
  return kOk;
}

int Book::SetLocalName(int sheetIndex, const std::string& name, std::string_view formula) {
  // Counts sheets from 0, unlike SetSheetName, which counts from 1.
  if (sheetIndex < 0 || sheetIndex >= NumSheets()) return Fail(kBadArgument, "No such sheet.");
  if (!ValidName(name)) return Fail(kBadName, "\"" + name + "\" cannot be used as a name.");
  if (!formula.empty() && formula[0] == '=') formula.remove_prefix(1);
  const uint32_t id = sheets_[sheetIndex]->id;
  if (formula.empty()) {
    localNames_.erase({id, ToUpper(name)});
  } else {
    ParseResult p = ParseFormula(formula, 1, 1, Names());
    if (!p.formula) return Fail(p.code, p.message);
    localNames_[{id, ToUpper(name)}] = Name{p.formula, id, name};
  }
  recalc_->Invalidate();
  modified_ = true;
  if (calc_.automatic) return Recalc();
  return kOk;
}

std::vector<Book::LocalName> Book::LocalNames() const {
  std::vector<LocalName> out;
  for (const auto& [key, n] : localNames_) {
    // Names are stored by sheet id and handed out by position, which holds just until sheets are
    // inserted or deleted.
    const int i = SheetIndexOfId(key.first);
    if (i >= 0) out.push_back({i, n.display, FormulaText(*n.formula, 1, 1, Names())});
  }
  return out;
}

std::string Book::DefinedName(const std::string& name) const {
  const Name* n = FindName(name);
  if (!n) return {};
  return FormulaText(*n->formula, 1, 1, Names());
}

std::vector<std::string> Book::DefinedNames() const {
  std::vector<std::string> out;
  for (const auto& [k, n] : names_) out.push_back(n.display);
  return out;
}

int Book::SetPrintAreaFromSelection() {
  // With several ranges selected, the first one alone is used.
  Active().printArea = Sel(0);
  modified_ = true;
  return kOk;
}

int Book::SetPrintTitlesFromSelection() {
  const Range& r = Sel(0);
  bool wholeRows = r.c1 == 1 && r.c2 == kMaxCol;
  bool wholeCols = r.r1 == 1 && r.r2 == kMaxRow;
  if (!wholeRows && !wholeCols) return Fail(kBadSelection, "Print titles are whole rows or whole columns.");
  Active().printTitles = r;
  modified_ = true;
  return kOk;
}

std::string Book::PrintArea() const { return Active().printArea ? RangeText(*Active().printArea) : std::string(); }
std::string Book::PrintTitles() const { return Active().printTitles ? RangeText(*Active().printTitles) : std::string(); }

int Book::SetPrintArea(std::string_view text) {
  if (text.empty()) { Active().printArea.reset(); return kOk; }
  Range r;
  if (!ParseRangeText(text, r)) return Fail(kBadArgument, "\"" + std::string(text) + "\" is not a range.");
  Active().printArea = r;
  return kOk;
}

int Book::SetPrintTitles(std::string_view text) {
  if (text.empty()) { Active().printTitles.reset(); return kOk; }
  Range r;
  if (!ParseRangeText(text, r)) return Fail(kBadArgument, "\"" + std::string(text) + "\" is not a range.");
  Active().printTitles = r;
  return kOk;
}

int Book::SetViewScale(int percent) {
  if (percent < 25 || percent > 400) return Fail(kBadArgument, "The view scale is 25 to 400 per cent.");
  view_.scale = percent;
  return kOk;
}

int Book::SetCalcSettings(const CalcSettings& settings) {
  // The comparison is written in the negative so that NaN, for which each comparison is false, is
  // refused too.
  if (settings.maxIterations < 1 || settings.maxIterations > 32767 || !(settings.maxChange >= 0) || !std::isfinite(settings.maxChange))
    return Fail(kBadArgument, "Iterations are 1 to 32767 and the maximum change a number of 0 or more.");
  if (settings == calc_) return kOk;
  // Must be read before calc_ is overwritten. Changes made with automatic calculation off were
  // merely queued, so switching it on calls for a full calculation.
  bool switchedOn = settings.automatic && !calc_.automatic;
  calc_ = settings;
  modified_ = true;
  return switchedOn ? Recalc() : kOk;
}

int Book::Recalc() {
  // A full calculation covers the queued cells as well, so the queue can be dropped.
  pending_.clear();
  std::string cyc;
  int rc = recalc_->RecalcAll(cyc);
  if (rc == kCircularReference) return Fail(rc, "A formula refers to its own cell through " + cyc + ".");
  return rc;
}

}  // namespace qbx::spreadsheet
