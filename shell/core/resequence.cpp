#include "shell/core/resequence.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "shell/core/numeric_helpers.h"

namespace qbx::shell {

namespace {

template <typename Char>
bool IsDigit(Char c) {
  return c >= '0' && c <= '9';
}

// The character a unit stands for: an 8-bit text is Latin-1.
char16_t Unit(char c) { return static_cast<unsigned char>(c); }
char16_t Unit(char16_t c) { return c; }

template <typename Char>
bool IsLineBreak(Char c) {
  const char16_t u = Unit(c);
  return u == u'\n' || u == u'\r' || u == u'\u2029' || u == u'\u2028';
}

template <typename Char>
bool InSkipSet(Char c, std::u16string_view skip) {
  return skip.find(Unit(c)) != std::u16string_view::npos;
}

template <typename Char>
bool IsBlank(Char c) {
  return c == ' ' || c == '\t';
}

// The length of the N word at the start of text: an upper-case "N" with the
// digits after it (none, or "-" and digits), or a lower-case "n" with at least
// one digit after it (a lower-case "n" before anything else is no N word).
// 0 when text does not start with an N word, or with one without digits when
// digits are needed.
template <typename Char>
std::size_t NumberWordLength(std::basic_string_view<Char> text, bool needDigits = false) {
  if (text.empty() || (text.front() != 'N' && text.front() != 'n')) return 0;
  std::size_t i = 1;
  if (i + 1 < text.size() && text[i] == '-' && IsDigit(text[i + 1])) ++i;
  const std::size_t digitsFrom = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  if ((needDigits || text.front() == 'n') && i == digitsFrom) return 0;
  return i;
}

// The line without the N words at its start.
template <typename Char>
std::basic_string_view<Char> WithoutNumberWords(std::basic_string_view<Char> line) {
  while (const std::size_t n = NumberWordLength(line)) line.remove_prefix(n);
  return line;
}

// Where the new N word goes: after a block delete ("/" and the digits of its
// switch, with the blanks and tabs before it), as a control reads it; else at
// the start of the line.
template <typename Char>
std::size_t NumberPlace(std::basic_string_view<Char> line) {
  std::size_t i = 0;
  while (i < line.size() && IsBlank(line[i])) ++i;
  if (i == line.size() || line[i] != '/') return 0;
  ++i;
  while (i < line.size() && IsDigit(line[i])) ++i;
  return i;
}

// What follows the new N word, in one or two pieces: the text after the
// number's place without its old N words. Blanks and tabs before an old N
// word with digits stay (a control reads past them to the number).
template <typename Char>
struct Rest {
  std::basic_string_view<Char> gap;
  std::basic_string_view<Char> tail;
  bool Empty() const { return gap.empty() && tail.empty(); }
  Char Front() const { return gap.empty() ? tail.front() : gap.front(); }
};

template <typename Char>
Rest<Char> RestAfterNumber(std::basic_string_view<Char> text) {
  std::size_t blanks = 0;
  while (blanks < text.size() && IsBlank(text[blanks])) ++blanks;
  if (blanks == 0) return {{}, WithoutNumberWords(text)};
  if (NumberWordLength(text.substr(blanks), true) == 0) return {{}, text};
  return {text.substr(0, blanks), WithoutNumberWords(text.substr(blanks))};
}

// Characters of the longest number text for numbers up to magnitude.
std::size_t NumberWidth(std::int64_t lo, std::int64_t hi, std::int32_t digits) {
  char buffer[24];
  std::size_t width = 0;
  for (std::int64_t v : {lo, hi}) {
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    width = std::max(width, static_cast<std::size_t>(r.ptr - buffer));
  }
  return std::max(width, static_cast<std::size_t>(std::clamp(digits, 0, kMaxDigits)) + 1);
}

template <typename Char>
void AppendNumber(std::basic_string<Char>& out, std::int64_t number, const ReseqSettings& settings) {
  char buffer[24];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, number);
  const char* digits = buffer;
  if (*digits == '-') {
    out.push_back('-');
    ++digits;
  }
  const auto count = static_cast<std::int32_t>(r.ptr - digits);
  if (settings.leadingZeros) {
    const std::int32_t width = std::min(settings.digits, kMaxDigits);
    for (std::int32_t k = count; k < width; ++k) out.push_back('0');
  }
  for (const char* p = digits; p != r.ptr; ++p) out.push_back(static_cast<Char>(*p));
}

template <typename Char>
bool AppendBlock(std::basic_string<Char>& out, std::basic_string_view<Char> line,
                 std::int64_t number, const ReseqSettings& settings) {
  const std::u16string_view skip = settings.skip;
  if (!line.empty() && InSkipSet(line.front(), skip)) {
    out.append(line);
    return true;
  }
  const std::size_t place = NumberPlace(line);
  const Rest<Char> rest = RestAfterNumber(line.substr(place));
  out.append(line.substr(0, place));
  const bool skipped = !skip.empty() && (rest.Empty() || InSkipSet(rest.Front(), skip));
  if (!skipped && !settings.removeAll) {
    out.push_back('N');
    AppendNumber(out, number, settings);
    if (!rest.Empty() && IsDigit(rest.Front())) out.push_back(' ');
  }
  out.append(rest.gap);
  out.append(rest.tail);
  return skipped;
}

// At most how many units the text grows to: every line may gain an N word
// of the widest number it can get.
template <typename Char>
std::size_t SizeLimit(std::basic_string_view<Char> text, const ReseqSettings& settings) {
  std::size_t lines = 0;
  for (Char c : text) lines += IsLineBreak(c) ? 1 : 0;
  if (settings.removeAll) return text.size();
  const std::int64_t last =
      settings.start + static_cast<std::int64_t>(settings.increment) * static_cast<std::int64_t>(lines);
  const std::size_t perLine = NumberWidth(settings.start, last, settings.digits) + 2;
  return text.size() + lines * perLine;
}

template <typename Char>
void AppendResequenced(std::basic_string_view<Char> text, const ReseqSettings& settings,
                       std::basic_string<Char>& out) {
  std::int64_t number = settings.start;
  std::size_t pos = 0;
  const std::size_t n = text.size();
  while (pos < n) {
    std::size_t end = pos;
    while (end < n && !IsLineBreak(text[end])) ++end;
    if (end == n) {
      out.append(text.substr(pos));  // the last line, without a break after it
      break;
    }
    if (!AppendBlock(out, text.substr(pos, end - pos), number, settings)) {
      number += settings.increment;
    }
    std::size_t next = end + 1;
    if (text[end] == '\r' && next < n && text[next] == '\n') ++next;
    out.append(text.substr(end, next - end));
    pos = next;
  }
}

template <typename Char>
std::basic_string<Char> ResequenceText(std::basic_string_view<Char> text,
                                       const ReseqSettings& settings) {
  std::basic_string<Char> out;
  out.reserve(SizeLimit(text, settings));
  AppendResequenced(text, settings, out);
  return out;
}

// The common prefix and suffix of two texts; split is told whether a cut
// between units i - 1 and i would split a character.
template <typename Char, typename Split>
TextChange Differing(std::basic_string_view<Char> before, std::basic_string_view<Char> after,
                     Split splits) {
  const std::size_t shorter = std::min(before.size(), after.size());
  std::size_t prefix = 0;
  while (prefix < shorter && before[prefix] == after[prefix]) ++prefix;
  if (prefix == before.size() && prefix == after.size()) return {};
  if (prefix > 0 && splits(before, prefix)) --prefix;
  std::size_t suffix = 0;
  const std::size_t room = shorter - prefix;
  while (suffix < room && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
    ++suffix;
  }
  if (suffix > 0 && splits(before, before.size() - suffix)) --suffix;
  return {prefix, before.size() - prefix - suffix, after.size() - prefix - suffix};
}

}  // namespace

