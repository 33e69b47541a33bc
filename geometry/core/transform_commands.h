#pragma once
// Modify > Move, Rotate, Mirror and Scale Entities: the values and the
// selection mode from the coordinate dialog, then every entity or the picked
// ones changed in place and drawn again in the current entity colour.
#include <cstdint>

#include "geometry/core/construction_flow.h"
#include "geometry/core/records.h"
#include "geometry/core/window_seam.h"
#include "geometry/core/drawing_state.h"

namespace qbx::geometry {

inline constexpr const char* kOutOfRange = construction_messages::kOutOfRange;
inline constexpr const char* kScaleZero = "Error, Scale Cannot be Zero";

enum class TransformMode : int16_t { Move = 1, Rotate = 2, Mirror = 3, Scale = 4 };

// The values of a transform. Move: p1, p2 the offsets. Rotate: (p1, p2) the
// centre, p3 the angle in radians. Mirror: (p1, p2)-(p3, p4) the mirror line.
// Scale: p1 the factor, about the drawing's origin.
struct TransformValues {
  float p1 = 0, p2 = 0, p3 = 0, p4 = 0;
};

// The geometry of one record after the transform (colour untouched). False,
// with out unchanged, when a value of the result would not be finite.
bool TransformRecord(const Entity& in, TransformMode mode, const TransformValues& v, Entity& out);

// Brings an arc angle outside 0..2pi into that range by whole turns; values
// in range (2pi itself included) stay as they are.
float AngleIntoRange(float radians);

// Transforms every entity (selectAll) or the picked ones until a pick finds
// nothing.
void TransformEntities(Drawing& drawing, WindowSeam& window, TransformMode mode, bool selectAll,
                       const TransformValues& values);

void MoveEntitiesCommand(Drawing& drawing, WindowSeam& window);
void RotateEntitiesCommand(Drawing& drawing, WindowSeam& window);
void MirrorEntitiesCommand(Drawing& drawing, WindowSeam& window);
void ScaleEntitiesCommand(Drawing& drawing, WindowSeam& window);

}  // namespace qbx::geometry
