// Placeholder expansion of NC macros: the registers asked for, the exact
// prompt, and what answers, empty answers and cancelled questions insert.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/core/macro_expansion.h"

namespace qbx::shell {
namespace {

using Answer = std::optional<std::u16string>;

struct ExpansionCase {
  const char* name;
  std::u16string text;
  std::vector<Answer> answers;           // in question order
  std::vector<std::u16string> registers;  // the register each question shows
  std::u16string expected;
};

// The register named by a prompt: the text between "Register -" and the
// final "-".
std::u16string RegisterOf(const std::u16string& prompt) {
  const std::u16string marker = u"Register -";
  const std::size_t at = prompt.find(marker);
  if (at == std::u16string::npos || prompt.empty() || prompt.back() != u'-') return u"?";
  const std::size_t from = at + marker.size();
  return prompt.substr(from, prompt.size() - 1 - from);
}

class PlaceholderExpansion : public ::testing::TestWithParam<ExpansionCase> {};

TEST_P(PlaceholderExpansion, AsksForEachPlaceholderInOrder) {
  const ExpansionCase& c = GetParam();
  std::vector<std::u16string> registers;
  std::size_t next = 0;
  const std::u16string result = ExpandPlaceholders(c.text, [&](const std::u16string& prompt) {
    registers.push_back(RegisterOf(prompt));
    EXPECT_EQ(prompt, PlaceholderPrompt(registers.back()));
    return next < c.answers.size() ? c.answers[next++] : Answer(u"?");
  });
  EXPECT_EQ(registers, c.registers);
  EXPECT_EQ(result, c.expected);
}

const ExpansionCase kCases[] = {
    {"TwoRegisters", u"G00 X# Y#", {u"1.5", u"2"}, {u"X", u"Y"}, u"G00 X1.5 Y2"},
    {"NoPlaceholder", u"G90 G54\r\nM30\r\n", {}, {}, u"G90 G54\r\nM30\r\n"},
    {"AtTheVeryStart", u"#1=5", {u"G65"}, {u""}, u"G651=5"},
    // Two in a row: the second names the answer given for the first.
    {"AfterAnAnswer", u"X##", {u"12", u"5"}, {u"X", u"12"}, u"X125"},
    {"EmptyAnswerRemovesIt", u"S# M03", {u""}, {u"S"}, u"S M03"},
    {"CancelRemovesIt", u"T# M06", {std::nullopt}, {u"T"}, u"T M06"},
    // After a removed "#", the next one's register is that empty answer.
    {"AfterARemovedOne", u"F##", {std::nullopt, u"9"}, {u"F", u""}, u"F9"},
    // At the start of a line the register is the line break before it.
    {"AtLineStart", u"G00\r\n#", {u"M30"}, {u"\n"}, u"G00\r\nM30"},
    {"AnswerKeptAsTyped", u"Z#", {u" -0.25 "}, {u"Z"}, u"Z -0.25 "},
    {"WideCharacterRegister", u"\u00C4# \U0001D44B#", {u"1", u"2"},
     {u"\u00C4", u"\U0001D44B"}, u"\u00C41 \U0001D44B2"},
};

INSTANTIATE_TEST_SUITE_P(Cases, PlaceholderExpansion, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlaceholderPrompt, IsFiveLineBreaksThenTheQuestionWithTheRegister) {
  EXPECT_EQ(PlaceholderPrompt(u"X"),
            u"\r\n\r\n\r\n\r\n\r\nEnter Setting for\r\nRegister -X-");
  EXPECT_EQ(PlaceholderPrompt(u""), u"\r\n\r\n\r\n\r\n\r\nEnter Setting for\r\nRegister --");
}

TEST(PlaceholderExpansionWithoutAsker, RemovesEveryPlaceholder) {
  EXPECT_EQ(ExpandPlaceholders(u"G00 X# Y#", nullptr), u"G00 X Y");
}

}  // namespace
}  // namespace qbx::shell
