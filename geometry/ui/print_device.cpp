/*
 * Draws lines and text on a printer page, converting the caller's units to device pixels. Colour,
 * line style, font and scale are kept as state and apply to whatever is drawn next. The
 * constructor sets the pen, so the painter must already be active on the printer.
 */
#include "geometry/ui/print_device.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

#include "shell/core/palette.h"

namespace qbx::geometry {

namespace {
// Font sizes a printer is asked for, in points.
constexpr double kSmallestPoints = 0.5;
constexpr double kLargestPoints = 5000;

QString Latin1(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}
}  // namespace

QtPrintDevice::QtPrintDevice(QPrinter& printer, QPainter& painter)
    : printer_(printer), painter_(painter), metrics_(QFont()) {
  // Sizes are kept at 1 or more, so the scale factors never become zero. A printable width of 8
  // inches gives 8 * 1440 = 11520 twips.
  deviceWidth_ = std::max(1, printer.width());
  deviceHeight_ = std::max(1, printer.height());
  const QRectF inches = printer.pageLayout().paintRect(QPageLayout::Inch);
  widthTwips_ = std::max(1L, std::lround(inches.width() * 1440.0));
  heightTwips_ = std::max(1L, std::lround(inches.height() * 1440.0));
  // Lines about 1/150 inch wide, dashes 1/20 inch long.
  penWidth_ = std::max(1, static_cast<int>(std::lround(printer.resolution() / 150.0)));
  // Qt measures dash patterns in pen widths. At 600 dpi the pen is 4 pixels wide and dash_ is 30 /
  // 4 = 7.5, which is 30 pixels or 1/20 inch.
  dash_ = std::max(4.0, printer.resolution() / 20.0) / penWidth_;
  color_ = Qt::black;
  ApplyPen();
  ResetScale();
}

void QtPrintDevice::ApplyPen() {
  QPen pen(color_);
  pen.setWidth(penWidth_);
  // Qt's default square cap would lengthen each dash by a pen width and eat into the gaps.
  pen.setCapStyle(Qt::FlatCap);
  switch (style_) {
    case LineStyle::Solid: pen.setStyle(Qt::SolidLine); break;
    case LineStyle::Dashed: pen.setDashPattern({dash_, dash_ / 2}); break;
    case LineStyle::DashDotDot:
      pen.setDashPattern({dash_, dash_ / 3, 1, dash_ / 3, 1, dash_ / 3});
      break;
  }
  painter_.setPen(pen);
}

// Light grey stays grey here, unlike in PaletteQColor.
void QtPrintDevice::SetColor(int color) {
  const shell::Rgb rgb = shell::PaletteColor(color);
  color_ = QColor(rgb.red, rgb.green, rgb.blue);
  ApplyPen();
}

void QtPrintDevice::SetLineStyle(LineStyle style) {
  if (style == style_) return;
  style_ = style;
  ApplyPen();
}

void QtPrintDevice::Line(float x1, float y1, float x2, float y2) {
  painter_.drawLine(QPointF(DeviceX(x1), DeviceY(y1)), QPointF(DeviceX(x2), DeviceY(y2)));
}

// Width and height must not be zero. A negative height flips the y axis, which is why the text
// measurements use the absolute factors.
void QtPrintDevice::SetScale(double left, double top, double width, double height) {
  left_ = left;
  top_ = top;
  width_ = width;
  sx_ = deviceWidth_ / width;
  sy_ = deviceHeight_ / height;
}

void QtPrintDevice::ResetScale() {
  SetScale(0, 0, static_cast<double>(widthTwips_), static_cast<double>(heightTwips_));
}

bool QtPrintDevice::NewPage() { return printer_.newPage(); }

bool QtPrintDevice::SetFont(const std::string& name, double points) {
  // Written as a negated range so that NaN is refused too. On refusal the previous font and
  // metrics stay in force.
  if (!(points >= kSmallestPoints && points <= kLargestPoints)) return false;
  QFont font(Latin1(name));
  font.setPointSizeF(points);
  font_ = font;
  painter_.setFont(font_);
  // Measured against the printer, so the metrics are in its pixels and not the screen's.
  metrics_ = QFontMetricsF(font_, &printer_);
  return true;
}

double QtPrintDevice::TextHeight(const std::string&) const { return metrics_.height() / std::fabs(sy_); }

double QtPrintDevice::TextWidth(const std::string& text) const {
  return metrics_.horizontalAdvance(Latin1(text)) / std::fabs(sx_);
}

// The given y is the top of the line, but drawText expects the baseline, so the ascent is added in
// device pixels after the conversion.
void QtPrintDevice::PrintText(double x, double y, const std::string& text) {
  painter_.drawText(QPointF(DeviceX(x), DeviceY(y) + metrics_.ascent()), Latin1(text));
}

}  // namespace qbx::geometry
