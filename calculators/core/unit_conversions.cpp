/*
 * Picks the formula by an entry's position in kConversionTypes, so the case numbers and that table
 * have to keep the same order. ConvertText formats what Convert returns and replaces a result that
 * is not finite with zero.
 */
#include "calculators/core/unit_conversions.h"

#include <cmath>

#include "shell/core/numeric_helpers.h"
#include "platform/format/picture_format.h"

namespace qbx::calculators {

namespace {
float Reciprocal(float x) { return shell::IsNearZero(x) ? 0.0f : 1.0f / x; }
}  // namespace

float Convert(int index, ConversionDirection direction, float x) {
  const bool right = direction == ConversionDirection::LeftToRight;
  switch (index) {
    case 0: return right ? x * 25.4f : x * 0.039370078f;
    // A reciprocal is its own inverse, so the direction does not matter.
    case 1: return Reciprocal(x);
    case 2:
      // The taper is growth in diameter over 12 inches, so taper / 24 is the tangent of the half
      // angle: 0.75 gives 3.58 degrees.
      return right ? 2.0f * std::atan(x / 24.0f) * 57.29577951f
                   : 24.0f * std::tan(x * 0.0174532925f / 2.0f);
    case 3: return right ? x * 0.0174532925f : x * 57.29577951f;
    case 4: return right ? x * 120.0f : x / 120.0f;
    case 5: return right ? (x - 32.0f) / 1.8f : x * 1.8f + 32.0f;
    case 6: return right ? x * 0.7456999f : x * 1.341022f;
    case 7: return right ? x * 0.4535924f : x * 2.204622f;
    default: return 0.0f;
  }
}

std::string ConvertText(int index, ConversionDirection direction, float x) {
  const float v = Convert(index, direction, x);
  return format::FormatNumber(std::isfinite(v) ? v : 0.0f, "######0.0#####");
}

}  // namespace qbx::calculators
