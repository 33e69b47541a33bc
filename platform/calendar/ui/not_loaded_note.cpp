/*
 * Measures a wrapped message inside an area, then paints a slightly larger pale box and the text
 * on it, readable over earlier drawing.
 */
#include "platform/calendar/ui/not_loaded_note.h"

#include <QPainter>

namespace qbx::calendar {

void PaintNotLoaded(QPainter& p, const QRect& area, const QString& text) {
  const int flags = Qt::AlignCenter | Qt::TextWordWrap;
  const QRect box = p.fontMetrics().boundingRect(area.adjusted(8, 0, -8, 0), flags, text);
  p.fillRect(box.adjusted(-4, -4, 4, 4), QColor(0xFF, 0xF0, 0xC0));
  p.setPen(Qt::darkRed);
  p.drawText(box, flags, text);
}

}  // namespace qbx::calendar
