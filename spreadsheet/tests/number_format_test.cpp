// Number formats: parsing, rounding and rendering.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>
#include <vector>

#include "spreadsheet/core/number_format.h"
#include "spreadsheet/core/serial_date.h"

namespace qbx::spreadsheet {
namespace {

// Parses number format codes, renders values through them and compares the exact text. R does both
// steps for the tables and turns a refused code into a "<bad: ...>" text, so that the refusal
// shows up as an ordinary mismatch. Tests that need colours, other value types or many values per
// code keep the parsed format and call Render themselves. The last test changes the locale of the
// whole process and must restore it.
std::string R(const char* code, double v) {
  std::string err;
  auto f = NumberFormat::Parse(code, &err);
  if (!f) return "<bad: " + err + ">";
  return f->Render(Value::Num(v)).text;
}

// The shown text is compared exactly, blanks included: "# ?/?" renders 3 with four trailing
// blanks, which keep the place of the missing fraction.
struct Case { const char* code; double value; const char* shown; };

TEST(NumberFormat, RendersEveryFeature) {
  const Case cases[] = {
      // rounding: 15 significant digits, then half away from zero
      {"0.00", 2.345, "2.35"}, {"0.00", 1.005, "1.01"}, {"0", -2.5, "-3"}, {"0", 2.5, "3"}, {"0", 0.4, "0"},
      {"0.0", -0.04, "0.0"}, {"0.00", 2.675, "2.68"}, {"#,##0.00", 1234567.891, "1,234,567.89"},
      {"#,##0", 999.5, "1,000"}, {"#,##0", 0, "0"}, {"#", 0, ""}, {"#.##", 0.5, ".5"}, {"0.0#", 1, "1.0"},
      {"0.0#", 1.25, "1.25"}, {"??.??", 1.5, " 1.5 "}, {"000", 7, "007"}, {"00-00", 123456, "1234-56"},
      {"#,##0.00_);(#,##0.00)", 1234.5, "1,234.50 "}, {"#,##0.00_);(#,##0.00)", -1234.5, "(1,234.50)"},
      {"$#,##0.00_);($#,##0.00)", -0.005, "($0.01)"}, {"0.00;-0.00;\"zero\"", 0, "zero"},
      {"0%", 0.125, "13%"}, {"0.0%", -0.5, "-50.0%"}, {"0.00E+00", 12345, "1.23E+04"}, {"0.00E+00", 0.000123, "1.23E-04"},
      {"0.00E+00", 0, "0.00E+00"}, {"#E+0", 0, "0E+0"}, {"0.0E-0", 12345, "1.2E4"}, {"##0.0E+0", 12345, "12.3E+3"}, {"0.00e+00", 9.999e9, "1.00e+10"},
      {"#,##0,", 1234567, "1,235"}, {"0.0,,", 1234567, "1.2"}, {"\\$0", 5, "$5"}, {"0\" kg\"", 5, "5 kg"},
      {"0*-", 5, "5"}, {"_(0_)", 5, " 5 "}, {"[Red]0.0", -1.25, "-1.3"}, {"[>100]\"big\";[<0]\"neg\";0", 150, "big"},
      {"[>100]\"big\";[<0]\"neg\";0", -5, "neg"}, {"[>100]\"big\";[<0]\"neg\";0", 50, "50"},
      {"# ?/?", 0.5, " 1/2"}, {"# ?/?", 3.75, "3 3/4"}, {"# ?\?/?\?", 3.14159, "3 14/99"}, {"# ?/8", 1.3, "1 2/8"},
      {"# ?/?", 3, "3    "}, {"?/?", 1.5, "3/2"}, {"# ?/?", -2.5, "-2 1/2"},
      {"General", 0.1, "0.1"}, {"General", 1234567.891, "1234567.891"}, {"General", 123456789012.0, "1.23457E+11"},
      {"General", 1e-10, "1E-10"}, {"General", 0.0000123456789, "1.23457E-05"}, {"General", -1.0 / 3, "-0.333333333"},
      {"General", 1.0 / 3, "0.333333333"}, {"General", 12345678901.0, "12345678901"}, {"General", 0.000001, "0.000001"},
      {"General", 1e15, "1E+15"}, {"General", 99999999999.5, "1E+11"},
      // dates and times: serial days from 30 December 1899
      {"yyyy-mm-dd", 61, "1900-03-01"}, {"d/m/yy", 45351, "29/2/24"}, {"ddd dddd", 45351, "Thu Thursday"},
      {"mmm mmmm mmmmm", 45351, "Feb February F"}, {"h:mm AM/PM", 0.75, "6:00 PM"}, {"hh:mm:ss", 0.5 + 1.0 / 86400, "12:00:01"},
      {"h:mm:ss.00", 1.5 / 86400, "0:00:01.50"}, {"[h]:mm", 1.5, "36:00"}, {"mm:ss", 0.5 / 1440, "00:30"},
      {"h A/P", 0.25, "6 A"}, {"0%", 1e307, "########"}, {"0.0E+0%", 1e307, "########"}, {"d-mmm-yy h:mm", 45351.9999999, "1-Mar-24 0:00"}, {"yyyy", -1, "########"},
  };
  for (const auto& c : cases) EXPECT_EQ(R(c.code, c.value), c.shown) << c.code << " with " << c.value;
}

// Every exponent code over values that round up into a new digit, inside an
// engineering group and across groups: the shown mantissa times ten to the
// shown exponent lies within half a unit of the last shown place, the
// mantissa keeps to its group, and the text holds no control byte.
TEST(NumberFormat, ExponentCodesRoundIntoTheRightGroup) {
  // places counts the digit places before the point and decimals those after it. grouped marks the
  // codes that begin with #, whose exponent moves in steps of places: "##0.0E+0" has 3 places and
  // exponents such as -3, 0 and 3.
  struct Code { const char* code; int places; bool grouped; int decimals; };
  const Code codes[] = {
      {"##0.0E+0", 3, true, 1}, {"##0E+0", 3, true, 0}, {"###.0E+0", 3, true, 1}, {"##0.00E+00", 3, true, 2},
      {"#0.0E+0", 2, true, 1}, {"####0.0E+0", 5, true, 1}, {"#?0.0E+0", 3, true, 1}, {"#00.000E-0", 3, true, 3},
      {"##0.0e+0", 3, true, 1}, {"0.0E+0", 1, false, 1}, {"00.0E+0", 2, false, 1}, {"?0.00E+00", 2, false, 2},
      {"0E+0", 1, false, 0}, {"000.0E-00", 3, false, 1},
  };
  std::vector<double> values;
  // Mantissas such as 9.96 and 99.96 round up into a further digit at one decimal, while 99.94
  // stays just below. Taken through 28 powers of ten, they meet each position inside a group.
  for (int e = -12; e <= 15; ++e)
    for (double m : {1.0, 1.5, 3.14159, 9.96, 9.9996, 99.94, 99.96, 999.96, 999.9996})
      for (double sign : {1.0, -1.0}) values.push_back(sign * m * std::pow(10.0, e));
  for (const Code& c : codes) {
    auto f = NumberFormat::Parse(c.code);
    ASSERT_TRUE(f) << c.code;
    for (double v : values) {
      const std::string text = f->Render(Value::Num(v)).text;
      SCOPED_TRACE(std::string(c.code) + " with " + std::to_string(v) + ": \"" + text + "\"");
      for (char ch : text) ASSERT_GE(static_cast<unsigned char>(ch), 0x20u) << "a control byte";
      const size_t e = text.find_first_of("Ee");
      ASSERT_NE(e, std::string::npos);
      std::string mantissa;
      // A ? place without a digit is shown as a blank, which may stand before the number and is
      // dropped here.
      for (char ch : text.substr(0, e)) if (ch != ' ') mantissa += ch;
      ASSERT_EQ(!mantissa.empty() && mantissa[0] == '-', v < 0) << "the sign";
      if (v < 0) mantissa.erase(0, 1);
      // std::stod stops quietly at the first character it cannot read, so stray characters have to
      // be ruled out first.
      ASSERT_EQ(mantissa.find_first_not_of("0123456789."), std::string::npos);
      const double m = std::stod(mantissa);
      const int exponent = std::stoi(text.substr(e + 1));
      const double shown = m * std::pow(10.0, exponent);
      // The last shown place is worth 10^(exponent - decimals). For 99.96 shown as 100.0E+0 half
      // of that is 0.05, and the error is 0.04. The small factor below allows for floating-point
      // error at exact ties.
      const double halfUnit = 0.5 * std::pow(10.0, exponent - c.decimals);
      EXPECT_LE(std::fabs(shown - std::fabs(v)), halfUnit * (1 + 1e-9)) << "the value";
      EXPECT_LT(m, std::pow(10.0, c.places)) << "the mantissa overflows its group";
      if (c.grouped) {
        EXPECT_GE(m, 1.0);
        // In C++ the remainder of a negative number is negative or zero: -4 % 3 is -1. Adding
        // places and taking the remainder again gives 2, so the result always lies in 0 to places
        // - 1.
        EXPECT_EQ(((exponent % c.places) + c.places) % c.places, 0) << "the exponent is not a multiple of the group";
      } else {
        // Without grouping the mantissa fills all its places, so "00.0E+0" never shows less than
        // 10.
        EXPECT_GE(m, std::pow(10.0, c.places - 1));
      }
    }
  }
}

TEST(NumberFormat, EngineeringCarryStaysInItsGroup) {
  // In a group of three, 99.96 rounds to 100.0 and keeps its exponent, while 999.96 would become
  // 1000.0 and moves on to 1.0E+3. In a group of two, 99.96 already moves on to 1.0E+2.
  const Case cases[] = {
      {"##0.0E+0", 99.96, "100.0E+0"}, {"##0.0E+0", -99.96, "-100.0E+0"}, {"##0.0E+0", 99.94, "99.9E+0"},
      {"##0.0E+0", 0.09996, "100.0E-3"}, {"##0.0E+0", 1234.5, "1.2E+3"}, {"##0E+0", 99.94, "100E+0"},
      {"##0.0E+0", 999.96, "1.0E+3"}, {"#0.0E+0", 99.96, "1.0E+2"}, {"00.0E+0", 99.96, "10.0E+1"},
  };
  for (const auto& c : cases) EXPECT_EQ(R(c.code, c.value), c.shown) << c.code << " with " << c.value;
}

TEST(NumberFormat, ShiftDecimalExamplesRender) {
  // These codes also appear as results in the ShiftDecimal table of procedures_test.cpp, so this
  // shows that what the decimal shift writes can be parsed and rendered.
  const Case cases[] = {
      {"0.000", 1.23456, "1.235"}, {"0.0", 1.25, "1.3"}, {"#,##0.0", 1234.56, "1,234.6"},
      {"#,##0.000_);(#,##0.000)", -1.2345, "(1.235)"}, {"0.000E+00", 123456, "1.235E+05"}, {"0.0%", 0.1234, "12.3%"},
      {"[Red]0.00", 3.14159, "3.14"},
  };
  for (const auto& c : cases) EXPECT_EQ(R(c.code, c.value), c.shown) << c.code;
}

TEST(NumberFormat, ColoursAndTextSections) {
  // The four sections serve positive numbers, negative numbers, zero and text, in that order.
  auto f = NumberFormat::Parse("[Blue]0;[Red]-0;[Color15]0;[Green]\"<\"@\">\"");
  ASSERT_TRUE(f);
  auto neg = f->Render(Value::Num(-2));
  // The one minus sign comes from the code: a negative section gets the number without its sign,
  // or this would read "--2".
  EXPECT_EQ(neg.text, "-2");
  EXPECT_TRUE(neg.hasColor);
  // Colours keep red in the lowest byte, so this value is red and not blue.
  EXPECT_EQ(neg.color, 0x0000FFu);
  auto zero = f->Render(Value::Num(0));
  EXPECT_EQ(zero.colorIndex, 15);
  auto text = f->Render(Value::Str("ab"));
  EXPECT_EQ(text.text, "<ab>");
  EXPECT_EQ(text.color, 0x00FF00u);
  // Without a text section, text passes through unchanged; logicals and errors likewise show their
  // own names instead of a number.
  EXPECT_EQ(NumberFormat::Parse("0.00")->Render(Value::Str("x")).text, "x");
  EXPECT_EQ(NumberFormat::Parse("0.00")->Render(Value::Bool(true)).text, "TRUE");
  EXPECT_EQ(NumberFormat::Parse("0.00")->Render(Value::Err(ErrorValue::NA)).text, "#N/A");
  EXPECT_EQ(NumberFormat::Parse("0.00")->Render(Value()).text, "");
}

TEST(NumberFormat, InvalidCodesAreRefusedWithAText) {
  // A code is refused for a fifth section, an escape, _ or * with no character after it, date and
  // number places in one section, unquoted letters, and colour numbers 0 and 57.
  const char* bad[] = {"", "0;0;0;@;0", "\"open", "[Red", "[Purple]0", "[Color57]0", "0 kg", "0\\", "0_", "0*",
                       "yyyy 0.00", "@ 0", "0.00E+", "[>x]0", "[Color0]0"};
  for (const char* code : bad) {
    // Made anew for each code, so a message from an earlier code cannot hide a missing one.
    std::string err;
    EXPECT_EQ(NumberFormat::Parse(code, &err), nullptr) << code;
    EXPECT_FALSE(err.empty()) << code;
  }
}

TEST(NumberFormat, IgnoresTheProcessLocale) {
  const char* old = std::setlocale(LC_ALL, nullptr);
  // Copied because a later setlocale call may overwrite the string it returned.
  std::string saved = old ? old : "C";
  // German swaps the point and the comma, so any use of the locale would show. A failed setlocale
  // changes nothing, so skipping needs no restore.
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  EXPECT_EQ(R("#,##0.00", 1234.5), "1,234.50");
  EXPECT_EQ(R("General", 0.25), "0.25");
  std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace qbx::spreadsheet
