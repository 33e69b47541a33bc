#pragma once
// The workbook: sheets of cells, formulas, formats, settings, recalculation
// and editing, with the members the spreadsheet program calls on its sheet
// control. Rows and columns count from 1. Members that can fail return a
// ResultCode (0 success); ErrorNumberToText explains any other code.
//
// Members that act "on the selection" use the active sheet's selected ranges;
// members with an "RC" suffix take the cell explicitly.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "spreadsheet/core/cell_format.h"
#include "spreadsheet/core/formula.h"
#include "spreadsheet/core/result_codes.h"
#include "spreadsheet/core/serial_date.h"
#include "spreadsheet/core/value.h"

namespace qbx::spreadsheet {

struct Range {
  int r1 = 1, c1 = 1, r2 = 1, c2 = 1;
  bool operator==(const Range&) const = default;
  bool Contains(int r, int c) const { return r >= r1 && r <= r2 && c >= c1 && c <= c2; }
};

// Range text "A1:B4", "A5", "A:A", "3:3" (relative, no "$").
std::string RangeText(const Range& r);
bool ParseRangeText(std::string_view text, Range& out);

struct PageSetup {
  bool landscape = false;
  double leftMargin = 0.75, rightMargin = 0.75, topMargin = 1.0, bottomMargin = 1.0;  // inches
  double headerMargin = 0.5, footerMargin = 0.5;
  int scale = 100;                 // per cent, 10..400
  std::string header = "&A", footer = "Page &P";
  bool gridlines = false, headings = false;
  bool leftToRight = false;        // page order: false down then over
  bool centerHorizontally = false, centerVertically = false;
  bool operator==(const PageSetup&) const = default;
};

struct ViewSettings {
  int scale = 100;  // 25..400
  bool allowSelections = true, allowFillRange = true, allowMoveRange = true, allowResize = true,
       allowFormulas = true, allowInCellEditing = true;
  bool showGridLines = true, showColHeading = true, showRowHeading = true, showEditBar = true,
       showFormulas = false, showTypeMarkers = false;
  int showSelections = 2, showHScrollBar = 2, showVScrollBar = 2;  // 0 off, 1 on, 2 automatic
  bool showSheetTabs = true;  // the workbook file's switch for its sheet tabs
  bool operator==(const ViewSettings&) const = default;
};

struct CalcSettings {
  bool automatic = true;
  bool iteration = false;
  int maxIterations = 100;
  double maxChange = 0.001;
  bool operator==(const CalcSettings&) const = default;
};

struct Cell {
  Value value;                              // constant, or the formula's last value
  std::shared_ptr<const Formula> formula;   // null for a constant
  FormatPtr format;                         // null: the row's, column's or sheet's format
};

struct ValidationRule {
  std::shared_ptr<const Formula> rule;  // relative to its cell
  std::string message;
};

struct SheetData;
struct CellCopy;
class Recalculator;
class Evaluator;
class StructureEditor;

class Book {
 public:
  Book();
  ~Book();
  Book(const Book&) = delete;
  Book& operator=(const Book&) = delete;

  // ---- Workbook ---------------------------------------------------------
  int NumSheets() const;
  int Sheet() const { return active_ + 1; }       // the active sheet, from 1
  int SetSheet(int sheet);
  std::string SheetName(int sheet) const;
  int SetSheetName(int sheet, const std::string& name);
  int EditInsertSheets();   // a new sheet before the active one, made active
  int EditDeleteSheets();   // deletes the active sheet (kLastSheet for the last one)
  static int MaxRow() { return kMaxRow; }
  static int MaxCol() { return kMaxCol; }
  const std::string& TableName() const { return tableName_; }
  void SetTableName(std::string s) { tableName_ = std::move(s); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string s) { tag_ = std::move(s); }
  bool Modified() const { return modified_; }
  void SetModified(bool m) { modified_ = m; }
  // The day its numbers count dates from: 30 December 1899, or 1 January 1904
  // in a workbook made that way (the file says which; kept when written).
  DateSystem Dates() const { return dates_; }
  void SetDates(DateSystem dates) { dates_ = dates; }
  // What the file it was read from holds that Save does not write back, kind
  // by kind ("picture", "pictures") with its count; empty when Save keeps all.
  struct DroppedKind {
    std::string one, many;
    int count = 0;
  };
  const std::vector<DroppedKind>& DroppedAtSave() const { return droppedAtSave_; }
  void SetDroppedAtSave(std::vector<DroppedKind> kinds) { droppedAtSave_ = std::move(kinds); }

