#pragma once
// Facing a rectangular area: straight passes along X, stepping up in Y, joined
// by half-circle links outside the face, written to the tool-path file.
#include <cstdint>

#include "geomlib/core/toolpath_sink.h"

namespace qbx::geomlib {

struct FaceMillingParams {
  float width = 0, height = 0;  // size of the face along X and Y
  float baseX = 0, baseY = 0;   // lower left corner
  float stepover = 0;           // distance between passes
  float zClear = 0, zDepth = 0;
  float sideClear = 0;          // how far each pass runs beyond the face on both ends
  float feed = 0;               // passes and plunge
  float linkFeed = 0;           // links that stay clear of the face
  float toolDiameter = 0;
};

// Writes the facing path through sink (opened here). Returns 0, or 5 for a
// value it cannot work with (stepover 0 or less or too small to advance, a
// negative tool, a number that is not finite), 6 for a path beyond the record
// budget, 9 when the file cannot be written; on 5, 6 and 9 the old file stays.
//
// A pass runs from X = baseX + width + sideClear to baseX - sideClear (or
// back); the first lies at Y = baseY + stepover - D/2. A link runs at the
// cutting feed when the side clearance is less than the tool radius (the tool
// then reaches over the face during the link), else at the link feed. When the
// last pass leaves a strip below the top edge unfaced, one more pass is cut
// above it. The path ends with a rapid up to the clearance height.
//
// The tool comes down beside the face, never over it: when the side clearance
// is less than the tool radius, the rapid and the plunge stand at X = baseX +
// width + D/2 + D/20 (the tool's edge a twentieth of its diameter off the
// face), and a feed takes the tool along Y = first pass to the pass's start.
int32_t MillFace(const FaceMillingParams& params, ToolpathSink& sink);

// The X of the first rapid and the plunge.
double FacingPlungeX(const FaceMillingParams& params);
}  // namespace qbx::geomlib
