/*
 * Takes a generator from its dialog's OK to the post window and stops at the first step that
 * refuses.
 */
#include "shell/ui/generator_run.h"

#include "shell/core/command_registry.h"
#include "shell/ui/prompter.h"
#include "shell/ui/wait_box.h"

namespace qbx::shell {

bool RunGenerator(QWidget* dialog, const GeneratorRun& run) {
  if (dialog != nullptr) dialog->hide();
  if (run.check && !run.check()) return false;
  std::optional<toolpath::DrillCycleParams> drilling;
  if (run.writeHoles) {
    drilling = ShowDrillingDialog();
    if (!drilling) return false;
  }

  // Stands when neither writeHoles nor write is set, so such a run ends in the message and not in
  // the post window.
  toolpath::ToolpathOutcome outcome = toolpath::ToolpathOutcome::kCannotCreate;
  {
    // This scope ends the wait before a message or the post window appears.
    Wait wait;
    if (run.writeHoles) {
      outcome = run.writeHoles(*drilling);
    } else if (run.write) {
      outcome = run.write();
    }
  }
  if (outcome != toolpath::ToolpathOutcome::kWritten) {
    const MessageIcon icon = outcome == toolpath::ToolpathOutcome::kCannotCreate
                                 ? MessageIcon::None
                                 : MessageIcon::Exclamation;
    Prompt().Message(QString::fromStdString(toolpath::ToolpathOutcomeMessage(outcome)),
                     MessageButtons::Ok, icon);
    return false;
  }
  ShowPostWindow();
  return true;
}

}  // namespace qbx::shell
