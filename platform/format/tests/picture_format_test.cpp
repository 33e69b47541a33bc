/*
 * Pins down how FormatNumber and FormatDate turn a value and a picture string into text. Number
 * cases are table rows that NumberTest feeds through one comparison, and DateTest does the same
 * for dates. NcWordTest builds its pictures with WordPattern and strips the point with
 * WithoutPoint, so it checks a chain of steps. AgreesWithExactExpansion adds thousands of
 * generated values, for which Reference works out the expected text from the exact decimal digits.
 */
#include "platform/format/picture_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace qbx::format {
namespace {

struct NumberCase {
  const char* name;
  // A float literal in a row is widened to double and keeps its single-precision error: 2.675f
  // arrives a little under 2.675 and so gives 2.67 at two places. With the empty pattern 1.1f must
  // still give 1.1, so that form has to recognise a single from the double alone.
  double value;
  const char* pattern;
  const char* expected;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of NumberCase. Without it the struct would be printed as raw bytes.
void PrintTo(const NumberCase& c, std::ostream* os) {
  *os << c.name << ": \"" << c.pattern << "\"";
}

class NumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberTest, Formats) {
  const NumberCase& c = GetParam();
  EXPECT_EQ(FormatNumber(c.value, c.pattern), c.expected) << c.pattern;
}

// The result becomes part of the test name, so within one instantiation it must be unique and made
// of letters, digits and underscores. A blank or a dash in a row's name makes GoogleTest abort.
std::string CaseName(const ::testing::TestParamInfo<NumberCase>& info) { return info.param.name; }

// Rounding happens on the exact binary value, half away from zero.
INSTANTIATE_TEST_SUITE_P(
    Rounding, NumberTest,
    ::testing::Values(
        NumberCase{"TieUp", 2.25, "0.0", "2.3"},
        NumberCase{"NegativeTieAwayFromZero", -2.25, "0.0", "-2.3"},
        NumberCase{"TieAtSecondPlace", 0.125, "0.00", "0.13"},
        NumberCase{"NegativeTieAtSecondPlace", -0.125, "0.00", "-0.13"},
        NumberCase{"TieToWholeNumber", 2.5, "0", "3"},
        NumberCase{"TieToWholeNumberFromEven", 0.5, "#", "1"},
        NumberCase{"NegativeTieToWholeNumber", -2.5, "0", "-3"},
        NumberCase{"TieInBigNumber", 4503599627370495.5, "0", "4503599627370496"},
        NumberCase{"BelowTieStaysDown", 2.2499999, "0.0", "2.2"},
        NumberCase{"FloatBelowTie", 2.675f, "0.00", "2.67"},
        NumberCase{"DoubleBelowTie", 1.005, "0.00", "1.00"},
        NumberCase{"FloatJustAboveOne", 1.0000001f, "0.0#####", "1.0"},
        NumberCase{"FloatJustAboveOneSevenPlaces", 1.0000001f, "0.0######", "1.0000001"},
        NumberCase{"FloatOfPointOneEightPlaces", 0.1f, "0.00000000", "0.10000000"},
        NumberCase{"FloatOfPointOneNinePlaces", 0.1f, "0.000000000", "0.100000001"},
        NumberCase{"FloatNinetyNinePointNineFive", 99.95f, "0.0", "99.9"},
        NumberCase{"DoubleNinetyNinePointNineFive", 99.95, "0.0", "100.0"},
        NumberCase{"CarryIntoIntegerPart", 9.96, "0.0", "10.0"},
        NumberCase{"CarryThroughAllNines", 999.9996, "0.000", "1000.000"},
        NumberCase{"CarryFromHashOnly", 0.99999, "#.##", "1."},
        NumberCase{"SmallestSubnormal", 5e-324, "0.0", "0.0"},
        NumberCase{"LargestBelowTwoTo64", 18446744073709549568.0, "0", "18446744073709549568"},
        NumberCase{"TwoTo64", 18446744073709551616.0, "0.0", "18446744073709551616.0"},
        NumberCase{"Huge", 1e20, "#", "100000000000000000000"},
        NumberCase{"HugeNegative", -1e20, "0.0", "-100000000000000000000.0"},
        // More than 19 places: the exact tie 2^-21 rounds away from zero.
        NumberCase{"TieBeyondNineteenPlaces", 0.000000476837158203125, "0.00000000000000000000",
                   "0.00000047683715820313"},
        NumberCase{"NegativeTieBeyondNineteenPlaces", -0.000000476837158203125,
                   "0.00000000000000000000", "-0.00000047683715820313"},
        NumberCase{"ThirdToTwentyFivePlaces", 1.0 / 3.0, "0.0000000000000000000000000",
                   "0.3333333333333333148296163"}),
    CaseName);

// The sign is settled after rounding: -0.4 at no decimals becomes 0 and loses its minus, while
// -0.5 rounds away from zero to -1 and keeps it. A zero puts no digit in a # slot, so ##### gives
// an empty string and ###.0### gives .0. The minus goes ahead of the whole text, literals
// included, hence -X1.5. Values that are not finite skip the picture and come out as nan, inf or
// -inf.
INSTANTIATE_TEST_SUITE_P(
    ZeroAndSign, NumberTest,
    ::testing::Values(NumberCase{"Zero", 0.0, "0.0", "0.0"},
                      NumberCase{"NegativeZero", -0.0, "0.0", "0.0"},
                      NumberCase{"TinyNegativeRoundsToZero", -0.00001, "0.0", "0.0"},
                      NumberCase{"NegativeRoundsToZeroWhole", -0.4, "0", "0"},
                      NumberCase{"NegativeHalfIsNotZero", -0.5, "0", "-1"},
                      NumberCase{"NegativeSubnormal", -5e-324, "##0.0###", "0.0"},
                      NumberCase{"ZeroThroughHashesIsEmpty", 0.0, "#####", ""},
                      NumberCase{"ZeroHashInteger", 0.0, "###.0###", ".0"},
                      NumberCase{"MinusBeforeLeadingLiteral", -1.5, "X0.0", "-X1.5"},
                      NumberCase{"NotANumber", std::nan(""), "0.0", "nan"},
                      NumberCase{"Infinity", HUGE_VAL, "0.0", "inf"},
                      NumberCase{"NegativeInfinity", -HUGE_VAL, "0.0", "-inf"}),
    CaseName);

// Integer slots set a minimum width and no maximum, so 12345 through 00.00 gives 12345.00. From
// the first 0 slot on, integer places are filled, so 5 through #0# gives 05. After the point a #
// drops trailing zeros, but the point itself stays, as in 1. for ##0.####. Literals remain even
// when the digits around them are suppressed: 5 through ##-## gives -5, where the dash is text and
// not a sign. The doubled backslash is one in the pattern and makes the next character literal.
INSTANTIATE_TEST_SUITE_P(
    Layout, NumberTest,
    ::testing::Values(NumberCase{"IntegerPartNeverCut", 1234.5, "##0.0###", "1234.5"},
                      NumberCase{"IntegerPartNeverCutByZeros", 12345.0, "00.00", "12345.00"},
                      NumberCase{"NegativeNeverCut", -98765.25, "0.0", "-98765.3"},
                      NumberCase{"LeadingZerosKept", 1.5, "000.0", "001.5"},
                      NumberCase{"ZeroBetweenHashesFillsRight", 5.0, "#0#", "05"},
                      NumberCase{"AllHashNoDigitBeforePoint", 0.1f, "###.0###", ".1"},
                      NumberCase{"PointKeptWithoutDecimals", 1.0, "##0.####", "1."},
                      NumberCase{"TrailingZerosDropped", 1.5, "0.0###", "1.5"},
                      NumberCase{"ZeroSlotsKeepZeros", 1.5, "0.000", "1.500"},
                      NumberCase{"HashAfterZeroSlots", 1.25, "0.0#", "1.25"},
                      NumberCase{"NoPointRoundsToWhole", 2.5, "####", "3"},
                      NumberCase{"NoIntegerSlots", 12.25, ".00", "12.25"},
                      NumberCase{"NoIntegerSlotsBelowOne", 0.25, ".00", ".25"},
                      NumberCase{"NoSlotsAtAll", 7.0, "N", "N7"},
                      NumberCase{"LiteralPrefix", 1.5, "X0.0", "X1.5"},
                      NumberCase{"TrailingBlank", 1.0, "0000 ", "0001 "},
                      NumberCase{"TrailingBlankLongNumber", 12345.0, "0000 ", "12345 "},
                      NumberCase{"LiteralBetweenDigits", 123456.0, "00-00", "1234-56"},
                      NumberCase{"LiteralBetweenZeroDigits", 5.0, "00-00", "00-05"},
                      NumberCase{"LiteralBetweenSuppressedDigits", 5.0, "##-##", "-5"},
                      NumberCase{"LiteralInFraction", 1.25, "0.0 0", "1.2 5"},
                      NumberCase{"SecondPointIsLiteral", 1.5, "0.0.", "1.5."},
                      NumberCase{"EscapedPercent", 100.0, "##0\\%", "100%"},
                      NumberCase{"EscapedDigitIsLiteral", 7.0, "0\\0", "70"},
                      NumberCase{"EscapedSemicolonIsLiteral", -7.0, "0\\;", "-7;"},
                      NumberCase{"PercentDoesNotScale", 0.5, "0.0%", "0.5%"}),
    CaseName);

// The semicolon splits off a section for negative values, which writes its own sign: -1.5 through
// (0.0) gives (1.5) with no minus added. The value is first rounded to the places of that section,
// and if nothing is left the first section is used instead. So -0.01 with 0.000;-0.0 rounds to
// zero at one place and comes out as 0.000, not -0.010. An empty second section falls back to the
// first with a minus, and a third section has no effect.
INSTANTIATE_TEST_SUITE_P(
    NegativeSection, NumberTest,
    ::testing::Values(
        NumberCase{"PositiveUsesFirst", 0.5, "#####.0000;-####.0000", ".5000"},
        NumberCase{"NegativeUsesSecond", -0.25, "#####.0000;-####.0000", "-.2500"},
        NumberCase{"ZeroUsesFirst", 0.0, "#####.0000;-####.0000", ".0000"},
        NumberCase{"NegativeRoundingToZeroUsesFirst", -0.00001, "#####.0000;-####.0000", ".0000"},
        NumberCase{"NegativeBigNumber", -12345.5, "#####.0000;-####.0000", "-12345.5000"},
        NumberCase{"NoAutomaticMinus", -1.5, "0.0;(0.0)", "(1.5)"},
        NumberCase{"SecondSectionRoundsItself", -1.25, "0.000;0.0-", "1.3-"},
        NumberCase{"ZeroInNegativeSectionUsesFirstPlaces", -0.01, "0.000;-0.0", "0.000"},
        NumberCase{"EmptySecondSectionMeansMinus", -1.5, "0.0;", "-1.5"},
        NumberCase{"ThirdSectionUnused", -1.5, "0.0;<0.0>;zero", "<1.5>"},
        NumberCase{"ThirdSectionUnusedForZero", 0.0, "0.0;<0.0>;zero", "0.0"}),
    CaseName);

// The general form behind the empty pattern.
INSTANTIATE_TEST_SUITE_P(EmptyPattern, NumberTest,
                         ::testing::Values(NumberCase{"Whole", 10.0, "", "10"},
                                           NumberCase{"Fraction", 1.5, "", "1.5"},
                                           NumberCase{"SingleAtItsPrecision", 1.1f, "", "1.1"},
                                           NumberCase{"DoubleAtItsPrecision", 0.1, "", "0.1"},
                                           NumberCase{"Negative", -0.25f, "", "-0.25"},
                                           NumberCase{"Zero", 0.0, "", "0"},
                                           NumberCase{"NegativeZero", -0.0, "", "0"},
                                           NumberCase{"LargeSingle", 1234567.0f, "", "1234567"},
                                           NumberCase{"Scientific", 1e20, "", "1e+20"},
                                           NumberCase{"TinyScientific", -1e-6f, "", "-1e-06"},
                                           NumberCase{"EmptyFirstSection", 2.5, ";(0)", "2.5"}),
                         CaseName);

// Pictures that the program's dialogs, reports and files use, with values
// as the callers hold them (mostly single precision).
INSTANTIATE_TEST_SUITE_P(
    ProgramPictures, NumberTest,
    ::testing::Values(
        // Field evaluation.
        NumberCase{"FieldWhole", 6.0f, "######0.0#####", "6.0"},
        NumberCase{"FieldThird", 1.0f / 3.0f, "######0.0#####", "0.333333"},
        NumberCase{"FieldNegativeHalf", -0.5f, "######0.0#####", "-0.5"},
        NumberCase{"FieldLongInteger", 1234567.0f, "######0.0#####", "1234567.0"},
        NumberCase{"FieldSingleNoise", 0.1f, "######0.0#####", "0.1"},
        NumberCase{"FieldEightDigitSingle", 12345.678f, "######0.0#####", "12345.677734"},
        // Reports and drilling records.
        NumberCase{"ReportValue", 0.0625f, "###0.0#####", "0.0625"},
        NumberCase{"ReportWhole", -3.0f, "###0.0#####", "-3.0"},
        NumberCase{"FiveDigitReport", 2.5f, "####0.0#####", "2.5"},
        // DXF export and DXF post.
        NumberCase{"DxfZero", 0.0, "###0.0#######", "0.0"},
        NumberCase{"DxfNegativeHalf", -0.5f, "###0.0#######", "-0.5"},
        NumberCase{"DxfTwelve", 12.0f, "###0.0#######", "12.0"},
        NumberCase{"DxfEighth", 0.125f, "###0.0#######", "0.125"},
        NumberCase{"DxfTenthSingle", 0.1f, "###0.0#######", "0.1"},
        // Listing and geometry window files.
        NumberCase{"ListingTenth", 0.1f, "##0.00000", "0.10000"},
        NumberCase{"ListingOne", 1.0f, "##0.00000", "1.00000"},
        NumberCase{"ListingCounter", 1.0, "0000 ", "0001 "},
        NumberCase{"ListingCounterWrapped", -32768.0, "0000 ", "-32768 "},
        NumberCase{"NcDataEightDecimals", 1.5f, "###0.00000000", "1.50000000"},
        NumberCase{"NcDataNegative", -0.5f, "###0.00000000", "-0.50000000"},
        NumberCase{"GeomFileReal", 0.1f, "###0.0######", "0.1"},
        NumberCase{"GeomFileDegrees", 45.0000001, "###0.0######", "45.0000001"},
        NumberCase{"ToolPositionListing", 0.1f, "###0.00000", "0.10000"},
        NumberCase{"MotionNumber", 7.0, "0000", "0007"},
        NumberCase{"MotionNumberFiveDigits", 10000.0, "0000", "10000"},
        NumberCase{"InquireDistance", 0.5f, "###0.0###", "0.5"},
        NumberCase{"ListDigits", 1.0f / 3.0f, "##0.000000", "0.333333"},
        NumberCase{"ListDigitsNoDecimals", 2.5f, "##0.", "3."},
        NumberCase{"DroInch", 1.0f, "0.0###", "1.0"},
        NumberCase{"DroMetric", 12.345f, "0.0#", "12.35"},
        NumberCase{"GridRowNumber", 3.0, "#", "3"},
        // Calculators.
        NumberCase{"Version", 7.0, "0.0#", "7.0"},
        NumberCase{"ThreadDepth", static_cast<float>(0.0625f * 0.61343), "###0.0###", "0.0383"},
        NumberCase{"ArcTolerance", 0.001f, "##0.0####", "0.001"},
        NumberCase{"AngleBox", 359.5f, "##0.####", "359.5"},
        NumberCase{"SineOfZero", 0.0, "##0.####", "0."},
        NumberCase{"WholeDegrees", -31.0, "##0", "-31"},
        NumberCase{"Percent", 100.0, "##0\\%", "100%"},
        NumberCase{"Rpm", 100.0 * 12.0 / (3.14159265358979 * 0.5), "####0", "764"},
        NumberCase{"RenumberStep", 10.0, "#####0", "10"},
        NumberCase{"Feed", 6.1115f, "###0.0#", "6.11"},
        NumberCase{"MetricFeed", 0.5f, "###0.0##", "0.5"},
        NumberCase{"TeethPerInch", 16.0f, "###0.0", "16.0"},
        NumberCase{"RecipPitch", 1.0f / 16.0f, "###0.0#######", "0.0625"},
        NumberCase{"RecipTpi", 1.0f / 0.0625f, "###0.0####", "16.0"},
        NumberCase{"StepFieldSevenPlaces", 2.0f / 3.0f, "###0.0######", "0.6666667"},
        NumberCase{"GageHeight", 1.23456f, "0000.0000", "0001.2346"},
        NumberCase{"GageDigits", 1.2345, "000.0000", "001.2345"},
        NumberCase{"GageWholeInch", 1.25, "000.#", "001.3"},
        NumberCase{"GageField", 0.75f, "###0.0000", "0.7500"},
        NumberCase{"PolarBox", 30.0f, "0.0####", "30.0"},
        NumberCase{"DayNumber", 43525.0, "#####", "43525"},
        NumberCase{"DayNumberZero", 0.0, "#####", ""}, NumberCase{"SpeedOverride", 5.0, "00", "05"},
        NumberCase{"NegativeOverride", -50.0, "00", "-50"},
        // Thread cycle words.
        NumberCase{"ThreadSpringPasses", 0.0, "00", "00"},
        NumberCase{"ThreadInfeedAngle", 29.0f, "##", "29"},
        NumberCase{"ThreadZeroAngle", 0.0, "##", ""},
        NumberCase{"ThreadMinPassDepth", static_cast<float>(0.001f * 10000), "####", "10"},
        NumberCase{"ThreadFirstPassDepth", static_cast<float>(0.012f * 10000), "####", "120"},
        NumberCase{"ThreadSpringPassesHash", 0.0, "###", ""},
        NumberCase{"ThreadEndDiameter", 0.9234f, "###.0###", ".9234"},
        NumberCase{"ThreadClearance", 1.2f, "###.0###", "1.2"},
        NumberCase{"ThreadApproachZ", 0.1f, "###.0###", ".1"},
        NumberCase{"ThreadEndZ", -1.25f, "###.0###", "-1.25"},
        NumberCase{"ThreadTaper", -0.0405f, "###.0###", "-.0405"},
        NumberCase{"ThreadWhole", 1.0f, "###.0###", "1.0"},
        NumberCase{"ThreadPitch", 0.0625f, "###.0####", ".0625"}),
    CaseName);

// The four number words of an NC control, built for L digits before and R
// after the point; formats other than 1 then drop the point.
std::string WordPattern(int format, int left, int right) {
  // A count below zero would turn into a huge size, so formats 1 and 2 need left to be at least 1,
  // and format 1 needs the same of right.
  auto rep = [](int n, char c) { return std::string(static_cast<std::size_t>(n), c); };
  switch (format) {
    // One digit is sure on each side of the point, so zero becomes 0.0.
    case 1: return rep(left - 1, '#') + "0.0" + rep(right - 1, '#');
    // The leading zeros fix where the point was, so it can be dropped: with left = 3, 1.5 becomes
    // 001.5 and then 0015, whose first three digits are the integer part.
    case 2: return rep(left - 1, '0') + "0." + rep(right, '#');
    // Here the count runs from the right: with right = 4, 1.5 becomes 1.5000 and then 15000, whose
    // last four digits are the decimals.
    case 3: return rep(left, '#') + "." + rep(right, '0');
    case 4: return rep(left, '0') + "." + rep(right, '0');
    default: return "";
  }
}

std::string WithoutPoint(std::string text) {
  const auto point = text.find('.');
  // Text with no point passes through unchanged; erasing at npos would throw std::out_of_range.
  if (point != std::string::npos) text.erase(point, 1);
  return text;
}

struct WordCase {
  float value;
  int right;
  const char* formatted[4];  // formats 1 to 4, point kept
  const char* word[4];       // the point removed from formats 2 to 4
};

class NcWordTest : public ::testing::TestWithParam<WordCase> {};

TEST_P(NcWordTest, FourFormats) {
  const WordCase& c = GetParam();
  for (int format = 1; format <= 4; ++format) {
    // Three digits before the point are fixed for all rows, so 1234.5 is the row that shows a
    // longer integer part being written in full.
    const std::string pattern = WordPattern(format, 3, c.right);
    const std::string text = FormatNumber(c.value, pattern);
    EXPECT_EQ(text, c.formatted[format - 1]) << "format " << format << " \"" << pattern << "\"";
    EXPECT_EQ(format == 1 ? text : WithoutPoint(text), c.word[format - 1]) << "format " << format;
  }
}

// No name function is given, so GoogleTest numbers these rows by position, and a row added in the
// middle shifts the names after it. For -0.25 with four decimals, format 3 builds ###.0000, gives
// -.2500, and loses the point to become -2500. With right = 1 the optional decimals of format 1
// vanish and its picture is ##0.0, so 2.25 rounds to 2.3.
INSTANTIATE_TEST_SUITE_P(
    Words, NcWordTest,
    ::testing::Values(
        WordCase{
            1.5f, 4, {"1.5", "001.5", "1.5000", "001.5000"}, {"1.5", "0015", "15000", "0015000"}},
        WordCase{-0.25f,
                 4,
                 {"-0.25", "-000.25", "-.2500", "-000.2500"},
                 {"-0.25", "-00025", "-2500", "-0002500"}},
        WordCase{10.0f,
                 4,
                 {"10.0", "010.", "10.0000", "010.0000"},
                 {"10.0", "010", "100000", "0100000"}},
        WordCase{1234.5f,
                 4,
                 {"1234.5", "1234.5", "1234.5000", "1234.5000"},
                 {"1234.5", "12345", "12345000", "12345000"}},
        WordCase{0.0f, 4, {"0.0", "000.", ".0000", "000.0000"}, {"0.0", "000", "0000", "0000000"}},
        WordCase{2.25f, 1, {"2.3", "002.3", "2.3", "002.3"}, {"2.3", "0023", "23", "0023"}},
        // Feed words with two feed digits.
        WordCase{5.0f, 2, {"5.0", "005.", "5.00", "005.00"}, {"5.0", "005", "500", "00500"}}));

TEST(NcWordTest, PatternsForThreeAndFour) {
  EXPECT_EQ(WordPattern(1, 3, 4), "##0.0###");
  EXPECT_EQ(WordPattern(2, 3, 4), "000.####");
  EXPECT_EQ(WordPattern(3, 3, 4), "###.0000");
  EXPECT_EQ(WordPattern(4, 3, 4), "000.0000");
  EXPECT_EQ(WordPattern(1, 3, 2), "##0.0#");
  EXPECT_EQ(WordPattern(2, 3, 2), "000.##");
  EXPECT_EQ(WordPattern(3, 3, 2), "###.00");
  EXPECT_EQ(WordPattern(4, 3, 2), "000.00");
}

// With left = 1 the run of # is empty and the picture starts at the 0.
TEST(NcWordTest, SingleLeftDigit) { EXPECT_EQ(FormatNumber(0.5f, WordPattern(1, 1, 4)), "0.5"); }

TEST(NumberTest, ArcEndAngleOfQuarterCircle) {
  // The end angle is kept in single precision in radians and turned into
  // degrees in single precision before it is written.
  const float radians = 1.5707964f;
  // The product is computed in double, because the factor is one, and gives about 90.0000024996.
  // Floats near 90 are about 0.0000076 apart, so the cast lands on exactly 90. Without it the
  // eight decimals of the picture would show 90.0000025.
  const float degrees = static_cast<float>(radians * 57.29577951);
  EXPECT_EQ(FormatNumber(degrees, "###0.0#######"), "90.0");
  EXPECT_EQ(FormatNumber(0.0f * 57.29577951, "###0.0#######"), "0.0");
}

// Reference: the exact decimal expansion of the double (to_chars with a
// precision large enough to be exact), rounded half away from zero by hand.
std::string Reference(double v, int places) {
  // Large enough for any finite double: 309 digits before the point, the point itself and 1100
  // decimals make 1410 characters.
  std::string buf(1500, '\0');
  // No double needs more than 1074 decimals, so 1100 loses nothing and to_chars has nothing to
  // round. The sign is taken off here and put back at the end.
  auto r = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(v),
                         std::chars_format::fixed, 1100);
  buf.resize(static_cast<std::size_t>(r.ptr - buf.data()));
  const std::size_t point = buf.find('.');
  // Integer part and kept decimals are joined into one digit string so that a carry can run across
  // the point. For 9.96 at one place this is 99, and the first dropped digit is 6.
  std::string digits = buf.substr(0, point) + buf.substr(point + 1, places);
  // The digits are exact, so the first dropped one decides: 5 or more means at least half, and a
  // tie grows in magnitude.
  const bool up = buf[point + 1 + places] >= '5';
  if (up) {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) {
      // Every digit was a nine, so the number gains a place: 99 became 00 and is now 100, which
      // splits into 10 and 0.
      digits.insert(0, 1, '1');
    } else {
      ++digits[i - 1];
    }
  }
  // Counted from the right, since the carry may have made the integer part longer.
  std::string integer = digits.substr(0, digits.size() - places);
  // When all digits are zero, find_first_not_of returns npos and the minimum leaves the last 0
  // standing, so a value below one still starts with 0.
  integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size() - 1));
  std::string text = integer;
  if (places > 0) text += "." + digits.substr(digits.size() - places);
  // A result made of zeros and a point takes no minus, as FormatNumber does for -0.00001 at one
  // place.
  const bool zero = text.find_first_not_of("0.") == std::string::npos;
  return (v < 0 && !zero ? "-" : "") + text;
}

