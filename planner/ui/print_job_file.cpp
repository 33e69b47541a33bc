#include "planner/ui/print_job_file.h"

#include <QFile>
#include <QPrinter>

#include <filesystem>
#include <system_error>

namespace qbx::planner {

PrintJobFile::PrintJobFile(QPrinter& printer) : printer_(printer) {
  if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty()) return;
  target_ = printer.outputFileName();
  temp_ = target_ + QStringLiteral(".printing");
  printer.setOutputFileName(temp_);
}

PrintJobFile::~PrintJobFile() {
  if (!ToFile()) return;
  Discard();
  printer_.setOutputFileName(target_);
}

void PrintJobFile::Discard() {
  if (ToFile() && !committed_) QFile::remove(temp_);
}

std::optional<QString> PrintJobFile::Commit() {
  if (!ToFile()) return std::nullopt;
  std::error_code ec;
  std::filesystem::rename(temp_.toStdString(), target_.toStdString(), ec);
  if (ec) return QString::fromStdString(ec.message());
  committed_ = true;
  return std::nullopt;
}

}  // namespace qbx::planner
