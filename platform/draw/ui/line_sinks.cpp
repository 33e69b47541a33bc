#include "platform/draw/ui/line_sinks.h"

#include <QLine>
#include <QPainter>

#include <cstdlib>

namespace qbx::draw {

PainterLineSink::PainterLineSink(QPainter& painter, const QColor& color, int width, int dash)
    : painter_(painter), width_(width), dash_(dash) {
  MakePens(color);
}

void PainterLineSink::MakePens(const QColor& color) {
  solid_ = QPen(color, width_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
  solid_.setCosmetic(true);
  dashed_ = solid_;
  if (dash_ > 0) {
    // The pattern is given in pen widths.
    const qreal on = static_cast<qreal>(dash_) / width_;
    dashed_.setDashPattern({on, on / 2});
  } else {
    dashed_.setStyle(Qt::DashLine);
  }
  dashDotDot_ = solid_;
  dashDotDot_.setStyle(Qt::DashDotDotLine);
}

void PainterLineSink::SetColor(const QColor& color) {
  if (color == solid_.color()) return;
  MakePens(color);
  penSet_ = false;
}

void PainterLineSink::Paint(LineStyle style, const QLine* lines, int count) {
  if (style == LineStyle::kMark) style = LineStyle::kSolid;
  if (!penSet_ || style != penStyle_) {
    if (!penSet_) painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setPen(style == LineStyle::kDashed       ? dashed_
                    : style == LineStyle::kDashDotDot ? dashDotDot_
                                                      : solid_);
    penStyle_ = style;
    penSet_ = true;
  }
  painter_.drawLines(lines, count);
}

void PainterLineSink::Lines(LineStyle style, const DeviceLine* lines, std::size_t count) {
  buffer_.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    buffer_[i] = QLine(lines[i].x1, lines[i].y1, lines[i].x2, lines[i].y2);
  }
  Paint(style, buffer_.data(), static_cast<int>(count));
}

ImageLineSink::ImageLineSink(QImage& image, QPainter& painter, const QColor& color)
    : PainterLineSink(painter, color, 1),
      bits_(image.bits()),
      bytesPerLine_(image.bytesPerLine()),
      width_(image.width()),
      height_(image.height()),
      rgb_(color.rgb() | 0xFF000000u) {}

void ImageLineSink::SetColor(const QColor& color) {
  PainterLineSink::SetColor(color);
  rgb_ = color.rgb() | 0xFF000000u;
}

void ImageLineSink::Lines(LineStyle style, const DeviceLine* lines, std::size_t count) {
  rest_.clear();
  const auto inside = [this](int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < width_ && y < height_;
  };
  for (std::size_t i = 0; i < count; ++i) {
    const DeviceLine& l = lines[i];
    if (style != LineStyle::kMark && std::abs(l.x2 - l.x1) <= 1 && std::abs(l.y2 - l.y1) <= 1 &&
        inside(l.x1, l.y1) && inside(l.x2, l.y2)) {
      reinterpret_cast<QRgb*>(bits_ + l.y1 * bytesPerLine_)[l.x1] = rgb_;
      reinterpret_cast<QRgb*>(bits_ + l.y2 * bytesPerLine_)[l.x2] = rgb_;
    } else {
      rest_.emplace_back(l.x1, l.y1, l.x2, l.y2);
    }
  }
  if (!rest_.empty()) Paint(style, rest_.data(), static_cast<int>(rest_.size()));
}

}  // namespace qbx::draw
