// The X-bar/R chart window driven offscreen with a fake sheet: its look and
// menus, its life across Exit and the close box, Update, drawing, Copy,
// Title and Print (to PDF, checked with pdfinfo and pdftotext).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "spreadsheet/ui/painter_chart_surface.h"
#include "spreadsheet/ui/spc_chart_printing.h"
#include "spreadsheet/ui/spc_chart_window.h"
#include "spreadsheet/tests/spc_fake_reader.h"
#include "spreadsheet/core/spc_recording_surface.h"
#include "shell/ui/printer_service.h"
#include "shell/ui/prompter.h"
#include "shell/ui/twips.h"
#include "shell/ui/tests/window_test_support.h"

namespace qbx::spreadsheet::ui {
namespace {

namespace spc = qbx::spreadsheet::spc;
namespace shell = qbx::shell;
using spc::testing::FakeReader;
using Kind = shell::ScriptedPrompter::Kind;

// Three subgroups of five readings. Their means are 3, 4 and 5, so the grand mean is 4, and each
// range is 4. With the usual factors for five readings, 0.577 and 2.115, the X-bar limits are 4 ±
// 2.308 (6.308 and 1.692) and the upper range limit is 8.46. The tests below expect these numbers.
const std::vector<std::vector<double>> kWorkedExample = {
    {1, 2, 3, 4, 5}, {2, 3, 4, 5, 6}, {3, 4, 5, 6, 7}};

// The colours the pixel counts look for: kCyan is the canvas background, kBlue the point markers.
const QColor kCyan(0xC0, 0xFF, 0xFF);
const QColor kBlue(0, 0, 0xFF);

// Counts the pixels of one colour.
int Count(const QImage& image, const QColor& color) {
  // Only an exact match counts, so pixels blended at the edge of a line or marker are left out.
  // The tests therefore compare against low thresholds or zero, not exact totals.
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == color;
  }
  return n;
}

// A PDF printer that makes the copies itself: its copy count is the copies asked.
class CopyingPrinterService : public shell::PrinterService {
 public:
  explicit CopyingPrinterService(QString path) : pdf_(std::move(path)) {}
  // The PDF service makes the printer and only the copy count is changed afterwards, so the
  // printing code meets a printer that already accounts for the copies asked.
  std::unique_ptr<QPrinter> MakePrinter(const shell::PrintRequest& request) override {
    std::unique_ptr<QPrinter> printer = pdf_.MakePrinter(request);
    printer->setCopyCount(request.copies);
    return printer;
  }

 private:
  shell::PdfPrinterService pdf_;
};

// Runs the real chart and window against a fake sheet and scripted answers. The chart gets its
// sheet through a function, so a test can swap, rename or take away the sheet between two menu
// commands.
class SpcWindowTest : public ::testing::Test {
 protected:
  SpcWindowTest()
      : override_(prompter_), sheet_(kWorkedExample), chart_([this]() -> std::unique_ptr<spc::SheetReader> {
          // Checked at each call, so clearing sheetOpen_ in mid-test acts like closing the last
          // sheet: the chart gets no reader at all.
          if (!sheetOpen_) return nullptr;
          return std::make_unique<Proxy>(sheet_);
        }) {
    sheet_.SetName("Sheet3");
  }

  // A reader handed out per call, over the test's one sheet.
  class Proxy : public spc::SheetReader {
   public:
    // Keeps a reference, not a copy: the chart owns and drops the proxy while sheet_ stays with
    // the fixture. Assigning a new FakeReader to sheet_ therefore reaches the next read, and reads
    // through any proxy add up in sheet_.Reads().
    explicit Proxy(const FakeReader& sheet) : sheet_(sheet) {}
    spc::SelectionRange FirstSelection() const override { return sheet_.FirstSelection(); }
    double NumberRC(int32_t r, int32_t c) const override { return sheet_.NumberRC(r, c); }
    std::string TableName() const override { return sheet_.TableName(); }

   private:
    const FakeReader& sheet_;
  };

  // Uses EXPECT because ASSERT cannot return from a function with a result, so a failed open gives
  // null to the caller. The wait makes sure the window is really shown before a test grabs it or
  // checks its visibility.
  SpcChartWindow* OpenWindow() {
    chart_.Open();
    SpcChartWindow* w = chart_.Window();
    EXPECT_NE(w, nullptr);
    if (w) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    return w;
  }

