/*
 * Turns lengths in twips into pixels for sizing and placing Qt widgets, and also centres windows
 * and styles dialogs. Conversions share one rounding helper, fed with the widget's own horizontal
 * or vertical DPI, so the widget must not be null. No state is kept, so pixels set earlier do not
 * follow a later DPI change.
 */
#include "shell/ui/twips.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace qbx::shell {

namespace {
int Convert(int twips, int dpi) {
  // The product is formed in double, so it cannot overflow int; 100 twips at 96 DPI give 6.67,
  // hence 7.
  return static_cast<int>(std::lround(static_cast<double>(twips) * dpi / kTwipsPerInch));
}
}  // namespace

int TwipsToPixelsX(int twips, const QWidget* widget) { return Convert(twips, widget->logicalDpiX()); }

int TwipsToPixelsY(int twips, const QWidget* widget) { return Convert(twips, widget->logicalDpiY()); }

QSize TwipsToPixels(int widthTwips, int heightTwips, const QWidget* widget) {
  return {TwipsToPixelsX(widthTwips, widget), TwipsToPixelsY(heightTwips, widget)};
}

void SetFixedSizeTwips(QWidget* window, int widthTwips, int heightTwips) {
  QSize size = TwipsToPixels(widthTwips, heightTwips, window);
  if (QLayout* layout = window->layout()) {
    // Call this after filling the layout, since widgets added later are not counted in the
    // minimum.
    layout->activate();
    size = size.expandedTo(layout->minimumSize());
  }
  window->setFixedSize(size);
}

void CenterOnScreen(QWidget* window) {
  QScreen* screen = window->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  const QSize frame = window->frameGeometry().size();
  const QSize size = frame.isValid() ? frame.expandedTo(window->size()) : window->size();
  // The area's origin may not be zero: x 1920, width 1920 and a 404-pixel window give 2678.
  window->move(area.x() + (area.width() - size.width()) / 2,
               area.y() + (area.height() - size.height()) / 2);
}

void ApplyToolDialogLook(QWidget* dialog) {
  QPalette palette = dialog->palette();
  palette.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  // Disabled captions in dark grey: the style's light grey vanishes on the
  // grey panel.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
    palette.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
  }
  dialog->setPalette(palette);
  dialog->setAutoFillBackground(true);
  QFont font = dialog->font();
  font.setPointSizeF(8.25);
  font.setBold(true);
  dialog->setFont(font);
}

void PlaceTwips(QWidget* widget, int left, int top, int width, int height) {
  // Each value rounds separately, so edges can shift: at 96 DPI, 100 + 100 twips end at 14, but
  // 200 gives 13.
  widget->setGeometry(TwipsToPixelsX(left, widget), TwipsToPixelsY(top, widget),
                      TwipsToPixelsX(width, widget), TwipsToPixelsY(height, widget));
}

}  // namespace qbx::shell
