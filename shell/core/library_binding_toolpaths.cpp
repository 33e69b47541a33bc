// Typed wrappers of the library's tool-path generators.
#include "shell/core/library_binding.h"

namespace qbx::shell::lib {

namespace {

// A separate copy, since the one in library_binding.cpp has internal linkage. Call it from a
// wrapper's static initializer, so that the name is looked up once.
template <typename F>
F* Bound(const char* name) {
  return reinterpret_cast<F*>(ResolveEntryPoint(name));
}

// The switches travel as 16-bit numbers, with true as -1, all bits set, and not 1.
int16_t Flag(bool value) { return value ? -1 : 0; }

}  // namespace

int32_t DoMillFace(float width, float height, float baseX, float baseY, float stepover,
                   float zClear, float zDepth, float sideClear, float feed, float linkFeed,
                   float toolDiameter) {
  static auto* f = Bound<decltype(::DoMillFace)>("DoMillFace");
  // The wrapper offers no parameter for the entry point's last argument and passes null for it.
  return f(width, height, baseX, baseY, stepover, zClear, zDepth, sideClear, feed, linkFeed,
           toolDiameter, nullptr);
}

int32_t BoreHole(float centerX, float centerY, float radius, float zClear, float zDepth,
                 float stepover, float stock, float zTop, float pilot, float zStep, float feed,
                 float toolDiameter, bool spiral, bool multiPass, bool clockwise,
                 int16_t cutMode) {
  static auto* f = Bound<decltype(::BoreHole)>("BoreHole");
  // The three switches pass through Flag; cutMode is a number already and goes over unchanged.
  return f(centerX, centerY, radius, zClear, zDepth, stepover, stock, zTop, pilot, zStep, feed,
           toolDiameter, Flag(spiral), Flag(multiPass), Flag(clockwise), cutMode);
}

int32_t Do_Pocket(int16_t direction, int16_t procedure, float toolDiameter, float stepover,
                  float stock, float zDepth, float zClear, float feed, int16_t pointCount,
                  const std::string& points) {
  static auto* f = Bound<decltype(::Do_Pocket)>("Do_Pocket");
  // The string's length is not passed along, so the caller must keep pointCount in step with
  // points.
  return f(direction, procedure, toolDiameter, stepover, stock, zDepth, zClear, feed,
           pointCount, points.c_str());
}

int16_t CutSpline(float tolerance, float zDepth, float feed, float toolDiameter, int16_t side,
                  int16_t pointCount, const std::string& points) {
  static auto* f = Bound<decltype(::CutSpline)>("CutSpline");
  // For the points (0,0) and (1.5,2) the caller passes "0,0,1.5,2," with pointCount 2; the final
  // comma belongs to the format.
  return f(tolerance, zDepth, feed, toolDiameter, side, pointCount, points.c_str());
}

}  // namespace qbx::shell::lib
