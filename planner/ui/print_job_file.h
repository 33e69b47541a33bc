#pragma once
// Where a print to a PDF file goes while it runs: a temporary file of the
// system's temporary folder, put in place by the shared atomic writer only
// when every page is written, so a cancelled or failed print leaves a file of
// the chosen name as it was, and a file the user protected is never
// replaced. A print to a printer passes through unchanged.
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
  // The system's reason the chosen file cannot be written (asked before any
  // page is printed); nothing when it can, or for a printer.
  std::optional<QString> Refusal() const;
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
