#pragma once
// Where a print to a PDF file goes while it runs: a temporary file beside the
// chosen one, renamed into place only when every page is written, so a
// cancelled or failed print leaves a file of the chosen name as it was. A
// print to a printer passes through unchanged.
#include <QString>

#include <optional>

class QPrinter;

namespace qbx::planner {

class PrintJobFile {
 public:
  // Points a PDF printer's output at the temporary file.
  explicit PrintJobFile(QPrinter& printer);
  // Without Commit the temporary file is removed.
  ~PrintJobFile();
  PrintJobFile(const PrintJobFile&) = delete;
  PrintJobFile& operator=(const PrintJobFile&) = delete;

  bool ToFile() const { return !target_.isEmpty(); }
  const QString& Target() const { return target_; }
  // Puts the written file in place; the system's reason when that fails.
  std::optional<QString> Commit();
  // Removes what was written so far; the chosen file stays as it was.
  void Discard();

 private:
  QPrinter& printer_;
  QString target_;
  QString temp_;
  bool committed_ = false;
};

}  // namespace qbx::planner