  // The action runs to its end inside trigger(), dialogs included, so answers must be queued in
  // prompter_ beforehand. A missing item ends only this helper, not the test that called it. The
  // window must exist.
  void Trigger(const char* item) {
    QAction* action = chart_.Window()->Item(item);
    ASSERT_NE(action, nullptr) << item;
    action->trigger();
  }

  // Lets the close box's deferred delete happen.
  static void Settle() {
    // processEvents() alone does not carry out a deferred delete posted at this loop level, so it
    // is sent by hand. Without it Window() would not yet be null after close().
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }

  // Gives the texts in the order they are drawn, so a test can compare two drawings or look at the
  // first text without reading pixels.
  std::vector<std::string> RecordedTexts() {
    spc::RecordingSurface s;
    chart_.Window()->DrawOn(s);
    std::vector<std::string> out;
    for (const auto& item : s.ItemsOf(spc::RecordingSurface::Op::kText)) out.push_back(item.text);
    return out;
  }

  // The order of these members matters: override_ refers to prompter_, and chart_ calls back into
  // sheet_ and sheetOpen_. Members are destroyed in reverse, so chart_ goes while all of these
  // still exist.
  shell::ScriptedPrompter prompter_;
  shell::PrompterOverride override_;
  FakeReader sheet_;
  bool sheetOpen_ = true;
  SpcChart chart_;
  QTemporaryDir dir_;
};

TEST_F(SpcWindowTest, LookAndMenus) {
  SpcChartWindow* w = OpenWindow();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("QUILLBEX  -- SPC  -  XBAR - R Chart"));
  // The size is given in twips, 1440 to the inch, and converted for this window's screen. At 96
  // dpi 15 twips make a pixel, which gives 536 by 366.
  EXPECT_EQ(w->size(), shell::TwipsToPixels(8040, 5490, w));
  EXPECT_EQ(w->Canvas()->palette().color(QPalette::Window), kCyan);

