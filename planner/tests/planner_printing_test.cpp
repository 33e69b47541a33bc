// The planner's printing commands, driven offscreen with a scripted prompter
// and the PDF printer service; the PDFs are read back with poppler's tools.
#include "planner/ui/planner_printing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include <fstream>

#include "platform/calendar/core/layout_file.h"
#include "platform/calendar/ui/calendar_link.h"
#include "platform/calendar/ui/print_format_editor.h"
#include "platform/calendar/ui/report_setup_dialog.h"
#include "planner/core/sqlite_store.h"
#include "planner/tests/store_test_support.h"
#include "planner/ui/planner_commands.h"
#include "planner/ui/planner_window.h"
#include "platform/testing/ordinary_user.h"
#include "shell/ui/printer_service.h"
#include "shell/ui/prompter.h"
#include "shell/ui/tests/window_test_support.h"

namespace qbx::planner {
namespace {

using calendar::Date;
using calendar::DateTime;
using shell::ScriptedPrompter;
using shell::testing::Child;
using shell::testing::PdfPages;
using shell::testing::RunTool;
using shell::testing::WhenModal;

// Drives the planner's printing commands through a shown window over a fresh database and checks
// three things: the messages told, the jobs the PDF service counted, and the text, page count and
// paper of the PDF it wrote. A test that needs records stores them first, then calls Open, picks
// dates and format with ReportSetup, and calls Print. Print carries no dates or format of its own,
// so what it prints depends on the last accepted report setup and on the format list held by the
// window's link. The prompter and the printer service are overridden for the whole life of the
// fixture, so both are in place before a window exists.
class PlannerPrintingTest : public ::testing::Test {
 protected:
  // The output path is built from folder_, which works only because folder_ is declared before
  // pdf_ and is therefore constructed first.
  PlannerPrintingTest() : pdf_(QString::fromStdString((folder_.Path() / "out.pdf").string())) {}

  // SeedEvents and Open both take the path from here, so the window reads exactly the records the
  // test stored.
  std::filesystem::path File() const { return folder_.Path() / "Data" / "qbdata.sqlite3"; }
  // Asks the service for its path instead of keeping a copy, so PageText and the other readers
  // follow a later SetOutputPath.
  QString Pdf() const { return pdf_.OutputPath(); }

  // A resource with one event a day from first for days days, described
  // "Event <month>-<day>", and a task and a contact.
  void SeedEvents(const Date& first, int days) {
    // The store is local to this function and is destroyed on return, before Open creates the
    // window over the same file.
    SqliteStore store(File());
    const auto id = store.AddResource({calendar::kNoRecord, "Cell 1", ""});
    // One event a day from 9:00 to 10:30. With first 3/1/2019 and days 7 the descriptions run from
    // "Event 3-1" to "Event 3-7".
    for (int d = 0; d < days; ++d) {
      const Date date = calendar::AddDays(first, d);
      calendar::Event e;
      e.resourceId = id;
      e.start = DateTime{date, 9, 0, 0};
      e.end = DateTime{date, 10, 30, 0};
      e.description = "Event " + std::to_string(date.month) + "-" + std::to_string(date.day);
      store.AddEvent(e);
    }
    // One task and one contact are stored however many days are asked for. The Tasks and Contacts
    // formats are checked against these two records.
    calendar::Task t;
    t.resourceId = id;
    t.description = "Sharpen the drills";
    t.createdOn = first;
    store.AddTask(t);
    calendar::Contact c;
    c.resourceId = id;
    c.firstName = "Ada";
    c.lastName = "Turner";
    store.AddContact(c);
  }

