// Members through which the program tells the control about changes it made
// to the workbook directly.
#include "spreadsheet/control/sheet_control.h"

namespace qbx::spreadsheet::control {

void SheetControl::BookChanged(int code) {
  AfterChange(code);
  UpdateScrollBars();
}

void SheetControl::SelectionMoved() {
  EnsureVisible(book_->Row(), book_->Col());
  SelectionChanged();
}

}  // namespace qbx::spreadsheet::control
