#pragma once
// Drawing the viewer's display list with Qt: onto the viewer's picture (a
// cached image) and onto a printer page. Every segment is clipped by the
// library's Clipper, with the rectangle set by the library's SetClipBounds.
#include <QColor>
#include <QImage>

#include <functional>

#include "ncpost/core/toolpath_view.h"
#include "platform/draw/ui/line_sinks.h"

namespace qbx::ncpost {

// The library's SetClipBounds and Clipper, through the main program's
// binding (resolved at their first call).
ClipFunctions LibraryClipping();

// The painter and image sinks are the shared drawing's.
using draw::ImageLineSink;
using draw::PainterLineSink;

// Draws the list through viewport onto image (made white first, at the
// viewport's device size) in color, with that many threads for a long list
// (each drawing onto a picture of its own, put together at the end); poll as
// for DrawToolpath.
DrawResult RenderToolpath(QImage& image, const ToolpathDisplayList& list, const Viewport& viewport,
                          const QColor& color, const std::function<bool()>& poll = {},
                          unsigned threads = 1);

// Threads for drawing on the screen: the processor's, at most 8.
unsigned DrawingThreads();

}  // namespace qbx::ncpost
