/*
 * Solves the cusp relation for either the height or the stepover, then formats all three
 * quantities together. Each refusal returns early with a message and ok still false, so the text
 * fields are filled only on success.
 */
#include "calculators/core/cusp_height.h"

#include <cmath>

#include "calculators/core/composed_report.h"
#include "shell/core/numeric_helpers.h"
#include "platform/format/picture_format.h"

namespace qbx::calculators {

namespace {
constexpr double kSmallest = 0.00005;
constexpr const char* kPicture = "###0.0####";
}  // namespace

CuspResult CalculateCusp(CuspKnown known, double radius, double stepover, double height) {
  CuspResult result;
  // The sign of the radius is dropped, and the result shows the positive value.
  const double r = std::fabs(radius);
  if (!std::isfinite(r) || shell::IsNearZeroDouble(r)) {
    result.message = kCuspRadiusMessage;
    return result;
  }
  double h = height;
  double s = stepover;
  if (known == CuspKnown::StepOver) {
    // Radius 0.5 and stepover 0.2 give 0.04 / 4 = 0.01; the other branch turns 0.01 back into
    // sqrt(0.04) = 0.2.
    h = s * s / (8.0 * r);
    // A stepover wider than the cutter leaves no cusp the formula knows:
    // the height would exceed the radius.
    if (!std::isfinite(h) || h > r) {
      result.message = kCuspStepoverMessage;
      return result;
    }
  } else {
    // The negated comparison also refuses a NaN height.
    if (!(h >= kSmallest) || h >= r) {
      result.message = kCuspHeightMessage;
      return result;
    }
    s = shell::SafeSqrt(8.0 * h * r);
  }
  result.ok = true;
  result.radius = format::FormatNumber(r, kPicture);
  result.height = format::FormatNumber(h, kPicture);
  result.stepover = format::FormatNumber(s, kPicture);
  return result;
}

std::string CuspReport(const CuspFields& f) {
  return ComposeReport("Cusp Height / Cutter Stepover Calculation",
                       {{"Tool Radius      = ", f.radius},
                        {"Cutter Stepover  = ", f.stepover},
                        {"Cusp Height      = ", f.height}});
}

}  // namespace qbx::calculators
