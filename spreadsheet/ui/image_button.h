#pragma once
// ImageButton: a pair of pictures at one place, the upper one showing the
// button up (it carries the tooltip and the mouse), the lower one showing it
// pressed. Hiding the upper picture shows the pressed look. The button
// reports mouse down and up of any mouse button, and a click, with the state
// of the upper picture at the moment of the press.
#include <QPixmap>
#include <QWidget>

namespace qbx::spreadsheet::ui {

class ImageButton : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidthTwips = 360;
  static constexpr int kHeightTwips = 330;

  // glyph: what the picture shows (drawn by ToolbarGlyph).
  ImageButton(const QString& name, const QString& glyph, const QString& tooltip, QWidget* parent);

  // The upper picture: shown means up.
  bool UpperShown() const { return upperShown_; }
  void SetUpperShown(bool shown);
  const QString& Glyph() const { return glyph_; }

 signals:
  void MouseDown();
  void MouseUp();
  // A click: upperWasShown tells which picture took it.
  void Clicked(bool upperWasShown);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString glyph_;
  QString tooltip_;
  bool upperShown_ = true;
  bool pressedUpper_ = true;
};

// Draws a toolbar picture (what glyph names) into rect, pressed or up.
void DrawToolbarGlyph(class QPainter& painter, const QRect& rect, const QString& glyph, bool pressed);

}  // namespace qbx::spreadsheet::ui
