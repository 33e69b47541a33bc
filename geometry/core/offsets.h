#pragma once
// Offsetting a line or a circle toward a side point, as the tangent
// constructions and the trim command use it. Values are 32-bit, as stored.
namespace qbx::geometry {

// Grows the radius by distance when (px, py) lies outside the circle, else
// shrinks it by distance. The centre stays; nothing limits the result (it may
// become 0 or negative).
void OffsetCircle(float& cx, float& cy, float& r, float distance, float px, float py);

// Moves the line by |distance| along its normal toward the side of (px, py),
// keeping its length and direction; a side point on the line leaves it where
// it is. First the ends are exchanged when the line points in a direction
// above pi (compared as 32-bit values, so a line pointing exactly at pi keeps
// its ends); the exchange stays in the caller's values.
void OffsetLine(float& x1, float& y1, float& x2, float& y2, float distance, float px, float py);

}  // namespace qbx::geometry
