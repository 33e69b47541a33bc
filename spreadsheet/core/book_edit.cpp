// Structural edits, copying, filling, moving, clearing, the internal clip
// and sorting. Every edit that moves cells adjusts the references of every
// formula of the workbook, the defined names, validation rules, print ranges
// and the cells drawing objects name, and moves formats, heights and widths
// with their cells.
#include <algorithm>
#include <cctype>
#include <functional>

#include "spreadsheet/core/book.h"
#include "spreadsheet/core/book_clip.h"
#include "spreadsheet/core/evaluator.h"
#include "spreadsheet/core/kept_formula.h"
#include "spreadsheet/core/recalculator.h"
#include "spreadsheet/core/ref_adjust.h"
#include "spreadsheet/core/sheet_data.h"

namespace qbx::spreadsheet {

// Carries out the edits that touch many cells at once, in two ways. Inserting, deleting and moving
// describe the change as a Transform and hand it to StructureEditor, which rewrites references
// across the workbook and only then moves the cells. Filling and pasting take a snapshot with
// ReadCells, tile it with WriteCells and relocate the copied formulas, leaving formulas elsewhere
// as they are; a cut pasted on its own sheet is the exception and becomes a move. Sorting also
// works from a snapshot but puts whole records back itself. The clip links EditCopy or EditCut to
// a later EditPaste.
class StructureEditor {
 public:
  explicit StructureEditor(Book& b) : b_(b) {}

