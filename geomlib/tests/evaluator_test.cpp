#include "geomlib/core/evaluator.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "geomlib/core/library_state.h"

namespace qbx::geomlib {
namespace {

// One evaluation: text, expected value, code and position. A tolerance of 0
// asks for the exact single-precision value; otherwise it is relative.
struct Case {
  std::string_view text;
  float value;
  int32_t error;
  int32_t position;
  float tolerance = 0;
};

std::ostream& operator<<(std::ostream& os, const Case& c) {
  return os << '"' << std::string(c.text) << '"';
}

void ExpectCase(const Case& c) {
  int32_t error = -1;
  int32_t position = -1;
  const float value = EvaluateExpression(c.text, error, position);
  EXPECT_EQ(error, c.error) << c;
  EXPECT_EQ(position, c.position) << c;
  if (c.tolerance == 0) {
    EXPECT_EQ(value, c.value) << c;
  } else {
    EXPECT_NEAR(value, c.value, std::fabs(c.value) * c.tolerance) << c;
  }
}

void ExpectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) ExpectCase(c);
}

constexpr float kRel = 2e-7f;  // about one unit in the last place

TEST(EvaluatorTest, OperatorsAndPrecedence) {
  ExpectCases({
      {"2+3*4", 14, 0, 0},
      {"2*3+4", 10, 0, 0},
      {"10-4-3", 3, 0, 0},     // left-associative
      {"64/4/2", 8, 0, 0},     // left-associative
      {"2^3^2", 64, 0, 0},     // left-associative power
      {"-2^2", -4, 0, 0},      // the sign belongs to the sum
      {"+5", 5, 0, 0},
      {"2^-2", 0.25f, 0, 0},
      {"3*-2", -6, 0, 0},
      {"--2", 2, 0, 0},        // sum sign, then unary minus
      {"(-2)^3", -8, 0, 0},
      {"(-2)^2", 4, 0, 0},
      {"2^0.5", 1.41421354f, 0, 0},
      {"1.25+3/64", 1.296875f, 0, 0},
      {"(1.5-.0625)/2", 0.71875f, 0, 0},
      {"  1 +  2  ", 3, 0, 0},
      {"1 2", 12, 0, 0},       // blanks separate nothing
      {"1 . 5", 1.5f, 0, 0},
      {"1.1*1.1", 1.21000004f, 0, 0},  // rounded to single after the product
  });
}

TEST(EvaluatorTest, Numbers) {
  ExpectCases({
      {".5", 0.5f, 0, 0},
      {"5.", 5, 0, 0},
      {"1E3", 1000, 0, 0},
      {"1.5E-2", 0.015f, 0, 0},
      {"2E+2", 200, 0, 0},
      {"1E 2", 100, 0, 0},
      {"1.E2", 100, 0, 0},
      {"0.1", 0.1f, 0, 0},
      {"3.4028235E38", 3.40282347e38f, 0, 0},  // the largest single
      {"3.4028236E38", 0, 7, 12},               // rounds beyond it
      {"123456789012345678901234567890", 1.23456789e29f, 0, 0},
      {"1E-50", 0, 0, 0},       // underflows to 0 without error
      {"1E-99999", 0, 0, 0},
      {"1E", 0, 4, 2},          // exponent missing at the end
      {"1E+", 0, 4, 2},         // marks the E the conversion could not take
      {"1E*2", 0, 4, 3},
      {".5E-", 0, 4, 3},
      {"1E39", 0, 7, 4},        // beyond the single range: too large
      {"1E99999", 0, 7, 7},
  });
}

TEST(EvaluatorTest, ImplicitMultiplication) {
  ExpectCases({
      {"2(3)", 6, 0, 0},
      {"2PI", 6.28318548f, 0, 0},
      {"(1)(2)", 2, 0, 0},
      {"(2)3", 6, 0, 0},
      {"3(4+1)", 15, 0, 0},
      {"3 SIN 0", 0, 0, 0},
      {"2 SIN(90*DR)", 2, 0, 0},
      {"2EXP(0)", 2, 0, 0},
      {"2EXP(1)", 5.43656349f, 0, 0},
      {"2(3)(4)", 24, 0, 0},
      {"2.5.5", 1.25f, 0, 0},   // ".5" starts a new operand
      {"12FT", 144, 0, 0},
      {"(2)3^2", 18, 0, 0},
      {"2 E XP(1)", 0, 5, 3},   // a blank breaks the name
  });
}

TEST(EvaluatorTest, Brackets) {
  ExpectCases({
      {"(2]", 2, 0, 0},         // any closer ends any opener
      {"{[(1+2)]}*2", 6, 0, 0},
      {"(2", 0, 3, 3},
      {"(", 0, 3, 2},
      {"1(", 0, 3, 3},
      {"(1+)", 0, 3, 4},
      {"2)", 0, 2, 2},          // text left over
      {")", 0, 2, 1},
  });
}

