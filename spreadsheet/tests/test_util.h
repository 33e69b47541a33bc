#pragma once
// Helpers shared by the engine tests.
#include <string>

#include "spreadsheet/core/book.h"

namespace qbx::spreadsheet::test {

// The value of a formula evaluated in a spare cell of the active sheet.
inline Value EvalIn(Book& b, const std::string& formula, int row = 500, int col = 200) {
  int rc = b.SetFormulaRC(row, col, formula);
  if (rc != kOk) return Value::Str("<refused " + std::to_string(rc) + ": " + b.ErrorNumberToText(rc) + ">");
  Value v = b.ValueRC(row, col);
  b.ClearRC(row, col);
  return v;
}

inline std::string Show(const Value& v) {
  switch (v.type) {
    case ValueType::Empty: return "<empty>";
    case ValueType::Number: return "num:" + FormulaNumberText(v.number);
    case ValueType::Text: return "text:" + v.text;
    case ValueType::Logical: return v.number != 0 ? "TRUE" : "FALSE";
    case ValueType::Error: return std::string(ErrorText(v.error));
  }
  return "?";
}

}  // namespace qbx::spreadsheet::test
