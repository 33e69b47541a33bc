/*
 * Works out where a tool window must stand to leave a line of text uncovered, and moves it there.
 * FoundLineRect turns a range of characters into a screen band, and MoveClearOf passes that band
 * with the window's frame and the screen's free area to PositionClearOf, which is pure geometry.
 * An empty band means nothing to avoid, and the window stays put.
 */
#include "shell/ui/clear_of_text.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

#include "shell/ui/editor_text.h"

namespace qbx::shell {
namespace {

// A little air between the window and the line it keeps clear of.
constexpr int kGap = 8;

}  // namespace

QPoint PositionClearOf(const QRect& frame, const QRect& line, const QRect& area) {
  if (line.isEmpty() || !frame.intersects(line)) return frame.topLeft();
  // For a line at 300 with height 20 and a frame of height 200, the candidates are 300 - 8 - 200 =
  // 92 and 319 + 1 + 8 = 328. A frame now at 250 would move 158 up or 78 down, so it goes to 328.
  // A tie goes above.
  const int aboveTop = line.top() - kGap - frame.height();
  const int belowTop = line.bottom() + 1 + kGap;
  const bool aboveFits = !area.isValid() || aboveTop >= area.top();
  const bool belowFits = !area.isValid() || belowTop + frame.height() <= area.bottom() + 1;
  int top = 0;
  if (aboveFits && belowFits) {
    top = (frame.top() - aboveTop) <= (belowTop - frame.top()) ? aboveTop : belowTop;
  } else if (aboveFits) {
    top = aboveTop;
  } else if (belowFits) {
    top = belowTop;
  } else {
    // Neither side holds the whole window: the side with more room, the
    // window kept on the screen (the line stays clear as far as it can).
    const int roomAbove = line.top() - area.top();
    const int roomBelow = area.bottom() - line.bottom();
    top = roomAbove >= roomBelow ? std::max(area.top(), aboveTop)
                                 : std::min(belowTop, area.bottom() + 1 - frame.height());
  }
  int left = frame.left();
  if (area.isValid()) {
    // The inner max keeps the upper bound from falling below the lower one when the window is
    // wider than the area; std::clamp requires that, and the left edges then line up.
    left = std::clamp(left, area.left(), std::max(area.left(), area.right() + 1 - frame.width()));
  }
  return {left, top};
}

QRect FoundLineRect(EditorText& editor, std::int64_t start, std::int64_t end) {
  const QRect first = editor.PositionRect(start);
  // The end is exclusive, so the last character is at end - 1; an empty range uses its own
  // position.
  const QRect last = editor.PositionRect(end > start ? end - 1 : end);
  QRect band = first.united(last);
  if (band.isEmpty()) return {};
  QWidget* widget = editor.Widget();
  if (widget != nullptr) {
    const QRect view(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    band.setLeft(std::min(band.left(), view.left()));
    band.setRight(std::max(band.right(), view.right()));
  }
  return band;
}

void MoveClearOf(QWidget* window, const QRect& line) {
  if (window == nullptr || line.isEmpty()) return;
  QScreen* screen = window->screen();
  const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
  const QRect frame = window->frameGeometry();
  const QPoint topLeft = PositionClearOf(frame, line, area);
  if (topLeft != frame.topLeft()) window->move(topLeft);
}

}  // namespace qbx::shell
