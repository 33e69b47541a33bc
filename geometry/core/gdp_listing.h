#pragma once
// The tool-path listing printed after the drawing by File > Print GDP: one
// line per used motion slot, in slot order, with the motion's number, kind,
// end point and (for arcs) centre.
#include <string>
#include <vector>

#include "geometry/core/records.h"

namespace qbx::geometry {

// Every coordinate of a line: four decimals, no "0" before the point.
inline constexpr const char* kGdpNumberPattern = "#####.0000;-####.0000";
// Printed before each line on the page.
inline constexpr const char* kGdpIndent = "        ";

// The line of the motion in slot; lathe lists X as a diameter and Z across.
std::string GdpLine(int slot, const ToolMotion& motion, bool lathe);

// The lines of every used slot.
std::vector<std::string> GdpListing(const MotionTable& motions, bool lathe);

}  // namespace qbx::geometry
