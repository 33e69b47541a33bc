// Field evaluation through the real library: the text written back, the
// result flag, and the exact message for each kind of error.
#include "shell/core/field_evaluation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace qbx::shell {
namespace {

class FieldEvaluationTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ::setenv("QBX_PROGRAM_DIR", QBX_TEST_PROGRAM_DIR, 1); }
};

const std::string kHead = "Error in expression\r\n\r\n";

// n terms "1+1+...+1": 2n - 1 characters, value n.
std::string Ones(int n) {
  std::string text = "1";
  for (int i = 1; i < n; ++i) text += "+1";
  return text;
}

TEST_F(FieldEvaluationTest, ValidTextIsReplacedByItsFormattedValue) {
  struct Case {
    std::string text, expected;
  };
  for (const Case& c : {
           Case{"2*3", "6.0"},
           Case{"1/3", "0.333333"},
           Case{"-.5", "-0.5"},
           Case{"  7  ", "7.0"},
           Case{"2pi", "6.283185"},           // lower case is accepted
           Case{"1e7", "10000000.0"},         // the integer part is never cut
           Case{"1/3000000", "0.0"},          // rounds to zero at six places
           Case{"-1/3000000", "0.0"},         // ... without a minus sign
           Case{"25.4%", "1.0"},
           Case{Ones(128), "128.0"},          // 255 characters: the whole field
       }) {
    const FieldEvaluation r = EvaluateFieldText(c.text);
    EXPECT_EQ(r.result, -1) << c.text;
    EXPECT_EQ(r.text, c.expected) << c.text;
    EXPECT_EQ(r.message, "") << c.text;
  }
  EXPECT_EQ(EvaluateFieldText("1/4").value, 0.25f);
}

TEST_F(FieldEvaluationTest, EmptyTextIsRefusedWithoutMessage) {
  const FieldEvaluation r = EvaluateFieldText("");
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.text, "");
  EXPECT_EQ(r.message, "");
}

TEST_F(FieldEvaluationTest, ErrorsLeaveTheTextAndExplainWhere) {
  struct Case {
    std::string text, message;
  };
  for (const Case& c : {
           // Split at the error position for the first five kinds.
           Case{"12#4", kHead + "Illegal character\r\n12>>#4"},
           Case{"2)", kHead + "Incorrect syntax\r\n2>>)"},
           Case{"FOO(1)", kHead + "Illegal function\r\n>>FOO(1)"},
           Case{"2,5", kHead + "Illegal character\r\n2>>,5"},
           Case{"1E", kHead + "Incorrect real format\r\n1>>E"},
           // Position in the blank filling behind the text: no split.
           Case{"2+", kHead + "Incorrect syntax\r\n"},
           Case{"(2", kHead + "Illegal or missing parenthese\r\n"},
           // The value kinds never split, even at a position inside the text.
           Case{"1/0", kHead + "Division by zero\r\n"},
           Case{"SQRT(-1)*2", kHead + "Result is complex\r\n"},
           Case{"FACT(3.5)", kHead + "Result is undefined\r\n"},
           Case{"EXP(90)", kHead + "Result is too large\r\n"},
           // NUL and CR cannot hide the rest of the text.
           Case{std::string("2\0+3", 4), kHead + "Illegal character\r\n2>>" + std::string("\0+3", 3)},
           Case{"2\r+3", kHead + "Illegal character\r\n2>>\r+3"},
       }) {
    const FieldEvaluation r = EvaluateFieldText(c.text);
    EXPECT_EQ(r.result, 0) << c.text;
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.message, c.message) << c.text;
  }
}

TEST_F(FieldEvaluationTest, TextLongerThanTheFieldIsRefusedNotCut) {
  // 257 characters whose first 255 are a valid expression: evaluating a cut
  // copy would silently give 128.
  for (const std::string& text : {Ones(129), Ones(128) + std::string(45, ' ') + "+5"}) {
    const FieldEvaluation r = EvaluateFieldText(text);
    EXPECT_EQ(r.result, 0) << text.size();
    EXPECT_EQ(r.text, text);
    EXPECT_EQ(r.message,
              kHead + "Illegal character\r\n" + text.substr(0, 255) + ">>" + text.substr(255))
        << text.size();
  }
}

TEST(EvaluationMessageTest, StatusLinesAndSplitRule) {
  struct Case {
    int16_t status, pos;
    std::string line, tail;
  };
  for (const Case& c : {
           Case{1, 2, "Illegal character", "A>>BC"},
           Case{2, 1, "Incorrect syntax", ">>ABC"},
           Case{3, 3, "Illegal or missing parenthese", "AB>>C"},
           Case{4, 4, "Incorrect real format", ""},  // just past the text
           Case{5, 0, "Illegal function", ""},
           Case{5, -1, "Illegal function", ""},
           Case{6, 2, "Result is undefined", ""},
           Case{7, 2, "Result is too large", ""},
           Case{8, 2, "Result is complex", ""},
           Case{9, 2, "Division by zero", ""},
           Case{12, 2, "Error # 12", ""},
       }) {
    EXPECT_EQ(EvaluationMessage(c.status, c.pos, "ABC"),
              kHead + c.line + "\r\n" + c.tail)
        << "status " << c.status << " at " << c.pos;
  }
}

}  // namespace
}  // namespace qbx::shell
