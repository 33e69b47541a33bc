/*
 * Turns a selected block of cells into the figures of a control chart and places them in chart
 * coordinates. LoadControlFactors has to run before ReadSubgroups, since with factors still 0 the
 * limits would fall on the grand mean and on 0. ReadSubgroups fills ChartNumbers, from which
 * XbarScale and RangeScale each derive a scale through MakeScale for the drawing code to use.
 */
#include "spreadsheet/core/spc_chart.h"

#include <algorithm>
#include <cmath>

namespace qbx::spreadsheet::spc {

namespace {

// Subgroup sizes 2..25, three decimals, as published.
constexpr float kA2[] = {1.880f, 1.023f, 0.729f, 0.577f, 0.483f, 0.419f, 0.373f, 0.337f,
                         0.308f, 0.285f, 0.266f, 0.249f, 0.235f, 0.223f, 0.212f, 0.203f,
                         0.194f, 0.187f, 0.180f, 0.173f, 0.167f, 0.162f, 0.157f, 0.153f};
// 2.575 at n = 3 and 2.115 at n = 5 on purpose (some printings give 2.574
// and 2.114): charts made before keep their limits.
constexpr float kD4[] = {3.267f, 2.575f, 2.282f, 2.115f, 2.004f, 1.924f, 1.864f, 1.816f,
                         1.777f, 1.744f, 1.717f, 1.693f, 1.672f, 1.653f, 1.637f, 1.622f,
                         1.608f, 1.597f, 1.585f, 1.575f, 1.566f, 1.557f, 1.548f, 1.541f};
// The chart takes at most 5 columns, and the entries for sizes 2 to 5 are 0, so the lower limit of
// the range chart comes out as 0 for finite data.
constexpr float kD3[] = {0.0f,   0.0f,   0.0f,   0.0f,   0.0f,   0.076f, 0.136f, 0.184f,
                         0.223f, 0.256f, 0.283f, 0.307f, 0.328f, 0.347f, 0.363f, 0.378f,
                         0.391f, 0.403f, 0.415f, 0.425f, 0.434f, 0.443f, 0.451f, 0.459f};
static_assert(std::size(kA2) == kFactorTableSize - 2);
static_assert(std::size(kD4) == kFactorTableSize - 2);
static_assert(std::size(kD3) == kFactorTableSize - 2);

}  // namespace

void LoadControlFactors(ControlFactors& factors) {
  for (int n = 2; n < kFactorTableSize; ++n) {
    factors.a2[n] = kA2[n - 2];
    factors.d4[n] = kD4[n - 2];
    factors.d3[n] = kD3[n - 2];
  }
}

ReadOutcome ReadSubgroups(ChartNumbers& chart, const SheetReader* sheet,
                          const std::function<void()>& tooLarge) {
  if (sheet == nullptr) return ReadOutcome::kNoSheet;

  const SelectionRange range = sheet->FirstSelection();
  // Widened to 64 bits so that the differences and counts below cannot overflow for extreme 32-bit
  // coordinates.
  const int64_t r1 = range.r1, c1 = range.c1;
  int64_t r2 = range.r2, c2 = range.c2;
  const bool taller = r2 - r1 > kMaxSubgroups - 1;
  const bool wider = c2 - c1 > kMaxSubgroupSize - 1;
  if (taller || wider) {
    if (taller) r2 = r1 + kMaxSubgroups - 1;
    if (wider) c2 = c1 + kMaxSubgroupSize - 1;
    if (tooLarge) tooLarge();
  }

  const int64_t k = r2 - r1 + 1;
  const int64_t n = c2 - c1 + 1;
  // This return comes before the first write to the figures, so those of the last read survive an
  // empty selection.
  if (k <= 0 || n <= 0) {
    chart.noChart = true;
    return ReadOutcome::kEmpty;
  }

  chart.noChart = false;
  chart.subgroupCount = static_cast<int32_t>(k);
  chart.subgroupSize = static_cast<int32_t>(n);
  for (int64_t i = 0; i < k; ++i) {
    for (int64_t j = 0; j < n; ++j) {
      chart.sampleValues[i][j] =
          sheet->NumberRC(static_cast<int32_t>(r1 + i), static_cast<int32_t>(c1 + j));
    }
  }

  double sumOfMeans = 0;
  for (int64_t i = 0; i < k; ++i) {
    double sum = 0;
    for (int64_t j = 0; j < n; ++j) sum += chart.sampleValues[i][j];
    chart.subgroupMeans[i] = sum / static_cast<double>(n);
    sumOfMeans += chart.subgroupMeans[i];
  }
  chart.grandMean = sumOfMeans / static_cast<double>(k);

  double sumOfRanges = 0;
  for (int64_t i = 0; i < k; ++i) {
    double largest = chart.sampleValues[i][0];
    double smallest = chart.sampleValues[i][0];
    for (int64_t j = 1; j < n; ++j) {
      largest = std::max(largest, chart.sampleValues[i][j]);
      smallest = std::min(smallest, chart.sampleValues[i][j]);
    }
    chart.subgroupRanges[i] = largest - smallest;
    sumOfRanges += chart.subgroupRanges[i];
  }
  chart.meanRange = sumOfRanges / static_cast<double>(k);

  // The factors enter widened from their 32-bit floats.
  const double a2 = chart.factors.a2[n];
  const double d4 = chart.factors.d4[n];
  const double d3 = chart.factors.d3[n];
  chart.xbarUCL = chart.grandMean + a2 * chart.meanRange;
  chart.xbarLCL = chart.grandMean - a2 * chart.meanRange;
  chart.rangeUCL = d4 * chart.meanRange;
  chart.rangeLCL = d3 * chart.meanRange;
  return ReadOutcome::kRead;
}

ChartScale MakeScale(double centre, double upper, double lower, double base, double farthest) {
  ChartScale scale{centre, upper, lower, base, 0};
  // With centre 3, limits 8.64 and -2.64 and no point farther out, h is 5.64 and the upper limit
  // lands 37.5 above the base line. When h is tiny it serves as the factor itself, which keeps
  // everything practically on the base line; when it is NaN the factor stays 0.
  const double h = std::max({upper - centre, centre - lower, farthest});
  if (h > kSmallestSpan) {
    scale.factor = kBandHalfHeight / h;
  } else if (std::isfinite(h)) {
    scale.factor = h;
  }
  return scale;
}

namespace {
// The largest distance of a charted subgroup's value from the centre line.
double Farthest(const double* values, const ChartNumbers& chart, double centre) {
  double farthest = 0;
  const int k = std::min(chart.subgroupCount, kMaxSubgroups);
  for (int i = 0; i < k; ++i) {
    const double d = std::fabs(values[i] - centre);
    if (d > farthest) farthest = d;  // a NaN never widens the scale
  }
  return farthest;
}
}  // namespace

ChartScale XbarScale(const ChartNumbers& chart) {
  return MakeScale(chart.grandMean, chart.xbarUCL, chart.xbarLCL, kXbarBase,
                   Farthest(chart.subgroupMeans, chart, chart.grandMean));
}

ChartScale RangeScale(const ChartNumbers& chart) {
  return MakeScale(chart.meanRange, chart.rangeUCL, chart.rangeLCL, kRangeBase,
                   Farthest(chart.subgroupRanges, chart, chart.meanRange));
}

// k must not be 0. The last point stays one step short of the right edge: with k = 25 the step is
// 3.56 and the last x is 11 + 24 * 3.56 = 96.44.
double SubgroupX(int i, int k) { return kAxisX + i * (kPlotWidth / k); }

}  // namespace qbx::spreadsheet::spc
