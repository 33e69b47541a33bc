#pragma once
// The X-bar/R chart of the spreadsheet program's run, opened by the View
// menu's "Spc Chart" over the frame's active sheet.
#include <functional>

#include "spreadsheet/core/book.h"
#include "spreadsheet/ui/spc_chart_window.h"

namespace qbx::spreadsheet::ui {

// The chart's reader over the book that activeBook gives (null: no sheet).
SheetReaderSource BookSheetSource(std::function<const spreadsheet::Book*()> activeBook);

// Makes the chart and installs it as the View menu's command for as long as
// it lives; then the command is removed and the chart window closed.
class SpcChartCommand {
 public:
  explicit SpcChartCommand(std::function<const spreadsheet::Book*()> activeBook);
  ~SpcChartCommand();
  SpcChartCommand(const SpcChartCommand&) = delete;
  SpcChartCommand& operator=(const SpcChartCommand&) = delete;

  SpcChart& Chart() { return chart_; }

 private:
  SpcChart chart_;
};

}  // namespace qbx::spreadsheet::ui
