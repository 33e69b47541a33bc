#pragma once
// The drawing area: keeps the picture in an image at the widget's size and
// copies it on paint; the rubber shapes (zoom rectangle, rubber line and
// circle) are an overlay painted over the copy and never into the image.
#include <QImage>
#include <QWidget>

#include <functional>

#include "geometry/core/picture_events.h"
#include "geometry/core/view.h"
#include "geometry/core/window_view.h"

namespace qbx::geometry {

class GeomPicture : public QWidget {
  Q_OBJECT
 public:
  GeomPicture(WindowView& view, QWidget* parent = nullptr);

  QImage& Image() { return image_; }
  const QImage& Image() const { return image_; }
  PictureScale& Scale() { return scale_; }
  const PictureScale& Scale() const { return scale_; }
  // Makes the image the widget's size (white).
  void ResizeImage();

  // World point of a widget position, and back.
  QPointF WorldAt(const QPointF& device) const;
  QPointF DeviceAt(double x, double y) const;

 signals:
  void pressed(MouseButton button, float x, float y, QPoint global);
  void moved(float x, float y);
  void released(MouseButton button, float x, float y);
  void keyTyped(int key);
  void resized();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  WindowView& view_;
  QImage image_;
  PictureScale scale_;
};

// The key code of a key event as the picture's handlers know it: 27 for Esc,
// the letter for P, L, A, C, T in either case, 0 otherwise.
int PictureKeyCode(const QKeyEvent& event);

}  // namespace qbx::geometry
