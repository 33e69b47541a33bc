#pragma once
// The tool path around an ellipse or an arc of one: the tool's centre on the
// offset curve at the tool radius from the part's ellipse, outside or inside,
// as a chain of feed moves at a fixed step of the parameter angle, the whole
// turned by the tilt about the centre. A rapid to the first point at the
// clearance plane comes first and a rapid straight up ends the path.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/toolpath/toolpath_outcome.h"

namespace qbx::generators {

struct EllipsePath {
  float centerX = 0.0f, centerY = 0.0f;
  float majorAxis = 3.0f;   // full length along X before tilting
  float minorAxis = 1.5f;   // full length along Y before tilting
  float tilt = 0.0f;        // degrees, counter-clockwise
  float startAngle = 0.0f;  // parameter angles, degrees
  float endAngle = 360.0f;
  float increment = 5.0f;
  float toolDiameter = 0.5f;
  float depth = -0.5f;
  float feed = 7.5f;
  float clearance = 0.1f;
  bool inside = false;
  bool ccw = false;
};

enum class EllipseField {
  kNone, kMajorAxis, kMinorAxis, kEndAngle, kIncrement, kToolDiameter, kClearance, kFeed
};

struct EllipseRefusal {
  EllipseField field = EllipseField::kNone;  // kNone: the record budget
  std::string message;
};

std::optional<EllipseRefusal> CheckEllipsePath(const EllipsePath& p);

// The parameter angles (radians, 32-bit) of the contour points in path order.
// Stops after limit points; answers the number visited.
long long VisitEllipseAngles(const EllipsePath& p, const std::function<void(float theta)>& visit,
                             long long limit);

struct PlanePoint {
  float x = 0, y = 0;
};
// The tool centre at parameter angle theta (radians).
PlanePoint EllipsePoint(const EllipsePath& p, float theta);

// Records the path would hold (contour points and the two rapids; 0 when it
// has no point), at most limit + 1.
long long CountEllipsePath(const EllipsePath& p,
                           long long limit = toolpath::kGeneratorRecordBudget);

toolpath::ToolpathOutcome WriteEllipsePath(const std::filesystem::path& path, const EllipsePath& p);

}  // namespace qbx::generators
