#include "ncpost/ui/ncview_render.h"

#include <QLine>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "core/library_binding.h"

namespace qbx::ncpost {

ClipFunctions LibraryClipping() {
  return ClipFunctions{&shell::lib::SetClipBounds, &shell::lib::Clipper};
}

PainterLineSink::PainterLineSink(QPainter& painter, const QColor& color, int width, int dash)
    : painter_(painter) {
  solid_ = QPen(color, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
  solid_.setCosmetic(true);
  dashed_ = solid_;
  if (dash > 0) {
    // The pattern is given in pen widths.
    const qreal on = static_cast<qreal>(dash) / width;
    dashed_.setDashPattern({on, on / 2});
  } else {
    dashed_.setStyle(Qt::DashLine);
  }
}

void PainterLineSink::Paint(LineStyle style, const QLine* lines, int count) {
  const bool dashed = style == LineStyle::kDashed;
  if (!penSet_ || dashed != dashedPen_) {
    if (!penSet_) painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setPen(dashed ? dashed_ : solid_);
    dashedPen_ = dashed;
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

unsigned DrawingThreads() {
  const unsigned n = std::thread::hardware_concurrency();
  return std::clamp(n, 1u, 8u);
}

DrawResult RenderToolpath(QImage& image, const ToolpathDisplayList& list, const Viewport& viewport,
                          const QColor& color, const std::function<bool()>& poll,
                          unsigned threads) {
  const QSize size(viewport.deviceWidth, viewport.deviceHeight);
  if (image.size() != size || image.format() != QImage::Format_RGB32) {
    image = QImage(size, QImage::Format_RGB32);
  }
  image.fill(Qt::white);
  // The sink takes the image's bits before the painter starts on it.
  QPainter painter;
  ImageLineSink sink(image, painter, color);
  painter.begin(&image);
  const DrawResult result =
      DrawToolpath(list, viewport, LibraryClipping(), sink, poll, threads);
  painter.end();
  return result;
}

}  // namespace qbx::ncpost
