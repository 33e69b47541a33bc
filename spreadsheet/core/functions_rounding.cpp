// Rounding and whole numbers: ABS, INT, TRUNC, ROUND, ROUNDUP, ROUNDDOWN,
// MOD, SIGN, FACT, CEILING, FLOOR.
#include <algorithm>
#include <cmath>

#include "spreadsheet/core/builtin_functions.h"
#include "spreadsheet/core/function_call.h"

namespace qbx::spreadsheet::builtin {

namespace {

// Rounds argument 0 at the place argument 1 names (0 when not given), in the
// mode of RoundDecimal.
Value RoundAtPlace(FunctionCall& call, int mode) {
  double d, digits = 0;
  if (!call.Number(0, d)) return call.Error();
  if (call.Has(1) && !call.Number(1, digits)) return call.Error();
  int k = static_cast<int>(std::trunc(std::clamp(digits, -400.0, 400.0)));
  return Value::Num(RoundDecimal(d, k, mode));
}

// CEILING and FLOOR: the multiple of the significance above or below.
Value ToMultiple(FunctionCall& call, bool up) {
  double x, s;
  if (!call.Number(0, x) || !call.Number(1, s)) return call.Error();
  if (s == 0) return Value::Num(0);
  if (x > 0 && s < 0) return Value::Err(ErrorValue::Num);
  double q = x / s;
  double rq = RoundDecimal(q, 0, 0);
  if (std::fabs(q - rq) < 1e-12 * std::max(1.0, std::fabs(q))) q = rq;  // no drift from binary division
  double k = up ? std::ceil(q) : std::floor(q);
  return Value::Num(RoundDecimal(k * s, 15, 0));
}

}  // namespace

Value Abs(FunctionCall& call) { return OfNumber(call, [](double d) { return Value::Num(std::fabs(d)); }); }
Value Int(FunctionCall& call) { return OfNumber(call, [](double d) { return Value::Num(std::floor(d)); }); }

Value Trunc(FunctionCall& call) { return RoundAtPlace(call, -1); }
Value Round(FunctionCall& call) { return RoundAtPlace(call, 0); }
Value RoundUp(FunctionCall& call) { return RoundAtPlace(call, 1); }
Value RoundDown(FunctionCall& call) { return RoundAtPlace(call, -1); }

Value Mod(FunctionCall& call) {
  double a, b;
  if (!call.Number(0, a) || !call.Number(1, b)) return call.Error();
  if (b == 0) return Value::Err(ErrorValue::Div0);
  double r = a - b * std::floor(a / b);
  if (r != 0 && (r < 0) != (b < 0)) r += b;
  return Value::Num(r);
}

Value Sign(FunctionCall& call) {
  return OfNumber(call, [](double d) { return Value::Num(d > 0 ? 1 : d < 0 ? -1 : 0); });
}

Value Fact(FunctionCall& call) {
  return OfNumber(call, [](double d) {
    d = std::trunc(d);
    if (d < 0 || d > 170) return Value::Err(ErrorValue::Num);
    double p = 1;
    for (int i = 2; i <= static_cast<int>(d); ++i) p *= i;
    return Value::Num(p);
  });
}

Value Ceiling(FunctionCall& call) { return ToMultiple(call, true); }
Value Floor(FunctionCall& call) { return ToMultiple(call, false); }

}  // namespace qbx::spreadsheet::builtin
