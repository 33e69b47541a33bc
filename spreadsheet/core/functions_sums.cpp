// Sums and counts: SUM, PRODUCT, AVERAGE, MIN, MAX, MEDIAN, STDEV, STDEVP,
// VAR, VARP, COUNT, COUNTA.
#include <algorithm>
#include <cmath>
#include <vector>

#include "spreadsheet/core/builtin_functions.h"
#include "spreadsheet/core/function_call.h"

namespace qbx::spreadsheet::builtin {

namespace {

// Keeps the best number so far for MIN and MAX. `any` lets the first number in whatever its sign,
// so the starting 0 of m never competes: for -5 and -2 the maximum is -2, not 0. Without a single
// number the result is 0, not an error.
Value Extreme(FunctionCall& call, bool isMin) {
  bool any = false; double m = 0;
  if (!call.ForEachNumber([&](double d) { if (!any || (isMin ? d < m : d > m)) m = d; any = true; })) return call.Error();
  return Value::Num(any ? m : 0);
}

// Variance and standard deviation of a sample (k - 1) or a population (k).
Value Spread(FunctionCall& call, bool sample, bool deviation) {
  // The numbers are stored because two passes are needed, one for the mean and one for the squared
  // distances from it. For 2, 4, 6 the mean is 4 and ss is 8: the sample variance is 8 / 2 = 4,
  // the population variance 8 / 3.
  std::vector<double> xs;
  if (!call.ForEachNumber([&](double d) { xs.push_back(d); })) return call.Error();
  size_t k = xs.size();
  // Must come before the divisions: an empty list would divide by 0 in the mean, a sample of one
  // by k - 1 = 0.
  if (k == 0 || (sample && k < 2)) return Value::Err(ErrorValue::Div0);
  double mean = 0;
  for (double x : xs) mean += x;
  mean /= static_cast<double>(k);
  double ss = 0;
  for (double x : xs) ss += (x - mean) * (x - mean);
  double var = ss / static_cast<double>(sample ? k - 1 : k);
  return Value::Num(deviation ? std::sqrt(var) : var);
}

// COUNT counts numbers (and direct arguments that read as numbers); COUNTA
// counts every non-empty cell and every argument written.
Value CountOf(FunctionCall& call, bool everything) {
  double k = 0;
  for (int i = 0; i < call.Count(); ++i) {
    Operand o = call.Raw(i);
    if (o.isArea) {
      call.ForEachInArea(o.area, [&](const Value& v, int, int) {
        if (everything || v.IsNumber()) ++k;
      });
    } else if (everything) {
      if (!call.IsMissing(i)) ++k;
    } else {
      double d; Value e;
      // The conversion reports into a local e, not into call.Error(), so a text that is no number
      // is simply left uncounted.
      if (!o.v.IsError() && !o.v.IsEmpty() && ToNumber(o.v, d, e)) ++k;
    }
  }
  return Value::Num(k);
}

}  // namespace

Value Sum(FunctionCall& call) {
  double s = 0;
  if (!call.ForEachNumber([&](double d) { s += d; })) return call.Error();
  return Value::Num(s);
}

Value Product(FunctionCall& call) {
  double p = 1; int k = 0;
  if (!call.ForEachNumber([&](double d) { p *= d; ++k; })) return call.Error();
  // The starting 1 must not show when no number was met; the product of nothing is 0.
  return Value::Num(k ? p : 0);
}

Value Average(FunctionCall& call) {
  double s = 0; int k = 0;
  if (!call.ForEachNumber([&](double d) { s += d; ++k; })) return call.Error();
  return k ? Value::Num(s / k) : Value::Err(ErrorValue::Div0);
}

Value Min(FunctionCall& call) { return Extreme(call, true); }
Value Max(FunctionCall& call) { return Extreme(call, false); }

Value Median(FunctionCall& call) {
  std::vector<double> xs;
  if (!call.ForEachNumber([&](double d) { xs.push_back(d); })) return call.Error();
  if (xs.empty()) return Value::Err(ErrorValue::Num);
  std::sort(xs.begin(), xs.end());
  size_t k = xs.size();
  // An even count has no middle element, so the two around the middle are averaged: 1, 3, 5, 9
  // gives (3 + 5) / 2 = 4.
  return Value::Num(k % 2 ? xs[k / 2] : (xs[k / 2 - 1] + xs[k / 2]) / 2);
}

Value StDev(FunctionCall& call) { return Spread(call, true, true); }
Value StDevP(FunctionCall& call) { return Spread(call, false, true); }
Value Var(FunctionCall& call) { return Spread(call, true, false); }
Value VarP(FunctionCall& call) { return Spread(call, false, false); }

Value Count(FunctionCall& call) { return CountOf(call, false); }
Value CountA(FunctionCall& call) { return CountOf(call, true); }

}  // namespace qbx::spreadsheet::builtin
