#pragma once
// The code that Insert and Delete hand to the workbook for a selection of
// rows x columns: a block of cells, whole rows or whole columns. Insert
// refuses a selection of the whole sheet; Delete deletes its columns.
#include <cstdint>

namespace qbx::spreadsheet {

enum class InsertDeleteCode : int16_t { Block = 1, WholeRows = 3, WholeColumns = 4, WholeSheet = -1 };

// rows and cols are the selected counts (last - first + 1).
InsertDeleteCode InsertCode(int rows, int cols);
InsertDeleteCode DeleteCode(int rows, int cols);

}  // namespace qbx::spreadsheet
