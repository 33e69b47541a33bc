#pragma once
// The Window menu's arrangements: cascading at a usable size, tiling one
// above another or side by side, and lining up the minimised windows.
class QMdiArea;

namespace qbx::spreadsheet::ui {

enum class TileDirection { OneAboveAnother, SideBySide };

// Cascades the visible, not minimised windows from the top left, each one a
// title bar lower and to the right of the one before, every one the same
// size: the area less the steps, and never less than two thirds of it.
void CascadeSubWindows(QMdiArea& area);
// Tiles the visible, not minimised windows of area over its whole viewport.
void TileSubWindows(QMdiArea& area, TileDirection direction);
// Lines up the minimised windows along the bottom edge of the area.
void ArrangeIcons(QMdiArea& area);

}  // namespace qbx::spreadsheet::ui