  // ---- Active cell and selection ----------------------------------------
  // Moving the active cell (SetRow, SetCol, SetActiveCell) makes it the whole
  // selection; SetSelection keeps the active cell when it lies inside the range.
  int Row() const;
  int Col() const;
  int SetRow(int row);
  int SetCol(int col);
  int SetActiveCell(int row, int col);
  int SelStartRow() const { return Sel(0).r1; }
  int SelStartCol() const { return Sel(0).c1; }
  int SelEndRow() const { return Sel(0).r2; }
  int SelEndCol() const { return Sel(0).c2; }
  int SelectionCount() const;
  // The five values of range n (from 0): n, first row, first column, last row, last column.
  int GetSelection(int32_t n, int32_t& r1, int32_t& c1, int32_t& r2, int32_t& c2) const;
  int SetSelection(int r1, int c1, int r2, int c2);  // one range; the active cell stays if inside
  int AddSelection(int r1, int c1, int r2, int c2);
  std::string Selection() const;                     // "A1:A4", "A1:A4,C2"
  int SetSelectionText(std::string_view text);
  const std::vector<Range>& Ranges() const;

  // ---- Cells ------------------------------------------------------------
  // TypeRC: 0 empty, 1 number, 2 text, 3 logical, 4 error; negative when a formula.
  int TypeRC(int row, int col) const;
  double NumberRC(int row, int col) const;
  double Number() const { return NumberRC(Row(), Col()); }
  const Value& ValueRC(int row, int col) const;
  std::string TextRC(int row, int col) const;      // as shown through the number format
  std::string Text() const { return TextRC(Row(), Col()); }
  RenderedText ShownRC(int row, int col) const;    // text and colour
  std::string FormulaRC(int row, int col) const;
  std::string Formula() const { return FormulaRC(Row(), Col()); }
  // Sets a formula; "=" is optional; a plain number or TRUE/FALSE is stored as a constant.
  int SetFormulaRC(int row, int col, std::string_view text);
  int SetFormula(std::string_view text) { return SetFormulaRC(Row(), Col(), text); }
  // What a user types: a number ("." decimal point, sign, exponent, "%"), "=" and
  // a formula, TRUE/FALSE, anything else text. Checks protection and validation.
  int SetEntryRC(int row, int col, std::string_view text);
  int SetEntry(std::string_view text) { return SetEntryRC(Row(), Col(), text); }
  int SetNumberRC(int row, int col, double d);
  int SetNumber(double d) { return SetNumberRC(Row(), Col(), d); }
  int SetTextRC(int row, int col, std::string_view text);
  int SetLogicalRC(int row, int col, bool b);
  int ClearRC(int row, int col);
  int LastRow() const;
  int LastCol() const;
  int LastColForRow(int row) const;
  // Number of stored cell records (values or own formats) of the active sheet.
  size_t CellRecordCount() const;

