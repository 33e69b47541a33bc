// Formula reading, canonical text and evaluation.
#include <gtest/gtest.h>

#include <cmath>

#include "spreadsheet/core/book.h"
#include "spreadsheet/core/functions.h"
#include "spreadsheet/core/serial_date.h"
#include "spreadsheet/tests/test_util.h"

namespace qbx::spreadsheet {
namespace {

using test::EvalIn;
using test::Show;

// Feeds typed formulas to a workbook and checks the canonical text read back, the code returned
// for a refused entry and the computed value. The checks are mainly tables of an input and its
// expected text, run by a loop that names the failing input. The plain tests build their own Book,
// while the Evaluation tests use a fixture that fills the same small sheet anew for each of them
// and compares results in the form Show gives them. The clock set by the date test is not part of
// a Book, so that test has to put it back.
TEST(FormulaText, CanonicalFormKeepsMeaning) {
  struct Case { const char* typed; const char* shown; } cases[] = {
      {"Sum(A1:A4)", "SUM(A1:A4)"},
      {"=sum( a1:b2 , 3 )", "SUM(A1:B2,3)"},
      {"$A$1+A$1+$A1", "$A$1+A$1+$A1"},
      {"A:A", "A:A"},
      {"$B:$C", "$B:$C"},
      {"3:3", "3:3"},
      {"-2^2", "-2^2"},
      {"\"say \"\"hi\"\"\"&1", "\"say \"\"hi\"\"\"&1"},
      {"1e20+0.5", "1E+20+0.5"},
      {"50%", "50%"},
      {"true<>False", "TRUE<>FALSE"},
      {"#div/0!", "#DIV/0!"},
      {"Sheet2!A1+'Shop Data'!B2:C9", "Sheet2!A1+'Shop Data'!B2:C9"},
      {"if(a1>=1,\"x\",)", "IF(A1>=1,\"x\",)"},
      {"myfunc(1)", "MYFUNC(1)"},
      {"(((1)))", "(((1)))"},
      {"LOG10(100)+ATAN2(1,1)", "LOG10(100)+ATAN2(1,1)"},
  };
  Book b;
  b.EditInsertSheets();  // "Sheet2" before Sheet1
  // Both sheet names must exist before the loop runs, because a reference to an unknown sheet is
  // refused, as Nosuch!A1 in the next test shows.
  b.SetSheetName(1, "Sheet2");
  b.EditInsertSheets();
  b.SetSheetName(1, "Shop Data");
  b.SetSheet(3);
  for (const auto& c : cases) {
    // The cases share one cell, so a refusal has to stop the test here; otherwise the next line
    // would read the text of an earlier formula. E5 lies outside the ranges that the table takes
    // from its own sheet, so no case refers to itself.
    ASSERT_EQ(b.SetFormulaRC(5, 5, c.typed), kOk) << c.typed << ": " << b.LastErrorDetail();
    EXPECT_EQ(b.FormulaRC(5, 5), c.shown) << c.typed;
  }
}

TEST(FormulaText, SyntaxErrorsAreRefusedAndLeaveTheCell) {
  // The last two references are just past the edges of the sheet: IV is column 256, so IW1 is in
  // column 257, and A16385 is one row below the last row, 16384. IF(1) has too few arguments and
  // PI(1) too many, so argument counts are checked on entry and not at evaluation.
  const char* bad[] = {"1+", "SUM(1,2", "(1", "\"open", "A1 B2", "#FOO!", "Nosuch!A1", "SUM(1)(2)", "1..2",
                       "IF(1)", "PI(1)", "$A", "A0", "IW1", "A16385", "'x", "=", ")"};
  Book b;
  // A known value that each refused entry must leave in place.
  b.SetFormulaRC(1, 1, "42");
  for (const char* f : bad) {
    int rc = b.SetFormulaRC(1, 1, f);
    EXPECT_NE(rc, kOk) << f;
    EXPECT_FALSE(b.ErrorNumberToText(rc).empty()) << f;
    EXPECT_EQ(b.NumberRC(1, 1), 42) << f;
  }
}

TEST(FunctionTable, EveryFunctionIsFoundByItsNameInAnyCase) {
  // Count_ ends the loop, so the values of Fn must run from 0 without gaps, and a function added
  // before it is tested without a change here.
  for (int i = 0; i < static_cast<int>(Fn::Count_); ++i) {
    const Fn fn = static_cast<Fn>(i);
    const std::string_view name = GetFunctionInfo(fn).name;
    EXPECT_EQ(FindFunction(name), fn) << name;
    EXPECT_EQ(FindFunction(ToLower(name)), fn) << name;
    EXPECT_NE(GetFunctionInfo(fn).body, nullptr) << name;
  }
  // Neighbours of real names in the name order are not functions.
  for (const char* name : {"", "A", "LO", "LOG1", "LOG100", "SUMS", "SU", "ZZZ", "VALUE ", "IF(", "\xc4SUM"})
    EXPECT_EQ(FindFunction(name), Fn::Unknown) << name;
}

TEST(FormulaLimits, LongAndDeepFormulasAreRefused) {
  Book b;
  // 1 + 4096 + 1 + 4096 + 1 = 8195 characters for a formula of three tokens: the blanks count
  // towards the length limit.
  std::string longOne = "1" + std::string(4096, ' ') + "+" + std::string(4096, ' ') + "1";
  EXPECT_EQ(b.SetFormulaRC(1, 1, longOne), kFormulaTooLong);
  std::string deep = std::string(150, '(') + "1" + std::string(150, ')');
  EXPECT_EQ(b.SetFormulaRC(1, 1, deep), kFormulaTooDeep);
  // Signs need no brackets to nest, since each one takes the rest as its operand, so they are held
  // to the depth limit too.
  std::string signs = std::string(300, '-') + "1";
  EXPECT_EQ(b.SetFormulaRC(1, 1, signs), kFormulaTooDeep);
  std::string chain = "1";
  // The chain has 4001 characters and is refused for depth, not length: read from the left, each
  // addition holds the whole sum before it as an operand. The 500 additions at the end of this
  // test still pass.
  for (int i = 0; i < 2000; ++i) chain += "+1";
  EXPECT_EQ(b.SetFormulaRC(1, 1, chain), kFormulaTooDeep);
  // Text doubling itself down a column stops at the text limit.
  b.SetTextRC(1, 2, std::string(1000, 'x'));
  // Each cell joins the one above to itself: B1 has 1000 characters, B2 2000, B3 4000, and B6
  // reaches 32000. B7 would need 64000 and becomes an error, which then passes down to B40.
  // Without the limit the length would go on doubling 33 more times.
  for (int r = 2; r <= 40; ++r) b.SetFormulaRC(r, 2, "B" + std::to_string(r - 1) + "&B" + std::to_string(r - 1));
  // The 5 is the length of the "text:" that Show puts in front.
  EXPECT_EQ(test::Show(b.ValueRC(6, 2)).size(), 5 + 32000u);
  EXPECT_EQ(test::Show(b.ValueRC(7, 2)), "#VALUE!");
  EXPECT_EQ(test::Show(b.ValueRC(40, 2)), "#VALUE!");
  EXPECT_EQ(b.SetTextRC(1, 3, std::string(40000, 'y')), kBadArgument);
  std::string ok = "1";
  for (int i = 0; i < 500; ++i) ok += "+1";
  EXPECT_EQ(b.SetFormulaRC(1, 1, ok), kOk);
  EXPECT_EQ(b.NumberRC(1, 1), 501);
}

// The formula stands without its equals sign. The expected text is in Show's form, with "num:" or
// "text:" before a value and nothing before a logical or an error, so the number 3 and the text
// "3" cannot pass for each other.
struct EvalCase { const char* formula; const char* expected; };

// GoogleTest makes a new fixture object for each test, so what one test does to the book cannot
// reach another.
class Evaluation : public ::testing::Test {
 protected:
  void SetUp() override {
    // A1:A4 = 1, 2, "3" (text), empty; B1 = TRUE; B2 = "abc"; B3 = #DIV/0! via formula
    b.SetNumberRC(1, 1, 1);
    b.SetNumberRC(2, 1, 2);
    // Stored as text although it looks like a number: the range tests rely on A3 being skipped. A4
    // is never written and serves as the empty cell.
    b.SetTextRC(3, 1, "3");
    b.SetLogicalRC(1, 2, true);
    b.SetTextRC(2, 2, "abc");
    b.SetFormulaRC(3, 2, "1/0");
    // lookup table D1:E4
    const double keys[] = {10, 20, 30, 40};
    const char* names[] = {"ten", "twenty", "thirty", "forty"};
    // Fills D1:E4, with the keys in rising order as the approximate lookups need. The table shares
    // its rows with columns A and B, so whole-row sums take in its keys.
    for (int i = 0; i < 4; ++i) { b.SetNumberRC(i + 1, 4, keys[i]); b.SetTextRC(i + 1, 5, names[i]); }
  }
  void Check(const EvalCase* cases, size_t n) {
    for (size_t i = 0; i < n; ++i) EXPECT_EQ(Show(EvalIn(b, cases[i].formula)), cases[i].expected) << cases[i].formula;
  }
  Book b;
};

TEST_F(Evaluation, OperatorsAndConversions) {
  // A leading minus binds tighter than the power, so -2^2 is (-2)^2 = 4, and powers group from the
  // left, so 2^3^2 is 8^2 = 64. In comparisons numbers come before text and text before logicals,
  // whatever the values are.
  const EvalCase cases[] = {
      {"-2^2", "num:4"}, {"2^3^2", "num:64"}, {"1+2*3", "num:7"}, {"(1+2)*3", "num:9"},
      {"50%", "num:0.5"}, {"200%*3", "num:6"}, {"-A1", "num:-1"},
      {"\"3\"+1", "num:4"}, {"\"abc\"+1", "#VALUE!"}, {"TRUE+1", "num:2"},
      {"\"a\"&1&TRUE", "text:a1TRUE"}, {"1/3&\"\"", "text:0.333333333333333"},
      {"\"ABC\"=\"abc\"", "TRUE"}, {"\"a\"<\"B\"", "TRUE"}, {"1<\"a\"", "TRUE"}, {"\"z\"<TRUE", "TRUE"},
      {"A4=0", "TRUE"}, {"A4=\"\"", "TRUE"}, {"1/0", "#DIV/0!"}, {"B3+1", "#DIV/0!"},
      {"#N/A+1", "#N/A"}, {"10^400", "#NUM!"}, {"0^-1", "#DIV/0!"}, {"nosuchname", "#NAME?"},
      {"NOSUCHFN(1)", "#NAME?"}, {"A1:A2+1", "#VALUE!"}, {"A1", "num:1"}, {"A4", "num:0"},
  };
  Check(cases, std::size(cases));
}

TEST_F(Evaluation, RangeFunctionsSkipTextAndEmptyCells) {
  // Text in a referenced cell is skipped, but text written as an argument is converted:
  // SUM(A1:A4,"3") is 1 + 2 + 3 = 6 and SUM("x") fails. SUM(1:2) is 1 + 10 + 2 + 20 = 33, leaving
  // out the TRUE in B1. The eight numbers given to STDEV have mean 5 and squared deviations adding
  // up to 32, so STDEVP is the root of 32/8 and STDEV the root of 32/7.
  const EvalCase cases[] = {
      {"SUM(A1:A4)", "num:3"}, {"SUM(A1:A4,\"3\")", "num:6"}, {"SUM(A1,B2)", "num:1"}, {"SUM(\"x\")", "#VALUE!"},
      {"SUM(A1:B3)", "#DIV/0!"}, {"SUM(A:A)", "num:3"}, {"SUM(1:2)", "num:33"},
      {"AVERAGE(A1:A4)", "num:1.5"}, {"AVERAGE(A4)", "#DIV/0!"}, {"COUNT(A1:B2)", "num:2"},
      {"COUNT(1,\"2\",\"x\",TRUE)", "num:3"}, {"COUNTA(A1:B3)", "num:6"}, {"MIN(A1:A4)", "num:1"},
      {"MAX(A4)", "num:0"}, {"MEDIAN(1,3,2,4)", "num:2.5"}, {"MEDIAN(A4)", "#NUM!"},
      {"STDEV(2,4,4,4,5,5,7,9)", "num:2.138089935299395"}, {"STDEVP(2,4,4,4,5,5,7,9)", "num:2"},
      {"VAR(1)", "#DIV/0!"}, {"VARP(1,3)", "num:1"}, {"PRODUCT(A1:A4,3)", "num:6"}, {"PRODUCT(A4)", "num:0"},
  };
  Check(cases, std::size(cases));
}

TEST_F(Evaluation, MathFunctions) {
  // 1.005 and 2.675 have no exact double and are stored slightly too low, yet must round up as
  // typed. MOD takes the sign of its divisor, unlike % in C++, and ATAN2 takes x before y, unlike
  // std::atan2. 170 is the largest number whose factorial fits a double.
  const EvalCase cases[] = {
      {"ABS(-2)", "num:2"}, {"INT(-2.5)", "num:-3"}, {"TRUNC(-2.56,1)", "num:-2.5"},
      {"ROUND(2.5,0)", "num:3"}, {"ROUND(-2.5,0)", "num:-3"}, {"ROUND(1.005,2)", "num:1.01"},
      {"ROUND(2.675,2)", "num:2.68"}, {"ROUND(1234.5,-2)", "num:1200"}, {"ROUNDUP(1.201,2)", "num:1.21"},
      {"ROUNDUP(-1.201,2)", "num:-1.21"}, {"ROUNDDOWN(1.299,1)", "num:1.2"}, {"ROUND(0.1*3,15)", "num:0.3"},
      {"MOD(-3,2)", "num:1"}, {"MOD(3,-2)", "num:-1"}, {"MOD(1,0)", "#DIV/0!"},
      {"SQRT(-1)", "#NUM!"}, {"POWER(0,-1)", "#DIV/0!"}, {"POWER(0,0)", "#NUM!"}, {"POWER(-8,1/3)", "#NUM!"},
      {"LN(0)", "#NUM!"}, {"LOG(8,2)", "num:3"}, {"LOG(8,1)", "#DIV/0!"}, {"LOG10(1000)", "num:3"},
      {"ASIN(2)", "#NUM!"}, {"ATAN2(1,0)", "num:0"}, {"ATAN2(0,0)", "#DIV/0!"}, {"DEGREES(PI())", "num:180"},
      {"SIGN(-0.5)", "num:-1"}, {"FACT(5)", "num:120"}, {"FACT(170)>1E306", "TRUE"}, {"FACT(171)", "#NUM!"},
      {"FACT(-1)", "#NUM!"}, {"CEILING(2.5,1)", "num:3"}, {"CEILING(-2.5,-2)", "num:-4"}, {"CEILING(2.5,-1)", "#NUM!"},
      {"FLOOR(2.5,1)", "num:2"}, {"FLOOR(-2.5,-2)", "num:-2"}, {"CEILING(0.3,0.1)", "num:0.3"}, {"FLOOR(5,0)", "num:0"},
  };
  Check(cases, std::size(cases));
}

TEST_F(Evaluation, LogicalTextAndLookupFunctions) {
  // An approximate lookup takes the largest key not above the one sought: 35 finds 30, and 5 finds
  // nothing. Indexes such as 1E+30 must be checked while still doubles, because converting them to
  // int is undefined in C++.
  const EvalCase cases[] = {
      {"IF(A1,\"y\",\"n\")", "text:y"}, {"IF(A4,\"y\")", "FALSE"}, {"IF(\"x\",1,2)", "#VALUE!"}, {"IF(B3,1,2)", "#DIV/0!"},
      {"IF(1,1/0,2)", "#DIV/0!"}, {"IF(0,1/0,2)", "num:2"}, {"AND(A1:A4)", "TRUE"}, {"AND(B2)", "#VALUE!"},
      {"OR(0,FALSE)", "FALSE"}, {"NOT(0)", "TRUE"}, {"ISBLANK(A4)", "TRUE"}, {"ISBLANK(A1)", "FALSE"},
      {"ISNUMBER(A3)", "FALSE"}, {"ISTEXT(A3)", "TRUE"}, {"ISERROR(B3)", "TRUE"}, {"NA()", "#N/A"},
      {"LEN(\"abc\")", "num:3"}, {"LEFT(\"abc\")", "text:a"}, {"LEFT(\"abc\",9)", "text:abc"}, {"LEFT(\"abc\",-1)", "#VALUE!"},
      {"RIGHT(\"abc\",2)", "text:bc"}, {"MID(\"abcdef\",2,3)", "text:bcd"}, {"MID(\"abc\",0,1)", "#VALUE!"},
      {"MID(\"abc\",9,1)", "text:"}, {"UPPER(\"aB\")", "text:AB"}, {"TRIM(\"  a   b \")", "text:a b"},
      {"CONCATENATE(\"a\",1,TRUE)", "text:a1TRUE"}, {"VALUE(\"1.5\")", "num:1.5"}, {"VALUE(\"50%\")", "num:0.5"},
      {"VALUE(\"x\")", "#VALUE!"}, {"TEXT(1234.567,\"#,##0.00\")", "text:1,234.57"}, {"TEXT(1,\"[Bad\")", "#VALUE!"},
      {"FIXED(1234.567)", "text:1,234.57"}, {"FIXED(1234.567,1,TRUE)", "text:1234.6"}, {"FIXED(-1234.5,-2)", "text:-1,200"},
      {"CHOOSE(2,\"a\",\"b\")", "text:b"}, {"CHOOSE(3,\"a\",\"b\")", "#VALUE!"}, {"INDEX(D1:E4,2,2)", "text:twenty"},
      {"INDEX(D1:D4,3)", "num:30"}, {"INDEX(D1:E4,5,1)", "#REF!"}, {"MATCH(25,D1:D4)", "num:2"}, {"MATCH(5,D1:D4)", "#N/A"},
      {"MATCH(30,D1:D4,0)", "num:3"}, {"MATCH(\"THIRTY\",E1:E4,0)", "num:3"}, {"VLOOKUP(35,D1:E4,2)", "text:thirty"},
      {"VLOOKUP(35,D1:E4,2,FALSE)", "#N/A"}, {"VLOOKUP(10,D1:E4,3)", "#REF!"}, {"VLOOKUP(10,D1:E4,0)", "#VALUE!"},
      {"VLOOKUP(10,D1:E4,1E+30)", "#REF!"}, {"VLOOKUP(10,D1:E4,-1E+30)", "#VALUE!"}, {"CHOOSE(1E+30,\"a\")", "#VALUE!"},
      {"HLOOKUP(15,D1:E4,1)", "num:10"}, {"HLOOKUP(5,D1:E4,1)", "#N/A"}, {"HLOOKUP(10,D1:D4,4)", "num:40"},
  };
  Check(cases, std::size(cases));
}

// Shop texts hold letters and signs of more than one byte: the text
// functions count and cut characters, as other spreadsheet programs do.
TEST_F(Evaluation, TextFunctionsWorkOnCharactersNotBytes) {
  // "Ø32 H7" has 6 characters but 7 bytes in UTF-8. The signs × and ÷ stand among the accented
  // letters of Latin-1, so a fixed offset between small and capital letters would wrongly change
  // them. ß stays, as its usual capital form is two letters.
  const EvalCase cases[] = {
      {"LEN(\"Ø32 H7\")", "num:6"}, {"LEFT(\"Ø32 H7\",1)", "text:Ø"}, {"MID(\"Ø32 H7\",2,2)", "text:32"},
      {"RIGHT(\"Ø32 H7\",5)", "text:32 H7"}, {"LEFT(\"Ø32 H7\",99)", "text:Ø32 H7"}, {"MID(\"Ø32 H7\",6,9)", "text:7"},
      {"MID(\"Ø32 H7\",7,1)", "text:"}, {"LEN(\"M8×1.25\")", "num:7"}, {"MID(\"M8×1.25\",3,1)", "text:×"},
      {"RIGHT(\"M8×1.25\",4)", "text:1.25"}, {"LEN(\"±0.02\")", "num:5"}, {"LEFT(\"±0.02\")", "text:±"},
      {"RIGHT(\"±0.02\",4)", "text:0.02"}, {"UPPER(\"ø32 h7\")", "text:Ø32 H7"},
      {"PROPER(\"øx ab\")", "text:Øx Ab"}, {"PROPER(\"mILL 2nd ΩMEGA-жук\")", "text:Mill 2Nd Ωmega-Жук"}, {"LOWER(\"Ø32 H7\")", "text:ø32 h7"},
      {"UPPER(\"straße ÿ ł ž\")", "text:STRAßE Ÿ Ł Ž"}, {"LOWER(\"ÀÉÎ ĞŠ Ω Ж\")", "text:àéî ğš ω ж"},
      {"UPPER(\"±×÷µ\")", "text:±×÷Μ"}, {"LEN(\"\")", "num:0"}, {"UPPER(\"日本\")", "text:日本"}, {"LEN(\"日本\")", "num:2"},
  };
  Check(cases, std::size(cases));
}

TEST_F(Evaluation, DatesCountFromDecember1899) {
  // A fixed time, 18:00 on day 45000, makes TODAY and NOW give known results.
  SetClockForTesting([] { return 45000.75; });
  // Years below 1900 count from 1900, so 99 means 1999 and 1899 means 3799. Months and days out of
  // range carry over: month 13 of 2023 is January 2024, and day 0 of January is 31 December.
  const EvalCase cases[] = {
      {"DATE(1900,1,1)", "num:2"}, {"DATE(1899,12,30)", "num:693961"}, {"DATE(1900,3,1)", "num:61"}, {"DATE(2024,2,29)", "num:45351"},
      {"DATE(2023,13,1)", "num:45292"}, {"DATE(2024,1,0)", "num:45291"}, {"DATE(10000,1,1)", "#NUM!"},
      {"DATE(99,1,1)", "num:36161"}, {"YEAR(45351)", "num:2024"}, {"MONTH(45351)", "num:2"}, {"DAY(45351.9)", "num:29"},
      {"DAY(-1)", "#NUM!"}, {"TODAY()", "num:45000"}, {"NOW()", "num:45000.75"},
  };
  Check(cases, std::size(cases));
  // Left in place, the fixed time would carry over into later tests in the same process.
  SetClockForTesting(nullptr);
}

TEST(Names, DefinedNamesAreUsedAndChecked) {
  Book b;
  b.SetNumberRC(1, 2, 0.2);
  EXPECT_EQ(b.SetDefinedName("Rate", "$B$1"), kOk);
  EXPECT_EQ(Show(EvalIn(b, "100*rate")), "num:20");
  EXPECT_EQ(b.SetDefinedName("A1", "1"), kBadName);
  EXPECT_EQ(b.SetDefinedName("1x", "1"), kBadName);
  // A name that refers to itself can be defined; evaluating it has to end in an error instead of
  // recursing without end.
  EXPECT_EQ(b.SetDefinedName("Loop", "Loop+1"), kOk);
  EXPECT_EQ(Show(EvalIn(b, "Loop")), "#NAME?");
  b.SetFormulaRC(3, 3, "Rate*10");
  // C3 refers to B1 only through the name, so its new value, 0.5 * 10 = 5, shows that a change
  // reaches formulas by way of names.
  b.SetNumberRC(1, 2, 0.5);
  EXPECT_EQ(b.NumberRC(3, 3), 5);
}

}  // namespace
}  // namespace qbx::spreadsheet
