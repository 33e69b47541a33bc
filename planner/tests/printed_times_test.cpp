// Day, week and month prints of events that run over several days, lie
// outside the printed hours or last all day, printed to PDF through the
// printer service and read back with pdftotext.
#include <QComboBox>
#include <QProgressDialog>
#include <QPushButton>

#include <sqlite3.h>

#include <fstream>
#include <iterator>

#include "platform/calendar/ui/report_setup_dialog.h"
#include "planner/tests/planner_window_fixture.h"
#include "planner/ui/planner_commands.h"
#include "planner/ui/planner_printing.h"
#include "shell/ui/printer_service.h"

namespace qbx::planner {
namespace {

using calendar::DateTime;
using shell::testing::Child;
using shell::testing::RunTool;
using shell::testing::WhenModal;

// Each test starts from the same three events in a fresh planner window, with the printer service
// replaced by one that writes a PDF. Report Setup picks the range and format, Print runs the job,
// and the tests then look at the extracted text, the recorded messages or the files left on disk.
class PrintedTimesTest : public testing::PlannerWindowTest {
 protected:
  PrintedTimesTest() : pdf_(QString::fromStdString((folder_.Path() / "out.pdf").string())) {}

  void SetUp() override {
    Seed({"cell 1"});
    SqliteStore store(File());
    auto add = [&](const char* title, DateTime start, DateTime end, bool allDay) {
      calendar::Event e;
      e.resourceId = 1;
      e.description = title;
      e.start = start;
      e.end = end;
      e.allDay = allDay;
      store.AddEvent(e);
    };
    // An all-day end date is exclusive: 12/14 to 12/16 covers Monday and Tuesday, so the tests
    // look for two days, not three.
    add("Spindle PM - vendor on site", {{2026, 12, 14}}, {{2026, 12, 16}}, true);
    // Wednesday 10:00 PM to Friday 6:00 AM touches three days: one where it starts, one it fills
    // and one where it ends before the 7:00 AM row.
    add("Lights-out run 4471-A", {{2026, 12, 16}, 22}, {{2026, 12, 18}, 6}, false);
    add("Coolant top-up", {{2026, 12, 15}, 5}, {{2026, 12, 15}, 6}, false);
    form_ = Open();
    commands_ = InstallPlannerCommands(*form_);
  }

  // Report Setup with the range and format.
  void Setup(const QString& start, const QString& end, const QString& format) {
    // The handler has to be registered before ShowReportSetup, as it is what fills in and closes
    // the modal dialog. The cast is unchecked, so the next modal dialog must be Report Setup.
    WhenModal([=](QWidget* dialog) {
      auto* setup = static_cast<calendar::ReportSetupDialog*>(dialog);
      setup->StartEdit()->Edit()->setText(start);
      setup->EndEdit()->Edit()->setText(end);
      setup->FormatCombo()->setEditText(format);
      Child<QPushButton>(dialog, "Button1")->click();
    });
    commands_.printing->ShowReportSetup();
  }
  // File, Print; the pages printed.
  int Print() {
    // The answer to the print dialog is queued first, because PrintReport asks for it while it
    // runs. The tests expect 0 when the job is refused, cancelled or fails.
    prompter_.QueuePrintDialog(shell::PrintRequest{});
    return commands_.printing->PrintReport();
  }

  // Prints the format for the range; the text of every page, laid out.
  QStringList PrintPages(const QString& start, const QString& end, const QString& format) {
    Setup(start, end, format);
    const int pages = Print();
    QStringList texts;
    for (int page = 1; page <= pages; ++page) {
      // Giving the same number to -f and -l extracts a single page, and -layout keeps the text in
      // its printed arrangement, so line order can stand for vertical position.
      texts << RunTool(QStringLiteral("pdftotext"),
                       {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                        QString::number(page), QStringLiteral("-layout"), pdf_.OutputPath(),
                        QStringLiteral("-")});
    }
    return texts;
  }

  // Zero-based index of the first line holding the text, or -1. Since -1 is less than any real
  // index, an order check on two results also needs a check that the first text was found.
  static int LineOf(const QString& page, const QString& text) {
    const QStringList lines = page.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
      if (lines[i].contains(text)) return i;
    }
    return -1;
  }

