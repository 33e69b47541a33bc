#pragma once
// Keeping a tool window off the text it points at: after Find selects a match,
// the Find window steps aside so that the found line is never under it.
#include <QPoint>
#include <QRect>

#include <cstdint>

class QWidget;

namespace qbx::shell {

class EditorText;

// Where a window whose frame is frame should stand so that it covers no part
// of line, within area (the screen's free part): frame's own top-left when it
// covers none of line already; else the nearer of just above and just below
// line (keeping its left edge) that fits in area; else the side with more
// room, kept inside area as far as it goes.
QPoint PositionClearOf(const QRect& frame, const QRect& line, const QRect& area);

// The band of the editor's text from the character at start to the one
// before end, as wide as the editor's visible text (global coordinates);
// empty when the selection is out of sight.
QRect FoundLineRect(EditorText& editor, std::int64_t start, std::int64_t end);

// Moves window (its frame) off line, within its screen's free part.
void MoveClearOf(QWidget* window, const QRect& line);

}  // namespace qbx::shell