  void Open() {
    form_ = std::make_unique<PlannerWindow>(File());
    commands_ = InstallPlannerCommands(*form_);
    form_->show();
    // ASSERT_TRUE returns from Open only, not from the test that called it; it also requires Open
    // to return void.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  }

  // Runs File, Report Setup with the fields set and OK (or Cancel).
  void ReportSetup(const QString& start, const QString& end, const QString& format,
                   bool ok = true) {
    // The handler has to be registered before ShowReportSetup, because the dialog is filled and
    // closed while that call is still running. The texts are captured by value.
    WhenModal([=](QWidget* dialog) {
      auto* setup = static_cast<calendar::ReportSetupDialog*>(dialog);
      setup->StartEdit()->Edit()->setText(start);
      setup->EndEdit()->Edit()->setText(end);
      setup->FormatCombo()->setEditText(format);
      Child<QPushButton>(dialog, ok ? "Button1" : "Button2")->click();
    });
    commands_.printing->ShowReportSetup();
  }

  void Trigger(const char* action) {
    form_->findChild<QAction*>(QString::fromLatin1(action))->trigger();
  }

  // Returns the count PrintReport gives: the pages printed, or 0 when the print was refused. The
  // default request queued here stands for a printer dialog answered with OK; a queued nullopt
  // would be a cancelled one.
  int Print() {
    prompter_.QueuePrintDialog(shell::PrintRequest{});
    return commands_.printing->PrintReport();
  }

  // The list grows over the whole test, since nothing here clears the prompter's calls. An
  // expected list must therefore include the messages of earlier steps too.
  QStringList Messages() const {
    QStringList texts;
    for (const auto& call : prompter_.CallsOf(ScriptedPrompter::Kind::Message)) texts << call.text;
    return texts;
  }

  // First and last page are the same number, so exactly one page is read, and the final "-" sends
  // the text to standard output. With raw set, -layout is left out and pdftotext uses its default
  // reading order; its own -raw option is not passed.
  QString PageText(int page, bool raw = false) const {
    QStringList args{QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                     QString::number(page)};
    if (!raw) args << QStringLiteral("-layout");
    args << Pdf() << QStringLiteral("-");
    return RunTool(QStringLiteral("pdftotext"), args);
  }

  // The order of these members matters. The overrides refer to prompter_ and pdf_ and so follow
  // them, and form_ comes later still, so on teardown the window goes before the overrides and the
  // folder goes last.
  testing::TempFolder folder_;
  ScriptedPrompter prompter_;
  shell::PrompterOverride override_{prompter_};
  shell::PdfPrinterService pdf_;
  shell::PrinterServiceOverride printerOverride_{pdf_};
  std::unique_ptr<PlannerWindow> form_;
  PlannerCommands commands_;
};

TEST_F(PlannerPrintingTest, ReportSetupStartsOnTheShownDayAndOnlyOkKeepsTheChoice) {
  Open();
  // The reference stays good through the test: one dialog object is shown again and again, as the
  // address check inside the first handler confirms. That is why its record can be compared after
  // each showing.
  auto& setup = commands_.printing->ReportSetup();
  EXPECT_EQ(setup.windowTitle(), "Report Setup");
  EXPECT_FALSE(setup.ReportDataRec().startDate);
  EXPECT_TRUE(setup.ReportDataRec().formatName.empty());

  // Moves the shown day away from today, so the 3/1/2019 found in both date fields can only come
  // from the link.
  form_->Link().SetDate(QDate(2019, 3, 1));
  WhenModal([&](QWidget* dialog) {
    EXPECT_EQ(dialog, &setup);
    EXPECT_EQ(dialog->size(), QSize(348, 260));
    EXPECT_EQ(setup.StartEdit()->Edit()->text(), "3/1/2019");
    EXPECT_EQ(setup.EndEdit()->Edit()->text(), "3/1/2019");
    // Sorted, each name twice, editable.
    QComboBox* combo = setup.FormatCombo();
    ASSERT_EQ(combo->count(), 32);
    // The drop-down is sorted, unlike the stored list, where the DayView formats come first. A row
    // here is therefore not an index into PrintFormats().
    EXPECT_EQ(combo->itemText(0), "Calendar Format Test (landscape)");
    EXPECT_EQ(combo->itemText(1), "Calendar Format Test (landscape)");
    EXPECT_TRUE(combo->isEditable());
    setup.SetDate(3, Date{2020, 1, 1});  // does nothing
    EXPECT_EQ(setup.StartEdit()->Edit()->text(), "3/1/2019");
    setup.EndEdit()->Edit()->setText("3/7");  // this year's
    combo->setEditText("No such format");
    Child<QPushButton>(dialog, "Button1")->click();
  });
  commands_.printing->ShowReportSetup();
  // "3/7" was typed without a year, so the expected end date takes its year from the clock and not
  // from the 2019 of the start date.
  const int thisYear = QDate::currentDate().year();
  EXPECT_EQ(setup.ReportDataRec().startDate, (Date{2019, 3, 1}));
  EXPECT_EQ(setup.ReportDataRec().endDate, (Date{thisYear, 3, 7}));
  // The setup does not check the name against the formats. An unknown name is only refused when
  // something is printed.
  EXPECT_EQ(setup.ReportDataRec().formatName, "No such format");  // accepted here

  // A date that cannot be read is told and keeps the dialog open.
  WhenModal([&](QWidget* dialog) {
    // February has no 30th day, so OK is refused and the dialog stays up. The handler must then
    // reject it, or ShowReportSetup would not return.
    setup.StartEdit()->Edit()->setText("2/30/2019");
    Child<QPushButton>(dialog, "Button1")->click();
    EXPECT_TRUE(dialog->isVisible());
    static_cast<QDialog*>(dialog)->reject();
  });
  commands_.printing->ShowReportSetup();
  EXPECT_EQ(Messages(), QStringList({"Enter the start date as month/day/year, for example 3/25/2026."}));
  EXPECT_EQ(setup.ReportDataRec().startDate, (Date{2019, 3, 1}));

  // Cancel and the close box keep the choice; a later setup starts on the
  // shown day again.
  ReportSetup("4/1/2019", "4/2/2019", "DayView Format Test (portrait)", false);
  // Closes the window instead of pressing Cancel, so both ways out without OK are covered before
  // the record is compared.
  WhenModal([](QWidget* dialog) { dialog->close(); });
  commands_.printing->ShowReportSetup();
  EXPECT_EQ(setup.ReportDataRec().startDate, (Date{2019, 3, 1}));
  EXPECT_EQ(setup.ReportDataRec().formatName, "No such format");
}

TEST(PrintDateEntry, ReadsMonthAndDayWithOptionalYearAndSlashForToday) {
  // A fixed day is passed in, so the results do not depend on when the test runs. It supplies the
  // date for "/" and the year 2026 for "3/5".
  const Date today{2026, 12, 12};
  struct Case {
    const char* text;
    // Empty when the text must be refused, as for a month without a day, the 13th month, or a year
    // of three digits.
    std::optional<Date> date;
  } cases[] = {
      {"/", today},
      {"3/5", Date{2026, 3, 5}},
      {"3/5/19", Date{2019, 3, 5}},
      {"3/5/80", Date{1980, 3, 5}},  // the window moves with today
      {"3/5/2077", Date{2077, 3, 5}},
      {" 12-31-2026 ", Date{2026, 12, 31}},
      {"2/29/2019", std::nullopt},
      {"3", std::nullopt},
      {"", std::nullopt},
      {"3/5/195", std::nullopt},
      {"13/1", std::nullopt},
      {"a/b", std::nullopt},
  };
  for (const Case& c : cases) {
    // With today in 2026 the two-digit year 19 reads as 2019, but 80 reads as 1980 and not 2080.
    // The text is added to a failure so the row can be found.
    EXPECT_EQ(calendar::ParsePrintDate(QString::fromLatin1(c.text), today), c.date) << c.text;
  }
}

TEST_F(PlannerPrintingTest, RefusedPrintsSayWhyAndSendNoSheet) {
  Open();
  // Before any report setup: no format of that (empty) name.
  EXPECT_EQ(Print(), 0);
  // A cancelled printer dialog does nothing at all.
  prompter_.QueuePrintDialog(std::nullopt);
  // The report setup is still empty here, yet no message follows. The printer dialog is thus asked
  // before the format is looked up, and cancelling it ends everything.
  EXPECT_EQ(commands_.printing->PrintReport(), 0);
  // The format exists as "DayView Format Test (portrait)". The lower-case name does not match it
  // and gives index -1, like a name that was never there.
  ReportSetup("3/1/2019", "3/3/2019", "dayview format test (portrait)");  // letter case counts
  EXPECT_EQ(Print(), 0);
  ReportSetup("3/3/2019", "3/1/2019", "DayView Format Test (portrait)");
  EXPECT_EQ(Print(), 0);
  // The reversed dates are still set from the step before, so the message that follows also shows
  // that an empty format list is reported ahead of a wrong date range.
  form_->Link().PrintFormats().clear();
  EXPECT_EQ(Print(), 0);
  commands_.printing->ShowPrintPreview();
  // Six calls give five messages, because the cancelled printer dialog tells nothing. The last
  // text comes from the preview, which words an empty format list differently from printing.
  EXPECT_EQ(Messages(), QStringList({"Invalid print format -1", "Invalid print format -1",
                                     "The start date is after the end date.",
                                     "No print formats have been defined",
                                     "No print format defined"}));
  EXPECT_EQ(pdf_.Jobs(), 0);
  EXPECT_FALSE(QFile::exists(Pdf()));
}

TEST_F(PlannerPrintingTest, APdfThatCannotBeWrittenIsTold) {
  Open();
  ReportSetup("3/1/2019", "3/1/2019", "Shape Format Test (portrait)");
  // The folder "missing" is never created, so the file cannot be opened for writing although its
  // parent is an ordinary folder.
  pdf_.SetOutputPath(QString::fromStdString((folder_.Path() / "missing" / "out.pdf").string()));
  EXPECT_EQ(Print(), 0);
  // Stops the test here if nothing was told, since the next line indexes the first message.
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(Messages()[0].contains("out.pdf")) << Messages()[0].toStdString();
}

// A PDF the user protected is refused before any page is printed and stays
// as it was; a writable one in a folder that takes no new file is printed
// over. Run as a user who is not root.
TEST_F(PlannerPrintingTest, APdfTheUserProtectedIsNotReplaced) {
  // Permission bits do not hold back root, who could write to both places below, so the checks
  // mean something only for an ordinary user.
  QBX_RUN_AS_ORDINARY_USER();
  namespace fs = std::filesystem;
  Open();
  ReportSetup("3/1/2019", "3/1/2019", "Shape Format Test (portrait)");
  const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  const fs::path locked = folder_.Path() / "locked.pdf";
  std::ofstream(locked, std::ios::binary) << "old";
  fs::permissions(locked, readOnly);
  pdf_.SetOutputPath(QString::fromStdString(locked.string()));
  EXPECT_EQ(Print(), 0);
  EXPECT_EQ(Messages(), QStringList{QString::fromStdString(locked.string()) +
                                    " could not be written: Permission denied."});
  std::ifstream lockedIn(locked, std::ios::binary);
  // Reads the file back whole: the refusal must come before the old content is cut off, not after.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(lockedIn), {}), "old");

  const fs::path closed = folder_.Path() / "closed";
  fs::create_directories(closed);
  std::ofstream(closed / "open.pdf", std::ios::binary) << "old";
  // Without the write bit on the folder no entry can be created, renamed or removed in it, but
  // open.pdf itself can still be rewritten. Printing must therefore not depend on a new file
  // beside the old one.
  fs::permissions(closed, fs::perms::owner_read | fs::perms::owner_exec);
  pdf_.SetOutputPath(QString::fromStdString((closed / "open.pdf").string()));
  EXPECT_GT(Print(), 0);
  EXPECT_EQ(PdfPages(Pdf()), 1);
  // Exactly one entry may be left in the folder, the PDF itself, so no helper file stays behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(closed), fs::directory_iterator()), 1);
  // Gives the write permission back so that the temporary folder and its content can be removed
  // afterwards.
  fs::permissions(closed, fs::perms::owner_all);
}

TEST_F(PlannerPrintingTest, DayViewPrintsOnePagePerDayWithEachEventUnderItsHeading) {
  SeedEvents(Date{2019, 3, 1}, 7);
  Open();
  ReportSetup("3/1/2019", "3/7/2019", "DayView Format Test (portrait)");
  EXPECT_EQ(Print(), 7);
  EXPECT_EQ(PdfPages(Pdf()), 7);
  const char* headings[] = {"Friday, March 01",   "Saturday, March 02", "Sunday, March 03",
                            "Monday, March 04",   "Tuesday, March 05",  "Wednesday, March 06",
                            "Thursday, March 07"};
  // Page n belongs to March n because the range starts on the first, so the page number serves
  // both as index into headings and as day in the event text.
  for (int page = 1; page <= 7; ++page) {
    const QString text = PageText(page);
    EXPECT_TRUE(text.contains(QString::fromLatin1(headings[page - 1]))) << page;
    const QString own = QStringLiteral("Event 3-%1").arg(page);
    EXPECT_TRUE(text.contains(own)) << page;
    // No other day's event on this page, and the heading comes first.
    EXPECT_EQ(text.count(QStringLiteral("Event 3-")), 1) << page;
    // -layout keeps the text in its place on the page, so a smaller index means the heading stands
    // above or before the event.
    EXPECT_LT(text.indexOf(QString::fromLatin1(headings[page - 1])), text.indexOf(own));
    // The rows run from 7:00 to midnight.
    EXPECT_TRUE(text.contains(QStringLiteral("7:00 AM"))) << page;
    EXPECT_TRUE(text.contains(QStringLiteral("11:00 PM"))) << page;
  }
}

TEST_F(PlannerPrintingTest, EveryOtherDesignFormatPrintsOnePagePerDay) {
  SeedEvents(Date{2019, 3, 1}, 3);
  Open();
  struct Case {
    const char* format;
    const char* text;  // found on the first page
  } cases[] = {
      {"DayView Format Test (landscape)", "Friday, March 01"},
      {"WeekView Format Test (portrait)", "Event 3-3"},
      {"WeekView Format Test (landscape)", "Sunday, March 03"},
      {"MonthView Format Test (portrait)", "March 2019"},
      {"MonthView Format Test (landscape)", ""},
      {"Calendar Format Test (portrait)", "March 2019"},
      {"Calendar Format Test (landscape)", "March 2019"},
      {"Shape Format Test (portrait)", ""},
      {"Shape Format Test (landscape)", ""},
      {"Caption Format Test (portrait)", "Hello World!"},
      {"Caption Format Test (landscape)", ""},
      {"Tasks Format Test (portrait)", "Sharpen the drills"},
      {"Tasks Format Test (landscape)", "Sharpen the drills"},
      {"Contacts Format Test (portrait)", "Turner, Ada"},
      {"Contacts Format Test (landscape)", "Turner, Ada"},
  };
  for (const Case& c : cases) {
    // Three days give three pages for each format, week and month views included: the range sets
    // the page count, not the span a view shows. Page 1 belongs to Friday, March 1, yet the week
    // views show Sunday, March 3, because that day falls in the same week.
    ReportSetup("3/1/2019", "3/3/2019", QString::fromLatin1(c.format));
    EXPECT_EQ(Print(), 3) << c.format;
    EXPECT_EQ(PdfPages(Pdf()), 3) << c.format;
    EXPECT_TRUE(PageText(1, true).contains(QString::fromLatin1(c.text))) << c.format;
  }
  EXPECT_TRUE(Messages().isEmpty());
}

// The width and height of the first word box of word on page 1, from
// pdftotext's bounding boxes.
QSizeF WordBox(const QString& pdf, const QString& word) {
  const QString html = RunTool(QStringLiteral("pdftotext"),
                               {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
  for (const QString& line : html.split(QLatin1Char('\n'))) {
    // Each word stands on its own line as an element, so looking for it between ">" and "<" finds
    // the whole word and not a part of a longer one.
    if (!line.contains(QStringLiteral(">") + word + QStringLiteral("<"))) continue;
    auto attr = [&line](const char* name) {
      const QString key = QString::fromLatin1(name) + QStringLiteral("=\"");
      // For xMin="72.5" the position moves past the key and its opening quote to the 7, and mid
      // then reads up to the closing quote, giving 72.5.
      const qsizetype at = line.indexOf(key) + key.size();
      return line.mid(at, line.indexOf(QLatin1Char('"'), at) - at).toDouble();
    };
    return QSizeF(attr("xMax") - attr("xMin"), attr("yMax") - attr("yMin"));
  }
  // A default QSizeF has -1 for both width and height, so a word that is missing fails either
  // comparison in the test of turned elements.
  return {};
}

TEST_F(PlannerPrintingTest, ALongTaskListGoesOnOverFurtherPagesOfTheSameDay) {
  {
    // The inner block closes the store before the window opens the same file.
    SqliteStore store(File());
    const auto id = store.AddResource({calendar::kNoRecord, "Cell 1", ""});
    for (int i = 0; i < 150; ++i) {
      calendar::Task t;
      t.resourceId = id;
      t.description = "Task " + std::to_string(1000 + i);  // sorts as numbered
      t.createdOn = Date{2019, 3, 1};
      store.AddTask(t);
    }
  }
  Open();
  ReportSetup("3/1/2019", "3/2/2019", "Tasks Format Test (portrait)");
  const int pages = Print();
  // Two days would give two pages if each list fitted on one, so more than two shows that the list
  // was continued.
  ASSERT_GT(pages, 2);
  ASSERT_EQ(pages % 2, 0);  // each day the same number of pages
  EXPECT_EQ(PdfPages(Pdf()), pages);
  // Every task once per day, none cut off: the first day's pages hold them all.
  QString firstDay;
  // The days are printed one after the other with equal page counts, so the first half of the
  // pages is the first day. With 6 pages that would be pages 1 to 3, and the second day would
  // start on page 4.
  for (int page = 1; page <= pages / 2; ++page) firstDay += PageText(page, true);
  for (int i = 0; i < 150; ++i) {
    // The numbers 1000 to 1149 all have four digits, so no task name is contained in another and a
    // count of 1 is exact.
    EXPECT_EQ(firstDay.count(QStringLiteral("Task %1").arg(1000 + i)), 1) << i;
  }
  EXPECT_TRUE(PageText(2, true).contains("Tasks (continued)"));
  EXPECT_TRUE(PageText(pages / 2 + 1, true).contains("Task 1000"));
}

TEST_F(PlannerPrintingTest, LandscapeElementsAreTurned) {
  SeedEvents(Date{2019, 3, 1}, 1);
  Open();
  ReportSetup("3/1/2019", "3/1/2019", "DayView Format Test (portrait)");
  Print();
  const QSizeF upright = WordBox(Pdf(), QStringLiteral("Friday,"));
  // "Friday," is wider than tall when upright. Turned by a quarter, its box is taller than wide,
  // which the second half of the test looks for.
  EXPECT_GT(upright.width(), upright.height());
  ReportSetup("3/1/2019", "3/1/2019", "DayView Format Test (landscape)");
  Print();
  const QSizeF turned = WordBox(Pdf(), QStringLiteral("Friday,"));
  EXPECT_GT(turned.height(), turned.width());
}

TEST_F(PlannerPrintingTest, PrintSetupChoosesThePaperOfLaterPrints) {
  Open();
  ReportSetup("3/1/2019", "3/1/2019", "Shape Format Test (portrait)");
  prompter_.QueuePrintSetupDialog(std::nullopt);  // cancelled: no change
  commands_.printing->ShowPrintSetup();
  Print();
  EXPECT_TRUE(RunTool("pdfinfo", {Pdf()}).contains("letter", Qt::CaseInsensitive));

  // A5 landscape: the print dialog starts there and the job keeps it.
  shell::PrintRequest a5;
  a5.pageSize = QPageSize(QPageSize::A5);
  a5.orientation = QPageLayout::Landscape;
  prompter_.QueuePrintSetupDialog(a5);
  commands_.printing->ShowPrintSetup();
  ASSERT_EQ(prompter_.CallsOf(ScriptedPrompter::Kind::PrintSetupDialog).size(), 2u);
  Print();
  const auto dialogs = prompter_.CallsOf(ScriptedPrompter::Kind::PrintDialog);
  // The recorded call keeps the request the dialog started with, which is how the choice made in
  // Print Setup becomes visible here.
  ASSERT_TRUE(dialogs.back().start.has_value());
  EXPECT_EQ(dialogs.back().start->pageSize.id(), QPageSize::A5);
  // A5 is 148 by 210 mm, which is 420 by 595 points, so the longer side first means landscape.
  // Print answers with an untouched default request, so this paper comes from Print Setup.
  EXPECT_TRUE(RunTool("pdfinfo", {Pdf()}).contains("595 x 420 pts (A5)")) << RunTool("pdfinfo", {Pdf()}).toStdString();
  // The next Print Setup starts at the choice.
  prompter_.QueuePrintSetupDialog(std::nullopt);
  commands_.printing->ShowPrintSetup();
  const auto setups = prompter_.CallsOf(ScriptedPrompter::Kind::PrintSetupDialog);
  ASSERT_TRUE(setups.back().start.has_value());
  EXPECT_EQ(setups.back().start->orientation, QPageLayout::Landscape);

  // Paper chosen in the print dialog itself wins for that job.
  shell::PrintRequest a4;
  a4.pageSize = QPageSize(QPageSize::A4);
  prompter_.QueuePrintDialog(a4);
  commands_.printing->PrintReport();
  EXPECT_TRUE(RunTool("pdfinfo", {Pdf()}).contains("A4", Qt::CaseInsensitive));
}

TEST_F(PlannerPrintingTest, ConfirmedPreviewPrintsTheReportSetupNotThePreviewRange) {
  SeedEvents(Date{2019, 3, 1}, 2);
  Open();
  std::vector<PreviewRequest> previews;
  // The runner takes the place of the preview window. It records the request, and its result says
  // whether the preview was confirmed and the print should follow.
  commands_.printing->SetPreviewRunner([&](const PreviewRequest& r) {
    previews.push_back(r);
    // True only for the second of the three previews, so the first and the third end without a
    // print.
    return previews.size() == 2;  // the first is closed, the second confirmed
  });
  form_->Link().SetDate(QDate(2019, 5, 10));
  commands_.printing->ShowPrintPreview();
  EXPECT_EQ(pdf_.Jobs(), 0);
  ReportSetup("3/1/2019", "3/2/2019", "Calendar Format Test (portrait)");
  form_->Link().SetDate(QDate(2019, 5, 10));
  prompter_.QueuePrintDialog(shell::PrintRequest{});
  commands_.printing->ShowPrintPreview();
  ASSERT_EQ(previews.size(), 2u);
  EXPECT_EQ(previews[0].formatIndex, 0);  // nothing printed yet: the first
  EXPECT_EQ(previews[0].first, (Date{2019, 5, 10}));
  // The preview covers 31 days from the shown day, 5/10 up to the day before 6/10, which differs
  // clearly from the two days of the report setup.
  EXPECT_EQ(previews[0].last, (Date{2019, 6, 9}));
  // Two pages match the setup's 3/1 to 3/2; printing the preview's range would have given 31.
  EXPECT_EQ(PdfPages(Pdf()), 2);
  Print();
  commands_.printing->ShowPrintPreview();
  ASSERT_EQ(previews.size(), 3u);
  // The index counts from 0 in the stored list, not in the sorted drop-down, where the Calendar
  // formats come first.
  EXPECT_EQ(previews[2].formatIndex, 6);  // the last one printed
}

TEST_F(PlannerPrintingTest, LoadReplacesTheFormatsAndRefusesABadFileWhole) {
  Open();
  const QString good = QString::fromStdString((folder_.Path() / "three.xml").string());
  // The file is written by Python's XML library, so the loader is tried on output that is not its
  // own. The doubled backslash leaves the escape for Python to read, which writes the accented
  // letter as UTF-8.
  const QString script = QStringLiteral(
      "import xml.etree.ElementTree as E, sys\n"
      "r = E.Element('PrintLayouts', version='1')\n"
      "for n, t in (('Week', '1'), ('Mois d\\u00e9tail', '2'), ('Shapes', '4')):\n"
      "    f = E.SubElement(r, 'Format', name=n, dayIncrement='1')\n"
      "    E.SubElement(f, 'Element', name='Element 1', itemType=t, rotation='90', width='50')\n"
      "E.ElementTree(r).write(sys.argv[1], encoding='UTF-8', xml_declaration=True)\n");
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, good});
  ASSERT_TRUE(python.waitForFinished(20000));
  ASSERT_EQ(python.exitCode(), 0);

  prompter_.QueueOpenFile(std::nullopt);  // cancelled
  commands_.printing->LoadPrintFormats();
  EXPECT_EQ(form_->Link().PrintFormats().size(), 32u);
  const auto open = prompter_.CallsOf(ScriptedPrompter::Kind::OpenFile);
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0].text, "Load Print Layouts");
  EXPECT_EQ(open[0].startPath, QDir::current().filePath("layouts.xml"));

