#pragma once
// Regular polygons from bar stock: hexagon, octagon or square from the stock
// diameter or the distance across the flats, or any regular polygon from its
// number of sides and side length.
#include <cstdint>

#include "geomlib/core/report_format.h"

namespace qbx::geomlib {

// shape: 1 hexagon, 2 octagon, 3 square, 4 polygon of N sides (flats carries
// the side length, stock the number of sides, rounded half to even). given: 1
// the stock diameter is given, anything else the flats. Statuses: 0 written;
// 1 the given value of shapes 1 to 3 is zero or not finite, or the shape is
// outside 1..4; -1 for shape 4 fewer than 3 sides, a zero side, or a value
// that is not finite.
ReportResult PolygonReport(int16_t shape, int16_t given, float flats, float stock);

}  // namespace qbx::geomlib
