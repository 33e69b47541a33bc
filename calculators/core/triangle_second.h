#pragma once
// Two sides and the angle opposite the shorter of them fit two triangles: the
// library's report gives the one with the obtuse angle; this gives the other.
#include <optional>
#include <string>

#include "calculators/core/library_calculators.h"

namespace qbx::calculators {

// The second triangle: angles in degrees and sides, indexed A, B, C.
struct OtherTriangle {
  double side[3] = {0, 0, 0};
  double angle[3] = {0, 0, 0};
  int foundAngle = 0;  // the angle the two solutions differ in
  int foundSide = 0;   // the side that was not given
};

// The triangle with the acute angle where the values the library takes (each
// given side, the angles in the order A, B, C up to three values) are two
// sides and the angle opposite the shorter one, and both triangles exist;
// nothing otherwise.
std::optional<OtherTriangle> SecondTriangle(const TriangleArgs& args);

// The report line for it, the numbers with `decimals` decimals:
// " Two triangles fit: the other has Angle b = 56.443 Deg, Angle c = 93.557
// Deg, Side C = 11.977".
std::string SecondTriangleLine(const OtherTriangle& other, int decimals);

}  // namespace qbx::calculators