  // Rewrites every reference for the transform, then moves the cells.
  // The index of a sheet by its name, in any case; -1 when there is none.
  std::function<int(std::string_view)> SheetIndexOfName() const {
    // The returned function holds this editor's pointer, so it must not outlive the editor.
    return [this](std::string_view name) {
      for (int i = 0; i < b_.NumSheets(); ++i) {
        const std::string& n = b_.Data(i).name;
        // Lengths are compared first because std::equal reads as many characters of name as n has.
        // The casts to unsigned char are needed because toupper is undefined for negative char
        // values.
        if (n.size() == name.size() &&
            std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b)); }))
          return i;
      }
      return -1;
    };
  }

  // The order matters: every step before the cells move reads formulas and rules at their old
  // places and works out the new place with MapPoint, which changes the row and column it is given
  // and returns false when the point goes. Kept formulas, number texts, merges, hyperlinks and
  // print ranges get their new places here; cells and validation rules get theirs in ShiftCells or
  // MoveCells.
  void Apply(const Transform& t) {
    auto indexOf = [this](uint32_t id) { return b_.SheetIndexOfId(id); };
    for (int si = 0; si < b_.NumSheets(); ++si) {
      SheetData& s = b_.Data(si);
      for (int c = 1; c <= kMaxCol; ++c) {
        for (auto& [r, cell] : s.cols[c]) {
          if (!cell.formula) continue;
          int nr = r, nc = c;
          if (!t.MapPoint(si, nr, nc)) continue;  // the cell itself goes
          // Both the old place (r, c) and the new one (nr, nc) are passed, as the formula is
          // rewritten while its cell still stands at the old place.
          cell.formula = AdjustFormula(cell.formula, si, r, c, nr, nc, t, indexOf);
        }
      }
      for (auto& [key, rule] : s.validations) {
        int nr = key.first, nc = key.second;
        if (!t.MapPoint(si, nr, nc) || !rule.rule) continue;
        // Only the rule's formula changes here. Its key stays the old place until the cells move,
        // so it must not be mapped twice.
        rule.rule = AdjustFormula(rule.rule, si, key.first, key.second, nr, nc, t, indexOf);
      }
      if (!s.keptFormulas.empty()) {
        // kept formulas go with their cells, their references with the cells they name
        std::map<std::pair<int, int>, std::string> kept;
        // The moved entries go into a fresh map, because new keys could collide with old ones not
        // yet visited. Entries whose cell goes are left out and vanish with the swap.
        for (auto& [key, text] : s.keptFormulas) {
          int nr = key.first, nc = key.second;
          if (t.MapPoint(si, nr, nc)) kept[{nr, nc}] = AdjustKeptFormula(text, si, t, SheetIndexOfName());
        }
        s.keptFormulas.swap(kept);
      }
      if (!s.numberTexts.empty()) {
        // a number's text as read goes with its cell
        std::map<std::pair<int, int>, std::string> texts;
        for (auto& [key, text] : s.numberTexts) {
          int nr = key.first, nc = key.second;
          if (t.MapPoint(si, nr, nc)) texts[{nr, nc}] = std::move(text);
        }
        s.numberTexts.swap(texts);
      }
      // Drawing objects name cells as formulas do: a reference to cells that
      // went reads "#REF!", and the object stops writing or listing.
      for (DrawingObject& o : s.objects) {
        for (std::string* ref : {&o.linkedCell, &o.itemRange, &o.sourceRange}) {
          if (!ref->empty()) *ref = AdjustKeptFormula(*ref, si, t, SheetIndexOfName());
        }
      }
      // A merge moves with its cells; one that an edit would cut or stretch
      // over other cells is dropped.
      auto movedOrGone = [&](Range& m) {
        // Both corners are mapped and the size compared with the old one. With one row inserted at
        // row 3, a merge A2:A4 would become A2:A5, three rows turned into four, so it is dropped;
        // A5:A6 becomes A6:A7 and stays.
        int r1 = m.r1, c1 = m.c1, r2 = m.r2, c2 = m.c2;
        if (!t.MapPoint(si, r1, c1) || !t.MapPoint(si, r2, c2) || r2 - r1 != m.r2 - m.r1 || c2 - c1 != m.c2 - m.c1) return true;
        m = Range{r1, c1, r2, c2};
        return false;
      };
      std::erase_if(s.merges, movedOrGone);
      // So does a hyperlink; deleting its cells deletes it.
      std::erase_if(s.hyperlinks, [&](SheetData::Hyperlink& h) { return movedOrGone(h.ref); });
      for (auto* area : {&s.printArea, &s.printTitles}) {
        if (!*area) continue;
        Range r = **area;
        // A range over all rows or all columns is marked as such for MapArea. The whole sheet
        // meets both tests and counts as whole columns, since that test comes first.
        AreaKind kind = r.r1 == 1 && r.r2 == kMaxRow ? AreaKind::WholeColumns : r.c1 == 1 && r.c2 == kMaxCol ? AreaKind::WholeRows : AreaKind::Cells;
        if (t.MapArea(si, r.r1, r.c1, r.r2, r.c2, kind)) **area = r;
        else area->reset();
      }
    }
    auto adjustName = [&](Book::Name& name) {
      // A name has no cell that moves, so its formula is adjusted with A1 as both old and new
      // place. A name whose sheet id is no longer found is left alone.
      int si = b_.SheetIndexOfId(name.sheetId);
      if (si >= 0) name.formula = AdjustFormula(name.formula, si, 1, 1, 1, 1, t, indexOf);
    };
    for (auto& [key, name] : b_.names_) adjustName(name);
    for (auto& [key, name] : b_.localNames_) adjustName(name);
    // This has to come after all the rewriting above, which looks cells and rules up by their old
    // places.
    if (t.isMove) MoveCells(t.move);
    else ShiftCells(t.shift);
    // Formulas and their places have changed without StoreFormula or StoreValue, so the
    // recalculator's state is declared out of date as a whole. The callers then recalculate if
    // calculation is automatic.
    b_.recalc_->Invalidate();
    b_.modified_ = true;
  }

 private:
  // Moves the keys at or after `at` by count (negative: deletes -count keys
  // from `at`); map nodes are re-keyed in place, not copied.
  template <class T>
  static void ShiftKeys(std::map<int, T>& m, int at, int count, int limit) {
    // Keys below `at` keep their place, so a map without later keys needs no work.
    auto first = m.lower_bound(at);
    if (first == m.end()) return;
    std::vector<typename std::map<int, T>::node_type> nodes;
    for (auto it = first; it != m.end();) {
      // The next position is taken before extract, since the iterator of an extracted node can no
      // longer be used to walk the map.
      auto next = std::next(it);
      int k = it->first;
      auto nh = m.extract(it);
      // For a deletion this drops the keys in the deleted band: with at 5 and count -2, keys 5 and
      // 6 go, and 7 becomes 5. A node that is not kept is freed with its handle.
      if (!(count < 0 && k < at - count)) {
        int nk = k + count;
        // An insertion can push keys past the limit; these are dropped without an error.
        // InsertOrDelete has already refused the edit if a value or formula would be lost, so for
        // cells only bare formats go this way.
        if (nk >= 1 && nk <= limit) { nh.key() = nk; nodes.push_back(std::move(nh)); }
      }
      it = next;
    }
    // The map now holds only keys below `at`, and the nodes come in rising order with new keys
    // from `at` up. The end is therefore the right hint each time, and no two keys collide.
    for (auto& nh : nodes) m.insert(m.end(), std::move(nh));
  }

  // Cells are stored by column, so a vertical shift re-keys each column's map, while a horizontal
  // one must carry cells from one map to another.
  void ShiftCells(const Shift& sh) {
    SheetData& s = b_.Data(sh.sheet);
    if (sh.vertical) {
      for (int c = sh.lo; c <= sh.hi; ++c) if (!s.cols[c].empty()) ShiftKeys(s.cols[c], sh.at, sh.count, kMaxRow);
      // Row formats and heights belong to whole rows, so they shift only when the edit spans every
      // column; a block insertion leaves them in place.
      if (sh.lo == 1 && sh.hi == kMaxCol) {
        ShiftKeys(s.rowFormats, sh.at, sh.count, kMaxRow);
        ShiftKeys(s.rowHeights, sh.at, sh.count, kMaxRow);
      }
    } else {
      // Columns at or right of `at`, rows lo..hi.
      std::vector<std::pair<std::pair<int, int>, Cell>> moved;
      // All affected cells are lifted out before any is put back. Writing while reading would
      // overwrite cells of the next column that have not been moved yet.
      for (int c = sh.at; c <= kMaxCol; ++c) {
        auto& m = s.cols[c];
        for (auto it = m.lower_bound(sh.lo); it != m.end() && it->first <= sh.hi;) {
          moved.push_back({{it->first, c}, std::move(it->second)});
          it = m.erase(it);
        }
      }
      for (auto& [pos, cell] : moved) {
        int c = pos.second;
        // Cells in deleted columns are not put back: deleting two columns from column 3 gives a
        // bound of 5, so columns 3 and 4 go and column 5 lands in 3.
        if (sh.count < 0 && c < sh.at - sh.count) continue;
        int nc = c + sh.count;
        if (nc >= 1 && nc <= kMaxCol) s.cols[nc][pos.first] = std::move(cell);
      }
      if (sh.lo == 1 && sh.hi == kMaxRow) {
        ShiftKeys(s.colFormats, sh.at, sh.count, kMaxCol);
        ShiftKeys(s.colWidths, sh.at, sh.count, kMaxCol);
      }
    }
    // Rules are re-keyed by the same MapPoint that Apply used to rewrite their formulas, so rule
    // and formula agree on the new place.
    std::map<std::pair<int, int>, ValidationRule> v;
    Transform t;
    t.shift = sh;
    for (auto& [key, rule] : s.validations) {
      int r = key.first, c = key.second;
      if (t.MapPoint(sh.sheet, r, c)) v[{r, c}] = std::move(rule);
    }
    s.validations.swap(v);
  }

  void MoveCells(const Move& mv) {
    SheetData& s = b_.Data(mv.sheet);
    std::vector<std::pair<std::pair<int, int>, Cell>> moved;
    // The source is lifted out before the target is cleared, so the two may overlap. Moving A1:A3
    // down by one takes rows 1 to 3, clears rows 2 to 4 and then writes rows 2 to 4.
    for (int c = mv.c1; c <= mv.c2; ++c) {
      auto& m = s.cols[c];
      for (auto it = m.lower_bound(mv.r1); it != m.end() && it->first <= mv.r2;) {
        moved.push_back({{it->first, c}, std::move(it->second)});
        it = m.erase(it);
      }
    }
    // Everything in the target goes, including cells opposite an empty source cell, so gaps in the
    // source arrive as gaps. The target must lie on the sheet; MoveRange checks this beforehand.
    for (int c = mv.c1 + mv.dc; c <= mv.c2 + mv.dc; ++c) {
      auto& m = s.cols[c];
      m.erase(m.lower_bound(mv.r1 + mv.dr), m.upper_bound(mv.r2 + mv.dr));
    }
    for (auto& [pos, cell] : moved) s.cols[pos.second + mv.dc][pos.first + mv.dr] = std::move(cell);
    std::map<std::pair<int, int>, ValidationRule> v;
    Transform t;
    t.isMove = true;
    t.move = mv;
    for (auto& [key, rule] : s.validations) {
      int r = key.first, c = key.second;
      // This must be read before MapPoint, which overwrites r and c with the new place.
      bool inSource = r >= mv.r1 && r <= mv.r2 && c >= mv.c1 && c <= mv.c2;
      if (t.MapPoint(mv.sheet, r, c)) {
        // A rule that moves in wins over one already found for the same cell, whichever of them
        // the loop meets first.
        if (inSource || !v.count({r, c})) v[{r, c}] = std::move(rule);
      }
    }
    s.validations.swap(v);
  }

  Book& b_;
};

