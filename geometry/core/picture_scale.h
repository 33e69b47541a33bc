#pragma once
// The picture's scale: the world window fitted at equal scale into a picture
// of the given device size, the scroll origins, the visible (clip) rectangle
// and panning by the two scroll bars. The clip rectangle is handed to the
// library each time it changes.
#include "geometry/core/window_view.h"
#include "platform/draw/core/view_fit.h"

namespace qbx::geometry {

// What the picture shows now: the shared viewport (world X at its left
// edge, world Y at its top edge, visible width and height, the device size,
// mapped in double precision; its clip rectangle is the visible window).
using PictureScale = draw::Viewport;

// Fits view.ViewWindow into a picture of deviceWidth x deviceHeight pixels
// by the shared fit (aspect = deviceWidth / deviceHeight). Sets the scroll
// origins and the visible window (and the library's clip rectangle). A
// window that cannot be shown (edges not finite or not ordered, or less than
// one single-precision step per pixel of the picture) keeps the world scale as
// it was, only the picture's size following the device, and returns false.
bool FitView(WindowView& view, PictureScale& scale, int deviceWidth, int deviceHeight);

// Stores the scale's edges into VisibleWindow and passes them to the
// library's clip rectangle (top, bottom, right, left).
void UpdateClipBounds(WindowView& view, const PictureScale& scale);

// Scroll bar values -100..100 move the picture by value/100 of its width
// (horizontal) or height (vertical, positive values show lower Y) from the
// scroll origin. ViewWindow is not changed.
void PanHorizontal(WindowView& view, PictureScale& scale, int value);
void PanVertical(WindowView& view, PictureScale& scale, int value);

// True when (x, y) lies inside VisibleWindow (edges included).
bool InsideVisible(const WindowView& view, double x, double y);

}  // namespace qbx::geometry
