/*
 * Lays out the sub-windows of a QMdiArea by setting their geometry in viewport coordinates.
 * Cascading and tiling share one filter for the windows they move, while lining up icons takes the
 * minimised ones that the filter drops. No state is kept between calls, so each call works from
 * the area's present size.
 */
#include "spreadsheet/ui/window_arrange.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

#include <algorithm>

namespace qbx::spreadsheet::ui {

namespace {

// Creation order keeps the layout the same whichever window is active.
QList<QMdiSubWindow*> NormalWindows(QMdiArea& area) {
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* w : area.subWindowList(QMdiArea::CreationOrder)) {
    if (w->isVisible() && !w->isMinimized()) windows.append(w);
  }
  return windows;
}

}  // namespace

void CascadeSubWindows(QMdiArea& area) {
  const QList<QMdiSubWindow*> windows = NormalWindows(area);
  if (windows.isEmpty()) return;
  const QRect whole = area.viewport()->rect();
  const int step = std::max(8, windows.front()->style()->pixelMetric(QStyle::PM_TitleBarHeight,
                                                                      nullptr, windows.front()));
  const int n = static_cast<int>(windows.size());
  // With 900 by 600, a step of 30 and 4 windows the size is 810 by 510. With 12 windows the two
  // thirds apply, 600 by 400, and room below becomes min(10, 6) + 1 = 7, so the eighth window
  // starts at the top again.
  const QSize size(std::max(whole.width() - step * (n - 1), whole.width() * 2 / 3),
                   std::max(whole.height() - step * (n - 1), whole.height() * 2 / 3));
  // Steps that would push a window past the area start again at the top.
  const int room = std::max(1, std::min((whole.width() - size.width()) / step,
                                        (whole.height() - size.height()) / step) + 1);
  for (int i = 0; i < n; ++i) {
    QMdiSubWindow* w = windows[i];
    // A maximised window must be normal before it can take its place in the layout.
    if (w->isMaximized()) w->showNormal();
    const int k = i % room;
    w->setGeometry(QRect(QPoint(k * step, k * step), size));
    w->raise();
  }
  area.setActiveSubWindow(windows.back());
}

void TileSubWindows(QMdiArea& area, TileDirection direction) {
  const QList<QMdiSubWindow*> windows = NormalWindows(area);
  if (windows.isEmpty()) return;
  const QRect whole = area.viewport()->rect();
  const int n = static_cast<int>(windows.size());
  for (int i = 0; i < n; ++i) {
    QMdiSubWindow* w = windows[i];
    if (w->isMaximized()) w->showNormal();
    QRect r;
    if (direction == TileDirection::OneAboveAnother) {
      // Multiplying before dividing spreads the remainder: height 100 for 3 windows gives edges 0,
      // 33, 66 and 100, with no gap.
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
    // Testing x > 0 lets a window wider than the area stay in an empty row instead of skipping it.
    if (x > 0 && x + size.width() > whole.width()) {
      x = 0;
      y -= size.height();
    }
    w->move(x, y - size.height());
    x += size.width();
  }
}

}  // namespace qbx::spreadsheet::ui
