#pragma once
// Points the data control's messages and beeps (platform/dbf/ui) at the
// prompter, so that they look like every other message of the program and
// tests script them. The program calls this once at start-up.

namespace qbx::shell {

void RouteDataMessagesToPrompter();

}  // namespace qbx::shell
