/*
 * Calculates programmed depths for twist drills and for combined center drills. The center drill
 * functions all take their sizes from GetCenterDrillSpec, which scales the inch table to the
 * current unit, so a hole must be given in the unit that the metric flag names. The usual path is
 * to find the range of sizes for a hole, list them as entries, and then ask for the depth of one
 * size. Reports take texts and reformat only the plain numbers.
 */
#include "calculators/core/drill_depth.h"

#include <array>
#include <cmath>

#include "calculators/core/composed_report.h"
#include "calculators/core/result_text.h"
#include "shell/core/numeric_helpers.h"

namespace qbx::calculators {

namespace {

constexpr double kDegToRad = 0.0174532925;
// Tangent of the countersink's half angle; dividing a difference in radius by it gives the extra
// depth along the axis.
constexpr float kTan30 = 0.577350269f;

// Inch sizes #00 (-1) to #8.
constexpr std::array<CenterDrillSpec, 10> kCenterDrills{{
    {0.125f, 0.025f, 0.03f, 1.125f},
    {0.125f, 0.03125f, 0.038f, 1.125f},
    {0.125f, 0.046875f, 0.046875f, 1.25f},
    {0.1875f, 0.078125f, 0.078125f, 1.875f},
    {0.25f, 0.109375f, 0.109375f, 2.0f},
    {0.3125f, 0.125f, 0.125f, 2.125f},
    {0.4375f, 0.1875f, 0.1875f, 2.75f},
    {0.5f, 0.21875f, 0.21875f, 3.0f},
    {0.625f, 0.25f, 0.25f, 3.25f},
    {0.75f, 0.3125f, 0.3125f, 3.5f},
}};

double Number(const std::string& text) { return shell::LeadingNumber(text); }

}  // namespace

// Diameter 0.5 with a 118-degree tip has an allowance of 0.25 / tan(59) = 0.1502, so a depth of -1
// becomes -1.1502 and a depth of 1 becomes 1.1502. With a depth near zero the result is the
// allowance alone.
std::string DrillDepthText(double diameter, double tipAngle, float depth) {
  const double tangent = std::tan(tipAngle * kDegToRad / 2.0);
  // A tip angle of zero would divide by zero. A flat 180-degree tip passes: its tangent is huge
  // but finite, which makes the allowance practically zero.
  if (shell::IsNearZeroDouble(tangent) || !std::isfinite(tangent)) return kNotAvailable;
  const double allowance = (diameter / 2.0) / tangent;
  double result = allowance;
  if (!shell::IsNearZero(depth)) result = depth + (depth < 0 ? -allowance : allowance);
  return ResultText(result);
}

std::string DrillDepthReport(const DrillDepthFields& f) {
  std::string r = "******** Drill Depth Calculator *********";
  r += kLineBreak;
  auto line = [&r](const char* label, const std::string& value) {
    r.append(label).append(value).append(kLineBreak);
  };
  line("Drill Diameter     : ", ResultText(Number(f.diameter)));
  line("Angle of Drill Tip : ", ResultText(Number(f.tipAngle)));
  line("Desired Drill Depth: ", ResultText(Number(f.depth)));
  // An undefined depth is reported as such, not as a number.
  line("Calculated Depth   : ",
       f.calculated == kNotAvailable ? std::string(kNotAvailable) : ResultText(Number(f.calculated)));
  return r;
}

std::optional<CenterDrillSpec> GetCenterDrillSpec(int number, bool metric) {
  if (number < -1 || number > 8) return std::nullopt;
  // Sizes start at -1, so size n sits at index n + 1. This is a copy, and the metric scaling below
  // leaves the table in inches.
  CenterDrillSpec s = kCenterDrills[static_cast<std::size_t>(number + 1)];
  if (metric) {
    s.body *= 25.4f;
    s.drill *= 25.4f;
    s.drillLength *= 25.4f;
    s.overall *= 25.4f;
  }
  return s;
}

// Repeats the body diameter of size 8 in the table; the two must be changed together.
float CenterDrillHoleBound(bool metric) { return metric ? 0.75f * 25.4f : 0.75f; }

// Size -1 is always in range, so the optional can be dereferenced without a test.
float CenterDrillSmallestHole(bool metric) { return GetCenterDrillSpec(-1, metric)->drill; }

std::string HoleSizeMessage(bool metric) {
  return "Hole Size Must be from " +
         format::FormatNumber(CenterDrillSmallestHole(metric), "###0.0###") + " (#00) to " +
         format::FormatNumber(CenterDrillHoleBound(metric), "###0.0###");
}

// Narrows the range from both ends, which relies on body and drill diameters never decreasing
// along the table. For a 0.2 inch hole, sizes below 3 have too small a body and sizes above 5 too
// large a tip, so the result is 3 to 5.
std::optional<DrillRange> FindCenterDrillRange(float hole, bool metric) {
  if (GetCenterDrillSpec(-1, metric)->drill > hole) return std::nullopt;
  if (hole > GetCenterDrillSpec(8, metric)->body) return std::nullopt;
  DrillRange range{-1, 8};
  while (range.lowest < 8 && GetCenterDrillSpec(range.lowest, metric)->body < hole) ++range.lowest;
  while (range.highest > -1 && GetCenterDrillSpec(range.highest, metric)->drill > hole) --range.highest;
  // Covers a hole lying between one size's body and the next size's tip; the present table has no
  // such gap.
  if (range.lowest > range.highest) return std::nullopt;
  return range;
}

// Entries are in size order without gaps, so entry i belongs to size range.lowest + i.
std::vector<std::string> CenterDrillEntries(const DrillRange& range, bool metric) {
  std::vector<std::string> entries;
  for (int n = range.lowest; n <= range.highest; ++n) {
    const CenterDrillSpec s = *GetCenterDrillSpec(n, metric);
    std::string entry = n == -1 ? std::string("Drill #00 --")
                                : "Drill  #" + shell::SignedNumberText(n) + " --";
    entry += " Body = " + ResultText(s.body) + " Tip = " + ResultText(s.drill);
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::optional<std::string> CenterDrillDepthText(int number, float hole, bool metric) {
  const auto spec = GetCenterDrillSpec(number, metric);
  if (!spec) return std::nullopt;
  // Only a size that can cut the hole gives a depth.
  if (hole < spec->drill - 0.00005f || hole > spec->body + 0.00005f) return std::nullopt;
  float depth;
  // At the tip diameter the countersink does not cut, so only the drill length counts. Depths are
  // negative, measured downward.
  if (shell::IsNearZero(hole - spec->drill)) {
    depth = -spec->drillLength;
  } else if (shell::IsNearZero(hole - spec->body)) {
    depth = -spec->drillLength - (spec->body - spec->drill) / 2.0f / kTan30;
  } else {
    // Size 3 in a 0.2 inch hole gives -(0.109375 + 0.0453125 / 0.57735), about -0.18786.
    depth = -spec->drillLength - (hole - spec->drill) / 2.0f / kTan30;
  }
  return "Depth     : " + ResultText(depth);
}

std::string CenterDrillReport(const CenterDrillFields& f) {
  std::string r = "******** Center Drill Depth Calculator *********";
  r += kLineBreak;
  r.append("Hole Diameter        : ").append(ResultText(Number(f.hole))).append(kLineBreak);
  r.append(kCenterDrillLineLabel).append(f.drill).append(kLineBreak);
  // The result text already begins with "Depth     : ", so this prefix completes the label.
  r.append("Calculated ").append(f.result).append(kLineBreak);
  return r;
}

}  // namespace qbx::calculators
