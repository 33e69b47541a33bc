/*
 * Keeps one process-wide main window and fits dialogs to it: SetDialogOwner registers the window,
 * and OwnByMainWindow trims a dialog's title bar before placing it there.
 */
#include "shell/ui/dialog_owner.h"

#include <QPointer>
#include <QWidget>

#include "shell/ui/window_placement.h"

namespace qbx::shell {
namespace {

// Being a QPointer, it turns null by itself once the owner is deleted.
QPointer<QWidget>& Owner() {
  static QPointer<QWidget> owner;
  return owner;
}

}  // namespace

void SetDialogOwner(QWidget* owner) { Owner() = owner; }

QWidget* DialogOwner() { return Owner().data(); }

void CloseButtonOnly(QWidget* window) {
  if (window == nullptr) return;
  Qt::WindowFlags flags = window->windowFlags();
  Qt::WindowFlags wanted = flags & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
  if (!(wanted & Qt::WindowType_Mask & Qt::Window)) wanted |= Qt::Dialog;
  if (!(wanted & Qt::CustomizeWindowHint)) {
    wanted |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
              Qt::WindowCloseButtonHint;
  }
  if (wanted == flags) return;
  // Changing the flags hides a visible window, so one that was showing must be shown again.
  const bool wasVisible = window->isVisible();
  window->setWindowFlags(wanted);
  if (wasVisible) window->show();
}

void OwnByMainWindow(QWidget* dialog) {
  if (dialog == nullptr) return;
  CloseButtonOnly(dialog);
  PlaceOnOwner(dialog, DialogOwner());
}

}  // namespace qbx::shell
