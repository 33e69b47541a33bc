#pragma once
// The tool-path tangent moves as calculations: where the tool, its centre
// offset from the drawing by its radius plus the stock allowance, stops
// against one element or touches two. Values are 32-bit, as stored.
#include <optional>
#include <vector>

#include "geometry/core/records.h"
#include "geometry/core/tangents.h"

namespace qbx::geometry {

// Tangent to One: where the tool centre, travelling from tool through
// towards, meets the line or circle offset by distance toward side; of two
// meetings with a circle the one nearer side. Nothing when the travel is
// parallel to the line or misses the circle.
std::optional<WorldPoint> ToolStopAgainst(const Entity& element, WorldPoint tool,
                                          WorldPoint towards, float distance, WorldPoint side);

// Tangent to Two, the tool centre touching two lines or circles at distance
// on the side of the tool location.
struct ToolTangentToTwo {
  // Where the tool centre touches both; nothing when the tool does not fit.
  std::optional<WorldPoint> end;
  // When it does not fit: the offset paths the tool centre would have to
  // meet, in the order they are drawn.
  std::vector<Entity> paths;
  // The circle the tool follows to the end, when one was picked first (of
  // two circles, the first).
  bool follow = false;
  float centerX = 0, centerY = 0, radius = 0;
};
// With a circle, metric units take a looser tangency tolerance for the
// intersections (the old one is back afterwards).
ToolTangentToTwo ToolTangentToTwoElements(PickedElement first, PickedElement second,
                                          WorldPoint toolLocation, float distance, bool metric);

}  // namespace qbx::geometry
