/*
 * Connects the chart to the program: the active book is looked up each time the chart asks for a
 * reader, and the View menu's opener stays registered for as long as the command object lives.
 */
#include "spreadsheet/ui/spc_chart_command.h"

#include <memory>
#include <utility>

#include "spreadsheet/core/spc_book_reader.h"
#include "spreadsheet/ui/spc_chart_hook.h"

namespace qbx::spreadsheet::ui {

SheetReaderSource BookSheetSource(std::function<const spreadsheet::Book*()> activeBook) {
  return [activeBook = std::move(activeBook)]() -> std::unique_ptr<spreadsheet::spc::SheetReader> {
    const spreadsheet::Book* book = activeBook ? activeBook() : nullptr;
    if (book == nullptr) return nullptr;
    return std::make_unique<spreadsheet::spc::BookReader>(*book);
  };
}

SpcChartCommand::SpcChartCommand(std::function<const spreadsheet::Book*()> activeBook)
    : chart_(BookSheetSource(std::move(activeBook))) {
  SetSpcChartOpener([this] { chart_.Open(); });
}

// The opener captures this, so it is removed before chart_ is destroyed.
SpcChartCommand::~SpcChartCommand() { SetSpcChartOpener({}); }

}  // namespace qbx::spreadsheet::ui
