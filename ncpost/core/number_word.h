#pragma once
// The number of one NC word (the part after the address letter) in a
// machine's number format:
//   1 Decimal:          (L-1) "#", "0.0", (R-1) "#"   L=3, R=4: "##0.0###"  1.5 -> 1.5
//   2 Leading Zeros:    (L-1) "0", "0.", R "#"        "000.####"            1.5 -> 0015
//   3 Trailing Zeros:   L "#", ".", R "0"             "###.0000"            1.5 -> 15000
//   4 Leading+Trailing: L "0", ".", R "0"             "000.0000"            1.5 -> 0015000
// The value is written through the picture pattern (rounded at its last
// decimal place, half away from zero; the integer part never cut); formats
// 2 to 4 then drop the point; a word left without any digit (trailing
// zeros with R = 0 and a value that rounds to zero) is written 0. L is the
// machine's digits left, R its digits right (or its feed digits for F
// words). A format outside 1 to 4 has the empty pattern (the general number
// form) and drops the point too.
#include <cstdint>
#include <optional>
#include <string>

namespace qbx::ncpost {

// A number format made ready for many words.
class NumberWordFormat {
 public:
  NumberWordFormat() = default;
  NumberWordFormat(int16_t format, int16_t left, int16_t right);

  // False when a repeat count of the pattern would be negative: L or R
  // below 1 for format 1, L below 1 or R below 0 for format 2, L or R below
  // 0 for formats 3 and 4.
  bool Usable() const { return usable_; }
  const std::string& Pattern() const { return pattern_; }
  // Decimal places the value is rounded to (R for formats 1 to 4).
  int Decimals() const { return decimals_; }

  // Appends the word's number; false (nothing appended) when the format is
  // not usable or a point-less format finds no point to drop.
  bool Append(std::string& out, double value) const;

 private:
  // The same text without the general pattern machinery, for the four
  // formats when value times 10^R is exact in a double (any single with R up
  // to 12); false when it does not apply.
  bool AppendFast(std::string& out, double value) const;

  std::string pattern_;
  bool usable_ = false;
  bool dropPoint_ = false;
  bool fast_ = false;
  int decimals_ = 0;
  int integerZeros_ = 0;   // integer digits always written (the pattern's "0"s)
  int fractionZeros_ = 0;  // decimals always written
  double scale_ = 1;       // 10^R
};

// The number word of value, or nothing where the post cannot go on (the
// cases of NumberWordFormat::Append).
std::optional<std::string> NumberWord(int16_t format, int16_t left, int16_t right, float value);

}  // namespace qbx::ncpost
