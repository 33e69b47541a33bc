/*
 * Fills the shell's about box with this program's title and version; the version is read from the
 * shared state at each call, so it shows 0.0 until appVersion is set.
 */
#include "spreadsheet/ui/sheet_about.h"

#include "platform/format/picture_format.h"
#include "spreadsheet/ui/program_state.h"

namespace qbx::spreadsheet::ui {

qbx::shell::AboutBoxSetup SheetAboutSetup() {
  qbx::shell::AboutBoxSetup setup;
  setup.title = QStringLiteral("QUILLBEX 2009");
  // One decimal is always written, a second if needed: 1 gives "1.0", 1.25 gives "1.25".
  setup.versionText = QStringLiteral("Version ") +
                      QString::fromStdString(qbx::format::FormatNumber(Program().appVersion, "0.0#"));
  setup.trimSystemMenu = false;
  return setup;
}

void ShowSheetAbout() { qbx::shell::ShowAboutModal(SheetAboutSetup()); }

}  // namespace qbx::spreadsheet::ui
