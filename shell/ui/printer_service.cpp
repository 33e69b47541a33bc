#include "ui/printer_service.h"

#include <QMarginsF>
#include <QPrinter>

namespace qbx::shell {

namespace {

SystemPrinterService g_systemService;
PrinterService* g_service = nullptr;

void ApplyRequest(QPrinter& printer, const PrintRequest& request) {
  printer.setCopyCount(1);
  printer.setPageOrientation(request.orientation);
}

}  // namespace

std::unique_ptr<QPrinter> SystemPrinterService::MakePrinter(const PrintRequest& request) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::NativeFormat);
  if (!request.printerName.isEmpty()) printer->setPrinterName(request.printerName);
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
  ++jobs_;
  return printer;
}

PrinterService& Printer() { return g_service != nullptr ? *g_service : g_systemService; }

void SetPrinterService(PrinterService* service) { g_service = service; }

PrinterServiceOverride::PrinterServiceOverride(PrinterService& service) : previous_(g_service) {
  g_service = &service;
}

PrinterServiceOverride::~PrinterServiceOverride() { g_service = previous_; }

}  // namespace qbx::shell