namespace {

// The last row holding a value or formula in columns lo..hi, and the last
// column holding one in rows lo..hi.
int LastUsedRow(const SheetData& s, int lo, int hi) {
  // Stays 0 when the columns hold nothing. Records with only a format do not count.
  int last = 0;
  for (int c = lo; c <= hi; ++c) {
    const auto& m = s.cols[c];
    // Each column is walked from the bottom and left as soon as its rows are no lower than the
    // best found so far.
    for (auto it = m.rbegin(); it != m.rend() && it->first > last; ++it) {
      if (!it->second.value.IsEmpty() || it->second.formula) { last = it->first; break; }
    }
  }
  return last;
}

bool ColumnUsedInRows(const SheetData& s, int c, int lo, int hi) {
  const auto& m = s.cols[c];
  for (auto it = m.lower_bound(lo); it != m.end() && it->first <= hi; ++it) {
    if (!it->second.value.IsEmpty() || it->second.formula) return true;
  }
  return false;
}

}  // namespace

// Turns the range and the edit code into a Shift and passes it to apply. All refusals happen
// before apply is called, so a failed edit leaves the sheet as it was.
static int InsertOrDelete(Book& b, SheetData& s, int sheetIndex, const Range& r, int16_t code, bool insert,
                          const std::function<int(int, std::string)>& fail,
                          const std::function<void(const Transform&)>& apply) {
  Shift sh;
  sh.sheet = sheetIndex;
  int rows = r.r2 - r.r1 + 1, cols = r.c2 - r.c1 + 1;
  switch (code) {
    // For B3:C4 this gives at 3, count 2, lo 2 and hi 3: in columns B and C, the cells from row 3
    // down move by two rows.
    case 1: sh.vertical = true; sh.at = r.r1; sh.count = rows; sh.lo = r.c1; sh.hi = r.c2; break;
    case 2: sh.vertical = false; sh.at = r.c1; sh.count = cols; sh.lo = r.r1; sh.hi = r.r2; break;
    case 3: sh.vertical = true; sh.at = r.r1; sh.count = rows; sh.lo = 1; sh.hi = kMaxCol; break;
    case 4: sh.vertical = false; sh.at = r.c1; sh.count = cols; sh.lo = 1; sh.hi = kMaxRow; break;
    default: return fail(kBadArgument, "Insert and delete codes are 1 (cells), 2 (cells to the right), 3 (rows) and 4 (columns).");
  }
  if (insert) {
    if (sh.vertical) {
      int last = LastUsedRow(s, sh.lo, sh.hi);
      // Cells above `at` do not move, so they cannot pass the edge. With count 2, a last used row
      // of 16383 would land on 16385, and the insertion is refused.
      if (last >= sh.at && last + sh.count > kMaxRow) return fail(kOffSheet, "Row " + std::to_string(last) + " would pass row 16384.");
    } else {
      // Only the last count columns can be pushed off, and of these only the ones from `at` on
      // move. With count 3, that means columns 254 to 256.
      for (int c = std::max(sh.at, kMaxCol - sh.count + 1); c <= kMaxCol; ++c) {
        if (ColumnUsedInRows(s, c, sh.lo, sh.hi)) return fail(kOffSheet, "Column " + ColumnName(c) + " would pass column IV.");
      }
    }
  } else {
    // A negative count is what marks a deletion for ShiftKeys and ShiftCells.
    sh.count = -sh.count;
  }
  (void)b;
  Transform t;
  t.shift = sh;
  apply(t);
  return kOk;
}

