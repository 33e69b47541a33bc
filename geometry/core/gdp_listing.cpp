/*
 * Turns used motion slots into lines of text. GdpListing walks the table from slot 1 and hands
 * each used motion to GdpLine, which takes the end point from MotionEnd and joins number, kind
 * label, end and, for an arc, the centre. Each label already ends in "X=", so the first number
 * added must be the X value.
 */
#include "geometry/core/gdp_listing.h"

#include <utility>

#include "geometry/core/tables.h"
#include "platform/format/picture_format.h"

namespace qbx::geometry {

namespace {
std::string Number(float v) { return format::FormatNumber(static_cast<double>(v), kGdpNumberPattern); }

const char* Label(int16_t kind) {
  switch (kind) {
    case motion_kind::kRapid: return " RAPID  X=";
    case motion_kind::kLinear: return " LINEAR X=";
    case motion_kind::kClockwise: return " CW     X=";
    default: return " CCW    X=";
  }
}
}  // namespace

std::string GdpLine(int slot, const ToolMotion& m, bool lathe) {
  float ex = 0, ey = 0, ez = 0;
  MotionEnd(m, ex, ey, ez);
  const bool arc = m.Kind == motion_kind::kClockwise || m.Kind == motion_kind::kCounterClockwise;
  std::string line = "TP" + format::FormatNumber(slot, "0000") + Label(m.Kind);
  if (lathe) {
    // The second coordinate is a radius on a lathe: 12.5 is listed as X=25.0000, while the arc
    // centre keeps its plain value.
    const float diameter = 2 * ey;
    line += Number(diameter) + " Z=" + Number(ex);
    if (arc) line += " XC=" + Number(m.P2) + " ZC=" + Number(m.P1);
  } else {
    line += Number(ex) + " Y=" + Number(ey);
    if (arc) line += " XC=" + Number(m.P1) + " YC=" + Number(m.P2);
    else line += " Z=" + Number(m.P3);
  }
  return line;
}

std::vector<std::string> GdpListing(const MotionTable& motions, bool lathe) {
  std::vector<std::string> lines;
  for (int slot = 1; slot <= kTableSlots; ++slot) {
    const ToolMotion& m = motions[slot];
    if (m.Used()) lines.push_back(GdpLine(slot, m, lathe));
  }
  return lines;
}

}  // namespace qbx::geometry
