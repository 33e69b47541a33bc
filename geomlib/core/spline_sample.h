#pragma once
// The not-a-knot cubic spline through values over increasing parameters,
// sampled at an even step. X and Y of a chain are sampled separately with the
// same parameters and tolerance and give the same number of samples.
#include <optional>
#include <span>
#include <vector>

#include "geomlib/core/float_ops.h"

namespace qbx::geomlib {

inline constexpr int kMostSplineKnots = 50;
inline constexpr int kMostSplineSamples = 250;
// The step used when the range is not longer than the tolerance.
inline constexpr float kShortRangeStep = 0.01f;

// The sample positions: 0, step, .., T (measured from the first parameter).
// The step is the tolerance when T is greater than it, else 0.01; N =
// round(T / step) intervals, the step becoming T / N. More than 250 samples,
// or a tolerance that is 0 or less or not finite, give 250 samples with step
// T / 249. A range so short that N rounds to 0 gives the one sample at 0.
struct SamplePlan {
  int count = 0;
  double step = 0;
};
SamplePlan PlanSamples(double range, float tolerance);

// One interval of the spline, as Taylor coefficients at its left knot (the
// parameter start): value, slope, second and third derivative.
struct SplinePiece {
  Extended start = 0, c0 = 0, c1 = 0, c2 = 0, c3 = 0;
};

// The n - 1 intervals of the spline through (parameters[i], values[i]), with
// the same rules and the same refusals as SplineSample.
std::optional<std::vector<SplinePiece>> SplinePieces(std::span<const float> values,
                                                     std::span<const float> parameters);

// Samples of the spline through (parameters[i], values[i]): two knots give the
// straight line, three the parabola through them, more the not-a-knot cubic.
// No value when the input is degenerate: fewer than two or more than 50
// knots, sizes that differ, parameters that do not increase, or a value that
// is not finite.
std::optional<std::vector<float>> SplineSample(std::span<const float> values,
                                               std::span<const float> parameters,
                                               float tolerance);

}  // namespace qbx::geomlib