// Works on the first selected range only. The result can be the code of Recalc, such as
// kCircularReference, in which case the insertion has been made all the same.
int Book::EditInsert(int16_t code) {
  // Protection refuses the edit outright instead of testing the selected cells, because cells far
  // outside the selection would shift too.
  if (ActiveSheetProtected()) return Fail(kLockedCell, "Cells cannot be inserted while protection is on.");
  SheetData& s = Active();
  int rc = InsertOrDelete(*this, s, active_, Sel(0), code, true,
                          [this](int c, std::string d) { return Fail(c, std::move(d)); },
                          [this](const Transform& t) { StructureEditor(*this).Apply(t); });
  if (rc) return rc;
  return calc_.automatic ? Recalc() : kOk;
}

int Book::EditDelete(int16_t code) {
  if (ActiveSheetProtected()) return Fail(kLockedCell, "Cells cannot be deleted while protection is on.");
  SheetData& s = Active();
  int rc = InsertOrDelete(*this, s, active_, Sel(0), code, false,
                          [this](int c, std::string d) { return Fail(c, std::move(d)); },
                          [this](const Transform& t) { StructureEditor(*this).Apply(t); });
  if (rc) return rc;
  return calc_.automatic ? Recalc() : kOk;
}


// Writes copies of cells, relocating formulas to their new place.
static void WriteCells(Book& b, SheetData& s, const Range& target, const std::vector<CellCopy>& cells, int h, int w,
                       const std::function<void(SheetData&, int, int, const CellCopy*)>& put) {
  // Tile the source over the target.
  int th = target.r2 - target.r1 + 1, tw = target.c2 - target.c1 + 1;
  // The map points into cells, which must stay unchanged until the loops end.
  std::map<std::pair<int, int>, const CellCopy*> byPos;
  for (const auto& cc : cells) byPos[{cc.dr, cc.dc}] = &cc;
  for (int i = 0; i < th; ++i) {
    for (int j = 0; j < tw; ++j) {
      // The remainder repeats the source: with h 2, target rows 0 to 4 take source rows 0, 1, 0,
      // 1, 0. A place without a stored source cell is passed to put as null, so that put can clear
      // the target there.
      auto it = byPos.find({i % h, j % w});
      put(s, target.r1 + i, target.c1 + j, it == byPos.end() ? nullptr : it->second);
    }
  }
  (void)b;
}

// Returns copies of the stored cells, placed relative to the range's corner. Empty places yield no
// entry, and later changes to the sheet do not reach the copies.
static std::vector<CellCopy> ReadCells(const SheetData& s, const Range& r) {
  std::vector<CellCopy> out;
  for (int c = r.c1; c <= r.c2; ++c) {
    const auto& m = s.cols[c];
    for (auto it = m.lower_bound(r.r1); it != m.end() && it->first <= r.r2; ++it) {
      out.push_back({it->first - r.r1, c - r.c1, it->second, {}});
      if (const std::string* kept = s.KeptFormula(it->first, c)) out.back().kept = *kept;
    }
  }
  return out;
}

// The contents of a copied cell at (row, col): a formula moves its relative
// references, as does another program's kept formula (which stays a formula).
void Book::StoreCopy(SheetData& s, int row, int col, const CellCopy& copy, const Range& source) {
  if (copy.cell.formula) {
    StoreFormula(s, row, col, Relocate(copy.cell.formula, row, col));
    return;
  }
  // The kept formula's shift below is counted from the copied cell's own old place, not from the
  // range's corner: with source.r1 2 and dr 1 the cell stood in row 3, so writing it to row 8
  // shifts it by 5.
  StoreValue(s, row, col, copy.cell.value);
  if (!copy.kept.empty())
    s.keptFormulas[{row, col}] = RelocateKeptFormula(copy.kept, row - source.r1 - copy.dr, col - source.c1 - copy.dc);
}

