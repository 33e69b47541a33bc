#pragma once
// Fitting a world window onto a device at equal scale: the screen pictures,
// the printed page, and tests that compute where a world point lands.
#include <optional>

namespace qbx::draw {

// A world rectangle.
struct ViewWindow {
  float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  bool operator==(const ViewWindow&) const = default;
};

// How a view window is fitted onto a device of deviceWidth x deviceHeight
// pixels whose shape is aspect (width / height): the visible width w is the
// larger of the window's width and its height times aspect; the visible
// world runs from (xMin, yMin) at the device's lower-left corner to
// (xMin + w, yMin + w / aspect): equal scale, Y up, the surplus to the right
// or above. The mapping is kept in double precision.
struct Viewport {
  double left = 0;   // world X at the device's left edge
  double top = 0;    // world Y at the device's top edge
  double width = 0;  // visible world width
  double height = 0; // visible world height (positive)
  int deviceWidth = 0;
  int deviceHeight = 0;
  // The clip rectangle handed to the library, in single precision.
  float clipTop = 0, clipBottom = 0, clipRight = 0, clipLeft = 0;

  double ScaleX() const { return deviceWidth / width; }
  double ScaleY() const { return deviceHeight / height; }
  // Device coordinates of a world point (not rounded).
  double DeviceX(double x) const { return (x - left) * ScaleX(); }
  double DeviceY(double y) const { return (top - y) * ScaleY(); }
  // World point of a device position.
  double WorldX(double px) const { return left + px / ScaleX(); }
  double WorldY(double py) const { return top - py / ScaleY(); }

  // Sets the clip rectangle from the edges (after they moved, as a pan
  // moves them).
  void UpdateClip();
};

// The fitted viewport, or nothing when the window cannot be shown: an edge
// not finite, the edges out of order, no size (or a size single precision
// cannot hold at that place), an empty device or an aspect that is not a
// positive number.
std::optional<Viewport> FitView(const ViewWindow& window, double aspect, int deviceWidth,
                                int deviceHeight);

// True when one pixel of the viewport is wider than a single-precision step
// at the window's coordinates (the larger of its edges' magnitudes and the
// visible width), measured along the device's longer side: every pixel then
// stands for world coordinates of its own.
bool PixelAboveFloatStep(const ViewWindow& window, const Viewport& viewport);

}  // namespace qbx::draw
