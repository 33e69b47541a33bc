// The tool-path generators' entry points: each writes NCCODE.DAT of the
// current folder. Nothing may throw across this boundary.
#include <new>

#include "geomlib/core/bore_hole.h"
#include "geomlib/core/face_milling.h"
#include "geomlib/core/generator_status.h"
#include "geomlib/core/polygon_pocket.h"
#include "geomlib/core/toolpath_sink.h"
#include "geomlib/exports/qbxlib32.h"

namespace {

// Runs the three tool-path generators under one rule for exceptions. Each entry point fills a
// parameter struct by field name, creates its own ToolpathSink and hands both to the core, whose
// status it returns through Guarded. No sink is shared between calls. Guarded turns exceptions
// into statuses, and its catch-all has to stay the last handler.
template <typename Run>
int32_t Guarded(Run run) {
  try {
    return run();
  } catch (const std::bad_alloc&) {
    // Running out of memory is reported as a path that is too long, apart from the other failures.
    return qbx::geomlib::kPathTooLong;
  } catch (...) {
    // Any other exception ends up here, so this status can also stand for an error that did not
    // come from writing.
    return qbx::geomlib::kPathWriteFailed;
  }
}

}  // namespace

extern "C" {

// The last parameter is unnamed because it is not read; it stays so that the signature matches the
// header.
int32_t DoMillFace(float width, float height, float baseX, float baseY, float stepover,
                   float zClear, float zDepth, float sideClear, float feed, float linkFeed,
                   float toolDiameter, const char* /*buffer*/) {
  // Capturing by reference holds because Guarded runs the lambda at once and does not keep it
  // after the arguments are gone.
  return Guarded([&] {
    qbx::geomlib::FaceMillingParams p;
    p.width = width;
    p.height = height;
    p.baseX = baseX;
    p.baseY = baseY;
    p.stepover = stepover;
    p.zClear = zClear;
    p.zDepth = zDepth;
    p.sideClear = sideClear;
    p.feed = feed;
    p.linkFeed = linkFeed;
    p.toolDiameter = toolDiameter;
    qbx::geomlib::ToolpathSink sink;
    return qbx::geomlib::MillFace(p, sink);
  });
}

int32_t BoreHole(float centerX, float centerY, float radius, float zClear, float zDepth,
                 float stepover, float stock, float zTop, float pilot, float zStep, float feed,
                 float toolDiameter, int16_t spiral, int16_t multiPass, int16_t clockwise,
                 int16_t cutMode) {
  return Guarded([&] {
    qbx::geomlib::BoreParams p;
    p.centerX = centerX;
    p.centerY = centerY;
    p.radius = radius;
    p.zClear = zClear;
    p.zDepth = zDepth;
    p.stepover = stepover;
    p.stock = stock;
    p.zTop = zTop;
    p.pilot = pilot;
    p.zStep = zStep;
    p.feed = feed;
    p.toolDiameter = toolDiameter;
    // The whole 16-bit value counts for these three flags, so 1, -1 and 256 all read as true.
    // cutMode is passed on as a number because it has more than two cases.
    p.spiral = spiral != 0;
    p.multiPass = multiPass != 0;
    p.clockwise = clockwise != 0;
    p.cutMode = cutMode;
    qbx::geomlib::ToolpathSink sink;
    return qbx::geomlib::BoreHole(p, sink);
  });
}

// Neither the count nor the point text is tested here; both go to PolygonPocket as they came, and
// its status tells the caller about unusable input.
int32_t Do_Pocket(int16_t direction, int16_t procedure, float toolDiameter, float stepover,
                  float stock, float zDepth, float zClear, float feed, int16_t pointCount,
                  const char* points) {
  return Guarded([&] {
    qbx::geomlib::PocketParams p;
    p.direction = direction;
    p.procedure = procedure;
    p.toolDiameter = toolDiameter;
    p.stepover = stepover;
    p.stock = stock;
    p.zDepth = zDepth;
    p.zClear = zClear;
    p.feed = feed;
    qbx::geomlib::ToolpathSink sink;
    return qbx::geomlib::PolygonPocket(p, pointCount, points, sink);
  });
}

}  // extern "C"
