#include "generators/ui/generator_openers.h"

#include <QPointer>

#include "core/command_registry.h"
#include "generators/ui/cutting_dialogs.h"
#include "generators/ui/drillinfo.h"
#include "generators/ui/drillran.h"
#include "generators/ui/hole_dialogs.h"

namespace qbx::generators {

namespace {

QPointer<DrillGrid> g_grid;
QPointer<DrillBC> g_boltCircle;
QPointer<Drilllin> g_linear;
QPointer<DrillRect> g_rectangle;
QPointer<Drillran> g_random;

}  // namespace

void RegisterGeneratorOpeners() {
  shell::RegisterOpener("mnugridholes_Click", [] { ShowSingle(g_grid); });
  shell::RegisterOpener("mnuboltcircle_Click", [] { ShowSingle(g_boltCircle); });
  shell::RegisterOpener("mnulinearpatt_Click", [] { ShowSingle(g_linear); });
  shell::RegisterOpener("mnu_drlrect_Click", [] { ShowSingle(g_rectangle); });
  shell::RegisterOpener("mnurandomholes_Click", [] { ShowSingle(g_random); });
  shell::SetDrillingDialogHook([] { return Drillinfo::Ask(); });

  // The cutting paths the library computes; each dialog is shown modally.
  shell::RegisterOpener("mnu_splinecut_Click", [] { OpenSplineCut(); });
  shell::RegisterOpener("mnu_polypocket_Click", [] { OpenPolyPocket(); });
  shell::RegisterOpener("mnucirpoc_Click", [] { OpenCircularPocket(); });
  shell::RegisterOpener("mfac_Click", [] { OpenMillFacing(); });
}

}  // namespace qbx::generators
