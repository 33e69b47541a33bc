// The spreadsheet program's procedures on a workbook: AutoSum, the decimal
// shift, the format painter, colouring, the find walk, Insert and Delete codes.
#include <gtest/gtest.h>

#include <chrono>

#include "spreadsheet/core/book.h"
#include "spreadsheet/core/insert_delete_codes.h"
#include "spreadsheet/core/sheet_procedures.h"

namespace qbx::spreadsheet {
namespace {

// Runs the spreadsheet procedures on small workbooks and reads the outcome back through the Book:
// formulas, formats, record counts, the active cell and the selection. Numbers, Select and
// Decorate prepare the sheet, and the procedure under test then works on the active cell, the
// selection or a given range. Numbers writes each row's own number into its cell, so rows 1 to n
// add up to n(n+1)/2. The selection and active cell are state of the Book that the helpers change,
// so the order of the calls matters.
void Numbers(Book& b, int col, int fromRow, int toRow) {
  for (int r = fromRow; r <= toRow; ++r) b.SetNumberRC(r, col, r);
}

// Selects r1..r2 x c1..c2 with the active cell at (ar, ac).
void Select(Book& b, int r1, int c1, int r2, int c2, int ar, int ac) {
  // The active cell is set first: as Decorate shows, SetActiveCell alone aims the format calls at
  // one cell, so calling it second could undo the selection.
  b.SetActiveCell(ar, ac);
  b.SetSelection(r1, c1, r2, c2);
}

// ---- AutoSum -------------------------------------------------------------------

TEST(AutoSum, SingleCellSumsTheNumbersAboveAndTheEmptyRun) {
  Book b;
  Numbers(b, 1, 1, 3);  // A4 stays empty
  b.SetActiveCell(5, 1);
  ASSERT_EQ(AutoSum(b), kOk);
  // The range runs down to the cell just above the formula, empty A4 included, so a number typed
  // there later is counted.
  EXPECT_EQ(b.FormulaRC(5, 1), "SUM(A1:A4)");
  EXPECT_EQ(b.NumberRC(5, 1), 6);
  EXPECT_EQ(b.Row(), 5);
  EXPECT_EQ(b.Col(), 1);
}

TEST(AutoSum, OneRowSelectionCopiesTheSumRight) {
  Book b;
  for (int c = 2; c <= 4; ++c) Numbers(b, c, 2, 5);
  // B6:D6 is selected with B6 active. One call fills all three cells, each summing its own column
  // from the first number, in row 2, to the row above.
  Select(b, 6, 2, 6, 4, 6, 2);
  ASSERT_EQ(AutoSum(b), kOk);
  EXPECT_EQ(b.FormulaRC(6, 2), "SUM(B2:B5)");
  EXPECT_EQ(b.FormulaRC(6, 3), "SUM(C2:C5)");
  EXPECT_EQ(b.FormulaRC(6, 4), "SUM(D2:D5)");
  EXPECT_EQ(b.Selection(), "B6:D6");
}

TEST(AutoSum, NothingToSumChangesNothing) {
  struct Case { const char* what; int activeRow; bool textAbove; };
  // The search goes up through empty cells to the nearest filled one. In the last case that is the
  // text in A3, so the numbers in A1:A2 are not reached.
  for (const Case& c : {Case{"row 1", 1, false}, Case{"only empty cells above", 6, false},
                        Case{"text directly above the empty run", 6, true}}) {
    Book b;
    if (c.textAbove) {
      Numbers(b, 1, 1, 2);
      b.SetTextRC(3, 1, "total");
    }
    Select(b, c.activeRow, 1, c.activeRow, 3, c.activeRow, 1);
    EXPECT_EQ(AutoSum(b), kNothingToSum) << c.what;
    // Type 0 is an empty cell: a refused AutoSum must not leave a formula behind.
    EXPECT_EQ(b.TypeRC(c.activeRow, 1), 0) << c.what;
  }
}

// Mended: with several rows selected the formula goes into the active cell's
// row, never into a summed cell.
TEST(AutoSum, SeveralRowsSelectedWriteIntoTheActiveRow) {
  Book b;
  Numbers(b, 1, 1, 9);
  Select(b, 1, 1, 10, 1, 10, 1);  // A1:A10 selected upwards: A10 active
  ASSERT_EQ(AutoSum(b), kOk);
  EXPECT_EQ(b.FormulaRC(10, 1), "SUM(A1:A9)");
  EXPECT_EQ(b.NumberRC(10, 1), 45);
  // Type 1 is a number constant. A formula written into the top row of the selection would replace
  // A1 and refer to itself.
  EXPECT_EQ(b.TypeRC(1, 1), 1);
  EXPECT_EQ(b.NumberRC(1, 1), 1);

  Book w;
  for (int c = 2; c <= 4; ++c) Numbers(w, c, 1, 9);
  // The selection takes in the summed cells B1:D9 as well, with B10 active; the three sums belong
  // in row 10 only.
  Select(w, 1, 2, 10, 4, 10, 2);
  ASSERT_EQ(AutoSum(w), kOk);
  EXPECT_EQ(w.FormulaRC(10, 2), "SUM(B1:B9)");
  EXPECT_EQ(w.FormulaRC(10, 3), "SUM(C1:C9)");
  EXPECT_EQ(w.FormulaRC(10, 4), "SUM(D1:D9)");
  for (int r = 1; r <= 9; ++r) {
    EXPECT_EQ(w.TypeRC(r, 3), 1) << r;  // a constant, not a formula
    EXPECT_EQ(w.NumberRC(r, 3), r) << r;
  }
  EXPECT_EQ(w.Selection(), "B1:D10");
}

// ---- Decimal shift -----------------------------------------------------------------

TEST(ShiftDecimal, WalksEveryNumberField) {
  // Direction -1 adds a decimal place and 0 takes one away. beep reports that there was nothing to
  // take away, as with "0" and General, and the format then comes back unchanged.
  struct Case { const char* from; int direction; const char* to; bool beep; };
  // Each number field of a code moves together, so the positive and negative sections stay alike.
  // The point goes with the last decimal: "0.0" becomes "0". In "\00.0" the first 0 is an escaped
  // literal and not a digit place, so it must stay as it is.
  const Case cases[] = {
      {"0.00", -1, "0.000", false},
      {"0.00", 0, "0.0", false},
      {"0.0", 0, "0", false},
      {"0", 0, "0", true},
      {"#,##0", -1, "#,##0.0", false},
      {"#,##0.00_);(#,##0.00)", -1, "#,##0.000_);(#,##0.000)", false},
      {"#,##0.00_);(#,##0.00)", 0, "#,##0.0_);(#,##0.0)", false},
      {"0.00E+00", -1, "0.000E+00", false},
      {"0.0E+00", 0, "0E+00", false},
      {"0%", -1, "0.0%", false},
      {"[Red]0.0", -1, "[Red]0.00", false},
      {"General", -1, "0.0", false},
      {"General", 0, "General", true},
      {"$#,##0.00_);($#,##0.00)", -1, "$#,##0.000_);($#,##0.000)", false},
      {"\\00.0", -1, "\\00.00", false},
  };
  for (const Case& c : cases) {
    const DecimalShift s = ShiftDecimal(c.from, c.direction);
    EXPECT_EQ(s.format, c.to) << c.from << " " << c.direction;
    EXPECT_EQ(s.beep, c.beep) << c.from << " " << c.direction;
    // Holds for the beeping rows too: apply is false only for codes that cannot be shifted at all,
    // such as the fractions below.
    EXPECT_TRUE(s.apply) << c.from;
  }
}

TEST(ShiftDecimal, FractionsBeepAndAreNotSet) {
  // A fraction has no decimal places to add or remove, so both directions are refused.
  for (const char* f : {"# ?/?", "# ?\?/?\?"}) {
    for (int direction : {-1, 0}) {
      const DecimalShift s = ShiftDecimal(f, direction);
      EXPECT_TRUE(s.beep);
      EXPECT_FALSE(s.apply);
    }
  }
}

// ---- Format painter ------------------------------------------------------------------

void Decorate(Book& b, int row, int col, int16_t pattern, const char* numberFormat, int16_t align, int16_t bottom,
              int16_t twips, bool bold) {
  // The calls below name no cell and work on the selection, so this has to come first.
  b.SetActiveCell(row, col);
  b.SetPattern(pattern, 0x0000FF, 0xFFFFFF);
  b.SetNumberFormat(numberFormat);
  b.SetAlignment(align, false, 3, 0);
  // Only the fifth style argument carries a value from the caller; the painter tests read it back
  // as borderStyle[3].
  b.SetBorder(-1, -1, -1, -1, bottom, -1, 0xFFFFFFFF, 0, 0, 0, 0x00FF00);
  // A negative size is given in twips: the ColorRange test passes -280 and reads back 280.
  b.SetFont("Courier New", static_cast<int16_t>(-twips), bold, false, false, false, 0x123456, false, false);
}

TEST(FormatPainter, TilesTheSourceOverTheTarget) {
  Book b;
  // A 2 x 2 source in A1:B2, each cell with its own look.
  Decorate(b, 1, 1, 1, "0.00", 2, 1, 200, true);
  Decorate(b, 1, 2, 2, "0%", 3, 2, 240, false);
  Decorate(b, 2, 1, 3, "#,##0", 4, 6, 280, true);
  Decorate(b, 2, 2, 4, "0.0", 7, 0, 320, false);
  // Neither 3 rows nor 5 columns is a multiple of 2, so the last row and the last column hold
  // cut-off tiles.
  const Range target{5, 3, 7, 7};  // 3 x 5
  ASSERT_EQ(PaintFormats(b, Range{1, 1, 2, 2}, target), kOk);
  for (int r = target.r1; r <= target.r2; ++r) {
    for (int c = target.c1; c <= target.c2; ++c) {
      // Maps a target cell to its source cell, counting from the target's top left corner: D6
      // gives row 1 + 1 % 2 = 2 and column 1 + 1 % 2 = 2, which is B2, and G7 gives A1. The four
      // source cells differ in each compared property except the font's name and colour, so a
      // shifted tile shows.
      const int sr = 1 + (r - target.r1) % 2, sc = 1 + (c - target.c1) % 2;
      const CellFormat& got = b.FormatRC(r, c);
      const CellFormat& want = b.FormatRC(sr, sc);
      EXPECT_EQ(got.pattern, want.pattern) << r << "," << c;
      EXPECT_EQ(got.numberFormat, want.numberFormat) << r << "," << c;
      EXPECT_EQ(got.hAlign, want.hAlign) << r << "," << c;
      EXPECT_EQ(got.borderStyle[3], want.borderStyle[3]) << r << "," << c;
      EXPECT_EQ(got.borderColor[3], want.borderColor[3]) << r << "," << c;
      EXPECT_EQ(got.font, want.font) << r << "," << c;
    }
  }
  // Painting leaves the active cell at the last cell of the target, G7.
  EXPECT_EQ(b.Row(), 7);
  EXPECT_EQ(b.Col(), 7);
}

TEST(FormatPainter, KeepsTheTargetsOutlineAndProtection) {
  Book b;
  Decorate(b, 1, 1, 1, "0.00", 2, 1, 200, true);
  // The target has a left edge that the source has not painted.
  b.SetSelection(3, 3, 6, 6);
  // Gives the target a left edge of style 2. The source has none, and after painting
  // borderStyle[0] is 0: the borders are taken from the source and not merged.
  b.SetBorder(-1, 2, -1, -1, -1, -1, 0xFFFFFFFF, 0xFF, 0, 0, 0);
  // Unlocks the target. Painting must not carry protection over, so the cells stay unlocked.
  b.SetProtection(false, false);
  ASSERT_EQ(PaintFormats(b, Range{1, 1, 1, 1}, Range{3, 3, 6, 6}), kOk);
  for (int r = 3; r <= 6; ++r) {
    for (int c = 3; c <= 6; ++c) {
      const CellFormat& f = b.FormatRC(r, c);
      EXPECT_EQ(f.numberFormat, "0.00");
      EXPECT_EQ(f.borderStyle[3], 1);
      EXPECT_EQ(f.borderStyle[0], 0);  // the sides are the source's
      EXPECT_FALSE(f.locked);
    }
  }
}

// Mended: whole columns, rows and the sheet are painted at their level, not
// cell by cell.
TEST(FormatPainter, WholeColumnsRowsAndSheetStayAtTheirLevel) {
  // row and col name one cell deep inside the target to look at, since reading each cell of a
  // whole sheet would take far too long.
  struct Case { const char* what; Range source; Range target; int row, col; };
  const Case cases[] = {
      {"whole column", {1, 1, 1, 1}, {1, 3, Book::MaxRow(), 3}, 9000, 3},
      {"three whole columns", {1, 1, 1, 2}, {1, 3, Book::MaxRow(), 5}, 16000, 4},
      {"whole rows", {1, 1, 2, 1}, {10, 1, 13, Book::MaxCol()}, 12, 200},
      {"whole sheet", {1, 1, 1, 1}, {1, 1, Book::MaxRow(), Book::MaxCol()}, 16384, 256},
  };
  for (const Case& c : cases) {
    Book b;
    Decorate(b, 1, 1, 1, "0.00", 2, 1, 200, true);
    Decorate(b, 1, 2, 2, "0%", 3, 2, 240, false);
    Decorate(b, 2, 1, 3, "#,##0", 4, 6, 280, true);
    // Taken after the source has been decorated, so that only records added by the painting are
    // counted.
    const size_t before = b.CellRecordCount();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(PaintFormats(b, c.source, c.target), kOk) << c.what;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Painting cell by cell would add 16384 records for a single column; at most four are allowed.
    EXPECT_LE(b.CellRecordCount(), before + 4) << c.what;
    EXPECT_LT(ms, 1000.0) << c.what;
    // The same tiling rule as above. For the three columns, D16000 gives column 1 + (4 - 3) % 2 =
    // 2, so it must look like B1.
    const int sr = c.source.r1 + (c.row - c.target.r1) % (c.source.r2 - c.source.r1 + 1);
    const int sc = c.source.c1 + (c.col - c.target.c1) % (c.source.c2 - c.source.c1 + 1);
    // Repeats the number formats of the three Decorate calls; B2 was left alone and would be
    // General.
    const char* want = sr == 1 && sc == 1 ? "0.00" : sr == 1 && sc == 2 ? "0%" : sr == 2 && sc == 1 ? "#,##0" : "General";
    EXPECT_EQ(b.FormatRC(c.row, c.col).numberFormat, want) << c.what;
  }
}

// ---- Colours --------------------------------------------------------------------------

TEST(ColorRange, TextColourKeepsEachFontAndFillKeepsAHatch) {
  Book b;
  b.SetActiveCell(1, 1);
  b.SetFont("Courier New", -280, true, false, false, false, 0, false, false);
  b.SetActiveCell(2, 2);
  b.SetPattern(7, 0x00FF00, 0xFFFFFF);  // a hatch
  // The last argument chooses the text colour when true and the fill when false.
  ASSERT_EQ(ColorRange(b, Range{1, 1, 3, 3}, 0x0000FF, true), kOk);
  EXPECT_EQ(b.FormatRC(1, 1).font.name, "Courier New");
  EXPECT_EQ(b.FormatRC(1, 1).font.twips, 280);
  EXPECT_TRUE(b.FormatRC(1, 1).font.bold);
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(b.FormatRC(r, c).font.color, 0x0000FFu);
  // A cell without a font of its own keeps the default name and takes only the new colour.
  EXPECT_EQ(b.FormatRC(3, 3).font.name, "Arial");

  ASSERT_EQ(ColorRange(b, Range{1, 1, 3, 3}, 0xFF0000, false), kOk);
  // A cell without a pattern becomes solid so that the fill can show. B2 keeps its hatch, and only
  // the foreground colour of the hatch changes.
  EXPECT_EQ(b.FormatRC(1, 1).pattern, kPatternSolid);
  EXPECT_EQ(b.FormatRC(2, 2).pattern, 7);
  EXPECT_EQ(b.FormatRC(2, 2).patternFg, 0xFF0000u);
  // D4 lies just outside the range and must stay bare.
  EXPECT_EQ(b.FormatRC(4, 4).pattern, kPatternNone);
  EXPECT_EQ(b.Selection(), "A1:C3");
  EXPECT_EQ(b.Row(), 1);
}

TEST(ColorRange, WholeSheetIsOneRecordOfItsLevel) {
  Book b;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(ColorRange(b, Range{1, 1, Book::MaxRow(), Book::MaxCol()}, 0x00FFFF, false), kOk);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(ms, 500.0);
  // The sheet has 16384 * 256 = 4194304 cells. No cell records at all means that the colour is
  // held at sheet level, and the last cell still has to report it.
  EXPECT_EQ(b.CellRecordCount(), 0u);
  EXPECT_EQ(b.FormatRC(16384, 256).patternFg, 0x00FFFFu);
}

// ---- Find --------------------------------------------------------------------------------

TEST(CellMatches, NumbersToTwoPlacesAndTextByCaseAndWhole) {
  Book b;
  b.SetNumberRC(1, 1, 12.3456);
  b.SetNumberRC(1, 2, 12.345);
  b.SetNumberRC(1, 3, 12.35);
  b.SetNumberRC(1, 4, -2.5);
  b.SetNumberRC(1, 5, 12.339);
  b.SetNumberRC(1, 6, 42);
  b.SetTextRC(2, 1, "xxABCxx");
  b.SetTextRC(2, 2, "ABC");
  b.SetTextRC(2, 3, "42");
  // Passes the cell's real type along, because CellMatches takes the type as an argument.
  auto number = [&](double v, int row, int col) {
    FindOptions o;
    o.numbers = true;
    o.number = v;
    return CellMatches(b, o, row, col, b.TypeRC(row, col));
  };
  auto text = [&](const char* t, bool matchCase, bool entire, int row, int col) {
    FindOptions o;
    o.text = t;
    o.matchCase = matchCase;
    o.entireCell = entire;
    return CellMatches(b, o, row, col, b.TypeRC(row, col));
  };
  // The value is cut to two places, not rounded: 12.3456 and 12.345 both match 12.34, though
  // 12.3456 would round to 12.35.
  EXPECT_TRUE(number(12.34, 1, 1));
  EXPECT_TRUE(number(12.34, 1, 2));
  EXPECT_FALSE(number(12.34, 1, 3));
  EXPECT_TRUE(number(-2.5, 1, 4));
  EXPECT_TRUE(number(12.34, 1, 5));  // 12.339 + 0.001 reaches 12.34
  EXPECT_FALSE(number(42, 2, 3));    // text "42" in a number search
  // The reverse also holds: a text search does not match a number cell, even when its digits
  // agree.
  EXPECT_FALSE(text("42", false, false, 1, 6));
  EXPECT_TRUE(text("abc", false, false, 2, 1));
  EXPECT_FALSE(text("abc", true, false, 2, 1));
  EXPECT_FALSE(text("abc", false, true, 2, 1));
  EXPECT_FALSE(text("abc", true, true, 2, 1));
  EXPECT_TRUE(text("abc", false, true, 2, 2));
  EXPECT_TRUE(text("ABC", true, true, 2, 2));
  // An empty search text matches a cell that holds text.
  EXPECT_TRUE(text("", false, false, 2, 2));
}

TEST(FindNext, WalksByRowsAndByColumnsWithWrap) {
  Book b;
  b.SetTextRC(1, 1, "hit");
  b.SetTextRC(2, 3, "hit");
  b.SetTextRC(4, 2, "hit");
  b.SetNumberRC(5, 5, 1);  // the used area reaches E5
  FindOptions o;
  o.text = "hit";
  std::vector<std::pair<int, int>> rows, cols;
  // E5 is the last cell of the used area, so the first step already has to wrap round to A1.
  b.SetActiveCell(5, 5);
  // Each search starts from the hit before it, because FindNext moves the active cell. Three hits
  // and four rounds show that the walk wraps and starts over.
  for (int i = 0; i < 4; ++i) {
    FindResult r = FindNext(b, o);
    ASSERT_EQ(r.outcome, FindOutcome::Found);
    rows.emplace_back(r.row, r.col);
  }
  EXPECT_EQ(rows, (std::vector<std::pair<int, int>>{{1, 1}, {2, 3}, {4, 2}, {1, 1}}));
  o.byColumns = true;
  b.SetActiveCell(5, 5);
  for (int i = 0; i < 4; ++i) {
    FindResult r = FindNext(b, o);
    ASSERT_EQ(r.outcome, FindOutcome::Found);
    cols.emplace_back(r.row, r.col);
  }
  // By columns, B4 comes before C2, since column B is finished before column C begins.
  EXPECT_EQ(cols, (std::vector<std::pair<int, int>>{{1, 1}, {4, 2}, {2, 3}, {1, 1}}));
}

TEST(FindNext, EmptySheetAndOnlyTheStartCell) {
  Book empty;
  EXPECT_EQ(FindNext(empty, FindOptions{}).outcome, FindOutcome::NoData);
  Book b;
  b.SetTextRC(2, 2, "only");
  b.SetActiveCell(2, 2);
  FindOptions o;
  o.text = "only";
  for (bool byColumns : {false, true}) {
    o.byColumns = byColumns;
    b.SetActiveCell(2, 2);
    // The start cell is not reported as a hit although it matches. NotFound also differs from
    // NoData, which is kept for an empty sheet.
    EXPECT_EQ(FindNext(b, o).outcome, FindOutcome::NotFound) << byColumns;
  }
}

// Mended: a start cell outside the walk (right of its row's last used cell, or
// below the last used row) used to make the search go round for ever.
TEST(FindNext, EndsWhenTheStartCellIsOutsideTheWalk) {
  Book b;
  for (int r = 1; r <= 20; ++r)
    for (int c = 1; c <= 5; ++c) b.SetNumberRC(r, c, r * 10 + c);
  b.SetTextRC(3, 9, "far");  // row 3 reaches column I
  FindOptions o;
  // Matches nothing, so each search has to go the whole way round and end by itself.
  o.text = "absent";
  struct Case { bool byColumns; int row, col; };
  // H4 is right of the last used cell in its row, rows 30 and 25 are below the used area, and
  // column 40 is right of it. The walk never comes back to such a start cell, so returning to the
  // start cannot be the only way to stop.
  for (const Case& c : {Case{false, 4, 8}, Case{false, 30, 2}, Case{true, 25, 3}, Case{true, 2, 40}}) {
    o.byColumns = c.byColumns;
    b.SetActiveCell(c.row, c.col);
    const FindResult r = FindNext(b, o);
    EXPECT_EQ(r.outcome, FindOutcome::NotFound) << c.byColumns << " " << c.row << "," << c.col;
    // By columns the walk covers the full used area, 20 rows by 9 columns = 180 cells. By rows it
    // stops at the last used cell of each row: 20 * 5, plus F3 to I3, makes 104.
    const long walk = c.byColumns ? 20L * 9 : 20L * 5 + 4;
    // The upper bound leaves room for one extra test per sheet row, so the search may run on a
    // little but has to end; the lower bound makes sure that no cell of the walk is skipped.
    EXPECT_LE(r.tested, walk + Book::MaxRow()) << c.byColumns;
    EXPECT_GE(r.tested, walk) << c.byColumns;
  }
}

// ---- Insert and Delete codes ---------------------------------------------------------------

TEST(InsertDeleteCodes, BlockRowsColumnsAndSheet) {
  const int R = Book::MaxRow(), C = Book::MaxCol();
  // Sizes are counted in cells: a selection as wide as the sheet means whole rows, and one as tall
  // as the sheet means whole columns. When both hold, the two codes differ: inserting has a code
  // for the whole sheet, while deleting uses the one for whole columns.
  struct Case { int rows, cols; InsertDeleteCode insert, del; };
  const Case cases[] = {
      {3, 3, InsertDeleteCode::Block, InsertDeleteCode::Block},
      {3, C, InsertDeleteCode::WholeRows, InsertDeleteCode::WholeRows},
      {R, 2, InsertDeleteCode::WholeColumns, InsertDeleteCode::WholeColumns},
      {R, C, InsertDeleteCode::WholeSheet, InsertDeleteCode::WholeColumns},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InsertCode(c.rows, c.cols), c.insert) << c.rows << "x" << c.cols;
    EXPECT_EQ(DeleteCode(c.rows, c.cols), c.del) << c.rows << "x" << c.cols;
  }
}

}  // namespace
}  // namespace qbx::spreadsheet
