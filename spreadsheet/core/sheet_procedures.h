#pragma once
// The spreadsheet program's procedures that work on a workbook alone: the
// sum over the numbers above the active cell, the shift of a number format's
// decimal places, the format painter's tiling, colouring a range, and the
// find walk. Each acts on the active sheet of the book.
#include <cstdint>
#include <string>
#include <string_view>

#include "spreadsheet/core/book.h"

namespace qbx::spreadsheet {

// ---- AutoSum --------------------------------------------------------------
// Writes "Sum(" and the range of the numbers above the active cell (row R,
// column C of the scan) into (R, first column of the selection) and copies it
// right across the selection's columns of row R. The selection and active cell
// are put back afterwards. Returns kOk, kNothingToSum (the caller beeps: the
// active cell in row 1, only empty cells above it, or anything but a number
// directly above the empty run) or the workbook's code for a refused formula.
inline constexpr int kNothingToSum = -1;
int AutoSum(Book& book);

// ---- Decimal places ---------------------------------------------------------
struct DecimalShift {
  std::string format;  // the new format code
  bool beep = false;   // a field without decimals to remove, "General" with 0, a fraction
  bool apply = true;   // false for the fraction formats: nothing is set
};
// direction -1 adds a decimal place to every number field of format, 0 removes one.
DecimalShift ShiftDecimal(std::string_view format, int direction);

// ---- Format painter --------------------------------------------------------
// Lays the formats of source (pattern, number format, alignment, the four side
// borders with their colours and the shade, font) over target like tiles from
// its top left cell. Whole rows, columns or the sheet are set at their level
// where the tiling allows. The active cell is left on target's last cell.
int PaintFormats(Book& book, const Range& source, const Range& target);

// ---- Colours -----------------------------------------------------------------
// The text colour (keeping each cell's font) or the fill (pattern 0 becomes
// solid, a hatch stays) of every cell of range. Afterwards range is the
// selection, its first cell the active cell.
int ColorRange(Book& book, const Range& range, uint32_t color, bool text);

// ---- Find --------------------------------------------------------------------
struct FindOptions {
  bool byColumns = false;   // "By Columns"; else "By Rows"
  bool numbers = false;     // "Numbers"; else "Text"
  bool matchCase = false;
  bool entireCell = false;
  std::string text;         // the find text
  double number = 0;        // the number at the start of the find text
};

enum class FindOutcome { NoData, NotFound, Found };

struct FindResult {
  FindOutcome outcome = FindOutcome::NotFound;
  int row = 0, col = 0;     // the found cell
  long tested = 0;          // cells of the walk tested
};

// Tests one cell of type code type (TypeRC); makes it the active cell when it
// is of the kind searched for.
bool CellMatches(Book& book, const FindOptions& options, int row, int col, int type);

// Walks from the cell after the active cell, wrapping at the end of the used
// area, to the first match. The start cell is never tested; every other cell
// of the walk at most once, so the search always ends.
FindResult FindNext(Book& book, const FindOptions& options);

}  // namespace qbx::spreadsheet
