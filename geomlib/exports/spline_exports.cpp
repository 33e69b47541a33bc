// Spline cutting's entry point: writes NCCODE.DAT of the current folder.
// Nothing may throw across this boundary.
#include <new>

#include "geomlib/core/generator_status.h"
#include "geomlib/core/spline_cut.h"
#include "geomlib/core/toolpath_sink.h"
#include "geomlib/exports/qbxlib32.h"

extern "C" {

int16_t CutSpline(float tolerance, float zDepth, float feed, float toolDiameter, int16_t side,
                  int16_t pointCount, const char* points) {
  try {
    qbxlib::SplineCutParams p;
    p.tolerance = tolerance;
    p.zDepth = zDepth;
    p.feed = feed;
    p.toolDiameter = toolDiameter;
    p.side = side;
    qbxlib::ToolpathSink sink;
    return static_cast<int16_t>(qbxlib::CutSpline(p, pointCount, points, sink));
  } catch (const std::bad_alloc&) {
    return static_cast<int16_t>(qbxlib::kSplineFitFailed);
  } catch (...) {
    return static_cast<int16_t>(qbxlib::kPathWriteFailed);
  }
}

}  // extern "C"
