#pragma once
// Where print jobs go. A window asks the printer dialog (through the prompter)
// what to print on, then asks the printer service for a printer made for that
// request. The system service prints on the printer chosen in the dialog; the
// PDF service writes every job to a PDF file, for tests and for later use.
#include <QPageSize>
#include <QString>

#include <memory>

#include "shell/ui/prompter.h"

class QPrinter;

namespace qbx::shell {

class PrinterService {
 public:
  virtual ~PrinterService() = default;
  // A printer for one job as request asks (never null). It is set for one
  // copy: the program prints its copies itself.
  virtual std::unique_ptr<QPrinter> MakePrinter(const PrintRequest& request) = 0;
};

// The printer named in the request (the system's default when none is named),
// or the request's PDF file when it names one.
class SystemPrinterService : public PrinterService {
 public:
  std::unique_ptr<QPrinter> MakePrinter(const PrintRequest& request) override;
};

// Writes each job to one PDF file (a new job replaces the previous file), on
// the request's paper when it names one, else on the service's paper (Letter
// unless set otherwise), with half-inch margins.
class PdfPrinterService : public PrinterService {
 public:
  explicit PdfPrinterService(QString outputPath,
                             QPageSize pageSize = QPageSize(QPageSize::Letter));
  std::unique_ptr<QPrinter> MakePrinter(const PrintRequest& request) override;

  void SetOutputPath(const QString& path) { outputPath_ = path; }
  const QString& OutputPath() const { return outputPath_; }
  // Printers made so far.
  int Jobs() const { return jobs_; }

 private:
  QString outputPath_;
  QPageSize pageSize_;
  int jobs_ = 0;
};

// Why a job on printer could not be started or finished, as the system tells
// it: the PDF file that cannot be written and why, no printer installed, or
// the printer that is not available.
QString PrintFailureReason(const QPrinter& printer);
// "Printer Error <n> occurred." with the reason on a second line.
QString PrinterErrorMessage(int errorNumber, const QPrinter& printer);

// The service in use (never null): the system service unless another is set.
PrinterService& Printer();
// Installs service (not owned); null puts the system service back.
void SetPrinterService(PrinterService* service);

// Installs a printer service for the life of the scope.
class PrinterServiceOverride {
 public:
  explicit PrinterServiceOverride(PrinterService& service);
  ~PrinterServiceOverride();
  PrinterServiceOverride(const PrinterServiceOverride&) = delete;
  PrinterServiceOverride& operator=(const PrinterServiceOverride&) = delete;

 private:
  PrinterService* previous_;
};

}  // namespace qbx::shell
