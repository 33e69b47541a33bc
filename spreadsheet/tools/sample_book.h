#pragma once
// A workbook with something of every kind a workbook file holds, for the
// checks against other programs.
#include "spreadsheet/core/book.h"

namespace qbx::spreadsheet::tools {

void FillSampleBook(Book& b);

}  // namespace qbx::spreadsheet::tools