  const QString bad = QString::fromStdString((folder_.Path() / "bad.xml").string());
  // The stream is a temporary and closes at the end of the statement, so the file is complete on
  // disk before it is loaded.
  std::ofstream(bad.toStdString()) << "<PrintLayouts><Format name=\"A\"><Element rotation=\"45\"/>";
  prompter_.QueueOpenFile(bad);
  commands_.printing->LoadPrintFormats();
  // Format "A" is read before the bad rotation is met, but it must not show up in the list: a file
  // is taken as a whole or not at all.
  EXPECT_EQ(form_->Link().PrintFormats().size(), 32u);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(Messages()[0].contains(bad));
  EXPECT_TRUE(Messages()[0].contains("rotation 45"));

  prompter_.QueueOpenFile(good);
  commands_.printing->LoadPrintFormats();
  // 32 becomes 3 and not 35, since loading replaces the list. The report setup opened next must
  // offer the new names as well.
  ASSERT_EQ(form_->Link().PrintFormats().size(), 3u);
  EXPECT_EQ(form_->Link().PrintFormats()[1].name, "Mois d\u00e9tail");
  WhenModal([](QWidget* dialog) {
    auto* setup = static_cast<calendar::ReportSetupDialog*>(dialog);
    EXPECT_EQ(setup->FormatCombo()->count(), 3);
    setup->reject();
  });
  commands_.printing->ShowReportSetup();
}

TEST_F(PlannerPrintingTest, EditorChangesTheFormatsInPlace) {
  Open();
  // Bound before the editor opens and read after it closes, so it shows that the editor works on
  // the link's own list.
  auto& formats = form_->Link().PrintFormats();
  WhenModal([&](QWidget* dialog) {
    auto* editor = static_cast<calendar::PrintFormatEditor*>(dialog);
    // 640 by 480, wider when the longest format name needs it.
    EXPECT_GE(dialog->width(), 640);
    EXPECT_LE(dialog->width(), 720);
    EXPECT_EQ(dialog->height(), 480);
    EXPECT_EQ(editor->Formats()->count(), 32);
    Child<QPushButton>(dialog, "AddFormat")->click();
    // Rows count from 0, so row 32 is the new 33rd format, and it is selected at once for the
    // fields below.
    EXPECT_EQ(editor->Formats()->currentRow(), 32);
    auto* name = Child<QLineEdit>(dialog, "FormatName");
    name->clear();
    QTest::keyClicks(name, "Caption and week");
    Child<QSpinBox>(dialog, "DayIncrement")->setValue(2);
    Child<QPushButton>(dialog, "AddElement")->click();
    // A new format already holds one element at row 0, so the added one lands on row 1, and the
    // following fields apply to it.
    EXPECT_EQ(editor->Elements()->currentRow(), 1);
    Child<QComboBox>(dialog, "ItemType")->setCurrentIndex(5);
    Child<QComboBox>(dialog, "Rotation")->setCurrentIndex(1);
    Child<QDoubleSpinBox>(dialog, "Left")->setValue(50);
    Child<QDoubleSpinBox>(dialog, "Width")->setValue(25.5);
    QTest::keyClicks(Child<QLineEdit>(dialog, "Caption"), "Shift 2");
    Child<QSpinBox>(dialog, "FontSize")->setValue(30);
    Child<QCheckBox>(dialog, "Bold")->setChecked(true);
    Child<QSpinBox>(dialog, "DayOffset")->setValue(-1);
    // The first element of the new format becomes a week view, then goes.
    editor->Elements()->setCurrentRow(0);
    // Changing the type with row 0 selected must leave the caption element alone; deleting row 0
    // then leaves the caption as the only element.
    Child<QComboBox>(dialog, "ItemType")->setCurrentIndex(1);
    Child<QPushButton>(dialog, "DeleteElement")->click();
    // The first format goes (after Yes).
    editor->Formats()->setCurrentRow(0);
    Child<QPushButton>(dialog, "DeleteFormat")->click();
    dialog->close();
  });
  Trigger("mnuFileEditPrintFormats");
  // 32 formats, one added and one deleted, leave 32. Closing the editor is enough to keep the
  // edits.
  ASSERT_EQ(formats.size(), 32u);
  EXPECT_EQ(formats[0].name, "DayView Format Test (landscape)");
  const calendar::PrintFormat& added = formats.back();
  EXPECT_EQ(added.name, "Caption and week");
  EXPECT_EQ(added.dayIncrement, 2);
  ASSERT_EQ(added.elements.size(), 1u);
  const calendar::PrintElement& e = added.elements[0];
  EXPECT_EQ(e.itemType, calendar::ItemType::Caption);
  EXPECT_EQ(e.rotation, calendar::Rotation::R90);
  EXPECT_EQ(e.left, 50);
  EXPECT_EQ(e.width, 25.5);
  EXPECT_EQ(e.caption, "Shift 2");
  EXPECT_EQ(e.font.pixelSize, 30);
  EXPECT_TRUE(e.font.bold);
  EXPECT_EQ(e.dayOffset, -1);
  // The edited format prints under its new name, every second day.
  ReportSetup("3/1/2019", "3/5/2019", "Caption and week");
  // With a day increment of 2 the range 3/1 to 3/5 prints the 1st, 3rd and 5th, which is three
  // pages.
  EXPECT_EQ(Print(), 3);
  EXPECT_TRUE(PageText(1, true).contains("Shift 2"));
}

}  // namespace
}  // namespace qbx::planner
