#pragma once
// Spur-gear tooth proportions, full depth or stub, from the diametral pitch,
// the pressure angle and the number of teeth.
#include <cstdint>

#include "geomlib/core/report_format.h"

namespace qbx::geomlib {

// stub 1 = stub teeth, anything else full depth. Statuses, in this order:
// 1 a pitch is zero or not finite, 2 the pressure angle is zero or not finite,
// 3 the number of teeth is not above one (or not finite), 0 written.
ReportResult GearReport(int16_t stub, float circularPitch, float diametralPitch,
                        float pressureAngle, float teeth);

}  // namespace qbx::geomlib