TEST(NumberTest, AgreesWithExactExpansion) {
  // The fixed seed lets a failure be reproduced with the same standard library.
  std::mt19937_64 rng(20180101);
  std::uniform_real_distribution<double> mantissa(0.5, 1.0);
  std::uniform_int_distribution<int> exponent(-40, 70);
  std::uniform_int_distribution<int> decimals(0, 22);
  std::vector<double> values;
  for (int i = 0; i < 3000; ++i) {
    // Magnitudes run from 2^-41 to just under 2^70, which goes past the range of a 64-bit integer.
    double v = std::ldexp(mantissa(rng), exponent(rng));
    if (i % 2) v = -v;
    if (i % 3 == 0) v = static_cast<float>(v);
    values.push_back(v);
  }
  // Exact ties at several places, and values next to them.
  for (int k = 1; k <= 24; ++k) {
    // 3 / 2^k has exactly k decimals and the last is 5, so it is a tie at k - 1 places: k = 2
    // gives 0.75, which becomes 0.8 at one place. Its neighbours differ by one step of the double
    // and are no ties, so the one just below must give 0.7. The sum with 1000 is still exact and
    // stays a tie.
    const double tie = std::ldexp(3.0, -k);
    values.insert(values.end(), {tie, -tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1.0),
                                 1000.0 + tie, 0.0});
  }
  for (const double v : values) {
    // Goes through 0 to 12 places one by one, then 17 and 22.
    for (int places = 0; places <= 22; places += (places < 12 ? 1 : 5)) {
      // No point is added for zero places, because a point in the picture stays in the text even
      // with no decimals after it.
      const std::string pattern = "0" + (places ? "." + std::string(places, '0') : "");
      ASSERT_EQ(FormatNumber(v, pattern), Reference(v, places)) << v << " " << pattern;
    }
    // A random count also reaches the places that the steps of five skip, such as 14 or 20.
    const int places = decimals(rng);
    const std::string pattern = "0" + (places ? "." + std::string(places, '0') : "");
    ASSERT_EQ(FormatNumber(v, pattern), Reference(v, places)) << v << " " << pattern;
  }
}

