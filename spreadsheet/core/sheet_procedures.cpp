/*
 * Commands on a workbook that mostly work through the Book's own selection and active cell: they
 * set these, then call a Book operation that acts on them, so the order of the calls matters.
 * AutoSum puts both back afterwards, while painting, colouring and finding may leave them moved.
 * ShiftDecimal stands apart, as it only rewrites a format code. In a search FindNext chooses the
 * cells and CellMatches makes a candidate active to read it, so a hit is left as the active cell.
 */
#include "spreadsheet/core/sheet_procedures.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace qbx::spreadsheet {

// ---- AutoSum ------------------------------------------------------------------

int AutoSum(Book& b) {
  const int R = b.Row(), C = b.Col();
  const Range sel{b.SelStartRow(), b.SelStartCol(), b.SelEndRow(), b.SelEndCol()};
  if (R == 1) return kNothingToSum;
  // The first loop climbs over empty cells to the nearest number, the second to the top of that
  // unbroken run. With numbers in rows 3 to 7 only and the active cell in row 10, r ends at 2 and
  // the formula sums rows 3 to 9, the empty rows 8 and 9 included.
  int r = R - 1;
  for (;;) {
    const int type = std::abs(b.TypeRC(r, C));
    if (type == 1) break;
    if (type >= 2) return kNothingToSum;
    if (--r < 1) return kNothingToSum;
  }
  while (r > 0 && std::abs(b.TypeRC(r, C)) == 1) --r;
  const std::string formula = "Sum(" + RangeText(Range{r + 1, sel.c1, R - 1, sel.c1}) + ")";
  // The formula goes into the active cell's row: with several rows selected,
  // the first row of the selection may be one of the summed cells.
  const int rc = b.SetFormulaRC(R, sel.c1, formula);
  if (rc == kOk && sel.c2 > sel.c1) {
    b.SetSelection(R, sel.c1, R, sel.c2);
    b.EditCopyRight();
  }
  b.SetActiveCell(R, C);
  b.SetSelection(sel.r1, sel.c1, sel.r2, sel.c2);
  return rc;
}

// ---- Decimal places --------------------------------------------------------------

DecimalShift ShiftDecimal(std::string_view f, int direction) {
  DecimalShift out;
  if (f == "# ?/?" || f == "# ?\?/?\?") {
    out.format = std::string(f);
    out.beep = true;
    out.apply = false;
    return out;
  }
  std::string& g = out.format;
  const size_t n = f.size();
  size_t i = 0;
  while (i < n) {
    const char ch = f[i];
    if (ch == '[') {
      // Bracketed parts are copied whole, so that a 0 or # inside is not taken for a number field.
      // An unclosed bracket takes the rest of the code.
      const size_t close = f.find(']', i);
      const size_t end = close == std::string_view::npos ? n : close + 1;
      g.append(f.substr(i, end - i));
      i = end;
    } else if (ch == '_' || ch == '\\') {
      g += ch;
      // The next character belongs to this one and is not a digit place. At the end of the code
      // there is none, and i then passes n, which ends the loop.
      if (i + 1 < n) g += f[i + 1];
      i += 2;
    } else if (ch == '0' || ch == '#') {
      size_t j = i;
      bool point = false;
      while (j < n && (f[j] == '0' || f[j] == '#' || f[j] == '.' || f[j] == ',')) {
        if (f[j] == '.') point = true;
        g += f[j++];
      }
      // Adding turns 0 into 0.0 and 0.0 into 0.00. Removing turns 0.00 into 0.0 and 0.0 into 0,
      // since a point left bare goes too.
      if (direction == -1) {
        if (!point) g += '.';
        g += '0';
      } else if (point) {
        g.pop_back();
        if (!g.empty() && g.back() == '.') g.pop_back();
      } else {
        out.beep = true;
      }
      if (j < n) {
        const char stop = f[j++];
        g += stop;
        // The exponent's zeros are copied here, or the outer loop would take them for a second
        // number field: 0.00E+00 with a place removed becomes 0.0E+00.
        if (stop == 'E' || stop == 'e') {
          while (j < n && (f[j] == '0' || f[j] == '+' || f[j] == '-')) g += f[j++];
          if (j < n) g += f[j++];
        }
      }
      i = j;
    } else {
      g += ch;
      ++i;
    }
  }
  if (g == "General") {
    if (direction == -1) {
      g = "0.0";
    } else {
      out.beep = true;
    }
  }
  return out;
}

