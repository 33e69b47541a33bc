#pragma once
// Generated tool-path files for the benchmarks: rapids, feeds, arcs (quarter,
// back, half and full turns) and drill cycles with their cancel lines, in
// blocks of 20 records, the same for every run.
#include <string>

#include "platform/toolpath/toolpath_record.h"

namespace qbx::bench {

toolpath::ToolpathRecord Rec(int16_t code, double x, double y, double z, double f);

// A tool-path text of exactly records records, ended by the end line.
std::string GenerateToolpath(long records);

// The peak resident memory of the process so far, in megabytes.
double PeakMegabytes();

}  // namespace qbx::bench
