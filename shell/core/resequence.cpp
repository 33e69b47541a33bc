#include "core/resequence.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/numeric_helpers.h"

namespace qbx::shell {

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool IsLineBreak(char16_t c) {
  return c == u'\n' || c == u'\r' || c == u'\u2029' || c == u'\u2028';
}

bool InSkipSet(char16_t c, std::u16string_view skip) {
  return skip.find(c) != std::u16string_view::npos;
}

// The line without the N words at its start.
std::u16string_view WithoutNumberWords(std::u16string_view line) {
  while (!line.empty() && line.front() == u'N') {
    std::size_t i = 1;
    if (i + 1 < line.size() && line[i] == u'-' && IsDigit(line[i + 1])) ++i;
    while (i < line.size() && IsDigit(line[i])) ++i;
    line.remove_prefix(i);
  }
  return line;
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

void AppendNumber(std::u16string& out, std::int64_t number, const ReseqSettings& settings) {
  char buffer[24];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, number);
  const char* digits = buffer;
  if (*digits == '-') {
    out.push_back(u'-');
    ++digits;
  }
  const auto count = static_cast<std::int32_t>(r.ptr - digits);
  if (settings.leadingZeros) {
    const std::int32_t width = std::min(settings.digits, kMaxDigits);
    for (std::int32_t k = count; k < width; ++k) out.push_back(u'0');
  }
  for (const char* p = digits; p != r.ptr; ++p) out.push_back(static_cast<char16_t>(*p));
}

}  // namespace

bool AppendRenumberedBlock(std::u16string& out, std::u16string_view line, std::int64_t number,
                           const ReseqSettings& settings) {
  const std::u16string_view skip = settings.skip;
  if (!line.empty() && InSkipSet(line.front(), skip)) {
    out.append(line);
    return true;
  }
  const std::u16string_view rest = WithoutNumberWords(line);
  if (!skip.empty() && (rest.empty() || InSkipSet(rest.front(), skip))) {
    out.append(rest);
    return true;
  }
  if (!settings.removeAll) {
    out.push_back(u'N');
    AppendNumber(out, number, settings);
    if (!rest.empty() && IsDigit(rest.front())) out.push_back(u' ');
  }
  out.append(rest);
  return false;
}

bool RenumberBlock(std::u16string& line, std::int64_t number, const ReseqSettings& settings) {
  std::u16string out;
  out.reserve(line.size() + 24);
  const bool skipped = AppendRenumberedBlock(out, line, number, settings);
  line = std::move(out);
  return skipped;
}

std::u16string BlockNumberText(std::int64_t number, const ReseqSettings& settings) {
  std::u16string out;
  AppendNumber(out, number, settings);
  return out;
}

std::u16string Resequence(std::u16string_view text, const ReseqSettings& settings) {
  // Room for every line to gain an N word of the widest number it can get.
  std::size_t lines = 0;
  for (char16_t c : text) lines += IsLineBreak(c) ? 1 : 0;
  const std::int64_t last =
      settings.start + static_cast<std::int64_t>(settings.increment) * static_cast<std::int64_t>(lines);
  const std::size_t perLine = NumberWidth(settings.start, last, settings.digits) + 2;

  std::u16string out;
  out.reserve(text.size() + (settings.removeAll ? 0 : lines * perLine));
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
    if (!AppendRenumberedBlock(out, text.substr(pos, end - pos), number, settings)) {
      number += settings.increment;
    }
    std::size_t next = end + 1;
    if (text[end] == u'\r' && next < n && text[next] == u'\n') ++next;
    out.append(text.substr(end, next - end));
    pos = next;
  }
  return out;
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
  const std::size_t shorter = std::min(before.size(), after.size());
  std::size_t prefix = 0;
  while (prefix < shorter && before[prefix] == after[prefix]) ++prefix;
  if (prefix == before.size() && prefix == after.size()) return {};
  const auto isHigh = [](char16_t c) { return c >= 0xD800 && c <= 0xDBFF; };
  const auto isLow = [](char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; };
  if (prefix > 0 && isHigh(before[prefix - 1])) --prefix;
  std::size_t suffix = 0;
  const std::size_t room = shorter - prefix;
  while (suffix < room && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
    ++suffix;
  }
  if (suffix > 0 && isLow(before[before.size() - suffix])) --suffix;
  return {prefix, before.size() - prefix - suffix, after.size() - prefix - suffix};
}

}  // namespace qbx::shell
