// The computed tables of the reference documents against published charts.
#include <gtest/gtest.h>

#include <algorithm>

#include "calculators/core/reference_tables.h"

namespace qbx::calculators {
namespace {

// The tests pick rows from the generated tap drill, decimal-inch and roughness tables, compare
// them with known shop values, and check two surface finish formulas. Rows are found by size text
// or by position, so the labels and the order of the tables are checked along with the numbers.
// The first and last entries pin the range of both tap tables.
TEST(ReferenceTables, TapDrillsAgreeWithPublishedCharts) {
  struct Case {
    const char* size;
    const char* drill;
  };
  // 75 % thread tap drill charts.
  const Case cases[] = {{"1/4-20", "#7"},   {"#10-32", "#21"}, {"1/2-13", "27/64"},
                        {"#4-40", "#43"},   {"#6-32", "#36"},  {"#8-32", "#29"},
                        {"5/16-18", "F"},   {"3/8-16", "5/16"}, {"3/8-24", "Q"},
                        {"1/4-28", "#3"},   {"#10-24", "#25"}, {"5/8-11", "17/32"}};
  const auto table = UnifiedTapDrills();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    const auto it = std::find_if(table.begin(), table.end(),
                                 [&](const UnifiedTapDrill& u) { return u.size == c.size; });
    ASSERT_NE(it, table.end());
    EXPECT_EQ(it->nearest.name, c.drill);
  }
  EXPECT_EQ(table.front().size, "#0-80");
  EXPECT_EQ(table.back().size, "1-12");
  const auto p = table[std::distance(table.begin(), std::find_if(table.begin(), table.end(), [](auto& u) { return u.size == "1/4-20"; }))];
  EXPECT_NEAR(p.pitchDiameter, 0.2175, 0.00005);  // 0.25 - 0.649519 / 20
}

TEST(ReferenceTables, MetricDecimalAndGrades) {
  const auto metric = MetricTapDrills();
  EXPECT_EQ(metric.front().size, "M1.6 x 0.35");
  EXPECT_EQ(metric.back().size, "M24 x 3");
  const auto m10 = std::find_if(metric.begin(), metric.end(),
                                [](const MetricTapDrill& m) { return m.size == "M10 x 1.5"; });
  ASSERT_NE(m10, metric.end());
  EXPECT_DOUBLE_EQ(m10->drill, 8.5);

  const auto dec = DecimalEquivalents();
  // The size is asserted first because the fixed indexes below would read past a shorter table.
  // Entry i stands for (i + 1)/64, reduced: index 31 is 32/64, shown as 1/2, and index 2 is 3/64 x
  // 25.4 = 1.190625 mm.
  ASSERT_EQ(dec.size(), 64u);
  EXPECT_EQ(dec[0].fraction, "1/64");
  EXPECT_EQ(dec[31].fraction, "1/2");
  EXPECT_EQ(dec[63].fraction, "1");
  EXPECT_NEAR(dec[2].millimetres, 1.190625, 1e-9);

  const auto grades = RoughnessGrades();
  ASSERT_EQ(grades.size(), 12u);
  EXPECT_EQ(grades.front().grade, "N1");
  EXPECT_DOUBLE_EQ(grades.front().micrometres, 0.025);
  EXPECT_DOUBLE_EQ(grades.back().micrometres, 50);
  EXPECT_NEAR(grades[5].microinches, 31.5, 0.1);  // N6 0.8 µm

  // Ra is the feed squared over 32 times the radius, 0.000064 / 1, and Rt uses 8 in place of 32,
  // which makes it four times as large. The factor 1e6 turns both into millionths.
  EXPECT_NEAR(TurnedRa(0.008, 1 / 32.0) * 1e6, 64.0, 1e-9);
  EXPECT_NEAR(TurnedRt(0.008, 1 / 32.0) * 1e6, 256.0, 1e-9);
}

}  // namespace
}  // namespace qbx::calculators
