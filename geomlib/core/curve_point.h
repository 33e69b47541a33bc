#pragma once
// A plane point of the curve tools (control points, samples, chains).

namespace qbx::geomlib {

struct CurvePoint {
  float x = 0;
  float y = 0;
};

}  // namespace qbx::geomlib
