/*
 * Fits a world window onto a printed page, giving FitView the printable area's shape in twips and
 * the printer's size in pixels.
 */
#include "platform/draw/ui/page_viewport.h"

#include <QPageLayout>
#include <QPrinter>

#include <cmath>

namespace qbx::draw {

std::optional<Viewport> PageViewport(const QPrinter& printer, const ViewWindow& window) {
  const QRectF inches = printer.pageLayout().paintRect(QPageLayout::Inch);
  // An inch has 1440 twips: 7.5 inches give 10800.
  const double widthTwips = std::round(inches.width() * 1440.0);
  const double heightTwips = std::round(inches.height() * 1440.0);
  if (!(widthTwips > 0) || !(heightTwips > 0)) return std::nullopt;
  return FitView(window, widthTwips / heightTwips, printer.width(), printer.height());
}

}  // namespace qbx::draw
