/*
 * Works out where cells and ranges land after an insert, a delete or a move, and rewrites formula
 * references to match. AdjustFormula turns each reference into absolute coordinates from the
 * formula's old place, sends them through MapPoint or MapArea, and encodes the result against its
 * new place. A reference whose target is gone becomes a Ref error.
 */
#include "spreadsheet/core/ref_adjust.h"

#include <algorithm>

namespace qbx::spreadsheet {

bool Transform::MapPoint(int sheet, int& row, int& col) const {
  if (isMove) {
    const Move& m = move;
    if (sheet != m.sheet) return true;
    // The source is tested before the target because the two may overlap. Moving A1:A3 down by one
    // sends A2 to A3, while A4, in the target only, is lost.
    if (row >= m.r1 && row <= m.r2 && col >= m.c1 && col <= m.c2) { row += m.dr; col += m.dc; return true; }
    // A cell of the target that the move overwrote is gone.
    if (row >= m.r1 + m.dr && row <= m.r2 + m.dr && col >= m.c1 + m.dc && col <= m.c2 + m.dc) return false;
    return true;
  }
  const Shift& s = shift;
  if (sheet != s.sheet) return true;
  // An alias of the caller's row or col, so it is already changed when an insert past the limit
  // returns false.
  int& major = s.vertical ? row : col;
  int minor = s.vertical ? col : row;
  int limit = s.vertical ? kMaxRow : kMaxCol;
  if (minor < s.lo || minor > s.hi || major < s.at) return true;
  if (s.count > 0) {
    major += s.count;
    return major <= limit;
  }
  int n = -s.count;
  // Deleting 2 rows at 3 removes rows 3 and 4, and row 5 becomes 3.
  if (major < s.at + n) return false;
  major -= n;
  return true;
}

bool Transform::MapArea(int sheet, int& r1, int& c1, int& r2, int& c2, AreaKind kind) const {
  if (isMove) {
    const Move& m = move;
    if (sheet != m.sheet) return true;
    // A range follows a move only when it lies wholly in the source; otherwise it keeps its
    // extent.
    if (r1 >= m.r1 && r2 <= m.r2 && c1 >= m.c1 && c2 <= m.c2) { r1 += m.dr; r2 += m.dr; c1 += m.dc; c2 += m.dc; }
    return true;
  }
  const Shift& s = shift;
  if (sheet != s.sheet) return true;
  int& a = s.vertical ? r1 : c1;
  int& b = s.vertical ? r2 : c2;
  int minorLo = s.vertical ? c1 : r1, minorHi = s.vertical ? c2 : r2;
  int limit = s.vertical ? kMaxRow : kMaxCol;
  // Whole columns do not move with rows (and whole rows not with columns).
  if ((s.vertical && kind == AreaKind::WholeColumns) || (!s.vertical && kind == AreaKind::WholeRows)) return true;
  // Only a range that lies within the moving band follows it.
  if (minorLo < s.lo || minorHi > s.hi) return true;
  if (s.count > 0) {
    int na = a >= s.at ? a + s.count : a;
    int nb = b >= s.at ? b + s.count : b;
    // A range fails only when its start leaves the sheet; an end pushed past the limit is cut back
    // to it.
    if (na > limit) return false;
    a = na;
    b = std::min(nb, limit);
    return true;
  }
  int n = -s.count, e = s.at + n - 1;
  // An end inside the deleted band closes up to its edge. Deleting rows 3 and 4 turns rows 2..6
  // into 2..4 and rows 4..6 into 3..4; rows 3..4 give 3..2, which is empty and so gone.
  int na = a < s.at ? a : (a > e ? a - n : s.at);
  int nb = b < s.at ? b : (b > e ? b - n : s.at - 1);
  if (nb < na) return false;
  a = na;
  b = nb;
  return true;
}

std::shared_ptr<const Formula> AdjustFormula(const std::shared_ptr<const Formula>& f, int hostSheet, int oldRow, int oldCol,
                                             int newRow, int newCol, const Transform& t,
                                             const std::function<int(uint32_t)>& sheetIndexOf) {
  std::shared_ptr<Formula> copy;
  for (size_t i = 0; i < f->nodes.size(); ++i) {
    const Node& n = f->nodes[i];
    if (n.kind != NodeKind::Ref && n.kind != NodeKind::Area) continue;
    int sheet = n.sheetId ? sheetIndexOf(n.sheetId) : hostSheet;
    Node out = n;
    bool gone = false;
    if (n.kind == NodeKind::Ref) {
      int r = n.a.AbsRow(oldRow), c = n.a.AbsCol(oldCol);
      if (r < 1 || c < 1 || r > kMaxRow || c > kMaxCol) gone = true;
      else if (!t.MapPoint(sheet, r, c)) gone = true;
      else out.a = RefCoord::Make(r, c, n.a.rowAbs, n.a.colAbs, newRow, newCol);
    } else {
      int r1 = n.a.AbsRow(oldRow), c1 = n.a.AbsCol(oldCol), r2 = n.b.AbsRow(oldRow), c2 = n.b.AbsCol(oldCol);
      if (r1 < 1 || c1 < 1 || r2 > kMaxRow || c2 > kMaxCol) gone = true;
      else if (!t.MapArea(sheet, r1, c1, r2, c2, n.areaKind)) gone = true;
      else {
        out.a = RefCoord::Make(r1, c1, n.a.rowAbs, n.a.colAbs, newRow, newCol);
        out.b = RefCoord::Make(r2, c2, n.b.rowAbs, n.b.colAbs, newRow, newCol);
      }
    }
    if (gone) { out.kind = NodeKind::Error; out.error = ErrorValue::Ref; out.sheetId = 0; }
    bool same = out.kind == n.kind && out.a.row == n.a.row && out.a.col == n.a.col && out.b.row == n.b.row && out.b.col == n.b.col;
    if (same) continue;
    // The shared formula is never written to: the first changed node makes one copy, and later
    // changes go into it.
    if (!copy) copy = std::make_shared<Formula>(*f);
    copy->nodes[i] = out;
  }
  if (!copy) return f;
  return copy;
}

}  // namespace qbx::spreadsheet
