/*
 * Turns the text of a file into FileRow records, one for each call of Next, by moving a single
 * position through the text. Rows are told apart by the count of their values, not by line ends,
 * so a row may span lines and a missing value shifts those after it. Lines are counted only while
 * separators are skipped. The first fault is final: Fail sets a flag that makes later calls of
 * Next return at once.
 */
#include "geometry/core/row_reader.h"

#include <charconv>
#include <cmath>

#include "platform/format/number_parse.h"

namespace qbx::geometry {

namespace {

constexpr double kDegToRad = 0.0174532925;
constexpr char kEndOfFileMark = '\x1a';

bool IsSeparator(char c) {
  return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n';
}
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

// The reader keeps a view, not a copy, so the characters must outlive it.
RowReader::RowReader(std::string_view text) : text_(text) {
  // A DOS end-of-file mark ends the text; a UTF-8 byte-order mark is no value.
  const std::size_t mark = text_.find(kEndOfFileMark);
  if (mark != std::string_view::npos) text_ = text_.substr(0, mark);
  if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
}

// Steps over one character, counting lines (CR LF, LF and a lone CR each end
// one line).
void RowReader::Advance() {
  // pos_ is already past c, so text_[pos_] is the character after it; the CR of a CR LF sees the
  // LF and leaves the counting to it.
  const char c = text_[pos_++];
  if (c == '\n' || (c == '\r' && (pos_ >= text_.size() || text_[pos_] != '\n'))) ++line_;
}

bool RowReader::SkipSeparators() {
  while (pos_ < text_.size() && IsSeparator(text_[pos_])) Advance();
  return pos_ < text_.size();
}

bool RowReader::NextToken(std::string_view& token) {
  if (!SkipSeparators()) return false;
  const std::size_t start = pos_;
  while (pos_ < text_.size() && !IsSeparator(text_[pos_])) ++pos_;
  // Never empty, since skipping stopped at a character that is no separator. pos_ stays on the
  // separator after the token, so a line end there is not yet counted when Fail names the line.
  token = text_.substr(start, pos_ - start);
  return true;
}

void RowReader::Fail(std::string_view field, std::string_view token, std::string_view reason) {
  failed_ = true;
  // A 64-bit long takes at most 20 characters with its sign, so the conversion cannot run out of
  // room.
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, line_);
  (void)ec;
  fault_ = "line ";
  fault_.append(buffer, end);
  fault_ += ", ";
  fault_ += field;
  fault_ += ": ";
  if (!token.empty()) {
    fault_ += '"';
    fault_ += token.substr(0, 40);
    if (token.size() > 40) fault_ += "...";
    fault_ += "\" ";
  }
  fault_ += reason;
}

bool RowReader::ReadInteger(std::string_view field, long min, long max, long& value) {
  std::string_view token;
  if (!NextToken(token)) {
    Fail(field, {}, "is missing: the file ends inside a row");
    return false;
  }
  double number = 0;
  switch (format::ParseNumber(token, number)) {
    case format::NumberStatus::kOk:
      break;
    case format::NumberStatus::kNotANumber:
      Fail(field, token, "is not a number");
      return false;
    case format::NumberStatus::kTooLarge:
      Fail(field, token, "is out of range");
      return false;
  }
  // Rounding comes before the range check: with a maximum of 32767, 32767.4 becomes 32767 and
  // passes. The check comes before the cast because converting a double beyond the range of long
  // is undefined.
  number = std::nearbyint(number);
  if (number < static_cast<double>(min) || number > static_cast<double>(max)) {
    Fail(field, token, "is out of range");
    return false;
  }
  value = static_cast<long>(number);
  return true;
}

bool RowReader::ReadReal(std::string_view field, bool angle, float& value) {
  std::string_view token;
  if (!NextToken(token)) {
    Fail(field, {}, "is missing: the file ends inside a row");
    return false;
  }
  format::NumberStatus status;
  if (angle) {
    double degrees = 0;
    status = format::ParseNumber(token, degrees);
    if (status == format::NumberStatus::kOk) {
      value = static_cast<float>(degrees * kDegToRad);
      // A finite double can be beyond float: 1e300 degrees turns into infinity here and is
      // reported as too large.
      if (!std::isfinite(value)) status = format::NumberStatus::kTooLarge;
    }
  } else {
    status = format::ParseNumber(token, value);
  }
  switch (status) {
    case format::NumberStatus::kOk:
      return true;
    case format::NumberStatus::kNotANumber:
      Fail(field, token, "is not a number");
      return false;
    case format::NumberStatus::kTooLarge:
      Fail(field, token, "is too large");
      return false;
  }
  return false;
}

// A text in double quotes, kept within its line. The font name ends at the
// next quote. The text of a row ends at the last quote on its line that only
// blanks follow, so a quote inside it (5" DIA) is kept; with no such quote,
// at the next quote. Without a closing quote the text runs to the line end.
// An unquoted text is one word.
bool RowReader::ReadText(std::string& out, bool lastQuoteOnLine) {
  if (!SkipSeparators()) return false;
  const std::size_t n = text_.size();
  if (text_[pos_] != '"') {
    const std::size_t start = pos_;
    while (pos_ < n && !IsSeparator(text_[pos_]) && text_[pos_] != '"') ++pos_;
    out.assign(text_.substr(start, pos_ - start));
    return true;
  }
  const std::size_t start = pos_ + 1;
  std::size_t lineEnd = start;
  while (lineEnd < n && !IsLineEnd(text_[lineEnd])) ++lineEnd;
  std::size_t close = std::string_view::npos;
  if (lastQuoteOnLine) {
    // For "5" DIA" followed by two blanks, i moves back over the blanks to just after the last
    // quote, and the text is 5" DIA.
    std::size_t i = lineEnd;
    while (i > start && (text_[i - 1] == ' ' || text_[i - 1] == '\t')) --i;
    // The test i > start keeps the opening quote from being taken as its own closing quote.
    if (i > start && text_[i - 1] == '"') close = i - 1;
  }
  if (close == std::string_view::npos) {
    const std::size_t q = text_.substr(0, lineEnd).find('"', start);
    if (q != std::string_view::npos) close = q;
  }
  if (close == std::string_view::npos) {
    out.assign(text_.substr(start, lineEnd - start));
    // Left on the line end itself, so that the next skip counts it.
    pos_ = lineEnd;
  } else {
    out.assign(text_.substr(start, close - start));
    pos_ = close + 1;
  }
  return true;
}

RowOutcome RowReader::Next(RowPart part, FileRow& row) {
  if (failed_) return RowOutcome::kFault;
  // The text may end here, between rows; past this point running out of text is a fault.
  if (!SkipSeparators()) return RowOutcome::kEndOfText;

  long kind = 0, color = 0, layer = 0, mark = 0;
  // The chain stops at the first bad value, so the fault text names that one. The limits are those
  // of int16_t and int32_t, so the casts below lose nothing.
  if (!ReadInteger("Kind", -32768, 32767, kind) || !ReadInteger("Color", -32768, 32767, color) ||
      !ReadInteger("Layer", -32768, 32767, layer) ||
      !ReadInteger("Mark", -2147483648L, 2147483647L, mark)) {
    return RowOutcome::kFault;
  }
  row.Kind = static_cast<int16_t>(kind);
  row.Color = static_cast<int16_t>(color);
  row.Layer = static_cast<int16_t>(layer);
  row.Mark = static_cast<int32_t>(mark);

  static constexpr std::string_view kEntityFields[7] = {"X1", "Y1", "R", "X2", "Y2", "A1", "A2"};
  static constexpr std::string_view kMotionFields[7] = {"P1", "P2", "P3", "P4", "P5", "P6", "Feed"};
  const bool entity = part == RowPart::kEntity;
  for (int i = 0; i < 7; ++i) {
    bool angle = false;
    if (entity) {
      angle = i == 5 || i == 6;
    } else {
      // P5 of 90 is stored as about 1.5708 for Kind 2 but stays 90 for Kind 1, so Kind has to be
      // read first.
      angle = (i == 3 || i == 4) && (kind == 2 || kind == 3);
    }
    if (!ReadReal(entity ? kEntityFields[i] : kMotionFields[i], angle, row.V[i])) {
      return RowOutcome::kFault;
    }
  }
  // The caller may pass the same row again, so the texts of an earlier row must not remain.
  row.FontName.clear();
  row.Text.clear();
  if (entity && kind == 4) {
    if (!ReadText(row.FontName, false) || !ReadText(row.Text, true)) {
      // ReadText reports running out of text by its result alone, so the fault is recorded here.
      Fail("FontName and Text", {}, "are missing: the file ends inside a row");
      return RowOutcome::kFault;
    }
  }
  return RowOutcome::kRow;
}

}  // namespace qbx::geometry
