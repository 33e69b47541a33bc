/*
 * Holds the one shared state object; resetting assigns in place, so references stay valid.
 */
#include "shell/core/program_state.h"

namespace qbx::shell {

namespace {
ProgramState g_program;
}

ProgramState& Program() { return g_program; }

void ResetProgramState() { g_program = ProgramState{}; }

}  // namespace qbx::shell
