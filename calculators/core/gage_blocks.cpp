/*
 * Picks gage blocks that add up to a height, clearing the decimal places from the smallest to the
 * largest. Each block taken is subtracted from the running remainder, and the next step reads its
 * digits from that remainder, so the order of the steps cannot be changed. A height of 2.3456
 * gives 0.1006, 0.145, 0.1 and 2. Whatever no block covers is returned as the remainder.
 */
#include "calculators/core/gage_blocks.h"

#include "calculators/core/composed_report.h"
#include "calculators/core/result_text.h"
#include "shell/core/numeric_helpers.h"

namespace qbx::calculators {

// Built once on first use. Indexes 0 to 8 hold 0.1001 to 0.1009, 9 to 57 hold 0.101 to 0.149, 58
// to 76 hold 0.05 to 0.95 and 77 to 80 hold 1 to 4. The stacking code refers to 0.100 and 0.150 by
// index, so the order must stay.
const std::array<float, 81>& GageBlockSet() {
  static const std::array<float, 81> set = [] {
    std::array<float, 81> s{};
    std::size_t i = 0;
    for (int k = 1; k <= 9; ++k) s[i++] = static_cast<float>(0.1 + k * 0.0001);
    for (int k = 101; k <= 149; ++k) s[i++] = static_cast<float>(k / 1000.0);
    for (int k = 1; k <= 19; ++k) s[i++] = static_cast<float>(k * 0.05);
    for (int k = 1; k <= 4; ++k) s[i++] = static_cast<float>(k);
    return s;
  }();
  return set;
}

// Positions count from 1 and include the decimal point: in "002.3456" the tenths are at 5 and the
// ten-thousandths at 8.
char DigitAt(double value, int position) {
  const std::string text = format::FormatNumber(value, "000.0000");
  if (position < 1 || position > static_cast<int>(text.size())) return ' ';
  return text[static_cast<std::size_t>(position - 1)];
}

std::string GageHeightText(double height) { return ResultText(height, "###0.0000"); }

namespace {

int Digit(double value, int position) {
  const char c = DigitAt(value, position);
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

// The block matching target, if any (the difference in single precision).
const float* Find(double target) {
  for (const float& block : GageBlockSet()) {
    if (shell::IsNearZero(static_cast<float>(block - static_cast<float>(target)))) return &block;
  }
  return nullptr;
}

}  // namespace

GageStack StackGageBlocks(const std::string& heightText) {
  GageStack stack;
  // Formatting and reading back rounds the height to four decimals, the finest step of the set.
  double r = shell::LeadingNumber(format::FormatNumber(shell::LeadingNumber(heightText), "0000.0000"));
  auto take = [&stack, &r](double target) {
    if (const float* block = Find(target)) {
      stack.blocks.push_back(ResultText(*block));
      stack.blockValues.push_back(*block);
      // Subtracts the double target rather than the float block, which keeps single-precision
      // error out of the remainder.
      r -= target;
      return true;
    }
    return false;
  };

  // Ten-thousandths.
  const int d8 = Digit(r, 8);
  if (d8 != 0) take(0.1 + d8 * 0.0001);

  // Thousandths and hundredths.
  int h = Digit(r, 6);
  // Only the part of the hundredths above a multiple of 0.05 is taken here, because the next
  // blocks come in steps of 0.05. For 0.17 the target is 0.12, which leaves 0.05.
  if (h > 5) h -= 5;
  double t = 0.1 + Digit(r, 7) * 0.001 + h * 0.01;
  if (h == 5) t -= 0.05;
  // Remembers whether the 0.100 block, index 59, was used. Find returns addresses within the one
  // static set, so comparing pointers identifies the block.
  const bool tookTenth = take(t) && Find(t) == &GageBlockSet()[58 + 1];

  // Tenths and hundredths.
  t = Digit(r, 5) * 0.1 + Digit(r, 6) * 0.01;
  // For 0.2 both steps ask for 0.100; the stack becomes 0.150 and 0.050 instead.
  if (tookTenth && Find(t) == &GageBlockSet()[58 + 1]) {
    // The set has one 0.100 block: 0.150 replaces it and 0.050 makes up the rest.
    stack.blocks.back() = ResultText(GageBlockSet()[58 + 2]);
    stack.blockValues.back() = GageBlockSet()[58 + 2];
    r -= 0.05;
    take(0.05);
  } else {
    take(t);
  }

  // Whole inches.
  take(shell::LeadingNumber(format::FormatNumber(r, "000.#")));

  // A height of 7 takes 0.1 and 0.9, finds no block of 6 and leaves 6 here.
  stack.remainderValue = r;
  stack.remainder = std::string(kLineBreak) + "Remainder = " + ResultText(r);
  return stack;
}

std::string GageBlockReport(const std::string& heightText, const std::vector<std::string>& items) {
  std::string r = "******** Gage Block Stacker *********";
  r.append(kLineBreak).append(kLineBreak);
  r.append("Total Desired Height : ")
      .append(ResultText(shell::LeadingNumber(heightText)))
      .append(kLineBreak)
      .append(kLineBreak);
  if (items.empty()) return r;
  // The last item is not numbered as a block; it is printed by itself after the loop, as the place
  // for the remainder text.
  for (std::size_t n = 0; n + 1 < items.size(); ++n) {
    r.append("Block ").append(std::to_string(n + 1)).append(" = ").append(items[n]).append(kLineBreak);
  }
  r.append(kLineBreak).append(items.back()).append(kLineBreak);
  return r;
}

}  // namespace qbx::calculators
