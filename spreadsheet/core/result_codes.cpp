/*
 * Maps a result code to a fixed English text; the views point at string literals, so they stay
 * valid for the whole run and callers need not copy them.
 */
#include "spreadsheet/core/result_codes.h"

namespace qbx::spreadsheet {

std::string_view ResultCodeText(int code) {
  switch (code) {
    case kOk: return "";
    case kBadArgument: return "A row, column, index or code is out of range.";
    case kBadFormula: return "The formula cannot be read.";
    // The limit is written out here, so a change of kMaxFormulaLength needs this text changed too.
    case kFormulaTooLong: return "The formula is longer than 8192 characters.";
    case kFormulaTooDeep: return "The formula is nested too deeply.";
    case kBadNumberFormat: return "The number format code is not valid.";
    case kCircularReference: return "Circular reference.";
    case kLockedCell: return "The cell is locked: turn protection off to change it.";
    case kOffSheet: return "Cells would be pushed off the sheet; nothing was changed.";
    case kValidationFailed: return "The entry breaks the cell's validation rule.";
    case kBadPasteData: return "Nothing usable to paste.";
    case kLastSheet: return "A workbook keeps at least one sheet.";
    case kBadSelection: return "The selection does not suit this command.";
    case kBadName: return "The name is not a valid defined name.";
    case kOverlap: return "The source and target ranges overlap.";
    case kCancelled: return "Cancelled by the user.";
    // The parameter is a plain int, so numbers outside the enum can arrive and end here.
    default: return "Unknown error.";
  }
}

}  // namespace qbx::spreadsheet
