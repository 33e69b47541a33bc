#include "shell/ui/window_placement.h"

#include <algorithm>

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QObject>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include "shell/ui/title_width.h"

namespace qbx::shell {
namespace {

constexpr const char* kPlacedProperty = "qbxPlacedOnOwner";

QRect ScreenArea(const QWidget* window, const QWidget* owner) {
  QScreen* screen = owner != nullptr ? owner->screen() : window->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

// The size window will show at: its layout's size unless it was sized by hand,
// and at least as wide as the title bar needs to show the caption whole.
QSize FinalSize(QWidget* window) {
  if (QLayout* layout = window->layout()) layout->activate();
  if (!window->testAttribute(Qt::WA_Resized)) window->adjustSize();
  WidenForTitle(window);
  return window->size();
}

void Centre(QWidget* window, QWidget* owner) {
  const QSize size = FinalSize(window);
  const QRect area = ScreenArea(window, owner);
  QPoint centre = area.center();
  if (owner != nullptr && owner->isVisible()) {
    centre = owner->window()->frameGeometry().center();
  }
  // Frame margins are known only once the window system has framed the window;
  // before the first show the client rectangle is centred instead.
  const QMargins frame = window->isVisible()
                             ? QMargins(window->geometry().left() - window->frameGeometry().left(),
                                        window->geometry().top() - window->frameGeometry().top(), 0, 0)
                             : QMargins();
  QPoint topLeft(centre.x() - size.width() / 2, centre.y() - size.height() / 2);
  if (area.isValid()) {
    topLeft.setX(std::clamp(topLeft.x(), area.left(),
                            std::max(area.left(), area.right() + 1 - size.width())));
    topLeft.setY(std::clamp(topLeft.y(), area.top() + frame.top(),
                            std::max(area.top() + frame.top(), area.bottom() + 1 - size.height())));
  }
  window->move(topLeft - QPoint(frame.left(), frame.top()));
  window->setProperty(kPlacedProperty, true);
}

// Centres its window at the first show, when the layout has given it its size
// and before the window system maps it, then removes itself.
class FirstShowPlacer : public QObject {
 public:
  FirstShowPlacer(QWidget* window, QWidget* owner) : QObject(window), owner_(owner) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched == parent()) {
      auto* window = static_cast<QWidget*>(watched);
      if (!WasPlaced(window)) Centre(window, owner_.data());
      window->removeEventFilter(this);
      deleteLater();
    }
    return false;
  }

 private:
  QPointer<QWidget> owner_;
};

}  // namespace

bool WasPlaced(const QWidget* window) {
  return window != nullptr && window->property(kPlacedProperty).toBool();
}

void PlaceOnOwner(QWidget* window, QWidget* owner) {
  if (window == nullptr) return;
  if (owner != nullptr) owner = owner->window();
  if (owner == window) owner = nullptr;
  if (owner != nullptr && window->parentWidget() != owner) {
    Qt::WindowFlags flags = window->windowFlags();
    if (!(flags & Qt::Window)) flags |= Qt::Dialog;
    const bool wasVisible = window->isVisible();
    window->setParent(owner, flags);
    if (wasVisible) window->show();
  }
  if (WasPlaced(window)) return;
  if (window->isVisible()) {
    Centre(window, owner);
    return;
  }
  auto* placer = new FirstShowPlacer(window, owner);
  window->installEventFilter(placer);
}

}  // namespace qbx::shell
