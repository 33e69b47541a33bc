/*
 * Swaps a PDF printer's output name for a temporary one on construction and gives the chosen name
 * back on destruction. Refusal belongs before the first page, Commit after the printer has
 * finished writing. An empty target_ makes these steps do nothing.
 */
#include "planner/ui/print_job_file.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryFile>

#include <filesystem>

#include "platform/files/atomic_file.h"

namespace qbx::planner {

namespace {

std::filesystem::path FilePath(const QString& name) {
  return std::filesystem::path(QFile::encodeName(name).toStdString());
}

}  // namespace

PrintJobFile::PrintJobFile(QPrinter& printer) : printer_(printer) {
  if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty()) return;
  target_ = printer.outputFileName();
  QTemporaryFile temp(QDir::tempPath() + QStringLiteral("/qbx-print-XXXXXX.pdf"));
  // The QTemporaryFile object dies with this constructor; auto-removal would delete the file then,
  // so only its name lives on in temp_.
  temp.setAutoRemove(false);
  // A temporary file that cannot be made: the printer fails on the chosen
  // name and says why.
  if (!temp.open()) return;
  temp_ = temp.fileName();
  printer.setOutputFileName(temp_);
}

PrintJobFile::~PrintJobFile() {
  if (!ToFile()) return;
  Discard();
  // The printer is held by reference and must outlive this object.
  printer_.setOutputFileName(target_);
}

void PrintJobFile::Discard() {
  if (!temp_.isEmpty() && !committed_) QFile::remove(temp_);
}

std::optional<QString> PrintJobFile::Refusal() const {
  if (!ToFile()) return std::nullopt;
  if (auto why = files::WhyNotWritable(FilePath(target_))) return QString::fromLocal8Bit(why->c_str());
  return std::nullopt;
}

std::optional<QString> PrintJobFile::Commit() {
  // With temp_ empty the printer wrote straight to the target, leaving nothing to move.
  if (!ToFile() || temp_.isEmpty()) return std::nullopt;
  QFile printed(temp_);
  if (!printed.open(QIODevice::ReadOnly)) return printed.errorString();
  const QByteArray bytes = printed.readAll();
  printed.close();
  if (auto error = files::WriteFileAtomically(FilePath(target_),
                                              std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
    // committed_ stays false here, so the destructor still removes the temporary file.
    return QString::fromLocal8Bit(error->c_str());
  }
  QFile::remove(temp_);
  committed_ = true;
  return std::nullopt;
}

}  // namespace qbx::planner
