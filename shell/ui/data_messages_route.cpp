/*
 * Installs two callbacks, for texts and for beeps, which ask for the current prompter at each
 * call.
 */
#include "shell/ui/data_messages_route.h"

#include "platform/dbf/ui/data_messages.h"
#include "shell/ui/prompter.h"

namespace qbx::shell {

void RouteDataMessagesToPrompter() {
  dbf::ui::SetDataMessageHook(
      {[](const QString& text) { Prompt().Message(text, MessageButtons::Ok, MessageIcon::Exclamation); },
       [] { Prompt().Beep(); }});
}

}  // namespace qbx::shell
