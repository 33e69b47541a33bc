#pragma once
// The arc tolerance of a post that cuts arcs into chords (ARCTYPE 6 on a
// G-code machine, and a DXF in lathe orientation): a tolerance of 0 or less
// is refused, and so is one that cuts the arcs into more chords than the
// chord budget (a slip of the tolerance, 0.0000001 for 0.001, would write
// gigabytes). Straight records do not count: the post streams, so a tool
// path of any length posts. The chords of every arc record are counted in
// one pass over the tool path, before anything is posted.
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "ncpost/core/machine_library.h"
#include "platform/toolpath/toolpath_file.h"

namespace qbx::ncpost {

// The most chords the arcs of one post may be cut into.
inline constexpr long long kPostChordBudget = 10000000;

// True when the machine writes arcs as chords within the arc tolerance.
bool CutsArcsIntoChords(const MachineSettings& settings);

// What the tool path's records would give: blocks, one per record and the
// number of chords per arc record; chords, those of the arc records alone.
// Counting stops once blocks pass blockLimit and at a record that cannot be
// read.
struct ChordCount {
  long long blocks = 0;
  long long chords = 0;
};
ChordCount CountChords(toolpath::ToolpathReader& reader, float tolerance,
                       long long blockLimit = std::numeric_limits<long long>::max());

// The blocks alone, up to limit (answers limit + 1 once it is passed).
long long CountChordBlocks(std::string_view toolpath, float tolerance, long long limit);
long long CountChordBlocks(toolpath::ToolpathReader& reader, float tolerance, long long limit);

// Why the tolerance cannot be used for this machine and tool path; nothing
// when it can.
std::optional<std::string> CheckArcTolerance(const MachineSettings& settings,
                                             std::string_view toolpath, float tolerance);
// The same for the tool-path file at path, read in windows; a file that
// cannot be read counts no chords.
std::optional<std::string> CheckArcToleranceFile(const MachineSettings& settings,
                                                 const std::filesystem::path& path,
                                                 float tolerance);

}  // namespace qbx::ncpost
