#pragma once
// Small numeric helpers of the curve tools: factorials, binomial coefficients
// and a reciprocal that treats near-zero divisors as no step at all.
#include <vector>

namespace qbx::geomlib {

// n! as a float: a table for 0..13, the running product above (infinite past
// 34!, which no float holds). Negative n gives 1.
float Factorial(int n);

// C(n, 0) .. C(n, n). Up to n = 34 formed as n! / (k! (n - k)!) from the
// float factorials; above that multiplicatively in double precision, since
// the factorials pass the float range. Negative n gives an empty list.
std::vector<double> Binomials(int n);

// 1 / x, or 0 when |x| < 5e-05.
float Reciprocal(float x);

}  // namespace qbx::geomlib
