/*
 * Creates the planner's printing, about box and help objects as children of the main window and
 * returns plain pointers to them, which the caller must not delete or use after the window is
 * gone.
 */
#include "planner/ui/planner_commands.h"

#include "planner/ui/planner_about_box.h"
#include "planner/ui/planner_help.h"
#include "planner/ui/planner_printing.h"
#include "planner/ui/planner_window.h"

namespace qbx::planner {

PlannerCommands InstallPlannerCommands(PlannerWindow& window) {
  PlannerCommands commands;
  commands.printing = new PlannerPrinting(window);
  commands.about = new PlannerAboutBox(&window);
  PlannerAboutBox* about = commands.about;
  window.SetCommand(PlannerCommand::About, [about] { about->ShowAbout(); });
  commands.help = new PlannerHelp(window);
  return commands;
}

}  // namespace qbx::planner
