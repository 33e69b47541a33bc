// Lookups: CHOOSE, INDEX, MATCH, VLOOKUP, HLOOKUP.
#include <algorithm>
#include <cmath>

#include "spreadsheet/core/builtin_functions.h"
#include "spreadsheet/core/function_call.h"

namespace qbx::spreadsheet::builtin {

namespace {

enum class Lookup { Match, Vertical, Horizontal };

// Searches the key along the first column (VLOOKUP), the first row (HLOOKUP)
// or a one-row / one-column range (MATCH). MATCH's mode: 1 the largest value
// <= the key in an ascending line, 0 an equal value, -1 the smallest value >=
// the key in a descending line; the lookups are 1 or, when told not to
// approximate, 0.
Value LookUp(FunctionCall& call, Lookup kind) {
  Value key = call.Arg(0);
  if (key.IsError()) return key;
  Operand o = call.Raw(1);
  if (!o.isArea) { if (o.v.IsError()) return o.v; return Value::Err(ErrorValue::NA); }
  const AreaRef& a = o.area;
  int mode = 1;
  int index = 1;
  if (kind == Lookup::Match) {
    double m = 1;
    if (call.Has(2) && !call.Number(2, m)) return call.Error();
    mode = m > 0 ? 1 : m < 0 ? -1 : 0;
  } else {
    double k;
    if (!call.Number(2, k)) return call.Error();
    index = static_cast<int>(std::trunc(std::clamp(k, -1e9, 1e9)));  // any huge index is out of range
    bool approx = true;
    if (call.Has(3) && !call.Logical(3, approx)) return call.Error();
    mode = approx ? 1 : 0;
    int extent = kind == Lookup::Vertical ? a.c2 - a.c1 + 1 : a.r2 - a.r1 + 1;
    if (index < 1) return Value::Err(ErrorValue::Value);
    if (index > extent) return Value::Err(ErrorValue::Ref);
  }
  bool down = kind == Lookup::Vertical || (kind == Lookup::Match && a.c1 == a.c2);
  if (kind == Lookup::Match && a.c1 != a.c2 && a.r1 != a.r2) return Value::Err(ErrorValue::NA);
  int count = down ? a.r2 - a.r1 + 1 : a.c2 - a.c1 + 1;
  if (key.IsEmpty()) key = Value::Num(0);
  int found = -1;
  // Down a column the used cells are walked in order; across a row each
  // cell is looked up.
  const auto& column = call.Data(a.sheet).cols[a.c1];
  auto walk = column.lower_bound(a.r1);
  for (int i = 0; i < count; ++i) {
    const Value* pv;
    if (down) {
      if (walk == column.end() || walk->first > a.r2) break;
      i = walk->first - a.r1;
      pv = &walk->second.value;
      ++walk;
    } else {
      pv = &call.CellValue(a.sheet, a.r1, a.c1 + i);
    }
    const Value& v = *pv;
    if (v.IsEmpty() || v.IsError()) continue;
    bool sameKind = KindRank(v) == KindRank(key);
    if (mode == 0) {
      if (sameKind && CompareValues(v, key) == 0) { found = i; break; }
    } else if (sameKind) {
      int cmp = CompareValues(v, key);
      if (mode == 1) { if (cmp <= 0) found = i; else break; }
      else { if (cmp >= 0) found = i; else break; }
    }
  }
  if (found < 0) return Value::Err(ErrorValue::NA);
  if (kind == Lookup::Match) return Value::Num(found + 1);
  const Value& r = kind == Lookup::Vertical ? call.CellValue(a.sheet, a.r1 + found, a.c1 + index - 1)
                                            : call.CellValue(a.sheet, a.r1 + index - 1, a.c1 + found);
  return r.IsEmpty() ? Value::Num(0) : r;
}

}  // namespace

Value Choose(FunctionCall& call) {
  double d;
  if (!call.Number(0, d)) return call.Error();
  int k = static_cast<int>(std::trunc(std::clamp(d, -1e9, 1e9)));  // any huge index is out of range
  if (k < 1 || k >= call.Count()) return Value::Err(ErrorValue::Value);
  return call.Arg(k);
}

Value Index(FunctionCall& call) {
  Operand o = call.Raw(0);
  if (!o.isArea) { if (o.v.IsError()) return o.v; return Value::Err(ErrorValue::Value); }
  double rr = 0, cc = 0;
  if (call.Has(1) && !call.Number(1, rr)) return call.Error();
  if (call.Has(2) && !call.Number(2, cc)) return call.Error();
  const AreaRef& a = o.area;
  int h = a.r2 - a.r1 + 1, w = a.c2 - a.c1 + 1;
  int ri = static_cast<int>(rr), ci = static_cast<int>(cc);
  if (call.Count() == 2 && h == 1 && w > 1) { ci = ri; ri = 1; }
  if (ri < 0 || ci < 0 || ri > h || ci > w) return Value::Err(ErrorValue::Ref);
  if (ri == 0 && h == 1) ri = 1;
  if (ci == 0 && w == 1) ci = 1;
  if (ri == 0 || ci == 0) return Value::Err(ErrorValue::Value);
  const Value& v = call.CellValue(a.sheet, a.r1 + ri - 1, a.c1 + ci - 1);
  return v.IsEmpty() ? Value::Num(0) : v;
}

Value Match(FunctionCall& call) { return LookUp(call, Lookup::Match); }
Value VLookup(FunctionCall& call) { return LookUp(call, Lookup::Vertical); }
Value HLookup(FunctionCall& call) { return LookUp(call, Lookup::Horizontal); }

}  // namespace qbx::spreadsheet::builtin
