/*
 * Prints plain text by drawing it line by line and breaking the pages itself. PrintText splits the
 * text once into views, then sends them through a single PageWriter, copy after copy. The writer
 * keeps the height used on the page and the number of pages. Its methods return false to stop the
 * job, and PrintText then asks Status() whether that was a cancel or a failure. The views point
 * into the caller's text, which must stay unchanged until the job ends.
 */
#include "shell/ui/text_printing.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QStringView>
#include <QTextLayout>
#include <QTextOption>

#include <vector>

namespace qbx::shell {

namespace {

// The lines of text as views into it.
std::vector<QStringView> SplitLines(const QString& text) {
  std::vector<QStringView> lines;
  const QStringView all(text);
  qsizetype start = 0;
  const qsizetype n = all.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = all[i];
    if (c != QLatin1Char('\n') && c != QLatin1Char('\r')) continue;
    lines.push_back(all.mid(start, i - start));
    // CR LF is one break: in "A\r\nB" the CR at 1 ends "A", i moves to the LF at 2, and the next
    // line starts at 3.
    if (c == QLatin1Char('\r') && i + 1 < n && all[i + 1] == QLatin1Char('\n')) ++i;
    start = i + 1;
  }
  // After a final break start equals n, so "A\n" gives one line and "A\n\n" two.
  if (start < n) lines.push_back(all.mid(start));
  return lines;
}

// The line with each tab replaced by the blanks up to the next multiple of
// eight characters.
QString ExpandTabs(QStringView line) {
  QString out;
  out.reserve(line.size());
  for (QChar c : line) {
    if (c == QLatin1Char('\t')) {
      // Adds one to eight blanks: 7 after one character, 8 when already on a stop.
      out.append(QString(8 - out.size() % 8, QLatin1Char(' ')));
    } else {
      out.append(c);
    }
  }
  return out;
}

class PageWriter {
 public:
  PageWriter(QPrinter& printer, QPainter& painter, const QFont& font,
             const std::function<bool()>& cancelled)
      : printer_(printer), painter_(painter), font_(font), cancelled_(cancelled) {
    const QFontMetricsF metrics(font, &printer);
    // Measured against the printer, so the step is in the same device units as width_ and height_.
    step_ = metrics.lineSpacing();
    width_ = printer.width();
    height_ = printer.height();
    option_.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  }

  // Starts a new page; false when cancelled or failed (status says which).
  bool NewPage() {
    // An empty std::function throws when called, hence the first test.
    if (cancelled_ && cancelled_()) {
      status_ = TextPrintResult::Status::Cancelled;
      return false;
    }
    if (!printer_.newPage()) {
      status_ = TextPrintResult::Status::Failed;
      return false;
    }
    ++pages_;
    y_ = 0;
    return true;
  }

  // Room for one more line on this page, starting a new one when needed. A
  // page always takes at least one line, however small it is.
  bool MakeRoom() {
    if (y_ > 0 && y_ + step_ > height_) return NewPage();
    return true;
  }

  bool WriteLine(QStringView line) {
    if (line.isEmpty()) {
      if (!MakeRoom()) return false;
      y_ += step_;
      return true;
    }
    QTextLayout layout(line.contains(QLatin1Char('\t')) ? ExpandTabs(line) : line.toString(), font_,
                       &printer_);
    layout.setTextOption(option_);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
      l.setLineWidth(width_);
      // The height on the page is given only at drawing, as a page break may fall between two
      // lines of one layout.
      l.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
    for (int i = 0; i < layout.lineCount(); ++i) {
      if (!MakeRoom()) return false;
      // y_ is read after MakeRoom, which may have set it back to 0.
      layout.lineAt(i).draw(&painter_, QPointF(0, y_));
      y_ += step_;
    }
    return true;
  }

  // QPainter::begin already opened this page, so it is counted without calling newPage.
  void StartFirstPage() { pages_ = 1; }
  int Pages() const { return pages_; }
  TextPrintResult::Status Status() const { return status_; }

 private:
  QPrinter& printer_;
  QPainter& painter_;
  QFont font_;
  // Held by reference: the function must outlive the writer.
  const std::function<bool()>& cancelled_;
  QTextOption option_;
  qreal step_ = 0;
  qreal width_ = 0;
  qreal height_ = 0;
  qreal y_ = 0;
  int pages_ = 0;
  TextPrintResult::Status status_ = TextPrintResult::Status::Printed;
};

}  // namespace

TextPrintResult PrintText(QPrinter& printer, const QString& text, const QFont& font, int copies,
                          const std::function<bool()>& cancelled) {
  TextPrintResult result;
  if (copies < 1) copies = 1;
  const std::vector<QStringView> lines = SplitLines(text);

  QPainter painter;
  if (!printer.isValid() || !painter.begin(&printer)) {
    result.status = TextPrintResult::Status::Failed;
    result.errorNumber = kPrinterErrorCannotStart;
    return result;
  }
  painter.setFont(font);
  painter.setPen(Qt::black);

  PageWriter writer(printer, painter, font, cancelled);
  writer.StartFirstPage();
  bool ok = true;
  for (int copy = 0; ok && copy < copies; ++copy) {
    if (copy > 0) ok = writer.NewPage();
    // Empty text has no lines, yet each copy still yields a blank page.
    for (std::size_t i = 0; ok && i < lines.size(); ++i) ok = writer.WriteLine(lines[i]);
  }
  result.pages = writer.Pages();

  if (!ok && writer.Status() == TextPrintResult::Status::Cancelled) {
    // Aborted before end(), which would otherwise complete the job.
    printer.abort();
    painter.end();
    result.status = TextPrintResult::Status::Cancelled;
    return result;
  }
  const bool ended = painter.end();
  // A failing end() counts as a failed page even when every line was drawn.
  if (!ok || !ended) {
    result.status = TextPrintResult::Status::Failed;
    result.errorNumber = kPrinterErrorPageFailed;
  }
  return result;
}

}  // namespace qbx::shell
