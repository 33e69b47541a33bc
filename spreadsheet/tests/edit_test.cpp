// Structural edits, copies, moves, the clip and sorting: every reference
// follows its cells.
#include <gtest/gtest.h>

#include <functional>

#include "spreadsheet/core/book.h"
#include "spreadsheet/core/sheet_data.h"
#include "spreadsheet/tests/test_util.h"

namespace qbx::spreadsheet {
namespace {

// A small shop sheet: quantities in A1:A4, a total in A6, a product in C2.
class ShopSheet : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int r = 1; r <= 4; ++r) b.SetNumberRC(r, 1, r * 10);
    b.SetFormulaRC(6, 1, "SUM(A1:A4)");
    b.SetFormulaRC(2, 3, "A2*$A$3");
    b.SetFormulaRC(1, 4, "A:A");  // whole column: never moves with rows
  }
  Book b;
};

TEST_F(ShopSheet, InsertRowsShiftsAndWidensReferences) {
  b.SetSelection(3, 1, 3, kMaxCol);  // row 3
  ASSERT_EQ(b.EditInsert(3), kOk);
  EXPECT_EQ(b.FormulaRC(7, 1), "SUM(A1:A5)");
  EXPECT_EQ(b.FormulaRC(2, 3), "A2*$A$4");
  EXPECT_EQ(b.FormulaRC(1, 4), "A:A");
  EXPECT_EQ(b.NumberRC(7, 1), 100);
  EXPECT_EQ(b.NumberRC(2, 3), 20 * 30);
  // An insert at the first row of a range moves the whole range.
  b.SetSelection(1, 1, 1, kMaxCol);
  ASSERT_EQ(b.EditInsert(3), kOk);
  EXPECT_EQ(b.FormulaRC(8, 1), "SUM(A2:A6)");
}

// Merges of another program's file go with their cells and never come to
// cover other cells: an edit that would cut or stretch one drops it.
TEST_F(ShopSheet, MergesMoveWithTheirCellsOrGo) {
  auto& merges = b.Data(0).merges;
  merges = {Range{2, 2, 3, 3}, Range{10, 1, 10, 4}, Range{20, 5, 21, 5}};
  b.SetSelection(1, 1, 1, kMaxCol);
  ASSERT_EQ(b.EditInsert(3), kOk);  // a row above all three
  EXPECT_EQ(merges, (std::vector<Range>{Range{3, 2, 4, 3}, Range{11, 1, 11, 4}, Range{21, 5, 22, 5}}));
  b.SetSelection(4, 1, 4, kMaxCol);
  ASSERT_EQ(b.EditInsert(3), kOk);  // a row inside the first: it would stretch
  EXPECT_EQ(merges, (std::vector<Range>{Range{12, 1, 12, 4}, Range{22, 5, 23, 5}}));
  b.SetSelection(1, 2, kMaxRow, 2);
  ASSERT_EQ(b.EditDelete(4), kOk);  // column B, inside the second: it would shrink
  EXPECT_EQ(merges, (std::vector<Range>{Range{22, 4, 23, 4}}));
}

// Mended: copying, filling or cutting another program's formula pasted its
// #NAME? as a constant and, for a cut to another sheet, lost its text.
TEST_F(ShopSheet, KeptFormulasAreCopiedFilledAndCutAsFormulas) {
  b.Data(0).At(1, 8).value = Value::Err(ErrorValue::Name);
  b.Data(0).keptFormulas[{1, 8}] = "SUMPRODUCT(A1:A2,$B$1:$B$2)";
  b.SetSelection(1, 8, 1, 10);
  ASSERT_EQ(b.EditCopyRight(), kOk);  // H1 into I1:J1
  EXPECT_EQ(b.FormulaRC(1, 9), "SUMPRODUCT(B1:B2,$B$1:$B$2)");
  EXPECT_EQ(b.FormulaRC(1, 10), "SUMPRODUCT(C1:C2,$B$1:$B$2)");
  EXPECT_LT(b.TypeRC(1, 10), 0);
  b.SetSelection(1, 8, 1, 8);
  ASSERT_EQ(b.EditCopy(), kOk);
  b.SetSelection(5, 9, 5, 9);
  ASSERT_EQ(b.EditPaste(), kOk);
  EXPECT_EQ(b.FormulaRC(5, 9), "SUMPRODUCT(B5:B6,$B$1:$B$2)");
  // Cut to another sheet: the formula goes there and leaves its cell.
  ASSERT_EQ(b.EditInsertSheets(), kOk);
  b.SetSheet(2);
  b.SetSelection(1, 8, 1, 8);
  ASSERT_EQ(b.EditCut(), kOk);
  b.SetSheet(1);
  b.SetSelection(3, 8, 3, 8);
  ASSERT_EQ(b.EditPaste(), kOk);
  EXPECT_EQ(b.FormulaRC(3, 8), "SUMPRODUCT(A3:A4,$B$1:$B$2)");
  EXPECT_EQ(b.ValueRC(3, 8), Value::Err(ErrorValue::Name));
  b.SetSheet(2);
  EXPECT_EQ(b.TypeRC(1, 8), 0);
}