  // The override holds on to this service, so pdf_ is declared first and destroyed after it.
  // Likewise commands_ goes before the window it was installed on.
  shell::PdfPrinterService pdf_;
  shell::PrinterServiceOverride printerOverride_{pdf_};
  std::unique_ptr<PlannerWindow> form_;
  PlannerCommands commands_;
};

TEST_F(PrintedTimesTest, TheDayPrintListsWhatLiesOutsideItsHoursWithItsOwnTimes) {
  const QStringList pages =
      PrintPages("12/13/2026", "12/19/2026", "DayView Format Test (portrait)");
  // Page index is days after Sunday 12/13, so 2 is Tuesday the 15th and 5 is Friday the 18th. The
  // assertion stops the test before a missing page is indexed.
  ASSERT_EQ(pages.size(), 7);
  const QString& tuesday = pages[2];
  const QString& friday = pages[5];
  EXPECT_NE(LineOf(friday, "continued to 6:00 AM Lights-out run 4471-A"), -1) << friday.toStdString();
  EXPECT_LT(LineOf(friday, "Lights-out run"), LineOf(friday, "7:00 AM"));
  EXPECT_NE(LineOf(tuesday, "5:00 AM to 6:00 AM Coolant top-up"), -1) << tuesday.toStdString();
  EXPECT_LT(LineOf(tuesday, "Coolant top-up"), LineOf(tuesday, "7:00 AM"));
  EXPECT_NE(LineOf(tuesday, "All day Spindle PM"), -1);
  // Wednesday: the run starts at 10:00 PM in its own row, saying so; Thursday
  // it is continued through the day.
  EXPECT_NE(LineOf(pages[3], "10:00 PM Lights-out run"), -1) << pages[3].toStdString();
  EXPECT_NE(LineOf(pages[4], "continued Lights-out run"), -1) << pages[4].toStdString();
  // The 13th and the 19th lie just outside all the events, so a day counted too early or too late
  // would show up here.
  for (int d : {0, 6}) {
    EXPECT_FALSE(pages[d].contains("Lights-out") || pages[d].contains("Spindle")) << d;
  }
  // No event starts or ends at midnight by the clock; such a time would mean a day boundary was
  // printed as if it were the event's own.
  for (const QString& page : pages) EXPECT_FALSE(page.contains("12:00 AM"));
  EXPECT_TRUE(Messages().isEmpty());  // seven pages are printed unasked
}

TEST_F(PrintedTimesTest, AHugeRangeIsConfirmedWithItsPageCountAndCanBeCancelled) {
  const std::string before = "an older print of the same name";
  std::ofstream(pdf_.OutputPath().toStdString(), std::ios::binary) << before;
  auto bytes = [&] {
    std::ifstream in(pdf_.OutputPath().toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // 12/12/2026 to 12/31/2126, the year mistyped: No prints nothing.
  Setup("12/12/2026", "12/31/2126", "DayView Format Test (portrait)");
  prompter_.QueueMessage(shell::MessageAnswer::No);
  EXPECT_EQ(Print(), 0);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0], "This prints 36,544 pages. Continue?");
  EXPECT_EQ(bytes(), before);

  // Yes, then Cancel on the progress after a few pages: no half-written PDF.
  std::filesystem::remove(pdf_.OutputPath().toStdString());
  prompter_.QueueMessage(shell::MessageAnswer::Yes);
  QString progressText;
  // This runs while Print is still working. The wait keeps the event loop turning so that some
  // pages are printed, and the label is copied before cancelling for the checks after Print
  // returns.
  WhenModal([&](QWidget* dialog) {
    auto* progress = qobject_cast<QProgressDialog*>(dialog);
    ASSERT_NE(progress, nullptr);
    QTest::qWait(100);
    progressText = progress->labelText();
    progress->cancel();
  });
  EXPECT_EQ(Print(), 0);
  EXPECT_TRUE(progressText.startsWith("Printing page ")) << progressText.toStdString();
  EXPECT_TRUE(progressText.endsWith(" of 36,544")) << progressText.toStdString();
  // The two page-count questions are recorded ahead of this message, hence the last one is read.
  EXPECT_TRUE(Messages().back().startsWith("Printing was cancelled after "))
      << Messages().back().toStdString();
  EXPECT_FALSE(std::filesystem::exists(pdf_.OutputPath().toStdString()));
  EXPECT_FALSE(std::filesystem::exists(pdf_.OutputPath().toStdString() + ".printing"));
}

TEST_F(PrintedTimesTest, ADatabaseThatCannotBeReadPrintsNothingRatherThanEmptyDays) {
  // Setup is finished before the lock is taken, so the failure falls on the print itself.
  Setup("12/13/2026", "12/19/2026", "DayView Format Test (portrait)");
  sqlite3* lock = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &lock), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(lock, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(Print(), 0);
  // The lock is released before the assertions, as a failing ASSERT would return early and leave
  // it held.
  sqlite3_exec(lock, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(lock);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(Messages()[0].startsWith("Nothing was printed: "));
  EXPECT_TRUE(Messages()[0].contains("in use by another program"));
  EXPECT_FALSE(std::filesystem::exists(pdf_.OutputPath().toStdString()));
  EXPECT_FALSE(std::filesystem::exists(pdf_.OutputPath().toStdString() + ".printing"));
}

TEST_F(PrintedTimesTest, WeekAndMonthPrintsShowAnEventOnEveryDayItCovers) {
  const QStringList week =
      PrintPages("12/13/2026", "12/13/2026", "WeekView Format Test (portrait)");
  ASSERT_EQ(week.size(), 1);
  EXPECT_EQ(week[0].count("10:00 PM Lights-out run 4471-A"), 1) << week[0].toStdString();
  // Thursday and Friday. Unlike the day print, the week print gives no end time on the last day,
  // so both read the same.
  EXPECT_EQ(week[0].count("continued Lights-out run 4471-A"), 2);
  EXPECT_EQ(week[0].count("All day Spindle PM"), 2);
  EXPECT_FALSE(week[0].contains("12:00 AM"));

  const QStringList month =
      PrintPages("12/1/2026", "12/1/2026", "MonthView Format Test (portrait)");
  ASSERT_EQ(month.size(), 1);
  // The 16th, 17th and 18th; a single date in the range prints its whole month.
  EXPECT_EQ(month[0].count("Lights-out"), 3) << month[0].toStdString();
  EXPECT_EQ(month[0].count("Spindle"), 2);
}

}  // namespace
}  // namespace qbx::planner
