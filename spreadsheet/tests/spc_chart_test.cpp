// The X-bar/R chart's numbers: reading the selection, means, ranges, limits,
// and the vertical scale that places them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "spreadsheet/core/spc_chart.h"
#include "spreadsheet/core/spc_drawing.h"
#include "spreadsheet/tests/spc_fake_reader.h"

namespace qbx::spreadsheet::spc {
namespace {

using testing::FakeReader;
using testing::NumberedBlock;
using Rows = std::vector<std::vector<double>>;

// Each row is one subgroup and each column one sample of it. The three ranges are 4, so the limits
// can be checked by hand: 4 + 0.577 * 4 = 6.308 for the means and 2.115 * 4 = 8.46 for the ranges.
const Rows kWorkedExample = {{1, 2, 3, 4, 5}, {2, 3, 4, 5, 6}, {3, 4, 5, 6, 7}};
const Rows kThreePairs = {{10.0, 10.2}, {10.1, 9.9}, {10.3, 10.0}};
// The sign is turned, so the means mirror around zero while the ranges stay 0.2, 0.2 and 0.3.
const Rows kThreePairsNegative = {{-10.0, -10.2}, {-10.1, -9.9}, {-10.3, -10.0}};

// The factors have to be loaded before a read, because ReadSubgroups works out the limits in the
// same call that fills the means and ranges.
ChartNumbers FreshChart() {
  ChartNumbers chart;
  LoadControlFactors(chart.factors);
  return chart;
}

// A new chart per call keeps numbers from one data set out of the next. EXPECT_EQ does not end the
// test, so after a failed read the caller's own checks still run and report.
ChartNumbers Read(const Rows& rows, int* messages = nullptr) {
  ChartNumbers chart = FreshChart();
  FakeReader sheet(rows);
  const ReadOutcome outcome = ReadSubgroups(chart, &sheet, [messages] {
    if (messages) ++*messages;
  });
  EXPECT_EQ(outcome, ReadOutcome::kRead);
  return chart;
}

TEST(SpcFactors, EnterAsWidenedFloatsAndStartAtSizeTwo) {
  ControlFactors f;
  LoadControlFactors(f);
  // The tables are indexed by the subgroup size itself. Sizes 0 and 1 have no usable range, and
  // their zero factors put the limits of a one-column selection on the centre lines.
  for (int n : {0, 1}) {
    EXPECT_EQ(f.a2[n], 0.0f);
    EXPECT_EQ(f.d4[n], 0.0f);
    EXPECT_EQ(f.d3[n], 0.0f);
  }
  // 1.88 stored as a float and widened to double gives this value. Comparing as double pins the
  // float storage, which the limits inherit.
  EXPECT_EQ(static_cast<double>(f.a2[2]), 1.8799999952316284);
  // Kept as stated, not the 2.574 / 2.114 of some printings.
  EXPECT_EQ(f.d4[3], 2.575f);
  EXPECT_EQ(f.d4[5], 2.115f);
  EXPECT_EQ(f.d3[6], 0.0f);
  // Size 7 is the first with a lower range factor above zero. A read keeps at most five columns,
  // so the lower range limit in these tests stays 0.
  EXPECT_EQ(f.d3[7], 0.076f);
  EXPECT_EQ(f.a2[25], 0.153f);
}

TEST(SpcRead, WorkedExampleToTheLastDigit) {
  const ChartNumbers c = Read(kWorkedExample);
  EXPECT_FALSE(c.noChart);
  EXPECT_EQ(c.subgroupCount, 3);
  EXPECT_EQ(c.subgroupSize, 5);
  // Small whole numbers are exact in a double, so means and ranges are compared with EXPECT_EQ.
  // The limits carry the widened float factor and get EXPECT_DOUBLE_EQ, which allows a few units
  // in the last place.
  EXPECT_EQ(c.subgroupMeans[0], 3);
  EXPECT_EQ(c.subgroupMeans[1], 4);
  EXPECT_EQ(c.subgroupMeans[2], 5);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(c.subgroupRanges[i], 4);
  EXPECT_EQ(c.grandMean, 4);
  EXPECT_EQ(c.meanRange, 4);
  EXPECT_DOUBLE_EQ(c.xbarUCL, 6.308000087738037);
  EXPECT_DOUBLE_EQ(c.xbarLCL, 1.691999912261963);
  EXPECT_DOUBLE_EQ(c.rangeUCL, 8.460000038146973);
  EXPECT_EQ(c.rangeLCL, 0);
}

TEST(SpcRead, FloatFactorsShowInTheFifthDecimal) {
  // n = 2, one subgroup with range 10000: A2 enters as 1.8799999952...
  const ChartNumbers c = Read({{0, 10000}});
  EXPECT_EQ(c.meanRange, 10000);
  // 1.8799999952 * 10000 = 18799.999952, which shows as 18799.99995. With 1.88 held as a double
  // the text would be 18800.00000, so a change of the factors' type fails here.
  EXPECT_EQ(ValueText(c.xbarUCL - c.grandMean), "18799.99995");
  EXPECT_NE(c.xbarUCL - c.grandMean, 18800.0);
}

struct ShownCase {
  const char* name;
  Rows rows;
  int k, n;
  const char *grandMean, *meanRange, *xbarUCL, *xbarLCL, *rangeUCL, *rangeLCL;
};

TEST(SpcRead, ShownNumbers) {
  // The expected texts have five decimals. For the one row {2, 9, 4} the mean is 5 and the range
  // 7, so the limits are 5 ± 1.023 * 7 = 12.161 and -2.161, and 2.575 * 7 = 18.025. A lower X-bar
  // limit may fall below zero and is not cut off there: 0.14 - 1.88 * 0.1 = -0.048.
  const std::vector<ShownCase> cases = {
      {"worked example", kWorkedExample, 3, 5, "4.00000", "4.00000", "6.30800", "1.69200",
       "8.46000", "0.00000"},
      {"three pairs", kThreePairs, 3, 2, "10.08333", "0.23333", "10.52200", "9.64467", "0.76230",
       "0.00000"},
      {"three pairs below zero", kThreePairsNegative, 3, 2, "-10.08333", "0.23333", "-9.64467",
       "-10.52200", "0.76230", "0.00000"},
      // One row: X-bar is its mean, R-bar its range.
      {"one row", {{2, 9, 4}}, 1, 3, "5.00000", "7.00000", "12.16100", "-2.16100", "18.02500",
       "0.00000"},
      // One column: no ranges, the limits on the centre lines.
      {"one column", {{3}, {5}, {10}}, 3, 1, "6.00000", "0.00000", "6.00000", "6.00000",
       "0.00000", "0.00000"},
      {"lower limit below zero", {{0.09, 0.19}, {0.19, 0.09}}, 2, 2, "0.14000", "0.10000",
       "0.32800", "-0.04800", "0.32670", "0.00000"},
  };
  for (const ShownCase& t : cases) {
    SCOPED_TRACE(t.name);
    const ChartNumbers c = Read(t.rows);
    EXPECT_EQ(c.subgroupCount, t.k);
    EXPECT_EQ(c.subgroupSize, t.n);
    EXPECT_EQ(ValueText(c.grandMean), t.grandMean);
    EXPECT_EQ(ValueText(c.meanRange), t.meanRange);
    EXPECT_EQ(ValueText(c.xbarUCL), t.xbarUCL);
    EXPECT_EQ(ValueText(c.xbarLCL), t.xbarLCL);
    EXPECT_EQ(ValueText(c.rangeUCL), t.rangeUCL);
    EXPECT_EQ(ValueText(c.rangeLCL), t.rangeLCL);
  }
}

TEST(SpcRead, LargeSelectionsAreCutToTheTopLeftAfterOneMessage) {
  struct Case {
    int rows, cols;
    int k, n;
    int messages;
  };
  // Rows are capped at 25 and columns at 5, independently. Going over both, as 30 x 7 does, still
  // gives a single message, and a selection exactly at the cap gives none.
  const std::vector<Case> cases = {
      {30, 7, 25, 5, 1}, {25, 5, 25, 5, 0}, {26, 1, 25, 1, 1}, {1, 6, 1, 5, 1}, {3, 5, 3, 5, 0}};
  for (const Case& t : cases) {
    SCOPED_TRACE(std::to_string(t.rows) + " x " + std::to_string(t.cols));
    ChartNumbers chart = FreshChart();
    FakeReader sheet(NumberedBlock(t.rows, t.cols));
    int messages = 0;
    // Starts at -1, so the check for 0 below cannot pass unless the callback ran.
    int readsAtMessage = -1;
    ReadSubgroups(chart, &sheet, [&] {
      ++messages;
      readsAtMessage = sheet.Reads();
    });
    EXPECT_EQ(messages, t.messages);
    if (t.messages > 0) {
      EXPECT_EQ(readsAtMessage, 0);  // shown before any cell is read
    }
    EXPECT_EQ(chart.subgroupCount, t.k);
    EXPECT_EQ(chart.subgroupSize, t.n);
    // The count of reads equals the kept cells, so cells cut away are not read.
    EXPECT_EQ(sheet.Reads(), t.k * t.n);
    EXPECT_EQ(chart.sampleValues[0][0], 101);
    // NumberedBlock holds row * 100 + column, counted from 1. For 30 x 7 the last kept cell is 25
    // * 100 + 5 = 2505, which shows that the top-left part was kept.
    EXPECT_EQ(chart.sampleValues[t.k - 1][t.n - 1], t.k * 100 + t.n);
  }
}

TEST(SpcRead, SelectionAwayFromTheCorner) {
  ChartNumbers chart = FreshChart();
  FakeReader sheet(NumberedBlock(10, 10));
  // The order is first row, first column, last row, last column. Rows 4 to 5 and columns 3 to 4
  // give 403 as the first value and 504 as the last.
  sheet.Select({4, 3, 5, 4});
  ReadSubgroups(chart, &sheet, {});
  EXPECT_EQ(chart.subgroupCount, 2);
  EXPECT_EQ(chart.subgroupSize, 2);
  EXPECT_EQ(chart.sampleValues[0][0], 403);
  EXPECT_EQ(chart.sampleValues[1][1], 504);
}

TEST(SpcRead, EmptyRangeAndNoSheet) {
  ChartNumbers chart = FreshChart();
  FakeReader sheet(kWorkedExample);
  // The steps below share this chart and compare against the numbers of this first read, so a
  // failure here has to end the test.
  ASSERT_EQ(ReadSubgroups(chart, &sheet, {}), ReadOutcome::kRead);

  // No sheet: nothing changes, no message.
  int messages = 0;
  EXPECT_EQ(ReadSubgroups(chart, nullptr, [&] { ++messages; }), ReadOutcome::kNoSheet);
  EXPECT_FALSE(chart.noChart);
  EXPECT_EQ(chart.grandMean, 4);

  // An empty range: no chart, every number kept, no message.
  for (SelectionRange empty : {SelectionRange{5, 1, 4, 3}, SelectionRange{1, 5, 3, 4},
                               SelectionRange{1, 1, -100, -100}}) {
    // Cleared on every pass, so the flag seen afterwards was set by this read and not left over
    // from the previous one.
    chart.noChart = false;
    // The comma expression changes the selection first and then yields the same sheet for its
    // address. The three ranges end before they start: in rows, in columns, and in both.
    EXPECT_EQ(ReadSubgroups(chart, &(sheet.Select(empty), sheet), [&] { ++messages; }),
              ReadOutcome::kEmpty);
    EXPECT_TRUE(chart.noChart);
    EXPECT_EQ(chart.subgroupCount, 3);
    EXPECT_EQ(chart.subgroupSize, 5);
    EXPECT_EQ(chart.grandMean, 4);
    EXPECT_DOUBLE_EQ(chart.xbarUCL, 6.308000087738037);
  }
  EXPECT_EQ(messages, 0);

  // The next good read draws again.
  sheet.Select({1, 1, 1, 2});
  EXPECT_EQ(ReadSubgroups(chart, &sheet, {}), ReadOutcome::kRead);
  EXPECT_FALSE(chart.noChart);
  EXPECT_EQ(chart.subgroupCount, 1);
  EXPECT_EQ(chart.grandMean, 1.5);
}

TEST(SpcRead, AddingAConstantMovesOnlyTheXbarChart) {
  const ChartNumbers base = Read(kThreePairs);
  // Shifts of both signs and very different sizes carry the data across zero and into magnitudes
  // where rounding shows.
  for (double shift : {1e6, -1e6, -273.25, 4096.0, -1e9}) {
    SCOPED_TRACE(shift);
    Rows shifted = kThreePairs;
    for (auto& row : shifted) {
      for (double& v : row) v += shift;
    }
    const ChartNumbers c = Read(shifted);
    // Rounding error grows with the size of the values, so the tolerance does too: about 8e-6 for
    // a shift of 1e6 and 8e-3 for 1e9.
    const double tol = 1e-12 * (std::abs(shift) + 10) * 8;
    EXPECT_NEAR(c.grandMean, base.grandMean + shift, tol);
    EXPECT_NEAR(c.xbarUCL, base.xbarUCL + shift, tol);
    EXPECT_NEAR(c.xbarLCL, base.xbarLCL + shift, tol);
    EXPECT_NEAR(c.meanRange, base.meanRange, tol);
    // The upper range limit is the mean range times about 3.267, which enlarges its error by the
    // same factor, hence the wider tolerance.
    EXPECT_NEAR(c.rangeUCL, base.rangeUCL, tol * 4);
    EXPECT_EQ(c.rangeLCL, 0);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(c.subgroupRanges[i], base.subgroupRanges[i], tol);
  }
}

// ---- The vertical scale -------------------------------------------------

struct PlacementCase {
  const char* name;
  Rows rows;
  double xbarUpper, xbarLower, rangeUpper, rangeLower;
  std::vector<double> meanYs;  // empty: not checked
};

TEST(SpcScale, LimitLinesAndPoints) {
  // The largest distance from the centre value, among limits and points, fills 37.5 units. For n =
  // 5 the X-bar limit is 2.308 away, so the mean 3 lands at 50 - 37.5 / 2.308 = 33.75. On the
  // range chart the upper limit is 4.46 away and the lower 4, so the lower line is at -50 - 37.5 *
  // 4 / 4.46 = -83.63.
  const std::vector<PlacementCase> cases = {
      {"n = 5", kWorkedExample, 87.5, 12.5, -12.5, -83.63, {33.75, 50, 66.25}},
      {"n = 2", kThreePairs, 87.5, 12.5, -12.5, -66.54, {51.42, 42.88, 55.70}},
      // The mirrored data: the band is as tall as for positive data, the
      // points spread over it instead of lying on one flat line.
      {"n = 2 below zero", kThreePairsNegative, 87.5, 12.5, -12.5, -66.54, {48.58, 57.12, 44.30}},
  };
  for (const PlacementCase& t : cases) {
    SCOPED_TRACE(t.name);
    const ChartNumbers c = Read(t.rows);
    const ChartScale x = XbarScale(c);
    const ChartScale r = RangeScale(c);
    EXPECT_NEAR(x.Y(c.xbarUCL), t.xbarUpper, 0.005);
    EXPECT_NEAR(x.Y(c.xbarLCL), t.xbarLower, 0.005);
    EXPECT_NEAR(r.Y(c.rangeUCL), t.rangeUpper, 0.005);
    EXPECT_NEAR(r.Y(c.rangeLCL), t.rangeLower, 0.005);
    EXPECT_EQ(x.Y(c.grandMean), kXbarBase);
    EXPECT_EQ(r.Y(c.meanRange), kRangeBase);
    for (size_t i = 0; i < t.meanYs.size(); ++i) {
      EXPECT_NEAR(x.Y(c.subgroupMeans[i]), t.meanYs[i], 0.005) << i;
    }
  }
}

// 25 subgroups of five, subgroup 20 well above the upper limit.
Rows OnePointFarOut() {
  Rows rows;
  for (int i = 0; i < 25; ++i) {
    // The other subgroups move by -0.1 to 0.1 in steps of 0.05. Every subgroup has range 0.4, so
    // the upper limit is about 10.253 and the mean 10.6 of subgroup 20 lies well above it.
    const double shift = i == 19 ? 0.6 : 0.05 * ((i * 7) % 5 - 2);
    rows.push_back({10.0 + shift, 10.2 + shift, 9.9 + shift, 10.1 + shift, 9.8 + shift});
  }
  return rows;
}

TEST(SpcScale, APointBeyondTheLimitsStaysOnTheChart) {
  const ChartNumbers c = Read(OnePointFarOut());
  // Once far out on the mean chart, once on the range chart.
  Rows wide = OnePointFarOut();
  // The mean is 10.1, inside the limits, but the range is 2.5 against an upper limit of about
  // 1.02, so here it is the range chart that has the outlier.
  wide[19] = {9.0, 11.5, 10.0, 10.1, 9.9};
  const ChartNumbers w = Read(wide);
  for (const ChartNumbers* chart : {&c, &w}) {
    const ChartScale x = XbarScale(*chart);
    const ChartScale r = RangeScale(*chart);
    for (int i = 0; i < 25; ++i) {
      SCOPED_TRACE(i);
      // Inside its half with room for the marker.
      EXPECT_LE(x.Y(chart->subgroupMeans[i]), 100 - kMarkerRadius);
      EXPECT_GE(x.Y(chart->subgroupMeans[i]), 0 + kMarkerRadius);
      EXPECT_LE(r.Y(chart->subgroupRanges[i]), 0 - kMarkerRadius);
      EXPECT_GE(r.Y(chart->subgroupRanges[i]), -100 + kMarkerRadius);
    }
    for (double v : {chart->xbarUCL, chart->xbarLCL}) EXPECT_TRUE(x.Y(v) > 0 && x.Y(v) < 100);
    for (double v : {chart->rangeUCL, chart->rangeLCL}) EXPECT_TRUE(r.Y(v) > -100 && r.Y(v) < 0);
  }
  // The point far out sits at the band's edge, above its upper limit line.
  const ChartScale x = XbarScale(c);
  // The outlier sets the scale, being 0.578 from the centre against 0.2308 for the limit. The
  // limit line therefore moves in to about 50 + 37.5 * 0.2308 / 0.578 = 64.97.
  EXPECT_NEAR(x.Y(c.subgroupMeans[19]), kXbarBase + kBandHalfHeight, 1e-9);
  EXPECT_GT(x.Y(c.subgroupMeans[19]), x.Y(c.xbarUCL));
  EXPECT_NEAR(RangeScale(w).Y(w.subgroupRanges[19]), kRangeBase + kBandHalfHeight, 1e-9);
}

TEST(SpcScale, NoSpanIsNeverDividedBy) {
  // All values equal: every line and point on its chart's base line.
  const ChartNumbers c = Read({{7.25, 7.25}, {7.25, 7.25}, {7.25, 7.25}});
  const ChartScale x = XbarScale(c);
  const ChartScale r = RangeScale(c);
  // Equal values make the ranges 0 and the limits equal to the mean. A factor of 0 then maps every
  // value to the base line, with no division by zero.
  EXPECT_EQ(x.factor, 0);
  EXPECT_EQ(r.factor, 0);
  for (double v : {c.xbarUCL, c.xbarLCL, c.subgroupMeans[0]}) EXPECT_EQ(x.Y(v), 50);
  for (double v : {c.rangeUCL, c.rangeLCL, c.subgroupRanges[2]}) EXPECT_EQ(r.Y(v), -50);

  // A span at the threshold is used as the factor, never divided by.
  const ChartScale tiny = MakeScale(0, 0.000001, -0.000001, 50);
  // The span is the larger of the two distances from the centre, here 0.000001, and has to exceed
  // that threshold before it is divided by. At 0.000002 the normal scaling applies and the upper
  // value reaches 87.5.
  EXPECT_EQ(tiny.factor, 0.000001);
  const ChartScale above = MakeScale(0, 0.000002, -0.000001, 50);
  EXPECT_NEAR(above.Y(0.000002), 87.5, 1e-9);
  // Every number zero, as before the first read.
  EXPECT_EQ(MakeScale(0, 0, 0, -50).Y(0), -50);
}

TEST(SpcScale, SubgroupsAcrossThePlot) {
  EXPECT_EQ(SubgroupX(0, 25), 11);
  // Points start at 11 and step by 89 / count, so the last one stays a step short of 100: 11 + 24
  // * 3.56 = 96.44.
  EXPECT_NEAR(SubgroupX(24, 25), 96.44, 1e-12);
  EXPECT_NEAR(SubgroupX(2, 3), 11 + 2 * 89.0 / 3, 1e-12);
  EXPECT_EQ(SubgroupX(0, 1), 11);
}

}  // namespace
}  // namespace qbx::spreadsheet::spc
