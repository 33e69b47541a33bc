#pragma once
// What the window tests share: the scripted window whose dialogs are the
// real ones, and the window loaded and shown offscreen.
#include <QSize>
#include <QTest>

#include "geometry/core/scripted_window.h"
#include "geometry/ui/dialog_presenters.h"
#include "geometry/ui/geom_window.h"

namespace qbx::geometry {

// The scripted window with the real dialogs: a form without a presenter
// answers Cancel.
class DialogWindow : public ScriptedWindow {
 public:
  using ScriptedWindow::ScriptedWindow;
  DialogResult ShowDialog(DialogModel& model) override {
    const DialogPresenter* presenter = FindDialogPresenter(model.name);
    if (presenter == nullptr) return {model.cancelButton};
    return (*presenter)(model, nullptr);
  }
};

// Loads window, resizes it when size is valid and shows it; true once it is
// exposed.
inline bool ShowLoadedWindow(GeomWindow& window, QSize size = QSize()) {
  window.Load();
  if (size.isValid()) window.resize(size);
  window.show();
  return QTest::qWaitForWindowExposed(&window);
}

}  // namespace qbx::geometry
