/*
 * Moves the picture between world windows. Extents and Previous change ViewWindow and then fit the
 * picture to it, while Zoom only saves the window and arms the drag. Previous exchanges the two
 * windows instead of overwriting one, so using it twice returns to the starting view when both
 * windows fit.
 */
#include "geometry/core/view.h"

#include <utility>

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
  // Taken before any exchange, as v refers to ViewWindow itself. Both axes must be empty: a window
  // of width 0 and height 4 is no single point.
  const bool singlePoint = v.XMax == v.XMin && v.YMax == v.YMin;
  if (FitView(view, scale, deviceWidth, deviceHeight) || singlePoint) return;
  window.Prompter().Message(kZoomTooSmall, shell::MessageButtons::Ok, shell::MessageIcon::None);
  // The refused window becomes PreviousWindow, so ViewPrevious would try it again.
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
  // The order is both maxima, then both minima, unlike WorldWindow's own field order.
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
