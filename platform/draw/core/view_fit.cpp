/*
 * Fits a world window to a device by widening one side until width over height equals the given
 * aspect, keeping the lower left corner in place. FitView returns nothing for input it cannot use;
 * PixelAboveFloatStep then tells whether single precision can tell neighbouring pixels apart.
 */
#include "platform/draw/core/view_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qbx::draw {

void Viewport::UpdateClip() {
  clipLeft = static_cast<float>(left);
  clipRight = static_cast<float>(left + width);
  clipTop = static_cast<float>(top);
  clipBottom = static_cast<float>(top - height);
}

std::optional<Viewport> FitView(const ViewWindow& window, double aspect, int deviceWidth,
                                int deviceHeight) {
  // Written as a negated comparison so that NaN is refused too.
  if (deviceWidth <= 0 || deviceHeight <= 0 || !(aspect > 0) || !std::isfinite(aspect)) {
    return std::nullopt;
  }
  if (!std::isfinite(window.xMin) || !std::isfinite(window.xMax) ||
      !std::isfinite(window.yMin) || !std::isfinite(window.yMax)) {
    return std::nullopt;
  }
  if (window.xMax < window.xMin || window.yMax < window.yMin) return std::nullopt;
  double w = static_cast<double>(window.xMax) - window.xMin;
  const double h = (static_cast<double>(window.yMax) - window.yMin) * aspect;
  // A 10 by 10 window with aspect 2 gives h = 20, so the width grows to 20 and the height stays
  // 10.
  if (h > w) w = h;
  if (!(w > 0) || !std::isfinite(w)) return std::nullopt;
  Viewport vp;
  vp.left = window.xMin;
  vp.width = w;
  vp.height = w / aspect;
  vp.top = window.yMin + vp.height;
  vp.deviceWidth = deviceWidth;
  vp.deviceHeight = deviceHeight;
  // Needs the position and size set above.
  vp.UpdateClip();
  // A window too small for single precision at its place has no size.
  if (!(vp.clipRight > vp.clipLeft) || !(vp.clipTop > vp.clipBottom) ||
      !std::isfinite(vp.clipRight) || !std::isfinite(vp.clipTop)) {
    return std::nullopt;
  }
  return vp;
}

bool PixelAboveFloatStep(const ViewWindow& window, const Viewport& viewport) {
  const double magnitude =
      std::max({std::fabs(static_cast<double>(window.xMin)),
                std::fabs(static_cast<double>(window.xMax)),
                std::fabs(static_cast<double>(window.yMin)),
                std::fabs(static_cast<double>(window.yMax)), viewport.width});
  // Near 1000000 the step is about 0.12, so a view 100 wide on 1000 pixels, 0.1 each, fails.
  const double step = magnitude * std::numeric_limits<float>::epsilon();
  const double pixel = viewport.width / std::max(viewport.deviceWidth, viewport.deviceHeight);
  return pixel > step;
}

}  // namespace qbx::draw
