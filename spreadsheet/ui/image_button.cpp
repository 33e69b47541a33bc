/*
 * Draws toolbar buttons as a raised or sunken frame with a small vector picture on it, and turns
 * raw mouse events into signals. One flag, upperShown_, decides the look: SetUpperShown changes it
 * and schedules a repaint, and paintEvent passes its inverse to DrawToolbarGlyph as the pressed
 * state. A press records the flag in pressedUpper_, and the release reports that recorded value.
 * The mouse handlers don't change the look themselves; whoever receives the signals has to call
 * SetUpperShown.
 */
#include "spreadsheet/ui/image_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "shell/ui/twips.h"

namespace qbx::spreadsheet::ui {

ImageButton::ImageButton(const QString& name, const QString& glyph, const QString& tooltip, QWidget* parent)
    : QWidget(parent), glyph_(glyph), tooltip_(tooltip) {
  setObjectName(name);
  setToolTip(tooltip);
  // Twips are 1/1440 inch, so at 96 dpi 15 of them make a pixel and 360 x 330 twips become 24 x 22
  // pixels.
  setFixedSize(qbx::shell::TwipsToPixels(kWidthTwips, kHeightTwips, this));
  setAttribute(Qt::WA_Hover);
}

void ImageButton::SetUpperShown(bool shown) {
  // An unchanged state returns early, which saves a repaint when callers refresh the button
  // repeatedly.
  if (upperShown_ == shown) return;
  upperShown_ = shown;
  // Over the lower picture there is no tooltip of its own.
  setToolTip(shown ? tooltip_ : QString());
  update();
}

void ImageButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  DrawToolbarGlyph(p, rect(), glyph_, !upperShown_);
}

void ImageButton::mousePressEvent(QMouseEvent* event) {
  // Recorded before MouseDown goes out, because a slot may call SetUpperShown and flip the flag
  // while the button is still held.
  pressedUpper_ = upperShown_;
  emit MouseDown();
  event->accept();
}

void ImageButton::mouseReleaseEvent(QMouseEvent* event) {
  emit MouseUp();
  // Qt keeps sending the mouse to the pressed widget, so a release outside arrives here too: it
  // gives MouseUp but no Clicked. MouseUp comes first, and a slot that changes the picture then
  // does not alter the value Clicked carries.
  if (rect().contains(event->position().toPoint())) emit Clicked(pressedUpper_);
  event->accept();
}

namespace {

// Light edges at the top and left with dark ones at the bottom and right look raised; swapping the
// two pens looks sunken. The second pair is drawn last and so owns the shared corners at the
// bottom left and top right.
void Frame3D(QPainter& p, const QRect& r, bool pressed) {
  p.fillRect(r, QColor(192, 192, 192));
  const QColor light(255, 255, 255), dark(128, 128, 128);
  p.setPen(pressed ? dark : light);
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(pressed ? light : dark);
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
}

}  // namespace

