// The one place where the subsystems' windows are hooked into the command
// table. A subsystem that builds the dialogs of some menu entries offers a
// function that registers their openers (RegisterOpener in
// shell/core/command_registry.h, by command id such as
// EditorCommand::NcCodeSetup); add its call here. Entries without an opener
// tell the user that they are not available yet.
#include "app/command_openers.h"

#include "calculators/ui/calculator_dialog.h"
#include "generators/ui/generator_openers.h"
#include "geometry/ui/geom_window.h"
#include "ncpost/ui/post_processor_window.h"
#include "organizer/ui/organizer_openers.h"
#include "shell/ui/main_frame.h"

namespace qbx::app {

void RegisterAllOpeners() {
  shell::RegisterShellOpeners();  // Preferences, About
  ncpost::RegisterPostOpeners();  // Options > NC-Code Setup; Edit > NC Code Macros
  calculators::RegisterCalculatorOpeners();  // the calculator menus and toolbar keys
  generators::RegisterGeneratorOpeners();    // the hole patterns; the drilling parameters
  organizer::RegisterOrganizerOpeners();     // the organizer's windows
  geometry::RegisterGeometryOpeners();       // Mill and Lathe Geometry: the geometry window
}

}  // namespace qbx::app
