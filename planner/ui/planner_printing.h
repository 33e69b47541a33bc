#pragma once
// The planner's paper side: the report setup, Print, Print Preview, Print
// Setup, and loading and editing the print formats, as commands of the main
// window. Dialogs go through the prompter, printers come from the printer
// service.
#include <QObject>

#include <functional>
#include <optional>
#include <vector>

#include "platform/calendar/core/print_format.h"
#include "shell/ui/prompter.h"

class QPrinter;

namespace qbx::calendar {
class ReportSetupDialog;
}

namespace qbx::planner {

class PlannerWindow;

// What the preview shows: a format from a first to a last date.
struct PreviewRequest {
  int formatIndex = 0;
  calendar::Date first;
  calendar::Date last;
};
// Shows the preview; true when it was confirmed for printing.
using PreviewRunner = std::function<bool(const PreviewRequest&)>;
// Runs the print format editor on the main window's formats.
using EditorRunner = std::function<void()>;

class PlannerPrinting : public QObject {
  Q_OBJECT
 public:
  // Plugs the commands into the window; the report setup dialog is made here
  // and lives as long as this object.
  explicit PlannerPrinting(PlannerWindow& window);
  ~PlannerPrinting() override;

  calendar::ReportSetupDialog& ReportSetup() { return *reportSetup_; }

  void ShowReportSetup();
  // Prints the report setup's range in its format; returns the pages printed.
  int PrintReport();
  void ShowPrintPreview();
  void ShowPrintSetup();
  void LoadPrintFormats();
  void EditPrintFormats();

  // The format the preview shows: the last one printed, else the first.
  int CurrentFormat() const { return currentFormat_; }

  void SetPreviewRunner(PreviewRunner runner) { preview_ = std::move(runner); }
  void SetEditorRunner(EditorRunner runner) { editor_ = std::move(runner); }

 private:
  bool RunPreviewDialog(const PreviewRequest& request);
  // Prints the format for the dates on printer, after asking when that
  // takes more than kPagesPrintedUnasked pages; the pages printed.
  int PrintPages(QPrinter& printer, const calendar::PrintFormat& format,
                 const std::vector<calendar::Date>& dates);
  int PrintCountedPages(QPrinter& printer, const calendar::PrintFormat& format,
                        const std::vector<calendar::Date>& dates);
  static constexpr int kPagesPrintedUnasked = 100;
  void Error(const QString& text);

  PlannerWindow& window_;
  calendar::ReportSetupDialog* reportSetup_;
  int currentFormat_ = 0;
  std::optional<shell::PrintRequest> setup_;  // the printer and paper of Print Setup
  PreviewRunner preview_;
  EditorRunner editor_;
};

}  // namespace qbx::planner
