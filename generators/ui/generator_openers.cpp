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
  shell::RegisterOpener("mnugridholes_Click", [] { ShowSingle(g_grid); });
  shell::RegisterOpener("mnuboltcircle_Click", [] { ShowSingle(g_boltCircle); });
  shell::RegisterOpener("mnulinearpatt_Click", [] { ShowSingle(g_linear); });
  shell::RegisterOpener("mnu_drlrect_Click", [] { ShowSingle(g_rectangle); });
  shell::RegisterOpener("mnurandomholes_Click", [] { ShowSingle(g_random); });
  // Lathe peck drilling, ellipse, thread milling, lathe thread cycle.
  shell::RegisterOpener("mnulathedrill_Click", [] { ShowSingle(g_latheDrill); });
  shell::RegisterOpener("mnu_ellipsegen_Click", [] { ShowModal(g_ellipse); });
  shell::RegisterOpener("mnuthreadmill_Click", [] { ShowModal(g_threadMill); });
  shell::RegisterOpener("Mnug76_Click", [] { ShowModal(g_threadCycle); });

  shell::SetDrillingDialogHook([] { return DrillingParametersDialog::Ask(); });

  // The cutting paths the library computes; each dialog is shown modally.
  shell::RegisterOpener("mnu_splinecut_Click", [] { OpenSplineCut(); });
  shell::RegisterOpener("mnu_polypocket_Click", [] { OpenPolyPocket(); });
  shell::RegisterOpener("mnucirpoc_Click", [] { OpenCircularPocket(); });
  shell::RegisterOpener("mfac_Click", [] { OpenMillFacing(); });
}

}  // namespace qbx::generators
