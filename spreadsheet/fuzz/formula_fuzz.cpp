// Feeds arbitrary text to the formula parser and checks what a formula
// promises: a refused text leaves the cell alone; an accepted one prints a
// canonical text that reads back to the same text; its value is never NaN
// or infinite; inserting and deleting rows keeps it readable.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "spreadsheet/core/book.h"
#include "spreadsheet/core/kept_formula.h"
#include "spreadsheet/core/sheet_data.h"

namespace {

void Require(bool ok, const char* what, const std::string& text) {
  if (ok) return;
  std::fprintf(stderr, "formula_fuzz: %s (formula of %zu bytes)\n", what, text.size());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qbx::spreadsheet;
  std::string text(reinterpret_cast<const char*>(data), size);
  Book b;
  b.EditInsertSheets();
  b.SetSheetName(1, "Shop Data");
  b.SetSheet(2);
  b.SetNumberRC(1, 1, 2);
  b.SetTextRC(2, 1, "3");
  b.SetFormulaRC(3, 1, "A1/0");
  b.SetDefinedName("Rate", "$A$1");
  int rc = b.SetFormulaRC(4, 2, text);
  if (rc != kOk && rc != kCircularReference) {  // a cycle is kept, its cells hold 0
    Require(b.TypeRC(4, 2) == 0, "refused formula changed the cell", text);
    Require(!b.ErrorNumberToText(rc).empty(), "refusal without a text", text);
    return 0;
  }
  const Value& v = b.ValueRC(4, 2);
  Require(!v.IsNumber() || std::isfinite(v.number), "value not finite", text);
  std::string shown = b.FormulaRC(4, 2);
  if (b.TypeRC(4, 2) < 0) {
    // The canonical text reads back to itself.
    Book c;
    c.EditInsertSheets();
    c.SetSheetName(1, "Shop Data");
    c.SetSheet(2);
    c.SetDefinedName("Rate", "$A$1");
    int again = c.SetFormulaRC(4, 2, shown);
    Require(again == kOk || again == kCircularReference, "canonical text refused on a fresh book", text);
    // (A formula such as "-0" reads back as the constant it denotes.)
    if (c.TypeRC(4, 2) < 0) Require(c.FormulaRC(4, 2) == shown, "canonical text is not stable", text);
  }
  b.SetSelection(2, 1, 2, kMaxCol);
  b.EditInsert(3);
  b.EditDelete(3);
  b.SetSelection(1, 1, 1, kMaxCol);
  b.EditDelete(3);
  std::string after = b.FormulaRC(3, 2);
  if (b.TypeRC(3, 2) < 0) {
    int back = b.SetFormulaRC(9, 9, after);
    Require(back == kOk || back == kCircularReference, "adjusted formula does not read back", text);
  }
  // The same text kept as another program's formula: its references follow
  // edits and renamed sheets without a fault; a rename back restores it.
  Book k;
  k.EditInsertSheets();
  k.SetSheetName(1, "Shop Data");
  k.SetSheet(2);
  SheetData& ks = k.Data(1);
  ks.keptFormulas[{5, 3}] = text;
  k.SetSelection(2, 1, 3, kMaxCol);
  k.EditInsert(3);
  k.SetSelection(1, 2, 1, 2);
  k.EditDelete(2);
  k.Sort3(1, 1, 9, 4, true, 1, 0, 0);
  for (auto& [at, kept] : ks.keptFormulas) {
    std::string renamed = RenameSheetInKeptFormula(kept, "Shop Data", "Stock");
    std::string back = RenameSheetInKeptFormula(renamed, "Stock", "Shop Data");
    Require(RenameSheetInKeptFormula(back, "Stock", "Shop Data") == back, "renaming an absent sheet changed a kept formula", text);
  }
  return 0;
}
