#pragma once
// Printing of plain text: lines in one font, top to bottom, page after page.
#include <QFont>
#include <QString>

#include <functional>

class QPrinter;

namespace qbx::shell {

// Error numbers reported as "Printer Error <n> occurred.".
inline constexpr int kPrinterErrorCannotStart = 482;  // the job could not be started
inline constexpr int kPrinterErrorPageFailed = 483;   // a page could not be started or finished

struct TextPrintResult {
  enum class Status { Printed, Cancelled, Failed };
  Status status = Status::Printed;
  int errorNumber = 0;  // when Failed
  int pages = 0;        // pages started
};

// Prints text (lines separated by CR LF, LF or CR; a final line break starts no
// extra line) in font on printer, copies times (0 or less: once); each copy
// starts on a new page. A line wider than the page wraps at a word boundary, or
// anywhere when a word alone is too wide; a tab stands for the blanks up to
// the next multiple of eight characters.
// cancelled, when given, is asked before each new page: true aborts the job.
TextPrintResult PrintText(QPrinter& printer, const QString& text, const QFont& font, int copies,
                          const std::function<bool()>& cancelled = {});

}  // namespace qbx::shell