// Copies contents and formats, clearing target cells whose source cell is empty. Source and target
// may overlap, since the source is read in full before the first write.
int Book::EditFill(const Range& source, const Range& target) {
  if (CheckCell(source.r1, source.c1) || CheckCell(source.r2, source.c2) || CheckCell(target.r1, target.c1) ||
      CheckCell(target.r2, target.c2) || source.r1 > source.r2 || source.c1 > source.c2 || target.r1 > target.r2 || target.c1 > target.c2)
    return Fail(kBadArgument, "The range lies off the sheet.");
  SheetData& s = Active();
  if (int rc = CheckWritableRange(s, target)) return rc;
  int h = source.r2 - source.r1 + 1, w = source.c2 - source.c1 + 1;
  long long cellsToWrite = static_cast<long long>(target.r2 - target.r1 + 1) * (target.c2 - target.c1 + 1);
  // A whole sheet of 16384 rows by 256 columns has 4,194,304 cells, so a fill over all of it is
  // refused.
  if (cellsToWrite > 4'000'000) return Fail(kBadSelection, "A fill writes at most four million cells.");
  std::vector<CellCopy> cells = ReadCells(s, source);
  WriteCells(*this, s, target, cells, h, w, [&](SheetData& sd, int r, int c, const CellCopy* copy) {
    const Cell* src = copy ? &copy->cell : nullptr;
    // A cell is skipped only if the tiling would map it to itself. Filling A1:A2 over A1:A6 skips
    // rows 1 and 2; with the target starting at A2, row 2 is written from A1.
    if (source.Contains(r, c) && r - source.r1 < h && c - source.c1 < w && (r - target.r1) % h == r - source.r1 &&
        (c - target.c1) % w == c - source.c1)
      return;  // the cell copies itself
    if (!src) {
      // The cell is looked up again after StoreValue, because the record found before may no
      // longer be there.
      if (sd.Find(r, c)) { StoreValue(sd, r, c, Value()); if (Cell* x = sd.Find(r, c)) { x->format.reset(); sd.Prune(r, c); } }
      return;
    }
    StoreCopy(sd, r, c, *copy, source);
    Cell& dst = sd.At(r, c);
    // A null format is copied too; the cell then shows the format of its new row, column or sheet,
    // not the one it inherited at the source.
    dst.format = src->format;
    sd.Prune(r, c);
  });
  modified_ = true;
  return AfterChange();
}

// Fills each selected range from its own first column. If one range fails, the ranges filled
// before it stay filled.
int Book::EditCopyRight() {
  for (const Range& r : Active().selection) {
    if (r.c2 == r.c1) continue;
    if (int rc = EditFill(Range{r.r1, r.c1, r.r2, r.c1}, Range{r.r1, r.c1 + 1, r.r2, r.c2})) return rc;
  }
  return kOk;
}

int Book::EditCopyDown() {
  for (const Range& r : Active().selection) {
    if (r.r2 == r.r1) continue;
    if (int rc = EditFill(Range{r.r1, r.c1, r.r1, r.c2}, Range{r.r1 + 1, r.c1, r.r2, r.c2})) return rc;
  }
  return kOk;
}

// Moves cells on the active sheet so that the source's first corner lands on (toRow, toCol);
// formulas naming them follow. Moving B2:C3 to row 5, column 2 gives dr 3, dc 0 and the target
// B5:C6.
int Book::MoveRange(const Range& source, int toRow, int toCol) {
  if (CheckCell(source.r1, source.c1) || CheckCell(source.r2, source.c2)) return Fail(kBadArgument, "The range lies off the sheet.");
  int dr = toRow - source.r1, dc = toCol - source.c1;
  Range target{source.r1 + dr, source.c1 + dc, source.r2 + dr, source.c2 + dc};
  if (CheckCell(target.r1, target.c1) || CheckCell(target.r2, target.c2)) return Fail(kOffSheet, "The cells would be moved off the sheet.");
  if (dr == 0 && dc == 0) return kOk;
  SheetData& s = Active();
  // Both ranges must be writable, since a move empties the one and overwrites the other.
  if (int rc = CheckWritableRange(s, source)) return rc;
  if (int rc = CheckWritableRange(s, target)) return rc;
  Transform t;
  t.isMove = true;
  t.move = Move{active_, source.r1, source.c1, source.r2, source.c2, dr, dc};
  StructureEditor(*this).Apply(t);
  SetSelection(target.r1, target.c1, target.r2, target.c2);
  return calc_.automatic ? Recalc() : kOk;
}

// The code is a pair of bits, 1 for contents and 2 for formats, so 3 does both.
int Book::EditClear(int16_t code) {
  if (code < 1 || code > 3) return Fail(kBadArgument, "Clear codes are 1 (contents), 2 (formats) and 3 (both).");
  SheetData& s = Active();
  // Every range is checked before the first is cleared, so a locked cell in a later range leaves
  // the earlier ones intact.
  for (const Range& r : s.selection) if (int rc = CheckWritableRange(s, r)) return rc;
  for (const Range& r : s.selection) {
    for (int c = r.c1; c <= r.c2; ++c) {
      auto& m = s.cols[c];
      // Row numbers are collected first because clearing can remove records from the map being
      // walked.
      std::vector<int> rows;
      for (auto it = m.lower_bound(r.r1); it != m.end() && it->first <= r.r2; ++it) rows.push_back(it->first);
      for (int row : rows) {
        if (code & 1) StoreValue(s, row, c, Value());
        if (code & 2) { if (Cell* x = s.Find(row, c)) { x->format.reset(); s.Prune(row, c); } }
      }
    }
    // Formats held by columns, rows or the sheet go only when the range spans them in full.
    // Clearing part of a formatted column removes the cells' own formats, and the column's format
    // shows through.
    if (code & 2) {
      if (r.r1 == 1 && r.r2 == kMaxRow) for (int c = r.c1; c <= r.c2; ++c) s.colFormats.erase(c);
      if (r.c1 == 1 && r.c2 == kMaxCol) for (int row = r.r1; row <= r.r2; ++row) s.rowFormats.erase(row);
      if (r.r1 == 1 && r.r2 == kMaxRow && r.c1 == 1 && r.c2 == kMaxCol) s.sheetFormat.reset();
    }
  }
  modified_ = true;
  return AfterChange();
}

