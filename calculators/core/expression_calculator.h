#pragma once
// The expression calculator: one expression through the library's evaluator,
// in a 255-character blank-padded buffer (a longer expression is cut).
#include <cstdint>
#include <string>
#include <string_view>

namespace qbx::calculators {

inline constexpr std::size_t kExpressionBuffer = 255;

// The six lines of the help panel, each ended by a line break.
extern const char* const kCalculatorHelpText;

struct CalcOutcome {
  bool evaluated = false;  // false: empty expression, nothing happens
  int16_t code = 0;        // the evaluator's code, 0 valid
  std::string result;      // "####0.0#####" when code 0
  std::string message;     // the error message when code 1..9
};

// Calc: evaluates expression (8-bit text) through the library.
CalcOutcome CalculateExpression(std::string_view expression);

// The message for code 1..9 at error position pos of expression: "Error in
// expression", an empty line, the code's text, then for codes 1 to 5 the
// expression split by ">>" at pos when 1 <= pos <= length + 1.
std::string CalculatorMessage(int16_t code, int16_t pos, std::string_view expression);

}  // namespace qbx::calculators
