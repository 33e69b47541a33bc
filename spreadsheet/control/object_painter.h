#pragma once
// Draws the drawing objects of a sheet: shapes with their line and fill, the
// line chart of its cells, buttons, check boxes and drop-down lists.
#include <QRectF>

#include "spreadsheet/core/book.h"
#include "spreadsheet/core/drawing_object.h"

class QPainter;

namespace qbx::spreadsheet::control {

// rect: the object's place in device units; unit: device units per twip.
void PaintObject(QPainter& p, const Book& book, int sheetIndex, const DrawingObject& o, const QRectF& rect, double unit);

}  // namespace qbx::spreadsheet::control
