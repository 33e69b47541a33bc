#include "spreadsheet/ui/spc_chart_command.h"

#include <memory>
#include <utility>

#include "spreadsheet/core/spc_book_reader.h"
#include "spreadsheet/ui/spc_chart_hook.h"

namespace spreadsheet::ui {

SheetReaderSource BookSheetSource(std::function<const sheet::Book*()> activeBook) {
  return [activeBook = std::move(activeBook)]() -> std::unique_ptr<sheet::spc::SheetReader> {
    const sheet::Book* book = activeBook ? activeBook() : nullptr;
    if (book == nullptr) return nullptr;
    return std::make_unique<sheet::spc::BookReader>(*book);
  };
}

SpcChartCommand::SpcChartCommand(std::function<const sheet::Book*()> activeBook)
    : chart_(BookSheetSource(std::move(activeBook))) {
  SetSpcChartOpener([this] { chart_.Open(); });
}

SpcChartCommand::~SpcChartCommand() { SetSpcChartOpener({}); }

}  // namespace spreadsheet::ui