  struct Menu {
    const char* title;
    std::vector<QString> items;  // "-" for a separator
  };
  const std::vector<Menu> menus = {
      {"&Chart", {"&Update", "-", "&Print", "-", "E&xit"}},
      {"&Edit", {"&Copy"}},
      {"&Markers", {"&Label Points", "&Point Markers", "&Title"}},
  };
  const QList<QAction*> bar = w->menuBar()->actions();
  // Must stop the test on failure, since the loop indexes both lists up to 3.
  ASSERT_EQ(bar.size(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(bar[i]->text(), QString::fromLatin1(menus[i].title));
    std::vector<QString> items;
    for (QAction* a : bar[i]->menu()->actions()) {
      items.push_back(a->isSeparator() ? QStringLiteral("-") : a->text());
    }
    // Compares whole lists, so a moved item or a lost separator fails as well as a wrong text.
    EXPECT_EQ(items, menus[i].items);
  }
  EXPECT_EQ(w->Item("mnucopy")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
  EXPECT_FALSE(w->Item("mnulabpts")->isChecked());
  EXPECT_TRUE(w->Item("mnuptmarkers")->isChecked());
}

TEST_F(SpcWindowTest, NumbersOutliveTheWindow) {
  SpcChartWindow* w = OpenWindow();
  // Opening reads the title from the sheet but draws nothing; the chart appears only with Update.
  EXPECT_TRUE(chart_.Numbers().noChart);
  EXPECT_EQ(chart_.Numbers().chartTitle, "Sheet3");
  Trigger("mnuchartupdate");
  EXPECT_FALSE(chart_.Numbers().noChart);
  EXPECT_DOUBLE_EQ(chart_.Numbers().xbarUCL, 6.308000087738037);
  Trigger("mnulabpts");

  // Exit hides; the command shows the same chart without reading the sheet.
  const int reads = sheet_.Reads();
  Trigger("mnuchartexit");
  EXPECT_FALSE(w->isVisible());
  // The new name shows whether reopening reads the sheet again: the title must still be "Sheet3"
  // below, and becomes "Other" only once the window has been made anew.
  sheet_.SetName("Other");
  chart_.Open();
  EXPECT_EQ(chart_.Window(), w);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(sheet_.Reads(), reads);
  EXPECT_FALSE(chart_.Numbers().noChart);
  EXPECT_EQ(chart_.Numbers().chartTitle, "Sheet3");
  EXPECT_TRUE(w->Item("mnulabpts")->isChecked());

  // The close box destroys the window and its menus only.
  w->close();
  Settle();
  EXPECT_EQ(chart_.Window(), nullptr);
  // The numbers belong to chart_, not to the window, so they can still be read when Window() is
  // null.
  EXPECT_DOUBLE_EQ(chart_.Numbers().xbarUCL, 6.308000087738037);

  // Made again: no chart, the sheet's title, the ticks as at the start.
  w = OpenWindow();
  EXPECT_TRUE(chart_.Numbers().noChart);
  EXPECT_EQ(chart_.Numbers().chartTitle, "Other");
  EXPECT_FALSE(w->Item("mnulabpts")->isChecked());
  EXPECT_TRUE(w->Item("mnuptmarkers")->isChecked());
  EXPECT_EQ(chart_.Numbers().subgroupCount, 3);  // kept until the next Update

  // Without a sheet the title starts empty and Update changes nothing.
  w->close();
  Settle();
  sheetOpen_ = false;
  OpenWindow();
  EXPECT_EQ(chart_.Numbers().chartTitle, "");
  Trigger("mnuchartupdate");
  EXPECT_TRUE(chart_.Numbers().noChart);
  // Nothing in this whole sequence asks or tells the user anything, not even Update without a
  // sheet.
  EXPECT_TRUE(prompter_.Calls().empty());
}

TEST_F(SpcWindowTest, UpdateCutsALargeSelectionAfterOneMessage) {
  OpenWindow();
  // Both limits are exceeded at once, 30 rows and 7 columns, yet one message covers them and the
  // chart is cut to 25 by 5.
  sheet_ = FakeReader(spc::testing::NumberedBlock(30, 7));
  Trigger("mnuchartupdate");
  const auto messages = prompter_.CallsOf(Kind::Message);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, QStringLiteral("More than 25 Rows, or 5 Columns Selected"));
  EXPECT_EQ(messages[0].caption, QStringLiteral("SPC Chart"));
  EXPECT_EQ(messages[0].buttons, shell::MessageButtons::Ok);
  EXPECT_EQ(messages[0].icon, shell::MessageIcon::None);
  EXPECT_EQ(chart_.Numbers().subgroupCount, 25);
  EXPECT_EQ(chart_.Numbers().subgroupSize, 5);

  // An empty range: no chart, no message; the next good Update draws again.
  sheet_.Select({4, 1, 3, 1});
  // The selection starts at row 4 and ends at row 3, so it holds no rows.
  Trigger("mnuchartupdate");
  EXPECT_TRUE(chart_.Numbers().noChart);
  sheet_.Select({1, 1, 2, 2});
  Trigger("mnuchartupdate");
  EXPECT_FALSE(chart_.Numbers().noChart);
  // The calls were not cleared, so the one message is still that of the large selection.
  EXPECT_EQ(prompter_.CallsOf(Kind::Message).size(), 1u);
}

TEST_F(SpcWindowTest, PaintsTheChartOnlyWhileThereIsOneAndNotMinimised) {
  SpcChartWindow* w = OpenWindow();
  QImage shot = w->Canvas()->grab().toImage();
  EXPECT_EQ(Count(shot, kBlue), 0);  // a new window shows no chart
  EXPECT_GT(Count(shot, kCyan), shot.width() * shot.height() * 9 / 10);

  Trigger("mnuchartupdate");
  shot = w->Canvas()->grab().toImage();
  EXPECT_GT(Count(shot, kBlue), 6);  // the blue markers
  EXPECT_GT(Count(shot, Qt::black), 100);

  // The tick takes effect on the drawing at once; no new Update is needed.
  Trigger("mnuptmarkers");  // markers off: redrawn without them
  shot = w->Canvas()->grab().toImage();
  EXPECT_EQ(Count(shot, kBlue), 0);
  // Markers go back on, because the check after the resize counts blue again.
  Trigger("mnuptmarkers");

  // A resize redraws the chart at the new size.
  w->resize(w->width() + 120, w->height() + 80);
  // Lets the new window size reach the canvas before it is grabbed.
  QCoreApplication::processEvents();
  shot = w->Canvas()->grab().toImage();
  EXPECT_EQ(shot.size(), w->Canvas()->size());
  EXPECT_GT(Count(shot, kBlue), 6);

  // grab() paints the canvas on request even when the window is minimised, so the zero counts show
  // that the painting itself leaves the chart out.
  w->setWindowState(Qt::WindowMinimized);
  shot = w->Canvas()->grab().toImage();
  EXPECT_EQ(Count(shot, kBlue), 0);
  EXPECT_EQ(Count(shot, Qt::black), 0);
}

TEST_F(SpcWindowTest, RedrawIsWellUnderAFrame) {
  SpcChartWindow* w = OpenWindow();
  // A full chart of 25 subgroups of 5, the most that Update keeps, with labels on as well, so that
  // the redraw has much to draw.
  sheet_ = FakeReader(spc::testing::NumberedBlock(25, 5));
  Trigger("mnulabpts");
  Trigger("mnuchartupdate");
  std::vector<qint64> times;
  QImage image(w->Canvas()->size(), QImage::Format_RGB32);
  for (int i = 0; i < 21; ++i) {
    QElapsedTimer timer;
    timer.start();
    // Rendering into an image paints on every pass and leaves out the time the window system takes
    // to show it.
    w->Canvas()->render(&image);
    times.push_back(timer.nsecsElapsed());
  }
  std::sort(times.begin(), times.end());
  std::printf("median redraw of 25 x 5 with labels: %.3f ms\n", times[10] / 1e6);
  // After sorting, times[10] is the median of 21, so a few slow passes on a busy machine do not
  // fail the test. The limit is 16 ms in nanoseconds, just under one frame at 60 Hz.
  EXPECT_LT(times[10], 16'000'000);
}

TEST_F(SpcWindowTest, CopyPutsTheChartOnWhiteOnTheClipboard) {
  SpcChartWindow* w = OpenWindow();
  // A marker text: if Copy without a chart touched the clipboard, it would be gone.
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  Trigger("mnucopy");
  auto messages = prompter_.CallsOf(Kind::Message);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, QStringLiteral("No Chart Currently Displayed"));
  EXPECT_EQ(messages[0].caption, QStringLiteral("QUILLBEX 2009 Spread Sheet"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

  Trigger("mnuchartupdate");
  Trigger("mnucopy");
  EXPECT_EQ(prompter_.CallsOf(Kind::Message).size(), 1u);
  const QImage copied = QGuiApplication::clipboard()->image();
  ASSERT_FALSE(copied.isNull());
  EXPECT_EQ(copied.size(), w->Canvas()->size());
  // The copy is drawn on white instead of the window's background, so no cyan may be left, while
  // size and markers match the window.
  EXPECT_EQ(Count(copied, kCyan), 0);
  EXPECT_GT(Count(copied, Qt::white), copied.width() * copied.height() / 2);
  EXPECT_GT(Count(copied, kBlue), 6);
  // The window looks as before.
  const QImage shot = w->Canvas()->grab().toImage();
  EXPECT_GT(Count(shot, kCyan), shot.width() * shot.height() / 2);
  // Whatever pointer Copy sets while it works must be taken off again.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(SpcWindowTest, TitleKeepsTheOldOneOnEmptyOrCancel) {
  OpenWindow();
  Trigger("mnuchartupdate");
  struct Case {
    // nullopt stands for Cancel, an empty string for OK with nothing typed. Both must keep the old
    // title.
    std::optional<QString> answer;
    const char* title;
  };
  const std::vector<Case> cases = {{QStringLiteral("Bore 12H7"), "Bore 12H7"},
                                   {QString(), "Bore 12H7"},
                                   {std::nullopt, "Bore 12H7"},
                                   {QStringLiteral("Lot 7"), "Lot 7"}};
  QString previous = QStringLiteral("Sheet3");
  // The cases build on each other: the title left by one is the default text offered by the next.
  // After "Bore 12H7", the empty answer and the cancel are both offered "Bore 12H7" and leave it,
  // and "Lot 7" then replaces it.
  for (const Case& t : cases) {
    prompter_.ClearCalls();
    prompter_.QueueInput(t.answer);
    Trigger("mnuTitle");
    const auto inputs = prompter_.CallsOf(Kind::Input);
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0].text, QStringLiteral("Enter Chart Title"));
    EXPECT_EQ(inputs[0].caption, QStringLiteral("SPC Chart"));
    EXPECT_EQ(inputs[0].defaultText, previous);
    EXPECT_EQ(chart_.Numbers().chartTitle, t.title);
    // The title is the first text drawn, and the new one shows without another Update.
    EXPECT_EQ(RecordedTexts().front(), t.title);
    previous = QString::fromLatin1(t.title);
  }
}