// ---- Clip ------------------------------------------------------------------

bool Book::HasClip() const { return clip_ != nullptr; }

int Book::EditCopy() {
  if (SelectionCount() != 1) return Fail(kBadSelection, "Copy works on one range.");
  clip_ = std::make_unique<Clip>();
  clip_->sheetId = Active().id;
  // The range is remembered besides the cells because a cut needs to know what to move or empty,
  // and the paste needs the full size, including empty edges.
  clip_->source = Sel(0);
  clip_->cells = ReadCells(Active(), Sel(0));
  return kOk;
}

// The cells stay in place until EditPaste; a cut differs from a copy only by this mark.
int Book::EditCut() {
  if (int rc = EditCopy()) return rc;
  clip_->cut = true;
  return kOk;
}

std::string Book::ClipText() const {
  if (!clip_) return {};
  const Range& r = clip_->source;
  // Up to the last copied cell that holds something (a whole column is not
  // 16,384 lines of tabs).
  int h = 0, w = 0;
  // Cells with only a format do not extend the text. A whole column copied with its last value in
  // row 12 gives twelve lines.
  for (const auto& cc : clip_->cells) {
    if (cc.cell.value.IsEmpty() && !cc.cell.formula) continue;
    h = std::max(h, cc.dr + 1);
    w = std::max(w, cc.dc + 1);
  }
  std::map<std::pair<int, int>, const Cell*> byPos;
  for (const auto& cc : clip_->cells) byPos[{cc.dr, cc.dc}] = &cc.cell;
  std::string out;
  for (int i = 0; i < h; ++i) {
    for (int j = 0; j < w; ++j) {
      if (j) out += '\t';
      auto it = byPos.find({i, j});
      if (it == byPos.end()) continue;
      const Cell& c = *it->second;
      int from = SheetIndexOfId(clip_->sheetId);
      // The cell's own format comes first, then what its old place inherits on the source sheet
      // now, and the default format if that sheet is gone.
      const CellFormat& f = c.format ? *c.format : from < 0 ? *DefaultFormat() : *sheets_[from]->InheritedFormat(r.r1 + i, r.c1 + j);
      out += f.parsed->Render(c.value, dates_).text;
    }
    // The last line ends with a break as well; PasteText drops the empty row this produces.
    out += "\r\n";
  }
  return out;
}

int Book::EditPaste() {
  if (!clip_) return Fail(kBadPasteData, "The clip is empty.");
  const Range src = clip_->source;
  int h = src.r2 - src.r1 + 1, w = src.c2 - src.c1 + 1;
  Range sel = Sel(0);
  if (clip_->cut) {
    // On the same sheet a cut is a true move, so references to the cells follow them. It goes to
    // the selection's first corner and is not tiled. The clip is kept if the move is refused, so
    // it can be pasted elsewhere.
    if (clip_->sheetId == Active().id) {
      int rc = MoveRange(src, sel.r1, sel.c1);
      if (rc == kOk) clip_.reset();
      return rc;
    }
  }
  // A target that holds the source a whole number of times is tiled.
  int th = sel.r2 - sel.r1 + 1, tw = sel.c2 - sel.c1 + 1;
  // Two copied rows fill a selection of six rows three times. A selection of five rows, or of a
  // single cell, only gives the first corner, and the two rows are written once.
  Range target = (th % h == 0 && tw % w == 0) ? sel : Range{sel.r1, sel.c1, sel.r1 + h - 1, sel.c1 + w - 1};
  if (target.r2 > kMaxRow || target.c2 > kMaxCol) return Fail(kOffSheet, "The pasted cells would pass the edge of the sheet.");
  SheetData& s = Active();
  if (int rc = CheckWritableRange(s, target)) return rc;
  auto cells = clip_->cells;
  WriteCells(*this, s, target, cells, h, w, [&](SheetData& sd, int r, int c, const CellCopy* copy) {
    if (!copy) {
      if (sd.Find(r, c)) { StoreValue(sd, r, c, Value()); if (Cell* x = sd.Find(r, c)) { x->format.reset(); sd.Prune(r, c); } }
      return;
    }
    StoreCopy(sd, r, c, *copy, src);
    sd.At(r, c).format = copy->cell.format;
    sd.Prune(r, c);
  });
  // Here the cells were copied, not moved through StructureEditor, so formulas that name the
  // source cells go on naming them, now empty.
  if (clip_->cut) {
    // Cut on another sheet: the source is emptied after the copy.
    int fromIndex = SheetIndexOfId(clip_->sheetId);
    for (const auto& cc : clip_->cells) {
      if (fromIndex < 0) break;  // the source sheet is gone: the paste was a copy
      SheetData& from = *sheets_[fromIndex];
      int r = src.r1 + cc.dr, c = src.c1 + cc.dc;
      StoreValue(from, r, c, Value());
      if (Cell* x = from.Find(r, c)) { x->format.reset(); from.Prune(r, c); }
    }
    clip_.reset();
  }
  modified_ = true;
  return AfterChange();
}

