/*
 * Decides whether an arc tolerance can be used by counting the chords it would give before the
 * post starts. Both public checks hand Check a callable that opens its own reader, so the pass
 * over the tool path runs only when the tolerance is positive and the machine cuts arcs into
 * chords. CountChords makes that pass and gets each arc's count from PlanChords.
 */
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

ChordCount CountChords(toolpath::ToolpathReader& reader, float tolerance, long long blockLimit) {
  toolpath::ToolpathRecord r;
  PlanePoint at{0, 0};
  ChordCount count;
  // The limit is tested before each read, so the last arc can overshoot it: with a limit of 100
  // and 100 blocks counted, an arc of 18 chords ends the count at 118.
  while (count.blocks <= blockLimit && reader.Next(r) == toolpath::ReadOutcome::kRecord) {
    // Skipping here also leaves at unchanged, so the next arc starts from the last record that was
    // counted.
    if (r.code < 0) continue;  // skipped by the post
    const PlanePoint end{r.x, r.y};
    if (toolpath::CarriesArcCentre(r.code)) {
      const long long chords = PlanChords(at, end, PlanePoint{r.centerX, r.centerY}, r.code, tolerance).count;
      count.chords += chords;
      count.blocks += chords;
    } else {
      ++count.blocks;
    }
    at = end;
  }
  return count;
}

long long CountChordBlocks(std::string_view toolpath, float tolerance, long long limit) {
  toolpath::ToolpathReader reader(toolpath);
  return CountChordBlocks(reader, tolerance, limit);
}

long long CountChordBlocks(toolpath::ToolpathReader& reader, float tolerance, long long limit) {
  const long long blocks = CountChords(reader, tolerance, limit).blocks;
  // Hides the overshoot of the last arc: 118 against a limit of 100 answers 101.
  return blocks > limit ? limit + 1 : blocks;
}

namespace {

// 12345678 as "12,345,678".
std::string Grouped(long long n) {
  std::string digits = std::to_string(n);
  // Working from the right keeps the positions still to come valid: 12345678 takes a comma at 5,
  // then at 2. Stopping at 0 keeps 123 free of a leading comma.
  for (auto at = static_cast<long long>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), ",");
  }
  return digits;
}

// Why the tolerance cannot be used, the chords counted by count().
template <typename Count>
std::optional<std::string> Check(const MachineSettings& settings, float tolerance,
                                 const Count& count) {
  // Written as a negation so that a NaN is refused too. It comes before the machine test, so it
  // holds even for machines that write no chords.
  if (!(tolerance > 0.0f)) return "The arc tolerance must be greater than 0";
  if (!CutsArcsIntoChords(settings)) return std::nullopt;
  const ChordCount counted = count();
  if (counted.chords > kPostChordBudget) {
    return "The arc tolerance is too small: the arcs would be cut into " + Grouped(counted.chords) +
           " chords, more than the " + Grouped(kPostChordBudget) + " a post may write (the job would give " +
           Grouped(counted.blocks) + " blocks)";
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckArcTolerance(const MachineSettings& settings,
                                             std::string_view toolpath, float tolerance) {
  return Check(settings, tolerance, [&] {
    toolpath::ToolpathReader reader(toolpath);
    return CountChords(reader, tolerance);
  });
}

std::optional<std::string> CheckArcToleranceFile(const MachineSettings& settings,
                                                 const std::filesystem::path& path,
                                                 float tolerance) {
  return Check(settings, tolerance, [&] {
    toolpath::FileSource file;
    if (!file.Open(path)) return ChordCount{};
    toolpath::ToolpathReader reader(file);
    return CountChords(reader, tolerance);
  });
}

}  // namespace qbx::ncpost
