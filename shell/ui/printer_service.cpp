/*
 * Builds QPrinter objects for print jobs and words the reason when a job fails. Printer() yields
 * the current service, and its MakePrinter hands over a new printer set up from the request. The
 * system service prints to the file the request names, or else to a real printer; the PDF service
 * writes to the path it was constructed with, whatever file or printer the request names. The
 * current service is one global pointer, which an override object swaps for its own lifetime.
 */
#include "shell/ui/printer_service.h"

#include <QFile>
#include <QFileInfo>
#include <QMarginsF>
#include <QPrinter>
#include <QPrinterInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace qbx::shell {

namespace {

SystemPrinterService g_systemService;
// Not owned; null selects g_systemService, so there is a service even before one is set.
PrinterService* g_service = nullptr;

void ApplyRequest(QPrinter& printer, const PrintRequest& request) {
  printer.setCopyCount(1);
  printer.setPageOrientation(request.orientation);
}

}  // namespace

std::unique_ptr<QPrinter> SystemPrinterService::MakePrinter(const PrintRequest& request) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (!request.outputFile.isEmpty()) {
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(request.outputFile);
  } else {
    printer->setOutputFormat(QPrinter::NativeFormat);
    if (!request.printerName.isEmpty()) printer->setPrinterName(request.printerName);
  }
  // An invalid size leaves the printer's own default page in force.
  if (request.pageSize.isValid()) printer->setPageSize(request.pageSize);
  ApplyRequest(*printer, request);
  return printer;
}

PdfPrinterService::PdfPrinterService(QString outputPath, QPageSize pageSize)
    : outputPath_(std::move(outputPath)), pageSize_(std::move(pageSize)) {}

std::unique_ptr<QPrinter> PdfPrinterService::MakePrinter(const PrintRequest& request) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(outputPath_);
  printer->setPageSize(request.pageSize.isValid() ? request.pageSize : pageSize_);
  printer->setPageMargins(QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch);
  ApplyRequest(*printer, request);
  // Counts printers handed out, whether or not anything is then printed on them.
  ++jobs_;
  return printer;
}

// The order of the tests matters: with no printer installed, the fallback PDF has no path and
// would otherwise be reported as a PDF lacking a file name.
QString PrintFailureReason(const QPrinter& printer) {
  const QString path = printer.outputFileName();
  // Without a printer the system's printer falls back to a PDF without a file.
  if (path.isEmpty() && QPrinterInfo::availablePrinterNames().isEmpty()) {
    return QStringLiteral("No printer is installed: print to a PDF file instead.");
  }
  if (printer.outputFormat() == QPrinter::PdfFormat) {
    if (path.isEmpty()) return QStringLiteral("No file was named for the PDF.");
    // Ask the system about the file, or about its folder when it is new.
    const QFileInfo file(path);
    // For a new /tmp/a.pdf this asks about /tmp, since creating a file needs write access to its
    // folder.
    const QByteArray target = QFile::encodeName(file.exists() ? file.absoluteFilePath() : file.absolutePath());
    if (::access(target.constData(), W_OK) != 0) {
      return QStringLiteral("The PDF file %1 cannot be written: %2.")
          .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    return QStringLiteral("The PDF file %1 could not be written.").arg(path);
  }
  if (!printer.isValid()) {
    return QStringLiteral("The printer \"%1\" is not available.").arg(printer.printerName());
  }
  return QStringLiteral("The printer \"%1\" did not take the job.").arg(printer.printerName());
}

QString PrinterErrorMessage(int errorNumber, const QPrinter& printer) {
  return QStringLiteral("Printer Error %1 occurred.\r\n").arg(errorNumber) + PrintFailureReason(printer);
}

PrinterService& Printer() { return g_service != nullptr ? *g_service : g_systemService; }

void SetPrinterService(PrinterService* service) { g_service = service; }

// previous_ takes the old pointer before the body replaces it, so nested overrides unwind
// correctly when destroyed in reverse order.
PrinterServiceOverride::PrinterServiceOverride(PrinterService& service) : previous_(g_service) {
  g_service = &service;
}

PrinterServiceOverride::~PrinterServiceOverride() { g_service = previous_; }

}  // namespace qbx::shell
