#pragma once
// The note a view paints in place of records it could not read, so that an
// unread day or list never looks like an empty one.
#include <QRect>
#include <QString>

class QPainter;

namespace qbx::calendar {

// Paints text centred in area on a pale box, in dark red.
void PaintNotLoaded(QPainter& p, const QRect& area, const QString& text);

}  // namespace qbx::calendar
