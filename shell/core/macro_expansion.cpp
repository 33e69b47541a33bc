/*
 * Builds the expanded text in one pass, carrying the piece last written along so that it can name
 * the register in the next prompt. Answers are not scanned again, so a "#" inside one stays in the
 * output.
 */
#include "shell/core/macro_expansion.h"

namespace qbx::shell {

namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::u16string PlaceholderPrompt(std::u16string_view registerText) {
  std::u16string prompt;
  for (int i = 0; i < 5; ++i) prompt += u"\r\n";
  prompt += u"Enter Setting for";
  prompt += u"\r\n";
  prompt += u"Register -";
  prompt += registerText;
  prompt += u"-";
  return prompt;
}

std::u16string ExpandPlaceholders(std::u16string_view text, const PlaceholderAsker& ask) {
  std::u16string out;
  out.reserve(text.size());
  // The last piece appended to out: one character, or one answer.
  std::u16string previous;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != kMacroPlaceholder) {
      std::size_t length = 1;
      if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
        length = 2;
      }
      previous.assign(text.substr(i, length));
      out += previous;
      // The loop's own ++i adds the last step, so a pair advances i by 2.
      i += length - 1;
      continue;
    }
    std::optional<std::u16string> answer;
    if (ask) answer = ask(PlaceholderPrompt(previous));
    // For "X##" answered 5 and 7, the second prompt names 5 and the result is "X57".
    previous = answer.value_or(std::u16string());
    out += previous;
  }
  return out;
}

}  // namespace qbx::shell
