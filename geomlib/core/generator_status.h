#pragma once
// Results of the library's tool-path generators (facing, circular pocket,
// polygon pocket, spline cutting). Every status but 0 leaves NCCODE.DAT as it
// was, except where a generator says it leaves the file empty.
#include <cstdint>

namespace qbx::geomlib {

inline constexpr int32_t kPathDone = 0;
// Circular pocket: the tool does not fit the hole. Polygon pocket: the points
// do not form a convex polygon (file left empty).
inline constexpr int32_t kPathRefused = 1;
// Polygon pocket: the tool with its stock leaves no inside (file left empty).
inline constexpr int32_t kPathToolTooLarge = 2;
// A value the routine cannot work with: a step that is 0 or less or too small
// to advance, a number that is not finite, too many vertices, no point text.
inline constexpr int32_t kPathBadValue = 5;
// The path would pass the record budget of one generator run.
inline constexpr int32_t kPathTooLong = 6;
// NCCODE.DAT could not be written.
inline constexpr int32_t kPathWriteFailed = 9;

}  // namespace qbx::geomlib
