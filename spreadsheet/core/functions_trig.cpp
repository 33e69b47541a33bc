// Powers, logarithms and trigonometry: SQRT, POWER, EXP, LN, LOG, LOG10, PI,
// SIN, COS, TAN, ASIN, ACOS, ATAN, ATAN2, DEGREES, RADIANS.
#include <cmath>
#include <numbers>

#include "spreadsheet/core/builtin_functions.h"
#include "spreadsheet/core/function_call.h"

namespace qbx::spreadsheet::builtin {

namespace {

// The logarithm of a positive number; #NUM! for zero and below.
Value OfPositive(FunctionCall& call, double (*log)(double)) {
  // The check comes first because the C logarithms answer zero and negative numbers with -infinity
  // or NaN instead of an error value.
  return OfNumber(call, [log](double d) { return d <= 0 ? Value::Err(ErrorValue::Num) : Value::Num(log(d)); });
}

// ASIN and ACOS take -1 to 1 only.
Value OfUnitRange(FunctionCall& call, double (*arc)(double)) {
  // Both ends are allowed. Outside them std::asin and std::acos would return NaN, so #NUM! is
  // given before `arc` is called.
  return OfNumber(call, [arc](double d) {
    if (d < -1 || d > 1) return Value::Err(ErrorValue::Num);
    return Value::Num(arc(d));
  });
}

}  // namespace

Value Sqrt(FunctionCall& call) {
  // Zero is allowed here, unlike in the logarithms.
  return OfNumber(call, [](double d) { return d < 0 ? Value::Err(ErrorValue::Num) : Value::Num(std::sqrt(d)); });
}

Value Power(FunctionCall& call) {
  double x, y;
  if (!call.Number(0, x) || !call.Number(1, y)) return call.Error();
  // std::pow would answer 1 for 0 to the power 0, so that case is refused explicitly. A zero base
  // with a negative power is a division by zero and has its own error: 0 to the power -1 is 1 / 0.
  if (x == 0 && y == 0) return Value::Err(ErrorValue::Num);
  if (x == 0 && y < 0) return Value::Err(ErrorValue::Div0);
  return Value::Num(std::pow(x, y));
}

Value Exp(FunctionCall& call) { return OfNumber(call, [](double d) { return Value::Num(std::exp(d)); }); }
// std::log is overloaded, so a lambda with a double parameter is passed; capturing nothing, it
// converts to the plain function pointer that OfPositive takes.
Value Ln(FunctionCall& call) { return OfPositive(call, [](double d) { return std::log(d); }); }
Value Log10(FunctionCall& call) { return OfPositive(call, [](double d) { return std::log10(d); }); }

Value Log(FunctionCall& call) {
  double d, base = 10;
  if (!call.Number(0, d)) return call.Error();
  if (call.Has(1) && !call.Number(1, base)) return call.Error();
  if (d <= 0 || base <= 0) return Value::Err(ErrorValue::Num);
  // The logarithm of 1 is 0 and would be the divisor below, hence #DIV/0!.
  if (base == 1) return Value::Err(ErrorValue::Div0);
  // Base 10 has its own path because the quotient of two rounded logarithms can miss whole
  // results: log(1000) / log(10) comes out just below 3 in doubles, while log10 gives 3. Other
  // bases use the quotient, as in log(8) / log(2) for base 2.
  return Value::Num(base == 10 ? std::log10(d) : std::log(d) / std::log(base));
}

Value Pi(FunctionCall&) { return Value::Num(std::numbers::pi); }

Value Sin(FunctionCall& call) { return OfNumber(call, [](double d) { return Value::Num(std::sin(d)); }); }
Value Cos(FunctionCall& call) { return OfNumber(call, [](double d) { return Value::Num(std::cos(d)); }); }
Value Tan(FunctionCall& call) { return OfNumber(call, [](double d) { return Value::Num(std::tan(d)); }); }
Value Atan(FunctionCall& call) { return OfNumber(call, [](double d) { return Value::Num(std::atan(d)); }); }
Value Asin(FunctionCall& call) { return OfUnitRange(call, [](double d) { return std::asin(d); }); }
Value Acos(FunctionCall& call) { return OfUnitRange(call, [](double d) { return std::acos(d); }); }

Value Atan2(FunctionCall& call) {
  double x, y;
  if (!call.Number(0, x) || !call.Number(1, y)) return call.Error();
  // std::atan2 would return 0 for the origin, which has no angle, so the error is raised here.
  if (x == 0 && y == 0) return Value::Err(ErrorValue::Div0);
  // The spreadsheet function takes x first and the C function y first, so the arguments are
  // swapped: x = 0, y = 1 gives pi / 2.
  return Value::Num(std::atan2(y, x));
}

Value Degrees(FunctionCall& call) {
  return OfNumber(call, [](double d) { return Value::Num(d * 180.0 / std::numbers::pi); });
}

Value Radians(FunctionCall& call) {
  return OfNumber(call, [](double d) { return Value::Num(d * std::numbers::pi / 180.0); });
}

}  // namespace qbx::spreadsheet::builtin
