#include "ncpost/core/number_word.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace qbx::ncpost {
namespace {

struct WordCase {
  int16_t format, left, right;
  float value;
  const char* expected;  // nullptr: the post cannot go on
};

TEST(NumberWord, FormatsDigitsAndRounding) {
  const WordCase cases[] = {
      // The four formats with L = 3, R = 4.
      {1, 3, 4, 1.5f, "1.5"}, {2, 3, 4, 1.5f, "0015"}, {3, 3, 4, 1.5f, "15000"}, {4, 3, 4, 1.5f, "0015000"},
      {1, 3, 4, -0.25f, "-0.25"}, {2, 3, 4, -0.25f, "-00025"}, {3, 3, 4, -0.25f, "-2500"}, {4, 3, 4, -0.25f, "-0002500"},
      {1, 3, 4, 10, "10.0"}, {2, 3, 4, 10, "010"}, {3, 3, 4, 10, "100000"}, {4, 3, 4, 10, "0100000"},
      {1, 3, 4, 1234.5f, "1234.5"}, {2, 3, 4, 1234.5f, "12345"}, {3, 3, 4, 1234.5f, "12345000"}, {4, 3, 4, 1234.5f, "12345000"},
      {1, 3, 4, 0, "0.0"}, {2, 3, 4, 0, "000"}, {3, 3, 4, 0, "0000"}, {4, 3, 4, 0, "0000000"},
      // Feed words: FDIGITS 2 in place of R.
      {1, 3, 2, 5, "5.0"}, {2, 3, 2, 5, "005"}, {3, 3, 2, 5, "500"}, {4, 3, 2, 5, "00500"},
      // Smallest digit counts.
      {1, 1, 4, 0.5f, "0.5"}, {1, 3, 1, 2.25f, "2.3"}, {1, 3, 1, -2.25f, "-2.3"},
      {2, 1, 0, 7.6f, "8"}, {3, 0, 0, 7.4f, "7"}, {4, 0, 2, 0.5f, "50"},
      // Rounding to the last place; tiny negatives lose their sign.
      {1, 3, 4, 0.00004f, "0.0"}, {1, 3, 4, -0.00004f, "0.0"}, {2, 3, 4, -0.00004f, "000"},
      {1, 3, 4, 1.99999f, "2.0"}, {4, 2, 3, 1.0005f, "01000"},  // the single 1.0005 lies below the half
      // Unusable repeat counts.
      {1, 0, 4, 1, nullptr}, {1, 3, 0, 1, nullptr}, {2, 0, 4, 1, nullptr}, {2, 3, -1, 1, nullptr},
      {3, -1, 4, 1, nullptr}, {4, 3, -1, 1, nullptr},
      // Any other format: the general form with its point dropped.
      {0, 3, 4, 1.5f, "15"}, {7, 3, 4, 10, nullptr},
  };
  for (const WordCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "format " << c.format << " L " << c.left << " R " << c.right
                                    << " value " << c.value);
    const std::optional<std::string> word = NumberWord(c.format, c.left, c.right, c.value);
    if (c.expected) {
      ASSERT_TRUE(word.has_value());
      EXPECT_EQ(*word, c.expected);
    } else {
      EXPECT_FALSE(word.has_value());
    }
  }
}

TEST(NumberWord, PatternsOfTheFourFormats) {
  EXPECT_EQ(NumberWordFormat(1, 3, 4).Pattern(), "##0.0###");
  EXPECT_EQ(NumberWordFormat(2, 3, 4).Pattern(), "000.####");
  EXPECT_EQ(NumberWordFormat(3, 3, 4).Pattern(), "###.0000");
  EXPECT_EQ(NumberWordFormat(4, 3, 4).Pattern(), "000.0000");
  EXPECT_EQ(NumberWordFormat(1, 1, 1).Pattern(), "0.0");
  EXPECT_EQ(NumberWordFormat(3, 3, 4).Decimals(), 4);
}

}  // namespace
}  // namespace qbx::ncpost