int Book::PasteText(std::string_view text) {
  // There is always a current row with a current field, so characters can be appended without a
  // test, even at the very start.
  std::vector<std::vector<std::string>> rows(1);
  rows.back().emplace_back();
  for (size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    if (ch == '\t') rows.back().emplace_back();
    else if (ch == '\r' || ch == '\n') {
      // A carriage return followed by a line feed counts as one break; either of them alone is a
      // break too.
      if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      rows.emplace_back();
      rows.back().emplace_back();
    } else rows.back().back() += ch;
  }
  while (!rows.empty() && rows.back().size() == 1 && rows.back()[0].empty()) rows.pop_back();
  bool any = false;
  size_t width = 0;
  for (const auto& r : rows) {
    // Rows may differ in length; the longest sets the width that is checked against the sheet's
    // edge and protection. Only the fields a row really has are stored.
    width = std::max(width, r.size());
    for (const auto& e : r) if (!e.empty()) any = true;
  }
  if (!any) return Fail(kBadPasteData, "The text holds nothing to paste.");
  int r0 = Row(), c0 = Col();
  if (r0 + static_cast<long long>(rows.size()) - 1 > kMaxRow || c0 + static_cast<long long>(width) - 1 > kMaxCol)
    return Fail(kOffSheet, "The pasted text would pass the edge of the sheet.");
  SheetData& s = Active();
  if (int rc = CheckWritableRange(s, Range{r0, c0, r0 + static_cast<int>(rows.size()) - 1, c0 + static_cast<int>(width) - 1})) return rc;
  // Check every entry first, so a refused entry leaves the sheet unchanged.
  for (size_t i = 0; i < rows.size(); ++i) {
    for (size_t j = 0; j < rows[i].size(); ++j) {
      const std::string& e = rows[i][j];
      if (e.size() > 1 && e[0] == '=') {
        // Each formula is parsed for the cell it would land in and the result discarded;
        // StoreEntry receives the text again in the second pass.
        ParseResult p = ParseFormula(std::string_view(e).substr(1), r0 + static_cast<int>(i), c0 + static_cast<int>(j), Names());
        if (!p.formula) return Fail(p.code, CellName(r0 + static_cast<int>(i), c0 + static_cast<int>(j)) + ": " + p.message);
      }
    }
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    for (size_t j = 0; j < rows[i].size(); ++j) {
      // This pass also applies the validation rules. If an entry is refused here, those stored
      // before it stay, so AfterChange runs for them before the code is returned.
      if (int rc = StoreEntry(s, r0 + static_cast<int>(i), c0 + static_cast<int>(j), rows[i][j], true)) {
        AfterChange();
        return rc;
      }
    }
  }
  return AfterChange();
}

// ---- Sorting ---------------------------------------------------------------

namespace {
// numbers < text < logicals < errors; empty cells always last.
int SortRank(const Value& v) {
  switch (v.type) {
    case ValueType::Number: return 0;
    case ValueType::Text: return 1;
    case ValueType::Logical: return 2;
    case ValueType::Error: return 3;
    default: return 4;
  }
}
// Returns a negative, zero or positive number. Values of different kinds are ordered by rank
// alone, so every number comes before every text; text is compared without regard to case.
int CompareForSort(const Value& a, const Value& b) {
  int ra = SortRank(a), rb = SortRank(b);
  if (ra != rb) return ra < rb ? -1 : 1;
  if (ra == 1) return CompareNoCase(a.text, b.text);
  if (ra == 0 || ra == 2) return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
  if (ra == 3) return static_cast<int>(a.error) - static_cast<int>(b.error);
  return 0;
}
}  // namespace

