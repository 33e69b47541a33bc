/*
 * Checks that FormatGeneral writes a double in plain fixed notation without trailing zeros, with a
 * first character that is a minus for negative values and a blank for the others, zero of either
 * sign included.
 */
#include "platform/format/general_number.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using qbx::format::FormatGeneral;

struct Case {
  double value;
  // Counts significant digits, not decimals: 1234.5678 at 7 digits gives 1234.568, with three
  // decimals.
  int digits;
  const char* text;
};

TEST(GeneralNumberTest, ShortestFixedFormWithSignPosition) {
  const Case cases[] = {
      {45, 15, " 45"},
      {360.0 / 7.0, 15, " 51.4285714285714"},
      {360, 15, " 360"},
      // The quarter turn held as a float, turned back into degrees.
      {static_cast<double>(1.5707964f) * 57.29577951, 15, " 90.0000024996365"},
      {-0.5, 15, "-0.5"},
      {0.0, 15, " 0"},
      {-0.0, 15, " 0"},
      {48, 15, " 48"},
      {1e20, 15, " 100000000000000000000"},
      {1.5e-7, 15, " 0.00000015"},
      {-123456.789, 15, "-123456.789"},
      {0.1, 15, " 0.1"},
      // Rounding at the last significant digit carries into the integer part.
      {9.9999999999999999, 15, " 10"},
      {2.0 / 3.0, 7, " 0.6666667"},
      {1234.5678, 7, " 1234.568"},
      {-1.0 / 3.0, 7, "-0.3333333"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatGeneral(c.value, c.digits), c.text) << c.value << " at " << c.digits;
  }
}

TEST(GeneralNumberTest, NeverAnExponentAndNotFiniteIsNamed) {
  EXPECT_EQ(FormatGeneral(1e-30, 15).find('e'), std::string::npos);
  EXPECT_EQ(FormatGeneral(-3e25, 15).find('e'), std::string::npos);
  // The sign position is kept for values that are not finite, so nan gets the blank too.
  EXPECT_EQ(FormatGeneral(std::nan(""), 15), " nan");
  EXPECT_EQ(FormatGeneral(-INFINITY, 15), "-inf");
}

}  // namespace
