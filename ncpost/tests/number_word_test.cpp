#include "ncpost/core/number_word.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/format/picture_format.h"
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
      // A pattern without a "0" slot still writes a digit for zero.
      {3, 3, 0, 0, "0"}, {3, 3, 0, 0.4f, "0"}, {3, 3, 0, -0.4f, "0"}, {3, 3, 0, -0.6f, "-1"},
      {4, 0, 0, 0, "0"}, {3, 0, 0, 0.2f, "0"}, {3, 3, 0, 12, "12"},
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

namespace qbx::ncpost {
namespace {

// The number words are written without the general pattern machinery where
// that is exact; they must equal the picture-pattern text of every format.
TEST(NumberWord, EveryWordEqualsItsPictureText) {
  uint32_t seed = 2024;
  auto next = [&seed]() {
    seed = seed * 1664525u + 1013904223u;
    return seed;
  };
  std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 2.25, -2.25, 0.125, 1e-7, -1e-7,
                                0.00005, -0.00005, 0.000049999, 99999.99995, 1234.5, 1e15,
                                -3.4e38, 1.17549435e-38, 0.1, 0.3, 1.0005, 7.99995};
  for (int i = 0; i < 3000; ++i) {
    float f;
    const uint32_t bits = next();
    std::memcpy(&f, &bits, sizeof f);
    if (!std::isfinite(f) || std::fabs(f) > 1e9f) f = static_cast<float>(static_cast<int32_t>(next())) / 8192.0f;
    values.push_back(f);
    // Values in output units, as incremental words are computed.
    values.push_back(static_cast<double>(static_cast<int32_t>(next() % 2000001) - 1000000) / 10000.0);
    values.push_back(static_cast<int32_t>(next() % 20001) / 100.0 + 0.005);  // near a half
  }
  for (int16_t format = 1; format <= 4; ++format) {
    for (int16_t left = 0; left <= 5; ++left) {
      for (int16_t right = 0; right <= 13; ++right) {
        const NumberWordFormat f(format, left, right);
        if (!f.Usable()) continue;
        for (double v : values) {
          std::string fast;
          ASSERT_TRUE(f.Append(fast, v));
          std::string expected = format::FormatNumber(v, f.Pattern());
          if (format != 1) expected.erase(expected.find('.'), 1);
          if (expected.find_first_of("0123456789") == std::string::npos) expected = "0";
          ASSERT_EQ(fast, expected) << "format " << format << " L " << left << " R " << right
                                    << " value " << v;
        }
      }
    }
  }
}

}  // namespace
}  // namespace qbx::ncpost
