// Members through which the program tells the control about changes it made
// to the workbook directly.
#include "spreadsheet/control/f1book.h"

namespace qbx::spreadsheet::control {

void F1Book::BookChanged(int code) {
  AfterChange(code);
  UpdateScrollBars();
}

void F1Book::SelectionMoved() {
  EnsureVisible(book_->Row(), book_->Col());
  SelectionChanged();
}

}  // namespace qbx::spreadsheet::control
