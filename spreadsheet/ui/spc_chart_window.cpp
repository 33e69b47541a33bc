/*
 * Runs the X-bar/R chart window over numbers that SpcChart owns. Update reads the active sheet
 * into these numbers and asks for a repaint; the screen and the clipboard image then draw them
 * through DrawOn, while printing works on a copy. Each way of drawing takes its labels and markers
 * from the ticks in the Markers menu. Exit just hides the window, so chart and ticks are there at
 * the next Open, whereas closing deletes it and the next Open starts without a chart.
 */
#include "spreadsheet/ui/spc_chart_window.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <utility>

#include "spreadsheet/ui/painter_chart_surface.h"
#include "spreadsheet/ui/program_state.h"
#include "spreadsheet/ui/spc_chart_printing.h"
#include "shell/ui/printer_service.h"
#include "shell/ui/prompter.h"
#include "shell/ui/twips.h"

namespace qbx::spreadsheet::ui {

namespace spc = qbx::spreadsheet::spc;
namespace shell = qbx::shell;

namespace {

// The values in the notes run blue, green, red, so &H00FFFFC0& is red C0, green FF and blue FF.
const QColor kBackground(0xC0, 0xFF, 0xFF);  // &H00FFFFC0&
const QColor kFill(0x00, 0x00, 0xFF);        // &H00FF0000&

// The wait pointer for the life of the scope.
struct WaitPointer {
  // Qt keeps override cursors on a stack, so each one set needs exactly one restore. The
  // destructor gives it on early returns too, and copying is barred because a copy would restore a
  // second time.
  WaitPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitPointer() { QGuiApplication::restoreOverrideCursor(); }
  WaitPointer(const WaitPointer&) = delete;
  WaitPointer& operator=(const WaitPointer&) = delete;
};

// The client area: cleared to the background on every paint, the chart drawn
// over it while there is one and the window is not minimised.
class ChartCanvas : public QWidget {
 public:
  ChartCanvas(QWidget* parent, std::function<void(QPainter&)> draw)
      : QWidget(parent), draw_(std::move(draw)) {
    // Qt fills the widget with the palette's Window colour before paintEvent runs, so the
    // background is there even when nothing is drawn over it.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kBackground);
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (window()->isMinimized()) return;
    QPainter painter(this);
    draw_(painter);
  }

 private:
  std::function<void(QPainter&)> draw_;
};

}  // namespace

// ---- SpcChart -------------------------------------------------------------

SpcChart::SpcChart(SheetReaderSource activeSheet) : activeSheet_(std::move(activeSheet)) {}

// The window works on this object's numbers, so it must not outlive it. Without a window the
// delete does nothing.
SpcChart::~SpcChart() { delete window_.data(); }

std::unique_ptr<spc::SheetReader> SpcChart::ActiveSheet() const {
  return activeSheet_ ? activeSheet_() : nullptr;
}

void SpcChart::Open() {
  // Numbers are reset just when a window has to be made: no chart yet, the active table's name as
  // title (empty without a sheet) and fresh factors. A window hidden by Exit still exists and
  // skips this, so it comes back with its chart.
  if (window_ == nullptr) {
    numbers_.noChart = true;
    const std::unique_ptr<spc::SheetReader> sheet = ActiveSheet();
    numbers_.chartTitle = sheet ? sheet->TableName() : std::string();
    spc::LoadControlFactors(numbers_.factors);
    window_ = new SpcChartWindow(*this);
    shell::CenterOnScreen(window_);  // whole on the screen, wherever the frame stands
  }
  // A minimised window would stay minimised with show() alone.
  if (window_->isMinimized()) window_->showNormal();
  window_->show();
  window_->raise();
  window_->activateWindow();
}

// ---- SpcChartWindow -------------------------------------------------------

SpcChartWindow::SpcChartWindow(SpcChart& chart) : QMainWindow(nullptr), chart_(chart) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("XBARRChart"));
  setWindowTitle(QString::fromLatin1(kSpcChartCaption));
  QPalette p = palette();
  p.setColor(QPalette::Window, kBackground);
  setPalette(p);
  // The canvas calls this at each paint. It captures this window, which is safe to use there
  // because the canvas is its child and goes with it.
  canvas_ = new ChartCanvas(this, [this](QPainter& painter) {
    if (chart_.Numbers().noChart) return;
    PainterChartSurface surface(painter, QRectF(canvas_->rect()),
                                canvas_->palette().color(QPalette::WindowText), kFill);
    DrawOn(surface);
  });
  setCentralWidget(canvas_);
  BuildMenus();
  resize(shell::TwipsToPixels(kSpcChartWidthTwips, kSpcChartHeightTwips, this));
}

