#include "shell/core/block_jumps.h"

#include <cctype>
#include <cstddef>

namespace qbx::shell {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// The line with its comments blanked out, so positions stay those of the line.
std::string WithoutComments(std::string_view line) {
  std::string code(line);
  int depth = 0;
  for (std::size_t i = 0; i < code.size(); ++i) {
    if (depth == 0 && code[i] == ';') {
      code.resize(i);
      break;
    }
    if (code[i] == '(') ++depth;
    const bool inComment = depth > 0;
    if (code[i] == ')' && depth > 0) --depth;
    if (inComment) code[i] = ' ';
  }
  return code;
}

// The end of the jump target that starts at i (digits, "#" and digits, or a
// bracketed expression); i itself when none starts there.
std::size_t TargetEnd(const std::string& code, std::size_t i) {
  if (i >= code.size()) return i;
  if (code[i] == '[') {
    int depth = 0;
    for (std::size_t j = i; j < code.size(); ++j) {
      if (code[j] == '[') ++depth;
      if (code[j] == ']' && --depth == 0) return j + 1;
    }
    return code.size();
  }
  std::size_t j = i;
  if (code[j] == '#') ++j;
  const std::size_t digits = j;
  while (j < code.size() && IsDigit(code[j])) ++j;
  return j > digits ? j : i;
}

// The word with letter at i: its end and its value (nothing when no digits
// follow the letter and its blanks).
std::optional<std::pair<std::size_t, long long>> Word(const std::string& code, std::size_t i) {
  std::size_t j = i + 1;
  while (j < code.size() && IsBlank(code[j])) ++j;
  const std::size_t digits = j;
  long long value = 0;
  for (; j < code.size() && IsDigit(code[j]); ++j) {
    if (value < 1000000) value = value * 10 + (code[j] - '0');
  }
  if (j == digits || (j < code.size() && code[j] == '.')) return std::nullopt;
  return std::pair{j, value};
}

std::optional<std::string> JumpIn(std::string_view line) {
  const std::string code = WithoutComments(line);
  // GOTO and its target.
  for (std::size_t i = 0; i + 4 <= code.size(); ++i) {
    if (Upper(code[i]) != 'G' || Upper(code[i + 1]) != 'O' || Upper(code[i + 2]) != 'T' ||
        Upper(code[i + 3]) != 'O') {
      continue;
    }
    std::size_t at = i + 4;
    while (at < code.size() && IsBlank(code[at])) ++at;
    const std::size_t end = TargetEnd(code, at);
    if (end > at) return std::string(line.substr(i, end - i));
  }
  // M99 or M97 with a P word in the same block.
  std::optional<std::string> m, p;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char letter = Upper(code[i]);
    if (letter != 'M' && letter != 'P') continue;
    if (i > 0 && std::isalpha(static_cast<unsigned char>(code[i - 1]))) continue;  // inside a word
    const auto word = Word(code, i);
    if (!word) continue;
    std::string written(line.substr(i, word->first - i));
    if (letter == 'M' && (word->second == 99 || word->second == 97) && !m) m = std::move(written);
    if (letter == 'P' && !p) p = std::move(written);
  }
  if (m && p) return *m + " " + *p;
  return std::nullopt;
}

}  // namespace

std::optional<BlockJump> FindBlockJump(std::string_view text) {
  std::int64_t line = 1;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    if (auto jump = JumpIn(text.substr(start, end - start))) return BlockJump{std::move(*jump), line};
    if (end >= text.size()) break;
    end += (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1;
    start = end;
    ++line;
  }
  return std::nullopt;
}

}  // namespace qbx::shell
