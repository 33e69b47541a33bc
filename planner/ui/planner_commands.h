#pragma once
// The windows the planner makes at start after its main window, in order:
// the report setup (with the printing commands), then the about box; and the
// help commands. They live as long as the main window.
namespace qbx::planner {

class PlannerWindow;
class PlannerPrinting;
class PlannerHelp;
class PlannerAboutBox;

struct PlannerCommands {
  PlannerPrinting* printing = nullptr;
  PlannerAboutBox* about = nullptr;
  PlannerHelp* help = nullptr;
};

PlannerCommands InstallPlannerCommands(PlannerWindow& window);

}  // namespace qbx::planner