TEST_F(ShopSheet, DeleteRowsShrinksRangesAndMarksLostCells) {
  b.SetSelection(3, 1, 3, kMaxCol);
  ASSERT_EQ(b.EditDelete(3), kOk);
  EXPECT_EQ(b.FormulaRC(5, 1), "SUM(A1:A3)");
  EXPECT_EQ(b.FormulaRC(2, 3), "A2*#REF!");
  EXPECT_EQ(test::Show(b.ValueRC(2, 3)), "#REF!");
  EXPECT_EQ(b.NumberRC(5, 1), 70);
  b.SetSelection(1, 1, 3, kMaxCol);  // every row of the range
  ASSERT_EQ(b.EditDelete(3), kOk);
  EXPECT_EQ(b.FormulaRC(2, 1), "SUM(#REF!)");
}

TEST_F(ShopSheet, ColumnsAndBlocksMoveOnlyWhatShifts) {
  b.SetSelection(1, 2, kMaxRow, 2);  // column B
  ASSERT_EQ(b.EditInsert(4), kOk);
  EXPECT_EQ(b.FormulaRC(2, 4), "A2*$A$3");  // C2 moved to D2
  EXPECT_EQ(b.FormulaRC(1, 5), "A:A");
  b.SetSelection(1, 1, kMaxRow, 1);
  ASSERT_EQ(b.EditDelete(4), kOk);
  EXPECT_EQ(b.FormulaRC(2, 3), "#REF!*#REF!");
  EXPECT_EQ(b.FormulaRC(1, 4), "#REF!");

  Book c;
  for (int r = 1; r <= 4; ++r) { c.SetNumberRC(r, 1, r); c.SetNumberRC(r, 2, r * 100); }
  c.SetFormulaRC(1, 3, "A4+B4");
  c.SetSelection(2, 1, 2, 1);  // one cell of column A: cells below move down
  ASSERT_EQ(c.EditInsert(1), kOk);
  EXPECT_EQ(c.FormulaRC(1, 3), "A5+B4");
  EXPECT_EQ(c.NumberRC(5, 1), 4);
  EXPECT_EQ(c.NumberRC(4, 2), 400);
  ASSERT_EQ(c.EditDelete(1), kOk);
  EXPECT_EQ(c.FormulaRC(1, 3), "A4+B4");
}

TEST_F(ShopSheet, InsertThatWouldPushContentOffIsRefused) {
  b.SetNumberRC(kMaxRow, 2, 1);
  b.SetSelection(2, 1, 2, kMaxCol);
  EXPECT_EQ(b.EditInsert(3), kOffSheet);
  EXPECT_EQ(b.NumberRC(kMaxRow, 2), 1);
  EXPECT_EQ(b.FormulaRC(6, 1), "SUM(A1:A4)");
  EXPECT_FALSE(b.ErrorNumberToText(kOffSheet).empty());
  b.SetSelection(2, 1, 2, 1);  // a block in column A: column B does not move
  EXPECT_EQ(b.EditInsert(1), kOk);
  b.SetNumberRC(1, kMaxCol, 1);
  b.SetSelection(1, 5, kMaxRow, 5);
  EXPECT_EQ(b.EditInsert(4), kOffSheet);
  EXPECT_EQ(b.EditInsert(9), kBadArgument);
}

