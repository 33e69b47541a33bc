#pragma once
// Status codes returned by the book's members: 0 success, 23 cancelled by the
// user (kept quiet by the program), every other code a failure with a text
// from Book::ErrorNumberToText.
#include <string_view>

namespace qbx::spreadsheet {

enum ResultCode : int {
  kOk = 0,
  kBadArgument = 1,        // a row, column, index or code outside its range
  kBadFormula = 2,         // a formula that cannot be read
  kFormulaTooLong = 3,     // more than kMaxFormulaLength characters
  kFormulaTooDeep = 4,     // nested deeper than kMaxFormulaDepth
  kBadNumberFormat = 5,    // a number format code that cannot be read
  kCircularReference = 6,  // a formula refers back to itself
  kLockedCell = 7,         // protection is on and the cell is locked
  kOffSheet = 8,           // an edit would push cells past the last row or column
  kValidationFailed = 9,   // an entry breaks the cell's validation rule
  kBadPasteData = 10,      // nothing usable to paste
  kLastSheet = 11,         // the last sheet of a workbook cannot be deleted
  kBadSelection = 12,      // the selection does not fit the command
  kBadName = 13,           // a defined name that is not a valid name
  kOverlap = 14,           // source and target of a move or fill overlap badly
  kCancelled = 23,         // cancelled by the user: reported by nobody
};

// The fixed English text of a code ("" for kOk).
std::string_view ResultCodeText(int code);

}  // namespace qbx::spreadsheet
