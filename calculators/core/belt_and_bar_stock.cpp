/*
 * Works out a belt length and a bar's parts count as display texts, and sets each result into a
 * report with its inputs. The two calculations take numbers and return text, so an impossible case
 * travels on as "N/A" rather than as a number. The report functions take the texts instead: inputs
 * are read again as numbers and reformatted through Field, while the result is appended exactly as
 * it was handed in. Nothing is kept between calls.
 */
#include "calculators/core/belt_and_bar_stock.h"

#include <cmath>

#include "calculators/core/composed_report.h"
#include "calculators/core/result_text.h"
#include "shell/core/numeric_helpers.h"

namespace qbx::calculators {

namespace {
std::string Field(const std::string& text) { return ResultText(shell::LeadingNumber(text)); }
}  // namespace

// With diameters 2 and 4 at a centre distance of 10, the length is 20 + 1.57 * 6 + 4 / 40 = 29.52.
// The centre distance is tested first because it is a divisor.
std::string BeltLengthText(float d1, float d2, float c) {
  if (shell::IsNearZero(c)) return kNotAvailable;
  if (d1 > d2) shell::SwapValues(d1, d2);
  // 1.57 is a double constant: the length is worked out in double.
  const double span = static_cast<double>(d2) - d1;
  const double length =
      2.0 * c + 1.57 * (static_cast<double>(d1) + d2) + span * span / (4.0 * c);
  return ResultText(length);
}

std::string BeltReport(const std::string& dia1, const std::string& dia2,
                       const std::string& centerDistance, const std::string& length) {
  std::string r = "******** Belt Length Calculation *********";
  r.append(kLineBreak).append(kLineBreak);
  r.append("Diameter #1    : ").append(Field(dia1)).append(kLineBreak);
  r.append("Diameter #2    : ").append(Field(dia2)).append(kLineBreak);
  r.append("Center Distance: ").append(Field(centerDistance)).append(kLineBreak);
  r.append("Belt Length    : ").append(length).append(kLineBreak);
  return r;
}

std::string BarPartsText(float bar, float holding, float part, float face, float cutoff) {
  const float each = part + face + cutoff;
  // The part length is tested on its own because face stock and cutoff can make the sum nonzero
  // even when there is no part.
  if (shell::IsNearZero(part) || shell::IsNearZero(each)) return kNotAvailable;
  // A 100 bar with 4 held and 2.5 + 0.25 + 0.25 per part gives 96 / 3 = 32 parts.
  const float quotient = (bar - holding) / each;
  if (!std::isfinite(quotient)) return kNotAvailable;
  return ResultText(std::floor(quotient), "#####");
}

std::string BarStockReport(const std::string& bar, const std::string& holding,
                           const std::string& part, const std::string& face,
                           const std::string& cutoff, const std::string& count) {
  std::string r = "******** Bar Stock Parts Count *********";
  r.append(kLineBreak).append(kLineBreak);
  r.append("Bar Stock Length : ").append(Field(bar)).append(kLineBreak);
  r.append("Holding Length   : ").append(Field(holding)).append(kLineBreak);
  r.append("Part Length      : ").append(Field(part)).append(kLineBreak);
  r.append("Face Stock       : ").append(Field(face)).append(kLineBreak);
  r.append("Cutoff Width     : ").append(Field(cutoff)).append(kLineBreak);
  r.append("Number of Parts  : ").append(count);
  return r;
}

}  // namespace qbx::calculators
