/*
 * Cuts DXF text into group code and value pairs and turns value texts into numbers. PairReader
 * walks a byte range line by line and can look one pair ahead; its pairs hold views into the text,
 * which must outlive them. The caller chooses for each pair how the value is read: NumberValue
 * takes plain numbers only, ExpressionValue also tries the expression evaluator. Bad codes and
 * values are thrown as Refused with their line number.
 */
#include "geomlib/core/dxf_pairs.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "geomlib/core/evaluator.h"

namespace qbx::geomlib::dxf {

namespace {

// Just below the largest float (about 3.4028e38), so a double within it can be narrowed to float
// without overflowing.
constexpr double kLargestValue = 3.4e38;
// Characters of a refused line shown in its message.
constexpr std::size_t kExcerptLength = 40;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool ParseWholeNumber(std::string_view text, int& value) {
  text = Trimmed(text);
  if (text.empty()) return false;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // from_chars takes a minus sign but no plus, so a leading plus is stepped over.
  if (*first == '+') ++first;
  auto [ptr, ec] = std::from_chars(first, last, value);
  return ec == std::errc() && ptr == last;
}

[[noreturn]] void Refuse(int32_t line, std::string text) {
  throw Refused{DxfRefusal{line, std::move(text)}};
}

}  // namespace

std::string Quoted(std::string_view line) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (std::size_t i = 0; i < line.size() && i < kExcerptLength; ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  if (line.size() > kExcerptLength) out += "...";
  return out + "\"";
}

std::string_view WithoutBlanks(std::string_view text, char (&buffer)[kLineLimit + 1]) {
  text = Trimmed(text);
  // Without inner blanks the result views the caller's text; otherwise it views buffer and lasts
  // only as long as that. "1 250.5" becomes "1250.5".
  if (text.find_first_of(" \t") == std::string_view::npos) return text;
  std::size_t n = 0;
  for (char c : text) {
    if (!IsBlank(c) && n < kLineLimit) buffer[n++] = c;
  }
  return std::string_view(buffer, n);
}

PairReader::PairReader(std::string_view text, std::size_t begin, std::size_t end,
                       int32_t firstLine)
    : text_(text),
      begin_(begin),
      end_(end < text.size() ? end : text.size()),
      pos_(begin),
      firstLine_(firstLine),
      line_(firstLine) {}

void PairReader::Rewind() {
  pos_ = begin_;
  line_ = firstLine_;
  eof_ = false;
  peeked_ = false;
}

bool PairReader::ReadLine(std::string_view& line, bool& cut) {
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
  // line_ is the number of the line due next, so the line just read is line_ - 1.
  ++line_;
  if (length > 0 && start[length - 1] == '\r') --length;
  // Measured after the CR is dropped: 80 characters followed by CR LF are not cut.
  cut = length > kLineLimit;
  line = std::string_view(start, length);
  return true;
}

bool PairReader::ReadPair(Pair& pair) {
  if (eof_) return false;
  std::string_view codeLine;
  bool cut = false;
  // Empty lines are skipped only before a code; skipping them before a value would take the next
  // code line for the value of an empty text.
  do {
    if (!ReadLine(codeLine, cut)) return false;
  } while (Trimmed(codeLine).empty());
  pair.codeLine = line_ - 1;
  if (!ParseWholeNumber(codeLine, pair.code)) {
    Refuse(pair.codeLine, Quoted(codeLine) + " where a group code was due");
  }
  // A code with no value line after it ends the reading without setting eof_, which lets
  // ReachedEof tell a truncated text from a finished one.
  if (!ReadLine(pair.value, pair.cut)) return false;
  pair.valueLine = line_ - 1;
  if (pair.cut) pair.value = pair.value.substr(0, kLineLimit);
  if (pair.code == 0 && Trimmed(pair.value) == "EOF") {
    // What follows the end of the drawing is not read.
    eof_ = true;
    pos_ = end_;
    return false;
  }
  return true;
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
    // Kept before reading, so Position and PositionLine still point at the peeked pair.
    peekStart_ = pos_;
    peekStartLine_ = line_;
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
  // from_chars also accepts "inf" and "nan", which are turned away here.
  if (!std::isfinite(v)) return NumberKind::kNotANumber;
  if (std::fabs(v) > kLargestValue) return NumberKind::kTooLarge;
  value = v;
  return NumberKind::kNumber;
}

std::optional<float> ParseDxfNumber(std::string_view text) {
  double v = 0;
  switch (TryParseReal(text, v)) {
    case NumberKind::kNumber: return static_cast<float>(v);
    // A number out of range is final; only text that is no number goes on to the evaluator.
    case NumberKind::kTooLarge: return std::nullopt;
    case NumberKind::kNotANumber: break;
  }
  char buffer[kLineLimit + 1];
  const std::string_view s = WithoutBlanks(text, buffer);
  if (s.empty()) return std::nullopt;
  int32_t error = 0, position = 0;
  const float value = EvaluateExpression(s, error, position);
  if (error != kEvalOk || !std::isfinite(value) || std::fabs(value) > kLargestValue) {
    return std::nullopt;
  }
  // Only evaluated results are rounded: 0.3333333 becomes 0.33333, while a plain number keeps its
  // float precision.
  return static_cast<float>(std::round(static_cast<double>(value) * 1e5) / 1e5);
}

namespace {

[[noreturn]] void RefuseValue(const Pair& pair) {
  if (pair.cut) {
    Refuse(pair.valueLine,
           Quoted(pair.value) + " is longer than the 80 characters a value may have");
  }
  Refuse(pair.valueLine, Quoted(pair.value) + " is not a number a drawing can hold");
}

}  // namespace

double NumberValue(const Pair& pair) {
  double v = 0;
  // A cut value is refused unparsed, since its first 80 characters could form a valid but
  // different number.
  if (pair.cut || TryParseReal(pair.value, v) != NumberKind::kNumber) RefuseValue(pair);
  return v;
}

float ExpressionValue(const Pair& pair) {
  const std::optional<float> v = pair.cut ? std::nullopt : ParseDxfNumber(pair.value);
  if (!v) RefuseValue(pair);
  return *v;
}

}  // namespace qbx::geomlib::dxf
