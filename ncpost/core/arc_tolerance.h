#pragma once
// The arc tolerance of a post that cuts arcs into chords (ARCTYPE 6 on a
// G-code machine, and a DXF in lathe orientation): a tolerance of 0 or less
// is refused, and so is one whose chords would take the post beyond the
// record budget. The chords of every arc record are counted in one pass over
// the tool path, before anything is posted.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "ncpost/core/machine_library.h"
#include "platform/toolpath/toolpath_file.h"

namespace qbx::ncpost {

inline constexpr long long kPostRecordBudget = 2000000;

// True when the machine writes arcs as chords within the arc tolerance.
bool CutsArcsIntoChords(const MachineSettings& settings);

// The blocks the tool path's records would give: one per record, the number
// of chords per arc record. Counting stops once limit is passed (answers
// limit + 1) and at a record that cannot be read.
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