TEST(Structure, EditsReachOtherSheetsNamesRulesPrintRangesAndFormats) {
  Book b;
  b.EditInsertSheets();  // Sheet2 first, Sheet1 second
  b.SetSheet(2);
  b.SetNumberRC(5, 1, 7);
  b.SetDefinedName("Cost", "$A$5");
  b.SetSelection(1, 1, 10, 3);
  b.SetPrintAreaFromSelection();
  b.SetSelection(5, 1, 5, 1);
  b.SetValidationRule("A5>0", "Positive");
  b.SetSelection(5, 1, 5, kMaxCol);
  b.FormatFixed();
  b.SetRowHeight(5, 5, 500);
  b.SetSheet(1);
  b.SetFormulaRC(1, 1, "Sheet1!A5+Cost");
  b.SetSheet(2);
  b.SetSelection(2, 1, 3, kMaxCol);
  ASSERT_EQ(b.EditInsert(3), kOk);
  EXPECT_EQ(b.NumberRC(7, 1), 7);
  EXPECT_EQ(b.DefinedName("Cost"), "$A$7");
  EXPECT_EQ(b.PrintArea(), "A1:C12");
  EXPECT_EQ(b.FormatRC(7, 9).numberFormat, "#,##0.00");
  EXPECT_EQ(b.RowHeight(7), 500);
  EXPECT_EQ(b.RowHeight(5), Book::kDefaultRowHeight);
  b.SetActiveCell(7, 1);
  std::string rule, msg;
  b.GetValidationRule(rule, msg);
  EXPECT_EQ(rule, "A7>0");
  b.SetSheet(1);
  EXPECT_EQ(b.FormulaRC(1, 1), "Sheet1!A7+Cost");
  EXPECT_EQ(b.NumberRC(1, 1), 14);
}

TEST(Copying, CopyRightDownAndFillAdjustRelativeReferences) {
  Book b;
  for (int c = 1; c <= 3; ++c) for (int r = 1; r <= 3; ++r) b.SetNumberRC(r, c, r * c);
  b.SetFormulaRC(4, 1, "SUM(A1:A3)*$A$1");
  b.SetSelection(4, 1, 4, 3);
  ASSERT_EQ(b.EditCopyRight(), kOk);
  EXPECT_EQ(b.FormulaRC(4, 3), "SUM(C1:C3)*$A$1");
  EXPECT_EQ(b.NumberRC(4, 3), 18);
  b.SetFormulaRC(1, 5, "A1+1");
  b.SetSelection(1, 5, 3, 5);
  ASSERT_EQ(b.EditCopyDown(), kOk);
  EXPECT_EQ(b.FormulaRC(3, 5), "A3+1");
  // A copy whose reference would leave the sheet gets #REF!.
  b.SetFormulaRC(2, 7, "G1*2");
  ASSERT_EQ(b.EditFill(Range{2, 7, 2, 7}, Range{1, 8, 1, 8}), kOk);
  EXPECT_EQ(b.FormulaRC(1, 8), "#REF!*2");
  // A 1x2 source tiled over 3x4.
  b.SetNumberRC(10, 1, 1);
  b.SetTextRC(10, 2, "x");
  ASSERT_EQ(b.EditFill(Range{10, 1, 10, 2}, Range{11, 1, 13, 4}), kOk);
  EXPECT_EQ(b.TextRC(13, 4), "x");
  EXPECT_EQ(b.NumberRC(12, 3), 1);
}

TEST(Moving, ReferencesFollowMovedCells) {
  Book b;
  b.SetNumberRC(1, 1, 3);
  b.SetNumberRC(2, 1, 4);
  b.SetFormulaRC(1, 3, "A1*A2");
  b.SetFormulaRC(1, 4, "SUM(A1:A2)");
  b.SetFormulaRC(2, 2, "A2");
  ASSERT_EQ(b.MoveRange(Range{1, 1, 2, 2}, 10, 5), kOk);
  EXPECT_EQ(b.FormulaRC(1, 3), "E10*E11");
  EXPECT_EQ(b.FormulaRC(1, 4), "SUM(E10:E11)");
  EXPECT_EQ(b.FormulaRC(11, 6), "E11");
  EXPECT_EQ(b.NumberRC(1, 3), 12);
  EXPECT_EQ(b.MoveRange(Range{10, 5, 11, 6}, kMaxRow, 5), kOffSheet);
  EXPECT_EQ(b.NumberRC(10, 5), 3);
}

