#include "geomlib/core/bore_hole.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geomlib/core/generator_status.h"
#include "platform/toolpath/toolpath_record.h"

namespace qbx::geomlib {

namespace {

namespace tp = qbx::toolpath;

bool AllFinite(const BoreParams& p) {
  for (float v : {p.centerX, p.centerY, p.radius, p.zClear, p.zDepth, p.stepover, p.stock,
                  p.zTop, p.pilot, p.zStep, p.feed, p.toolDiameter}) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

// True when adding step to every float between first and last moves it on.
bool StepAdvances(double first, double last, double step) {
  const float top = static_cast<float>(std::max(std::fabs(first), std::fabs(last)) + step);
  return std::isfinite(top) && static_cast<float>(top + static_cast<float>(step)) != top;
}

// The depths of one pass sequence: the first raised to zDepth when it lies
// below it; with multiPass, stepping on until zDepth is reached.
std::vector<double> Depths(const BoreParams& p, double zStep) {
  double z = p.zDepth;
  if (p.multiPass) {
    z = static_cast<double>(p.zTop) - zStep;
    if (static_cast<float>(z) < p.zDepth) z = p.zDepth;
  }
  std::vector<double> depths{z};
  if (!p.multiPass) return depths;
  for (;;) {
    z -= zStep;
    if (static_cast<float>(z) <= p.zDepth) {
      depths.push_back(p.zDepth);
      return depths;
    }
    depths.push_back(z);
  }
}

class BoreWriter {
 public:
  BoreWriter(const BoreParams& p, ToolpathSink& sink)
      : p_(p), sink_(sink), arc_(p.clockwise ? tp::kClockwise : tp::kCounterClockwise) {}

  void Start() { Move(tp::kRapid, p_.centerX, p_.zClear); }
  void Retract() {
    Move(tp::kRapid, static_cast<double>(sink_.LastX()) - 0.001, p_.zClear);
  }
  void Feed(double x, double z) { Move(tp::kLinear, x, z); }

  // A ring of radius r at depth z, entered from its right-most point: a full
  // circle, or two half circles of which the second ends on the next ring.
  void Ring(double r, double z, bool spiral, double s) {
    const double cx = p_.centerX;
    Feed(cx + r, z);
    if (!spiral) {
      Arc(cx + r, z, cx);
    } else {
      Arc(cx - r, z, cx);
      Arc(cx + r + s, z, cx + s / 2);
    }
  }

 private:
  void Move(int16_t code, double x, double z) {
    sink_.Write(code, static_cast<float>(x), p_.centerY, static_cast<float>(z), p_.feed);
  }
  // An arc from the last point to (x, centreY) about (centreX, centreY); left
  // out when its radius is too small to be cut as an arc.
  void Arc(double x, double z, double centreX) {
    const float endX = static_cast<float>(x);
    const float cx = static_cast<float>(centreX);
    if (std::fabs(endX - cx) < kShortestArcRadius) return;
    sink_.Write(arc_, endX, p_.centerY, static_cast<float>(z), p_.feed, cx, p_.centerY);
  }

  const BoreParams& p_;
  ToolpathSink& sink_;
  int16_t arc_;
};

}  // namespace

int32_t BoreHole(const BoreParams& p, ToolpathSink& sink) {
  if (!AllFinite(p)) return kPathBadValue;
  if (2.0 * p.radius <= p.toolDiameter) return kPathRefused;
  if (p.toolDiameter < 0) return kPathBadValue;

  const bool roughing = p.cutMode == 0 || p.cutMode == 2;
  const bool finishing = p.cutMode != 0;
  const double s = p.stepover;
  const double wall = static_cast<double>(p.radius) - p.toolDiameter / 2.0;  // R
  const double roughWall = wall - p.stock;                                   // R - stock
  const double firstRing = p.pilot / 2.0;
  const double zStep = std::fabs(static_cast<double>(p.zStep));

  if (p.multiPass && (zStep == 0 || !StepAdvances(p.zTop, p.zDepth, zStep))) {
    return kPathBadValue;
  }
  if (roughing) {
    if (s <= 0 || p.stock < 0 || p.pilot < 0 || roughWall < 0) return kPathBadValue;
    if (!StepAdvances(firstRing, roughWall, s)) return kPathBadValue;
  }

  // Budget: every depth pass, each ring with its entry move and two arcs.
  const double passes =
      p.multiPass ? std::floor(std::max(0.0, double(p.zTop) - p.zDepth) / zStep) + 2 : 1;
  const double rings = roughing ? std::floor(std::max(0.0, roughWall - firstRing) / s) + 2 : 0;
  const double records = passes * (rings * 3 + 2) + (finishing ? passes * 2 : 0) + 4;
  if (records > static_cast<double>(qbx::toolpath::kGeneratorRecordBudget)) return kPathTooLong;

  const std::vector<double> depths = Depths(p, zStep);
  if (!sink.Open()) return kPathWriteFailed;
  BoreWriter out(p, sink);
  out.Start();
  if (roughing) {
    const double cx = p.centerX;
    // The entry point: towards the pilot's edge, never beyond the rough wall.
    const double x0 = std::min(std::max(cx, cx + firstRing - p.toolDiameter / 2.0), cx + roughWall);
    for (double z : depths) {
      out.Feed(x0, z);
      bool spiral = p.spiral;
      double r = firstRing - s;
      bool last = false;
      do {
        r += s;
        if (spiral && static_cast<float>(r + s) > static_cast<float>(roughWall)) spiral = false;
        if (static_cast<float>(r) >= static_cast<float>(roughWall)) {
          r = roughWall;
          spiral = false;
          last = true;
        }
        out.Ring(r, z, spiral, s);
      } while (!last);
      out.Feed(x0, z);
    }
    out.Retract();
  }
  if (finishing) {
    for (double z : depths) out.Ring(wall, z, false, s);
    out.Retract();
  }
  return sink.Finish();
}

}  // namespace qbx::geomlib