// Works out the new order of the lines first and touches the sheet only if it differs from the
// present one. Contents, cell formats, kept formulas, number texts and one-line hyperlinks move;
// validation rules, merges, row heights and column widths stay where they are.
int Book::Sort3(int r1, int c1, int r2, int c2, bool byRows, int key1, int key2, int key3) {
  if (CheckCell(r1, c1) || CheckCell(r2, c2) || r1 > r2 || c1 > c2) return Fail(kBadArgument, "The range lies off the sheet.");
  int lines = byRows ? r2 - r1 + 1 : c2 - c1 + 1;   // what is reordered
  int across = byRows ? c2 - c1 + 1 : r2 - r1 + 1;  // key positions
  int keys[3] = {key1, key2, key3};
  for (int k : keys) if (std::abs(k) > across) return Fail(kBadArgument, "A sort key lies outside the range.");
  if (key1 == 0 && key2 == 0 && key3 == 0) return Fail(kBadArgument, "No sort key.");
  SheetData& s = Active();
  Range range{r1, c1, r2, c2};
  if (int rc = CheckWritableRange(s, range)) return rc;
  // Lines count from 0 but key positions from 1: in B5:D9 sorted by rows, key 2 reads column 2 + 2
  // - 1 = 3, column C. The empty value is static because a reference to it is returned.
  auto valueAt = [&](int line, int pos) -> const Value& {
    static const Value kEmpty;
    int r = byRows ? r1 + line : r1 + pos - 1;
    int c = byRows ? c1 + pos - 1 : c1 + line;
    const Cell* cell = s.Find(r, c);
    return cell ? cell->value : kEmpty;
  };
  std::vector<int> order(lines);
  for (int i = 0; i < lines; ++i) order[i] = i;
  // The sort is stable, so lines equal in all keys keep their order.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    for (int k : keys) {
      if (k == 0) continue;
      const Value& va = valueAt(a, std::abs(k));
      const Value& vb = valueAt(b, std::abs(k));
      bool ea = va.IsEmpty(), eb = vb.IsEmpty();
      // Decided before the sign is turned for descending keys, which would otherwise bring the
      // empty cells to the front.
      if (ea != eb) return eb;  // empty cells last, in either order
      int cmp = CompareForSort(va, vb);
      // This turns the order of kinds as well: a descending key puts errors first, then logicals,
      // text and numbers.
      if (k < 0) cmp = -cmp;
      if (cmp != 0) return cmp < 0;
    }
    return false;
  });
  // Rows already in order stay as they are: the workbook is not changed.
  bool inOrder = true;
  for (int i = 0; i < lines && inOrder; ++i) inOrder = order[i] == i;
  if (inOrder) return kOk;
  // Take the cells out, then put each line at its new place. A formula keeps
  // its relative references, as a copy would.
  std::vector<CellCopy> cells = ReadCells(s, range);
  std::vector<std::pair<std::pair<int, int>, std::string>> kept;  // kept formulas of the range, by old place
  std::vector<std::pair<std::pair<int, int>, std::string>> texts;  // numbers' texts as read, likewise
  // Takes the entries of the range out of the map while keeping their old places as keys. Old and
  // new places overlap, so all must be out before any is written back.
  auto takeRange = [&](std::map<std::pair<int, int>, std::string>& from, auto& into) {
    for (auto it = from.begin(); it != from.end();) {
      const auto& [r, c] = it->first;
      if (r >= r1 && r <= r2 && c >= c1 && c <= c2) { into.emplace_back(it->first, std::move(it->second)); it = from.erase(it); }
      else ++it;
    }
  };
  takeRange(s.keptFormulas, kept);
  takeRange(s.numberTexts, texts);
  for (int c = c1; c <= c2; ++c) {
    std::vector<int> rows;
    auto& m = s.cols[c];
    for (auto it = m.lower_bound(r1); it != m.end() && it->first <= r2; ++it) rows.push_back(it->first);
    for (int r : rows) {
      // The recalculator is told while the formula's record still exists; the erase follows.
      if (s.Find(r, c)->formula) recalc_->FormulaRemoved(CellKey(s.id, r, c));
      m.erase(r);
      Changed(s, r, c);
    }
  }
  std::vector<int> newPlace(lines);
  for (int i = 0; i < lines; ++i) newPlace[order[i]] = i;
  for (auto& cc : cells) {
    int line = byRows ? cc.dr : cc.dc;
    int nl = newPlace[line];
    int r = byRows ? r1 + nl : r1 + cc.dr;
    int c = byRows ? c1 + cc.dc : c1 + nl;
    Cell cell = std::move(cc.cell);
    if (cell.formula) cell.formula = Relocate(cell.formula, r, c);
    // The whole record is put back, so value, formula and own format stay together.
    s.cols[c][r] = std::move(cell);
    if (s.Find(r, c)->formula) recalc_->FormulaAdded(CellKey(s.id, r, c), *s.Find(r, c)->formula);
    Changed(s, r, c);
  }
  for (auto& [at, text] : kept) {
    int line = byRows ? at.first - r1 : at.second - c1;
    // The shift is the distance the line travels, negative towards the start. It applies to rows
    // or columns only, depending on byRows.
    int shift = newPlace[line] - line;
    int dr = byRows ? shift : 0, dc = byRows ? 0 : shift;
    s.keptFormulas[{at.first + dr, at.second + dc}] = RelocateKeptFormula(text, dr, dc);
  }
  for (auto& [at, text] : texts) {
    int line = byRows ? at.first - r1 : at.second - c1;
    int shift = newPlace[line] - line;
    s.numberTexts[{at.first + (byRows ? shift : 0), at.second + (byRows ? 0 : shift)}] = std::move(text);
  }
  // A hyperlink on one line of the range goes with its line.
  for (SheetData::Hyperlink& h : s.hyperlinks) {
    const Range& g = h.ref;
    // A link that reaches outside the sorted range stays in place, as does one spanning several
    // lines, whose lines may end up apart.
    if (g.r1 < r1 || g.r2 > r2 || g.c1 < c1 || g.c2 > c2) continue;
    const int line = byRows ? g.r1 - r1 : g.c1 - c1;
    if (line != (byRows ? g.r2 - r1 : g.c2 - c1)) continue;
    const int shift = newPlace[line] - line;
    (byRows ? h.ref.r1 : h.ref.c1) += shift;
    (byRows ? h.ref.r2 : h.ref.c2) += shift;
  }
  recalc_->Invalidate();
  modified_ = true;
  return calc_.automatic ? Recalc() : kOk;
}

}  // namespace qbx::spreadsheet