TEST(Clip, CutPasteMovesCopyPasteCopies) {
  Book b;
  b.SetNumberRC(1, 1, 2);
  b.SetFormulaRC(2, 1, "A1*10");
  b.SetFormulaRC(1, 3, "A2+1");
  EXPECT_EQ(b.EditPaste(), kBadPasteData);
  b.SetSelection(1, 1, 2, 1);
  ASSERT_EQ(b.EditCopy(), kOk);
  EXPECT_EQ(b.ClipText(), "2\r\n20\r\n");
  b.SetSelection(1, 1, kMaxRow, 3);
  b.EditCopy();
  EXPECT_EQ(b.ClipText(), "2\t\t21\r\n20\t\t\r\n");
  b.SetSelection(1, 1, 2, 1);
  b.EditCopy();
  b.SetActiveCell(5, 2);
  ASSERT_EQ(b.EditPaste(), kOk);
  EXPECT_EQ(b.FormulaRC(6, 2), "B5*10");
  EXPECT_EQ(b.NumberRC(6, 2), 20);
  b.SetSelection(1, 1, 2, 1);
  ASSERT_EQ(b.EditCut(), kOk);
  b.SetActiveCell(1, 8);
  ASSERT_EQ(b.EditPaste(), kOk);
  EXPECT_EQ(b.FormulaRC(1, 3), "H2+1");
  EXPECT_EQ(b.TypeRC(1, 1), 0);
  EXPECT_EQ(b.NumberRC(1, 3), 21);
  EXPECT_FALSE(b.HasClip());
  b.SetActiveCell(kMaxRow, 1);
  b.SetSelection(5, 2, 6, 2);
  b.EditCopy();
  b.SetActiveCell(kMaxRow, 1);
  EXPECT_EQ(b.EditPaste(), kOffSheet);
}

TEST(Clip, CutFromAnotherOrADeletedSheet) {
  Book b;
  b.SetNumberRC(1, 1, 5);
  b.SetFormulaRC(2, 1, "A1*2");
  b.SetSelection(1, 1, 2, 1);
  ASSERT_EQ(b.EditCut(), kOk);
  b.EditInsertSheets();  // the cut sheet is now the second
  b.SetActiveCell(3, 3);
  ASSERT_EQ(b.EditPaste(), kOk);
  EXPECT_EQ(b.NumberRC(4, 3), 10);
  b.SetSheet(2);
  EXPECT_EQ(b.TypeRC(1, 1), 0);
  b.SetNumberRC(1, 1, 7);
  b.SetSelection(1, 1, 1, 1);
  ASSERT_EQ(b.EditCut(), kOk);
  ASSERT_EQ(b.EditDeleteSheets(), kOk);
  EXPECT_EQ(b.ClipText(), "7\r\n");
  b.SetActiveCell(1, 1);
  ASSERT_EQ(b.EditPaste(), kOk);  // the source is gone: a copy
  EXPECT_EQ(b.NumberRC(1, 1), 7);
}

TEST(Clip, PasteTextSplitsAndReadsEntries) {
  Book b;
  b.SetActiveCell(2, 2);
  ASSERT_EQ(b.PasteText("1\t2.5\tabc\r\n=B2+C2\t\tTRUE\n"), kOk);
  EXPECT_EQ(b.NumberRC(2, 3), 2.5);
  EXPECT_EQ(b.TextRC(2, 4), "abc");
  EXPECT_EQ(b.NumberRC(3, 2), 3.5);
  EXPECT_EQ(b.TypeRC(3, 4), 3);
  EXPECT_EQ(b.PasteText("\t\r\n\n"), kBadPasteData);
  EXPECT_EQ(b.PasteText("=SUM(1"), kBadFormula);
  b.SetActiveCell(kMaxRow, 1);
  EXPECT_EQ(b.PasteText("1\n2"), kOffSheet);
}

TEST(Clearing, ContentsKeepFormats) {
  Book b;
  b.SetNumberRC(1, 1, 0.5);
  b.FormatPercent();
  b.SetFormulaRC(1, 2, "A1*2");
  ASSERT_EQ(b.EditClear(1), kOk);
  EXPECT_EQ(b.TypeRC(1, 1), 0);
  EXPECT_EQ(b.NumberFormat(), "0%");
  EXPECT_EQ(b.NumberRC(1, 2), 0);
  b.SetNumberRC(1, 1, 1);
  EXPECT_EQ(b.TextRC(1, 1), "100%");
  ASSERT_EQ(b.EditClear(2), kOk);
  EXPECT_EQ(b.TextRC(1, 1), "1");
  EXPECT_EQ(b.EditClear(4), kBadArgument);
}

