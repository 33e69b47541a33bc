#pragma once
// The chart surface over a QPainter: chart coordinates (x 0 to 100, y 100 to
// -100) stretched over an area of the device, the client area of the window
// or the printable area of the page.
#include <QColor>
#include <QPainter>
#include <QRectF>

#include "spreadsheet/core/spc_drawing.h"

namespace qbx::spreadsheet::ui {

class PainterChartSurface : public spreadsheet::spc::ChartSurface {
 public:
  // penUnit: device pixels for a pen width of 1 (1 on the screen, more on a
  // printer so that lines stay visible at its resolution).
  PainterChartSurface(QPainter& painter, const QRectF& area, QColor foreground, QColor fill,
                      double penUnit = 1.0);

  void SetLineStyle(spreadsheet::spc::LineStyle style) override;
  void SetPenWidth(int width) override;
  double TextHeight(const std::string& text) const override;

  // Device point of a chart point.
  QPointF Device(double x, double y) const;

 protected:
  void DrawLine(double x1, double y1, double x2, double y2) override;
  void DrawCircle(double x, double y, double radius) override;
  void DrawText(double x, double y, const std::string& text) override;

 private:
  void ApplyPen();

  QPainter& painter_;
  QRectF area_;
  QColor foreground_;
  QColor fill_;
  double penUnit_;
  Qt::PenStyle style_ = Qt::SolidLine;
  int width_ = 1;
};

}  // namespace qbx::spreadsheet::ui
