/*
 * Converts error values and numbers to and from text without using the locale, and compares text
 * ignoring ASCII case. ParseError relies on CompareNoCase, and both case conversions share the
 * single-letter helpers.
 */
#include "spreadsheet/core/value.h"

#include <charconv>

namespace qbx::spreadsheet {

namespace {
// The order must follow ErrorValue, whose numeric value is the index here: "#n/a" matches entry 6
// and yields NA.
constexpr std::string_view kErrorTexts[] = {"#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#N/A"};
char Up(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }
char Low(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }
}  // namespace

std::string_view ErrorText(ErrorValue e) { return kErrorTexts[static_cast<int>(e)]; }

bool ParseError(std::string_view text, ErrorValue& out) {
  for (int i = 0; i < 7; ++i) {
    if (CompareNoCase(text, kErrorTexts[i]) == 0) { out = static_cast<ErrorValue>(i); return true; }
  }
  return false;
}

std::string ShortestText(double d) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, r.ptr);
}

bool ParseNumber(std::string_view s, double& out) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  if (s.empty()) return false;
  bool neg = false;
  // The sign is taken off by hand because from_chars accepts no leading plus.
  if (s.front() == '+' || s.front() == '-') { neg = s.front() == '-'; s.remove_prefix(1); }
  if (s.empty() || s.front() == '+' || s.front() == '-') return false;
  // from_chars accepts "inf"/"nan": require a digit or point first.
  if (!((s.front() >= '0' && s.front() <= '9') || s.front() == '.')) return false;
  double v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // Unused characters, as in "12x", or a value out of range, as in "1E999", fail and leave out
  // untouched.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  if (!std::isfinite(v)) return false;
  out = neg ? -v : v;
  // Turns the negative zero of "-0" into plain zero.
  if (out == 0) out = 0;
  return true;
}

std::string ToUpper(std::string_view s) { std::string r(s); for (auto& c : r) c = Up(c); return r; }
std::string ToLower(std::string_view s) { std::string r(s); for (auto& c : r) c = Low(c); return r; }

int CompareNoCase(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Unsigned comparison puts bytes from 0x80 up after ASCII.
    unsigned char x = static_cast<unsigned char>(Up(a[i])), y = static_cast<unsigned char>(Up(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace qbx::spreadsheet