TEST(Sorting, RowsByKeysStableWithTypesOrdered) {
  Book b;
  // column A key, column B payload, column C a formula reading its own row
  struct Row { const char* key; double payload; } rows[] = {
      {"b", 1}, {"10", 2}, {"", 3}, {"A", 4}, {"TRUE", 5}, {"2", 6}, {"B", 7},
  };
  for (int i = 0; i < 7; ++i) {
    if (*rows[i].key) b.SetEntryRC(i + 1, 1, rows[i].key);
    b.SetNumberRC(i + 1, 2, rows[i].payload);
    b.SetFormulaRC(i + 1, 3, "B" + std::to_string(i + 1) + "*10");
  }
  ASSERT_EQ(b.Sort3(1, 1, 7, 3, true, 1, 0, 0), kOk);
  double expected[] = {6, 2, 4, 1, 7, 5, 3};  // 2, 10, A, b, B (stable), TRUE, empty
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(b.NumberRC(i + 1, 2), expected[i]) << i;
    EXPECT_EQ(b.FormulaRC(i + 1, 3), "B" + std::to_string(i + 1) + "*10");
    EXPECT_EQ(b.NumberRC(i + 1, 3), expected[i] * 10);
  }
  ASSERT_EQ(b.Sort3(1, 1, 7, 3, true, -1, 2, 0), kOk);
  double descending[] = {5, 1, 7, 4, 2, 6, 3};  // TRUE, b/B by payload, A, 10, 2, empty last
  for (int i = 0; i < 7; ++i) EXPECT_EQ(b.NumberRC(i + 1, 2), descending[i]) << i;
  EXPECT_EQ(b.Sort3(1, 1, 7, 3, true, 4, 0, 0), kBadArgument);
  // Columns sorted by a key row.
  Book c;
  c.SetNumberRC(1, 1, 3); c.SetNumberRC(1, 2, 1); c.SetNumberRC(1, 3, 2);
  c.SetTextRC(2, 1, "c"); c.SetTextRC(2, 2, "a"); c.SetTextRC(2, 3, "b");
  ASSERT_EQ(c.Sort3(1, 1, 2, 3, false, 1, 0, 0), kOk);
  EXPECT_EQ(c.TextRC(2, 1) + c.TextRC(2, 2) + c.TextRC(2, 3), "abc");
}

}  // namespace
}  // namespace qbx::spreadsheet

