// SheetControl: the members that open the control's dialogs and its file dialogs.
#include <QFileInfo>

#include <optional>

#include "spreadsheet/control/sheet_control.h"
#include "spreadsheet/control/grid_view.h"
#include "spreadsheet/control/format_dialogs.h"
#include "spreadsheet/control/palette_dialog.h"
#include "spreadsheet/control/sheet_dialogs.h"
#include "spreadsheet/control/sheet_printer.h"
#include "shell/ui/printer_service.h"

#include <QPrinter>
#include "shell/ui/prompter.h"

namespace qbx::spreadsheet::control {

template <class Dialog, class... Args>
int SheetControl::RunDialog(Args&&... args) {
  if (grid_->Editing()) CancelEditing();
  Dialog dlg(*book_, std::forward<Args>(args)..., dialogTitle_, this);
  dlg.setObjectName(Dialog::staticMetaObject.className() + QString(Dialog::staticMetaObject.className()).lastIndexOf(':') + 1);
  // The workbook counts as changed only when the dialog changed it: the
  // book's own members say so (Go To and an OK without a change do not).
  const bool wasModified = book_->Modified();
  book_->SetModified(false);
  int rc = dlg.Run();
  const bool changed = book_->Modified();
  book_->SetModified(wasModified);
  if (changed) AfterChange(kOk);
  if (rc == kOk || changed) {
    if (!changed) { UpdateEditBar(); LayoutChildren(); grid_->update(); }
    EnsureVisible(book_->Row(), book_->Col());
    UpdateTabs();
    SelectionChanged();
  }
  return lastCode_ = rc;
}

int SheetControl::GotoDlg() { return RunDialog<control::GotoDlg>(); }
int SheetControl::SortDlg() { return RunDialog<control::SortDlg>(); }
int SheetControl::CalculationDlg() { return RunDialog<control::CalculationDlg>(); }
int SheetControl::DefinedNameDlg() { return RunDialog<control::DefinedNameDlg>(); }
int SheetControl::FormatNumberDlg() { return RunDialog<control::FormatNumberDlg>(); }
int SheetControl::ColWidthDlg() { return RunDialog<control::SizeDlg>(true); }
int SheetControl::RowHeightDlg() { return RunDialog<control::SizeDlg>(false); }
int SheetControl::ProtectionDlg() { return RunDialog<control::ProtectionDlg>(); }
int SheetControl::ValidationRuleDlg() { return RunDialog<control::ValidationRuleDlg>(); }
int SheetControl::FormatAlignmentDlg() { return RunDialog<control::FormatAlignmentDlg>(); }
int SheetControl::FormatFontDlg() { return RunDialog<control::FormatFontDlg>(); }
int SheetControl::FormatBorderDlg() { return RunDialog<control::FormatBorderDlg>(); }
int SheetControl::FormatPatternDlg() { return RunDialog<control::FormatPatternDlg>(); }
int SheetControl::FilePageSetupDlg() {
  // The paper of Print Setup; before one is chosen the narrower and shorter
  // of the two usual defaults (A4 is narrower, Letter shorter).
  const QSizeF paper = printSetup_.pageSize.isValid() ? printSetup_.pageSize.size(QPageSize::Inch)
                                                      : QSizeF(8.27, 11.0);
  return RunDialog<control::FilePageSetupDlg>(paper);
}
int SheetControl::ColorPaletteDlg() { return RunDialog<control::ColorPaletteDlg>(); }

int SheetControl::FilePrintSetupDlg() {
  auto chosen = qbx::shell::Prompt().PrintSetupDialog(printSetup_);
  if (!chosen) return lastCode_ = kCancelled;
  printSetup_.printerName = chosen->printerName;
  printSetup_.pageSize = chosen->pageSize;
  printSetup_.orientation = chosen->orientation;
  printSetup_.outputFile = chosen->outputFile;
  const bool landscape = chosen->orientation == QPageLayout::Landscape;
  if (book_->Page().landscape != landscape) {
    book_->Page().landscape = landscape;  // the page setup the workbook keeps
    AfterChange(kOk);
  }
  return lastCode_ = kOk;
}

namespace {

// The types the file dialogs offer, in their order; the first is where the
// save dialog starts.
struct OfferedType {
  const char* filter;
  files::FileType type;
};
constexpr OfferedType kOfferedTypes[] = {{"Workbook (*.xlsx)", files::FileType::Workbook},
                                         {"CSV (*.csv)", files::FileType::Csv},
                                         {"Text (*.txt)", files::FileType::Text}};

// The offered type whose extension path ends with (any case), if any.
std::optional<files::FileType> TypeOfName(const QString& path) {
  for (const OfferedType& t : kOfferedTypes) {
    if (path.endsWith(QString::fromStdString(files::Extension(t.type)), Qt::CaseInsensitive)) return t.type;
  }
  return std::nullopt;
}

// The type of the filter the save dialog was left at; the first for any other text.
files::FileType TypeOfFilter(const QString& filter) {
  for (const OfferedType& t : kOfferedTypes) {
    if (filter == QLatin1String(t.filter)) return t.type;
  }
  return kOfferedTypes[0].type;
}

}  // namespace

QStringList SheetControl::FileFilters() {
  QStringList filters;
  for (const OfferedType& t : kOfferedTypes) filters << QString::fromLatin1(t.filter);
  return filters;
}

int SheetControl::OpenFileDlg(const QString& title, QString& path) {
  auto chosen = qbx::shell::Prompt().OpenFile(title, FileFilters(), path.trimmed());
  if (!chosen) return lastCode_ = kCancelled;
  path = *chosen;
  return kOk;
}

int SheetControl::SaveFileDlg(const QString& title, QString& path, int16_t& type) {
  QString filter;
  auto chosen = qbx::shell::Prompt().SaveFile(title, FileFilters(), path.trimmed(), &filter);
  if (!chosen || chosen->isEmpty()) return lastCode_ = kCancelled;
  QString p = *chosen;
  // A name typed with an offered type's extension is that type; any other
  // name is of the type chosen in the dialog and gets its extension.
  files::FileType t = TypeOfFilter(filter);
  if (const std::optional<files::FileType> named = TypeOfName(p)) {
    t = *named;
  } else {
    p += QString::fromStdString(files::Extension(t));
  }
  if (QFileInfo::exists(p)) {
    auto answer = qbx::shell::Prompt().Message(p + " already exists.\nDo you want to replace it?", qbx::shell::MessageButtons::YesNo,
                                               qbx::shell::MessageIcon::Exclamation, title, qbx::shell::MessageAnswer::No);
    if (answer != qbx::shell::MessageAnswer::Yes) return lastCode_ = kCancelled;
  }
  path = p;
  type = static_cast<int16_t>(t);
  return kOk;
}

int SheetControl::FilePrint(bool showDialog) {
  if (grid_->Editing()) CancelEditing();
  qbx::shell::PrintRequest request = printSetup_;
  if (showDialog) {
    auto chosen = qbx::shell::Prompt().PrintDialog(false);
    if (!chosen) return lastCode_ = kCancelled;
    // The whole answer goes to the printer service: a PDF file chosen in the
    // dialog is where the job goes, not the system's printer.
    request.copies = chosen->copies;
    if (!chosen->printerName.isEmpty()) request.printerName = chosen->printerName;
    if (chosen->pageSize.isValid()) request.pageSize = chosen->pageSize;
    request.outputFile = chosen->outputFile;
  }
  request.orientation = book_->Page().landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
  printFailure_.clear();
  std::unique_ptr<QPrinter> printer = qbx::shell::Printer().MakePrinter(request);
  int rc = printer && printer->isValid() ? PrintSheet(*book_, *printer, std::max(1, request.copies)) : kPrinterFailed;
  if (rc == kPrinterFailed && printer) printFailure_ = qbx::shell::PrintFailureReason(*printer);
  return lastCode_ = rc;
}

QString SheetControl::ErrorText(int code) const {
  if (code == kNothingToPrint) return "There is nothing to print: the sheet is empty.";
  if (code == kPrinterFailed) {
    // The system's reason, when it gave one, on a second line.
    const QString text = QStringLiteral("The printer could not print the sheet.");
    return printFailure_.isEmpty() ? text : text + QLatin1Char('\n') + printFailure_;
  }
  return QString::fromStdString(book_->ErrorNumberToText(code));
}

}  // namespace qbx::spreadsheet::control
