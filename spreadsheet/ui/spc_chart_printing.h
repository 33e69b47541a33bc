#pragma once
// Printing of the X-bar/R chart: the chart over the printable area of each
// page in black, the points' markers first, then their labels 2 left of and
// 2 below the point, then the line to the point.
#include <QPrinter>

#include <functional>

#include "spreadsheet/core/spc_chart.h"
#include "spreadsheet/core/spc_drawing.h"

namespace qbx::spreadsheet::ui {

struct SpcPrintResult {
  enum class Status { kPrinted, kFailed };
  Status status = Status::kPrinted;
  int errorNumber = 0;  // when failed: "Printer Error <n> occurred."
  int pages = 0;        // pages drawn
};

// How many times the chart goes on paper for copies asked in the dialog:
// once when the printer makes the copies itself (its copy count equals the
// copies asked), else once per copy, each on its own page.
int ChartPrintRuns(const QPrinter& printer, int copiesAsked);

// Prints the chart from its numbers as they stand (also with no chart: the
// frame and the lines at 0). Pending events are let through once per page.
// A printer that cannot start the job, or a page that cannot be started or
// finished, abandons the job: nothing of it is printed.
SpcPrintResult PrintSpcChart(QPrinter& printer, const spreadsheet::spc::ChartNumbers& chart,
                             spreadsheet::spc::ChartTicks ticks, int copiesAsked);

// Called before each page is drawn with its number (1 for the first); tests
// use it to see the events let through. An empty function removes it.
void SetSpcPageHook(std::function<void(int page)> hook);

}  // namespace qbx::spreadsheet::ui
