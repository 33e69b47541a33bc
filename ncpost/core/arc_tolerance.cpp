#include "ncpost/core/arc_tolerance.h"

#include "ncpost/core/arc_geometry.h"
#include "platform/toolpath/toolpath_file.h"

namespace qbx::ncpost {

bool CutsArcsIntoChords(const MachineSettings& settings) {
  const bool gcode = settings.MTYPE == kMill || settings.MTYPE == kLathe ||
                     settings.MTYPE == kBendixMill;
  // A DXF in lathe orientation draws every arc as chords.
  const bool latheDxf = settings.MTYPE == kDxfFile && settings.Absolute == 0;
  return (gcode && settings.ARCTYPE == 6) || latheDxf;
}

long long CountChordBlocks(std::string_view toolpath, float tolerance, long long limit) {
  toolpath::ToolpathReader reader(toolpath);
  toolpath::ToolpathRecord r;
  PlanePoint at{0, 0};
  long long blocks = 0;
  while (blocks <= limit && reader.Next(r) == toolpath::ReadOutcome::kRecord) {
    if (r.code < 0) continue;  // skipped by the post
    const PlanePoint end{r.x, r.y};
    if (toolpath::CarriesArcCentre(r.code)) {
      blocks += PlanChords(at, end, PlanePoint{r.centerX, r.centerY}, r.code, tolerance).count;
    } else {
      ++blocks;
    }
    at = end;
  }
  return blocks > limit ? limit + 1 : blocks;
}

std::optional<std::string> CheckArcTolerance(const MachineSettings& settings,
                                             std::string_view toolpath, float tolerance) {
  if (!(tolerance > 0.0f)) return "The arc tolerance must be greater than 0";
  if (!CutsArcsIntoChords(settings)) return std::nullopt;
  if (CountChordBlocks(toolpath, tolerance, kPostRecordBudget) > kPostRecordBudget) {
    return "The arc tolerance is too small: the arcs would need more than 2000000 records";
  }
  return std::nullopt;
}

}  // namespace qbx::ncpost
