// The calculator commands: each shows its single dialog modally and, after
// OK, its composed report in the results window.
#include <QPointer>

#include "calculators/ui/angle_dialogs.h"
#include "calculators/ui/angle_form.h"
#include "calculators/ui/circle_dialogs.h"
#include "calculators/ui/drill_dialogs.h"
#include "calculators/ui/stock_dialogs.h"
#include "calculators/ui/calc_form.h"
#include "calculators/ui/calcs_form.h"
#include "calculators/ui/fract.h"
#include "calculators/ui/sf_calc_form.h"
#include "calculators/ui/calculator_dialog.h"
#include "calculators/ui/cuspcalc.h"
#include "calculators/ui/polarcalc.h"
#include "calculators/ui/sinebar.h"
#include "calculators/ui/gear_form.h"
#include "calculators/ui/library_report_dialog.h"
#include "calculators/ui/polyform.h"
#include "calculators/ui/thread_form.h"
#include "calculators/ui/triangle_form.h"
#include "calculators/ui/frmsfdb.h"
#include "calculators/ui/refform.h"
#include "shell/core/command_registry.h"
#include "shell/ui/results_form.h"
#include "shell/ui/dialog_kit.h"
#include "shell/ui/dialog_owner.h"

namespace qbx::calculators {

namespace {

QPointer<AngleForm> g_angle;
QPointer<Sinebar> g_sinebar;
QPointer<cuspcalc> g_cusp;
QPointer<Polarcalc> g_polar;
QPointer<SFCALCFORM> g_speedFeed;
QPointer<CalcForm> g_calc;
QPointer<CalcsForm> g_conversions;
QPointer<Arc3points> g_threePoint;
QPointer<chordcalc> g_chord;
QPointer<Truposform> g_truePosition;
QPointer<Turnfinish> g_turnFinish;
QPointer<DrillDepthForm> g_drillDepth;
QPointer<CDrillDepthForm> g_centerDrill;
QPointer<Taperform> g_taper;
QPointer<chamferdepth> g_chamfer;
QPointer<Dovetailform> g_dovetail;
QPointer<Gageblockform> g_gageBlocks;
QPointer<Beltcalc> g_belt;
QPointer<Barstock> g_barStock;
QPointer<countersink_geometry> g_countersink;

// The modeless taper dialog: shown beside the editor; a second command only
// brings it to the front. Its Ok shows the report.
void ShowTaper() {
  if (g_taper.isNull()) {
    g_taper = new Taperform;
    shell::OwnByMainWindow(g_taper);
    QObject::connect(g_taper, &QDialog::accepted, g_taper,
                     [] { shell::ResultsForm::Show(g_taper->Report()); });
  }
  Taperform& taper = *g_taper;
  taper.show();
  taper.raise();
  taper.activateWindow();
}

// The calculators whose report the library writes.
QPointer<LibraryReportDialog> g_triangle, g_thread, g_gear, g_polygon;
template <typename T>
LibraryReportDialog* Make() {
  return new T;
}

// A dialog that computes on its own and reports nothing back.
template <typename T>
void RunOwn(QPointer<T>& slot) {
  shell::SingleOwnedWindow(slot).exec();
}

// Composed report flow: the dialog modally; after OK its report; the dialog
// stays hidden with its values (unless its close box discarded it).
template <typename T>
void RunComposed(QPointer<T>& slot) {
  T& dialog = shell::SingleOwnedWindow(slot);
  const bool ok = dialog.exec() == QDialog::Accepted;
  if (slot.isNull() || !ok) return;
  shell::ResultsForm::Show(dialog.Report());
}

}  // namespace

void RegisterCalculatorOpeners() {
  using shell::EditorCommand;
  shell::RegisterOpener(EditorCommand::AngleConversions, [] { RunComposed(g_angle); });
  shell::RegisterOpener(EditorCommand::SineBar, [] { RunComposed(g_sinebar); });
  shell::RegisterOpener(EditorCommand::CuspHeight, [] { RunComposed(g_cusp); });
  shell::RegisterOpener(EditorCommand::XyPolar, [] { RunComposed(g_polar); });
  shell::RegisterOpener(EditorCommand::SpeedFeedCalculator, [] { RunComposed(g_speedFeed); });
  shell::RegisterOpener(EditorCommand::Calculator, [] { RunOwn(g_calc); });
  shell::RegisterOpener(EditorCommand::Conversions, [] { RunOwn(g_conversions); });
  shell::RegisterOpener(EditorCommand::Fractals, [] { ShowFractals(); });
  shell::RegisterOpener(EditorCommand::ThreePointCircle, [] { RunComposed(g_threePoint); });
  shell::RegisterOpener(EditorCommand::CircularChord, [] { RunComposed(g_chord); });
  shell::RegisterOpener(EditorCommand::TruePosition, [] { RunComposed(g_truePosition); });
  shell::RegisterOpener(EditorCommand::TurningFinish, [] { RunComposed(g_turnFinish); });
  shell::RegisterOpener(EditorCommand::DrillDepth, [] { RunComposed(g_drillDepth); });
  shell::RegisterOpener(EditorCommand::CenterDrillDepth, [] { RunComposed(g_centerDrill); });
  shell::RegisterOpener(EditorCommand::TaperCalculations, [] { ShowTaper(); });
  shell::RegisterOpener(EditorCommand::ChamferDepth, [] { RunComposed(g_chamfer); });
  shell::RegisterOpener(EditorCommand::DoveTail, [] { RunComposed(g_dovetail); });
  shell::RegisterOpener(EditorCommand::GageBlockStacker, [] { RunComposed(g_gageBlocks); });
  shell::RegisterOpener(EditorCommand::BeltLength, [] { RunComposed(g_belt); });
  shell::RegisterOpener(EditorCommand::BarStockPartsCount, [] { RunComposed(g_barStock); });
  shell::RegisterOpener(EditorCommand::CountersinkGeometry, [] { RunComposed(g_countersink); });
  // Library reports: the triangle solver starts afresh every time; the others
  // keep their entries after OK.
  shell::RegisterOpener(EditorCommand::TriangleSolver,
                        [] { RunLibraryReport(g_triangle, Make<TriangleForm>, false); });
  shell::RegisterOpener(EditorCommand::ThreadInformation,
                        [] { RunLibraryReport(g_thread, Make<ThreadForm>, true); });
  shell::RegisterOpener(EditorCommand::GearInformation,
                        [] { RunLibraryReport(g_gear, Make<GearForm>, true); });
  shell::RegisterOpener(EditorCommand::Polygons,
                        [] { RunLibraryReport(g_polygon, Make<Polyform>, true); });
  // The speed and feed database: a fresh window every showing.
  shell::RegisterOpener(EditorCommand::SpeedFeedDatabase, [] { RunSpeedFeedDatabase(); });
  // The reference documents: one window, kept after Exit.
  shell::RegisterOpener(EditorCommand::ReferenceInfo, [] { ShowReferenceWindow(); });
}

}  // namespace qbx::calculators
