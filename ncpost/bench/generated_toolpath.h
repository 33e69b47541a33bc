#pragma once
// Generated tool-path files for the benchmarks: rapids, feeds, arcs (quarter,
// back, half and full turns) and drill cycles with their cancel lines, in
// blocks of 20 records, the same for every run.
#include <functional>
#include <string>
#include <string_view>

#include "platform/toolpath/toolpath_record.h"

namespace qbx::bench {

toolpath::ToolpathRecord Rec(int16_t code, double x, double y, double z, double f);

// A tool-path text of exactly records records, ended by the end line.
std::string GenerateToolpath(long records);
// The same path handed on in pieces of about 1 MB, for files of any length.
void GenerateToolpath(long records, const std::function<void(std::string_view)>& piece);

// A 3-D finishing job as the main program's generators write it: CR LF
// lines, coordinates uniform in -50..50 with four decimals; 70% feed moves
// " 1  x y -0.25 12.0", 20% counter-clockwise arcs " 3  x y -0.25 12.0 cx cy"
// on the unit circle about the previous point shifted by +1 in X, 10% rapids
// " 0  x y 0.1 0.0"; then "-999.0". Handed on in pieces of about 1 MB.
void GenerateFinishingJob(long records, const std::function<void(std::string_view)>& piece);

// The peak resident memory of the process so far, in megabytes.
double PeakMegabytes();

}  // namespace qbx::bench
