#pragma once
// Line sinks that paint with Qt: onto any painter (a printer page), and
// onto an image whose short lines are set pixel by pixel.
#include <QColor>
#include <QImage>
#include <QPen>

#include <vector>

#include "platform/draw/core/line_sink.h"

class QLine;
class QPainter;

namespace qbx::draw {

// Lines to a painter in color, width pixels wide (a cosmetic pen); dashed
// lines dash pixels long with gaps half as long (0: the painter's own dash
// pattern), dash-dot-dot lines in the painter's own pattern. The painter
// must be active when the first lines arrive.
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
  LineStyle penStyle_ = LineStyle::kSolid;
  bool penSet_ = false;
  std::vector<QLine> buffer_;
};

// Lines to an image of format RGB32 (or ARGB32) with a pen one pixel wide.
// A line between two neighbouring pixels (or one pixel) is set straight into
// the image, the same two pixels the painter would set; every other line
// goes to the painter.
class ImageLineSink : public PainterLineSink {
 public:
  ImageLineSink(QImage& image, QPainter& painter, const QColor& color);
  void Lines(LineStyle style, const DeviceLine* lines, std::size_t count) override;
  void SetColor(const QColor& color) override;

 private:
  uchar* bits_;
  qsizetype bytesPerLine_;
  int width_, height_;
  QRgb rgb_;
  std::vector<QLine> rest_;
};

}  // namespace qbx::draw
