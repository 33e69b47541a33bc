#pragma once
// The run that follows a generator dialog's OK, the same for every generator
// and for the geometry window's drilling:
//   1. the dialog hides (it keeps its texts);
//   2. the generator's own check, when it has one (it shows its message and
//      answers false to end the run);
//   3. the drilling parameters dialog, for the hole patterns (Cancel ends the
//      run: no wait box, nothing written, no post window);
//   4. the wait box while the tool path is written (a hole pattern writes
//      with the parameters of that dialog's OK);
//   5. on a complete write the post window; on a refused or failed one the
//      message (OK only, the program's title) and no post window, because it
//      would post the earlier file as if it were this one.
#include <QWidget>

#include <functional>

#include "platform/toolpath/drill_cycle.h"
#include "platform/toolpath/toolpath_outcome.h"

namespace qbx::shell {

struct GeneratorRun {
  std::function<bool()> check;
  // Writes the tool path (every generator but the hole patterns).
  std::function<toolpath::ToolpathOutcome()> write;
  // Writes the holes: set in place of write, it asks for the drilling
  // parameters first.
  std::function<toolpath::ToolpathOutcome(const toolpath::DrillCycleParams&)> writeHoles;
};

// Runs the steps above for dialog (may be null); true when the file was
// written and the post window shown.
bool RunGenerator(QWidget* dialog, const GeneratorRun& run);

}  // namespace qbx::shell
