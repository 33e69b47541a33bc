// Report numbers: fixed decimals, field width, rounding of the exact float,
// and the writer that never passes its capacity.
#include "geomlib/core/report_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geomlib/tests/report_test_support.h"

namespace qbx::geomlib {
namespace {

using testing::ReportDecimals;

TEST(ReportFormatTest, ValuesInTheFieldWithTheReportDecimals) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    int32_t decimals;
    float value;
    const char* text;
  } cases[] = {
      {5, 3.0f, "  3.00000"},
      {5, 0.015625f, "  0.01563"},    // an exact tie rounds away from zero
      {5, -0.015625f, " -0.01563"},
      {5, -2e-8f, "  0.00000"},       // rounds to zero: no minus sign
      {5, 0.918810125f, "  0.91881"},
      {6, 1.0f, " 1.000000"},
      {0, 2.5f, "        3"},
      {-1, 2.5f, "        3"},        // below 0 counts as 0
      {-32768, 0.4f, "        0"},
      {2, 123456792.0f, "123456792.00"},  // wider than the field: never cut
      {5, nan, "-99.99999"},          // never "nan" or "inf"
      {5, inf, "-99.99999"},
      {5, -inf, "-99.99999"},
  };
  for (const auto& c : cases) {
    ReportDecimals d(c.decimals);
    EXPECT_EQ(FormatReportValue(c.value), c.text) << c.decimals << " " << c.value;
  }
  ReportDecimals d(5);
  EXPECT_EQ(FormatReportFixed(12.0f), "12.00000");
  EXPECT_EQ(FormatReportFixed(-0.000001f), "0.00000");
  EXPECT_EQ(FormatReportValue(1.0f).size(), 9u);
}

TEST(ReportFormatTest, ManyDecimalsAreAllWritten) {
  ReportDecimals d(40);
  const std::string text = FormatReportValue(0.5f);
  EXPECT_EQ(text, "0." + std::string(39, '0').insert(0, "5"));
}

TEST(ReportFormatTest, CountsInFourCharacters) {
  EXPECT_EQ(FormatReportCount(6), "   6");
  EXPECT_EQ(FormatReportCount(0), "   0");
  EXPECT_EQ(FormatReportCount(-12), " -12");
  EXPECT_EQ(FormatReportCount(123456), "123456");
}

TEST(ReportWriterTest, KeepsWholeLinesUpToTheCapacity) {
  ReportWriter out(12);
  out.Line("abc");        // 5
  out.Line("de", 2);      // 6 more: 11
  out.Line("x");          // 3 more would make 14: dropped
  out.Line("");           // would fit, but nothing follows a dropped line
  EXPECT_EQ(out.Text(), "abc\r\nde\r\n\r\n");
  EXPECT_TRUE(out.Full());

  ReportWriter exact(5);
  exact.Line("abc");
  EXPECT_EQ(exact.Text(), "abc\r\n");
  EXPECT_FALSE(exact.Full());
}

}  // namespace
}  // namespace qbx::geomlib
