// Plain text on paper: long lines wrap instead of running off the page, tabs
// keep their columns, copies start on new pages, a cancel stops the job
// between pages.
#include "shell/ui/text_printing.h"

#include <gtest/gtest.h>

#include <QPrinter>
#include <QTemporaryDir>

#include "shell/ui/printer_service.h"
#include "shell/ui/program_font.h"
#include "shell/ui/tests/window_test_support.h"

namespace qbx::shell {
namespace {

using testing::PdfPages;
using testing::PdfText;

// Printing and reading back meet in one file, out.pdf in a temporary folder that is removed with
// the fixture.
class TextPrintingTest : public ::testing::Test {
 protected:
  QString Pdf() const { return dir.filePath("out.pdf"); }
  std::unique_ptr<QPrinter> MakePrinter() { return service.MakePrinter(PrintRequest{}); }

  QTemporaryDir dir;
  // Must stay declared after dir, whose path its initialiser uses: members are initialised in the
  // order of declaration.
  PdfPrinterService service{dir.filePath("out.pdf")};
  QFont font = ProgramFont("SYSTEM", 10);
};

TEST_F(TextPrintingTest, LinesWiderThanThePageWrapAndLoseNothing) {
  QString words;
  // Numbers are padded to three digits, so 7 gives "W007" and no word is contained in another.
  for (int i = 0; i < 60; ++i) words += QStringLiteral("W%1 ").arg(i, 3, 10, QLatin1Char('0'));
  const QString unbroken(300, QLatin1Char('X'));
  auto printer = MakePrinter();
  const TextPrintResult r =
      PrintText(*printer, "A\tB\tC\r\n" + words.trimmed() + "\r\n" + unbroken + "\r\nEND", font, 1);
  ASSERT_EQ(r.status, TextPrintResult::Status::Printed);
  const QString text = PdfText(Pdf());
  QStringList lines;
  for (const QString& l : text.split('\n')) {
    if (!l.trimmed().isEmpty()) lines.append(l);
  }
  // Several lines each; every word and every X is on the page.
  EXPECT_GE(lines.size(), 5);
  for (int i = 0; i < 60; ++i) EXPECT_TRUE(text.contains(QStringLiteral("W%1").arg(i, 3, 10, QLatin1Char('0'))));
  // Counted over the whole text because the run has no blank and gets broken across lines; no
  // other part of the input holds an X.
  EXPECT_EQ(text.count(QLatin1Char('X')), 300);
  // "A" fills one column, so its tab adds seven blanks and B starts at column 8, C at column 16.
  EXPECT_EQ(lines.first(), QStringLiteral("A       B       C")) << "tabs stop every eight columns";
  EXPECT_EQ(lines.last().trimmed(), QStringLiteral("END"));
  // An unwrapped line would show up here with about 300 characters.
  for (const QString& l : lines) EXPECT_LT(l.trimmed().size(), 120) << l.toStdString();
}

TEST_F(TextPrintingTest, EachCopyStartsOnANewPage) {
  QString text;
  for (int i = 1; i <= 70; ++i) text += QStringLiteral("LINE %1\n").arg(i);
  auto printer = MakePrinter();
  const TextPrintResult one = PrintText(*printer, text, font, 1);
  const int pagesOfOne = PdfPages(Pdf());
  ASSERT_GE(pagesOfOne, 2) << "the text should need two pages";
  EXPECT_EQ(one.pages, pagesOfOne);

  // The second job writes to the same path, so the page count of the first had to be read before
  // this.
  printer = MakePrinter();
  const TextPrintResult two = PrintText(*printer, text, font, 2);
  EXPECT_EQ(PdfPages(Pdf()), 2 * pagesOfOne);
  EXPECT_EQ(two.pages, 2 * pagesOfOne);
  // The second copy's first page begins with the first line.
  const QStringList pages = PdfText(Pdf()).split('\f');
  ASSERT_GT(pages.size(), pagesOfOne);
  EXPECT_TRUE(pages[pagesOfOne].trimmed().startsWith("LINE 1\n") ||
              pages[pagesOfOne].trimmed().startsWith("LINE 1 "));
}

TEST_F(TextPrintingTest, CancelStopsBeforeTheNextPage) {
  QString text;
  for (int i = 1; i <= 500; ++i) text += QStringLiteral("LINE %1\n").arg(i);
  int asked = 0;
  auto printer = MakePrinter();
  // Asked before page 2 it answers false, before page 3 true, so two pages were started when the
  // job stops.
  const TextPrintResult r = PrintText(*printer, text, font, 1, [&] { return ++asked >= 2; });
  EXPECT_EQ(r.status, TextPrintResult::Status::Cancelled);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(r.pages, 2);
}

TEST_F(TextPrintingTest, AnOutputThatCannotBeOpenedIsAnError) {
  // The folders in this path do not exist, so the job fails at its start and not at a later page.
  service.SetOutputPath(dir.filePath("no/such/folder/out.pdf"));
  auto printer = MakePrinter();
  const TextPrintResult r = PrintText(*printer, "A", font, 1);
  EXPECT_EQ(r.status, TextPrintResult::Status::Failed);
  EXPECT_EQ(r.errorNumber, kPrinterErrorCannotStart);
}

}  // namespace
}  // namespace qbx::shell
