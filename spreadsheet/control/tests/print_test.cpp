// Printing a sheet to PDF, checked with pdfinfo and pdftotext.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "spreadsheet/control/sheet_control.h"
#include "spreadsheet/control/sheet_printer.h"
#include "shell/ui/printer_service.h"
#include "shell/ui/prompter.h"

namespace qbx::spreadsheet::control {
namespace {

// Waits up to 60 seconds for the program. A nonzero exit code is recorded as a failure but does
// not end the test, so the caller still gets whatever was written to standard output.
QString RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(60000);
  EXPECT_EQ(p.exitCode(), 0) << program.toStdString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Prints go to a PDF file in a fresh folder; the prompter answers the print
// dialogs from its queue.
struct PdfPrint {
  explicit PdfPrint(const QString& name) : pdf(dir.filePath(name)), service(pdf), useService(service), usePrompter(prompter) {}
  // The order of these members matters, as they are built from top to bottom: the path needs the
  // folder, the service needs the path, and each override needs the object it is given. They are
  // destroyed in reverse, so the overrides go first and the folder last.
  QTemporaryDir dir;
  QString pdf;
  qbx::shell::PdfPrinterService service;
  qbx::shell::PrinterServiceOverride useService;
  qbx::shell::ScriptedPrompter prompter;
  qbx::shell::PrompterOverride usePrompter;
};

TEST(SheetPrint, TitlesOnEveryPageOnlyThePrintAreaAndFormattedText) {
  PdfPrint print("sheet.pdf");
  const QString& pdf = print.pdf;
  qbx::shell::ScriptedPrompter& prompter = print.prompter;
  SheetControl f;
  Book& b = f.book();
  for (int c = 1; c <= 30; ++c) b.SetTextRC(1, c, "Head" + std::to_string(c));
  for (int r = 2; r <= 150; ++r)
    for (int c = 1; c <= 30; ++c) b.SetNumberRC(r, c, r * 1000 + c);
  // Overwrites the 2001 the loop put in A2. The negative value takes the second section of the
  // number format set below and is rounded to two places: -1234.567 prints as (1,234.57).
  b.SetNumberRC(2, 1, -1234.567);
  b.SetSelection(2, 1, 2, 1);
  b.SetNumberFormat("#,##0.00;(#,##0.00)");
  // Row 200 lies below the last row of the print area, 150, so this text must not reach the PDF.
  b.SetTextRC(200, 1, "OUTSIDE");
  b.SetPrintArea("A1:AD150");
  b.SetPrintTitles("1:1");
  b.Page().footer = "Page &P of &N";
  prompter.QueuePrintDialog(qbx::shell::PrintRequest{});
  ASSERT_EQ(f.FilePrint(true), kOk);
  QString info = RunTool("pdfinfo", {pdf});
  QRegularExpression pagesRe("Pages:\\s+(\\d+)");
  int pages = pagesRe.match(info).captured(1).toInt();
  EXPECT_GT(pages, 4);  // wider and taller than a page
  QString text = RunTool("pdftotext", {"-layout", pdf, "-"});
  // pdftotext ends each page with a form feed, so the empty piece after the last one is skipped. A
  // page without text would be skipped too and fail the size check, which also keeps the indexes
  // below in range.
  QStringList perPage = text.split('\f', Qt::SkipEmptyParts);
  ASSERT_EQ(perPage.size(), pages);
  for (int i = 0; i < pages; ++i) {
    EXPECT_TRUE(perPage[i].contains("Head")) << "page " << i + 1;
    EXPECT_TRUE(perPage[i].contains(QString("Page %1 of %2").arg(i + 1).arg(pages))) << "page " << i + 1;
  }
  EXPECT_TRUE(text.contains("(1,234.57)"));
  EXPECT_FALSE(text.contains("OUTSIDE"));
  // The space after the 1 keeps Head10 to Head19 from matching.
  EXPECT_TRUE(perPage[0].contains("Head1 ")) ;  // down then over: page 1 starts at A1
  EXPECT_TRUE(perPage[1].contains("Head1 "));   // page 2 is below it
}

// A workbook of the 1904 date system prints the dates it shows.
TEST(SheetPrint, DatesOfThe1904SystemPrintAsShown) {
  PdfPrint print("mac.pdf");
  SheetControl f;
  Book& b = f.book();
  b.SetDates(DateSystem::k1904);
  // Read in the 1900 system the same number would be December 31, 2011, so printing with the wrong
  // system fails the check.
  b.SetNumberRC(1, 1, 40908);  // 1 January 2016 counted from 1904
  b.SetFormulaRC(2, 1, "=DATE(2020,2,29)");
  b.SetSelection(1, 1, 2, 1);
  b.SetNumberFormat("mmmm d, yyyy");
  print.prompter.QueuePrintDialog(qbx::shell::PrintRequest{});
  ASSERT_EQ(f.FilePrint(true), kOk);
  const QString text = RunTool("pdftotext", {"-layout", print.pdf, "-"});
  EXPECT_TRUE(text.contains("January 1, 2016")) << text.toStdString();
  EXPECT_TRUE(text.contains("February 29, 2020")) << text.toStdString();
}

TEST(SheetPrint, EmptySheetCancelAndCopies) {
  PdfPrint print("sheet.pdf");
  const QString& pdf = print.pdf;
  qbx::shell::ScriptedPrompter& prompter = print.prompter;
  SheetControl f;
  prompter.QueuePrintDialog(qbx::shell::PrintRequest{});
  int rc = f.FilePrint(true);
  EXPECT_EQ(rc, kNothingToPrint);
  EXPECT_TRUE(f.ErrorText(rc).contains("nothing to print"));
  // An empty answer stands for a cancelled dialog. The sheet is still empty here, so the result
  // also shows that cancelling takes precedence over having nothing to print.
  prompter.QueuePrintDialog(std::nullopt);
  EXPECT_EQ(f.FilePrint(true), kCancelled);
  f.book().SetNumberRC(1, 1, 5);
  qbx::shell::PrintRequest two;
  two.copies = 2;
  prompter.QueuePrintDialog(two);
  ASSERT_EQ(f.FilePrint(true), kOk);
  QRegularExpression pagesRe("Pages:\\s+(\\d+)");
  // One filled cell takes one page, so two pages mean that the copies are written into the PDF
  // itself.
  EXPECT_EQ(pagesRe.match(RunTool("pdfinfo", {pdf})).captured(1).toInt(), 2);
}

// Each orientation printed alone; pdftotext -bbox gives the word's box on the
// page: turned text stands taller than wide.
TEST(SheetPrint, TurnedTextIsTurnedOnPaper) {
  struct Case {
    int16_t orientation;
    bool upright;  // taller than wide
  };
  for (Case c : {Case{kOrientNone, false}, Case{kOrientCounterClockwise, true}, Case{kOrientClockwise, true}}) {
    PdfPrint print("turned.pdf");
    const QString& pdf = print.pdf;
    qbx::shell::ScriptedPrompter& prompter = print.prompter;
    SheetControl f;
    Book& b = f.book();
    b.SetTextRC(2, 2, "SPINDLE");
    b.SetRowHeight(2, 2, 1800);
    b.SetSelection(2, 2, 2, 2);
    b.SetAlignment(kAlignCenter, false, kVAlignCenter, c.orientation);
    prompter.QueuePrintDialog(qbx::shell::PrintRequest{});
    ASSERT_EQ(f.FilePrint(true), kOk);
    QString boxes = RunTool("pdftotext", {"-bbox", pdf, "-"});
    // The groups are xMin, yMin, xMax and yMax in that order, so the width is group 3 less group 1
    // and the height group 4 less group 2.
    QRegularExpression word(R"re(xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">SPINDLE<)re");
    auto m = word.match(boxes);
    ASSERT_TRUE(m.hasMatch()) << "orientation " << c.orientation << "\n" << boxes.toStdString();
    double w = m.captured(3).toDouble() - m.captured(1).toDouble(), h = m.captured(4).toDouble() - m.captured(2).toDouble();
    // Compares two truth values, so unturned text must also be no taller than wide. The box cannot
    // tell the two directions of turning apart.
    EXPECT_EQ(h > w, c.upright) << "orientation " << c.orientation << ": " << w << " x " << h;
  }
}

// A hatched cell prints with its background colour and its hatch, as on screen.
TEST(SheetPrint, HatchedCellsKeepTheirBackground) {
  PdfPrint print("hatch.pdf");
  const QString& pdf = print.pdf;
  qbx::shell::ScriptedPrompter& prompter = print.prompter;
  SheetControl f;
  Book& b = f.book();
  b.SetTextRC(2, 2, "x");
  b.SetColWidth(2, 2, 40 * 256);
  b.SetRowHeight(2, 2, 2000);
  b.SetSelection(2, 2, 2, 2);
  b.SetPattern(5, 0x0000FF, 0x00FFFF);  // red lines on yellow
  prompter.QueuePrintDialog(qbx::shell::PrintRequest{});
  ASSERT_EQ(f.FilePrint(true), kOk);
  // With -singlefile no page number is added to the name, so the picture is page.png.
  RunTool("pdftoppm", {"-r", "150", "-png", "-f", "1", "-l", "1", "-singlefile", pdf, print.dir.filePath("page")});
  QImage page(print.dir.filePath("page.png"));
  ASSERT_FALSE(page.isNull());
  int yellow = 0, red = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      QColor c = page.pixelColor(x, y);
      // Plain yellow (255, 255, 0) counts here, while a half blend with red (255, 128, 0) counts
      // below. White paper fails both through its blue, and greens from 240 to 245 count as
      // neither.
      if (c.red() > 200 && c.green() > 245 && c.blue() < 80) ++yellow;
      if (c.red() > 200 && c.green() < 240 && c.blue() < 80) ++red;  // the red hatch over yellow, smoothed
    }
  EXPECT_GT(yellow, 500);
  EXPECT_GT(red, 50);
}

TEST(SheetPrint, HeaderAndFooterCodes) {
  QString l, c, r;
  // The doubled ampersand gives one plain ampersand, and the D after it is then an ordinary
  // letter: &RR&&D puts R&D on the right.
  ExpandHeaderFooter("&LLeft &A&CPage &P of &N&RR&&D", 2, 5, "Shop", "/x/y.xlsx", l, c, r);
  EXPECT_EQ(l, "Left Shop");
  EXPECT_EQ(c, "Page 2 of 5");
  EXPECT_EQ(r, "R&D");
  // Text with no section code before it goes to the centre, and of the path only the file name is
  // kept.
  ExpandHeaderFooter("&F", 1, 1, "S", "/x/y.xlsx", l, c, r);
  EXPECT_EQ(c, "y.xlsx");
}

}  // namespace
}  // namespace qbx::spreadsheet::control
