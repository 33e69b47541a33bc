#include "app/help_setup.h"

#include "shell/core/help_service.h"
#include "platform/help/html_help.h"
#include "platform/help/viewer_host.h"
#include "platform/paths/program_folder.h"
#include "shell/ui/prompter.h"

#include <QString>

#include <memory>
#include <string>

namespace qbx::app {

using namespace shell;  // the help service seam, the prompter and the library binding

namespace {

MessageIcon PrompterIcon(help::MessageIcon icon) {
  switch (icon) {
    case help::MessageIcon::Stop: return MessageIcon::Critical;
    case help::MessageIcon::Exclamation: return MessageIcon::Exclamation;
    case help::MessageIcon::Information: return MessageIcon::Information;
  }
  return MessageIcon::None;
}

// Help's messages are message boxes with an OK button, like every other
// message of the program.
void ShowHelpMessage(const std::string& text, help::MessageIcon icon, const std::string& caption) {
  Prompt().Message(QString::fromStdString(text), MessageButtons::Ok, PrompterIcon(icon),
                   QString::fromStdString(caption));
}

// The help seam served by the program's help object: a Help button shows the
// topic of its context number; the Help menu's pages; closing at the end.
class HtmlHelpService : public HelpService {
 public:
  explicit HtmlHelpService(help::HTMLHelp& help) : help_(help) {}

  void DisplayTopic(int contextId) override {
    help_.SetHHTopicID(contextId);
    help_.HHDisplayTopicID(0);
  }
  void DisplayContents() override { help_.HHDisplayContents(0); }
  void DisplayIndex() override { help_.HHDisplayIndex(0); }
  void DisplaySearch() override { help_.HHDisplaySearch(0); }
  void CloseAll() override { help_.HHClose(); }

 private:
  help::HTMLHelp& help_;
};

std::unique_ptr<help::HTMLHelp> g_helpObject;
std::unique_ptr<HtmlHelpService> g_service;

void Release() {
  SetHelpService(nullptr);
  g_service.reset();
  g_helpObject.reset();
}

}  // namespace

void SetUpHelp() {
  Release();
  help::ViewerHost& viewer = help::ViewerHost::Instance();
  viewer.SetMessageSink(ShowHelpMessage);
  g_helpObject = std::make_unique<help::HTMLHelp>(&viewer, ShowHelpMessage);
  help::HTMLHelp& h = *g_helpObject;
  h.SetCHMFile((paths::ProgramFolder() / "QBX2018.chm").string());
  h.SetHHPopupFile("CSQBX2018.txt");
  h.SetHHWindow("Main");
  // The popup style.
  h.SetHHPopupType(1);
  h.SetHHPopupCustomColors(-1);
  h.SetHHPopupCustomBackColor(-1);
  h.SetHHPopupCustomTextColor(-1);
  h.SetHHPopupTextSize("8");
  g_service = std::make_unique<HtmlHelpService>(h);
  SetHelpService(g_service.get());
}

help::HTMLHelp* HelpObject() { return g_helpObject.get(); }

void CloseHelp() {
  if (g_helpObject) g_helpObject->HHClose();
  Release();
}

}  // namespace qbx::app
