#include "planner/ui/planner_commands.h"

#include "planner/ui/about_form.h"
#include "planner/ui/main_form.h"
#include "planner/ui/planner_help.h"
#include "planner/ui/planner_printing.h"

namespace qbx::planner {

PlannerCommands InstallPlannerCommands(MainForm& form) {
  PlannerCommands commands;
  commands.printing = new PlannerPrinting(form);
  commands.about = new AboutForm(&form);
  AboutForm* about = commands.about;
  form.SetCommand(QStringLiteral("mnuHelpAboutClick"), [about] { about->ShowAbout(); });
  commands.help = new PlannerHelp(form);
  return commands;
}

}  // namespace qbx::planner