// ---- Format painter ---------------------------------------------------------------

namespace {

// The painted part of a format: everything but protection and the outline.
void CopyPaintedFormat(const CellFormat& from, CellFormat& to) {
  to.pattern = from.pattern;
  to.patternFg = from.patternFg;
  to.patternBg = from.patternBg;
  to.numberFormat = from.numberFormat;
  to.parsed = from.parsed;
  to.hAlign = from.hAlign;
  to.wrap = from.wrap;
  to.vAlign = from.vAlign;
  to.orientation = from.orientation;
  for (int k = 0; k < 4; ++k) {
    to.borderStyle[k] = from.borderStyle[k];
    to.borderColor[k] = from.borderColor[k];
  }
  to.shade = from.shade;
  to.font = from.font;
}

int PaintRange(Book& b, const CellFormat& from, const Range& r) {
  b.SetSelection(r.r1, r.c1, r.r2, r.c2);
  return b.ChangeSelectionFormats([&from](CellFormat& f) { CopyPaintedFormat(from, f); });
}

// Reversed ranges fail too, so the height and width computed in PaintFormats are at least 1 and
// can serve as divisors.
bool ValidRange(const Range& r) {
  return r.r1 >= 1 && r.c1 >= 1 && r.r1 <= r.r2 && r.c1 <= r.c2 && r.r2 <= Book::MaxRow() && r.c2 <= Book::MaxCol();
}

}  // namespace

int PaintFormats(Book& b, const Range& source, const Range& target) {
  if (!ValidRange(source) || !ValidRange(target)) return kBadArgument;
  const int h = source.r2 - source.r1 + 1, w = source.c2 - source.c1 + 1;
  const bool wholeCols = target.r1 == 1 && target.r2 == Book::MaxRow();
  const bool wholeRows = target.c1 == 1 && target.c2 == Book::MaxCol();
  int rc = kOk;
  if (wholeCols && h == 1) {
    // One format per column (the whole sheet when the source is one cell).
    std::vector<CellFormat> row;
    // The source formats are copied before any painting, as the target may cover them. The columns
    // then take them in turn: a source two columns wide over columns 3 to 7 gives 1, 2, 1, 2, 1.
    for (int j = 0; j < w; ++j) row.push_back(b.FormatRC(source.r1, source.c1 + j));
    if (wholeRows && w == 1) {
      rc = PaintRange(b, row[0], target);
    } else {
      for (int c = target.c1; c <= target.c2 && rc == kOk; ++c)
        rc = PaintRange(b, row[(c - target.c1) % w], Range{1, c, Book::MaxRow(), c});
    }
  } else if (wholeRows && w == 1) {
    std::vector<CellFormat> col;
    for (int i = 0; i < h; ++i) col.push_back(b.FormatRC(source.r1 + i, source.c1));
    for (int r = target.r1; r <= target.r2 && rc == kOk; ++r)
      rc = PaintRange(b, col[(r - target.r1) % h], Range{r, 1, r, Book::MaxCol()});
  } else {
    // Cell by cell, reading each source cell as it stands at that moment.
    int sr = source.r1;
    for (int r = target.r1; r <= target.r2 && rc == kOk; ++r) {
      int sc = source.c1;
      for (int c = target.c1; c <= target.c2 && rc == kOk; ++c) {
        const CellFormat from = b.FormatRC(sr, sc);
        rc = PaintRange(b, from, Range{r, c, r, c});
        if (++sc > source.c2) sc = source.c1;
      }
      if (++sr > source.r2) sr = source.r1;
    }
  }
  b.SetActiveCell(target.r2, target.c2);
  return rc;
}

// ---- Colours ------------------------------------------------------------------------

