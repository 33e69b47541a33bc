#pragma once
// The library's process-wide values, kept between calls of the entry points.
#include <cstdint>
#include <string>

namespace qbx::geomlib {

// Two points and a tangent flag, written by the three intersection routines.
struct IntersectionResult {
  float x1 = 0, y1 = 0;
  float x2 = 0, y2 = 0;
  bool tangent = false;
};

// The visible world rectangle used by clipping; never checked for order.
struct ClipRect {
  float top = 0, bottom = 0, left = 0, right = 0;
};

// Condition flags of the expression evaluator, reset at every evaluation.
struct EvaluatorConditions {
  bool defined = true;
  bool tooLarge = false;
  bool complex = false;
  bool divisionByZero = false;
  bool percent = false;
};

enum class CurveMode { kCubicSpline, kBezier };

struct LibraryState {
  int32_t reportDecimals = 5;
  int32_t reportFieldWidth = 9;
  float tangencyTolerance = 5e-05f;
  IntersectionResult intersection;
  ClipRect clip;
  float curveTolerance = 0.001f;
  // How the drawing import fits the control points of spline-fit polylines;
  // set by each spline-fit polyline and kept between imports.
  CurveMode curveMode = CurveMode::kCubicSpline;
  EvaluatorConditions conditions;
  // Why the last drawing import refused its file: the line and what was
  // found there (line 0 when it refused nothing).
  int32_t dxfRefusalLine = 0;
  std::string dxfRefusalText;
  // What the last drawing import that converted its file left out: a line
  // "count NAME" for each kind of entity it cannot take, joined by LF.
  std::string dxfSkippedText;
};

// The one state object of the process.
LibraryState& State();

// Puts every value back to its initial value (as after loading the library).
void ResetLibraryState();

}  // namespace qbx::geomlib
