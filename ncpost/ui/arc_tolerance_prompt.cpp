/*
 * Repeats an input box until the answer evaluates to a number that passes the caller's check, or
 * the user cancels. Each answer goes through the numeric field evaluator, and the number is read
 * from the text the evaluator wrote back. The check is given that same number, so the value it
 * accepted is the value returned.
 */
#include "ncpost/ui/arc_tolerance_prompt.h"

#include <QString>

#include <charconv>
#include <string>

#include "shell/core/field_evaluation.h"
#include "platform/format/picture_format.h"
#include "shell/ui/field_binder.h"
#include "shell/ui/prompter.h"

namespace qbx::ncpost {

namespace {

QString Latin1(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

std::optional<float> AskArcTolerance(float current, const ArcToleranceCheck& check) {
  QString answerDefault = Latin1(format::FormatNumber(current, kArcTolerancePicture));
  for (;;) {
    const std::optional<QString> answer =
        shell::Prompt().Input(QString::fromLatin1(kArcTolerancePrompt),
                              QString::fromLatin1(kArcToleranceTitle), answerDefault);
    if (!answer) return std::nullopt;
    const shell::FieldEvaluation evaluation =
        shell::EvaluateFieldText(shell::FieldBinder::FieldBytes(*answer));
    if (evaluation.result != 0) {
      // The value as written back ("1/3000" -> "0.000333"), as the field
      // shows it.
      float value = evaluation.value;
      const std::string& text = evaluation.text;
      // from_chars does not skip blanks, so the leading ones are stepped over here: for "  0.001"
      // start is 2. If no number can be read, value keeps what the evaluation gave.
      std::size_t start = text.find_first_not_of(' ');
      if (start == std::string::npos) start = text.size();
      std::from_chars(text.data() + start, text.data() + text.size(), value);
      // An empty std::function must not be called, so without a check the first answer that
      // evaluates is returned.
      const std::optional<std::string> refusal = check ? check(value) : std::nullopt;
      if (!refusal) return value;
      shell::Prompt().Message(Latin1(*refusal), shell::MessageButtons::Ok,
                              shell::MessageIcon::Exclamation);
    } else if (!evaluation.message.empty()) {
      shell::Prompt().Message(Latin1(evaluation.message), shell::MessageButtons::Ok,
                              shell::MessageIcon::Exclamation);
    }
    // The box comes back with what was typed, so a slip is mended rather
    // than typed again.
    if (!answer->isEmpty()) answerDefault = *answer;
  }
}

}  // namespace qbx::ncpost
