#include "core/dxf_pairs.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "core/evaluator.h"

namespace qbxlib::dxf {

namespace {

constexpr double kLargestValue = 3.4e38;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string_view WithoutBlanks(std::string_view text, char (&buffer)[kLineLimit + 1]) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  if (text.find_first_of(" \t") == std::string_view::npos) return text;
  std::size_t n = 0;
  for (char c : text) {
    if (!IsBlank(c) && n < kLineLimit) buffer[n++] = c;
  }
  return std::string_view(buffer, n);
}

PairReader::PairReader(std::string_view text, std::size_t begin, std::size_t end)
    : text_(text), begin_(begin), end_(end < text.size() ? end : text.size()), pos_(begin) {}

void PairReader::Rewind() {
  pos_ = begin_;
  peeked_ = false;
}

bool PairReader::ReadLine(std::string_view& line) {
  if (pos_ >= end_) return false;
  const char* start = text_.data() + pos_;
  const void* nl = std::memchr(start, '\n', end_ - pos_);
  std::size_t length;
  if (nl == nullptr) {
    length = end_ - pos_;
    pos_ = end_;
  } else {
    length = static_cast<const char*>(nl) - start;
    pos_ += length + 1;
  }
  if (length > 0 && start[length - 1] == '\r') --length;
  if (length > kLineLimit) length = kLineLimit;
  line = std::string_view(start, length);
  return true;
}

bool PairReader::ReadPair(Pair& pair) {
  std::string_view codeLine;
  char buffer[kLineLimit + 1];
  std::string_view code;
  do {
    if (!ReadLine(codeLine)) return false;
    code = WithoutBlanks(codeLine, buffer);
  } while (code.empty());
  int value = 0;
  const char* first = code.data();
  const char* last = code.data() + code.size();
  if (*first == '+') ++first;
  auto [ptr, ec] = std::from_chars(first, last, value);
  pair.code = (ec == std::errc() && ptr == last) ? value : kUnknownCode;
  return ReadLine(pair.value);
}

bool PairReader::Next(Pair& pair) {
  if (peeked_) {
    peeked_ = false;
    pair = peek_;
    return peekValid_;
  }
  return ReadPair(pair);
}

bool PairReader::Peek(Pair& pair) {
  if (!peeked_) {
    peekStart_ = pos_;
    peekValid_ = ReadPair(peek_);
    peeked_ = true;
  }
  pair = peek_;
  return peekValid_;
}

NumberKind TryParseReal(std::string_view text, double& value) {
  char buffer[kLineLimit + 1];
  const std::string_view s = WithoutBlanks(text, buffer);
  value = 0;
  if (s.empty()) return NumberKind::kNotANumber;
  const char* first = s.data();
  const char* last = s.data() + s.size();
  if (*first == '+') ++first;
  double v = 0;
  auto [ptr, ec] = std::from_chars(first, last, v);
  if (ec == std::errc::result_out_of_range) return NumberKind::kTooLarge;
  if (ec != std::errc() || ptr != last) return NumberKind::kNotANumber;
  if (!std::isfinite(v)) return NumberKind::kNotANumber;
  if (std::fabs(v) > kLargestValue) return NumberKind::kTooLarge;
  value = v;
  return NumberKind::kNumber;
}

double ParseReal(std::string_view text) {
  double v = 0;
  TryParseReal(text, v);
  return v;
}

float ParseDxfNumber(std::string_view text) {
  double v = 0;
  switch (TryParseReal(text, v)) {
    case NumberKind::kNumber: return static_cast<float>(v);
    case NumberKind::kTooLarge: return 0;
    case NumberKind::kNotANumber: break;
  }
  char buffer[kLineLimit + 1];
  const std::string_view s = WithoutBlanks(text, buffer);
  if (s.empty()) return 0;
  int32_t error = 0, position = 0;
  const float value = EvaluateExpression(s, error, position);
  if (error != kEvalOk || !std::isfinite(value)) return 0;
  return static_cast<float>(std::round(static_cast<double>(value) * 1e5) / 1e5);
}

}  // namespace qbxlib::dxf
