#pragma once
// The triangle solver: any three of the three sides and three angles (at
// least one side) give the other three, the perimeter, the area, the
// inscribed and circumscribed circles and each angle in degrees, minutes and
// seconds.
#include "geomlib/core/report_format.h"

namespace qbx::geomlib {

// Statuses: 0 solved, 1 no side, 2 fewer than three values, 3 sides that form
// no triangle, 4 angles of 180 degrees or more, 5 two sides and an opposite
// angle that admit no triangle. Zero means unknown; signs are dropped; angles
// in degrees. A NaN or infinite side gives 3, such an angle 4. The text is
// empty unless the status is 0; it holds at most kTriangleReportCapacity
// characters.
ReportResult TriangleReport(float sideA, float sideB, float sideC, float angleA,
                            float angleB, float angleC);

// An angle in degrees rounded to the nearest second.
struct DegreesMinutesSeconds {
  long long degrees = 0, minutes = 0, seconds = 0;
};
DegreesMinutesSeconds ToDegreesMinutesSeconds(float degrees);

}  // namespace qbx::geomlib
