// The calculator commands: each shows its single dialog modally and, after
// OK, its composed report in the results window.
#include <QPointer>

#include "calculators/ui/angle_dialogs.h"
#include "calculators/ui/angle_conversion_dialog.h"
#include "calculators/ui/circle_dialogs.h"
#include "calculators/ui/drill_dialogs.h"
#include "calculators/ui/stock_dialogs.h"
#include "calculators/ui/expression_calculator_dialog.h"
#include "calculators/ui/unit_conversion_dialog.h"
#include "calculators/ui/fractal_window.h"
#include "calculators/ui/speed_feed_calculator.h"
#include "calculators/ui/calculator_dialog.h"
#include "calculators/ui/cusp_height_dialog.h"
#include "calculators/ui/polar_conversion_dialog.h"
#include "calculators/ui/sine_bar_dialog.h"
#include "calculators/ui/gear_dialog.h"
#include "calculators/ui/library_report_dialog.h"
#include "calculators/ui/polygon_dialog.h"
#include "calculators/ui/thread_data_dialog.h"
#include "calculators/ui/triangle_solver_dialog.h"
#include "calculators/ui/speed_feed_database_dialog.h"
#include "calculators/ui/reference_info_dialog.h"
#include "shell/core/command_registry.h"
#include "shell/core/program_state.h"
#include "shell/ui/results_form.h"
#include "shell/ui/dialog_owner.h"

namespace qbx::calculators {

namespace {

QPointer<AngleConversionDialog> g_angle;
QPointer<SineBarDialog> g_sinebar;
QPointer<CuspHeightDialog> g_cusp;
QPointer<PolarConversionDialog> g_polar;
QPointer<SpeedFeedCalculator> g_speedFeed;
QPointer<ExpressionCalculatorDialog> g_calc;
QPointer<UnitConversionDialog> g_conversions;
QPointer<ThreePointCircleDialog> g_threePoint;
QPointer<CircularChordDialog> g_chord;
QPointer<TruePositionDialog> g_truePosition;
QPointer<TurningFinishDialog> g_turnFinish;
QPointer<DrillDepthDialog> g_drillDepth;
QPointer<CenterDrillDepthDialog> g_centerDrill;
QPointer<TaperDialog> g_taper;
QPointer<ChamferDepthDialog> g_chamfer;
QPointer<DovetailDialog> g_dovetail;
QPointer<GageBlockDialog> g_gageBlocks;
QPointer<BeltLengthDialog> g_belt;
QPointer<BarStockDialog> g_barStock;
QPointer<CountersinkDialog> g_countersink;

// The modeless taper dialog: shown beside the editor; a second command only
// brings it to the front. Its Ok shows the report.
void ShowTaper() {
  if (g_taper.isNull()) {
    g_taper = new TaperDialog;
    shell::OwnByMainWindow(g_taper);
    QObject::connect(g_taper, &QDialog::accepted, g_taper,
                     [] { shell::ResultsForm::Show(g_taper->Report()); });
  }
  TaperDialog& taper = *g_taper;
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
  SingleDialog(slot).exec();
}

// Composed report flow: the dialog modally; after OK its report; the dialog
// stays hidden with its values (unless its close box discarded it).
template <typename T>
void RunComposed(QPointer<T>& slot) {
  T& dialog = SingleDialog(slot);
  shell::Program().DialogOK = 0;
  dialog.exec();
  if (slot.isNull() || shell::Program().DialogOK != -1) return;
  shell::ResultsForm::Show(dialog.Report());
}

}  // namespace

void RegisterCalculatorOpeners() {
  shell::RegisterOpener("Mnuangconv_Click", [] { RunComposed(g_angle); });
  shell::RegisterOpener("mnuSinebar_Click", [] { RunComposed(g_sinebar); });
  shell::RegisterOpener("mnucuspcalc_Click", [] { RunComposed(g_cusp); });
  shell::RegisterOpener("mnuxypol_Click", [] { RunComposed(g_polar); });
  shell::RegisterOpener("mnuspeedfeedcalc_Click", [] { RunComposed(g_speedFeed); });
  shell::RegisterOpener("mnucalc_Click", [] { RunOwn(g_calc); });
  shell::RegisterOpener("mnu_conversions_Click", [] { RunOwn(g_conversions); });
  shell::RegisterOpener("mnufract_Click", [] { ShowFractals(); });
  shell::RegisterOpener("threepointcircle_Click", [] { RunComposed(g_threePoint); });
  shell::RegisterOpener("mnucrdcalc_Click", [] { RunComposed(g_chord); });
  shell::RegisterOpener("mnutrupos_Click", [] { RunComposed(g_truePosition); });
  shell::RegisterOpener("mnuturnfinish_Click", [] { RunComposed(g_turnFinish); });
  shell::RegisterOpener("menudrilldepthcalc_Click", [] { RunComposed(g_drillDepth); });
  shell::RegisterOpener("mnucdrilldepth_Click", [] { RunComposed(g_centerDrill); });
  shell::RegisterOpener("mnutaper_Click", [] { ShowTaper(); });
  shell::RegisterOpener("mnuchamferdepth_Click", [] { RunComposed(g_chamfer); });
  shell::RegisterOpener("mnudovetail_Click", [] { RunComposed(g_dovetail); });
  shell::RegisterOpener("mnugageblock_Click", [] { RunComposed(g_gageBlocks); });
  shell::RegisterOpener("mnubeltlen_Click", [] { RunComposed(g_belt); });
  shell::RegisterOpener("mnubarstock_Click", [] { RunComposed(g_barStock); });
  shell::RegisterOpener("mnucgeom_Click", [] { RunComposed(g_countersink); });
  // Library reports: the triangle solver starts afresh every time; the others
  // keep their entries after OK.
  shell::RegisterOpener("mnutrianglesolver_Click",
                        [] { RunLibraryReport(g_triangle, Make<TriangleSolverDialog>, false); });
  shell::RegisterOpener("mnuthreadinfo_Click",
                        [] { RunLibraryReport(g_thread, Make<ThreadDataDialog>, true); });
  shell::RegisterOpener("mnugearinfo_Click",
                        [] { RunLibraryReport(g_gear, Make<GearDialog>, true); });
  shell::RegisterOpener("mnupolygons_Click",
                        [] { RunLibraryReport(g_polygon, Make<PolygonDialog>, true); });
  // The speed and feed database: a fresh window every showing.
  shell::RegisterOpener("mnusfdb_Click", [] { RunSpeedFeedDatabase(); });
  // The reference documents: one window, kept after Exit.
  shell::RegisterOpener("mnurefinfo_Click", [] { ShowReferenceWindow(); });
}

}  // namespace qbx::calculators
