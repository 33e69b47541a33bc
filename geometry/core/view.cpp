#include "geometry/core/view.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "shell/core/library_binding.h"

namespace qbx::geometry {

bool ViewIsDrawable(const WorldWindow& window, int deviceWidth, int deviceHeight) {
  if (deviceWidth <= 0 || deviceHeight <= 0) return false;
  const double x0 = window.XMin, x1 = window.XMax, y0 = window.YMin, y1 = window.YMax;
  if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) {
    return false;
  }
  if (x1 < x0 || y1 < y0) return false;
  const double aspect = static_cast<double>(deviceWidth) / deviceHeight;
  const double w = std::max(x1 - x0, (y1 - y0) * aspect);
  if (!(w > 0) || !std::isfinite(w)) return false;
  // One pixel must be more than a single-precision step at these coordinates.
  const double magnitude = std::max({std::fabs(x0), std::fabs(x1), std::fabs(y0), std::fabs(y1),
                                     w});
  const double step = magnitude * std::numeric_limits<float>::epsilon();
  const double pixel = w / std::max(deviceWidth, deviceHeight);
  if (!(pixel > step)) return false;
  return std::isfinite(static_cast<float>(x0 + w)) && std::isfinite(static_cast<float>(y0 + w / aspect));
}

void UpdateClipBounds(WindowState& state, const PictureScale& scale) {
  VisibleRect& v = state.VisibleWindow;
  v.Left = static_cast<float>(scale.left);
  v.Right = static_cast<float>(scale.left + scale.width);
  v.Top = static_cast<float>(scale.top);
  v.Bottom = static_cast<float>(scale.top - scale.height);
  shell::lib::SetClipBounds(v.Top, v.Bottom, v.Right, v.Left);
}

bool FitView(WindowState& state, PictureScale& scale, int deviceWidth, int deviceHeight) {
  if (deviceWidth < 1) deviceWidth = 1;
  if (deviceHeight < 1) deviceHeight = 1;
  const WorldWindow& win = state.ViewWindow;
  bool fitted = false;
  if (ViewIsDrawable(win, deviceWidth, deviceHeight)) {
    const double aspect = static_cast<double>(deviceWidth) / deviceHeight;
    const double w = std::max(static_cast<double>(win.XMax) - win.XMin,
                              (static_cast<double>(win.YMax) - win.YMin) * aspect);
    scale.left = win.XMin;
    scale.width = w;
    scale.height = w / aspect;
    scale.top = win.YMin + scale.height;
    fitted = true;
  } else {
    // Keep the world scale; only the picture's size follows the device.
    const double perPixel = scale.width / std::max(scale.deviceWidth, 1);
    scale.width = perPixel * deviceWidth;
    scale.height = perPixel * deviceHeight;
  }
  scale.deviceWidth = deviceWidth;
  scale.deviceHeight = deviceHeight;
  state.ScrollOriginX = static_cast<float>(scale.left);
  state.ScrollOriginY = static_cast<float>(scale.top);
  UpdateClipBounds(state, scale);
  return fitted;
}

void PanHorizontal(WindowState& state, PictureScale& scale, int value) {
  if (state.ScrollUpdating != 0) return;
  scale.left = state.ScrollOriginX + value / 100.0 * scale.width;
  UpdateClipBounds(state, scale);
}

void PanVertical(WindowState& state, PictureScale& scale, int value) {
  if (state.ScrollUpdating != 0) return;
  scale.top = state.ScrollOriginY - value / 100.0 * scale.height;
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
  window.Message(kZoomTooSmall, Buttons::Ok, Icon::None, std::nullopt);
  std::swap(state.ViewWindow, state.PreviousWindow);
  if (FitView(state, scale, deviceWidth, deviceHeight)) return;
  window.Message(kZoomTooSmall, Buttons::Ok, Icon::None, std::nullopt);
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
  drawing.State.ZoomMode = -1;
  window.SetPrompt(kZoomPrompt);
}

}  // namespace qbx::geometry