TEST(EvaluatorTest, SyntaxErrorsAndPositions) {
  ExpectCases({
      {"", 0, 2, 1},
      {"    ", 0, 2, 5},
      {"1+", 0, 2, 3},
      {"2**3", 0, 2, 4},
      {"3*+2", 0, 2, 4},        // "+" only at the start of a sum
      {"---2", 0, 2, 4},
      {"SIN -1", 0, 2, 6},      // an argument is a factor
      {"3!!", 0, 2, 3},         // one "!" per operand
      {"PI!", 0, 2, 3},         // constants take no "!"
      {"X", 0, 5, 1},
      {"SQ", 0, 5, 1},
      {"SQRTX", 0, 5, 5},
      {"2,5", 0, 1, 2},
      {"1..2", 0, 1, 5},        // parses, then refused for ".."
      {"1#2", 0, 1, 2},
      {"sin(1)", 0, 1, 1},      // lower case is illegal here
      {std::string_view("1\0" "2", 3), 0, 1, 2},
      {"2\xC4", 0, 1, 2},
      {"1\r+2", 1, 0, 0},       // carriage return is the end mark
  });
}

TEST(EvaluatorTest, Functions) {
  ExpectCases({
      {"PI", 3.1415927f, 0, 0},
      {"ABS(-2.5)", 2.5f, 0, 0},
      {"SQRT(2)", 1.41421354f, 0, 0},
      {"SQRT 4", 2, 0, 0},
      {"SQR(3)", 9, 0, 0},
      {"LN(10)", 2.30258512f, 0, 0},
      {"LN(1)", 0, 0, 0},
      {"LOG(1000)", 3, 0, 0},
      {"EXP(1)", 2.71828175f, 0, 0},
      {"FACT(5)", 120, 0, 0},
      {"FACT(0)", 1, 0, 0},
      {"SINH(1)", 1.17520118f, 0, 0, kRel},
      {"COSH(1)", 1.54308069f, 0, 0, kRel},
      {"TANH(1)", 0.761594176f, 0, 0, kRel},
      {"SECH(0)", 1, 0, 0},
      {"CSCH(1)", 0.850918114f, 0, 0, kRel},
      {"COTH(1)", 1.31303525f, 0, 0, kRel},
      {"RD", 57.29578f, 0, 0},
      {"DR", 0.01745329f, 0, 0},
      {"FT", 12, 0, 0},
      {"INT(2.7)", 2, 0, 0},
      {"INT(-2.7)", -2, 0, 0},  // toward zero
      {"SIN(1)", 0.841470957f, 0, 0, kRel},
      {"COS(0)", 1, 0, 0},
      {"TAN(1)", 1.55740774f, 0, 0, kRel},
      {"SEC(0)", 1, 0, 0},
      {"CSC(1)", 1.18839514f, 0, 0, kRel},
      {"COT(1)", 0.642092616f, 0, 0, kRel},
      {"ASIN(1)", 1.57079637f, 0, 0},
      {"ASIN(-1)", -1.57079637f, 0, 0},
      {"ASIN(0.5)", 0.52359879f, 0, 0, kRel},
      {"ACOS(1)", 0, 0, 0},
      {"ACOS(0)", 1.57079637f, 0, 0},
      {"ACOS(-1)", 3.14159274f, 0, 0},
      {"ACOS(0.5)", 1.04719758f, 0, 0, kRel},
      {"ACOS(-0.5)", 2.09439516f, 0, 0, kRel},
      {"ATAN(1)", 0.785398185f, 0, 0, kRel},
      {"2*SIN(30*DR)", 0.99999994f, 0, 0},  // DR is 0.01745329, slightly short
      {"SIN(1E19)", 0, 0, 0},   // sine and cosine give 0 from 2^63 on
      {"COS(-1E19)", 0, 0, 0},
      {"SIN(1E18)", -0.216737875f, 0, 0, 1e-6f},  // of the single 999999984306749440
      {"SINH(85)", 4.11150651e36f, 0, 0, kRel},
      {"EXP(-85)", 0, 0, 0},
      {"EXP(-90)", 0, 0, 0},
      {"SQRT 4!", 2, 0, 0},     // "!" after the function: (SQRT 4)!
      {"SIN(PI)!", 0, 6, 8},    // (SIN PI)! is fractional
  });
}

