#pragma once
// Evaluates a formula of a cell against the workbook's current values.
#include <cstdint>
#include <vector>

#include "spreadsheet/core/book.h"
#include "spreadsheet/core/value_coercion.h"

namespace qbx::spreadsheet {

struct AreaRef {
  int sheet;  // index into the book's sheets
  int r1, c1, r2, c2;
};

// A value or a range of cells, as function arguments see them.
struct Operand {
  bool isArea = false;
  Value v;
  AreaRef area{};
};

class Evaluator {
 public:
  explicit Evaluator(const Book& book) : book_(book) {}
  // The value of formula f held by (row, col) of sheet index `sheet`.
  Value Evaluate(const spreadsheet::Formula& f, int sheet, int row, int col);

  // The areas a formula reads (names resolved), for the dependency index.
  void CollectAreas(const spreadsheet::Formula& f, int sheet, int row, int col, std::vector<AreaRef>& out, int nameDepth = 0) const;

 private:
  friend class FunctionCall;
  struct Ctx { const spreadsheet::Formula* f; int sheet, row, col; };
  Operand Eval(const Ctx& c, uint32_t node);
  Value Scalar(const Ctx& c, uint32_t node);
  Value Deref(const Operand& o) const;
  Value CallFunction(const Ctx& c, const Node& n);
  const Value& CellValue(int sheet, int row, int col) const;

  const Book& book_;
  int nameDepth_ = 0;
};

// Decimal rounding on the 15-digit decimal form: mode 0 half away from zero,
// 1 away from zero (up), -1 toward zero (down).
double RoundDecimal(double x, int digits, int mode);

}  // namespace qbx::spreadsheet
