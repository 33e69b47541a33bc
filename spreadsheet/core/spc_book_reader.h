#pragma once
// The chart's reader over a workbook: the active sheet's first selected range,
// its cells' numbers and the workbook's name.
#include "spreadsheet/core/book.h"
#include "spreadsheet/core/spc_chart.h"

namespace qbx::spreadsheet::spc {

class BookReader : public SheetReader {
 public:
  explicit BookReader(const Book& book) : book_(book) {}
  SelectionRange FirstSelection() const override;
  double NumberRC(int32_t row, int32_t col) const override;
  std::string TableName() const override { return book_.TableName(); }

 private:
  const Book& book_;
};

}  // namespace qbx::spreadsheet::spc
