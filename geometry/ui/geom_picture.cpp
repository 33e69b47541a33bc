/*
 * Displays a stored image and turns mouse and key input into signals, with mouse positions given
 * in world coordinates. PictureScale converts between widget pixels and world units in both
 * directions. Painting copies the image and then draws the rubber shapes described by the
 * WindowView, which is held by reference and must outlive the widget. The input handlers change
 * nothing themselves; the receivers of the signals act on them.
 */
#include "geometry/ui/geom_picture.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "geometry/ui/painter_target.h"

namespace qbx::geometry {
namespace {

MouseButton ButtonOf(Qt::MouseButton b) {
  if (b == Qt::RightButton) return MouseButton::Right;
  if (b == Qt::MiddleButton) return MouseButton::Middle;
  // Any other button, including the extra ones on some mice, counts as Left.
  return MouseButton::Left;
}

}  // namespace

int PictureKeyCode(const QKeyEvent& event) {
  if (event.key() == Qt::Key_Escape) return 27;
  const QString t = event.text();
  if (t.size() == 1) {
    const QChar c = t.at(0);
    // The letter keeps its case: "p" gives 112 and "P" gives 80.
    if (QStringLiteral("PpLlAaCcTt").contains(c)) return c.toLatin1();
  }
  return 0;
}

GeomPicture::GeomPicture(WindowView& view, QWidget* parent) : QWidget(parent), view_(view) {
  setObjectName(QStringLiteral("Gpict"));
  // Qt then skips erasing the background, so paintEvent has to cover the whole widget with the
  // image.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, moves would arrive only while a button is held.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::CrossCursor);
  ResizeImage();
}

void GeomPicture::ResizeImage() {
  // A zero width or height would make a null QImage, so each side is at least 1. The fill runs
  // even when the size is unchanged, so every call erases the picture and it must be drawn again.
  const QSize s = size().expandedTo(QSize(1, 1));
  if (image_.size() != s) image_ = QImage(s, QImage::Format_RGB32);
  image_.fill(Qt::white);
}

QPointF GeomPicture::WorldAt(const QPointF& p) const {
  return {scale_.WorldX(p.x()), scale_.WorldY(p.y())};
}

QPointF GeomPicture::DeviceAt(double x, double y) const {
  return {scale_.DeviceX(x), scale_.DeviceY(y)};
}

void GeomPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, image_);
  const bool zoom = view_.ZoomMode && view_.ButtonHeld;
  if (!zoom && !view_.RubberLine && !view_.RubberCircle) return;
  QPen pen(Qt::black);
  // Width 0 is Qt's cosmetic pen, one pixel wide under any transform.
  pen.setWidth(0);
  p.setPen(pen);
  const QPointF a = DeviceAt(view_.RubberAnchorX, view_.RubberAnchorY);
  const QPointF e = DeviceAt(view_.RubberEndX, view_.RubberEndY);
  // A drag up or to the left gives negative sizes: from (100, 80) to (40, 20) normalizes to a 60
  // by 60 rectangle at (40, 20).
  if (zoom) p.drawRect(QRectF(a, e).normalized());
  if (view_.RubberLine) p.drawLine(a, e);
  if (view_.RubberCircle) {
    // The radius is a world length, scaled by the x factor for both axes. The circle is centred on
    // the rubber end point, not on the anchor.
    const double r = view_.RubberRadius * scale_.ScaleX();
    p.drawEllipse(e, r, r);
  }
}

void GeomPicture::mousePressEvent(QMouseEvent* event) {
  const QPointF w = WorldAt(event->position());
  emit pressed(ButtonOf(event->button()), static_cast<float>(w.x()), static_cast<float>(w.y()),
               event->globalPosition().toPoint());
}

void GeomPicture::mouseMoveEvent(QMouseEvent* event) {
  const QPointF w = WorldAt(event->position());
  emit moved(static_cast<float>(w.x()), static_cast<float>(w.y()));
}

void GeomPicture::mouseReleaseEvent(QMouseEvent* event) {
  const QPointF w = WorldAt(event->position());
  emit released(ButtonOf(event->button()), static_cast<float>(w.x()), static_cast<float>(w.y()));
}

void GeomPicture::keyPressEvent(QKeyEvent* event) {
  const int code = PictureKeyCode(*event);
  if (code == 0) {
    // The base class ignores the event, which lets the parent widget have the key.
    QWidget::keyPressEvent(event);
    return;
  }
  emit keyTyped(code);
}

// The image keeps its old size until ResizeImage is called.
void GeomPicture::resizeEvent(QResizeEvent*) { emit resized(); }

}  // namespace qbx::geometry
