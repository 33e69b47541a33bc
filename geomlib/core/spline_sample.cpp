/*
 * Fits a cubic spline through up to 50 values and evaluates it at evenly spaced parameters.
 * SplineSample gets its pieces from SplinePieces, which checks the input and has KnotSlopes solve
 * for the slope at each knot, then turns each pair of neighbouring slopes into one cubic.
 * PlanSamples fixes the number and spacing of samples from the parameter range and tolerance
 * alone, which is why two coordinates sharing parameters get matching counts. A refusal at any
 * stage passes up as an empty optional.
 */
#include "geomlib/core/spline_sample.h"

#include <cmath>

#include "geomlib/core/float_ops.h"

namespace qbx::geomlib {

namespace {

// The slope at every knot of the not-a-knot spline (n >= 2), or nothing when
// the system is singular or a value is not finite.
std::optional<std::vector<Extended>> KnotSlopes(const std::vector<Extended>& t,
                                                const std::vector<Extended>& v) {
  const std::size_t n = t.size();
  std::vector<Extended> h(n - 1), d(n - 1);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    h[i] = t[i + 1] - t[i];
    // The interval lengths are divisors below, so a repeated or falling parameter has to stop
    // here.
    if (!(h[i] > 0)) return std::nullopt;
    d[i] = (v[i + 1] - v[i]) / h[i];
  }
  std::vector<Extended> s(n);
  if (n == 2) {
    s[0] = s[1] = d[0];
    return s;
  }
  if (n == 3) {
    // Both not-a-knot conditions sit at the middle knot: the one parabola.
    const Extended c = (d[1] - d[0]) / (h[0] + h[1]);
    // Here c is the second divided difference. For values 0, 1, 9 at 0, 1, 3: d is 1 and 4, c = 3
    // / 3 = 1, and the slopes are 0, 2, 6, those of t squared.
    s[0] = d[0] - c * h[0];
    s[1] = d[0] + c * h[0];
    s[2] = d[1] + c * h[1];
    return s;
  }
  // Tridiagonal rows: lower[i] s[i-1] + diag[i] s[i] + upper[i] s[i+1] = rhs[i].
  std::vector<Extended> lower(n, 0), diag(n, 0), upper(n, 0), rhs(n, 0);
  // Third derivative continuous at the second knot.
  diag[0] = h[1];
  // From here there are at least four knots. The end condition also involves the third slope; it
  // has been combined with the second knot's row to remove it, which keeps the system tridiagonal.
  upper[0] = h[0] + h[1];
  rhs[0] = ((h[0] + 2 * (h[0] + h[1])) * h[1] * d[0] + h[0] * h[0] * d[1]) / (h[0] + h[1]);
  // Inner rows make the second derivative continuous at each inner knot. With all intervals 1 long
  // they read s[i-1] + 4 s[i] + s[i+1] = 3 (d[i-1] + d[i]).
  for (std::size_t i = 1; i + 1 < n; ++i) {
    lower[i] = h[i];
    diag[i] = 2 * (h[i - 1] + h[i]);
    upper[i] = h[i - 1];
    rhs[i] = 3 * (h[i] * d[i - 1] + h[i - 1] * d[i]);
  }
  // Third derivative continuous at the next-to-last knot.
  const std::size_t l = n - 1;
  lower[l] = h[l - 1] + h[l - 2];
  diag[l] = h[l - 2];
  rhs[l] = (h[l - 1] * h[l - 1] * d[l - 2] + (2 * (h[l - 2] + h[l - 1]) + h[l - 1]) * h[l - 2] * d[l - 1]) /
           (h[l - 2] + h[l - 1]);
  // Forward elimination, then back substitution.
  for (std::size_t i = 1; i < n; ++i) {
    // Rows are not exchanged, so a zero pivot ends the solution instead of being divided by.
    if (diag[i - 1] == 0) return std::nullopt;
    const Extended w = lower[i] / diag[i - 1];
    diag[i] -= w * upper[i - 1];
    rhs[i] -= w * rhs[i - 1];
  }
  if (diag[l] == 0) return std::nullopt;
  s[l] = rhs[l] / diag[l];
  // The index is unsigned; testing before decrementing runs the body from l - 1 down to 0 without
  // wrapping.
  for (std::size_t i = l; i-- > 0;) s[i] = (rhs[i] - upper[i] * s[i + 1]) / diag[i];
  for (const Extended x : s) {
    if (!std::isfinite(x)) return std::nullopt;
  }
  return s;
}

}  // namespace

