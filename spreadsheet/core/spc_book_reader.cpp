/*
 * Answers the chart's questions from the book; a selection the book does not report becomes an
 * empty range, which ReadSubgroups returns as kEmpty.
 */
#include "spreadsheet/core/spc_book_reader.h"

namespace qbx::spreadsheet::spc {

SelectionRange BookReader::FirstSelection() const {
  SelectionRange range;  // empty unless the book reports one
  int32_t r1 = 0, c1 = 0, r2 = 0, c2 = 0;
  if (book_.GetSelection(0, r1, c1, r2, c2) == kOk) range = {r1, c1, r2, c2};
  return range;
}

double BookReader::NumberRC(int32_t row, int32_t col) const { return book_.NumberRC(row, col); }

}  // namespace qbx::spreadsheet::spc
