#pragma once
// Line sinks that paint with Qt: onto any painter (a printer page), and
// onto an image whose short lines are set pixel by pixel.
#include <QColor>
#include <QImage>
#include <QPen>

#include <cstdint>
#include <vector>

#include "platform/draw/core/line_sink.h"

class QLine;
class QPainter;

namespace qbx::draw {

// Lines to a painter in color, width pixels wide (a cosmetic pen); dashed
// lines dash pixels long with gaps half as long (0: the painter's own dash
// pattern), dash-dot-dot lines in the painter's own pattern, marks solid.
// The painter must be active when the first lines arrive; it may be used
// for other things between two batches.
class PainterLineSink : public LineSink {
 public:
  PainterLineSink(QPainter& painter, const QColor& color, int width, int dash = 0);
  void Lines(LineStyle style, const DeviceLine* lines, std::size_t count) override;
  // The colour of the lines that follow.
  virtual void SetColor(const QColor& color);

 protected:
  void Paint(LineStyle style, const QLine* lines, int count);

 private:
  void MakePens(const QColor& color);

  QPainter& painter_;
  int width_;
  int dash_;
  QPen solid_, dashed_, dashDotDot_;
  std::vector<QLine> buffer_;
};

// Lines to an image of format RGB32 (or ARGB32) with a pen one pixel wide.
// Some lines are set straight into the image, the others go to the painter:
// - kNeighbours: a line between two neighbouring pixels (or one pixel), the
//   same two pixels the painter would set;
// - kAllSolid: besides those, every solid line that lies in the image, from
//   end to end with both ends set (where a line passes midway between two
//   pixels the choice may differ from the painter's); far faster for many
//   long lines.
// Marks always go to the painter.
class ImageLineSink : public PainterLineSink {
 public:
  enum class Direct { kNeighbours, kAllSolid };

  ImageLineSink(QImage& image, QPainter& painter, const QColor& color,
                Direct direct = Direct::kNeighbours);
  void Lines(LineStyle style, const DeviceLine* lines, std::size_t count) override;
  void SetColor(const QColor& color) override;

 private:
  void SetPixel(int32_t x, int32_t y) {
    reinterpret_cast<QRgb*>(bits_ + y * bytesPerLine_)[x] = rgb_;
  }
  bool Inside(int32_t x, int32_t y) const {
    return static_cast<uint32_t>(x) < static_cast<uint32_t>(width_) &&
           static_cast<uint32_t>(y) < static_cast<uint32_t>(height_);
  }
  // A solid line pixel by pixel; both ends lie in the image.
  void SetLine(const DeviceLine& line);

  uchar* bits_;
  qsizetype bytesPerLine_;
  int width_, height_;
  QRgb rgb_;
  Direct direct_;
  std::vector<QLine> rest_;
};

}  // namespace qbx::draw
