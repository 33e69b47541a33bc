#pragma once
// A sheet for the chart's tests: rows of numbers from row 1, column 1, with a
// chosen selection and workbook name.
#include <string>
#include <utility>
#include <vector>

#include "spreadsheet/core/spc_chart.h"

namespace qbx::spreadsheet::spc::testing {

class FakeReader : public SheetReader {
 public:
  FakeReader() = default;
  // The rows, selected whole (rows of equal length).
  explicit FakeReader(std::vector<std::vector<double>> rows) : rows_(std::move(rows)) {
    selection_ = {1, 1, static_cast<int32_t>(rows_.size()),
                  rows_.empty() ? 0 : static_cast<int32_t>(rows_[0].size())};
  }

  void Select(SelectionRange range) { selection_ = range; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Cells read so far.
  int Reads() const { return reads_; }

  SelectionRange FirstSelection() const override { return selection_; }
  double NumberRC(int32_t row, int32_t col) const override {
    ++reads_;
    if (row < 1 || col < 1 || row > static_cast<int32_t>(rows_.size())) return 0;
    const auto& r = rows_[row - 1];
    return col > static_cast<int32_t>(r.size()) ? 0 : r[col - 1];
  }
  std::string TableName() const override { return name_; }

 private:
  std::vector<std::vector<double>> rows_;
  SelectionRange selection_;
  std::string name_ = "Sheet1";
  mutable int reads_ = 0;
};

// A block of rows x cols cells numbered row * 100 + col.
inline std::vector<std::vector<double>> NumberedBlock(int rows, int cols) {
  std::vector<std::vector<double>> out(rows, std::vector<double>(cols));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) out[r][c] = (r + 1) * 100 + (c + 1);
  }
  return out;
}

}  // namespace qbx::spreadsheet::spc::testing
