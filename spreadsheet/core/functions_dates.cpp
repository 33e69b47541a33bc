// Dates: DATE, TODAY, NOW, YEAR, MONTH, DAY, on serial days.
#include <cmath>

#include "spreadsheet/core/builtin_functions.h"
#include "spreadsheet/core/function_call.h"
#include "spreadsheet/core/serial_date.h"

namespace qbx::spreadsheet::builtin {

namespace {

constexpr double kLastSerialDay = 2958465;  // 31 December 9999 in the 1900 system

// YEAR, MONTH and DAY: the civil date of a serial day of the workbook's system.
Value DatePart(FunctionCall& call, int CivilDate::*part) {
  // The offset turns the workbook's day count into 1900-system serials: added here, subtracted in
  // Date, Today and Now.
  const double offset = DateSystemOffset(call.Dates());
  return OfNumber(call, [part, offset](double d) {
    // The added fraction admits times during the last day.
    if (d < 0 || d + offset > kLastSerialDay + 0.99999999) return Value::Err(ErrorValue::Num);
    // The time of day is dropped first: 1.75 counts as day 1.
    CivilDate cd = DateFromSerial(static_cast<long long>(std::floor(d) + offset));
    return Value::Num(cd.*part);
  });
}

}  // namespace

Value Date(FunctionCall& call) {
  double y, m, d;
  if (!call.Number(0, y) || !call.Number(1, m) || !call.Number(2, d)) return call.Error();
  y = std::trunc(y); m = std::trunc(m); d = std::trunc(d);
  if (y < 0 || y >= 10000) return Value::Err(ErrorValue::Num);
  // Years 0 to 1899 count from 1900: 99 becomes 1999 and 1899 becomes 3799.
  if (y < 1900) y += 1900;
  // Keeps the casts to int below within range, as an overflowing conversion is undefined. Months
  // beyond 12 and negative days still pass to SerialFromDate.
  if (std::fabs(m) > 1e6 || std::fabs(d) > 1e8) return Value::Err(ErrorValue::Num);
  const double offset = DateSystemOffset(call.Dates());
  double s = SerialFromDate(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d));
  // Dates before day 0 of the workbook's own system are refused, so the result is never negative.
  if (s < offset || s > kLastSerialDay) return Value::Err(ErrorValue::Num);
  return Value::Num(s - offset);
}

Value Today(FunctionCall& call) { return Value::Num(std::floor(NowSerial()) - DateSystemOffset(call.Dates())); }
Value Now(FunctionCall& call) { return Value::Num(NowSerial() - DateSystemOffset(call.Dates())); }

Value Year(FunctionCall& call) { return DatePart(call, &CivilDate::year); }
Value Month(FunctionCall& call) { return DatePart(call, &CivilDate::month); }
Value Day(FunctionCall& call) { return DatePart(call, &CivilDate::day); }

}  // namespace qbx::spreadsheet::builtin
