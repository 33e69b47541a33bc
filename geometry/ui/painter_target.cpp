#include "geometry/ui/painter_target.h"

#include <QFont>
#include <QFontMetricsF>

#include <cmath>

#include "shell/core/palette.h"

namespace qbx::geometry {

QPen PalettePen(int color, LineStyle style) {
  const shell::Rgb rgb = shell::PaletteColor(color);
  QPen pen(QColor(rgb.red, rgb.green, rgb.blue));
  pen.setWidth(0);  // cosmetic: one pixel at any scale
  switch (style) {
    case LineStyle::Solid: pen.setStyle(Qt::SolidLine); break;
    case LineStyle::Dashed: pen.setStyle(Qt::DashLine); break;
    case LineStyle::DashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
  }
  return pen;
}

PainterTarget::PainterTarget(QImage& image, const PictureScale& scale)
    : painter_(&image), scale_(scale) {
  painter_.setRenderHint(QPainter::Antialiasing, false);
  batch_.reserve(4096);
}

PainterTarget::~PainterTarget() { Flush(); }

void PainterTarget::Flush() {
  if (batch_.empty()) return;
  painter_.setPen(PalettePen(color_, style_));
  painter_.drawLines(batch_.data(), static_cast<int>(batch_.size()));
  batch_.clear();
}

void PainterTarget::SetColor(int color) {
  if (color == color_) return;
  Flush();
  color_ = color;
}

void PainterTarget::SetLineStyle(LineStyle style) {
  if (style == style_) return;
  Flush();
  style_ = style;
}

void PainterTarget::Line(float x1, float y1, float x2, float y2) {
  const QPointF a(scale_.DeviceX(x1), scale_.DeviceY(y1));
  const QPointF b(scale_.DeviceX(x2), scale_.DeviceY(y2));
  if (a == b) {
    // A stroke of no length still sets its pixel.
    batch_.emplace_back(a, a + QPointF(0.01, 0));
    return;
  }
  batch_.emplace_back(a, b);
}

void PainterTarget::MoveTo(float, float) {}

void PainterTarget::Text(float x, float y, float height, const std::string& font,
                         const std::string& text) {
  const double pixels = height * scale_.PixelsPerUnit();
  // Below a pixel, or larger than the picture many times over: the mark only.
  if (!(pixels >= 1.0) || pixels > 100.0 * std::max(scale_.deviceWidth, scale_.deviceHeight)) {
    return;
  }
  Flush();
  QFont f(font.empty() ? QStringLiteral("Sans Serif") : QString::fromStdString(font));
  f.setPixelSize(72);
  const double lineAt72 = QFontMetricsF(f).height();
  if (!(lineAt72 > 0)) return;
  const int size = std::max(1, static_cast<int>(std::lround(72.0 / lineAt72 * pixels)));
  f.setPixelSize(size);
  const QFontMetricsF metrics(f);
  painter_.setFont(f);
  painter_.setPen(PalettePen(color_, LineStyle::Solid));
  // The line height is the text height; its top stands 0.8 of it above the anchor.
  const QPointF topLeft(scale_.DeviceX(x), scale_.DeviceY(y + 0.8 * height));
  painter_.drawText(topLeft + QPointF(0, metrics.ascent()), QString::fromStdString(text));
}

}  // namespace qbx::geometry
