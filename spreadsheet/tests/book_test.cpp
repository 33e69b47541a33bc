// The workbook's members: sheets, cells, selection, formats, protection,
// validation, settings and recalculation.
#include <gtest/gtest.h>

#include "spreadsheet/core/book.h"
#include "spreadsheet/core/serial_date.h"
#include "spreadsheet/tests/test_util.h"

#include <functional>
#include <vector>

namespace qbx::spreadsheet {
namespace {

// Drives Book through its public members and checks result codes, stored values and shown text.
// Members ending in RC name a cell of the active sheet by row and column, counted from 1, while
// the formatting members act on the selection, so many tests select first and then apply. Each
// test builds its own books, but the clock set by SetClockForTesting is shared, and the tests that
// replace it put it back with nullptr.
TEST(Workbook, SheetsAreNamedInsertedAndKeptAtLeastOne) {
  Book b;
  EXPECT_EQ(b.NumSheets(), 1);
  EXPECT_EQ(b.SheetName(1), "Sheet1");
  EXPECT_EQ(b.EditDeleteSheets(), kLastSheet);
  EXPECT_FALSE(b.ErrorNumberToText(kLastSheet).empty());
  b.SetNumberRC(1, 1, 5);  // on Sheet1
  EXPECT_EQ(b.EditInsertSheets(), kOk);
  EXPECT_EQ(b.NumSheets(), 2);
  // A new sheet goes in front of the active one and becomes active, so Sheet1 is now at position
  // 2.
  EXPECT_EQ(b.SheetName(1), "Sheet2");
  EXPECT_EQ(b.Sheet(), 1);
  EXPECT_EQ(b.SetFormulaRC(1, 1, "Sheet1!A1*2"), kOk);
  EXPECT_EQ(b.NumberRC(1, 1), 10);
  // Deleting the referenced sheet turns the reference into #REF!, also in the text.
  b.SetSheet(2);
  EXPECT_EQ(b.EditDeleteSheets(), kOk);
  EXPECT_EQ(b.NumSheets(), 1);
  EXPECT_EQ(b.Formula(), "#REF!*2");
  EXPECT_EQ(test::Show(b.ValueRC(1, 1)), "#REF!");
  EXPECT_EQ(b.SetSheetName(1, "a/b"), kBadArgument);
  EXPECT_EQ(b.SetSheet(2), kBadArgument);
  EXPECT_EQ(Book::MaxRow(), 16384);
  EXPECT_EQ(Book::MaxCol(), 256);
}

// After the insert, position 1 is Sheet2 and position 2 is Sheet1. The formula on Sheet2 must
// print whatever name the sheet it refers to has at the time.
TEST(Workbook, RenamedSheetsShowInFormulas) {
  Book b;
  b.EditInsertSheets();
  b.SetSheet(2);
  b.SetNumberRC(1, 1, 3);
  b.SetSheet(1);
  b.SetFormulaRC(1, 1, "Sheet1!A1+1");
  ASSERT_EQ(b.SetSheetName(2, "O'Brien 2"), kOk);
  // A name with a space or an apostrophe is quoted, and an apostrophe inside it is doubled.
  EXPECT_EQ(b.Formula(), "'O''Brien 2'!A1+1");
  // Sheet names in typed formulas match without regard to case; 3 * 2 gives the 6 below.
  ASSERT_EQ(b.SetFormulaRC(2, 1, "'o''brien 2'!A1*2"), kOk);
  EXPECT_EQ(b.NumberRC(2, 1), 6);
  ASSERT_EQ(b.SetSheetName(2, "B12"), kOk);  // reads as a cell: quoted
  // Formula() still reads A1: writing A2 with SetFormulaRC did not move the active cell.
  EXPECT_EQ(b.Formula(), "'B12'!A1+1");
  EXPECT_EQ(b.SetSheetName(2, "Sheet2"), kBadArgument);  // taken
}

// The table name and the tag are kept with the book but do not count as changes to it; cell
// contents and formats do.
TEST(Workbook, ModifiedFlagFollowsChanges) {
  Book b;
  EXPECT_FALSE(b.Modified());
  b.SetTableName("Sheet1");
  b.SetTag("11");
  EXPECT_FALSE(b.Modified());
  b.SetNumberRC(2, 2, 1);
  EXPECT_TRUE(b.Modified());
  b.SetModified(false);
  b.SetSelection(1, 1, 3, 3);
  b.FormatPercent();
  EXPECT_TRUE(b.Modified());
  EXPECT_EQ(b.TableName(), "Sheet1");
  EXPECT_EQ(b.Tag(), "11");
}

// Mended: members that set what a workbook already holds marked it changed,
// so looking at it through a dialog and pressing OK made closing rewrite it.
TEST(Workbook, SettingWhatIsAlreadyThereChangesNothing) {
  struct Case {
    const char* name;
    std::function<int(Book&)> again;
  };
  // Each case repeats something the book prepared in the loop below already holds. Cases that
  // don't select for themselves act on A1:C2 or name their cells. A font size of -200 means 200
  // twentieths, that is 10 points.
  const std::vector<Case> cases = {
      {"number format", [](Book& b) { return b.SetNumberFormat("General"); }},
      {"font", [](Book& b) { return b.SetFont("Arial", -200, false, false, false, false, 0, false, false); }},
      {"alignment", [](Book& b) { return b.SetAlignment(kAlignGeneral, false, kVAlignBottom, kOrientNone); }},
      {"border", [](Book& b) { return b.SetBorder(-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0); }},
      {"pattern", [](Book& b) { return b.SetPattern(kPatternNone, 0, 0xFFFFFF); }},
      {"protection", [](Book& b) { return b.SetProtection(true, false); }},
      {"whole column", [](Book& b) { b.SetSelection(1, 2, Book::MaxRow(), 2); return b.SetNumberFormat("General"); }},
      {"whole sheet", [](Book& b) { b.SetSelection(1, 1, Book::MaxRow(), Book::MaxCol()); return b.SetPattern(kPatternNone, 0, 0xFFFFFF); }},
      {"row height", [](Book& b) { return b.SetRowHeight(1, 2, Book::kDefaultRowHeight); }},
      {"column width", [](Book& b) { return b.SetColWidth(1, 3, Book::kDefaultColWidth); }},
      {"no validation rule", [](Book& b) { return b.SetValidationRule("", ""); }},
      {"the same validation rule", [](Book& b) { b.SetActiveCell(5, 5); return b.SetValidationRule("=E5>0", "Positive"); }},
      {"calculation", [](Book& b) { return b.SetCalcSettings(b.Calc()); }},
      {"the same name", [](Book& b) { return b.SetDefinedName("Top", "=$A$1"); }},
      {"deleting no name", [](Book& b) { return b.SetDefinedName("Nothing", ""); }},
      {"sorting sorted rows", [](Book& b) { return b.Sort3(1, 1, 2, 1, true, 1, 0, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Book b;
    b.SetNumberRC(1, 1, 1);
    b.SetNumberRC(2, 1, 3);
    b.SetDefinedName("Top", "=$A$1");
    b.SetActiveCell(5, 5);
    b.SetValidationRule("=E5>0", "Positive");
    b.SetSelection(1, 1, 2, 3);
    // Setting up the book marks it changed, so the flag is cleared just before the call under
    // test.
    b.SetModified(false);
    // The count must stay equal too: writing a default format may not create cell records, even
    // for a whole column or sheet.
    const size_t records = b.CellRecordCount();
    EXPECT_EQ(c.again(b), kOk);
    EXPECT_FALSE(b.Modified());
    EXPECT_EQ(b.CellRecordCount(), records);
  }
  // A real change still counts.
  Book b;
  b.SetSelection(1, 1, 2, 3);
  b.SetPattern(kPatternSolid, 0, 0xFFFFFF);
  EXPECT_TRUE(b.Modified());
}

// A workbook made on a Mac counts its days from 1 January 1904: its numbers
// show, and its date functions give, the dates it meant.
TEST(Dates, TheNineteenFourSystem) {
  Book b;
  b.SetDates(DateSystem::k1904);
  // The clock says noon, so TODAY() has to drop the half day to give the whole number expected
  // below.
  SetClockForTesting([] { return SerialFromDate(2026, 12, 13) + 0.5; });
  // Day 0 is 1 January 1904: 112 years of 365 days are 40880, and the 28 leap days from 1904 to
  // 2012 make 40908.
  const double newYear2016 = 40908;  // days from 1 January 1904
  b.SetNumberRC(1, 1, newYear2016);
  struct Shown { const char* code; const char* text; };
  for (const Shown& s : {Shown{"m/d/yyyy", "1/1/2016"}, Shown{"d-mmm-yy", "1-Jan-16"},
                         Shown{"dddd, mmmm d, yyyy h:mm", "Friday, January 1, 2016 0:00"}, Shown{"0", "40908"}}) {
    b.SetActiveCell(1, 1);
    ASSERT_EQ(b.SetNumberFormat(s.code), kOk);
    EXPECT_EQ(b.TextRC(1, 1), s.text) << s.code;
  }
  struct Formula { const char* text; Value value; };
  // The two systems differ by 1462 days, hence the subtraction for TODAY(). The day before day 0
  // has no number, so DATE(1903,12,31) is an error. Comparing through Show lets numbers, texts and
  // errors share one check.
  for (const Formula& f : {Formula{"=DATE(2016,1,1)", Value::Num(newYear2016)}, Formula{"=YEAR(A1)", Value::Num(2016)},
                           Formula{"=MONTH(A1+31)", Value::Num(2)}, Formula{"=DAY(A1-1)", Value::Num(31)},
                           Formula{"=TODAY()", Value::Num(SerialFromDate(2026, 12, 13) - 1462)},
                           Formula{"=TEXT(A1,\"yyyy-mm-dd\")", Value::Str("2016-01-01")},
                           Formula{"=DATE(1903,12,31)", Value::Err(ErrorValue::Num)},
                           Formula{"=YEAR(0)", Value::Num(1904)}}) {
    EXPECT_EQ(test::Show(test::EvalIn(b, f.text)), test::Show(f.value)) << f.text;
  }
  // The same number in a workbook of the usual system is four years and a day earlier.
  Book usual;
  usual.SetNumberRC(1, 1, newYear2016);
  usual.SetNumberFormat("m/d/yyyy");
  EXPECT_EQ(usual.TextRC(1, 1), "12/31/2011");
  // The clock outlives the book, so later tests would otherwise still see 2026.
  SetClockForTesting(nullptr);
}

// Type codes are 1 for a number, 2 for text, 3 for a logical and 4 for an error, negated when a
// formula gives the value; 0 is an empty cell. An entry such as "15%" stores 0.15 and also sets a
// percent format, so its formula and its text differ.
TEST(Cells, TypedEntriesAndTypeCodes) {
  struct Case { const char* typed; int type; const char* formula; const char* text; };
  const Case cases[] = {
      {"12.5", 1, "12.5", "12.5"}, {"-1e3", 1, "-1000", "-1000"}, {"+.5", 1, "0.5", "0.5"},
      {"15%", 1, "0.15", "15%"}, {"true", 3, "TRUE", "TRUE"}, {"12,5", 2, "12,5", "12,5"},
      {"abc", 2, "abc", "abc"}, {"=1/0", -4, "1/0", "#DIV/0!"}, {"=\"x\"", -2, "\"x\"", "x"},
      {"=2>1", -3, "2>1", "TRUE"}, {"=1+1", -1, "1+1", "2"}, {"1 2", 2, "1 2", "1 2"}, {"inf", 2, "inf", "inf"},
  };
  for (const auto& c : cases) {
    Book b;
    ASSERT_EQ(b.SetEntryRC(2, 3, c.typed), kOk) << c.typed;
    EXPECT_EQ(b.TypeRC(2, 3), c.type) << c.typed;
    EXPECT_EQ(b.FormulaRC(2, 3), c.formula) << c.typed;
    EXPECT_EQ(b.TextRC(2, 3), c.text) << c.typed;
  }
  Book b;
  b.SetEntryRC(1, 1, "TRUE");
  // Read as a number, TRUE is 1 and text is 0.
  EXPECT_EQ(b.NumberRC(1, 1), 1);
  b.SetEntryRC(1, 1, "text");
  EXPECT_EQ(b.NumberRC(1, 1), 0);
  EXPECT_EQ(b.TypeRC(9, 9), 0);
  EXPECT_EQ(b.SetNumberRC(1, 1, 1.0 / 0.0), kBadArgument);
  EXPECT_EQ(b.SetEntryRC(0, 1, "1"), kBadArgument);
  // An empty entry clears the cell and is not an error.
  EXPECT_EQ(b.SetEntryRC(1, 1, ""), kOk);
  EXPECT_EQ(b.TypeRC(1, 1), 0);
}

TEST(Cells, LastRowAndColumnCountContentOnly) {
  Book b;
  EXPECT_EQ(b.LastRow(), 0);
  EXPECT_EQ(b.LastCol(), 0);
  b.SetNumberRC(7, 2, 1);
  b.SetTextRC(3, 9, "x");
  b.SetSelection(20, 20, 20, 20);
  b.FormatFixed();  // a format alone is no content
  // The two limits come from different cells: row 7 from B7 and column 9 from I3. The formatted
  // T20 adds to neither.
  EXPECT_EQ(b.LastRow(), 7);
  EXPECT_EQ(b.LastCol(), 9);
  EXPECT_EQ(b.LastColForRow(3), 9);
  EXPECT_EQ(b.LastColForRow(4), 0);
}

TEST(Selection, RangesAndReferenceText) {
  Book b;
  EXPECT_EQ(b.Selection(), "A1");
  // Corners may come in any order; they are stored with the smaller row first.
  b.SetSelection(4, 1, 1, 1);
  EXPECT_EQ(b.Selection(), "A1:A4");
  EXPECT_EQ(b.SelStartRow(), 1);
  EXPECT_EQ(b.SelEndRow(), 4);
  b.AddSelection(5, 3, 5, 3);
  EXPECT_EQ(b.SelectionCount(), 2);
  EXPECT_EQ(b.Selection(), "A1:A4,C5");
  int32_t r1, c1, r2, c2;
  // Selected ranges are counted from 0, unlike sheets, rows and columns, so 1 is the second range
  // and 2 is out of range.
  EXPECT_EQ(b.GetSelection(1, r1, c1, r2, c2), kOk);
  EXPECT_EQ(r1, 5);
  EXPECT_EQ(c1, 3);
  EXPECT_EQ(b.GetSelection(2, r1, c1, r2, c2), kBadArgument);
  // A range over all rows prints as columns alone, and one over all columns as rows alone.
  b.SetSelection(1, 2, kMaxRow, 3);
  EXPECT_EQ(b.Selection(), "B:C");
  b.SetSelection(2, 1, 4, kMaxCol);
  EXPECT_EQ(b.Selection(), "2:4");
  EXPECT_EQ(b.SetSelectionText("B2:C3,E5"), kOk);
  EXPECT_EQ(b.Row(), 2);
  EXPECT_EQ(b.SelectionCount(), 2);
  EXPECT_EQ(b.SetSelectionText("B2:"), kBadArgument);
  EXPECT_EQ(b.SetActiveCell(16385, 1), kBadArgument);
}

// Formats of whole columns, rows and sheets must be held apart from the cells; otherwise one click
// on a column header could make 16384 records.
TEST(Formats, WholeColumnsRowsAndSheetKeepNoCellRecords) {
  Book b;
  b.SetNumberRC(5, 2, 0.5);
  b.SetSelection(1, 2, kMaxRow, 2);  // column B
  ASSERT_EQ(b.FormatPercent(), kOk);
  EXPECT_LE(b.CellRecordCount(), 1u);
  EXPECT_EQ(b.TextRC(5, 2), "50%");
  // No cell exists at B16000, so the format has to come from the column.
  EXPECT_EQ(b.FormatRC(16000, 2).numberFormat, "0%");
  b.SetSelection(3, 1, 3, kMaxCol);  // row 3
  ASSERT_EQ(b.FormatFixed(), kOk);
  // The row format wins in its row; where it crosses column B it takes both changes' order.
  EXPECT_EQ(b.FormatRC(3, 7).numberFormat, "#,##0.00");
  // Besides B5, one more record is allowed, for B3, where row 3 crosses column B.
  EXPECT_LE(b.CellRecordCount(), 2u);
  b.SetSelection(1, 1, kMaxRow, kMaxCol);
  ASSERT_EQ(b.SetPattern(1, 0xFF, 0), kOk);
  EXPECT_LE(b.CellRecordCount(), 2u);
  EXPECT_EQ(b.FormatRC(9000, 200).pattern, 1);
  // The sheet-wide pattern reaches the row with its own format, and the next check shows that it
  // leaves the percent format of B5 in place.
  EXPECT_EQ(b.FormatRC(3, 7).pattern, 1);
  EXPECT_EQ(b.FormatRC(5, 2).numberFormat, "0%");
}

TEST(Formats, FontAlignmentBorderPatternRoundTrip) {
  Book b;
  b.SetSelection(2, 2, 4, 4);
  ASSERT_EQ(b.SetFont("Courier New", 12, true, false, true, false, 0x0000FF, false, false), kOk);
  std::string name; int16_t size; bool bold, italic, underline, strike, outline, shadow; uint32_t color;
  b.GetFont(name, size, bold, italic, underline, strike, color, outline, shadow);
  EXPECT_EQ(name, "Courier New");
  // A positive size is in points, so 12 comes back as 240 twentieths.
  EXPECT_EQ(size, 240);  // twentieths
  EXPECT_TRUE(bold);
  EXPECT_TRUE(underline);
  EXPECT_EQ(color, 0x0000FFu);
  // GetFont gives twentieths, so its size must be negated to be passed back unchanged; as a
  // positive number, 240 would mean points.
  ASSERT_EQ(b.SetFont(name, -size, bold, italic, underline, strike, 0xFF0000, outline, shadow), kOk);  // negative: twentieths
  b.GetFont(name, size, bold, italic, underline, strike, color, outline, shadow);
  EXPECT_EQ(size, 240);
  EXPECT_EQ(color, 0xFF0000u);

  ASSERT_EQ(b.SetAlignment(kAlignCenterAcross, true, kVAlignTop, 0), kOk);
  int16_t h, v, o; bool wrap;
  b.GetAlignment(h, wrap, v, o);
  EXPECT_EQ(h, 7);
  EXPECT_TRUE(wrap);
  EXPECT_EQ(b.SetAlignment(9, false, 1, 0), kBadArgument);

  // Preset 9 of the toolbar: thin sides; preset 10: thin outline only.
  ASSERT_EQ(b.SetBorder(-1, 1, 1, 1, 1, -1, 0, 0, 0, 0, 0), kOk);
  int16_t l, r, t, bo, sh; uint32_t lc, rc, tc, bc;
  b.SetActiveCell(3, 3);
  b.GetBorder(l, r, t, bo, sh, lc, rc, tc, bc);
  // Four sides of style 1 add up to 4.
  EXPECT_EQ(l + r + t + bo, 4);
  b.SetSelection(2, 2, 4, 4);
  ASSERT_EQ(b.SetBorder(0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0), kOk);
  // Only the outline of B2:D4 is set. C3 in the middle touches no edge and stays bare, while the
  // corner B2 gets its left and top sides but no right one.
  ASSERT_EQ(b.SetBorder(2, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0), kOk);
  b.SetActiveCell(3, 3);  // inside: no outline
  b.GetBorder(l, r, t, bo, sh, lc, rc, tc, bc);
  EXPECT_EQ(l + r + t + bo, 0);
  b.SetActiveCell(2, 2);  // corner: left and top
  b.GetBorder(l, r, t, bo, sh, lc, rc, tc, bc);
  EXPECT_EQ(l, 2);
  EXPECT_EQ(t, 2);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(b.SetBorder(9, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0), kBadArgument);

  b.SetSelection(2, 2, 2, 2);
  ASSERT_EQ(b.SetPattern(5, 0x00FF00, 0xFFFFFF), kOk);
  int16_t p; uint32_t fg, bg;
  b.GetPattern(p, fg, bg);
  EXPECT_EQ(p, 5);
  EXPECT_EQ(fg, 0x00FF00u);
  EXPECT_EQ(b.SetPattern(40, 0, 0), kBadArgument);
}

TEST(Formats, NumberFormatCodesAndBuiltIns) {
  Book b;
  b.SetNumberRC(1, 1, -1234.567);
  // Pointers to members let one loop run the toolbar formats over the same cell, A1.
  struct { int (Book::*apply)(); const char* code; const char* text; } cases[] = {
      {&Book::FormatCurrency2, "$#,##0.00_);($#,##0.00)", "($1,234.57)"},
      {&Book::FormatPercent, "0%", "-123457%"},
      {&Book::FormatFixed, "#,##0.00", "-1,234.57"},
      {&Book::FormatFraction, "# ?/?", "-1234 4/7"},
  };
  // Percent multiplies by 100 and rounds, so -123456.7 shows as -123457%. For the fraction, .567
  // lies nearer to 4/7 (.571) than to 5/9 (.556).
  for (const auto& c : cases) {
    ASSERT_EQ((b.*c.apply)(), kOk);
    EXPECT_EQ(b.NumberFormat(), c.code);
    EXPECT_EQ(b.Text(), c.text);
  }
  EXPECT_EQ(b.SetNumberFormat("0.0 q"), kBadNumberFormat);
  EXPECT_NE(b.ErrorNumberToText(kBadNumberFormat).find("quoted"), std::string::npos);
  // A refused code leaves the last good format in place.
  EXPECT_EQ(b.NumberFormat(), "# ?/?");
}

// Entries run from 1 to 56. Reading outside that range gives 0, while writing there is refused.
TEST(Palette, DefaultEntriesAndBgrColours) {
  Book b;
  EXPECT_EQ(b.PaletteEntry(1), 0x000000u);
  EXPECT_EQ(b.PaletteEntry(3), 0x0000FFu);   // red as 0x00BBGGRR
  EXPECT_EQ(b.PaletteEntry(15), 0xC0C0C0u);  // silver
  EXPECT_EQ(b.PaletteEntry(5), 0xFF0000u);   // blue
  EXPECT_EQ(b.PaletteEntry(56), 0x333333u);
  EXPECT_EQ(b.PaletteEntry(0), 0u);
  EXPECT_EQ(b.SetPaletteEntry(3, 0x123456), kOk);
  EXPECT_EQ(b.PaletteEntry(3), 0x123456u);
  EXPECT_EQ(b.SetPaletteEntry(57, 0), kBadArgument);
  // "[Color3]" takes the workbook's own entry.
  b.SetNumberRC(1, 1, 1);
  b.SetNumberFormat("[Color3]0");
  // The colour is looked up in the palette as changed above, not in the default one.
  EXPECT_EQ(b.ShownRC(1, 1).color, 0x123456u);
}

// Cells start out locked, but the lock has no effect until protection is switched on for the
// sheet.
TEST(Protection, LockedCellsRefuseChangesWhileOn) {
  Book b;
  bool locked, hidden;
  b.GetProtection(locked, hidden);
  EXPECT_TRUE(locked);
  b.SetSelection(1, 2, kMaxRow, 2);  // column B unlocked
  ASSERT_EQ(b.SetProtection(false, false), kOk);
  b.SetEnableProtection(true);
  EXPECT_EQ(b.SetNumberRC(1, 1, 1), kLockedCell);
  EXPECT_EQ(b.SetEntryRC(5, 2, "7"), kOk);
  EXPECT_EQ(b.SetFormulaRC(1, 1, "1"), kLockedCell);
  EXPECT_EQ(b.TypeRC(1, 1), 0);
  // A1:B2 mixes locked cells of column A with unlocked ones of column B; one locked cell is enough
  // to refuse the whole action.
  b.SetSelection(1, 1, 2, 2);
  EXPECT_EQ(b.EditClear(1), kLockedCell);
  EXPECT_EQ(b.FormatPercent(), kLockedCell);
  EXPECT_EQ(b.EditInsert(3), kLockedCell);
  EXPECT_NE(b.ErrorNumberToText(kLockedCell).find("locked"), std::string::npos);
  b.SetEnableProtection(false);
  EXPECT_EQ(b.SetNumberRC(1, 1, 1), kOk);
}

TEST(Validation, RuleRelativeToItsCellRefusesBadEntries) {
  Book b;
  b.SetNumberRC(1, 1, 10);  // A1 limit
  b.SetSelection(2, 2, 4, 2);  // B2:B4
  b.SetActiveCell(2, 2);
  b.SetSelection(2, 2, 4, 2);
  // The rule is written as seen from the active cell B2. Each cell of the selection reads it
  // shifted to itself, so from B4 it shows as B4<=$A$1, with the absolute part unchanged.
  ASSERT_EQ(b.SetValidationRule("B2<=$A$1", "At most the limit in A1."), kOk);
  b.SetActiveCell(4, 2);
  std::string rule, msg;
  b.GetValidationRule(rule, msg);
  EXPECT_EQ(rule, "B4<=$A$1");
  EXPECT_EQ(msg, "At most the limit in A1.");
  EXPECT_EQ(b.SetEntryRC(3, 2, "5"), kOk);
  EXPECT_EQ(b.SetEntryRC(3, 2, "11"), kValidationFailed);
  // The refused 11 must leave the earlier 5 untouched.
  EXPECT_EQ(b.NumberRC(3, 2), 5);
  EXPECT_NE(b.ErrorNumberToText(kValidationFailed).find("At most the limit"), std::string::npos);
  // A formula is judged by its result: A1*2 is 20, over the limit of 10.
  EXPECT_EQ(b.SetEntryRC(3, 2, "=A1*2"), kValidationFailed);
  EXPECT_EQ(b.SetEntryRC(3, 2, "text"), kValidationFailed);  // "text" <= 10 is false
  EXPECT_EQ(b.SetEntryRC(5, 2, "99"), kOk);  // no rule there
  EXPECT_EQ(b.SetValidationRule("B2<", ""), kBadFormula);
}

TEST(Settings, NamesPrintRangesViewAndCalculation) {
  Book b;
  b.SetSelection(1, 1, 20, 4);
  EXPECT_EQ(b.SetPrintAreaFromSelection(), kOk);
  EXPECT_EQ(b.PrintArea(), "A1:D20");
  // Print titles must be whole rows or columns, and A1:D20 is neither.
  EXPECT_EQ(b.SetPrintTitlesFromSelection(), kBadSelection);
  b.SetSelection(1, 1, 2, kMaxCol);
  EXPECT_EQ(b.SetPrintTitlesFromSelection(), kOk);
  EXPECT_EQ(b.PrintTitles(), "1:2");
  EXPECT_EQ(b.SetViewScale(24), kBadArgument);
  EXPECT_EQ(b.SetViewScale(150), kOk);
  EXPECT_EQ(b.ViewScale(), 150);
  // View() and Page() give access to the settings themselves, so assigning through them changes
  // the book.
  b.View().showGridLines = false;
  b.View().showVScrollBar = 2;
  EXPECT_FALSE(b.View().showGridLines);
  b.Page().landscape = true;
  EXPECT_TRUE(b.Page().landscape);
  // The arguments are first row, last row and height: rows 2 and 3 change, row 4 keeps the
  // default.
  EXPECT_EQ(b.SetRowHeight(2, 3, 400), kOk);
  EXPECT_EQ(b.RowHeight(3), 400);
  EXPECT_EQ(b.RowHeight(4), Book::kDefaultRowHeight);
  EXPECT_EQ(b.SetColWidth(1, 1, 5000), kOk);
  EXPECT_EQ(b.ColWidth(1), 5000);
  EXPECT_EQ(b.SetColWidth(0, 1, 5000), kBadArgument);
  EXPECT_EQ(b.SetDefinedName("Total", "SUM($A$1:$A$3)"), kOk);
  // Defined names are found without regard to case.
  EXPECT_EQ(b.DefinedName("total"), "SUM($A$1:$A$3)");
}

TEST(Recalc, AutomaticRecalculatesDependentsInOrder) {
  Book b;
  b.SetNumberRC(1, 1, 1);
  b.SetFormulaRC(2, 1, "A1+1");
  b.SetFormulaRC(3, 1, "A2*10");
  b.SetFormulaRC(1, 2, "SUM(A:A)");
  b.SetFormulaRC(1, 3, "B1+A3");
  // A1 to A3 hold 1, 2 and 20, so B1 sums to 23 and C1 to 43. C1 reads both B1 and A3, so it comes
  // out right only if it is calculated after them.
  EXPECT_EQ(b.NumberRC(1, 3), 20 + 23);
  b.SetNumberRC(1, 1, 2);
  EXPECT_EQ(b.NumberRC(3, 1), 30);
  EXPECT_EQ(b.NumberRC(1, 2), 35);
  // With A1 at 2 the column is 2, 3 and 30, B1 is 35 and C1 is 65.
  EXPECT_EQ(b.NumberRC(1, 3), 65);
  // A formula written before the cells it reads follows them.
  b.SetFormulaRC(5, 5, "F5*2");
  b.SetNumberRC(5, 6, 4);
  EXPECT_EQ(b.NumberRC(5, 5), 8);
}

TEST(Recalc, ManualWaitsForRecalcAndVolatileFunctionsRefresh) {
  Book b;
  b.Calc().automatic = false;
  b.SetNumberRC(1, 1, 1);
  b.SetFormulaRC(2, 1, "A1*2");
  b.SetNumberRC(1, 1, 5);
  // In manual mode not even a newly written formula is calculated, so it holds 0 until Recalc.
  EXPECT_EQ(b.NumberRC(2, 1), 0);
  EXPECT_EQ(b.Recalc(), kOk);
  EXPECT_EQ(b.NumberRC(2, 1), 10);
  double now = 45000.5;
  // The lambda reads the local variable by reference, so assigning to now moves the clock. It must
  // be removed before the test returns and the variable is gone.
  SetClockForTesting([&] { return now; });
  b.SetFormulaRC(3, 1, "NOW()");
  b.Recalc();
  EXPECT_EQ(b.NumberRC(3, 1), 45000.5);
  now = 45001.25;
  b.Recalc();
  EXPECT_EQ(b.NumberRC(3, 1), 45001.25);
  b.Calc().automatic = true;
  now = 45002;
  b.SetNumberRC(9, 9, 1);  // any change recalculates volatile cells
  EXPECT_EQ(b.NumberRC(3, 1), 45002);
  SetClockForTesting(nullptr);
}

TEST(Recalc, SwitchingToAutomaticRecalculates) {
  Book b;
  CalcSettings manual = b.Calc();
  manual.automatic = false;
  ASSERT_EQ(b.SetCalcSettings(manual), kOk);
  b.SetNumberRC(1, 1, 2);
  b.SetFormulaRC(1, 2, "A1*3");
  b.SetNumberRC(1, 1, 4);
  // The result is 0 rather than 6 or 12: nothing has been calculated yet.
  EXPECT_EQ(b.NumberRC(1, 2), 0);
  CalcSettings automatic = manual;
  automatic.automatic = true;
  // SetCalcSettings catches up at once when it switches to automatic; no edit or Recalc is needed
  // for 4 * 3 = 12.
  ASSERT_EQ(b.SetCalcSettings(automatic), kOk);
  EXPECT_EQ(b.NumberRC(1, 2), 12);
  automatic.maxIterations = 0;
  EXPECT_EQ(b.SetCalcSettings(automatic), kBadArgument);
}

TEST(Recalc, CircularReferenceHoldsZeroOrIterates) {
  Book b;
  b.SetNumberRC(1, 1, 1);
  EXPECT_EQ(b.SetFormulaRC(2, 1, "A3+A1"), kOk);
  // This formula closes the loop between A2 and A3. It is kept in spite of the code returned, and
  // both cells hold 0.
  EXPECT_EQ(b.SetFormulaRC(3, 1, "A2/2"), kCircularReference);
  std::string text = b.ErrorNumberToText(kCircularReference);
  EXPECT_NE(text.find("Sheet1!A"), std::string::npos) << text;
  EXPECT_EQ(b.NumberRC(2, 1), 0);
  EXPECT_EQ(b.NumberRC(3, 1), 0);
  b.SetFormulaRC(4, 1, "A2+1");
  EXPECT_EQ(b.Recalc(), kCircularReference);
  // A4 reads the loop but is not part of it, so it is still calculated, as 0 + 1.
  EXPECT_EQ(b.NumberRC(4, 1), 1);
  // With iteration the cycle converges: A2 = A2/2 + 1 -> 2.
  b.Calc().iteration = true;
  b.Calc().maxIterations = 100;
  b.Calc().maxChange = 1e-9;
  EXPECT_EQ(b.Recalc(), kOk);
  // The distance from 2 halves with each pass, so the changes fall below 1e-9 long before 100
  // passes.
  EXPECT_NEAR(b.NumberRC(2, 1), 2, 1e-8);
  // A cycle that never settles stops at the maximum iterations.
  b.SetFormulaRC(1, 5, "E1+1");
  // Read after the formula is entered, since automatic calculation may already have iterated it;
  // only the growth of 1 per pass over 7 passes is checked.
  double before = b.NumberRC(1, 5);
  b.Calc().maxIterations = 7;
  EXPECT_EQ(b.Recalc(), kOk);
  EXPECT_EQ(b.NumberRC(1, 5), before + 7);
}

// Chains 16384 cells, each reading the one above, which would strain the stack if each cell were
// calculated by a nested call.
TEST(Recalc, LongChainsNeedNoRecursion) {
  Book b;
  b.EditInsertSheets();  // Sheet2 first
  b.SetSheet(2);         // Sheet1
  b.SetNumberRC(1, 1, 1);
  for (int r = 2; r <= kMaxRow; ++r) ASSERT_EQ(b.SetFormulaRC(r, 1, "A" + std::to_string(r - 1) + "+1"), kOk);
  b.SetSheet(1);
  b.SetFormulaRC(1, 1, "Sheet1!A16384*2");
  b.SetSheet(2);
  // Written top-down the chain is evaluated as it grows; now change its root.
  b.SetNumberRC(1, 1, 10);
  // Each of the 16383 steps below the root adds 1, so the last cell is 10 + 16383 = 16393.
  EXPECT_EQ(b.NumberRC(kMaxRow, 1), 10 + kMaxRow - 1);
  b.SetSheet(1);
  // The dependent on the other sheet must follow as well, though Sheet1 was active during the
  // change.
  EXPECT_EQ(b.NumberRC(1, 1), 2.0 * (10 + kMaxRow - 1));
  b.SetSheet(2);
  EXPECT_EQ(b.Recalc(), kOk);
  // Written bottom-up: every formula reads one not yet computed.
  Book c;
  // Manual mode stops the formulas from being calculated one by one as they are entered, so Recalc
  // faces the whole chain and must find the order itself.
  c.Calc().automatic = false;
  for (int r = kMaxRow; r >= 2; --r) c.SetFormulaRC(r, 2, "B" + std::to_string(r - 1) + "+1");
  c.SetNumberRC(1, 2, 0);
  EXPECT_EQ(c.Recalc(), kOk);
  EXPECT_EQ(c.NumberRC(kMaxRow, 2), kMaxRow - 1);
}

TEST(Recalc, WholeSheetRangesCostTheirUsedCells) {
  Book b;
  b.SetNumberRC(1, 1, 1);
  b.SetNumberRC(kMaxRow, kMaxCol, 2);
  b.SetTextRC(500, 100, "x");
  b.EditInsertSheets();  // Sheet2, active
  // 2,000 sums over 4,194,304 cells each: only the three used cells are visited.
  for (int r = 1; r <= 2000; ++r) ASSERT_EQ(b.SetFormulaRC(r, 2, "SUM(Sheet1!1:16384)+COUNTA(Sheet1!A1:IV16384)"), kOk);
  // SUM skips the text and gives 1 + 2 = 3, while COUNTA counts all three used cells.
  EXPECT_EQ(b.NumberRC(2000, 2), 3 + 3);
  b.SetSheet(2);
  b.SetNumberRC(1, 1, 10);
  b.SetSheet(1);
  // Changing A1 on the other sheet from 1 to 10 raises the sum to 12; the count stays at 3.
  EXPECT_EQ(b.NumberRC(1, 2), 12 + 3);
  EXPECT_EQ(b.Recalc(), kOk);
}

TEST(ResultCodes, EveryCodeHasAText) {
  Book b;
  for (int code : {kBadArgument, kBadFormula, kFormulaTooLong, kFormulaTooDeep, kBadNumberFormat, kCircularReference,
                   kLockedCell, kOffSheet, kValidationFailed, kBadPasteData, kLastSheet, kBadSelection, kBadName, kOverlap,
                   kCancelled}) {
    EXPECT_FALSE(b.ErrorNumberToText(code).empty()) << code;
  }
  EXPECT_EQ(b.ErrorNumberToText(kCancelled), "Cancelled by the user.");
  EXPECT_EQ(b.SetFormula("SUM(1"), kBadFormula);
  // The text for a code can carry details of the latest failure, here the function whose bracket
  // was left open.
  EXPECT_NE(b.ErrorNumberToText(kBadFormula).find("SUM"), std::string::npos);
}

}  // namespace
}  // namespace qbx::spreadsheet
