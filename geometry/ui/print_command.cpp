/*
 * Prints a drawing through Qt and makes sure that a job which fails or is stopped leaves no output
 * behind. RunPrintJob obtains a printer, starts a painter on it, lets PrintDrawingJob draw through
 * a QtPrintDevice and reports failures through the window's prompter. PrintForScript prepares a Qt
 * application and a PDF printer service, then takes the same path.
 */
#include "geometry/ui/print_command.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>

#include <cstdlib>
#include <exception>
#include <memory>

#include "geometry/ui/print_device.h"
#include "shell/ui/printer_service.h"
#include "shell/ui/text_printing.h"

namespace qbx::geometry {

namespace {
// Ends a job so that nothing of it comes out.
void Abandon(QPrinter& printer, QPainter& painter) {
  // Aborting comes before end(), which would otherwise complete the job normally. The file is
  // removed last, once the painter has let go of it.
  const bool aborted = printer.abort();
  painter.end();
  if (!aborted || printer.outputFormat() == QPrinter::PdfFormat) {
    const QString file = printer.outputFileName();
    if (!file.isEmpty()) QFile::remove(file);
  }
}
}  // namespace

PrintStatus RunPrintJob(const Drawing& drawing, const shell::PrintRequest& request, bool gdp,
                        WindowSeam& window, const std::function<bool()>& poll) {
  std::unique_ptr<QPrinter> printer = shell::Printer().MakePrinter(request);
  // Set before the painter begins, so that the first page and the sizes QtPrintDevice reads
  // already have this orientation.
  printer->setPageOrientation(request.orientation);
  QPainter painter;
  if (!printer->isValid() || !painter.begin(printer.get())) {
    window.Prompter().Message(
        shell::PrinterErrorMessage(shell::kPrinterErrorCannotStart, *printer).toStdString(),
        shell::MessageButtons::Ok, shell::MessageIcon::Exclamation);
    return PrintStatus::kFailed;
  }
  PrintStatus status = PrintStatus::kFailed;
  try {
    QtPrintDevice device(*printer, painter);
    status = PrintDrawingJob(drawing, window.View().ViewWindow, device, request.copies, gdp, poll);
  } catch (const std::exception& e) {
    Abandon(*printer, painter);
    window.Prompter().Message(e.what(), shell::MessageButtons::Ok, shell::MessageIcon::Critical);
    return PrintStatus::kFailed;
  }
  // Only kFailed shows a message; any other unfinished status is returned silently after the
  // output is dropped.
  if (status != PrintStatus::kPrinted) {
    Abandon(*printer, painter);
    if (status == PrintStatus::kFailed) {
      window.Prompter().Message(
          shell::PrinterErrorMessage(shell::kPrinterErrorPageFailed, *printer).toStdString(),
          shell::MessageButtons::Ok, shell::MessageIcon::Exclamation);
    }
    return status;
  }
  if (!painter.end()) {
    window.Prompter().Message(
        shell::PrinterErrorMessage(shell::kPrinterErrorPageFailed, *printer).toStdString(),
        shell::MessageButtons::Ok, shell::MessageIcon::Exclamation);
    return PrintStatus::kFailed;
  }
  return PrintStatus::kPrinted;
}

PrintStatus PrintForScript(const Drawing& drawing, const ScriptPrintAnswer& answer, bool gdp,
                           WindowSeam& window) {
  if (QCoreApplication::instance() == nullptr) {
    // Must be set before the application is constructed, which reads it. A platform already chosen
    // in the environment is kept.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Static because QGuiApplication refers to argc and argv for as long as it exists, and it
    // outlives this call: later calls find it through instance().
    static int argc = 1;
    static char name[] = "geom-script";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
  }
  shell::PdfPrinterService service(QString::fromStdString(answer.pdfPath));
  // Declared after the service and therefore destroyed before it; both last until RunPrintJob has
  // returned.
  shell::PrinterServiceOverride use(service);
  shell::PrintRequest request;
  request.copies = answer.copies;
  request.orientation = answer.landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
  request.outputFile = QString::fromStdString(answer.pdfPath);
  return RunPrintJob(drawing, request, gdp, window, {});
}

}  // namespace qbx::geometry
