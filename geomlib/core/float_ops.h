#pragma once
// Arithmetic rules of the library: every operation is carried out in extended
// precision and the result is rounded to single precision when it is stored.
#include <cmath>

namespace qbx::geomlib {

using Extended = long double;

// Rounds an extended intermediate to the stored single-precision value.
inline float Store(Extended v) { return static_cast<float>(v); }

// True when v is a finite number (neither NaN nor infinite).
inline bool IsFiniteValue(Extended v) { return std::isfinite(v); }

}  // namespace qbx::geomlib
