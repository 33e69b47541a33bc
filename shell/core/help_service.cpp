/*
 * Routes help requests to the installed service or, while none is set, to one shared recorder.
 */
#include "shell/core/help_service.h"

namespace qbx::shell {

namespace {
RecordingHelpService g_recording;
HelpService* g_service = nullptr;
}  // namespace

HelpService& Help() { return g_service != nullptr ? *g_service : g_recording; }

void SetHelpService(HelpService* service) { g_service = service; }

}  // namespace qbx::shell
