#pragma once
// Drawing the viewer's display list with Qt: onto the viewer's picture (a
// cached image) and onto a printer page. Every segment is clipped by the
// library's Clipper, with the rectangle set by the library's SetClipBounds.
#include <QColor>
#include <QImage>
#include <QPen>

#include <functional>
#include <vector>

#include "ncpost/core/toolpath_view.h"

class QLine;
class QPainter;

namespace qbx::ncpost {

// The library's SetClipBounds and Clipper, through the main program's
// binding (resolved at their first call).
ClipFunctions LibraryClipping();

// Lines to a painter: feed moves, arcs and drill marks with a solid pen,
// rapids and drill moves with a dashed one, width pixels wide, in color; the
// dashes dash pixels long with gaps half as long (0: the painter's own dash
// pattern). The painter must be active when the first lines arrive.
class PainterLineSink : public LineSink {
 public:
  PainterLineSink(QPainter& painter, const QColor& color, int width, int dash = 0);
  void Lines(LineStyle style, const DeviceLine* lines, std::size_t count) override;

 protected:
  void Paint(LineStyle style, const QLine* lines, int count);

 private:
  QPainter& painter_;
  QPen solid_, dashed_;
  bool dashedPen_ = false;
  bool penSet_ = false;
  std::vector<QLine> buffer_;
};

// Lines to an image of format RGB32 with a pen one pixel wide. A line
// between two neighbouring pixels (or one pixel) is set straight into the
// image, the same two pixels the painter would set; every other line goes to
// the painter.
class ImageLineSink : public PainterLineSink {
 public:
  ImageLineSink(QImage& image, QPainter& painter, const QColor& color);
  void Lines(LineStyle style, const DeviceLine* lines, std::size_t count) override;

 private:
  uchar* bits_;
  qsizetype bytesPerLine_;
  int width_, height_;
  QRgb rgb_;
  std::vector<QLine> rest_;
};

// Draws the list through viewport onto image (made white first, at the
// viewport's device size) in color. poll and threads as for DrawToolpath.
DrawResult RenderToolpath(QImage& image, const ToolpathDisplayList& list, const Viewport& viewport,
                          const QColor& color, const std::function<bool()>& poll = {},
                          unsigned threads = 1);

// Threads for drawing on the screen: the processor's, at most 8.
unsigned DrawingThreads();

}  // namespace qbx::ncpost
