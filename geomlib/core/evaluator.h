#pragma once
// Arithmetic expression evaluator for numeric fields: numbers, operators,
// brackets, implicit multiplication, named functions and constants, the
// factorial mark "!" and the millimetre mark "%".
#include <cstdint>
#include <string_view>

namespace qbx::geomlib {

// Error codes, as returned to the caller.
enum EvalErrorCode : int32_t {
  kEvalOk = 0,
  kEvalIllegalCharacter = 1,
  kEvalSyntax = 2,
  kEvalParenthesis = 3,
  kEvalRealFormat = 4,
  kEvalIllegalFunction = 5,
  kEvalUndefined = 6,
  kEvalTooLarge = 7,
  kEvalComplex = 8,
  kEvalDivisionByZero = 9,
};

// Longest text the field entry point accepts.
inline constexpr std::size_t kEvalMaxText = 255;

// Evaluates text as it stands (lower-case letters are illegal characters here).
// Sets error to one of the codes above and position to the 1-based index where
// evaluation stopped (0 on success). The value is 0 whenever error is not 0.
float EvaluateExpression(std::string_view text, int32_t& error, int32_t& position);

struct EvalOutcome {
  float value = 0;
  int16_t error = 0;
  int16_t position = 0;
};

// The field entry point: upper-cases a..z and evaluates. Text longer than
// kEvalMaxText characters is refused with code 1 at position kEvalMaxText + 1.
EvalOutcome Eval(std::string_view text);

}  // namespace qbx::geomlib
