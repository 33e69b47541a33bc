#pragma once
// Cutting a smooth curve through typed points: the cubic spline through them,
// parameterised by chord length and sampled at the tolerance, on the curve or
// offset by the tool radius to one side, all at one depth.
#include <cstdint>

#include "geomlib/core/toolpath_sink.h"

namespace qbx::geomlib {

inline constexpr int kMostSplinePoints = 50;

// Statuses of spline cutting besides 0 and the sink's 6 and 9.
inline constexpr int32_t kSplineTooManyPoints = 1;
inline constexpr int32_t kSplineBadPoint = 2;
inline constexpr int32_t kSplineFitFailed = 3;

struct SplineCutParams {
  float tolerance = 0.001f;  // sampling step; kept as the library's curve tolerance
  float zDepth = 0;
  float feed = 0;
  float toolDiameter = 0;
  int side = 0;  // 0 on the curve; 1 tool left of the direction of travel; other right
};

// Reads pointCount points (x then y, each number followed by a comma; a null
// text reads as empty) and writes the path through sink: every sample a feed
// move (code 1) at zDepth, then the end line. Returns 0; 1 for more than 50
// points; 2 for two successive points within 5e-05 in X and in Y; 3 for a
// tolerance that is 0 or less, a value that is not finite (both before the
// tolerance is stored), fewer than two points or a spline that cannot be
// computed; 6 or 9 from the sink. With any status but 0 the old file stays.
int32_t CutSpline(const SplineCutParams& params, int pointCount, const char* points,
                  ToolpathSink& sink);

}  // namespace qbx::geomlib
