/*
 * Paints one of three fixed illustrations, chosen once by the kind given to the constructor. Each
 * paint starts from a white panel and works out the main shapes as fractions of the current width
 * and height, so they stretch with the widget, while text offsets and margins stay in pixels. No
 * drawing state is kept between paints.
 */
#include "generators/ui/motion_picture.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qbx::generators {

MotionPicture::MotionPicture(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
  setObjectName(QStringLiteral("Picture1"));
  setMinimumSize(180, 180);
}

void MotionPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), Qt::white);
  const double w = width(), h = height();
  const QPointF c(w / 2, h / 2);
  QPen dashed(Qt::gray, 1, Qt::DashLine);
  switch (kind_) {
    case Kind::kEllipse: {
      // The tilted ellipse with its axes, the tilt angle from +X.
      p.setPen(dashed);
      p.drawLine(QPointF(8, c.y()), QPointF(w - 8, c.y()));
      p.translate(c);
      // Y runs downward in Qt, so a positive angle turns clockwise; -25 raises the right end of
      // the major axis.
      p.rotate(-25);
      p.setPen(QPen(Qt::black, 2));
      p.drawEllipse(QPointF(0, 0), w * 0.38, h * 0.2);
      p.setPen(QPen(Qt::blue, 1));
      p.drawLine(QPointF(-w * 0.38, 0), QPointF(w * 0.38, 0));
      p.drawLine(QPointF(0, -h * 0.2), QPointF(0, h * 0.2));
      p.drawText(QPointF(w * 0.1, -4), QStringLiteral("Major"));
      p.drawText(QPointF(4, -h * 0.1), QStringLiteral("Minor"));
      // The arc and its label are placed in widget coordinates, so the shift and rotation must be
      // undone first.
      p.resetTransform();
      p.setPen(QPen(Qt::red, 1));
      // drawArc counts in sixteenths of a degree, counter-clockwise from +X: 25 * 16 = 400 matches
      // the 25 degree tilt above. Change both together.
      p.drawArc(QRectF(c.x() - 30, c.y() - 30, 60, 60), 0, 25 * 16);
      p.drawText(QPointF(c.x() + 34, c.y() - 6), QStringLiteral("Tilt"));
      break;
    }
    case Kind::kThreadMill: {
      // The thread's profile and the helix of the cutter beside it.
      p.setPen(QPen(Qt::black, 2));
      QPainterPath teeth;
      const double x0 = w * 0.3, depth = w * 0.1, pitch = h / 8;
      teeth.moveTo(x0, 10);
      // A tooth is drawn only if it fits whole above the bottom margin. At height 180 the pitch is
      // 22.5, giving seven teeth that end at y = 167.5, inside the limit of 170.
      for (double y = 10; y + pitch <= h - 10; y += pitch) {
        teeth.lineTo(x0 + depth, y + pitch / 2);
        teeth.lineTo(x0, y + pitch);
      }
      p.drawPath(teeth);
      p.setPen(QPen(Qt::blue, 1));
      // Starting half a pitch down puts each turn level with a tooth's crest.
      for (double y = 10 + pitch / 2; y < h - 10; y += pitch) {
        p.drawEllipse(QPointF(w * 0.65, y), w * 0.22, pitch / 4);
      }
      p.setPen(dashed);
      p.drawLine(QPointF(w * 0.65, 4), QPointF(w * 0.65, h - 4));
      break;
    }
    case Kind::kThreadCycle: {
      // A turned part with the thread along Z and the tool's approach.
      p.setPen(QPen(Qt::black, 2));
      p.drawRect(QRectF(w * 0.1, h * 0.35, w * 0.75, h * 0.3));
      p.setPen(QPen(Qt::black, 1));
      // Teeth are a fixed 8 pixels wide, so a wider panel shows more of them instead of larger
      // ones.
      for (double x = w * 0.35; x < w * 0.85; x += 8) {
        p.drawLine(QPointF(x, h * 0.35), QPointF(x + 4, h * 0.31));
        p.drawLine(QPointF(x + 4, h * 0.31), QPointF(x + 8, h * 0.35));
      }
      p.setPen(dashed);
      p.drawLine(QPointF(4, c.y()), QPointF(w - 4, c.y()));
      p.setPen(QPen(Qt::red, 2));
      p.drawLine(QPointF(w * 0.9, h * 0.15), QPointF(w * 0.87, h * 0.28));
      p.drawText(QPointF(w * 0.05, h * 0.9), QStringLiteral("-Z-"));
      break;
    }
  }
}

}  // namespace qbx::generators