// --- Dates -----------------------------------------------------------------

struct DateCase {
  const char* name;
  DateTime when;
  const char* pattern;
  const char* expected;
};

// Has to sit beside DateCase for the same lookup as the NumberCase printer.
void PrintTo(const DateCase& c, std::ostream* os) { *os << c.name << ": \"" << c.pattern << "\""; }

class DateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateTest, Formats) {
  const DateCase& c = GetParam();
  EXPECT_EQ(FormatDate(c.when, c.pattern), c.expected) << c.pattern;
}

std::string DateName(const ::testing::TestParamInfo<DateCase>& info) { return info.param.name; }

constexpr DateTime kFirstOfMarch{2019, 3, 1, 0, 0, 0};     // a Friday
// Minute and second are single digits, which shows the padding of mm and ss, and hour 13 tells the
// 12-hour forms from the 24-hour ones.
constexpr DateTime kChristmasEve{2000, 12, 24, 13, 5, 9};  // a Sunday

// The letters mm mean the month unless they follow an hour or come before seconds, when they mean
// minutes; an am/pm marker in between does not break the link. In yyyy-mm-dd hh:mm:ss Christmas
// Eve gives 12 for the first mm and 05 for the second. A marker switches the h before it to the
// 12-hour clock, and its own case decides between pm and PM. A month of 13 is not rejected: the
// names come out empty and the number as 13.
INSTANTIATE_TEST_SUITE_P(
    Patterns, DateTest,
    ::testing::Values(
        DateCase{"MonthDayYear", kFirstOfMarch, "mm-dd-yy", "03-01-19"},
        DateCase{"MonthDayYearTwoDigitsEach", kChristmasEve, "mm-dd-yy", "12-24-00"},
        DateCase{"SlashDate", kFirstOfMarch, "mm/dd/yy", "03/01/19"},
        DateCase{"ShortNumbersFullYear", kFirstOfMarch, "M/d/yyyy", "3/1/2019"},
        DateCase{"ShortNumbersTwoDigitValues", kChristmasEve, "M/d/yyyy", "12/24/2000"},
        DateCase{"WeekdayAbbreviated", kFirstOfMarch, "ddd", "Fri"},
        DateCase{"WeekdayFull", kChristmasEve, "dddd", "Sunday"},
        DateCase{"DayHeading", kFirstOfMarch, "dddd, mmmm dd", "Friday, March 01"},
        DateCase{"MonthHeading", kFirstOfMarch, "mmmm yyyy", "March 2019"},
        DateCase{"MonthAbbreviated", kChristmasEve, "mmm", "Dec"},
        DateCase{"LettersIgnoreCase", kFirstOfMarch, "DD-MMM-YYYY", "01-Mar-2019"},
        DateCase{"ShortYearOfCentury", DateTime{1905, 1, 2}, "yy", "05"},
        DateCase{"MorningSlot", DateTime{2019, 3, 1, 7, 0, 0}, "hh:mm am/pm", "07:00 am"},
        DateCase{"AfternoonSlot", DateTime{2019, 3, 1, 13, 30, 0}, "hh:mm am/pm", "01:30 pm"},
        DateCase{"Noon", DateTime{2019, 3, 1, 12, 0, 0}, "hh:mm am/pm", "12:00 pm"},
        DateCase{"Midnight", DateTime{2019, 3, 1, 0, 0, 0}, "hh:mm am/pm", "12:00 am"},
        DateCase{"LastSlot", DateTime{2019, 3, 1, 17, 0, 0}, "hh:mm am/pm", "05:00 pm"},
        DateCase{"UpperMarker", kChristmasEve, "h:mm AM/PM", "1:05 PM"},
        DateCase{"ShortMarker", kChristmasEve, "h:mma/p", "1:05p"},
        DateCase{"ShortUpperMarkerMorning", DateTime{2019, 3, 1, 9, 0, 0}, "hA/P", "9A"},
        DateCase{"TwentyFourHours", kChristmasEve, "hh:mm", "13:05"},
        DateCase{"TwentyFourHoursMidnight", kFirstOfMarch, "h:nn", "0:00"},
        DateCase{"MinutesWithN", kChristmasEve, "hh:nn", "13:05"},
        DateCase{"MinutesBeforeSeconds", kChristmasEve, "mm:ss", "05:09"},
        DateCase{"MonthAndMinutesInOne", kChristmasEve, "yyyy-mm-dd hh:mm:ss",
                 "2000-12-24 13:05:09"},
        DateCase{"MinutesAcrossMarker", kChristmasEve, "h am/pm mm", "1 pm 05"},
        DateCase{"SingleDigitFields", DateTime{2019, 3, 1, 4, 5, 6}, "d m h:n:s", "1 3 4:5:6"},
        DateCase{"EscapedLetters", kFirstOfMarch, "\\d\\a\\y d", "day 1"},
        DateCase{"PlainLiterals", kFirstOfMarch, "[d] Q", "[1] Q"},
        DateCase{"LeapDay", DateTime{2000, 2, 29}, "dddd", "Tuesday"},
        DateCase{"DayZeroOfSerials", DateTime{1899, 12, 30}, "ddd", "Sat"},
        DateCase{"NineteenHundred", DateTime{1900, 1, 1}, "dddd mmmm", "Monday January"},
        DateCase{"MonthOutOfRangeHasNoName", DateTime{2019, 13, 1}, "mmmm|ddd|mm", "||13"}),
    DateName);

