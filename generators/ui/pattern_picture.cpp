#include "generators/ui/pattern_picture.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qbx::generators {

PatternPicture::PatternPicture(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
  setObjectName(QStringLiteral("Picture1"));
  setMinimumSize(200, 200);
}

void PatternPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), Qt::white);
  p.setPen(QPen(Qt::black, 1));
  if (kind_ == Kind::kBoltCircle) {
    PaintBoltCircle(p);
  } else {
    PaintLinear(p);
  }
}

namespace {

void Hole(QPainter& p, QPointF at, const QColor& colour) {
  p.setBrush(colour);
  p.drawEllipse(at, 5, 5);
  p.setBrush(Qt::NoBrush);
}

}  // namespace

// The centre with its X and Y, the diameter, the first hole at its angle from
// +X, counter-clockwise above and clockwise (measured clockwise) below.
void PatternPicture::PaintBoltCircle(QPainter& p) {
  const QPointF c(width() / 2.0, height() / 2.0);
  const double r = std::min(width(), height()) * 0.32;
  p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
  p.drawLine(QPointF(c.x() - r - 15, c.y()), QPointF(c.x() + r + 25, c.y()));
  p.drawLine(QPointF(c.x(), c.y() - r - 15), QPointF(c.x(), c.y() + r + 15));
  p.drawEllipse(c, r, r);
  p.setPen(Qt::black);
  p.drawText(QPointF(c.x() + r + 8, c.y() - 4), QStringLiteral("+X"));
  p.drawText(QPointF(c.x() + 4, c.y() + 14), QStringLiteral("Center X,Y"));
  const double first = 30 * M_PI / 180;
  const double step = 45 * M_PI / 180;
  // Counter-clockwise: first hole 30 degrees above +X (red), the next ones on.
  for (int i = 0; i < 3; ++i) {
    const double a = first + i * step;
    Hole(p, QPointF(c.x() + r * std::cos(a), c.y() - r * std::sin(a)), i == 0 ? Qt::red : Qt::black);
  }
  // Clockwise: the same first angle measured clockwise, below +X (blue).
  for (int i = 0; i < 2; ++i) {
    const double a = -(first + i * step);
    Hole(p, QPointF(c.x() + r * std::cos(a), c.y() - r * std::sin(a)),
         i == 0 ? Qt::blue : Qt::darkGray);
  }
  p.drawLine(c, QPointF(c.x() + r * std::cos(first), c.y() - r * std::sin(first)));
  p.drawText(QPointF(c.x() + 18, c.y() - 24), QStringLiteral("CCW"));
  p.drawText(QPointF(c.x() + 18, c.y() + 34), QStringLiteral("CW"));
  p.drawText(QPointF(4, height() - 20), QStringLiteral("Angle of First Hole from +X"));
  p.drawText(QPointF(4, height() - 6), QStringLiteral("Diameter through the holes"));
}

// The start point, the holes along the line at the pattern angle with the
// distance between them, and the end point on the last hole.
void PatternPicture::PaintLinear(QPainter& p) {
  const QPointF start(30, height() - 50);
  const double a = 30 * M_PI / 180;
  const double d = (width() - 70) / 4.0 / std::cos(a);
  p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
  p.drawLine(start, QPointF(width() - 10, start.y()));
  p.setPen(Qt::black);
  QPointF last;
  for (int i = 0; i < 5; ++i) {
    last = QPointF(start.x() + i * d * std::cos(a), start.y() - i * d * std::sin(a));
    Hole(p, last, i == 0 ? Qt::red : (i == 4 ? Qt::blue : Qt::black));
  }
  p.drawLine(start, last);
  p.drawArc(QRectF(start.x() - 40, start.y() - 40, 80, 80), 0, 30 * 16);
  p.drawText(QPointF(start.x() + 44, start.y() - 6), QStringLiteral("Angle"));
  p.drawText(QPointF(start.x() - 20, start.y() + 20), QStringLiteral("Start X,Y"));
  p.drawText(QPointF(last.x() - 50, last.y() - 12), QStringLiteral("End X,Y"));
  p.drawText(QPointF(start.x() + d * 0.4, start.y() - d * 0.9), QStringLiteral("Distance"));
}

}  // namespace qbx::generators
