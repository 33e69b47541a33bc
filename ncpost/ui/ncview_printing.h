#pragma once
// Printing of the tool-path viewer's picture: the path in the viewer's view
// window, fitted onto the page by the same rule as on the screen (equal
// scale, the window's lower-left corner at the page's lower-left corner, the
// page's shape taken from its printable area in whole twips), the same line
// styles and drill marks (one sixtieth of the printed width), in black, one
// page for each copy.
//
// While it prints the Printing box shows; events are let through at the start
// of each copy and every few thousand moves, and the box is asked whether it
// was cancelled. A cancel abandons the job: no further copy starts, the
// printer's engine aborts the job, and where the engine cannot abort (the PDF
// engine) the document is closed and the file it was writing removed, so a
// cancelled job leaves nothing printed. The box is hidden at the end whatever
// happened.
#include <QPrinter>

#include <functional>
#include <optional>

#include "ncpost/core/toolpath_view.h"
#include "platform/draw/ui/page_viewport.h"

namespace qbx::ncpost {

struct ToolpathPrintResult {
  enum class Status { kPrinted, kCancelled, kFailed };
  Status status = Status::kPrinted;
  int errorNumber = 0;  // when failed: "Printer Error <n> occurred."
  int pages = 0;        // pages begun
};

// The page's viewport for a window is the shared drawing's.
using draw::PageViewport;

// Prints list copies times (0 or less: once) in window (no window: empty
// pages). Errors: 482 when the job cannot start, 483 when a page cannot be
// started or the job not finished (the job is abandoned).
ToolpathPrintResult PrintToolpath(QPrinter& printer, const ToolpathDisplayList& list,
                                  const std::optional<ViewWindow>& window, int copies);

// Called at the start of each copy with its number (1 for the first),
// before events are let through (tests use it to press Cancel in a given
// copy); an empty function removes it.
void SetCopyStartHook(std::function<void(int copy)> hook);

}  // namespace qbx::ncpost
