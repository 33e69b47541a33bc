#pragma once
// Plane-geometry toolkit shared by the whole library: zero tests, distances,
// angles, rotation, the circle through three points, the bounding box of an arc.
// Angles are radians, counter-clockwise from +X.
#include <cstdint>
#include <string>

namespace qbx::geomlib {

inline constexpr float kZeroThreshold = 5e-05f;
inline constexpr float kPi = 3.1415927f;
inline constexpr float kHalfPi = 1.5707964f;
inline constexpr float kThreeHalfPi = 4.712389f;
inline constexpr float kTwoPi = 6.2831855f;
inline constexpr float kNoAngle = -9999.0f;
inline constexpr float kNotParallel = -10000.0f;

bool IsZero(float x);
// 0 when x is exactly 0, else 1 or -1.
int Sign(float x);
// sqrt(dx^2 + dy^2), but 0 when dx^2 + dy^2 is at most 1e-6.
float Distance(float x1, float y1, float x2, float y2);
float Power(float base, float exponent);
void RotateAbout(float& x, float& y, float cx, float cy, float angle);
void SwapFloats(float& a, float& b);
void MidPoint(float& mx, float& my, float x1, float y1, float x2, float y2);
// Direction of (dx, dy) in 0..2pi; kNoAngle when both are zero.
float LineAngle(float dx, float dy);
float MinValue(float a, float b);
float MaxValue(float a, float b);
// 1..4 for an angle in 0..2pi (2pi itself counts as 0), else 0.
int Quadrant(float angle);
// Decimal text of n (at most 80 characters).
std::string IntegerText(int64_t n);

struct Circle3ptResult {
  float centerX = 0, centerY = 0, radius = 0;
  int16_t status = 0;  // 0 found, 1 collinear
};
// Circle through three points. Never loops: points whose X values are pairwise
// close are resolved, and collinear points give status 1.
Circle3ptResult Circle3pt(float x1, float y1, float x2, float y2, float x3, float y3);

struct OrientResult {
  int32_t turn = 0;  // 1 left turn at P2, -1 right turn, 0 collinear
  float angle = 0;   // interior angle at P2, 0..pi
};
OrientResult Orient(float x1, float y1, float x2, float y2, float x3, float y3);

// Bounding box of the arc from startAngle counter-clockwise to endAngle. The
// four outputs are left unchanged when either angle has no quadrant, or when
// the box does not fit the range of a float.
void ArcRect(float& xMin, float& yMin, float& xMax, float& yMax, float centerX,
             float centerY, float radius, float startAngle, float endAngle);

}  // namespace qbx::geomlib
