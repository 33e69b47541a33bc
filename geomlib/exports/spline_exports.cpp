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
    qbx::geomlib::SplineCutParams p;
    p.tolerance = tolerance;
    p.zDepth = zDepth;
    p.feed = feed;
    p.toolDiameter = toolDiameter;
    p.side = side;
    qbx::geomlib::ToolpathSink sink;
    return static_cast<int16_t>(qbx::geomlib::CutSpline(p, pointCount, points, sink));
  } catch (const std::bad_alloc&) {
    return static_cast<int16_t>(qbx::geomlib::kSplineFitFailed);
  } catch (...) {
    return static_cast<int16_t>(qbx::geomlib::kPathWriteFailed);
  }
}

}  // extern "C"
