#pragma once
// The main window as owner of the dialogs and tool windows its commands open:
// each stands in front of it, opens centred on it and has a title bar with a
// close button only (no minimise, no maximise).
class QWidget;

namespace qbx::shell {

// The window that owns the commands' dialogs (the main frame sets itself);
// null while there is none.
void SetDialogOwner(QWidget* owner);
QWidget* DialogOwner();

// Takes the minimise and maximise buttons off window's title bar; a window
// that left its title bar to the window system gets caption and close button.
void CloseButtonOnly(QWidget* window);

// A dialog of a command: CloseButtonOnly, then placed on the dialog owner
// (PlaceOnOwner). Call before it is first shown; harmless again later.
void OwnByMainWindow(QWidget* dialog);

}  // namespace qbx::shell
