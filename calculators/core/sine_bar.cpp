/*
 * Turns an angle in degrees and a bar length into a height, then into display text. The report
 * only lays out the texts it is handed and recalculates nothing.
 */
#include "calculators/core/sine_bar.h"

#include <cmath>

#include "calculators/core/composed_report.h"
#include "platform/format/picture_format.h"

namespace qbx::calculators {

float SineBarHeight(float angleDegrees, float barLength) {
  const float radians = angleDegrees * 0.0174532925f;
  const float sine = std::sin(radians);
  return sine * barLength;
}

std::string SineBarHeightText(float angleDegrees, float barLength) {
  const float h = SineBarHeight(angleDegrees, barLength);
  // A NaN or infinite input gives a height that is not finite, and the text falls back to zero.
  if (!std::isfinite(h)) return "0.0";
  return format::FormatNumber(h, "###0.0#####");
}

std::string SineBarReport(const SineBarFields& f) {
  return ComposeReport("Sine Bar Calculation",
                       {{"Bar Length   (Dimension \"C\") = ", f.barLength},
                        {"Angle        (Dimension \"A\") = ", f.angle},
                        {"Block Height (Dimension \"H\") = ", f.height}});
}

}  // namespace qbx::calculators
