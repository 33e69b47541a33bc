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
  return CountChordBlocks(reader, tolerance, limit);
}

long long CountChordBlocks(toolpath::ToolpathReader& reader, float tolerance, long long limit) {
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

namespace {

// Why the tolerance cannot be used, the chords counted by count(limit).
template <typename Count>
std::optional<std::string> Check(const MachineSettings& settings, float tolerance,
                                 const Count& count) {
  if (!(tolerance > 0.0f)) return "The arc tolerance must be greater than 0";
  if (!CutsArcsIntoChords(settings)) return std::nullopt;
  if (count(kPostRecordBudget) > kPostRecordBudget) {
    return "The arc tolerance is too small: the arcs would need more than 2000000 records";
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckArcTolerance(const MachineSettings& settings,
                                             std::string_view toolpath, float tolerance) {
  return Check(settings, tolerance,
               [&](long long limit) { return CountChordBlocks(toolpath, tolerance, limit); });
}

std::optional<std::string> CheckArcToleranceFile(const MachineSettings& settings,
                                                 const std::filesystem::path& path,
                                                 float tolerance) {
  return Check(settings, tolerance, [&](long long limit) -> long long {
    toolpath::FileSource file;
    if (!file.Open(path)) return 0;
    toolpath::ToolpathReader reader(file);
    return CountChordBlocks(reader, tolerance, limit);
  });
}

}  // namespace qbx::ncpost