  // ---- Formats of the selection (read from the active cell) -------------
  std::string NumberFormat() const;
  int SetNumberFormat(std::string_view code);
  void GetFont(std::string& name, int16_t& size, bool& bold, bool& italic, bool& underline,
               bool& strikeout, uint32_t& color, bool& outline, bool& shadow) const;
  // size > 0 in points, < 0 in twentieths of a point, 0 unchanged.
  int SetFont(const std::string& name, int16_t size, bool bold, bool italic, bool underline,
              bool strikeout, uint32_t color, bool outline, bool shadow);
  void GetAlignment(int16_t& horizontal, bool& wrap, int16_t& vertical, int16_t& orientation) const;
  int SetAlignment(int16_t horizontal, bool wrap, int16_t vertical, int16_t orientation);
  void GetBorder(int16_t& left, int16_t& right, int16_t& top, int16_t& bottom, int16_t& shade,
                 uint32_t& leftColor, uint32_t& rightColor, uint32_t& topColor, uint32_t& bottomColor) const;
  // -1 (or 0xFFFFFFFF for a colour) leaves an item unchanged. The outline draws
  // the range's outer edges.
  int SetBorder(int16_t outline, int16_t left, int16_t right, int16_t top, int16_t bottom, int16_t shade,
                uint32_t outlineColor, uint32_t leftColor, uint32_t rightColor, uint32_t topColor, uint32_t bottomColor);
  void GetPattern(int16_t& pattern, uint32_t& fg, uint32_t& bg) const;
  int SetPattern(int16_t pattern, uint32_t fg, uint32_t bg);
  void GetProtection(bool& locked, bool& hidden) const;
  int SetProtection(bool locked, bool hidden);
  bool EnableProtection() const { return protection_; }
  void SetEnableProtection(bool on) { protection_ = on; }
  // Protection in force on the active sheet: the workbook's, or the sheet's
  // own as its file had it.
  bool ActiveSheetProtected() const;
  int FormatCurrency2();
  int FormatPercent();
  int FormatFixed();
  int FormatFraction();
  const CellFormat& FormatRC(int row, int col) const;  // the effective format
  // Changes the formats of the selected ranges with modify: cells with their
  // own formats one by one, whole rows, columns or the sheet at their level.
  int ChangeSelectionFormats(const std::function<void(CellFormat&)>& modify);

  // Palette: 56 entries (1..56), colours 0x00BBGGRR.
  uint32_t PaletteEntry(int index) const;
  static uint32_t DefaultPaletteEntry(int index);  // a new workbook's entry (1..56)
  int SetPaletteEntry(int index, uint32_t color);

  // Validation rule of the active cell; setting applies to the selection.
  void GetValidationRule(std::string& rule, std::string& message) const;
  int SetValidationRule(std::string_view rule, std::string_view message);

  // Row heights (twips) and column widths (1/256 of a character); 0 hidden.
  int RowHeight(int row) const;
  int SetRowHeight(int r1, int r2, int height);
  int ColWidth(int col) const;
  int SetColWidth(int c1, int c2, int width);
  static constexpr int kDefaultRowHeight = 255, kDefaultColWidth = 2560;

  // ---- Workbook settings -------------------------------------------------
  int SetDefinedName(const std::string& name, std::string_view formula);  // empty formula deletes
  std::string DefinedName(const std::string& name) const;                 // "" when none
  std::vector<std::string> DefinedNames() const;
  // A name that holds only in one sheet (index from 0): formulas of that
  // sheet take it before a workbook-wide name of the same spelling.
  int SetLocalName(int sheetIndex, const std::string& name, std::string_view formula);
  struct LocalName { int sheetIndex; std::string name, formula; };
  std::vector<LocalName> LocalNames() const;
  int SetPrintAreaFromSelection();
  int SetPrintTitlesFromSelection();
  std::string PrintArea() const;     // "" when none
  std::string PrintTitles() const;
  int SetPrintArea(std::string_view text);
  int SetPrintTitles(std::string_view text);
  PageSetup& Page() { return page_; }
  const PageSetup& Page() const { return page_; }
  ViewSettings& View() { return view_; }
  const ViewSettings& View() const { return view_; }
  int ViewScale() const { return view_.scale; }
  int SetViewScale(int percent);
  CalcSettings& Calc() { return calc_; }
  const CalcSettings& Calc() const { return calc_; }
  // Sets the calculation settings; switching to automatic recalculates, as a
  // sheet that calculates by itself must show current values.
  int SetCalcSettings(const CalcSettings& settings);

  // ---- Calculation -------------------------------------------------------
  int Recalc();  // every formula; kCircularReference when a cycle was found

