#pragma once
// Evaluation of what a user typed into a numeric field, through the library's
// expression evaluator.
#include <cstdint>
#include <string>
#include <string_view>

namespace qbx::shell {

// The picture a valid field value is written back with.
inline constexpr const char* kFieldPicture = "######0.0#####";
// Longest text a field may hold.
inline constexpr std::size_t kFieldLength = 255;

struct FieldEvaluation {
  int16_t result = 0;   // -1 valid (text holds the value), 0 refused
  std::string text;     // the new text (unchanged when refused)
  std::string message;  // the error message to show; empty for none
  float value = 0;      // the value when valid
};

// Evaluates the 8-bit text of a field (one byte a character, as typed). An
// empty text is refused without a message; a text longer than kFieldLength
// characters is refused as an illegal character, marked ">>" before its first
// character beyond the field. A NUL or CR inside the text is reported as an
// illegal character at its position (neither can reach the evaluator as
// itself).
FieldEvaluation EvaluateFieldText(std::string_view text);

// The message for evaluator status 1 to 9 at error position pos of text.
std::string EvaluationMessage(int16_t status, int16_t pos, std::string_view text);

}  // namespace qbx::shell
