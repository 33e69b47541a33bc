/*
 * Paints one of four schematic drawings, scaled to the widget's current size: black lines for the
 * part, dashed blue for the tool passes. The kind is the only state; Show swaps it and paintEvent
 * rebuilds the whole picture from it. No dialog field is read here, so the proportions are purely
 * illustrative.
 */
#include "generators/ui/cutting_picture.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <initializer_list>

namespace qbx::generators {

CuttingPicture::CuttingPicture(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
  setObjectName(QStringLiteral("Picture1"));
  setMinimumSize(160, 140);
}

// update() only queues a repaint, so several calls in a row cost one paint.
void CuttingPicture::Show(Kind kind) {
  kind_ = kind;
  update();
}

void CuttingPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), Qt::white);
  // The margin also holds the tool circle drawn around a corner in the boss picture. At 160 x 140
  // the drawing area is 128 x 108 and that circle's radius is about 9.7, inside the 16.
  const QRectF r = QRectF(rect()).adjusted(16, 16, -16, -16);
  const QPen wall(Qt::black, 2);
  const QPen pass(QColor(0, 0, 180), 1, Qt::DashLine);
  switch (kind_) {
    case Kind::kPolygonPocket:
    case Kind::kBossCleanup: {
      const QPolygonF outline({r.bottomLeft(), QPointF(r.left(), r.top() + r.height() * 0.2),
                               QPointF(r.right(), r.top()),
                               QPointF(r.left() + r.width() * 0.7, r.bottom())});
      p.setPen(wall);
      p.drawPolygon(outline);
      p.setPen(pass);
      const QPointF centre = outline.boundingRect().center();
      const bool boss = kind_ == Kind::kBossCleanup;
      // The pocket's first ring lies a tool radius inside; the clean-up's
      // first pass has the tool centre on the outline itself.
      const std::initializer_list<double> rings = {0.75, 0.5, 0.25};
      const std::initializer_list<double> bossRings = {1.0, 0.7, 0.4};
      for (double f : boss ? bossRings : rings) {
        QPolygonF ring;
        // Scales each corner about the centre: with f = 0.75, a corner 100 away lands 75 away.
        for (const QPointF& v : outline) ring << centre + (v - centre) * f;
        p.drawPolygon(ring);
      }
      if (boss) {
        // The tool at the first corner, its centre on the outline.
        const double toolRadius = std::min(r.width(), r.height()) * 0.09;
        p.setPen(QPen(QColor(0, 0, 180), 1));
        // front() is the bottom left corner, so reordering the outline's points moves the tool
        // mark.
        p.drawEllipse(outline.front(), toolRadius, toolRadius);
        p.drawLine(outline.front() - QPointF(3, 0), outline.front() + QPointF(3, 0));
        p.drawLine(outline.front() - QPointF(0, 3), outline.front() + QPointF(0, 3));
      }
      break;
    }
    case Kind::kCircularPocket: {
      const double radius = std::min(r.width(), r.height()) / 2;
      p.setPen(wall);
      p.drawEllipse(r.center(), radius, radius);
      p.setPen(pass);
      for (double f : {0.8, 0.55, 0.3}) p.drawEllipse(r.center(), radius * f, radius * f);
      p.setPen(QPen(Qt::black, 1));
      p.drawLine(r.center(), r.center() + QPointF(radius, 0));
      p.drawText(r.center() + QPointF(radius * 0.3, -4), QStringLiteral("R"));
      break;
    }
    case Kind::kFacing: {
      const QRectF blank = r.adjusted(r.width() * 0.12, r.height() * 0.12, -r.width() * 0.12,
                                      -r.height() * 0.12);
      p.setPen(wall);
      p.drawRect(blank);
      p.setPen(pass);
      const int passes = 5;
      for (int i = 0; i < passes; ++i) {
        // Multiplying before dividing keeps this in floating point; i / (passes - 1) alone would
        // be integer division and give 0 until the last pass. Five passes make four gaps, from the
        // bottom edge to the top, so passes must be at least 2.
        const double y = blank.bottom() - blank.height() * i / (passes - 1);
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
      }
      p.setPen(QPen(Qt::black, 1));
      p.drawText(blank.bottomLeft() + QPointF(2, -4), QStringLiteral("Base X,Y"));
      break;
    }
  }
}

}  // namespace qbx::generators
