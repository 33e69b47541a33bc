/*
 * Turns calls given in world units into device positions by one offset and one factor per axis,
 * which DeviceX and DeviceY apply. Scale, colour, line style and font are kept as state between
 * calls, so a caller sets them before it draws or measures. The printer and painter are held by
 * reference and must outlive the object.
 */
#pragma once
// The printer page as a PrintDevice: world strokes and texts mapped onto the
// printable area of a QPrinter through one painter.
#include <QColor>
#include <QFont>
#include <QFontMetricsF>

#include "geometry/core/print_job.h"

class QPainter;
class QPrinter;

namespace qbx::geometry {

class QtPrintDevice : public PrintDevice {
 public:
  QtPrintDevice(QPrinter& printer, QPainter& painter);

  float ScaleWidth() const override { return static_cast<float>(width_); }
  void SetColor(int color) override;
  void SetLineStyle(LineStyle style) override;
  void Line(float x1, float y1, float x2, float y2) override;
  // Does nothing, since Line is given both of its end points.
  void MoveTo(float, float) override {}

  long PageWidthTwips() const override { return widthTwips_; }
  long PageHeightTwips() const override { return heightTwips_; }
  void SetScale(double left, double top, double width, double height) override;
  void ResetScale() override;
  bool NewPage() override;
  bool SetFont(const std::string& name, double points) override;
  double TextHeight(const std::string& text) const override;
  double TextWidth(const std::string& text) const override;
  void PrintText(double x, double y, const std::string& text) override;

 private:
  void ApplyPen();
  // Subtracts the origin before scaling: with left_ 2 and sx_ 100, x 3.5 gives 150.
  double DeviceX(double x) const { return (x - left_) * sx_; }
  double DeviceY(double y) const { return (y - top_) * sy_; }

  QPrinter& printer_;
  QPainter& painter_;
  double deviceWidth_ = 1, deviceHeight_ = 1;
  long widthTwips_ = 1, heightTwips_ = 1;
  double left_ = 0, top_ = 0, width_ = 1, sx_ = 1, sy_ = 1;
  QColor color_;
  LineStyle style_ = LineStyle::Solid;
  int penWidth_ = 1;
  double dash_ = 4;
  QFont font_;
  QFontMetricsF metrics_;
};

}  // namespace qbx::geometry
