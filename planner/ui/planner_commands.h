#pragma once
// The windows the planner makes at start after its main window, in order:
// the report setup (with the printing commands), then the about box; and the
// help commands. They live as long as the main window.
namespace qbx::planner {

class MainForm;
class PlannerPrinting;
class PlannerHelp;
class AboutForm;

struct PlannerCommands {
  PlannerPrinting* printing = nullptr;
  AboutForm* about = nullptr;
  PlannerHelp* help = nullptr;
};

PlannerCommands InstallPlannerCommands(MainForm& form);

}  // namespace qbx::planner
