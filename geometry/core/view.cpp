#include "geometry/core/view.h"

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
  if (vp && !draw::PixelAboveFloatStep(shared, *vp)) vp.reset();
  return vp;
}

}  // namespace

bool ViewIsDrawable(const WorldWindow& window, int deviceWidth, int deviceHeight) {
  return DrawableFit(window, deviceWidth, deviceHeight).has_value();
}

void UpdateClipBounds(WindowView& view, const PictureScale& scale) {
  VisibleRect& v = view.VisibleWindow;
  v.Left = scale.clipLeft;
  v.Right = scale.clipRight;
  v.Top = scale.clipTop;
  v.Bottom = scale.clipBottom;
  shell::lib::SetClipBounds(v.Top, v.Bottom, v.Right, v.Left);
}

bool FitView(WindowView& view, PictureScale& scale, int deviceWidth, int deviceHeight) {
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
    const double perPixel = scale.width / scale.deviceWidth;
    scale.width = perPixel * deviceWidth;
    scale.height = perPixel * deviceHeight;
    scale.deviceWidth = deviceWidth;
    scale.deviceHeight = deviceHeight;
    scale.UpdateClip();
  }
  view.ScrollOriginX = static_cast<float>(scale.left);
  view.ScrollOriginY = static_cast<float>(scale.top);
  UpdateClipBounds(view, scale);
  return fitted.has_value();
}

void PanHorizontal(WindowView& view, PictureScale& scale, int value) {
  if (view.ScrollUpdating) return;
  scale.left = view.ScrollOriginX + value / 100.0 * scale.width;
  scale.UpdateClip();
  UpdateClipBounds(view, scale);
}

void PanVertical(WindowView& view, PictureScale& scale, int value) {
  if (view.ScrollUpdating) return;
  scale.top = view.ScrollOriginY - value / 100.0 * scale.height;
  scale.UpdateClip();
  UpdateClipBounds(view, scale);
}

bool InsideVisible(const WindowView& view, double x, double y) {
  const VisibleRect& v = view.VisibleWindow;
  return !(x > v.Right || x < v.Left || y > v.Top || y < v.Bottom);
}

}  // namespace qbx::geometry

#include "geometry/core/helpers.h"
#include "shell/core/program_state.h"

namespace qbx::geometry {

WorldWindow ResetViewWindow() {
  const float half = shell::Program().MetricUnits ? 150.0f : 5.0f;
  return WorldWindow{half, -half, half, -half, 0, 0};
}

void FitViewOrFallBack(WindowView& view, PictureScale& scale, int deviceWidth,
                       int deviceHeight, WindowSeam& window) {
  const WorldWindow& v = view.ViewWindow;
  const bool singlePoint = v.XMax == v.XMin && v.YMax == v.YMin;
  if (FitView(view, scale, deviceWidth, deviceHeight) || singlePoint) return;
  window.Prompter().Message(kZoomTooSmall, shell::MessageButtons::Ok, shell::MessageIcon::None);
  std::swap(view.ViewWindow, view.PreviousWindow);
  if (FitView(view, scale, deviceWidth, deviceHeight)) return;
  window.Prompter().Message(kZoomTooSmall, shell::MessageButtons::Ok, shell::MessageIcon::None);
  view.ViewWindow = ResetViewWindow();
  FitView(view, scale, deviceWidth, deviceHeight);
}

void ResetView(WindowView& view) {
  view.ZoomMode = false;
  view.RubberLine = false;
  view.RubberCircle = false;
  view.ViewWindow = ResetViewWindow();
  view.PreviousWindow = view.ViewWindow;
}

void ViewExtents(Drawing& drawing, PictureScale& scale, WindowSeam& window) {
  WorldWindow& v = window.View().ViewWindow;
  ComputeExtents(drawing, v.XMax, v.YMax, v.XMin, v.YMin);
  FitViewOrFallBack(window.View(), scale, scale.deviceWidth, scale.deviceHeight, window);
}

void ViewPrevious(PictureScale& scale, WindowSeam& window) {
  WindowView& view = window.View();
  std::swap(view.ViewWindow, view.PreviousWindow);
  FitViewOrFallBack(view, scale, scale.deviceWidth, scale.deviceHeight, window);
}

void ViewZoom(WindowSeam& window) {
  WindowView& view = window.View();
  view.PreviousWindow = view.ViewWindow;
  view.ZoomMode = true;
  window.SetPrompt(kZoomPrompt);
}

}  // namespace qbx::geometry
