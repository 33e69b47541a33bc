#pragma once
// Basic dimensions of a screw thread for one of twelve thread systems, with
// tap drill, measurement over three wires, class limits (American National
// and Buttress) and tapered pipe data.
#include <cstdint>

#include "geomlib/core/report_format.h"

namespace qbx::geomlib {

struct ThreadInput {
  int16_t system = 1;  // 1..12
  int16_t threadClass = 0;  // class 1..3 (systems 1, 11); pipe size 1..24 (system 10)
  bool external = true;
  bool unified = true;  // system 1's tap drill only
  float pitch = 0;
  float percent = 0;  // percent of thread, as entered (75)
  float wireSize = 0;
  float majorDiameter = 0;
  float engagement = 0;  // 0 or less counts as 1
};

// Status -1 with the report, or 0 with no text: pitch, percent, wire size or
// major diameter within 5e-05 of zero, any argument NaN or infinite, or a
// pipe size outside 1..24 for system 10. The text holds at most
// kReportCapacity characters.
ReportResult ThreadReport(const ThreadInput& in);

}  // namespace qbx::geomlib