  // ---- Editing (on the selection) ----------------------------------------
  // code 1 a block of cells, 3 whole rows, 4 whole columns (2 shifts right/left).
  int EditInsert(int16_t code);
  int EditDelete(int16_t code);
  int EditCopyRight();
  int EditCopyDown();
  int EditFill(const Range& source, const Range& target);  // tiles the source over the target
  int MoveRange(const Range& source, int toRow, int toCol);
  int EditClear(int16_t code);  // 1 contents, 2 formats, 3 both
  int EditCut();
  int EditCopy();
  int EditPaste();
  bool HasClip() const;
  std::string ClipText() const;              // the copied cells as tab-separated text
  int PasteText(std::string_view text);      // split at tabs and line breaks, read as typed
  // Sorts the rows (byRows) or columns of a range by up to three keys: a
  // column (or row) number within the range, negative for descending, 0 none.
  int Sort3(int r1, int c1, int r2, int c2, bool byRows, int key1, int key2, int key3);

  // ---- Result codes ------------------------------------------------------
  std::string ErrorNumberToText(int code) const;
  const std::string& LastErrorDetail() const { return lastDetail_; }
  int LastErrorCode() const { return lastCode_; }
  // kOk when the active sheet's cell takes an entry; kLockedCell, naming the
  // cell, when protection keeps it as it is.
  int CheckEntryRC(int row, int col) { return CheckWritable(Active(), row, col); }

  // Access for the evaluator and the file layer.
  SheetData& Data(int sheetIndex) { return *sheets_[sheetIndex]; }
  const SheetData& Data(int sheetIndex) const { return *sheets_[sheetIndex]; }
  int SheetIndexOfId(uint32_t id) const;
  SheetNames Names() const;

 private:
  friend class Evaluator;
  friend class Recalculator;
  friend class StructureEditor;

  const Range& Sel(int n) const;
  SheetData& Active() { return *sheets_[active_]; }
  const SheetData& Active() const { return *sheets_[active_]; }
  int Fail(int code, std::string detail = {});
  int CheckCell(int row, int col) const;
  int CheckWritable(const SheetData& s, int row, int col);
  int CheckWritableRange(const SheetData& s, const Range& r);
  int StoreFormula(SheetData& s, int row, int col, std::shared_ptr<const spreadsheet::Formula> f);
  int StoreValue(SheetData& s, int row, int col, Value v);
  void StoreCopy(SheetData& s, int row, int col, const CellCopy& copy, const Range& source);
  int StoreEntry(SheetData& s, int row, int col, std::string_view text, bool checkRules);
  void Changed(SheetData& s, int row, int col);
  int AfterChange();
  template <class Fn> int ChangeFormats(Fn modify);
  int SetAreaFormat(SheetData& s, const Range& r, const std::function<void(CellFormat&)>& modify);

  std::vector<std::unique_ptr<SheetData>> sheets_;
  int active_ = 0;
  uint32_t nextSheetId_ = 1;
  std::string tableName_, tag_;
  bool modified_ = false;
  DateSystem dates_ = DateSystem::k1900;
  std::vector<DroppedKind> droppedAtSave_;
  bool protection_ = false;
  uint32_t palette_[56];
  struct Name { std::shared_ptr<const spreadsheet::Formula> formula; uint32_t sheetId; std::string display; };
  std::map<std::string, Name> names_;  // key: upper-case name
  std::map<std::pair<uint32_t, std::string>, Name> localNames_;  // key: sheet id, upper-case name
  PageSetup page_;
  ViewSettings view_;
  CalcSettings calc_;
  std::string lastDetail_;
  int lastCode_ = 0;

  // clip
  struct Clip;
  std::unique_ptr<Clip> clip_;

  // recalculation state
  std::unique_ptr<Recalculator> recalc_;
  std::vector<uint64_t> pending_;  // changed cells since the last recalculation
 public:
  // Internal: used by the recalculator.
  const Name* FindName(std::string_view name) const;
  // The name as a formula of sheet `sheetIndex` sees it: its own local name first.
  const Name* FindName(std::string_view name, int sheetIndex) const;
};

}  // namespace qbx::spreadsheet