SamplePlan PlanSamples(double range, float tolerance) {
  SamplePlan plan;
  const bool usable = std::isfinite(tolerance) && tolerance > 0;
  if (!usable) {
    plan.count = kMostSplineSamples;
    plan.step = range / (kMostSplineSamples - 1);
    return plan;
  }
  // A range of 1 with tolerance 0.3 gives round(3.33) = 3 intervals, hence 4 samples a step of
  // 0.3333 apart. A range of 0.02 with tolerance 0.5 falls back to steps of 0.01 and gives 3
  // samples.
  const double h = range > tolerance ? tolerance : kShortRangeStep;
  const double intervals = std::round(range / h);
  if (intervals < 1) {
    plan.count = 1;
    plan.step = 0;
    return plan;
  }
  // Compared as doubles before the conversion to int, so a huge quotient cannot overflow it. 249
  // intervals still pass.
  if (intervals + 1 > kMostSplineSamples) {
    plan.count = kMostSplineSamples;
    plan.step = range / (kMostSplineSamples - 1);
    return plan;
  }
  plan.count = static_cast<int>(intervals) + 1;
  plan.step = range / intervals;
  return plan;
}

std::optional<std::vector<SplinePiece>> SplinePieces(std::span<const float> values,
                                                     std::span<const float> parameters) {
  const std::size_t n = values.size();
  if (n < 2 || n > static_cast<std::size_t>(kMostSplineKnots) || parameters.size() != n) {
    return std::nullopt;
  }
  std::vector<Extended> t(n), v(n);
  for (std::size_t i = 0; i < n; ++i) {
    t[i] = parameters[i];
    v[i] = values[i];
    if (!std::isfinite(t[i]) || !std::isfinite(v[i])) return std::nullopt;
  }
  const auto slopes = KnotSlopes(t, v);
  if (!slopes) return std::nullopt;
  const std::vector<Extended>& s = *slopes;
  std::vector<SplinePiece> pieces(n - 1);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const Extended h = t[i + 1] - t[i];
    const Extended d = (v[i + 1] - v[i]) / h;
    pieces[i].start = t[i];
    pieces[i].c0 = v[i];
    pieces[i].c1 = s[i];
    // These follow from matching value and slope at both ends of the interval. For t squared on
    // 0..1 (d = 1, slopes 0 and 2), c2 = 2 and c3 = 0.
    pieces[i].c2 = 2 * (3 * d - 2 * s[i] - s[i + 1]) / h;
    pieces[i].c3 = 6 * (s[i] + s[i + 1] - 2 * d) / (h * h);
  }
  return pieces;
}

std::optional<std::vector<float>> SplineSample(std::span<const float> values,
                                               std::span<const float> parameters,
                                               float tolerance) {
  const auto fitted = SplinePieces(values, parameters);
  if (!fitted) return std::nullopt;
  const std::vector<SplinePiece>& pieces = *fitted;
  const std::size_t n = values.size();
  std::vector<Extended> t(n);
  for (std::size_t i = 0; i < n; ++i) t[i] = parameters[i];
  const Extended range = t[n - 1] - t[0];
  if (!std::isfinite(range)) return std::nullopt;
  const SamplePlan plan = PlanSamples(static_cast<double>(range), tolerance);
  std::vector<float> out;
  out.reserve(static_cast<std::size_t>(plan.count));
  std::size_t j = 0;  // the interval searched; moves forward only
  // A plan with one sample evaluates position 0, not the end of the range. The interval search
  // stops at j = n - 2, the last piece, and a sample exactly on an inner knot uses the piece to
  // its left.
  for (int k = 0; k < plan.count; ++k) {
    // The last sample sits on the last knot itself.
    const Extended at = k == plan.count - 1 && k > 0 ? range : static_cast<Extended>(k) * plan.step;
    while (j + 2 < n && t[0] + at > t[j + 1]) ++j;
    const SplinePiece& p = pieces[j];
    const Extended a = t[0] + at - t[j];
    // Nested form of c0 + c1 a + c2 a^2 / 2 + c3 a^3 / 6, with a measured from the piece's own
    // left knot.
    const Extended value = p.c0 + a * (p.c1 + a * (p.c2 + a * p.c3 / 3) / 2);
    const float stored = Store(value);
    if (!std::isfinite(stored)) return std::nullopt;
    out.push_back(stored);
  }
  return out;
}

}  // namespace qbx::geomlib
