#include "generators/core/ellipse_path.h"

#include <algorithm>
#include <cmath>

#include "generators/core/counts.h"
#include "generators/core/field_domain.h"
#include "platform/toolpath/toolpath_file.h"

namespace qbx::generators {

namespace {

// A last point this far (radians) short of the far limit is followed by the
// point of the limit itself, so a contour never stays open by a step.
constexpr float kFarLimitGap = 1e-4f;

float Radians(float degrees) { return static_cast<float>(degrees * kDegreesToRadians); }

float SignedToolRadius(const EllipsePath& p) {
  const float r = p.toolDiameter / 2.0f;
  return p.inside ? -r : r;
}

}  // namespace

PlanePoint EllipsePoint(const EllipsePath& p, float theta) {
  const double a = p.majorAxis * 0.5f;
  const double b = p.minorAxis * 0.5f;
  const double r = SignedToolRadius(p);
  const double c = std::cos(static_cast<double>(theta));
  const double s = std::sin(static_cast<double>(theta));
  // The outward normal of (a cos t, b sin t) points along (b cos t, a sin t).
  const double nx = b * c;
  const double ny = a * s;
  const double len = std::hypot(nx, ny);
  const float x = static_cast<float>(p.centerX + a * c + r * nx / len);
  const float y = static_cast<float>(p.centerY + b * s + r * ny / len);
  const double t = Radians(p.tilt);
  const double ct = std::cos(t), st = std::sin(t);
  const double dx = static_cast<double>(x) - p.centerX;
  const double dy = static_cast<double>(y) - p.centerY;
  return {static_cast<float>(p.centerX + dx * ct - dy * st),
          static_cast<float>(p.centerY + dy * ct + dx * st)};
}

long long VisitEllipseAngles(const EllipsePath& p, const std::function<void(float)>& visit,
                             long long limit) {
  const float step = Radians(p.increment);
  const float start = Radians(p.startAngle);
  const float end = Radians(p.endAngle);
  if (!(step > 0.0f)) return 0;
  long long n = 0;
  float last = 0.0f;
  if (p.ccw) {
    for (float theta = start; theta < end; theta += step) {
      if (n >= limit) return n;
      if (visit) visit(theta);
      last = theta;
      ++n;
    }
    if (n > 0 && end - last > kFarLimitGap) {
      if (n >= limit) return n;
      if (visit) visit(end);
      ++n;
    }
  } else {
    for (float theta = end; theta > start; theta -= step) {
      if (n >= limit) return n;
      if (visit) visit(theta);
      last = theta;
      ++n;
    }
    if (n > 0 && last - start > kFarLimitGap) {
      if (n >= limit) return n;
      if (visit) visit(start);
      ++n;
    }
  }
  return n;
}

long long CountEllipsePath(const EllipsePath& p, long long limit) {
  // A cheap bound first, so a tiny step is refused without stepping it out.
  const double step = Radians(p.increment);
  if (step > 0) {
    const double span = std::fabs(static_cast<double>(Radians(p.endAngle)) - Radians(p.startAngle));
    if (span / step > static_cast<double>(limit) + 4) return limit + 1;
  }
  const long long points = VisitEllipseAngles(p, nullptr, limit);
  return points == 0 ? 0 : std::min(points + 2, limit + 1);
}

std::optional<EllipseRefusal> CheckEllipsePath(const EllipsePath& p) {
  if (!(p.increment > 0.0f)) {
    return EllipseRefusal{EllipseField::kIncrement, "The angular increment must be above 0"};
  }
  if (!(p.majorAxis > 0.0f)) {
    return EllipseRefusal{EllipseField::kMajorAxis, "The major axis must be above 0"};
  }
  if (!(p.minorAxis > 0.0f)) {
    return EllipseRefusal{EllipseField::kMinorAxis, "The minor axis must be above 0"};
  }
  // The arc runs from the start angle up to the end angle whichever way it
  // is cut; an end at or before the start leaves no contour at all.
  const double span = static_cast<double>(p.endAngle) - p.startAngle;
  if (!(span > 0.0) || span > 360.0) {
    return EllipseRefusal{EllipseField::kEndAngle,
                          "End Angle must be above the Start Angle and not more than 360 degrees "
                          "above it"};
  }
  if (!(p.toolDiameter > 0.0f)) {
    return EllipseRefusal{EllipseField::kToolDiameter, GreaterThanZeroMessage("Tool Diameter")};
  }
  const float r = SignedToolRadius(p);
  if (r < 0.0f) {
    // Inside, the offset curve crosses itself once the tool radius reaches
    // the smallest radius of curvature of the ellipse, min^2 / max.
    const double a = p.majorAxis * 0.5f, b = p.minorAxis * 0.5f;
    const double smallest = std::min(a, b) * std::min(a, b) / std::max(a, b);
    if (-static_cast<double>(r) >= smallest) {
      return EllipseRefusal{EllipseField::kToolDiameter,
                            "The tool is too large for the inside of this ellipse"};
    }
  }
  if (!(p.clearance > p.depth)) {
    return EllipseRefusal{EllipseField::kClearance,
                          "The clearance plane must be above the depth"};
  }
  if (!(p.feed > 0.0f)) return EllipseRefusal{EllipseField::kFeed, GreaterThanZeroMessage("Feed")};
  if (CountEllipsePath(p) > toolpath::kGeneratorRecordBudget) {
    return EllipseRefusal{EllipseField::kNone,
                          toolpath::ToolpathOutcomeMessage(toolpath::ToolpathOutcome::kOverBudget)};
  }
  return std::nullopt;
}

toolpath::ToolpathOutcome WriteEllipsePath(const std::filesystem::path& path,
                                           const EllipsePath& p) {
  if (CountEllipsePath(p) > toolpath::kGeneratorRecordBudget) {
    return toolpath::ToolpathOutcome::kOverBudget;
  }
  return toolpath::WriteToolpath(path, [&](toolpath::ToolpathFileWriter& writer) {
    bool ok = true;
    bool first = true;
    PlanePoint last;
    VisitEllipseAngles(
        p,
        [&](float theta) {
          if (!ok) return;
          last = EllipsePoint(p, theta);
          if (first) {
            ok = writer.WriteMotion(0, last.x, last.y, p.clearance, p.feed);
            first = false;
          }
          if (ok) ok = writer.WriteMotion(1, last.x, last.y, p.depth, p.feed);
        },
        toolpath::kGeneratorRecordBudget);
    return ok && (first || writer.WriteMotion(0, last.x, last.y, p.clearance, p.feed));
  });
}

}  // namespace qbx::generators
