#include "ncpost/ui/ncview_render.h"

#include <QPainter>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "shell/core/library_binding.h"

namespace qbx::ncpost {

ClipFunctions LibraryClipping() {
  return ClipFunctions{&shell::lib::SetClipBounds, &shell::lib::Clipper};
}

unsigned DrawingThreads() {
  const unsigned n = std::thread::hardware_concurrency();
  return std::clamp(n, 1u, 8u);
}

namespace {

// One thread's picture: white, then its lines in color.
class Canvas {
 public:
  Canvas(QImage& image, const QColor& color) : sink_(image, painter_, color) {
    painter_.begin(&image);
    // Clipped to the picture itself, which changes no pixel; lines are then
    // set straight into the picture rather than pixel by pixel through the
    // painter's general fill.
    painter_.setClipRect(image.rect());
  }
  ~Canvas() { painter_.end(); }
  LineSink& Sink() { return sink_; }

 private:
  QPainter painter_;
  ImageLineSink sink_;  // takes the image's bits before the painter starts on it
};

// Adds the lines of part (white, with lines in the same colour) to image:
// every line pixel holds that colour and every other pixel white, so a pixel
// of the two together is their bitwise and.
void AddLines(QImage& image, const QImage& part) {
  const int width = image.width();
  for (int y = 0; y < image.height(); ++y) {
    auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
    const auto* from = reinterpret_cast<const QRgb*>(part.constScanLine(y));
    for (int x = 0; x < width; ++x) to[x] &= from[x];
  }
}

}  // namespace

DrawResult RenderToolpath(QImage& image, const ToolpathDisplayList& list, const Viewport& viewport,
                          const QColor& color, const std::function<bool()>& poll,
                          unsigned threads) {
  const QSize size(viewport.deviceWidth, viewport.deviceHeight);
  if (image.size() != size || image.format() != QImage::Format_RGB32) {
    image = QImage(size, QImage::Format_RGB32);
  }
  image.fill(Qt::white);
  if (list.MoveCount() < kParallelDrawingMinimum) threads = 1;
  // Each thread draws onto a picture of its own (a painter serves one
  // thread); the pictures are put together at the end.
  std::vector<QImage> parts;
  for (unsigned t = 1; t < threads; ++t) {
    parts.emplace_back(size, QImage::Format_RGB32);
    parts.back().fill(Qt::white);
  }
  DrawResult result;
  {
    std::vector<std::unique_ptr<Canvas>> canvases;
    std::vector<LineSink*> sinks;
    canvases.push_back(std::make_unique<Canvas>(image, color));
    for (QImage& part : parts) canvases.push_back(std::make_unique<Canvas>(part, color));
    for (const auto& canvas : canvases) sinks.push_back(&canvas->Sink());
    result = DrawToolpath(list, viewport, LibraryClipping(), sinks, poll);
  }
  for (const QImage& part : parts) AddLines(image, part);
  return result;
}

}  // namespace qbx::ncpost