// Draws the frame, then picks the picture by comparing g with fixed, case-sensitive names; a new
// picture needs its own branch. Pen, brush and font stay changed on p afterwards, so a caller that
// goes on drawing must save and restore the painter.
void DrawToolbarGlyph(QPainter& p, const QRect& rect, const QString& g, bool pressed) {
  const QRect r = rect.adjusted(0, 0, -1, -1);
  Frame3D(p, r, pressed);
  // For a 24 x 22 rect, r is 23 x 21 and the picture area 15 x 13. The pressed state shifts it one
  // pixel right and down, so the picture moves with the sunken frame. Shapes are placed by
  // fractions of this area and scale with the button.
  const QRectF in = QRectF(r).adjusted(4, 4, -4, -4).translated(pressed ? 1 : 0, pressed ? 1 : 0);
  const double x = in.left(), y = in.top(), w = in.width(), h = in.height();
  p.setPen(QPen(Qt::black, 1));
  auto text = [&](const QString& t, bool bold, bool italic, bool underline) {
    QFont f(QStringLiteral("Sans Serif"));
    // A picture area 13 high gives 11.7, cut to an 11 pixel font.
    f.setPixelSize(static_cast<int>(h * 0.9));
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    p.setFont(f);
    p.drawText(in, Qt::AlignCenter, t);
  };
  auto lines = [&](const std::initializer_list<std::pair<double, double>>& spans) {
    int i = 0;
    const int n = static_cast<int>(spans.size());
    for (const auto& [from, to] : spans) {
      // Centres each line in one of n equal bands: with h = 13 and four spans the offsets are
      // 1.625, 4.875, 8.125 and 11.375.
      const double yy = y + h * (i + 0.5) / n;
      p.drawLine(QPointF(x + w * from, yy), QPointF(x + w * to, yy));
      ++i;
    }
  };
  if (g == QLatin1String("new")) {
    p.setBrush(Qt::white);
    p.drawRect(QRectF(x + w * 0.2, y, w * 0.6, h));
  } else if (g == QLatin1String("open")) {
    p.setBrush(QColor(255, 255, 128));
    p.drawRect(QRectF(x, y + h * 0.3, w * 0.8, h * 0.7));
    p.drawLine(QPointF(x + w * 0.5, y), QPointF(x + w, y + h * 0.2));
  } else if (g == QLatin1String("save")) {
    p.setBrush(QColor(0, 0, 128));
    p.drawRect(QRectF(x + w * 0.1, y, w * 0.8, h));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(x + w * 0.25, y, w * 0.5, h * 0.4));
  } else if (g == QLatin1String("print")) {
    p.setBrush(Qt::white);
    p.drawRect(QRectF(x + w * 0.25, y, w * 0.5, h * 0.4));
    p.setBrush(QColor(128, 128, 128));
    p.drawRect(QRectF(x, y + h * 0.4, w, h * 0.45));
  } else if (g == QLatin1String("cut")) {
    p.drawEllipse(QRectF(x + w * 0.1, y + h * 0.6, w * 0.3, h * 0.35));
    p.drawEllipse(QRectF(x + w * 0.6, y + h * 0.6, w * 0.3, h * 0.35));
    p.drawLine(QPointF(x + w * 0.3, y + h * 0.6), QPointF(x + w * 0.7, y));
    p.drawLine(QPointF(x + w * 0.7, y + h * 0.6), QPointF(x + w * 0.3, y));
  } else if (g == QLatin1String("copy")) {
    p.setBrush(Qt::white);
    p.drawRect(QRectF(x, y, w * 0.6, h * 0.7));
    // The second sheet must come after the first, as its white fill covers the overlap.
    p.drawRect(QRectF(x + w * 0.4, y + h * 0.3, w * 0.6, h * 0.7));
  } else if (g == QLatin1String("paste")) {
    p.setBrush(QColor(160, 96, 32));
    p.drawRect(QRectF(x + w * 0.1, y + h * 0.1, w * 0.6, h * 0.85));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(x + w * 0.45, y + h * 0.4, w * 0.55, h * 0.6));
  } else if (g == QLatin1String("clear")) {
    p.setPen(QPen(Qt::red, 2));
    p.drawLine(QPointF(x, y), QPointF(x + w, y + h));
    p.drawLine(QPointF(x + w, y), QPointF(x, y + h));
  } else if (g == QLatin1String("sortdown")) {
    text(QStringLiteral("Z\u2193"), true, false, false);
  } else if (g == QLatin1String("sortup")) {
    text(QStringLiteral("A\u2191"), true, false, false);
  } else if (g == QLatin1String("sum")) {
    text(QStringLiteral("\u03A3"), true, false, false);
  } else if (g == QLatin1String("bold")) {
    text(QStringLiteral("B"), true, false, false);
  } else if (g == QLatin1String("italic")) {
    text(QStringLiteral("I"), true, true, false);
  } else if (g == QLatin1String("underline")) {
    text(QStringLiteral("U"), true, false, true);
  } else if (g == QLatin1String("left")) {
    lines({{0, 1}, {0, 0.6}, {0, 1}, {0, 0.6}});
  } else if (g == QLatin1String("center")) {
    lines({{0, 1}, {0.2, 0.8}, {0, 1}, {0.2, 0.8}});
  } else if (g == QLatin1String("right")) {
    lines({{0, 1}, {0.4, 1}, {0, 1}, {0.4, 1}});
  } else if (g == QLatin1String("across")) {
    lines({{0.2, 0.8}, {0, 1}, {0.2, 0.8}});
    p.drawLine(QPointF(x, y), QPointF(x, y + h));
    p.drawLine(QPointF(x + w, y), QPointF(x + w, y + h));
  } else if (g == QLatin1String("currency")) {
    text(QStringLiteral("$"), true, false, false);
  } else if (g == QLatin1String("percent")) {
    text(QStringLiteral("%"), true, false, false);
  } else if (g == QLatin1String("comma")) {
    text(QStringLiteral(","), true, false, false);
  } else if (g == QLatin1String("fraction")) {
    text(QStringLiteral("\u00BD"), true, false, false);
  } else if (g == QLatin1String("polyedit")) {
    QPainterPath path;
    path.moveTo(x, y + h);
    path.lineTo(x + w * 0.3, y);
    path.lineTo(x + w, y + h * 0.4);
    path.lineTo(x + w * 0.6, y + h);
    path.closeSubpath();
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setBrush(Qt::black);
    // These are the same four corners as in the path above; change both together, or the handles
    // leave the outline.
    for (QPointF pt : {QPointF(x, y + h), QPointF(x + w * 0.3, y), QPointF(x + w, y + h * 0.4), QPointF(x + w * 0.6, y + h)})
      p.drawRect(QRectF(pt.x() - 1.5, pt.y() - 1.5, 3, 3));
  } else {
    // An unknown name shows its first two characters as plain text; an empty one leaves just the
    // frame.
    text(g.left(2), false, false, false);
  }
}

}  // namespace qbx::spreadsheet::ui
