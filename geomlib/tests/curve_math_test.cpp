// Factorials, binomial coefficients and the guarded reciprocal of the curve tools.
#include "geomlib/core/curve_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qbx::geomlib {
namespace {

TEST(CurveMathTest, FactorialsFromTheTableAndTheRunningProduct) {
  const float table[] = {1, 1, 2, 6, 24, 120, 720, 5040, 40320, 362880, 3628800, 39916800,
                         479001600, 6227020800.0f};
  for (int n = 0; n <= 13; ++n) EXPECT_EQ(Factorial(n), table[n]) << n;
  EXPECT_FLOAT_EQ(Factorial(14), 87178291200.0f);
  EXPECT_FLOAT_EQ(Factorial(20), 2432902008176640000.0f);
  EXPECT_TRUE(std::isfinite(Factorial(34)));
  EXPECT_TRUE(std::isinf(Factorial(35)));  // beyond any float
}

TEST(CurveMathTest, BinomialsBelowAndAboveTheFloatFactorials) {
  const struct {
    int n, k;
    double value;
  } rows[] = {
      {0, 0, 1}, {4, 2, 6}, {4, 4, 1}, {10, 3, 120}, {34, 17, 2333606220.0},
      // From 35 on the factorials pass the float range: formed multiplicatively.
      {35, 17, 4537567650.0}, {49, 24, 63205303218876.0}, {49, 49, 1},
  };
  for (const auto& r : rows) {
    const auto c = Binomials(r.n);
    ASSERT_EQ(c.size(), static_cast<std::size_t>(r.n) + 1);
    EXPECT_NEAR(c[r.k], r.value, r.value * 1e-6) << r.n << " " << r.k;
    EXPECT_EQ(c[r.k], c[r.n - r.k]) << r.n << " " << r.k;
  }
  EXPECT_TRUE(Binomials(-1).empty());
}

TEST(CurveMathTest, ReciprocalIsZeroNearZero) {
  EXPECT_EQ(Reciprocal(0.5f), 2.0f);
  EXPECT_EQ(Reciprocal(-4.0f), -0.25f);
  EXPECT_EQ(Reciprocal(4e-05f), 0.0f);
  EXPECT_EQ(Reciprocal(0.0f), 0.0f);
  EXPECT_EQ(Reciprocal(std::nanf("")), 0.0f);
}

}  // namespace
}  // namespace qbx::geomlib
