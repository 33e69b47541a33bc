#pragma once
// Where a dialog or tool window stands: in front of the window that opened it,
// centred on that window the first time it shows, and where it was (or where
// the user dragged it) every time after.
class QWidget;

namespace qbx::shell {

// Makes window belong to owner: a top-level window kept in front of owner by
// the window system (its transient parent), never behind the main window.
// The first time window is shown it is centred on owner's frame at the size
// its layout gives it, and kept inside owner's screen; later shows leave it
// where it stands. With no owner it is centred on its screen instead. Call it
// before the window is first shown; on a window already shown it centres at
// once. The window keeps its own flags (title-bar buttons).
void PlaceOnOwner(QWidget* window, QWidget* owner);

// True once PlaceOnOwner has placed window at its first show.
bool WasPlaced(const QWidget* window);

}  // namespace qbx::shell
