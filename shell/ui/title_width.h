#pragma once
// Room for a window's whole caption: the window system draws the caption in
// the title bar beside the window menu and the close button, and cuts it
// when the window is narrower than that.
class QWidget;

namespace qbx::shell {

// The outer width window needs to show its whole caption in its title bar.
int TitleBarWidth(const QWidget* window);

// Makes window at least that wide (its minimum width; a fixed-width window
// gets that fixed width when it was narrower).
void WidenForTitle(QWidget* window);

// The same for a message box or an input box, whose layouts size them to
// their text: a stretch below the text keeps them as wide as the caption.
void WidenLaidOutBoxForTitle(QWidget* box);

}  // namespace qbx::shell
