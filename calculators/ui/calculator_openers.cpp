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
#include "shell/ui/results_form.h"
#include "shell/ui/dialog_kit.h"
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
                        [] { RunLibraryReport(g_triangle, Make<TriangleSolverDialog>, false); });
  shell::RegisterOpener(EditorCommand::ThreadInformation,
                        [] { RunLibraryReport(g_thread, Make<ThreadDataDialog>, true); });
  shell::RegisterOpener(EditorCommand::GearInformation,
                        [] { RunLibraryReport(g_gear, Make<GearDialog>, true); });
  shell::RegisterOpener(EditorCommand::Polygons,
                        [] { RunLibraryReport(g_polygon, Make<PolygonDialog>, true); });
  // The speed and feed database: a fresh window every showing.
  shell::RegisterOpener(EditorCommand::SpeedFeedDatabase, [] { RunSpeedFeedDatabase(); });
  // The reference documents: one window, kept after Exit.
  shell::RegisterOpener(EditorCommand::ReferenceInfo, [] { ShowReferenceWindow(); });
}

}  // namespace qbx::calculators
