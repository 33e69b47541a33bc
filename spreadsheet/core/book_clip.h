#pragma once
// The internal clip of a workbook: copied cells with their formats.
#include <string>
#include <vector>

#include "spreadsheet/core/book.h"

namespace qbx::spreadsheet {

struct CellCopy {
  int dr, dc;  // place within the source range
  Cell cell;
  std::string kept;  // the cell's kept formula of another program, if any
};

struct Book::Clip {
  uint32_t sheetId = 0;  // the source sheet (by id: sheets may be inserted or deleted meanwhile)
  Range source;
  bool cut = false;
  std::vector<CellCopy> cells;
};

}  // namespace qbx::spreadsheet
