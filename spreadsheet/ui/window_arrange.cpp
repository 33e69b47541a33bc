#include "window_arrange.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace spreadsheet::ui {

void TileSubWindows(QMdiArea& area, TileDirection direction) {
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* w : area.subWindowList(QMdiArea::CreationOrder)) {
    if (w->isVisible() && !w->isMinimized()) windows.append(w);
  }
  if (windows.isEmpty()) return;
  const QRect whole = area.viewport()->rect();
  const int n = static_cast<int>(windows.size());
  for (int i = 0; i < n; ++i) {
    QMdiSubWindow* w = windows[i];
    if (w->isMaximized()) w->showNormal();
    QRect r;
    if (direction == TileDirection::OneAboveAnother) {
      const int top = whole.height() * i / n, bottom = whole.height() * (i + 1) / n;
      r = QRect(0, top, whole.width(), bottom - top);
    } else {
      const int left = whole.width() * i / n, right = whole.width() * (i + 1) / n;
      r = QRect(left, 0, right - left, whole.height());
    }
    w->setGeometry(r);
  }
}

void ArrangeIcons(QMdiArea& area) {
  const QRect whole = area.viewport()->rect();
  int x = 0, y = whole.height();
  for (QMdiSubWindow* w : area.subWindowList(QMdiArea::CreationOrder)) {
    if (!w->isMinimized()) continue;
    const QSize size = w->size();
    if (x > 0 && x + size.width() > whole.width()) {
      x = 0;
      y -= size.height();
    }
    w->move(x, y - size.height());
    x += size.width();
  }
}

}  // namespace spreadsheet::ui
