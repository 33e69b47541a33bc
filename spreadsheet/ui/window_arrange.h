#pragma once
// The Window menu's arrangements that the document area lacks: tiling one
// above another or side by side, and lining up the minimised windows.
class QMdiArea;

namespace spreadsheet::ui {

enum class TileDirection { OneAboveAnother, SideBySide };

// Tiles the visible, not minimised windows of area over its whole viewport.
void TileSubWindows(QMdiArea& area, TileDirection direction);
// Lines up the minimised windows along the bottom edge of the area.
void ArrangeIcons(QMdiArea& area);

}  // namespace spreadsheet::ui
