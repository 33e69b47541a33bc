/*
 * Keeps the picture's scale, the scroll origins and the visible rectangle in step. FitView sets
 * all three from the world window and the device size; the pan functions then move the scale away
 * from the stored origins. Each of these changes ends in UpdateClipBounds, which passes the new
 * edges on to the view and the library.
 */
#include "geometry/core/picture_scale.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "shell/core/library_binding.h"

namespace qbx::geometry {

namespace {

draw::ViewWindow SharedWindow(const WorldWindow& window) {
  return draw::ViewWindow{window.XMin, window.XMax, window.YMin, window.YMax};
}

// The fit of window onto the device, when it can be shown.
std::optional<draw::Viewport> DrawableFit(const WorldWindow& window, int deviceWidth,
                                          int deviceHeight) {
  if (deviceWidth <= 0 || deviceHeight <= 0) return std::nullopt;
  const draw::ViewWindow shared = SharedWindow(window);
  std::optional<draw::Viewport> vp = draw::FitView(
      shared, static_cast<double>(deviceWidth) / deviceHeight, deviceWidth, deviceHeight);
  // A fit can succeed and still be too fine for single-precision coordinates; it is then dropped
  // like a failed one.
  if (vp && !draw::PixelAboveFloatStep(shared, *vp)) vp.reset();
  return vp;
}

}  // namespace

void UpdateClipBounds(WindowView& view, const PictureScale& scale) {
  VisibleRect& v = view.VisibleWindow;
  v.Left = scale.clipLeft;
  v.Right = scale.clipRight;
  v.Top = scale.clipTop;
  v.Bottom = scale.clipBottom;
  shell::lib::SetClipBounds(v.Top, v.Bottom, v.Right, v.Left);
}

bool FitView(WindowView& view, PictureScale& scale, int deviceWidth, int deviceHeight) {
  // At least one pixel each way, so the stored deviceWidth can be divided by on a later call.
  if (deviceWidth < 1) deviceWidth = 1;
  if (deviceHeight < 1) deviceHeight = 1;
  const std::optional<draw::Viewport> fitted =
      DrawableFit(view.ViewWindow, deviceWidth, deviceHeight);
  if (fitted) {
    scale = *fitted;
  } else {
    // Keep the world scale; only the picture's size follows the device. A
    // scale never fitted shows 10 units across from (-5, 5).
    if (!(scale.width > 0) || scale.deviceWidth < 1) {
      scale.left = -5;
      scale.top = 5;
      scale.width = 10;
      scale.deviceWidth = deviceWidth;
    }
    // Taken before deviceWidth is overwritten. With 10 units on 500 pixels it is 0.02, so a resize
    // to 800 x 400 shows 16 x 8 units from the same top-left corner.
    const double perPixel = scale.width / scale.deviceWidth;
    scale.width = perPixel * deviceWidth;
    scale.height = perPixel * deviceHeight;
    scale.deviceWidth = deviceWidth;
    scale.deviceHeight = deviceHeight;
    scale.UpdateClip();
  }
  // Later pans count from these edges, so a fit makes the present position scroll value 0.
  view.ScrollOriginX = static_cast<float>(scale.left);
  view.ScrollOriginY = static_cast<float>(scale.top);
  UpdateClipBounds(view, scale);
  return fitted.has_value();
}

void PanHorizontal(WindowView& view, PictureScale& scale, int value) {
  if (view.ScrollUpdating) return;
  // Measured from the origin and not from the present edge, so repeated events do not add up: with
  // origin 0 and width 200, value 25 gives 50 each time.
  scale.left = view.ScrollOriginX + value / 100.0 * scale.width;
  scale.UpdateClip();
  UpdateClipBounds(view, scale);
}

void PanVertical(WindowView& view, PictureScale& scale, int value) {
  if (view.ScrollUpdating) return;
  scale.top = view.ScrollOriginY - value / 100.0 * scale.height;
  // Comes before UpdateClipBounds, which copies the scale's clip edges.
  scale.UpdateClip();
  UpdateClipBounds(view, scale);
}

bool InsideVisible(const WindowView& view, double x, double y) {
  const VisibleRect& v = view.VisibleWindow;
  return !(x > v.Right || x < v.Left || y > v.Top || y < v.Bottom);
}

}  // namespace qbx::geometry
