#pragma once
// What another program's workbook holds that this program neither shows nor
// writes back: pictures, pivot tables, hyperlinks, charts of a kind other
// than ours and so on, counted kind by kind so that the user can be told
// before a Save drops them.
#include <string>
#include <vector>

#include "spreadsheet/core/book.h"
#include "spreadsheet/files/drawing_reader.h"

namespace qbx::spreadsheet::files {

// The kinds found in the workbook part and its sheets' parts, each with its
// count, in a fixed order; kinds not found are left out.
std::vector<Book::DroppedKind> FindUnkeptParts(const std::string& workbookPart, const std::vector<std::string>& sheetParts,
                                               const PartLookup& partAt);

}  // namespace qbx::spreadsheet::files
