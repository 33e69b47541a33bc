#include "planner/ui/planner_commands.h"

#include "planner/ui/planner_about_box.h"
#include "planner/ui/planner_help.h"
#include "planner/ui/planner_printing.h"
#include "planner/ui/planner_window.h"

namespace qbx::planner {

PlannerCommands InstallPlannerCommands(PlannerWindow& form) {
  PlannerCommands commands;
  commands.printing = new PlannerPrinting(form);
  commands.about = new PlannerAboutBox(&form);
  PlannerAboutBox* about = commands.about;
  form.SetCommand(PlannerCommand::About, [about] { about->ShowAbout(); });
  commands.help = new PlannerHelp(form);
  return commands;
}

}  // namespace qbx::planner
