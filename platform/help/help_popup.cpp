/*
 * Shows a short text in a tooltip-like window and hides it at the next mouse press or key press,
 * or when the application loses focus. ShowPopup sets colours, font and text first, because the
 * window's size depends on them and the position is fitted to the screen by that size. It then
 * installs an event filter on the whole application; hideEvent takes it off again, so the filter
 * is there only while the popup is shown.
 */
#include "platform/help/help_popup.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QToolTip>

#include <algorithm>

namespace qbx::help {

// Red is the lowest byte: 0x000000FF gives pure red. For -1 the colour is invalid, which ShowPopup
// takes as "keep the tooltip's colour".
QColor PopupColor(std::int32_t value) {
  if (value == -1) return QColor();
  const auto v = static_cast<std::uint32_t>(value);
  return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF));
}

QFont PopupFont(const std::string& fontText) {
  // value() gives an empty string for a missing field, so a short or empty text keeps the tooltip
  // font's family and size. The third field, the charset, is not used.
  const QStringList parts = QString::fromStdString(fontText).split(QLatin1Char(','));
  QFont font = QToolTip::font();
  const QString family = parts.value(0).trimmed();
  if (!family.isEmpty()) font.setFamilies({family});
  bool ok = false;
  const double size = parts.value(1).trimmed().toDouble(&ok);
  if (ok && size > 0) font.setPointSizeF(size);
  const QString styles = parts.value(3);
  font.setBold(styles.contains(QLatin1String("Bold"), Qt::CaseInsensitive));
  font.setItalic(styles.contains(QLatin1String("Italic"), Qt::CaseInsensitive));
  font.setUnderline(styles.contains(QLatin1String("Underline"), Qt::CaseInsensitive));
  return font;
}

HelpPopup::HelpPopup(QWidget* parent) : QLabel(parent, Qt::ToolTip | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("HelpPopup"));
  setWordWrap(true);
  setTextFormat(Qt::PlainText);
  setMargin(6);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setAutoFillBackground(true);
}

void HelpPopup::ShowPopup(const QString& text, const TextPopup& popup) {
  QColor textColor = PopupColor(popup.textColor);
  QColor backColor = PopupColor(popup.backColor);
  // Text in the colour of its background could not be read: defaults then.
  if (textColor.isValid() && backColor.isValid() && textColor == backColor) {
    textColor = QColor();
    backColor = QColor();
  }
  QPalette palette = QToolTip::palette();
  if (textColor.isValid()) palette.setColor(QPalette::WindowText, textColor);
  if (backColor.isValid()) palette.setColor(QPalette::Window, backColor);
  setPalette(palette);
  setFont(PopupFont(popup.font));
  setText(text);

  setMaximumWidth(380);
  setMinimumWidth(0);
  adjustSize();
  QPoint at(popup.position.x, popup.position.y);
  if (const QScreen* screen = QGuiApplication::screenAt(at)) {
    const QRect area = screen->availableGeometry();
    // With a screen from 0 to 1919 and a width of 200, x = 1800 moves to 1719. The outer max comes
    // last, so a popup larger than the screen still shows its top left corner.
    at.setX(std::max(area.left(), std::min(at.x(), area.right() - width())));
    at.setY(std::max(area.top(), std::min(at.y(), area.bottom() - height())));
  }
  move(at);
  show();
  raise();
  // Qt keeps a single entry when the same filter is installed again, so showing an open popup anew
  // still needs only one removal.
  qApp->installEventFilter(this);
}

bool HelpPopup::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::ApplicationDeactivate:
      hide();
      break;
    default:
      break;
  }
  // The event is not consumed, so the click or key that closes the popup still reaches its target.
  return QLabel::eventFilter(watched, event);
}

void HelpPopup::hideEvent(QHideEvent* event) {
  qApp->removeEventFilter(this);
  QLabel::hideEvent(event);
}

}  // namespace qbx::help
