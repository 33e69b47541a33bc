#pragma once
// Writes a book as an Office Open XML workbook (the bytes of the zip).
#include <string>

#include "spreadsheet/core/book.h"

namespace qbx::spreadsheet::files {

std::string WriteXlsx(const Book& book);

}  // namespace qbx::spreadsheet::files
