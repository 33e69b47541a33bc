#include "shell/core/field_evaluation.h"

#include "shell/core/library_binding.h"
#include "shell/core/numeric_helpers.h"
#include "shell/core/program_state.h"
#include "platform/format/picture_format.h"

namespace qbx::shell {

namespace {

// The byte passed to the evaluator in place of a character that cannot reach
// it as itself: it lies outside the evaluator's character set, so the
// evaluator reports an illegal character at that position.
constexpr char kIllegalByte = '\x01';

std::string StatusLine(int16_t status) {
  switch (status) {
    case 1: return "Illegal character";
    case 2: return "Incorrect syntax";
    case 3: return "Illegal or missing parenthese";
    case 4: return "Incorrect real format";
    case 5: return "Illegal function";
    case 6: return "Result is undefined";
    case 7: return "Result is too large";
    case 8: return "Result is complex";
    case 9: return "Division by zero";
    default: return "Error #" + SignedNumberText(status);
  }
}

}  // namespace

std::string EvaluationMessage(int16_t status, int16_t pos, std::string_view text) {
  std::string message = "Error in expression";
  message += LineBreak;
  message += LineBreak;
  message += StatusLine(status);
  message += LineBreak;
  // Syntax-like errors point at the character where reading stopped, when it
  // lies within what the user typed (not in the blank filling behind it).
  if (status >= 1 && status <= 5 && pos >= 1 && static_cast<std::size_t>(pos) <= text.size()) {
    const std::size_t split = static_cast<std::size_t>(pos) - 1;
    message.append(text.substr(0, split));
    message += ">>";
    message.append(text.substr(split));
  }
  return message;
}

FieldEvaluation EvaluateFieldText(std::string_view text) {
  FieldEvaluation result;
  result.text = std::string(text);
  if (text.empty()) return result;  // refused silently

  // A text longer than the field is not cut and evaluated in part: it is
  // refused, with the marker at the first character beyond the field.
  if (text.size() > kFieldLength) {
    result.message = EvaluationMessage(1, static_cast<int16_t>(kFieldLength + 1), text);
    return result;
  }

  // The evaluator gets the text left-aligned in a blank-filled field. A NUL
  // would end the copy early and a CR is the evaluator's own end mark, so
  // either would silently hide the rest of the text: both go in as an
  // illegal byte and are reported at their position.
  std::string field(text);
  for (char& c : field) {
    if (c == '\0' || c == '\r') c = kIllegalByte;
  }
  field.resize(kFieldLength, ' ');

  float value = 0.0f;
  int16_t pos = 0;
  const int16_t status = lib::Eval(field.c_str(), value, pos);
  if (status == 0) {
    result.result = -1;
    result.value = value;
    result.text = format::FormatNumber(static_cast<double>(value), kFieldPicture);
    return result;
  }
  result.message = EvaluationMessage(status, pos, text);
  return result;
}

}  // namespace qbx::shell
