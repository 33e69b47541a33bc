/*
 * Hands an expression to the library's evaluator and turns the answer into either a formatted
 * number or an error message. CalculateExpression prepares the buffer, makes the call and settles
 * the final code; CalculatorMessage then words a nonzero code. An empty expression returns before
 * the evaluator is called.
 */
#include "calculators/core/expression_calculator.h"

#include <array>
#include <cmath>

#include "shell/core/library_binding.h"
#include "platform/format/picture_format.h"

namespace qbx::calculators {

const char* const kCalculatorHelpText =
    "Operators:  +  -  *  /  ^  !\r\n"
    "Constants: pi, dr, rd, %\r\n"
    "Functions:\r\n"
    "sin, cos, tan, sec, csc, cot,asin, acos, atan\r\n"
    "sinh, cosh, tanh, sech, csch, coth, ln, log\r\n"
    "log, abs, sqrt, exp, fact, sqr    (  ) [  ]  { } \r\n";

namespace {
// Indexed directly by the evaluator's code, so the order matters; slot 0 stands for success.
constexpr std::array<const char*, 10> kCodeTexts{
    "",
    "Illegal character",
    "Incorrect syntax",
    "Illegal or missing parenthese",
    "Incorrect real format",
    "Illegal function",
    "Result is undefined",
    "Result is too large",
    "Result is complex",
    "Division by zero",
};
}  // namespace

std::string CalculatorMessage(int16_t code, int16_t pos, std::string_view expression) {
  std::string message = "Error in expression\r\n\r\n";
  if (code >= 1 && code <= 9) message += kCodeTexts[static_cast<std::size_t>(code)];
  message += "\r\n";
  const auto length = static_cast<long>(expression.size());
  // Position 3 in "2+*3" gives "2+>>*3". Position length + 1 is allowed and puts the mark at the
  // end; a position further into the blank padding gets no mark.
  if (code >= 1 && code <= 5 && pos >= 1 && pos <= length + 1) {
    const auto before = static_cast<std::size_t>(pos - 1);
    message.append(expression.substr(0, before)).append(">>").append(expression.substr(before));
  }
  return message;
}

CalcOutcome CalculateExpression(std::string_view expression) {
  CalcOutcome outcome;
  if (expression.empty()) return outcome;
  outcome.evaluated = true;
  std::string buffer(expression.substr(0, kExpressionBuffer));
  buffer.resize(kExpressionBuffer, ' ');
  float value = 0;
  int16_t pos = 0;
  outcome.code = shell::lib::Eval(buffer.c_str(), value, pos);
  // A code of 0 with an infinite or NaN value becomes "Result is too large".
  if (outcome.code == 0 && !std::isfinite(value)) outcome.code = 7;  // never show "inf"
  if (outcome.code == 0) {
    outcome.result = format::FormatNumber(value, "####0.0#####");
  } else {
    // The message gets the expression as typed, so the padding blanks do not appear in it.
    outcome.message = CalculatorMessage(outcome.code, pos, expression);
  }
  return outcome;
}

}  // namespace qbx::calculators
