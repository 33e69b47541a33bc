#pragma once
// How a structural edit moves cells, and the adjustment of a formula's
// references that follows from it.
#include <memory>

#include "spreadsheet/core/formula.h"

namespace qbx::spreadsheet {

// Cells of one sheet shifting along rows (vertical) or columns: `count` > 0
// inserts that many at `at`, < 0 deletes -count from `at`; only the band
// lo..hi of the other dimension moves (a block insert or delete).
struct Shift {
  int sheet = 0;       // sheet index
  bool vertical = true;
  int at = 1;
  int count = 0;
  int lo = 1, hi = 0;  // columns (vertical) or rows affected
};

// Moving the cells of a range of one sheet by (dr, dc); the cells of the
// target that are not in the source are overwritten.
struct Move {
  int sheet = 0;
  int r1 = 1, c1 = 1, r2 = 1, c2 = 1;
  int dr = 0, dc = 0;
};

struct Transform {
  bool isMove = false;
  Shift shift;
  Move move;
  // The new place of a cell; false when it is deleted or lands off the sheet.
  bool MapPoint(int sheet, int& row, int& col) const;
  // The new extent of a range; false when all of it is gone.
  bool MapArea(int sheet, int& r1, int& c1, int& r2, int& c2, AreaKind kind) const;
};

// The formula held at (oldRow, oldCol) of sheet `hostSheet` rewritten for its
// new place (newRow, newCol) after the transform. Sheet ids are turned into
// indexes by sheetIndexOf. Returns the same pointer when nothing changes.
std::shared_ptr<const Formula> AdjustFormula(const std::shared_ptr<const Formula>& f, int hostSheet, int oldRow, int oldCol,
                                             int newRow, int newCol, const Transform& t,
                                             const std::function<int(uint32_t)>& sheetIndexOf);

}  // namespace qbx::spreadsheet
