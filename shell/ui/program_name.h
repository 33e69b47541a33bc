#pragma once
// The name a program gives itself. It titles message boxes that have no
// caption of their own and nothing else: a Qt "display name", once set, is
// added by the window system to every window's caption (" — " and the name),
// so window captions would no longer read as the program sets them.
#include <QString>

class QWidget;

namespace qbx::shell {

// Sets the application's name and leaves its display name unset.
void NameProgram(const QString& name);

// The caption of window as the window system shows it in the title bar: its
// title, followed by " — " and the display name when one was set and the
// title does not already end with it.
QString ShownCaption(const QWidget* window);

}  // namespace qbx::shell
