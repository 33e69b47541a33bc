/*
 * Holds the rules around four calculator dialogs: which warning a status earns, which name, factor
 * or thread count belongs to a list position, and how one field's value gives the text of its
 * partner. List positions count from 1 while the name arrays index from 0. Values become text
 * through format::FormatNumber, and ReplaceReportNumber edits a report that is already written.
 * The only data kept between calls are constant name tables.
 */
#include "calculators/core/library_calculators.h"

#include <algorithm>
#include <cmath>

#include "platform/format/picture_format.h"


namespace qbx::calculators {

const char* TriangleWarning(int32_t status) {
  switch (status) {
    case 1: return "Error, At least one side must be given";
    case 2: return "Error, Less than 3 numbers entered";
    case 3: return "Error, Bad Sides";
    case 4: return "Error, Bad Angles";
    case 5: return "Error, Data Does Not Form a Valid Triangle";
    default: return nullptr;
  }
}

// The sense differs from the other warnings: here 0 is the failure and any other status means a
// report, whereas 0 gives null for the triangle, gear and polygon.
const char* ThreadWarning(int32_t status) {
  return status == 0 ? "TPI, Pitch, Major Dia, or Percent cannot be Zero" : nullptr;
}

const char* GearWarning(int32_t status) {
  switch (status) {
    case 1: return "Circular or Diameteral Pitch Cannot Be Zero";
    case 2: return "Pressure Angle cannot be Zero";
    case 3: return "Number of Teeth Must be Greater Than One";
    default: return nullptr;
  }
}

const char* PolygonWarning(int32_t status) {
  switch (status) {
    case 1: return "Stock Diameter or Across Flats cannot be Zero";
    case -1: return "Number of sides Less than 3, or Length of sides cannot be Zero";
    default: return nullptr;
  }
}

// The order is fixed: WireFactor and the k...Type constants use the position plus 1, so moving an
// entry gives other threads its factor. The one non-ASCII letter is a single byte, not UTF-8.
const std::array<std::string_view, kThreadTypeCount>& ThreadTypeNames() {
  static const std::array<std::string_view, kThreadTypeCount> names = {
      "American national Standard",
      "29 Deg Worm, 14 1/2 pres ang",
      "40 Deg Worm, 20 pres ang",
      "British Association",
      "60 Deg Stub or modified",
      "Acme thread",
      "Whitworth",
      "L\xf6wenherz",
      "Metric",
      "American Standard Pipe Thread",
      "American Standard Buttress 7/45 Deg",
      "Acme thread (Stub)",
  };
  return names;
}

double WireFactor(int type) {
  // Degrees to radians as the buttress factor has always been worked out.
  constexpr double kRadiansPerDegree = 0.0174532925;
  switch (type) {
    case 2: case 6: case 12: return 0.51645;
    case 3: return 0.53209;
    case 4: return 0.54626;
    case 7: return 0.56369;
    case 8: return 0.55902;
    // Works out to 0.99255 / 1.64279, about 0.60418.
    case kButtressType:
      return std::cos(7 * kRadiansPerDegree) / (1 + std::cos(50 * kRadiansPerDegree));
    default: return 0.57735;  // the 60-degree forms: 1, 5, 9, 10
  }
}

std::string WireSizeText(double pitch, int type) {
  return format::FormatNumber(pitch * WireFactor(type), "###0.0#####");
}

const std::array<std::string_view, kPipeSizeCount>& PipeSizeNames() {
  static const std::array<std::string_view, kPipeSizeCount> names = {
      "1/16", "1/8",   "1/4",   "3/8",   "1/2",   "3/4",   "1.0",   "1-1/4",
      "1-1/2", "2.0",  "2-1/2", "3.0",   "3-1/2", "4.0",   "5.0",   "6.0",
      "8.0",  "10.0",  "12.0",  "14 OD", "16 OD", "18 OD", "20 OD", "24 OD",
  };
  return names;
}

const std::array<std::string_view, 3>& ThreadClassNames() {
  static const std::array<std::string_view, 3> names = {"Class 1", "Class 2", "Class 3"};
  return names;
}

// Positions follow PipeSizeNames, so 7 to 10 are the sizes 1.0 to 2.0. A position below 1 also
// falls through to 8.
double PipeThreadsPerInch(int position) {
  if (position == 1 || position == 2) return 27;
  if (position == 3 || position == 4) return 18;
  if (position == 5 || position == 6) return 14;
  if (position >= 7 && position <= 10) return 11.5;
  return 8;
}

std::string PipePitchText(double threadsPerInch) {
  return format::FormatNumber(1 / threadsPerInch, "###0.0#####");
}

std::string PipeTpiText(double threadsPerInch) {
  return format::FormatNumber(threadsPerInch, "##.0");
}

// Ask this before PitchFromTpiText or TpiFromPitchText, which divide without a check. The limit
// keeps the reciprocal within 20000 either way, and a NaN fails the comparison and so does not
// couple.
bool CouplesFrom(double v) { return std::fabs(v) >= 0.00005; }

// Only the first line starting with label changes; without such a line the report stays as it is.
// The number must be the last thing on its line.
void ReplaceReportNumber(std::string& report, std::string_view label, double value) {
  std::size_t line = 0;
  while (line < report.size() && report.compare(line, label.size(), label) != 0) {
    line = report.find('\n', line);
    if (line == std::string::npos) return;
    ++line;
  }
  if (line >= report.size()) return;
  // On a last line without a line end the search gives npos, which min turns into the report's
  // size.
  const std::size_t end = std::min(report.find_first_of("\r\n", line), report.size());
  // The number ends the line, after the dot leader and a blank.
  std::size_t start = end;
  while (start > line && report[start - 1] != ' ') --start;
  const std::string old = report.substr(start, end - start);
  // The old number sets the picture: "27.999998" has six decimals, so the picture is "0.000000"
  // and 28 goes in as 28.000000. A number without a point gives "0".
  const std::size_t point = old.find('.');
  const std::size_t decimals = point == std::string::npos ? 0 : old.size() - point - 1;
  const std::string picture = decimals > 0 ? "0." + std::string(decimals, '0') : "0";
  report.replace(start, end - start, format::FormatNumber(value, picture));
}

std::string PitchFromTpiText(double tpi) { return format::FormatNumber(1 / tpi, "###0.0#######"); }

std::string TpiFromPitchText(double pitch) { return format::FormatNumber(1 / pitch, "###0.0"); }

// One formula serves both directions because the two pitches multiply to kGearPi: 10 gives
// 0.3141592654, and that gives 10 again.
double OtherGearPitch(double known) { return known == 0 ? 0 : kGearPi / known; }

std::string OtherGearPitchText(double known) {
  return format::FormatNumber(OtherGearPitch(known), "###0.0#####");
}

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

bool HoldsMoreThanANumber(std::string_view text) {
  // The same reading as the fields' leading number: blanks skipped anywhere,
  // sign, digits with one point, an exponent (E or D) only with its digits.
  std::size_t i = 0;
  // Moves i past blanks before looking, so a following ++i consumes exactly the character
  // returned. It also means "1 2" reads as the one number 12.
  auto peek = [&]() -> char {
    while (i < text.size() && IsBlank(text[i])) ++i;
    return i < text.size() ? text[i] : '\0';
  };
  char c = peek();
  if (c == '+' || c == '-') ++i;
  bool anyDigit = false, point = false;
  // A second point ends the number, so "1.2.3" leaves ".3" over and the result is true.
  for (c = peek(); IsDigit(c) || (c == '.' && !point); c = peek()) {
    if (c == '.') point = true; else anyDigit = true;
    ++i;
  }
  if (!anyDigit) return false;  // no number at all: reads 0
  c = peek();
  if (c == 'e' || c == 'E' || c == 'd' || c == 'D') {
    const std::size_t letter = i;
    ++i;
    c = peek();
    if (c == '+' || c == '-') ++i;
    bool expDigits = false;
    for (c = peek(); IsDigit(c); c = peek()) {
      expDigits = true;
      ++i;
    }
    // Without exponent digits the letter is not part of the number: "5e" goes back to the e and
    // returns true, while "5e3" is used up and returns false.
    if (!expDigits) i = letter;
  }
  return peek() != '\0';
}

}  // namespace qbx::calculators
