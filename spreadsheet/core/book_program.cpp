// Format changes of the selection with a change of the caller's choosing.
#include "spreadsheet/core/book.h"
#include "spreadsheet/core/sheet_data.h"

namespace qbx::spreadsheet {

int Book::ChangeSelectionFormats(const std::function<void(CellFormat&)>& modify) {
  SheetData& s = Active();
  for (const Range& r : s.selection) {
    if (int rc = CheckWritableRange(s, r)) return rc;
  }
  for (const Range& r : s.selection) SetAreaFormat(s, r, modify);
  return kOk;
}

}  // namespace qbx::spreadsheet
