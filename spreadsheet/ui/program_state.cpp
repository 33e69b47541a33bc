/*
 * Holds the shared values in one function-local static, built on first use; a reset goes field by
 * field, so a new field needs its own line there.
 */
#include "spreadsheet/ui/program_state.h"

#include "platform/help/html_help.h"

namespace qbx::spreadsheet::ui {

// Defined here, where HTMLHelp is a complete type, as the unique_ptr to it needs.
ProgramState::ProgramState() = default;
ProgramState::~ProgramState() = default;

namespace {
ProgramState& State() {
  static ProgramState state;
  return state;
}
}  // namespace

ProgramState& Program() { return State(); }

void ResetProgram() {
  ProgramState& s = State();
  s.sheetCounter = 0;
  s.appTitle.clear();
  s.colorTargetIsText = 0;
  s.fillColorIndex = 0;
  s.textColorIndex = 0;
  s.painterState = 0;
  s.painterSource = {};
  s.appVersion = 0.0f;
  s.sheetHelp.reset();
}

}  // namespace qbx::spreadsheet::ui
