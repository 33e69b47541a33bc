// Logicals and tests of a value: IF, AND, OR, NOT, TRUE, FALSE, ISBLANK,
// ISNUMBER, ISTEXT, ISERROR, NA.
#include "spreadsheet/core/builtin_functions.h"
#include "spreadsheet/core/function_call.h"

namespace qbx::spreadsheet::builtin {

namespace {

// AND and OR over logicals and numbers; text and empty cells in ranges are
// skipped, and with nothing to combine the answer is #VALUE!.
Value Combine(FunctionCall& call, bool all) {
  bool any = false, acc = all;
  auto take = [&](bool b) {
    any = true;
    if (all) acc = acc && b; else acc = acc || b;
  };
  for (int i = 0; i < call.Count(); ++i) {
    Operand o = call.Raw(i);
    if (o.isArea) {
      bool bad = false;
      call.ForEachInArea(o.area, [&](const Value& v, int, int) {
        if (bad) return;
        if (v.IsError()) { call.Error() = v; bad = true; return; }
        if (v.IsNumber() || v.IsLogical()) take(v.number != 0);
      });
      if (bad) return call.Error();
    } else {
      bool b;
      if (!ToBool(o.v, b, call.Error())) return call.Error();
      take(b);
    }
  }
  return any ? Value::Bool(acc) : Value::Err(ErrorValue::Value);
}

// Argument 0 for the IS functions: a missing argument is no blank cell.
struct Tested {
  bool isArea;
  Value v;
};

Tested TestedArgument(FunctionCall& call) {
  Operand o = call.Raw(0);
  Value v = call.Deref(o);
  if (!o.isArea && v.IsEmpty()) v = Value::Num(0);
  return {o.isArea, v};
}

}  // namespace

Value If(FunctionCall& call) {
  bool b;
  if (!call.Logical(0, b)) return call.Error();
  if (b) return call.Has(1) ? call.Arg(1) : Value::Num(0);
  if (call.Count() < 3) return Value::Bool(false);
  return call.Has(2) ? call.Arg(2) : Value::Num(0);
}

Value And(FunctionCall& call) { return Combine(call, true); }
Value Or(FunctionCall& call) { return Combine(call, false); }

Value Not(FunctionCall& call) {
  bool b;
  if (!call.Logical(0, b)) return call.Error();
  return Value::Bool(!b);
}

Value TrueValue(FunctionCall&) { return Value::Bool(true); }
Value FalseValue(FunctionCall&) { return Value::Bool(false); }

Value IsBlank(FunctionCall& call) {
  Tested t = TestedArgument(call);
  return Value::Bool(t.isArea && t.v.IsEmpty());
}
Value IsNumber(FunctionCall& call) { return Value::Bool(TestedArgument(call).v.IsNumber()); }
Value IsText(FunctionCall& call) { return Value::Bool(TestedArgument(call).v.IsText()); }
Value IsError(FunctionCall& call) { return Value::Bool(TestedArgument(call).v.IsError()); }

Value NotAvailable(FunctionCall&) { return Value::Err(ErrorValue::NA); }

}  // namespace qbx::spreadsheet::builtin
