/*
 * Connects the editor's generator commands to their dialogs and installs the drilling parameters
 * dialog in the shell. Registering builds no dialog here: the openers run later, and ShowSingle or
 * ShowModal then fills the matching pointer or reuses the instance it holds. The hole patterns and
 * lathe drilling open modeless, while the ellipse and thread dialogs block until they are closed.
 */
#include "generators/ui/generator_openers.h"

#include <QPointer>

#include "shell/core/command_registry.h"
#include "generators/ui/cutting_dialogs.h"
#include "generators/ui/drilling_parameters_dialog.h"
#include "generators/ui/random_drilling_dialog.h"
#include "generators/ui/hole_dialogs.h"
#include "generators/ui/ellipse_dialog.h"
#include "generators/ui/lathe_drill_dialog.h"
#include "generators/ui/thread_cycle_dialog.h"
#include "generators/ui/thread_mill_dialog.h"

namespace qbx::generators {

namespace {

// QPointer clears itself when the close box deletes the dialog; a plain pointer would be left
// dangling for the next command.
QPointer<GridDrillingDialog> g_grid;
QPointer<BoltCircleDrillingDialog> g_boltCircle;
QPointer<LinearDrillingDialog> g_linear;
QPointer<RectangleDrillingDialog> g_rectangle;
QPointer<RandomDrillingDialog> g_random;

// Lathe peck drilling, ellipse, thread milling, lathe thread cycle.
QPointer<LathePeckDrillingDialog> g_latheDrill;
QPointer<EllipseDialog> g_ellipse;
QPointer<ThreadMillDialog> g_threadMill;
QPointer<ThreadCycleDialog> g_threadCycle;

}  // namespace

void RegisterGeneratorOpeners() {
  using shell::EditorCommand;
  // The pointers have static lifetime, so the stored lambdas need no captures.
  shell::RegisterOpener(EditorCommand::GridOfHoles, [] { ShowSingle(g_grid); });
  shell::RegisterOpener(EditorCommand::BoltCircle, [] { ShowSingle(g_boltCircle); });
  shell::RegisterOpener(EditorCommand::LinearPattern, [] { ShowSingle(g_linear); });
  shell::RegisterOpener(EditorCommand::RectangleOfHoles, [] { ShowSingle(g_rectangle); });
  shell::RegisterOpener(EditorCommand::RandomHoles, [] { ShowSingle(g_random); });
  // Lathe peck drilling, ellipse, thread milling, lathe thread cycle.
  shell::RegisterOpener(EditorCommand::LatheDrilling, [] { ShowSingle(g_latheDrill); });
  shell::RegisterOpener(EditorCommand::EllipseGenerator, [] { ShowModal(g_ellipse); });
  shell::RegisterOpener(EditorCommand::ThreadMilling, [] { ShowModal(g_threadMill); });
  shell::RegisterOpener(EditorCommand::ThreadCycleGenerator, [] { ShowModal(g_threadCycle); });

  // Passes the function itself and does not call it. An empty optional from Ask stands for Cancel.
  shell::SetDrillingDialogHook(&DrillingParametersDialog::Ask);

  // The cutting paths the library computes; each dialog is shown modally.
  shell::RegisterOpener(EditorCommand::SplineCutting, [] { OpenSplineCut(); });
  shell::RegisterOpener(EditorCommand::PolygonPocketing, [] { OpenPolyPocket(); });
  shell::RegisterOpener(EditorCommand::CircularPocketing, [] { OpenCircularPocket(); });
  shell::RegisterOpener(EditorCommand::MillFacing, [] { OpenMillFacing(); });
}

}  // namespace qbx::generators