bool AppendRenumberedBlock(std::u16string& out, std::u16string_view line, std::int64_t number,
                           const ReseqSettings& settings) {
  return AppendBlock(out, line, number, settings);
}

bool RenumberBlock(std::u16string& line, std::int64_t number, const ReseqSettings& settings) {
  std::u16string out;
  out.reserve(line.size() + 24);
  const bool skipped = AppendBlock(out, std::u16string_view(line), number, settings);
  line = std::move(out);
  return skipped;
}

std::u16string BlockNumberText(std::int64_t number, const ReseqSettings& settings) {
  std::u16string out;
  AppendNumber(out, number, settings);
  return out;
}

std::u16string Resequence(std::u16string_view text, const ReseqSettings& settings) {
  return ResequenceText(text, settings);
}

std::string Resequence(std::string_view text, const ReseqSettings& settings) {
  return ResequenceText(text, settings);
}

std::size_t ResequencedSizeLimit(std::string_view text, const ReseqSettings& settings) {
  return SizeLimit(text, settings);
}

void AppendResequenced(std::string_view text, const ReseqSettings& settings, std::string& out) {
  AppendResequenced<char>(text, settings, out);
}

std::string WholeNumberText(double value) {
  double whole = std::floor(value);
  if (std::isnan(whole)) whole = 0;
  whole = std::clamp(whole, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                     static_cast<double>(std::numeric_limits<std::int32_t>::max()));
  char buffer[16];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int32_t>(whole));
  return std::string(buffer, r.ptr);
}

std::int32_t FieldSetting(std::string_view text) {
  double value = std::nearbyint(LeadingNumber(text));  // to nearest, ties to even
  if (std::isnan(value)) value = 0;
  value = std::clamp(value, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                     static_cast<double>(std::numeric_limits<std::int32_t>::max()));
  return static_cast<std::int32_t>(value);
}

std::optional<std::int64_t> PlainWholeNumber(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  text.remove_prefix(first);
  text.remove_suffix(text.size() - (text.find_last_not_of(' ') + 1));
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = std::min<std::int64_t>(value * 10 + (c - '0'), kMaxBlockSetting + 1);
  }
  return value;
}

TextChange ChangedRange(std::u16string_view before, std::u16string_view after) {
  // A cut between the two halves of a surrogate pair moves one unit out.
  return Differing(before, after, [](std::u16string_view text, std::size_t i) {
    return text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF && i < text.size() &&
           text[i] >= 0xDC00 && text[i] <= 0xDFFF;
  });
}

TextChange ChangedRange(std::string_view before, std::string_view after) {
  return Differing(before, after, [](std::string_view, std::size_t) { return false; });
}

}  // namespace qbx::shell
