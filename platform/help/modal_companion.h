#pragma once
// Help beside modal dialogs. A modal dialog blocks input to every window that
// is not its own, so a help window asked for from such a dialog is made the
// dialog's transient window: it can be read, scrolled, searched and closed
// while the dialog waits. A help window that was not on the screen yet opens
// beside the dialog instead of over it. When the dialog hides, the help window
// is handed to the modal window still open below it, or let go; it never
// belongs to the dialog, so it outlives it.
#include <QRect>
#include <QSize>

class QWidget;

namespace qbx::help {

// Ties window (a top-level window) to the active modal window, when there is
// one other than window itself, and to every modal window shown later while
// window is on the screen. Call it before showing window.
void TieToActiveModal(QWidget* window);

// Where a window of the given size goes beside dialog within available: to its
// right, else to its left, narrowed to the room there when needed (not below
// minimumWidth); with no room on either side, at the side with more room.
QRect PlaceBeside(const QRect& dialog, QSize size, const QRect& available, int minimumWidth);

// Where a window's frame of the given size goes when nothing else places it:
// centred in available, shrunk to fit it.
QRect PlaceCentred(QSize size, const QRect& available);

// At the first showing of a window that nothing has placed yet (not tied
// beside a dialog, not moved): centred on its screen and whole on it, so no
// part opens below the screen.
void PlaceOnScreenAtFirstShow(QWidget* window);

}  // namespace qbx::help
