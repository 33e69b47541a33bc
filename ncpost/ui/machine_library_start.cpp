/*
 * Ties creation of the starter library to the program's machine selection.
 */
#include "ncpost/ui/machine_library_start.h"

#include <optional>
#include <string>

#include "shell/core/program_state.h"
#include "ncpost/core/starter_library.h"

namespace qbx::ncpost {

void EnsureMachineLibrary() {
  // An empty result leaves the current selection untouched.
  if (const std::optional<std::string> mill = WriteStarterLibraryIfMissing()) {
    shell::Program().CurrentMachine = *mill;
  }
}

}  // namespace qbx::ncpost
