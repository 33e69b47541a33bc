/*
 * Carries out the main window's printing commands, from the choice of format and dates to pages on
 * a printer or in a preview. PrintReport settles printer, format and dates, PrintPages turns store
 * errors into a message, and PrintCountedPages counts, asks, paints and finishes the job. The
 * preview paints through the same PaintReport and, once confirmed, leads on to PrintReport, which
 * takes its format and dates from the report setup. setup_ carries printer, paper and orientation
 * from one command to the next, and currentFormat_ the position of the format to preview.
 */
#include "planner/ui/planner_printing.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QPainter>
#include <QLocale>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/calendar/core/layout_file.h"
#include "platform/calendar/ui/calendar_link.h"
#include "platform/calendar/ui/page_renderer.h"
#include "platform/calendar/ui/print_format_editor.h"
#include "platform/calendar/ui/report_setup_dialog.h"
#include "planner/ui/planner_window.h"
#include "planner/ui/print_job_file.h"
#include "shell/ui/printer_service.h"

namespace qbx::planner {

using calendar::FromQDate;
using shell::MessageButtons;
using shell::MessageIcon;

namespace {
QString Title() { return QString::fromLatin1(kPlannerTitle); }

calendar::PrintData DataOf(calendar::CalendarLink& link) {
  return calendar::PrintData{link.Store(), link.ResourceId()};
}

calendar::Date ShownDate(calendar::CalendarLink& link) {
  // A link without a valid date counts as showing today.
  return FromQDate(link.Date().isValid() ? link.Date() : QDate::currentDate());
}
}  // namespace

PlannerPrinting::PlannerPrinting(PlannerWindow& window)
    : QObject(&window), window_(window), reportSetup_(new calendar::ReportSetupDialog(&window)) {
  window.SetCommand(PlannerCommand::Print, [this] { PrintReport(); });
  window.SetCommand(PlannerCommand::PrintPreview, [this] { ShowPrintPreview(); });
  window.SetCommand(PlannerCommand::PrintSetup, [this] { ShowPrintSetup(); });
  window.SetCommand(PlannerCommand::ReportSetup, [this] { ShowReportSetup(); });
  window.SetCommand(PlannerCommand::EditPrintFormats, [this] { EditPrintFormats(); });
  window.SetCommand(PlannerCommand::LoadPrintFormats, [this] { LoadPrintFormats(); });
  // The built-in dialog is the default; SetPreviewRunner puts another function in its place.
  preview_ = [this](const PreviewRequest& r) { return RunPreviewDialog(r); };
}

PlannerPrinting::~PlannerPrinting() = default;

void PlannerPrinting::Error(const QString& text) {
  shell::Prompt().Message(text, MessageButtons::Ok, MessageIcon::Critical, Title());
}

void PlannerPrinting::ShowReportSetup() {
  calendar::CalendarLink& link = window_.Link();
  const calendar::Date date = ShownDate(link);
  // Both dates are set to the calendar's date at each opening, in place of a range chosen earlier.
  reportSetup_->SetDate(1, date);
  reportSetup_->SetDate(2, date);
  reportSetup_->SetControlLink(&link);
  reportSetup_->Execute();
}

int PlannerPrinting::PrintReport() {
  // The dialog starts at Print Setup's printer, paper and orientation.
  auto request = shell::Prompt().PrintDialog(false, QString(), setup_ ? &*setup_ : nullptr);
  if (!request) return 0;
  calendar::CalendarLink& link = window_.Link();
  const auto& formats = link.PrintFormats();
  const calendar::ReportData& data = reportSetup_->ReportDataRec();
  // The format is settled before a job begins, so a refused print sends no
  // sheet to the printer.
  if (formats.empty()) {
    Error(QStringLiteral("No print formats have been defined"));
    return 0;
  }
  // The setup refers to its format by name, which may be gone from the list after loading or
  // editing; a negative index means it was not found.
  const int index = calendar::FindPrintFormat(formats, data.formatName);
  if (index < 0) {
    Error(QStringLiteral("Invalid print format ") + QString::number(index));
    return 0;
  }
  // Set before the dates are checked, so the next preview moves to this format even when the range
  // is refused below.
  currentFormat_ = index;
  if (!data.startDate || !data.endDate) return 0;  // OK always sets both
  // Equal dates pass and print a single day.
  if (*data.startDate > *data.endDate) {
    Error(QStringLiteral("The start date is after the end date."));
    return 0;
  }
  // A copy and not a reference into the list, so it stays usable while the dialogs of the print
  // process events.
  const calendar::PrintFormat format = formats[index];
  const auto dates = calendar::ReportDates(*data.startDate, *data.endDate, format);
  std::unique_ptr<QPrinter> printer = shell::Printer().MakePrinter(*request);
  return PrintPages(*printer, format, dates);
}

int PlannerPrinting::PrintPages(QPrinter& printer, const calendar::PrintFormat& format,
                                const std::vector<calendar::Date>& dates) {
  // Catches store errors from counting, when no job has begun, as well as those from painting,
  // which arrive here after the job was aborted.
  try {
    return PrintCountedPages(printer, format, dates);
  } catch (const calendar::StoreError& e) {
    // Nothing half-printed: the job was dropped, a file was not put in place.
    Error(QStringLiteral("Nothing was printed: %1").arg(QString::fromStdString(e.what())));
    return 0;
  }
}

int PlannerPrinting::PrintCountedPages(QPrinter& printer, const calendar::PrintFormat& format,
                                       const std::vector<calendar::Date>& dates) {
  calendar::CalendarLink& link = window_.Link();
  // A long report is confirmed before anything is printed.
  const int total =
      calendar::CountReportPages(printer, format, link.Printer(), DataOf(link), dates);
  // 100 pages print without a question and 101 ask first; the number is grouped in the English
  // way, such as 1,250.
  if (total > kPagesPrintedUnasked &&
      !link.Ask(QStringLiteral("This prints %1 pages. Continue?")
                    .arg(QLocale(QLocale::English).toString(total)))) {
    return 0;
  }
  PrintJobFile file(printer);
  // Checked before painter.begin(), so a target that cannot be written starts no job.
  if (auto refusal = file.Refusal()) {
    Error(QStringLiteral("%1 could not be written: %2.")
              .arg(QDir::toNativeSeparators(file.Target()), *refusal));
    return 0;
  }
  QPainter painter;
  if (!painter.begin(&printer)) {
    Error(shell::PrintFailureReason(printer));
    return 0;
  }
  // Page n of N with Cancel once the print takes more than a moment; the
  // window repaints meanwhile, and the page in hand is finished first.
  QProgressDialog progress(QStringLiteral("Printing..."), QStringLiteral("Cancel"), 0, total,
                           &window_);
  progress.setObjectName(QStringLiteral("PrintProgress"));
  progress.setWindowTitle(Title());
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(500);
  // Half as wide again as a label with six-digit numbers, so the window need not grow as the page
  // numbers do; 200 pixels of text give 300.
  progress.setMinimumWidth(progress.fontMetrics().horizontalAdvance(
                               QStringLiteral("Printing page 000,000 of 000,000")) * 3 / 2);
  // The dialog is closed by the code below once the job has ended, not by its own progress.
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  int pages = 0;
  try {
    pages = calendar::PaintReport(
        painter, printer, format, link.Printer(), DataOf(link), dates, [&](int page, int count) {
          // page counts from 0: for 4 of 20 the label reads "Printing page 5 of 20" while the bar
          // stands at 4.
          progress.setLabelText(QStringLiteral("Printing page %1 of %2")
                                    .arg(QLocale(QLocale::English).toString(page + 1),
                                         QLocale(QLocale::English).toString(count)));
          // In a modal progress dialog setValue() also processes events, which is what lets a
          // click on Cancel arrive before the next line asks for it.
          progress.setValue(page);
          return !progress.wasCanceled();
        });
  } catch (const calendar::StoreError&) {
    printer.abort();  // the pages so far are not sent
    throw;
  }
  // Read before close(), because a QProgressDialog takes being closed for a cancel.
  const bool cancelled = progress.wasCanceled();
  if (cancelled) printer.abort();
  // Unless the print was cancelled, the painter must end successfully before the file may be
  // committed.
  const bool ended = cancelled || painter.end();
  progress.close();
  if (cancelled) {
    file.Discard();
    const QLocale english(QLocale::English);
    const QString done = QStringLiteral("Printing was cancelled after %1 of %2 pages")
                             .arg(english.toString(pages), english.toString(total));
    link.Tell(file.ToFile() ? done + QStringLiteral("; %1 was not written.")
                                         .arg(QDir::toNativeSeparators(file.Target()))
                            : done + QStringLiteral("."),
              calendar::AskKind::Information);
    return 0;
  }
  if (!ended) {
    Error(shell::PrintFailureReason(printer));
    return 0;
  }
  // Comes after painter.end(), when the printer has finished its output; until then the target is
  // not put in place.
  if (auto error = file.Commit()) {
    Error(QStringLiteral("%1 could not be written: %2.")
              .arg(QDir::toNativeSeparators(file.Target()), *error));
    return 0;
  }
  return pages;
}

void PlannerPrinting::ShowPrintPreview() {
  calendar::CalendarLink& link = window_.Link();
  if (link.PrintFormats().empty()) {
    link.Tell(QStringLiteral("No print format defined"), calendar::AskKind::Information);
    return;
  }
  // The list may have become shorter since the position was stored: with three formats 0 to 2 are
  // kept, and 3 falls back to 0.
  if (currentFormat_ < 0 || currentFormat_ >= static_cast<int>(link.PrintFormats().size())) {
    currentFormat_ = 0;
  }
  PreviewRequest request;
  request.formatIndex = currentFormat_;
  request.first = ShownDate(link);
  // From 1 March, for instance, the preview runs to 31 March.
  request.last = calendar::AddDays(request.first, 30);
  if (preview_ && preview_(request)) PrintReport();
}

bool PlannerPrinting::RunPreviewDialog(const PreviewRequest& request) {
  calendar::CalendarLink& link = window_.Link();
  const calendar::PrintFormat format = link.PrintFormats()[request.formatIndex];
  const auto dates = calendar::ReportDates(request.first, request.last, format);
  QDialog dialog(&window_);
  dialog.setObjectName(QStringLiteral("VpPrintPreviewDialog1"));
  dialog.setWindowTitle(QStringLiteral("Print Preview - ") + QString::fromStdString(format.name));
  dialog.setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(&dialog);
  QPrinter printer(QPrinter::HighResolution);
  // With PDF as its output format the preview needs no installed printer; paper and orientation
  // come from Print Setup if it was confirmed before.
  printer.setOutputFormat(QPrinter::PdfFormat);
  if (setup_ && setup_->pageSize.isValid()) printer.setPageSize(setup_->pageSize);
  if (setup_) printer.setPageOrientation(setup_->orientation);
  auto* widget = new QPrintPreviewWidget(&printer, &dialog);
  connect(widget, &QPrintPreviewWidget::paintRequested, &dialog, [&](QPrinter* target) {
    QPainter painter(target);
    // A store error is drawn on the page, since an exception must not pass out of a slot into Qt.
    try {
      calendar::PaintReport(painter, *target, format, link.Printer(), DataOf(link), dates);
    } catch (const calendar::StoreError& e) {
      painter.drawText(target->pageLayout().paintRectPixels(target->resolution()),
                       Qt::AlignCenter | Qt::TextWordWrap,
                       QStringLiteral("Not shown: %1").arg(QString::fromStdString(e.what())));
    }
  });
  layout->addWidget(widget, 1);
  auto* buttons = new QDialogButtonBox(&dialog);
  buttons->addButton(QStringLiteral("Print..."), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog.resize(480, 640);
  if (QScreen* screen = window_.screen()) {
    dialog.move(screen->availableGeometry().center() - dialog.rect().center());
  }
  return dialog.exec() == QDialog::Accepted;
}

void PlannerPrinting::ShowPrintSetup() {
  // The page setup chooses the printer, paper and orientation later prints
  // and the preview use.
  if (auto request = shell::Prompt().PrintSetupDialog(setup_ ? *setup_ : shell::PrintRequest{})) {
    setup_ = std::move(request);
  }
}

void PlannerPrinting::LoadPrintFormats() {
  const auto file = shell::Prompt().OpenFile(
      QStringLiteral("Load Print Layouts"),
      {QStringLiteral("Print layouts (*.xml)"), QStringLiteral("All files (*)")},
      QDir::current().filePath(QStringLiteral("layouts.xml")));
  if (!file) return;
  QString path = *file;
  // A typed "week" becomes "week.xml", unless a file named just "week" exists; a path with a
  // suffix is taken as it is.
  if (QFileInfo(path).suffix().isEmpty() && !QFileInfo::exists(path)) {
    path += QStringLiteral(".xml");
  }
  try {
    // Loaded into a local first, so a file that fails to load leaves the present formats
    // untouched.
    auto formats = calendar::LoadPrintLayouts(path.toStdString());
    window_.Link().PrintFormats() = std::move(formats);
    currentFormat_ = 0;
  } catch (const calendar::LayoutFileError& e) {
    Error(QStringLiteral("%1 is not a print layout file that can be loaded:\r\n%2")
              .arg(QDir::toNativeSeparators(path), QString::fromStdString(e.what())));
  }
}

void PlannerPrinting::EditPrintFormats() {
  if (editor_) {
    editor_();
    return;
  }
  calendar::PrintFormatEditor editor(window_.Link(), &window_);
  editor.Execute();
  // The editor may have removed formats, leaving the remembered position past the end.
  if (currentFormat_ >= static_cast<int>(window_.Link().PrintFormats().size())) currentFormat_ = 0;
}

}  // namespace qbx::planner
