/*
 * Draws the chart with one painter, once for each copy the printer does not make itself. The
 * number of runs is settled before the job starts; each page then sets the painter up afresh,
 * calls the page hook, lets events through and draws. A failure returns an error number along with
 * the count of pages drawn so far.
 */
#include "spreadsheet/ui/spc_chart_printing.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

#include "spreadsheet/ui/painter_chart_surface.h"
#include "shell/ui/text_printing.h"

namespace qbx::spreadsheet::ui {

namespace {

std::function<void(int)> g_pageHook;

// Ends a job so that nothing of it is printed.
void Abandon(QPrinter& printer, QPainter& painter) {
  // The abort has to come before end(), which would otherwise finish the job and send it. If the
  // printer cannot abort, its output file, if it has one, is deleted after the painter has let go
  // of it.
  const bool aborted = printer.abort();
  painter.end();
  if (!aborted) {
    const QString file = printer.outputFileName();
    if (!file.isEmpty()) QFile::remove(file);
  }
}

}  // namespace

int ChartPrintRuns(const QPrinter& printer, int copiesAsked) {
  const int copies = std::max(1, copiesAsked);
  // For 3 copies asked, a printer whose copy count is 3 gets one run and one still at 1 gets
  // three. Zero or less counts as 1.
  return printer.copyCount() == copies ? 1 : copies;
}

SpcPrintResult PrintSpcChart(QPrinter& printer, const spreadsheet::spc::ChartNumbers& chart,
                             spreadsheet::spc::ChartTicks ticks, int copiesAsked) {
  SpcPrintResult result;
  const int runs = ChartPrintRuns(printer, copiesAsked);

  QPainter painter;
  if (!printer.isValid() || !painter.begin(&printer)) {
    result.status = SpcPrintResult::Status::kFailed;
    result.errorNumber = qbx::shell::kPrinterErrorCannotStart;
    return result;
  }
  // Lines about 1/150 inch per unit of pen width at any resolution.
  const double penUnit = std::max(1.0, std::round(printer.resolution() / 150.0));
  for (int page = 1; page <= runs; ++page) {
    const QRectF area(0, 0, printer.width(), printer.height());
    painter.resetTransform();
    painter.setBrush(Qt::black);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    PainterChartSurface surface(painter, area, Qt::black, Qt::black, penUnit);
    surface.SetPenWidth(1);
    if (g_pageHook) g_pageHook(page);
    QCoreApplication::processEvents();
    spreadsheet::spc::DrawChartPage(surface, chart, ticks);
    ++result.pages;
    // A new page is started just between runs; one after the last would add a blank sheet.
    if (page < runs && !printer.newPage()) {
      Abandon(printer, painter);
      result.status = SpcPrintResult::Status::kFailed;
      result.errorNumber = qbx::shell::kPrinterErrorPageFailed;
      return result;
    }
  }
  if (!painter.end()) {
    result.status = SpcPrintResult::Status::kFailed;
    result.errorNumber = qbx::shell::kPrinterErrorPageFailed;
  }
  return result;
}

void SetSpcPageHook(std::function<void(int page)> hook) { g_pageHook = std::move(hook); }

}  // namespace qbx::spreadsheet::ui
