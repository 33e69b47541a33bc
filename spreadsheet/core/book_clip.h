#pragma once
// The internal clip of a workbook: copied cells with their formats.
#include <vector>

#include "book.h"

namespace sheet {

struct CellCopy {
  int dr, dc;  // place within the source range
  Cell cell;
};

struct Book::Clip {
  int sheet = 0;
  Range source;
  bool cut = false;
  std::vector<CellCopy> cells;
};

}  // namespace sheet
