/*
 * Turns batches of device lines into Qt drawing. Both Lines methods end in Paint, which sets one
 * of three prepared pens and makes a single drawLines call. The image variant first writes what it
 * can straight into the pixel memory and gathers the others in rest_ for the painter. Within one
 * batch the direct lines therefore land before the painted ones, whatever their order in the
 * input.
 */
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
  // Set before the pens below are copied from this one, so they too keep their width in device
  // pixels under a scaled painter.
  solid_.setCosmetic(true);
  dashed_ = solid_;
  if (dash_ > 0) {
    // The pattern is given in pen widths.
    const qreal on = static_cast<qreal>(dash_) / width_;
    // With dash_ 6 and width_ 2, on is 3: a pattern of 3 and 1.5 pen widths, nominally 6 pixels on
    // and 3 off.
    dashed_.setDashPattern({on, on / 2});
  } else {
    dashed_.setStyle(Qt::DashLine);
  }
  dashDotDot_ = solid_;
  dashDotDot_.setStyle(Qt::DashDotDotLine);
}

void PainterLineSink::SetColor(const QColor& color) {
  if (color != solid_.color()) MakePens(color);
}

// The pen is set for every batch: whoever shares the painter (a text, a
// label) may have changed it in between.
void PainterLineSink::Paint(LineStyle style, const QLine* lines, int count) {
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setPen(style == LineStyle::kDashed       ? dashed_
                  : style == LineStyle::kDashDotDot ? dashDotDot_
                                                    : solid_);
  painter_.drawLines(lines, count);
}

void PainterLineSink::Lines(LineStyle style, const DeviceLine* lines, std::size_t count) {
  buffer_.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    buffer_[i] = QLine(lines[i].x1, lines[i].y1, lines[i].x2, lines[i].y2);
  }
  Paint(style, buffer_.data(), static_cast<int>(count));
}

// bits() detaches a shared image, so the writes reach this image alone. The pointer is kept, so
// the image must outlive the sink and keep its buffer.
ImageLineSink::ImageLineSink(QImage& image, QPainter& painter, const QColor& color,
                             Direct direct)
    : PainterLineSink(painter, color, 1),
      bits_(image.bits()),
      bytesPerLine_(image.bytesPerLine()),
      width_(image.width()),
      height_(image.height()),
      rgb_(color.rgb() | 0xFF000000u),
      direct_(direct) {}

void ImageLineSink::SetColor(const QColor& color) {
  PainterLineSink::SetColor(color);
  rgb_ = color.rgb() | 0xFF000000u;
}

void ImageLineSink::SetLine(const DeviceLine& line) {
  // Bresenham; both ends lie in the image, so every pixel between does.
  int32_t x = line.x1, y = line.y1;
  const int32_t x2 = line.x2, y2 = line.y2;
  const int32_t dx = std::abs(x2 - x), sx = x < x2 ? 1 : -1;
  const int32_t dy = -std::abs(y2 - y), sy = y < y2 ? 1 : -1;
  // From (0,0) to (3,1), dx is 3, dy is -1 and err starts at 2; the pixels set are (0,0), (1,0),
  // (2,1) and (3,1).
  int32_t err = dx + dy;
  for (;;) {
    SetPixel(x, y);
    if (x == x2 && y == y2) break;
    // Taken once, because both tests must see the error from before either step; when both hold,
    // the step is diagonal.
    const int32_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

void ImageLineSink::Lines(LineStyle style, const DeviceLine* lines, std::size_t count) {
  rest_.clear();
  const bool allDirect = direct_ == Direct::kAllSolid && style == LineStyle::kSolid;
  for (std::size_t i = 0; i < count; ++i) {
    const DeviceLine& l = lines[i];
    const bool inside = Inside(l.x1, l.y1) && Inside(l.x2, l.y2);
    // The differences are computed only for ends inside the image, so far-off coordinates cannot
    // overflow them. Short dashed lines pass here too.
    if (inside && style != LineStyle::kMark && std::abs(l.x2 - l.x1) <= 1 &&
        std::abs(l.y2 - l.y1) <= 1) {
      SetPixel(l.x1, l.y1);
      SetPixel(l.x2, l.y2);
    } else if (inside && allDirect) {
      SetLine(l);
    } else {
      rest_.emplace_back(l.x1, l.y1, l.x2, l.y2);
    }
  }
  // A batch set wholly into the image leaves the painter and its pen untouched.
  if (!rest_.empty()) Paint(style, rest_.data(), static_cast<int>(rest_.size()));
}

}  // namespace qbx::draw
