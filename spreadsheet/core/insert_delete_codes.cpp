/*
 * Classifies a selection by comparing its row and column counts with the sheet's limits; spanning
 * every row means whole columns, and the reverse.
 */
#include "spreadsheet/core/insert_delete_codes.h"

#include "spreadsheet/core/book.h"

namespace qbx::spreadsheet {

InsertDeleteCode InsertCode(int rows, int cols) {
  if (rows == Book::MaxRow()) {
    return cols == Book::MaxCol() ? InsertDeleteCode::WholeSheet : InsertDeleteCode::WholeColumns;
  }
  if (cols == Book::MaxCol()) return InsertDeleteCode::WholeRows;
  return InsertDeleteCode::Block;
}

InsertDeleteCode DeleteCode(int rows, int cols) {
  // Tested first, so a whole-sheet selection also ends as WholeColumns.
  if (rows == Book::MaxRow()) return InsertDeleteCode::WholeColumns;
  if (cols == Book::MaxCol()) return InsertDeleteCode::WholeRows;
  return InsertDeleteCode::Block;
}

}  // namespace qbx::spreadsheet
