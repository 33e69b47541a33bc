/*
 * Converts and checks doubles against the signed 16-bit range, and words the message for a refused
 * one.
 */
#include "generators/core/counts.h"

#include <cmath>

namespace qbx::generators {

std::optional<int16_t> Count16(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double whole = std::nearbyint(value);  // round to nearest, ties to even
  // Tested after rounding: 32767.4 becomes 32767 and passes, 32767.5 becomes 32768 and is refused.
  if (whole < -32768.0 || whole > 32767.0) return std::nullopt;
  return static_cast<int16_t>(whole);
}

bool IsWholeCount(double value) {
  return std::isfinite(value) && value == std::trunc(value) && value >= -32768.0 &&
         value <= 32767.0;
}

std::string CountMessage(std::string_view caption) {
  return std::string(caption) + " must be a whole number between -32768 and 32767";
}

}  // namespace qbx::generators
