#include "ncpost/ui/ncview_render.h"

#include <QPainter>

#include <algorithm>
#include <thread>

#include "shell/core/library_binding.h"

namespace qbx::ncpost {

ClipFunctions LibraryClipping() {
  return ClipFunctions{&shell::lib::SetClipBounds, &shell::lib::Clipper};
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