int ColorRange(Book& b, const Range& range, uint32_t color, bool text) {
  if (!ValidRange(range)) return kBadArgument;
  b.SetSelection(range.r1, range.c1, range.r2, range.c2);
  const int rc = b.ChangeSelectionFormats([color, text](CellFormat& f) {
    if (text) {
      f.font.color = color & 0xFFFFFF;
    } else {
      if (f.pattern == kPatternNone) f.pattern = kPatternSolid;
      f.patternFg = color & 0xFFFFFF;
    }
  });
  // The range stays selected with its first cell active.
  b.SetActiveCell(range.r1, range.c1);
  b.SetSelection(range.r1, range.c1, range.r2, range.c2);
  return rc;
}

// ---- Find ------------------------------------------------------------------------------

namespace {

std::string Upper(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

// Cuts a number to whole hundredths for comparison, so 2.5 and 2.504 both give 250 and match,
// while 2.51 gives 251. The 0.001 makes up for binary rounding: 0.29 * 100 comes out just below 29
// and would be floored to 28.
double Hundredths(double v) { return std::floor((v + 0.001) * 100.0); }

}  // namespace

bool CellMatches(Book& b, const FindOptions& o, int row, int col, int type) {
  const int kind = std::abs(type);
  if (o.numbers && kind == 1) {
    // Number() takes no cell and reads the active one, hence the move, which stays even when the
    // cell does not match.
    b.SetActiveCell(row, col);
    return Hundredths(o.number) == Hundredths(b.Number());
  }
  if (!o.numbers && kind == 2) {
    b.SetActiveCell(row, col);
    const std::string shown = b.Text();
    if (!o.entireCell) {
      if (o.matchCase) return shown.find(o.text) != std::string::npos;
      return Upper(shown).find(Upper(o.text)) != std::string::npos;
    }
    if (o.matchCase) return shown == o.text;
    return Upper(shown) == Upper(o.text);
  }
  return false;
}

FindResult FindNext(Book& b, const FindOptions& o) {
  FindResult result;
  // Kept from the start, because CellMatches moves the active cell during the walk.
  const int r0 = b.Row(), c0 = b.Col();
  const int lastRow = b.LastRow(), lastCol = b.LastCol();
  if (lastRow == 0) {
    result.outcome = FindOutcome::NoData;
    return result;
  }
  int r = r0, c = c0;
  auto test = [&](int row, int col) {
    ++result.tested;
    if (CellMatches(b, o, row, col, b.TypeRC(row, col))) {
      result.outcome = FindOutcome::Found;
      result.row = row;
      result.col = col;
      return true;
    }
    return false;
  };
  if (!o.byColumns) {
    // The walk: every row from 1 to the last used row, each to its own last
    // used column.
    std::vector<int> rowEnd(static_cast<size_t>(lastRow) + 1, 0);
    long cells = 0;
    for (int row = 1; row <= lastRow; ++row) cells += rowEnd[row] = b.LastColForRow(row);
    if (cells == 0) return result;
    long tested = 0;
    ++c;
    for (;;) {
      const int end = r <= lastRow ? rowEnd[r] : 0;
      while (c <= end) {
        if (r == r0 && c == c0) return result;
        if (test(r, c)) return result;
        // The count ends the walk when the start cell is not on it, for instance below the last
        // used row or beyond its own row's end, where the test for the start cell is never met.
        if (++tested >= cells) return result;
        ++c;
      }
      c = 1;
      r = r < lastRow ? r + 1 : 1;
    }
  }
  const long cells = static_cast<long>(lastRow) * lastCol;
  if (cells == 0) return result;
  long tested = 0;
  for (;;) {
    ++r;
    if (r > lastRow) {
      r = 1;
      c = c < lastCol ? c + 1 : 1;
    }
    if (r == r0 && c == c0) return result;
    if (test(r, c)) return result;
    // From a start right of the last used column the walk first runs down that column; those cells
    // lie outside the used area and do not count towards its total.
    if (r <= lastRow && c <= lastCol && ++tested >= cells) return result;
  }
}

}  // namespace qbx::spreadsheet
