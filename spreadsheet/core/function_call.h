#pragma once
// One call of a built-in function as its body sees it: the arguments,
// evaluated when asked for, and the cells behind range arguments.
#include <string>

#include "spreadsheet/core/evaluator.h"
#include "spreadsheet/core/sheet_data.h"
#include "spreadsheet/core/value_coercion.h"

namespace qbx::spreadsheet {

class FunctionCall {
 public:
  FunctionCall(Evaluator& evaluator, const Evaluator::Ctx& ctx, const Node& node)
      : eval_(evaluator), ctx_(ctx), node_(node) {}

  int Count() const { return node_.argc; }
  // Argument i is written and not left empty ("=IF(A1,,2)" leaves the second empty).
  bool IsMissing(int i) const { return ctx_.f->Arg(node_, i).kind == NodeKind::Missing; }
  bool Has(int i) const { return i < node_.argc && !IsMissing(i); }

  // Argument i as a value or a range of cells.
  Operand Raw(int i) { return eval_.Eval(ctx_, ctx_.f->ArgIndex(node_, i)); }
  // Argument i as one value (a one-cell range gives its cell's value).
  Value Arg(int i) { return eval_.Scalar(ctx_, ctx_.f->ArgIndex(node_, i)); }
  Value Deref(const Operand& o) const { return eval_.Deref(o); }

  // Argument i read as a number, a text or a logical; false with Error() set otherwise.
  bool Number(int i, double& out) { return ToNumber(Arg(i), out, error_); }
  bool Text(int i, std::string& out) { return ToText(Arg(i), out, error_); }
  bool Logical(int i, bool& out) { return ToBool(Arg(i), out, error_); }

  // The error that made the last read fail.
  Value& Error() { return error_; }

  const Value& CellValue(int sheet, int row, int col) const { return eval_.CellValue(sheet, row, col); }
  const SheetData& Data(int sheet) const { return eval_.book_.Data(sheet); }
  // The date system the workbook counts its days in.
  DateSystem Dates() const { return eval_.book_.Dates(); }

  // Calls f(value, row, col) for every non-empty cell of the area, column by column.
  template <class F>
  void ForEachInArea(const AreaRef& a, F&& f) const {
    const SheetData& s = Data(a.sheet);
    for (int c = a.c1; c <= a.c2; ++c) {
      const auto& m = s.cols[c];
      if (m.empty()) continue;
      for (auto it = m.lower_bound(a.r1); it != m.end() && it->first <= a.r2; ++it) {
        if (!it->second.value.IsEmpty()) f(it->second.value, it->first, c);
      }
    }
  }

  // Calls f(number) for every number the arguments hold: direct arguments
  // (numbers, logicals, numeric text) and the numbers of ranges (text,
  // logicals and empty cells in ranges are skipped). False on an error, in Error().
  template <class F>
  bool ForEachNumber(F&& f) {
    for (int i = 0; i < node_.argc; ++i) {
      Operand o = Raw(i);
      if (o.isArea) {
        bool bad = false;
        ForEachInArea(o.area, [&](const Value& v, int, int) {
          if (bad) return;
          if (v.IsError()) { error_ = v; bad = true; }
          else if (v.IsNumber()) f(v.number);
        });
        if (bad) return false;
      } else {
        if (IsMissing(i)) { f(0.0); continue; }
        double d;
        if (!ToNumber(o.v, d, error_)) return false;
        f(d);
      }
    }
    return true;
  }

 private:
  Evaluator& eval_;
  const Evaluator::Ctx& ctx_;
  const Node& node_;
  Value error_;
};

// The body of a one-number function: reads argument 0 and hands it to f.
template <class F>
Value OfNumber(FunctionCall& call, F&& f) {
  double d;
  if (!call.Number(0, d)) return call.Error();
  return f(d);
}

}  // namespace qbx::spreadsheet