TEST(EvaluatorTest, DomainErrors) {
  ExpectCases({
      {"SQRT(-1)", 0, 8, 8},
      {"SQR(2E19)", 0, 7, 9},
      {"LN(0)", 0, 7, 5},
      {"LN(-1)", 0, 8, 6},
      {"LOG(0)", 0, 7, 6},
      {"LOG(-2)", 0, 8, 7},
      {"EXP(90)", 0, 7, 7},
      {"EXP(85)", 0, 7, 7},
      {"SINH(86)", 0, 7, 8},
      {"COSH(-86)", 0, 7, 9},
      {"CSCH(0)", 0, 9, 7},
      {"COTH(0)", 0, 9, 7},
      {"CSC(0)", 0, 9, 6},
      {"COT(0)", 0, 9, 6},
      {"TAN(1E19)", 0, 9, 9},   // cosine 0 from 2^63 on
      {"SEC(1E19)", 0, 9, 9},
      {"ASIN(2)", 0, 8, 7},
      {"ACOS(1.5)", 0, 8, 9},
      {"ACOS(-1.01)", 0, 8, 11},
      {"1/0", 0, 9, 3},
      {"5/(2-2)", 0, 9, 7},
      {"(-8)^(1/3)", 0, 8, 10},
      {"(-2)^0.5", 0, 8, 8},
      {"0^2", 0, 0, 0},         // zero base: 0 for a positive power
      {"0^0", 1, 0, 0},
      {"0^-1", 0, 9, 4},        // and a division by zero for a negative one
      {"2^200", 0, 7, 5},
      {"2^-200", 0, 0, 0},
  });
}

TEST(EvaluatorTest, Factorial) {
  ExpectCases({
      {"3!", 6, 0, 0},
      {"3!+1", 7, 0, 0},
      {"(1+2)!", 6, 0, 0},
      {"32!", 2.6313084e35f, 0, 0, kRel},
      {"33!", 0, 7, 3},
      {"FACT(33)", 0, 7, 8},
      {"FACT(32767)", 0, 7, 11},
      {"FACT(32768)", 0, 6, 11},
      {"FACT(3.5)", 0, 6, 9},
      {"FACT(-1)", 0, 6, 8},
      {"-3!", -6, 0, 0},
  });
  // The product is rounded to single precision at every step.
  float product = 1;
  for (int i = 2; i <= 32; ++i) product = static_cast<float>(static_cast<long double>(product) * i);
  int32_t error = -1;
  int32_t position = -1;
  EXPECT_EQ(EvaluateExpression("32!", error, position), product);
}

// Every operator checks the range before it computes, and no result is ever
// infinite: what would overflow single precision is "too large".
TEST(EvaluatorTest, OverflowPreCheck) {
  ExpectCases({
      {"1E38", 1e38f, 0, 0},
      {"1E38+1", 0, 7, 6},
      {"5E36+6E36", 0, 7, 9},
      {"-5E36-6E36", 0, 7, 10},
      {"1E37*10", 0, 7, 7},
      {"2/1E-37", 0, 7, 7},
      {"1/1E-45", 0, 7, 7},     // denominator below the normal range
      {"CSCH(1E-45)", 0, 7, 11},
      {"1E19*1E19", 0, 7, 9},
      {"1E18*1E18", 1e36f, 0, 0, kRel},
  });
}

TEST(EvaluatorTest, Percent) {
  ExpectCases({
      {"25.4%", 1, 0, 0, kRel},
      {"254%", 10, 0, 0, kRel},
      {"%25.4", 1, 0, 0, kRel},
      {"1%%", 0, 1, 2},          // a second "%" is illegal
      {"%", 0, 2, 1},
      {"1/0%", 0, 9, 3},
  });
}

// An overflow stays an overflow: the range check of a later operator never
// clears it, so a failed evaluation cannot come back as a valid 0.
TEST(EvaluatorTest, OverflowIsNotClearedByALaterOperator) {
  ExpectCases({
      {"EXP(90)*2", 0, 7, 8},
      {"EXP(90)+1", 0, 7, 8},
      {"EXP(90)-1", 0, 7, 8},
      {"EXP(90)+", 0, 7, 8},
      {"1-EXP(90)+2", 0, 7, 10},
      {"(EXP(90))^0", 0, 7, 8},
      {"LN(", 0, 7, 3},          // the function still runs on the empty argument
      {"1/", 0, 9, 2},
  });
}

TEST(EvaluatorTest, ConditionsResetPerEvaluation) {
  int32_t error = -1;
  int32_t position = -1;
  EvaluateExpression("1/0", error, position);
  EXPECT_TRUE(State().conditions.divisionByZero);
  EXPECT_EQ(EvaluateExpression("2%", error, position), 2 * 0.03937008f);
  EXPECT_EQ(error, 0);
  const EvaluatorConditions& c = State().conditions;
  EXPECT_TRUE(c.defined);
  EXPECT_FALSE(c.tooLarge || c.complex || c.divisionByZero);
  EXPECT_TRUE(c.percent);
  Eval("1");
  EXPECT_FALSE(State().conditions.percent);
}

