/*
 * Ties the Help menu's contents and index commands to one help file in the program folder. The
 * constructor settles on a viewer host, makes the HTMLHelp object on it, sets the file and then
 * plugs both commands into the window.
 */
#include "planner/ui/planner_help.h"

#include "platform/help/html_help.h"
#include "platform/help/viewer_host.h"
#include "platform/paths/program_folder.h"
#include "planner/ui/planner_window.h"
#include "shell/ui/prompter.h"

namespace qbx::planner {

namespace {
void ShowHelpMessage(const std::string& text, help::MessageIcon icon, const std::string& caption) {
  using shell::MessageIcon;
  const MessageIcon shown = icon == help::MessageIcon::Stop          ? MessageIcon::Critical
                            : icon == help::MessageIcon::Exclamation ? MessageIcon::Exclamation
                                                                     : MessageIcon::Information;
  shell::Prompt().Message(QString::fromStdString(text), shell::MessageButtons::Ok, shown,
                          QString::fromStdString(caption));
}
}  // namespace

std::string HelpFilePath() { return (paths::ProgramFolder() / "qbxpim.chm").string(); }

PlannerHelp::PlannerHelp(PlannerWindow& window, help::HelpHost* host)
    : QObject(&window), helpFilePath_(HelpFilePath()) {
  if (host == nullptr) {
    help::ViewerHost& viewer = help::ViewerHost::Instance();
    // A host passed in by the caller does not get its message sink set here.
    viewer.SetMessageSink(ShowHelpMessage);
    host = &viewer;
  }
  help_ = std::make_unique<help::HTMLHelp>(host, ShowHelpMessage);
  help_->SetCHMFile(helpFilePath_);
  // The commands capture this, so they must not run once this object is gone.
  window.SetCommand(PlannerCommand::HelpContents, [this] { ShowContents(); });
  window.SetCommand(PlannerCommand::HelpIndex, [this] { ShowIndex(); });
}

// Defined here because unique_ptr needs the complete HTMLHelp type to delete it, and the header
// merely declares that class.
PlannerHelp::~PlannerHelp() = default;

void PlannerHelp::ShowContents() { help_->HHDisplayContents(0); }
void PlannerHelp::ShowIndex() { help_->HHDisplayIndex(0); }

}  // namespace qbx::planner
