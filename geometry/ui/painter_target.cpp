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
  if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32) {
    bits_ = image.bits();
    bytesPerLine_ = image.bytesPerLine();
    width_ = image.width();
    height_ = image.height();
  }
}

// A solid one-pixel line set straight into the image (Bresenham), the
// pixels outside the image skipped.
void PainterTarget::SetPixels(const QLine& line, QRgb rgb) {
  int x0 = line.x1(), y0 = line.y1();
  const int x1 = line.x2(), y1 = line.y2();
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    if (static_cast<unsigned>(x0) < static_cast<unsigned>(width_) &&
        static_cast<unsigned>(y0) < static_cast<unsigned>(height_)) {
      reinterpret_cast<QRgb*>(bits_ + y0 * bytesPerLine_)[x0] = rgb;
    }
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

PainterTarget::~PainterTarget() { Flush(); }

void PainterTarget::Flush() {
  if (batch_.empty()) return;
  if (style_ == LineStyle::Solid && bits_ != nullptr) {
    const shell::Rgb c = shell::PaletteColor(color_);
    const QRgb rgb = qRgb(c.red, c.green, c.blue);
    for (const QLine& l : batch_) SetPixels(l, rgb);
    batch_.clear();
    return;
  }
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
  const QPoint a(static_cast<int>(std::lround(scale_.DeviceX(x1))),
                 static_cast<int>(std::lround(scale_.DeviceY(y1))));
  const QPoint b(static_cast<int>(std::lround(scale_.DeviceX(x2))),
                 static_cast<int>(std::lround(scale_.DeviceY(y2))));
  // A stroke that goes on from the last one and stays within a pixel of
  // where that one started only moves its end: chords far below a pixel
  // cost nothing to paint and look the same.
  if (!batch_.empty() && batch_.back().p2() == a) {
    QLine& last = batch_.back();
    if (b == a) return;
    const QPoint d = b - last.p1();
    if (std::abs(d.x()) <= 1 && std::abs(d.y()) <= 1) {
      last.setP2(b);
      return;
    }
  }
  batch_.emplace_back(a, b);  // a line of one pixel sets that pixel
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
