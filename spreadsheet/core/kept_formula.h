#pragma once
// Formulas kept as text from another program's workbook (their syntax or
// functions are beyond the parser): their cell references still follow the
// cells when rows, columns or cells are inserted, deleted, moved or sorted.
#include <functional>
#include <string>
#include <string_view>

#include "spreadsheet/core/ref_adjust.h"

namespace qbx::spreadsheet {

// A reference found in a kept formula: a cell, a block of cells, whole
// columns or whole rows, with the "$" marks as written.
struct TextRef {
  AreaKind kind = AreaKind::Cells;
  int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
  bool absR1 = false, absC1 = false, absR2 = false, absC2 = false;
  bool single = true;  // one cell, written without ":"
};

// Calls `change` for every reference of `text` (a formula without its "="),
// with the sheet index it points to (`host` when unqualified, -1 for a sheet
// not in the workbook, another workbook or several sheets; such references are
// handed over but not changed). `change` returns false when the reference is
// gone: it is written as "#REF!". Text in quotes and in brackets is left alone.
// `qualifier`, when given, returns what to write for the prefix "name!" of a
// reference into one sheet (empty: the prefix as it stands).
std::string RewriteReferences(std::string_view text, int host, const std::function<int(std::string_view)>& sheetIndexOfName,
                              const std::function<bool(int sheet, TextRef& ref)>& change,
                              const std::function<std::string(std::string_view name)>& qualifier = nullptr);

// An array formula of another program's file, entered over `rows` by
// `cols` cells from its own, is kept with a mark before its text that holds
// the block and what the file cached for it (the cell's type and value text
// as written, empty when none), so that it is written back as it was read.
struct KeptArray {
  int rows = 1, cols = 1;
  std::string cachedType, cachedValue;
};
std::string KeptArrayFormula(std::string_view formula, const KeptArray& array);
// True, with the block, the cached value and the formula's text, for a kept array formula.
bool SplitKeptArray(std::string_view kept, KeptArray& array, std::string_view& formula);

// The kept formula as a user reads it: the "_xlfn." marks that files put
// before newer functions left out.
std::string KeptFormulaShownText(std::string_view text);

// The kept formula after the sheet `from` is renamed `to`, or deleted when
// `to` is empty (its references become "#REF!" as in "#REF!A1").
std::string RenameSheetInKeptFormula(std::string_view text, std::string_view from, const std::string& to);

// The kept formula of a cell of sheet `host` after a structural edit.
std::string AdjustKeptFormula(std::string_view text, int host, const Transform& t,
                              const std::function<int(std::string_view)>& sheetIndexOfName);

// The kept formula of a cell moved by (dr, dc) as a copy: relative parts move.
std::string RelocateKeptFormula(std::string_view text, int dr, int dc);

}  // namespace qbx::spreadsheet