void SpcChartWindow::BuildMenus() {
  QMenuBar* bar = menuBar();
  auto add = [this](QMenu* menu, const char* name, const char* caption, auto handler) {
    QAction* action = menu->addAction(QString::fromLatin1(caption));
    // The object name is the key by which Item() finds the action later.
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, handler);
    return action;
  };
  QMenu* chartMenu = bar->addMenu(QStringLiteral("&Chart"));
  chartMenu->setObjectName(QStringLiteral("mnuchart"));
  add(chartMenu, "mnuchartupdate", "&Update", &SpcChartWindow::UpdateChart);
  chartMenu->addSeparator();
  add(chartMenu, "mnuchartprint", "&Print", &SpcChartWindow::PrintChart);
  chartMenu->addSeparator();
  add(chartMenu, "mnuchartexit", "E&xit", &SpcChartWindow::ExitChart);

  QMenu* editMenu = bar->addMenu(QStringLiteral("&Edit"));
  editMenu->setObjectName(QStringLiteral("mnuedit"));
  QAction* copy = add(editMenu, "mnucopy", "&Copy", &SpcChartWindow::CopyChart);
  copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));

  QMenu* markers = bar->addMenu(QStringLiteral("&Markers"));
  markers->setObjectName(QStringLiteral("mnumarkers"));
  // Qt flips the tick of a checkable action before it sends triggered, so Redraw already draws
  // with the new state.
  labelPoints_ = add(markers, "mnulabpts", "&Label Points", &SpcChartWindow::Redraw);
  labelPoints_->setCheckable(true);
  labelPoints_->setChecked(false);
  pointMarkers_ = add(markers, "mnuptmarkers", "&Point Markers", &SpcChartWindow::Redraw);
  pointMarkers_->setCheckable(true);
  // Setting a tick from code does not send triggered, so no redraw is asked for while the window
  // is still being built.
  pointMarkers_->setChecked(true);
  add(markers, "mnuTitle", "&Title", &SpcChartWindow::AskTitle);
}

QAction* SpcChartWindow::Item(const char* name) const {
  return findChild<QAction*>(QString::fromLatin1(name));
}

spc::ChartTicks SpcChartWindow::Ticks() const {
  return spc::ChartTicks{labelPoints_->isChecked(), pointMarkers_->isChecked()};
}

void SpcChartWindow::DrawOn(spc::ChartSurface& surface) const {
  spc::DrawChart(surface, chart_.Numbers(), Ticks());
}

void SpcChartWindow::Redraw() {
  if (!chart_.Numbers().noChart) canvas_->update();
}

void SpcChartWindow::UpdateChart() {
  // The reader is null when no sheet is active and is handed on as it is; the outcome kNoSheet
  // then leaves the canvas without a repaint.
  const std::unique_ptr<spc::SheetReader> sheet = chart_.ActiveSheet();
  const spc::ReadOutcome outcome = spc::ReadSubgroups(chart_.Numbers(), sheet.get(), [] {
    shell::Prompt().Message(QString::fromLatin1(spc::kTooLargeMessage), shell::MessageButtons::Ok,
                            shell::MessageIcon::None,
                            QString::fromLatin1(spc::kChartMessageTitle));
  });
  // A new chart, or none after an empty range.
  if (outcome != spc::ReadOutcome::kNoSheet) canvas_->update();
}

// Hidden, not closed: with WA_DeleteOnClose a close would delete the window and its ticks.
void SpcChartWindow::ExitChart() { hide(); }

void SpcChartWindow::AskTitle() {
  const std::optional<QString> answer =
      shell::Prompt().Input(QString::fromLatin1(kTitlePrompt),
                            QString::fromLatin1(spc::kChartMessageTitle),
                            QString::fromStdString(chart_.Numbers().chartTitle));
  // Cancel gives no value, and an emptied box is treated the same way, so the title can be
  // replaced here but not cleared.
  if (answer && !answer->isEmpty()) chart_.Numbers().chartTitle = answer->toStdString();
  Redraw();
}

QImage SpcChartWindow::ChartImage() const {
  // The image takes the canvas's size, so the chart has the proportions seen on the screen, but it
  // stands on white instead of the window's background.
  QImage image(canvas_->size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  PainterChartSurface surface(painter, QRectF(image.rect()),
                              canvas_->palette().color(QPalette::WindowText), kFill);
  DrawOn(surface);
  painter.end();
  return image;
}

void SpcChartWindow::CopyChart() {
  if (chart_.Numbers().noChart) {
    shell::Prompt().Message(QString::fromLatin1(kNoChartMessage), shell::MessageButtons::Ok,
                            shell::MessageIcon::None, QString::fromLatin1(kSheetProgramTitle));
    return;
  }
  // Set after the check above, so the message box does not appear under a wait pointer.
  WaitPointer wait;
  const QImage image = ChartImage();
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setImage(image);
  canvas_->update();
}

void SpcChartWindow::PrintChart() {
  // Events are let through while pages are drawn, so the Print command can arrive again during a
  // job; the flag turns it away.
  if (printing_) return;
  const std::optional<shell::PrintRequest> request =
      shell::Prompt().PrintDialog(false, QString::fromLatin1(kPrinterSetupTitle));
  if (!request) return;
  const int copies = std::max(1, request->copies);

  WaitPointer wait;
  printing_ = true;
  // Clears the flag on each way out, exceptions included, so a failed job does not block later
  // ones.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{printing_};
  std::unique_ptr<QPrinter> printer = shell::Printer().MakePrinter(*request);
  // The numbers as they stand now; a page's events may change them.
  const spc::ChartNumbers numbers = chart_.Numbers();
  // The ticks are read once, at this call, so a tick changed during the job shows on the screen
  // but not on the remaining pages.
  const SpcPrintResult result = PrintSpcChart(*printer, numbers, Ticks(), copies);
  if (result.status == SpcPrintResult::Status::kFailed) {
    // The text is built from the printer, so it comes before reset(). The printer is then
    // released, so that it is not held while the message box waits for an answer.
    const QString message = shell::PrinterErrorMessage(result.errorNumber, *printer);
    printer.reset();
    shell::Prompt().Message(message, shell::MessageButtons::Ok, shell::MessageIcon::None,
                            QString::fromLatin1(kSheetProgramTitle));
  }
}

}  // namespace qbx::spreadsheet::ui
