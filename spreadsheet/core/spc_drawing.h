#pragma once
// The drawing of the X-bar/R chart on a surface in chart coordinates (x 0 to
// 100 left to right, y 100 to -100 top to bottom): the window, the printed
// page and the copied picture all draw through it.
#include <string>

#include "spreadsheet/core/spc_chart.h"

namespace qbx::spreadsheet::spc {

enum class LineStyle { kSolid = 0, kDash = 1, kDashDot = 3 };

inline constexpr double kMarkerRadius = 0.5;     // 0.005 of the chart width
inline constexpr double kPrintedLabelOffset = 2;  // 0.02 of the chart width
inline constexpr const char* kValuePattern = "###0.00000";

// A drawing surface with a current position. Text is placed by the top-left
// corner of its first character; after a text the position moves to the start
// (x = 0) of the next text line.
class ChartSurface {
 public:
  virtual ~ChartSurface() = default;

  virtual void SetLineStyle(LineStyle style) = 0;
  virtual void SetPenWidth(int width) = 0;
  // The height of text in chart units (positive).
  virtual double TextHeight(const std::string& text) const = 0;

  void MoveTo(double x, double y) { x_ = x; y_ = y; }
  double CurrentX() const { return x_; }
  double CurrentY() const { return y_; }
  // A line; the position ends at its second point.
  void Line(double x1, double y1, double x2, double y2);
  void LineTo(double x, double y) { Line(x_, y_, x, y); }
  // A circle filled with the fill colour; the position moves to its centre.
  void Circle(double x, double y, double radius);
  void Print(const std::string& text);

 protected:
  virtual void DrawLine(double x1, double y1, double x2, double y2) = 0;
  virtual void DrawCircle(double x, double y, double radius) = 0;
  virtual void DrawText(double x, double y, const std::string& text) = 0;

 private:
  double x_ = 0, y_ = 0;
};

// The menu ticks that change the drawing.
struct ChartTicks {
  bool labelPoints = false;
  bool pointMarkers = true;
};

// "cl ", "Ucl " and "Lcl " labels: the value through "###0.00000".
std::string ValueText(double value);
// A subgroup's number as a signed number prints: " 1 ".
std::string PointLabel(int number);

// The chart on the window: title, centre lines, axis and divider, chart
// names, limit lines, and the points joined by lines with their markers and
// labels at the points. The surface has been cleared and set up.
void DrawChart(ChartSurface& surface, const ChartNumbers& chart, ChartTicks ticks);

// The same on a printed page, except in the point loops: for each point the
// marker first, then the label 2 left of and 2 below the point, then the line
// from the previous point.
void DrawChartPage(ChartSurface& surface, const ChartNumbers& chart, ChartTicks ticks);

}  // namespace qbx::spreadsheet::spc
