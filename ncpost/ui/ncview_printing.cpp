/*
 * Draws the tool path once for each copy through a single QPainter on the printer, with the
 * Printing box and a wait cursor up for the whole run. Events run at the start of each copy and in
 * the poll handed to the drawing, so these are the points where a press of Cancel can get through.
 * A cancel or a refused page ends in Abandon; otherwise ending the painter completes the job.
 */
#include "ncpost/ui/ncview_printing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

#include "ncpost/ui/ncview_render.h"
#include "shell/ui/printing_box.h"
#include "shell/ui/text_printing.h"

namespace qbx::ncpost {

namespace {

std::function<void(int)> g_copyStartHook;

// Events are let through at most this often while a copy is drawn.
constexpr qint64 kPumpIntervalMs = 50;

// Lines about 1/150 inch wide and dashes 1/20 inch long, whatever the
// printer's resolution.
int PenWidth(const QPrinter& printer) {
  // At 600 dpi this gives 600 / 150 = 4 pixels; under 75 dpi it would round to 0, and max keeps it
  // at 1.
  return std::max(1, static_cast<int>(std::lround(printer.resolution() / 150.0)));
}
int DashLength(const QPrinter& printer) {
  return std::max(4, static_cast<int>(std::lround(printer.resolution() / 20.0)));
}

bool Cancelled() { return shell::Printing::Cancelled(); }

// Ends a job so that nothing of it is printed.
void Abandon(QPrinter& printer, QPainter& painter) {
  // The abort must come before the painter's end, which would otherwise complete the job. The file
  // is removed only after end has closed it.
  const bool aborted = printer.abort();
  painter.end();
  if (!aborted) {
    const QString file = printer.outputFileName();
    if (!file.isEmpty()) QFile::remove(file);
  }
}

}  // namespace

ToolpathPrintResult PrintToolpath(QPrinter& printer, const ToolpathDisplayList& list,
                                  const std::optional<ViewWindow>& window, int copies) {
  ToolpathPrintResult result;
  if (copies < 1) copies = 1;

  shell::Printing::Begin();
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  // Each return below runs this destructor. Declared before the painter, it is destroyed after it,
  // so the box and cursor last until the painter is gone.
  struct Finish {
    ~Finish() {
      shell::Printing::End();
      QGuiApplication::restoreOverrideCursor();
    }
  } finish;

  std::optional<Viewport> viewport;
  // Without a window the viewport stays empty, the drawing is skipped and the pages come out
  // blank.
  if (window) viewport = PageViewport(printer, *window);

  QPainter painter;
  if (!printer.isValid() || !painter.begin(&printer)) {
    result.status = ToolpathPrintResult::Status::kFailed;
    result.errorNumber = shell::kPrinterErrorCannotStart;
    return result;
  }
  PainterLineSink sink(painter, Qt::black, PenWidth(printer), DashLength(printer));
  QElapsedTimer sincePump;
  sincePump.start();
  // The cancel flag is read at every poll, but events run only when 50 ms have passed since the
  // last time.
  const auto poll = [&sincePump] {
    if (sincePump.elapsed() >= kPumpIntervalMs) {
      QCoreApplication::processEvents();
      sincePump.restart();
    }
    return !Cancelled();
  };

  result.pages = 1;
  bool failed = false;
  for (int copy = 1; copy <= copies; ++copy) {
    if (g_copyStartHook) g_copyStartHook(copy);
    QCoreApplication::processEvents();
    sincePump.restart();
    if (Cancelled()) break;
    if (viewport) DrawToolpath(list, *viewport, LibraryClipping(), sink, poll);
    // Asked again because a cancel during the drawing must not begin another page.
    if (Cancelled()) break;
    // The painter's begin has already opened the first page, so 3 copies need 2 calls of newPage
    // and pages ends at 3.
    if (copy < copies) {
      if (!printer.newPage()) {
        failed = true;
        break;
      }
      ++result.pages;
    }
  }

  if (failed || Cancelled()) {
    Abandon(printer, painter);
    if (failed) {
      result.status = ToolpathPrintResult::Status::kFailed;
      result.errorNumber = shell::kPrinterErrorPageFailed;
    } else {
      result.status = ToolpathPrintResult::Status::kCancelled;
    }
    return result;
  }
  if (!painter.end()) {
    result.status = ToolpathPrintResult::Status::kFailed;
    result.errorNumber = shell::kPrinterErrorPageFailed;
  }
  return result;
}

void SetCopyStartHook(std::function<void(int copy)> hook) { g_copyStartHook = std::move(hook); }

}  // namespace qbx::ncpost
