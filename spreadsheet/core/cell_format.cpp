#include "spreadsheet/core/cell_format.h"

namespace sheet {

const FormatPtr& DefaultFormat() {
  static const FormatPtr f = std::make_shared<CellFormat>();
  return f;
}

}  // namespace sheet
