#pragma once
// One record of the tool-path file NCCODE.DAT, the hand-over between every
// tool-path generator and the post-processor and viewer.
#include <cstdint>

namespace qbx::toolpath {

// The file's bare name: it lives in the current folder.
inline constexpr const char* kToolpathFileName = "NCCODE.DAT";

// Motion codes.
inline constexpr int16_t kRapid = 0;
inline constexpr int16_t kLinear = 1;
inline constexpr int16_t kClockwise = 2;
inline constexpr int16_t kCounterClockwise = 3;
inline constexpr int16_t kCycleCancel = 80;
inline constexpr int16_t kDrillCycle = 81;
inline constexpr int16_t kPeckCycle = 83;
// Ends the tool path; written as the line "-999.0".
inline constexpr int16_t kEndCode = -999;

struct ToolpathRecord {
  int16_t code = 0;
  float x = 0, y = 0, z = 0;  // end point (drill cycles: hole position and bottom)
  float feed = 0;
  float retractZ = 0;         // drill cycles (codes 81 to 89): clearance plane
  float peckDepth = 0;        // drill cycles: peck increment
  float centerX = 0;          // arcs (codes 2 and 3): centre
  float centerY = 0;
};

// Codes 81 to 89 carry the retract plane and the peck depth.
constexpr bool CarriesCycleFields(int code) { return code > 80 && code < 90; }
// Codes 2 and 3 carry the arc centre.
constexpr bool CarriesArcCentre(int code) { return code == 2 || code == 3; }

}  // namespace qbx::toolpath
