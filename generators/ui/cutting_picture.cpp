#include "generators/ui/cutting_picture.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace qbx::generators {

CuttingPicture::CuttingPicture(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
  setObjectName(QStringLiteral("Picture1"));
  setMinimumSize(160, 140);
}

void CuttingPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), Qt::white);
  const QRectF r = QRectF(rect()).adjusted(16, 16, -16, -16);
  const QPen wall(Qt::black, 2);
  const QPen pass(QColor(0, 0, 180), 1, Qt::DashLine);
  switch (kind_) {
    case Kind::kPolygonPocket: {
      const QPolygonF outline({r.bottomLeft(), QPointF(r.left(), r.top() + r.height() * 0.2),
                               QPointF(r.right(), r.top()),
                               QPointF(r.left() + r.width() * 0.7, r.bottom())});
      p.setPen(wall);
      p.drawPolygon(outline);
      p.setPen(pass);
      const QPointF centre = outline.boundingRect().center();
      for (double f : {0.75, 0.5, 0.25}) {
        QPolygonF ring;
        for (const QPointF& v : outline) ring << centre + (v - centre) * f;
        p.drawPolygon(ring);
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
