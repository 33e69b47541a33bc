/*
 * Paints small pictures with vector shapes, chosen by a text key. ApptPicture sets up a
 * transparent pixmap and a painter whose scale maps a 32 by 32 design grid onto the requested
 * size, then runs the branch for the key. Shapes painted later cover earlier ones, so the order of
 * the calls in a branch matters. The two bin pictures share Trash, which relies on the caller's
 * pen and scale.
 */
#include "organizer/ui/appt_pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace qbx::organizer {

namespace {

void Trash(QPainter& p, bool open) {
  p.setBrush(QColor(0x90, 0x90, 0x90));
  p.drawRect(QRectF(9, 12, 14, 17));
  for (int x : {13, 16, 19}) p.drawLine(QPointF(x, 15), QPointF(x, 26));
  if (open) {
    // Moves the origin to the lid's left end and turns around it; the negative angle is
    // counter-clockwise, so the right end rises. The save and restore pair keeps this turn from
    // leaking into later drawing.
    p.save();
    p.translate(8, 10);
    p.rotate(-35);
    p.drawRect(QRectF(0, -3, 16, 3));
    p.restore();
  } else {
    p.drawRect(QRectF(7, 8, 18, 3));
    p.drawRect(QRectF(13, 5, 6, 3));
  }
}

}  // namespace

QPixmap ApptPicture(const QString& key, int size) {
  QPixmap pixmap(size, size);
  // A new pixmap has undefined contents, so it must be cleared before painting.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // At size 64 the factor is 2, so a shape at (5, 6) lands at (10, 12) and the 1.2 pen becomes 2.4
  // pixels wide.
  p.scale(size / 32.0, size / 32.0);
  p.setPen(QPen(Qt::black, 1.2));
  if (key == "Phone") {
    p.setBrush(QColor(0x20, 0x20, 0x20));
    p.drawRoundedRect(QRectF(5, 6, 22, 6), 3, 3);
    p.setBrush(QColor(0xC0, 0x20, 0x20));
    p.drawRoundedRect(QRectF(7, 13, 18, 13), 2, 2);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 19.5), 4, 4);
  } else if (key == "Travel") {
    p.setBrush(QColor(0x20, 0x60, 0xC0));
    QPainterPath plane;
    plane.moveTo(16, 3);
    plane.lineTo(18, 12);
    plane.lineTo(29, 18);
    plane.lineTo(18, 17);
    plane.lineTo(17, 25);
    plane.lineTo(21, 28);
    plane.lineTo(11, 28);
    plane.lineTo(15, 25);
    plane.lineTo(14, 17);
    plane.lineTo(3, 18);
    plane.lineTo(14, 12);
    plane.closeSubpath();
    p.drawPath(plane);
  } else if (key == "Meeting") {
    p.setBrush(QColor(0x30, 0x90, 0x30));
    for (double x : {9.0, 23.0}) {
      p.drawEllipse(QPointF(x, 10), 3.5, 3.5);
      p.drawRoundedRect(QRectF(x - 5, 15, 10, 10), 3, 3);
    }
    p.setBrush(QColor(0x90, 0x60, 0x20));
    p.drawRect(QRectF(4, 22, 24, 4));
  } else if (key == "Lunch") {
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 17), 10, 10);
    p.drawEllipse(QPointF(16, 17), 6, 6);
    p.drawLine(QPointF(3, 6), QPointF(3, 28));
    p.drawLine(QPointF(29, 6), QPointF(29, 28));
  } else if (key == "Calendar") {
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 6, 24, 22));
    p.setBrush(QColor(0xC0, 0x20, 0x20));
    p.drawRect(QRectF(4, 6, 24, 6));
    p.setBrush(Qt::black);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) p.drawRect(QRectF(7 + c * 5.5, 15 + r * 4.5, 2, 2));
  } else if (key == "Print") {
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 3, 14, 10));
    p.setBrush(QColor(0x80, 0x80, 0x80));
    p.drawRect(QRectF(4, 12, 24, 10));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 19, 14, 10));
  } else if (key == "Exit") {
    p.setBrush(QColor(0x90, 0x60, 0x20));
    p.drawRect(QRectF(8, 4, 16, 25));
    p.setBrush(Qt::yellow);
    p.drawEllipse(QPointF(20, 17), 1.5, 1.5);
  } else if (key == "TrashOpened") {
    Trash(p, true);
  } else {
    // Any key not matched above, a misspelt one included, ends here without an error.
    Trash(p, false);
  }
  return pixmap;
}

}  // namespace qbx::organizer
