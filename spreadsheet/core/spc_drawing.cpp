/*
 * Draws both control charts on an abstract surface, for a window or a printed page. The frame
 * comes first, then the X-bar chart and the range chart, each with limits, labels and points
 * placed by its own ChartScale. The steps share the surface's current position, which lines,
 * circles and text all move, so their order decides where the next label or line begins.
 */
#include "spreadsheet/core/spc_drawing.h"

#include <algorithm>

#include "platform/format/picture_format.h"

namespace qbx::spreadsheet::spc {

void ChartSurface::Line(double x1, double y1, double x2, double y2) {
  DrawLine(x1, y1, x2, y2);
  x_ = x2;
  y_ = y2;
}

void ChartSurface::Circle(double x, double y, double radius) {
  DrawCircle(x, y, radius);
  x_ = x;
  y_ = y;
}

// Text starts at the current position, which then goes to the left edge one text height lower, so
// successive prints stack like lines of a list. A caller that wants to go on from the old place
// has to move back.
void ChartSurface::Print(const std::string& text) {
  DrawText(x_, y_, text);
  const double height = TextHeight(text);
  x_ = 0;
  y_ -= height;
}

std::string ValueText(double value) { return qbx::format::FormatNumber(value, kValuePattern); }

std::string PointLabel(int number) {
  // A leading space stands where a negative number has its sign, so 7 becomes a 7 with a space on
  // both sides.
  return (number < 0 ? "" : " ") + std::to_string(number) + " ";
}

namespace {

enum class Medium { kWindow, kPaper };

// The title, the centre lines with their labels, the axis, the divider and
// the chart names.
void DrawFrame(ChartSurface& surface, const ChartNumbers& chart) {
  surface.MoveTo(22, 100);
  surface.Print(chart.chartTitle);

  surface.SetLineStyle(LineStyle::kDashDot);
  // Drawn from right to left so that the line ends at x = 0, where the label is then printed. The
  // base line is the centre line's place, because ChartScale::Y maps the centre to the base.
  surface.Line(100, kXbarBase, 0, kXbarBase);
  surface.Print("cl " + ValueText(chart.grandMean));
  surface.Line(100, kRangeBase, 0, kRangeBase);
  surface.Print("cl " + ValueText(chart.meanRange));

  surface.SetPenWidth(2);
  surface.SetLineStyle(LineStyle::kSolid);
  surface.Line(kAxisX, 100, kAxisX, -100);
  surface.Line(100, 0, 0, 0);
  // Back to the thin pen, as DrawOneChart sets a line style but no width.
  surface.SetPenWidth(1);

  surface.MoveTo(0, 100);
  surface.Print("XBAR");
  surface.MoveTo(0, 0);
  surface.Print("RANGE");
}

// One chart's limit lines with their labels and its points.
void DrawOneChart(ChartSurface& surface, const ChartScale& scale, const double* values, int k,
                  bool lowerLabelOneLineDown, ChartTicks ticks, Medium medium) {
  surface.SetLineStyle(LineStyle::kDash);
  const double yUpper = scale.Y(scale.upper);
  surface.Line(100, yUpper, 0, yUpper);
  surface.Print("Ucl " + ValueText(scale.upper));
  const double yLower = scale.Y(scale.lower);
  surface.Line(100, yLower, 0, yLower);
  if (lowerLabelOneLineDown) {
    surface.MoveTo(surface.CurrentX(), surface.CurrentY() - surface.TextHeight("H"));
  }
  surface.Print("Lcl " + ValueText(scale.lower));

  surface.SetLineStyle(LineStyle::kSolid);
  // Without subgroups only the limits are drawn; SubgroupX would otherwise divide by zero.
  if (k < 1) return;
  double previousX = SubgroupX(0, k);
  double previousY = scale.Y(values[0]);
  surface.MoveTo(previousX, previousY);
  for (int i = 0; i < k; ++i) {
    const double x = SubgroupX(i, k);
    const double y = scale.Y(values[i]);
    if (medium == Medium::kWindow) {
      surface.LineTo(x, y);
      if (ticks.pointMarkers) surface.Circle(x, y, kMarkerRadius);
      if (ticks.labelPoints) {
        surface.Print(PointLabel(i + 1));
        // Print has moved the position to the left edge, so without this step the next LineTo
        // would start there and not at the point.
        surface.MoveTo(x, y);
      }
    } else {
      if (ticks.pointMarkers) surface.Circle(x, y, kMarkerRadius);
      if (ticks.labelPoints) {
        surface.MoveTo(x - kPrintedLabelOffset, y - kPrintedLabelOffset);
        surface.Print(PointLabel(i + 1));
      }
      // Both ends are given, so the label printed before it does not disturb the line. For the
      // first point they coincide.
      surface.Line(previousX, previousY, x, y);
    }
    previousX = x;
    previousY = y;
  }
}

void Draw(ChartSurface& surface, const ChartNumbers& chart, ChartTicks ticks, Medium medium) {
  DrawFrame(surface, chart);
  const int k = std::min(chart.subgroupCount, kMaxSubgroups);
  DrawOneChart(surface, XbarScale(chart), chart.subgroupMeans, k, false, ticks, medium);
  DrawOneChart(surface, RangeScale(chart), chart.subgroupRanges, k, true, ticks, medium);
}

}  // namespace

void DrawChart(ChartSurface& surface, const ChartNumbers& chart, ChartTicks ticks) {
  Draw(surface, chart, ticks, Medium::kWindow);
}

void DrawChartPage(ChartSurface& surface, const ChartNumbers& chart, ChartTicks ticks) {
  Draw(surface, chart, ticks, Medium::kPaper);
}

}  // namespace qbx::spreadsheet::spc
