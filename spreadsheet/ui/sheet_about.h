#pragma once
// The spreadsheet program's about box: the shell's box with this program's
// title and version, keeping its whole system menu.
#include "shell/ui/about_box.h"

namespace qbx::spreadsheet::ui {

qbx::shell::AboutBoxSetup SheetAboutSetup();
// Help > About: shows the box modally; Ok unloads it.
void ShowSheetAbout();

}  // namespace qbx::spreadsheet::ui
