#pragma once
// The speed and feed calculator: spindle speed, surface speed, feed per
// minute, feed per revolution and chip load kept consistent, the cutting time,
// and the radial chip-thinning correction, in inch or metric units.
#include <string>

namespace qbx::calculators {

// Which box the user left.
enum class ChangedField : int { RadialDepth = 0, Primary = 1, Rpm = 3, Ipm = 5, Ipr = 6 };

struct SpeedFeedTexts {
  std::string toolDia, nteeth, chipLoad, rpm, fpm, ipm, ipr, cutlen;
  std::string radialDepth;  // Text1
  std::string adjustedChipLoad = "0.0", adjustedIpm = "0.0";  // Text2, Text3
  std::string cutTime = "Cut Time = 0.0000";                  // Label1
  std::string adjustedCutTime = "Cut Time = 0.0000";          // Label3
};

// The dialog's start texts.
SpeedFeedTexts DefaultSpeedFeedTexts();

// RecalcSpeedFeed: reads every box by the leading-number rule, recomputes
// by the changed field, writes the seven boxes, the thinning results and the
// two time labels back. A (near) zero divisor in the primary step skips that
// step; the rest still runs.
void RecalcSpeedFeed(SpeedFeedTexts& texts, ChangedField changed, bool metric, bool milling);

// The time label text: "<prefix> M Minutes, S Seconds".
std::string CutTimeText(const char* prefix, double minutes);

// The report of OK.
std::string SpeedFeedReport(const SpeedFeedTexts& texts, bool milling);

}  // namespace qbx::calculators