class SpcPrintTest : public SpcWindowTest {
 protected:
  QString Pdf() const { return dir_.filePath(QStringLiteral("chart.pdf")); }
  void QueuePrint(int copies) {
    shell::PrintRequest request;
    request.copies = copies;
    prompter_.QueuePrintDialog(request);
  }
};

TEST_F(SpcPrintTest, CancelPrintsNothing) {
  shell::PdfPrinterService pdf(Pdf());
  // Declared after the service it points to, so the override ends before the service is destroyed.
  shell::PrinterServiceOverride use(pdf);
  OpenWindow();
  prompter_.QueuePrintDialog(std::nullopt);
  Trigger("mnuchartprint");
  const auto dialogs = prompter_.CallsOf(Kind::PrintDialog);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].text, QStringLiteral("Printer Setup"));
  EXPECT_EQ(pdf.Jobs(), 0);
  EXPECT_FALSE(QFile::exists(Pdf()));
  EXPECT_EQ(prompter_.CallsOf(Kind::Message).size(), 0u);
}

TEST_F(SpcPrintTest, WorkedExampleOnPaper) {
  shell::PdfPrinterService pdf(Pdf());
  shell::PrinterServiceOverride use(pdf);
  OpenWindow();
  Trigger("mnuchartupdate");
  // The answer must be waiting before Print is triggered, because the dialog is asked inside that
  // call.
  QueuePrint(1);
  Trigger("mnuchartprint");
  ASSERT_EQ(shell::testing::PdfPages(Pdf()), 1);
  const QString text = shell::testing::PdfText(Pdf());
  // "cl 4.00000" fits both centre lines, since the grand mean and the mean range are both 4. The
  // limits differ, so they tell the two charts apart.
  for (const char* label : {"Sheet3", "cl 4.00000", "Ucl 6.30800", "Lcl 1.69200", "Ucl 8.46000",
                            "Lcl 0.00000", "XBAR", "RANGE"}) {
    EXPECT_TRUE(text.contains(QString::fromLatin1(label))) << label << "\n" << text.toStdString();
  }
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(SpcPrintTest, CopiesOnOnePageWhenThePrinterMakesThem) {
  struct Case {
    bool printerMakesCopies;
    int copies;
    int pages;
  };
  // A printer that makes no copies gets one page per copy; one that does gets a single page
  // whatever the count. Zero copies still prints one page.
  for (const Case& t : {Case{false, 3, 3}, Case{true, 3, 1}, Case{false, 1, 1}, Case{true, 0, 1}}) {
    SCOPED_TRACE(std::to_string(t.copies) + (t.printerMakesCopies ? " by the printer" : ""));
    shell::PdfPrinterService pdf(Pdf());
    CopyingPrinterService copying(Pdf());
    // The two services are different types, so both are cast to their common base for the choice
    // to compile.
    shell::PrinterServiceOverride use(t.printerMakesCopies
                                          ? static_cast<shell::PrinterService&>(copying)
                                          : static_cast<shell::PrinterService&>(pdf));
    // The window from the first case is used again by the later ones.
    if (!chart_.Window()) OpenWindow();
    Trigger("mnuchartupdate");
    // Removes the last case's file, so the page count can only come from this job.
    QFile::remove(Pdf());

    // Pending events go through once per page, before it is drawn.
    int eventsRun = 0;
    std::vector<int> seenAtPage;
    std::vector<bool> waitPointer;
    // Each page notes how many queued events have run and then queues one more. With three pages
    // the notes read 0, 1, 2: the event queued by a page has run by the time the next one starts.
    SetSpcPageHook([&](int) {
      seenAtPage.push_back(eventsRun);
      const QCursor* cursor = QGuiApplication::overrideCursor();
      waitPointer.push_back(cursor && cursor->shape() == Qt::WaitCursor);
      QMetaObject::invokeMethod(qApp, [&] { ++eventsRun; }, Qt::QueuedConnection);
    });
    QueuePrint(t.copies);
    Trigger("mnuchartprint");
    // The hook refers to variables of this pass of the loop, so it is taken out before they go.
    SetSpcPageHook({});

    EXPECT_EQ(shell::testing::PdfPages(Pdf()), t.pages);
    // Stops the test on a mismatch, because the loop below indexes both vectors by page.
    ASSERT_EQ(seenAtPage.size(), static_cast<size_t>(t.pages));
    for (int p = 0; p < t.pages; ++p) {
      EXPECT_EQ(seenAtPage[p], p);
      EXPECT_TRUE(waitPointer[p]);
    }
    // pdftotext ends each page with a form feed, so this counts the pages a second way.
    EXPECT_EQ(shell::testing::PdfText(Pdf()).count(QLatin1Char('\f')), t.pages);
  }
}

TEST_F(SpcPrintTest, PrintDuringItsOwnPagesIsIgnored) {
  shell::PdfPrinterService pdf(Pdf());
  shell::PrinterServiceOverride use(pdf);
  OpenWindow();
  Trigger("mnuchartupdate");
  // A second Print waiting in the events that a page lets through.
  SetSpcPageHook([this](int) {
    // Queued, not called directly, so the second Print arrives while the first job lets events
    // through between its two pages.
    QMetaObject::invokeMethod(qApp, [this] { Trigger("mnuchartprint"); }, Qt::QueuedConnection);
  });
  QueuePrint(2);
  // An answer for the second Print: were it let in, it would show as a second dialog and a second
  // job.
  QueuePrint(1);
  Trigger("mnuchartprint");
  SetSpcPageHook({});
  EXPECT_EQ(prompter_.CallsOf(Kind::PrintDialog).size(), 1u);
  EXPECT_EQ(pdf.Jobs(), 1);
  EXPECT_EQ(shell::testing::PdfPages(Pdf()), 2);
}

TEST_F(SpcPrintTest, BeforeAnyUpdateThePageShowsZeros) {
  shell::PdfPrinterService pdf(Pdf());
  shell::PrinterServiceOverride use(pdf);
  OpenWindow();
  // Unlike Copy, which refuses without a chart, Print goes ahead and prints the numbers as they
  // stand.
  QueuePrint(1);
  Trigger("mnuchartprint");
  const QString text = shell::testing::PdfText(Pdf());
  // The centre and limit lines of both charts all lie on the base lines, so
  // their labels overlap: count the values.
  EXPECT_EQ(text.count(QStringLiteral("0.00000")), 6) << text.toStdString();
  for (const char* label : {"XBAR", "RANGE", "Ucl", "Lcl", "Sheet3"}) {
    EXPECT_TRUE(text.contains(QString::fromLatin1(label))) << label;
  }
}

TEST_F(SpcPrintTest, APrinterErrorIsReportedNotSwallowed) {
  // The folder does not exist, so the printer cannot create its file.
  const QString unwritable = dir_.filePath(QStringLiteral("no/such/folder/chart.pdf"));
  shell::PdfPrinterService pdf(unwritable);
  shell::PrinterServiceOverride use(pdf);
  SpcChartWindow* w = OpenWindow();
  Trigger("mnuchartupdate");
  // Taken before the failed job, to show afterwards that it left the chart's texts as they were.
  const std::vector<std::string> before = RecordedTexts();
  QueuePrint(2);
  Trigger("mnuchartprint");
  const auto messages = prompter_.CallsOf(Kind::Message);
  // Two copies were asked, but the failure is told once, not once per page.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].text.contains(QStringLiteral("Printer Error 482"))) << messages[0].text.toStdString();
  EXPECT_FALSE(QFile::exists(unwritable));
  EXPECT_TRUE(w->isVisible());
  EXPECT_FALSE(chart_.Numbers().noChart);
  EXPECT_EQ(RecordedTexts(), before);
  // The wait pointer must also come off when the job fails.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace qbx::spreadsheet::ui
