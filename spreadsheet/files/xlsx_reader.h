#pragma once
// Reads an Office Open XML workbook (ours or another program's) into an empty
// book. Throws FileError on anything it cannot read fully.
#include <string_view>

#include "spreadsheet/core/book.h"

namespace qbx::spreadsheet::files {

void ReadXlsx(Book& book, std::string_view bytes);

}  // namespace qbx::spreadsheet::files
