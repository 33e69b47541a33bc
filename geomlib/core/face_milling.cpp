#include "geomlib/core/face_milling.h"

#include <algorithm>
#include <cmath>

#include "geomlib/core/generator_status.h"
#include "platform/toolpath/toolpath_record.h"

namespace qbx::geomlib {

namespace {

namespace tp = qbx::toolpath;

bool AllFinite(const FaceMillingParams& p) {
  for (float v : {p.width, p.height, p.baseX, p.baseY, p.stepover, p.zClear, p.zDepth,
                  p.sideClear, p.feed, p.linkFeed, p.toolDiameter}) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

// True when adding step to every float between first and last moves it on.
bool StepAdvances(double first, double last, double step) {
  const float top = static_cast<float>(std::max(std::fabs(first), std::fabs(last)) + step);
  return std::isfinite(top) && static_cast<float>(top + static_cast<float>(step)) != top;
}

}  // namespace

double FacingPlungeX(const FaceMillingParams& p) {
  const double radius = p.toolDiameter / 2.0;
  const double passStart = static_cast<double>(p.baseX) + p.width + p.sideClear;
  if (!(p.sideClear < radius)) return passStart;
  return static_cast<double>(p.baseX) + p.width + radius + p.toolDiameter / 20.0;
}

int32_t MillFace(const FaceMillingParams& p, ToolpathSink& sink) {
  if (!AllFinite(p) || p.stepover <= 0 || p.toolDiameter < 0) return kPathBadValue;
  const double s = p.stepover;
  const double radius = p.toolDiameter / 2.0;
  const double xr = static_cast<double>(p.baseX) + p.width + p.sideClear;
  const double xl = static_cast<double>(p.baseX) - p.sideClear;
  const double yLimit = static_cast<double>(p.baseY) + p.height;
  double y = static_cast<double>(p.baseY) + s - radius;
  if (!StepAdvances(y, yLimit, s)) return kPathBadValue;

  // Passes: those up to the top edge and the one that may follow it; each
  // brings a link. Then the rapid, the plunge, the feed in and the final rapid.
  const double passes = std::max(0.0, std::floor((yLimit - y) / s)) + 2;
  if (2 * passes + 4 > static_cast<double>(qbx::toolpath::kGeneratorRecordBudget)) {
    return kPathTooLong;
  }

  const float linkFeed = p.sideClear < radius ? p.feed : p.linkFeed;
  const float z = p.zDepth;
  if (!sink.Open()) return kPathWriteFailed;
  auto cut = [&](double x, double atY) {
    sink.Write(tp::kLinear, static_cast<float>(x), static_cast<float>(atY), z, p.feed);
  };
  auto link = [&](int16_t code, double x, double fromY) {
    sink.Write(code, static_cast<float>(x), static_cast<float>(fromY + s), z, linkFeed,
               static_cast<float>(x), static_cast<float>(fromY + s / 2));
  };

  const double plungeX = FacingPlungeX(p);
  sink.Write(tp::kRapid, static_cast<float>(plungeX), static_cast<float>(y), p.zClear, 0);
  cut(plungeX, y);  // plunge beside the face
  if (plungeX != xr) cut(xr, y);
  double lastCutY = y;
  bool atRightEnd = false;  // the loop ended on a right link
  for (;;) {
    cut(xl, y);
    lastCutY = y;
    if (y + s > yLimit) break;
    link(tp::kClockwise, xl, y);
    y += s;
    cut(xr, y);
    lastCutY = y;
    link(tp::kCounterClockwise, xr, y);
    y += s;
    if (!(y <= yLimit)) {
      atRightEnd = true;
      break;
    }
  }
  if (lastCutY + radius < yLimit) {
    // The strip below the top edge is not faced yet: one more pass.
    if (atRightEnd) {
      cut(xl, y);
    } else {
      link(tp::kClockwise, xl, y);
      y += s;
      cut(xr, y);
    }
  }
  sink.Write(tp::kRapid, sink.LastX(), static_cast<float>(y), p.zClear, 0);
  return sink.Finish();
}

}  // namespace qbx::geomlib
