#pragma once
// Sizes and places of windows are given in twips, 1/1440 inch, and converted
// at the screen's logical resolution.
#include <QSize>

class QWidget;

namespace qbx::shell {

inline constexpr int kTwipsPerInch = 1440;

// Pixels for a horizontal or vertical length in twips on widget's screen
// (rounded to the nearest pixel).
int TwipsToPixelsX(int twips, const QWidget* widget);
int TwipsToPixelsY(int twips, const QWidget* widget);
QSize TwipsToPixels(int widthTwips, int heightTwips, const QWidget* widget);

// Gives window a fixed size of the given twips, or the least size its layout
// needs when that is larger (large fonts).
void SetFixedSizeTwips(QWidget* window, int widthTwips, int heightTwips);

// The look shared by the editor tools' forms: light grey background and a
// bold 8.25 pt font.
void ApplyToolDialogLook(QWidget* dialog);
// Places widget at left, top with the given size, all in twips of its parent.
void PlaceTwips(QWidget* widget, int left, int top, int width, int height);

// Moves window to the centre of its screen's available area.
void CenterOnScreen(QWidget* window);

}  // namespace qbx::shell
