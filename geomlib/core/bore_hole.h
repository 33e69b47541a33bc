#pragma once
// Milling a circular pocket or opening a bore: rings or a spiral of half
// circles from the pilot radius out to the wall less the stock, at one depth
// or stepping down, then an optional finishing ring on the wall.
#include <cstdint>

#include "geomlib/core/toolpath_sink.h"

namespace qbx::geomlib {

struct BoreParams {
  float centerX = 0, centerY = 0;
  float radius = 0;  // finished hole radius
  float zClear = 0, zDepth = 0;
  float stepover = 0;  // radial step between rings
  float stock = 0;     // radial stock left on the wall by roughing
  float zTop = 0;      // top of the material: depth stepping starts there
  float pilot = 0;     // roughing starts at ring radius pilot / 2
  float zStep = 0;     // depth per pass (its absolute value)
  float feed = 0;      // written on every record
  float toolDiameter = 0;
  bool spiral = false;     // rough as a spiral of half circles
  bool multiPass = false;  // step down from zTop by zStep
  bool clockwise = false;  // arcs are code 2, else 3
  int cutMode = 1;         // 0 rough, 1 finish, 2 rough then finish; others act as 1
};

// Arcs of a radius below this are not written (the ring's entry move stays).
inline constexpr float kShortestArcRadius = 5e-05f;

// Writes the path through sink (opened here). Returns 0; 1 when the tool does
// not fit (2 x radius <= D); 5 for a value it cannot work with (not finite, a
// negative tool, pilot or stock, stock beyond the tool-centre radius when
// roughing, a stepover or depth step that is 0 or too small to advance); 6
// beyond the record budget; 9 when the file cannot be written. Every status
// but 0 leaves the old file as it was.
int32_t BoreHole(const BoreParams& params, ToolpathSink& sink);

}  // namespace qbx::geomlib