// General Date leaves out a part that is zero: at midnight it writes just the date, and on day
// zero, 30 December 1899, just the time. Case does not matter in a name, as medium time shows.
INSTANTIATE_TEST_SUITE_P(
    NamedForms, DateTest,
    ::testing::Values(
        DateCase{"LongDate", kFirstOfMarch, "Long Date", "Friday, March 01, 2019"},
        DateCase{"MediumDate", kFirstOfMarch, "Medium Date", "01-Mar-19"},
        DateCase{"ShortDate", kChristmasEve, "Short Date", "12/24/2000"},
        DateCase{"MediumTimeMidnight", kFirstOfMarch, "Medium Time", "12:00 AM"},
        DateCase{"MediumTimeMorning", DateTime{2019, 3, 1, 7, 0, 0}, "medium time", "07:00 AM"},
        DateCase{"LongTime", kChristmasEve, "Long Time", "1:05:09 PM"},
        DateCase{"ShortTime", kChristmasEve, "Short Time", "13:05"},
        DateCase{"GeneralDateAndTime", kChristmasEve, "General Date", "12/24/2000 1:05:09 PM"},
        DateCase{"GeneralDateOnly", kFirstOfMarch, "General Date", "3/1/2019"},
        DateCase{"GeneralTimeOnly", DateTime{1899, 12, 30, 7, 30, 0}, "General Date",
                 "7:30:00 AM"}),
    DateName);

TEST(DateTest, WeekdayNamesOfAWeek) {
  const char* expected[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  // 3 March 2019 is a Sunday, two days after the Friday above, so i runs through to Saturday the
  // 9th.
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(FormatDate(DateTime{2019, 3, 3 + i}, "ddd"), expected[i]) << i;
  }
}

}  // namespace
}  // namespace qbx::format
