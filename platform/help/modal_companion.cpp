#include "platform/help/modal_companion.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace qbx::help {

namespace {

constexpr int kMinimumWidth = 360;

QWindow* HandleOf(QWidget* widget) {
  widget->winId();  // makes the native window when there is none yet
  return widget->windowHandle();
}

// Follows the modal window a help window is tied to, as the help window's child.
class ModalTie : public QObject {
 public:
  explicit ModalTie(QWidget* window) : QObject(window), window_(window) {}

  static ModalTie* Of(QWidget* window) {
    for (QObject* child : window->children()) {
      if (auto* tie = dynamic_cast<ModalTie*>(child)) return tie;
    }
    return new ModalTie(window);
  }

  void TieTo(QWidget* modal) {
    if (modal_ == modal) return;
    if (modal_) modal_->removeEventFilter(this);
    modal_ = modal;
    if (modal_) modal_->installEventFilter(this);
    HandleOf(window_)->setTransientParent(modal_ ? HandleOf(modal_) : nullptr);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == modal_ && event->type() == QEvent::Hide) {
      // The modal stack changes once the hiding has finished.
      QTimer::singleShot(0, this, [this] { TieTo(NextModal()); });
    }
    return false;
  }

 private:
  QWidget* NextModal() const {
    QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr && modal != window_ && modal->isVisible() ? modal->window() : nullptr;
  }

  QWidget* window_;
  QPointer<QWidget> modal_;
};

// Watches for modal windows shown later: a help window open on the screen is
// tied to each, so that a dialog opened after the help stays beside it usable.
class ModalWatch : public QObject {
 public:
  static ModalWatch& Instance() {
    static ModalWatch* watch = [] {
      auto* w = new ModalWatch;
      w->setParent(QCoreApplication::instance());
      QCoreApplication::instance()->installEventFilter(w);
      return w;
    }();
    return *watch;
  }

  void Add(QWidget* window) {
    windows_.removeIf([window](const QPointer<QWidget>& w) { return w.isNull() || w == window; });
    windows_.append(window);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* shown = static_cast<QWidget*>(watched);
    if (!shown->isWindow() || !shown->isModal()) return false;
    for (const QPointer<QWidget>& window : windows_) {
      if (window && window != shown && window->isVisible() && window->parentWidget() == nullptr) {
        ModalTie::Of(window)->TieTo(shown);
      }
    }
    return false;
  }

 private:
  QList<QPointer<QWidget>> windows_;
};

}  // namespace

QRect PlaceBeside(const QRect& dialog, QSize size, const QRect& available, int minimumWidth) {
  const int height = std::min(size.height(), available.height());
  const int top = std::clamp(dialog.top(), available.top(), available.bottom() + 1 - height);
  const int roomRight = available.right() - dialog.right();
  const int roomLeft = dialog.left() - available.left();
  const int wanted = size.width();
  if (roomRight >= wanted) return {dialog.right() + 1, top, wanted, height};
  if (roomLeft >= wanted) return {dialog.left() - wanted, top, wanted, height};
  const int width = std::max(std::min(wanted, std::max(roomRight, roomLeft)), minimumWidth);
  if (roomRight >= roomLeft) {
    return {std::min(dialog.right() + 1, available.right() + 1 - width), top, width, height};
  }
  return {std::max(dialog.left() - width, available.left()), top, width, height};
}

QRect PlaceCentred(QSize size, const QRect& available) {
  size = size.boundedTo(available.size());
  return {available.left() + (available.width() - size.width()) / 2,
          available.top() + (available.height() - size.height()) / 2, size.width(), size.height()};
}

namespace {

// A window's frame around its contents. Before its first showing the window
// system has not told it: the style's borders and title bar, allowed for
// generously.
QSize FrameAllowance(const QWidget* window) {
  if (window->isVisible()) return window->frameGeometry().size() - window->geometry().size();
  const int border = std::max(8, window->style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
  return {2 * border, std::max(32, window->style()->pixelMetric(QStyle::PM_TitleBarHeight)) + 2 * border};
}

// Puts window's contents inside outer with room for margins around them
// (the sides alike, the rest above): the window system puts the frame there
// whether it reads the position as the frame's or the contents'.
void PlaceWithin(QWidget* window, const QRect& outer, QSize margins) {
  const int side = margins.width() / 2;
  window->setGeometry(outer.left() + side, outer.top() + margins.height() - side,
                      outer.width() - margins.width(), outer.height() - margins.height());
}

}  // namespace

void PlaceOnScreenAtFirstShow(QWidget* window) {
  if (window->isVisible() || window->testAttribute(Qt::WA_Moved)) return;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (QWidget* active = QApplication::activeWindow(); active != nullptr && active->screen() != nullptr) {
    screen = active->screen();
  }
  if (screen == nullptr) return;
  const QSize margins = FrameAllowance(window);
  PlaceWithin(window, PlaceCentred(window->size() + margins, screen->availableGeometry()), margins);
}

void TieToActiveModal(QWidget* window) {
  if (QCoreApplication::instance() != nullptr) ModalWatch::Instance().Add(window);
  QWidget* modal = QApplication::activeModalWidget();
  if (modal != nullptr) modal = modal->window();
  if (modal == nullptr || modal == window || !modal->isVisible()) return;
  if (window->parentWidget() != nullptr) return;  // an owner keeps it usable already
  const bool firstShowing = !window->isVisible();
  ModalTie::Of(window)->TieTo(modal);
  if (!firstShowing) return;
  const QScreen* screen = modal->screen() != nullptr ? modal->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect frame = modal->frameGeometry();
  // Whole on the screen, its frame too.
  const QSize margins = FrameAllowance(window);
  const QRect outer = PlaceBeside(frame, window->size() + margins, screen->availableGeometry(),
                                  std::max(kMinimumWidth, window->minimumSizeHint().width()));
  PlaceWithin(window, outer, margins);
}

}  // namespace qbx::help
