/*
 * Plain functions without shared state, where Binomials draws on Factorial while n! fits a float
 * and otherwise builds each coefficient from the one before.
 */
#include "geomlib/core/curve_math.h"

#include <array>
#include <cmath>

#include "geomlib/core/float_ops.h"

namespace qbx::geomlib {

namespace {

constexpr std::array<float, 14> kSmallFactorials = {
    1.0f,      1.0f,       2.0f,        6.0f,         24.0f,         120.0f,
    720.0f,    5040.0f,    40320.0f,    362880.0f,    3628800.0f,    39916800.0f,
    479001600.0f, 6227020800.0f};

// The largest n whose factorial a float holds.
constexpr int kLargestFloatFactorial = 34;

}  // namespace

float Factorial(int n) {
  if (n < 0) return 1.0f;
  if (n < static_cast<int>(kSmallFactorials.size())) return kSmallFactorials[n];
  float product = kSmallFactorials.back();
  // Starts from 13!, so n = 14 takes one step; each product is rounded to float before the next.
  for (int k = static_cast<int>(kSmallFactorials.size()); k <= n; ++k) {
    product = Store(static_cast<Extended>(product) * k);
  }
  return product;
}

std::vector<double> Binomials(int n) {
  std::vector<double> c;
  if (n < 0) return c;
  c.resize(static_cast<std::size_t>(n) + 1);
  if (n <= kLargestFloatFactorial) {
    const Extended top = Factorial(n);
    for (int k = 0; k <= n; ++k) {
      const Extended below = static_cast<Extended>(Factorial(k)) * Factorial(n - k);
      c[k] = Store(top / below);
    }
    return c;
  }
  double value = 1.0;
  c[0] = 1.0;
  for (int k = 1; k <= n; ++k) {
    // Multiplying before dividing keeps the quotient whole while the product is exact: for n = 35,
    // 35 * 34 / 2 = 595.
    value = value * (n - k + 1) / k;
    c[k] = std::round(value);
  }
  return c;
}

float Reciprocal(float x) {
  // The negated test also sends NaN to 0.
  if (!(std::fabs(x) >= 5e-05f)) return 0.0f;
  return Store(1.0L / x);
}

}  // namespace qbx::geomlib