namespace qbx::spreadsheet {
namespace {

// Formulas read from another program's workbook that the parser cannot read
// are kept as text; they go with their cells and their references follow the
// cells they name.
// A check box linked to G2 and a drop-down linked to G3 listing H2:H4, a
// chart of A1:A4: what they name after each edit.
TEST(DrawingObjects, LinkedCellsAndRangesFollowTheirCells) {
  struct Case {
    const char* what;
    std::function<int(Book&)> edit;
    const char* box;
    const char* list;
    const char* items;
    const char* chart;
  };
  const std::vector<Case> cases = {
      {"a row inserted at the top", [](Book& b) { b.SetSelection(1, 1, 1, kMaxCol); return b.EditInsert(3); },
       "G3", "G4", "H3:H5", "A2:A5"},
      {"a row inserted below them", [](Book& b) { b.SetSelection(9, 1, 9, kMaxCol); return b.EditInsert(3); },
       "G2", "G3", "H2:H4", "A1:A4"},
      {"row 3 deleted", [](Book& b) { b.SetSelection(3, 1, 3, kMaxCol); return b.EditDelete(3); },
       "G2", "#REF!", "H2:H3", "A1:A3"},
      {"a column inserted before G", [](Book& b) { b.SetSelection(1, 7, kMaxRow, 7); return b.EditInsert(4); },
       "H2", "H3", "I2:I4", "A1:A4"},
      {"column G deleted", [](Book& b) { b.SetSelection(1, 7, kMaxRow, 7); return b.EditDelete(4); },
       "#REF!", "#REF!", "G2:G4", "A1:A4"},
      {"cells of column G moved down", [](Book& b) { b.SetSelection(1, 7, 1, 7); return b.EditInsert(1); },
       "G3", "G4", "H2:H4", "A1:A4"},
      {"G2:H4 moved to K10", [](Book& b) { return b.MoveRange(Range{2, 7, 4, 8}, 10, 11); },
       "K10", "K11", "L10:L12", "A1:A4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Book b;
    SheetData& s = b.Data(0);
    DrawingObject box, list, chart;
    box.type = ObjectType::CheckBox;
    box.linkedCell = "G2";
    list.type = ObjectType::DropDown;
    list.linkedCell = "G3";
    list.itemRange = "H2:H4";
    chart.type = ObjectType::Chart;
    chart.sourceRange = "A1:A4";
    s.objects = {box, list, chart};
    ASSERT_EQ(c.edit(b), kOk);
    EXPECT_EQ(s.objects[0].linkedCell, c.box);
    EXPECT_EQ(s.objects[1].linkedCell, c.list);
    EXPECT_EQ(s.objects[1].itemRange, c.items);
    EXPECT_EQ(s.objects[2].sourceRange, c.chart);
  }
}

// Another program's hyperlinks stay on the cells they were on.
TEST(KeptHyperlinks, GoWithTheirCellsOnInsertsMovesAndSorts) {
  struct Case {
    const char* what;
    std::function<int(Book&)> edit;
    std::vector<std::string> refs;  // the hyperlinks' cells after the edit
  };
  const std::vector<Case> cases = {
      {"a row inserted above", [](Book& b) { b.SetSelection(1, 1, 1, 1); return b.EditInsert(3); }, {"A3", "A4"}},
      {"the first row deleted", [](Book& b) { b.SetSelection(2, 1, 2, 1); return b.EditDelete(3); }, {"A2"}},
      {"the cells moved", [](Book& b) { return b.MoveRange(Range{2, 1, 3, 1}, 6, 4); }, {"D6", "D7"}},
      {"the rows sorted", [](Book& b) { return b.Sort3(2, 1, 3, 2, true, 2, 0, 0); }, {"A3", "A2"}},
  };
  for (const Case& c : cases) {
    Book b;
    b.SetTextRC(2, 1, "Lathe");
    b.SetNumberRC(2, 2, 9);
    b.SetTextRC(3, 1, "Mill");
    b.SetNumberRC(3, 2, 4);
    b.Data(0).hyperlinks = {{Range{2, 1, 2, 1}, "http://example.com/lathe", "", "", ""},
                            {Range{3, 1, 3, 1}, "", "Mill!A1", "", ""}};
    ASSERT_EQ(c.edit(b), kOk) << c.what;
    std::vector<std::string> refs;
    for (const auto& h : b.Data(0).hyperlinks) refs.push_back(RangeText(h.ref));
    EXPECT_EQ(refs, c.refs) << c.what;
  }
}

TEST(KeptFormulas, FollowInsertsDeletesMovesAndSorts) {
  struct Case {
    const char* what;
    std::function<int(Book&)> edit;
    std::pair<int, int> at;  // the kept formula's new place
    const char* text;
  };
  const char* kept = "FORECAST.LINEAR(4,A1:A4,$B$1:B4)+Data!$B$2+'Shop Data'!C3+SUM(D:D)+\"A1\"+T[Qty]+[1]Sheet1!A1+LOG10(2)";
  const std::vector<Case> cases = {
      {"rows inserted above", [](Book& b) { b.SetSelection(2, 1, 3, 1); return b.EditInsert(3); }, {7, 3},
       "FORECAST.LINEAR(4,A1:A6,$B$1:B6)+Data!$B$2+'Shop Data'!C3+SUM(D:D)+\"A1\"+T[Qty]+[1]Sheet1!A1+LOG10(2)"},
      {"column A deleted", [](Book& b) { b.SetSelection(1, 1, 1, 1); return b.EditDelete(4); }, {5, 2},
       "FORECAST.LINEAR(4,#REF!,$A$1:A4)+Data!$B$2+'Shop Data'!C3+SUM(C:C)+\"A1\"+T[Qty]+[1]Sheet1!A1+LOG10(2)"},
      {"cells below row 2 moved down in column A", [](Book& b) { b.SetSelection(2, 1, 2, 1); return b.EditInsert(1); }, {5, 3},
       "FORECAST.LINEAR(4,A1:A5,$B$1:B4)+Data!$B$2+'Shop Data'!C3+SUM(D:D)+\"A1\"+T[Qty]+[1]Sheet1!A1+LOG10(2)"},
      {"the cell moved", [](Book& b) { return b.MoveRange(Range{5, 3, 5, 3}, 9, 6); }, {9, 6}, kept},
      {"rows inserted below", [](Book& b) { b.SetSelection(8, 1, 8, 1); return b.EditInsert(3); }, {5, 3}, kept},
      {"sheets renamed", [](Book& b) { return b.SetSheetName(1, "Shop 2") | b.SetSheetName(2, "stock"); }, {5, 3},
       "FORECAST.LINEAR(4,A1:A4,$B$1:B4)+stock!$B$2+'Shop 2'!C3+SUM(D:D)+\"A1\"+T[Qty]+[1]Sheet1!A1+LOG10(2)"},
      {"a sheet deleted", [](Book& b) { b.SetSheet(2); int rc = b.EditDeleteSheets(); b.SetSheet(2); return rc; }, {5, 3},
       "FORECAST.LINEAR(4,A1:A4,$B$1:B4)+#REF!$B$2+'Shop Data'!C3+SUM(D:D)+\"A1\"+T[Qty]+[1]Sheet1!A1+LOG10(2)"},
      {"a row on the shop sheet", [](Book& b) {
         b.SetSheet(1); b.SetSelection(1, 1, 1, 1); int rc = b.EditInsert(3); b.SetSheet(3); return rc; }, {5, 3},
       "FORECAST.LINEAR(4,A1:A4,$B$1:B4)+Data!$B$2+'Shop Data'!C4+SUM(D:D)+\"A1\"+T[Qty]+[1]Sheet1!A1+LOG10(2)"},
  };
  for (const Case& c : cases) {
    Book b;
    b.EditInsertSheets();
    b.SetSheetName(1, "Data");
    b.EditInsertSheets();
    b.SetSheetName(1, "Shop Data");
    b.SetSheet(3);  // the sheet the kept formula is on
    b.SetSheetName(3, "Main");
    // kept formula at C5 with its last value
    SheetData& s = b.Data(b.Sheet() - 1);
    b.SetNumberRC(5, 3, 42);
    s.keptFormulas[{5, 3}] = kept;
    ASSERT_EQ(c.edit(b), kOk) << c.what;
    SheetData& after = b.Data(b.SheetIndexOfId(s.id));
    ASSERT_EQ(after.keptFormulas.size(), 1u) << c.what;
    EXPECT_EQ(after.keptFormulas.begin()->first, c.at) << c.what;
    EXPECT_EQ(after.keptFormulas.begin()->second, c.text) << c.what;
    EXPECT_EQ(b.ValueRC(c.at.first, c.at.second), Value::Num(42)) << c.what;
  }
  {  // the kept cell deleted: its formula goes with it
    Book b;
    SheetData& s = b.Data(0);
    b.SetNumberRC(5, 3, 42);
    s.keptFormulas[{5, 3}] = kept;
    b.SetSelection(5, 1, 5, 1);
    ASSERT_EQ(b.EditDelete(3), kOk);
    EXPECT_TRUE(s.keptFormulas.empty());
  }
  {  // sorted: it goes with its line, its relative references as a copy's
    Book b;
    SheetData& s = b.Data(0);
    for (int r = 1; r <= 3; ++r) b.SetNumberRC(r, 1, 4 - r);  // 3, 2, 1
    b.SetNumberRC(1, 2, 7);
    s.keptFormulas[{1, 2}] = "SOMEFUNC(A1,$A$1,A$2:C3)";
    ASSERT_EQ(b.Sort3(1, 1, 3, 2, true, 1, 0, 0), kOk);
    ASSERT_EQ(s.keptFormulas.size(), 1u);
    EXPECT_EQ(s.keptFormulas.begin()->first, std::make_pair(3, 2));
    EXPECT_EQ(s.keptFormulas.begin()->second, "SOMEFUNC(A3,$A$1,A$2:C5)");
    EXPECT_EQ(b.ValueRC(3, 2), Value::Num(7));
  }
}

}  // namespace
}  // namespace qbx::spreadsheet
