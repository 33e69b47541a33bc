#include "spreadsheet/core/cell_format.h"

namespace qbx::spreadsheet {

const FormatPtr& DefaultFormat() {
  static const FormatPtr f = std::make_shared<CellFormat>();
  return f;
}

}  // namespace qbx::spreadsheet
