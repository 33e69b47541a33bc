#pragma once
// Trimming of a line or an arc against one or two cutting edges.
#include <array>

namespace qbx::geomlib {

// Element kinds of the trimming routine.
enum TrimKind : int { kTrimNone = 0, kTrimArc = 2, kTrimLine = 3 };

// A line holds (x1, y1, 0, x2, y2, 0); an arc (cx, cy, 0, r, a1, a2).
struct TrimElement {
  int kind = kTrimNone;
  std::array<float, 6> p{};
};

// Removes the section of element that holds the pick point. Returns 0 when it
// has trimmed (element, and secondPiece when its kind is not none, hold the
// remaining pieces); any other value leaves element as it was.
int TrimElementAt(const TrimElement& edge1, const TrimElement& edge2, TrimElement& element,
                  TrimElement& secondPiece, float pickX, float pickY);

}  // namespace qbx::geomlib