TEST(EvaluatorTest, NestingLimit) {
  auto nested = [](int depth) {
    return std::string(static_cast<std::size_t>(depth), '(') + "1" +
           std::string(static_cast<std::size_t>(depth), ')');
  };
  int32_t error = -1;
  int32_t position = -1;
  EXPECT_EQ(EvaluateExpression(nested(255), error, position), 1);
  EXPECT_EQ(error, 0);

  // More than 256 levels: refused as an unclosed bracket, at the operand
  // that is one level too deep.
  EvaluateExpression(nested(256), error, position);
  EXPECT_EQ(error, kEvalParenthesis);
  EXPECT_EQ(position, 257);
  EvaluateExpression(std::string(100000, '['), error, position);
  EXPECT_EQ(error, kEvalParenthesis);
  EXPECT_EQ(position, 257);

  // Function arguments nest the same way.
  std::string chain;
  for (int i = 0; i < 300; ++i) chain += "SIN ";
  chain += "1";
  EvaluateExpression(chain, error, position);
  EXPECT_EQ(error, kEvalParenthesis);
}

TEST(EvaluatorTest, EvalUpperCasesAndStoresPosition) {
  const EvalOutcome ok = Eval("2*sqrt(4)+pi");
  EXPECT_EQ(ok.error, 0);
  EXPECT_EQ(ok.position, 0);
  EXPECT_EQ(ok.value, static_cast<float>(4.0 + static_cast<double>(3.1415927f)));

  int32_t error = -1;
  int32_t position = -1;
  EXPECT_EQ(EvaluateExpression("2*sqrt(4)+pi", error, position), 0);
  EXPECT_EQ(error, kEvalIllegalCharacter);
  EXPECT_EQ(position, 3);

  // Only a..z change: other bytes stay illegal.
  const EvalOutcome umlaut = Eval("2\xe4");
  EXPECT_EQ(umlaut.error, kEvalIllegalCharacter);
  EXPECT_EQ(umlaut.position, 2);

  const EvalOutcome bad = Eval("1/0");
  EXPECT_EQ(bad.error, kEvalDivisionByZero);
  EXPECT_EQ(bad.position, 3);
  EXPECT_EQ(bad.value, 0);
}

TEST(EvaluatorTest, EvalFieldLength) {
  // The main program passes a 255-character field padded with blanks.
  std::string field = "1.25+3/64";
  field.resize(kEvalMaxText, ' ');
  EvalOutcome r = Eval(field);
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(r.value, 1.296875f);

  std::string blanks(kEvalMaxText, ' ');
  r = Eval(blanks);
  EXPECT_EQ(r.error, kEvalSyntax);
  EXPECT_EQ(r.position, 256);

  // One character more is refused, not cut.
  field.push_back(' ');
  r = Eval(field);
  EXPECT_EQ(r.error, kEvalIllegalCharacter);
  EXPECT_EQ(r.position, 256);
  EXPECT_EQ(r.value, 0);
  r = Eval(std::string(100000, '1'));
  EXPECT_EQ(r.error, kEvalIllegalCharacter);
  EXPECT_EQ(r.position, 256);

  // The internal routine takes any length.
  int32_t error = -1;
  int32_t position = -1;
  std::string longSum = "1";
  for (int i = 0; i < 1000; ++i) longSum += "+1";
  EXPECT_EQ(EvaluateExpression(longSum, error, position), 1001);
  EXPECT_EQ(error, 0);
}

// Inputs found by fuzzing.
TEST(EvaluatorTest, FuzzRegressions) {
  ExpectCases({
      // A bad exponent after an added "0" once moved the position past the end.
      {"..4E*", 0, 1, 6},
      {".4E*", 0, 4, 4},
  });
}

// Numbers are read the same whatever the process locale says about the
// decimal point.
TEST(EvaluatorTest, LocaleIndependent) {
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
    GTEST_SKIP() << "locale de_DE.UTF-8 is not installed (scripts/setup generates it)";
  }
  ExpectCases({
      {"1.25+3/64", 1.296875f, 0, 0},
      {"(1.5-.0625)/2", 0.71875f, 0, 0},
      {"1.5E-2", 0.015f, 0, 0},
      {"123456789012345678901234567890.5", 1.23456789e29f, 0, 0},
      {"1.000000000000000000000000001", 1, 0, 0},
      {"2,5", 0, 1, 2},
  });
  std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace qbx::geomlib
