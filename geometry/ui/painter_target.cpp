#include "geometry/ui/painter_target.h"

#include <QFont>
#include <QFontMetricsF>

#include <cmath>
#include <cstdlib>

#include "shell/core/palette.h"

namespace qbx::geometry {

namespace {
// The palette's light grey, which imported entities of layer "0" get, is
// hardly seen on the white picture: it is drawn in black. The entity keeps
// its colour number.
constexpr int kLightGrey = 7;
}  // namespace

QColor PaletteQColor(int color) {
  if (color == kLightGrey) return QColor(Qt::black);
  const shell::Rgb rgb = shell::PaletteColor(color);
  return QColor(rgb.red, rgb.green, rgb.blue);
}

QPen PalettePen(int color, LineStyle style) {
  QPen pen(PaletteQColor(color));
  pen.setWidth(0);  // cosmetic: one pixel at any scale
  switch (style) {
    case LineStyle::Solid: pen.setStyle(Qt::SolidLine); break;
    case LineStyle::Dashed: pen.setStyle(Qt::DashLine); break;
    case LineStyle::DashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
  }
  return pen;
}

namespace {

// Lines gathered before they are painted.
constexpr std::size_t kBatchLines = 4096;

draw::LineStyle SinkStyle(LineStyle style) {
  switch (style) {
    case LineStyle::Dashed: return draw::LineStyle::kDashed;
    case LineStyle::DashDotDot: return draw::LineStyle::kDashDotDot;
    case LineStyle::Solid: break;
  }
  return draw::LineStyle::kSolid;
}

}  // namespace

PainterTarget::PainterTarget(QImage& image, const PictureScale& scale) : scale_(scale) {
  // The sink takes the image's bits before the painter starts on it.
  const QColor first = PaletteQColor(color_);
  if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32) {
    sink_ = std::make_unique<draw::ImageLineSink>(image, painter_, first,
                                                  draw::ImageLineSink::Direct::kAllSolid);
  } else {
    sink_ = std::make_unique<draw::PainterLineSink>(painter_, first, 1);
  }
  painter_.begin(&image);
  painter_.setRenderHint(QPainter::Antialiasing, false);
  batch_.reserve(4096);
}

PainterTarget::~PainterTarget() { Flush(); }

void PainterTarget::Flush() {
  if (batch_.empty()) return;
  sink_->SetColor(PaletteQColor(color_));
  sink_->Lines(SinkStyle(style_), batch_.data(), batch_.size());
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
  const draw::DeviceLine line{static_cast<int32_t>(std::lround(scale_.DeviceX(x1))),
                              static_cast<int32_t>(std::lround(scale_.DeviceY(y1))),
                              static_cast<int32_t>(std::lround(scale_.DeviceX(x2))),
                              static_cast<int32_t>(std::lround(scale_.DeviceY(y2)))};
  // A stroke that goes on from the last one and stays within a pixel of
  // where that one started only moves its end: chords far below a pixel
  // cost nothing to paint and look the same.
  if (!batch_.empty() && batch_.back().x2 == line.x1 && batch_.back().y2 == line.y1) {
    draw::DeviceLine& last = batch_.back();
    if (line.x2 == line.x1 && line.y2 == line.y1) return;
    if (std::abs(line.x2 - last.x1) <= 1 && std::abs(line.y2 - last.y1) <= 1) {
      last.x2 = line.x2;
      last.y2 = line.y2;
      return;
    }
  }
  batch_.push_back(line);  // a line of one pixel sets that pixel
  if (batch_.size() >= kBatchLines) Flush();
}

void PainterTarget::MoveTo(float, float) {}

void PainterTarget::Text(float x, float y, float height, const std::string& font,
                         const std::string& text) {
  const double pixels = height * scale_.ScaleX();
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
