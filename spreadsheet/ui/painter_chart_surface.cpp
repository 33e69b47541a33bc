/*
 * Draws a chart with a QPainter by scaling chart coordinates to a device area. Device places the
 * points, and ApplyPen rebuilds the line pen whenever style or width changes. Circles and text
 * change the painter only between save and restore, so the line pen survives them. Shapes with a
 * non-finite coordinate are skipped.
 */
#include "spreadsheet/ui/painter_chart_surface.h"

#include <QFontMetricsF>
#include <QString>

#include <cmath>

namespace qbx::spreadsheet::ui {

namespace {
bool Finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }
}  // namespace

PainterChartSurface::PainterChartSurface(QPainter& painter, const QRectF& area, QColor foreground,
                                         QColor fill, double penUnit)
    : painter_(painter), area_(area), foreground_(foreground), fill_(fill), penUnit_(penUnit) {
  painter_.setRenderHint(QPainter::Antialiasing, false);
  ApplyPen();
}

void PainterChartSurface::SetLineStyle(spreadsheet::spc::LineStyle style) {
  switch (style) {
    case spreadsheet::spc::LineStyle::kSolid: style_ = Qt::SolidLine; break;
    case spreadsheet::spc::LineStyle::kDash: style_ = Qt::DashLine; break;
    case spreadsheet::spc::LineStyle::kDashDot: style_ = Qt::DashDotLine; break;
  }
  ApplyPen();
}

void PainterChartSurface::SetPenWidth(int width) {
  width_ = width;
  ApplyPen();
}

void PainterChartSurface::ApplyPen() {
  // Width is in device pixels: 2 with a penUnit of 4 gives 8. A width of 0 becomes Qt's cosmetic
  // pen, one pixel wide.
  QPen pen(foreground_);
  pen.setStyle(style_);
  pen.setWidthF(width_ * penUnit_);
  painter_.setPen(pen);
}

double PainterChartSurface::TextHeight(const std::string&) const {
  if (area_.height() <= 0) return 0;
  const QFontMetricsF metrics(painter_.font(), painter_.device());
  // This undoes the vertical scale of Device: a 15 pixel font in an area 300 pixels high is 10
  // chart units, whatever the text.
  return metrics.height() * 200.0 / area_.height();
}

QPointF PainterChartSurface::Device(double x, double y) const {
  // The y axis is flipped. In a 400 by 300 area at the origin, (25, 50) lands on (100, 75).
  return {area_.left() + x * area_.width() / 100.0,
          area_.top() + (100.0 - y) * area_.height() / 200.0};
}

void PainterChartSurface::DrawLine(double x1, double y1, double x2, double y2) {
  if (!Finite(x1, y1) || !Finite(x2, y2)) return;
  painter_.drawLine(Device(x1, y1), Device(x2, y2));
}

void PainterChartSurface::DrawCircle(double x, double y, double radius) {
  if (!Finite(x, y)) return;
  // The radius is measured along the x axis.
  const double r = radius * area_.width() / 100.0;
  painter_.save();
  painter_.setBrush(fill_);
  QPen pen = painter_.pen();
  // The line style may be dashed; outlines stay solid but keep the current width.
  pen.setStyle(Qt::SolidLine);
  painter_.setPen(pen);
  painter_.drawEllipse(Device(x, y), r, r);
  painter_.restore();
}

void PainterChartSurface::DrawText(double x, double y, const std::string& text) {
  if (!Finite(x, y) || text.empty()) return;
  const QFontMetricsF metrics(painter_.font(), painter_.device());
  const QPointF corner = Device(x, y);
  painter_.save();
  painter_.setPen(foreground_);
  // The given point is the text's top left corner, but drawText expects the baseline, hence the
  // ascent.
  painter_.drawText(QPointF(corner.x(), corner.y() + metrics.ascent()),
                    QString::fromStdString(text));
  painter_.restore();
}

}  // namespace qbx::spreadsheet::ui
