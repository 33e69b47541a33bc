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

void UpdateClipBounds(WindowState& state, const PictureScale& scale) {
  VisibleRect& v = state.VisibleWindow;
  v.Left = scale.clipLeft;
  v.Right = scale.clipRight;
  v.Top = scale.clipTop;
  v.Bottom = scale.clipBottom;
  shell::lib::SetClipBounds(v.Top, v.Bottom, v.Right, v.Left);
}

bool FitView(WindowState& state, PictureScale& scale, int deviceWidth, int deviceHeight) {
  if (deviceWidth < 1) deviceWidth = 1;
  if (deviceHeight < 1) deviceHeight = 1;
  const std::optional<draw::Viewport> fitted =
      DrawableFit(state.ViewWindow, deviceWidth, deviceHeight);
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
  state.ScrollOriginX = static_cast<float>(scale.left);
  state.ScrollOriginY = static_cast<float>(scale.top);
  UpdateClipBounds(state, scale);
  return fitted.has_value();
}

void PanHorizontal(WindowState& state, PictureScale& scale, int value) {
  if (state.ScrollUpdating) return;
  scale.left = state.ScrollOriginX + value / 100.0 * scale.width;
  scale.UpdateClip();
  UpdateClipBounds(state, scale);
}

void PanVertical(WindowState& state, PictureScale& scale, int value) {
  if (state.ScrollUpdating) return;
  scale.top = state.ScrollOriginY - value / 100.0 * scale.height;
  scale.UpdateClip();
  UpdateClipBounds(state, scale);
}

bool InsideVisible(const WindowState& state, double x, double y) {
  const VisibleRect& v = state.VisibleWindow;
  return !(x > v.Right || x < v.Left || y > v.Top || y < v.Bottom);
}

}  // namespace qbx::geometry

#include "geometry/core/helpers.h"
#include "shell/core/program_state.h"

namespace qbx::geometry {

WorldWindow ResetViewWindow() {
  const float half = shell::Program().MetricUnits != 0 ? 150.0f : 5.0f;
  return WorldWindow{half, -half, half, -half, 0, 0};
}

void FitViewOrFallBack(WindowState& state, PictureScale& scale, int deviceWidth,
                       int deviceHeight, WindowSeam& window) {
  const WorldWindow& v = state.ViewWindow;
  const bool singlePoint = v.XMax == v.XMin && v.YMax == v.YMin;
  if (FitView(state, scale, deviceWidth, deviceHeight) || singlePoint) return;
  window.Prompter().Message(kZoomTooSmall, shell::MessageButtons::Ok, shell::MessageIcon::None);
  std::swap(state.ViewWindow, state.PreviousWindow);
  if (FitView(state, scale, deviceWidth, deviceHeight)) return;
  window.Prompter().Message(kZoomTooSmall, shell::MessageButtons::Ok, shell::MessageIcon::None);
  state.ViewWindow = ResetViewWindow();
  FitView(state, scale, deviceWidth, deviceHeight);
}

void ViewExtents(Drawing& drawing, PictureScale& scale, WindowSeam& window) {
  WorldWindow& v = drawing.State.ViewWindow;
  ComputeExtents(drawing, v.XMax, v.YMax, v.XMin, v.YMin);
  FitViewOrFallBack(drawing.State, scale, scale.deviceWidth, scale.deviceHeight, window);
}

void ViewPrevious(Drawing& drawing, PictureScale& scale, WindowSeam& window) {
  std::swap(drawing.State.ViewWindow, drawing.State.PreviousWindow);
  FitViewOrFallBack(drawing.State, scale, scale.deviceWidth, scale.deviceHeight, window);
}

void ViewZoom(Drawing& drawing, WindowSeam& window) {
  drawing.State.PreviousWindow = drawing.State.ViewWindow;
  drawing.State.ZoomMode = true;
  window.SetPrompt(kZoomPrompt);
}

}  // namespace qbx::geometry
