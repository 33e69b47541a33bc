/*
 * Runs the appointment book and the print dialog through real widgets, with the drag, picker,
 * print and message steps scripted. A typical test opens a book, edits a row, leaves the day in
 * some way and then checks the grid, the messages or the table file. Edits pass through three
 * stages: the boxes, the grid on a save, and the table when the day is left. Row r of the grid
 * stands for 07:00 plus r half hours, so row 4 is 09:00 and row 10 is noon.
 */
#include <QDrag>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

#include "organizer/ui/tests/appointment_book_fixture.h"

namespace qbx::organizer {
namespace {

TEST_F(AppointmentBookTest, OpensAtTodayWithEveryRowVisible) {
  auto form = OpenBook();
  EXPECT_EQ(form->windowTitle(), "Appointments For - Friday, March 01, 2019");
  EXPECT_EQ(list->rowCount(), 21);
  EXPECT_EQ(list->item(0, 0)->text(), "07:00 am");
  EXPECT_EQ(list->item(13, 0)->text(), "01:30 pm");
  EXPECT_EQ(list->item(20, 0)->text(), "05:00 pm");
  // The last row's lower edge must lie inside the viewport, so the whole day shows without
  // scrolling.
  EXPECT_LE(list->rowViewportPosition(20) + list->rowHeight(20), list->viewport()->height());
  EXPECT_EQ(Cell(list, 4), "Meeting: budget");
  EXPECT_EQ(Cell(list, 6), "Phone: Bob");
  int filled = 0;
  // Counting the filled cells catches a record put into a wrong row. Of the four records of 1
  // March two match a slot, and the fifth record belongs to the next day.
  for (int i = 0; i < 21; ++i) filled += !Cell(list, i).isEmpty();
  EXPECT_EQ(filled, 2);  // 6:30 am and 5:30 pm have no row
  list->setCurrentCell(7, 1);
  // Row 7 is the 10:30 slot but empty, so the time box shows 12:00 AM and not the slot's own time.
  EXPECT_EQ(time->text(), "12:00 AM");
  EXPECT_TRUE(type->text().isEmpty());
  list->setCurrentCell(6, 1);
  // The cell "Phone: Bob" is split at the colon into the type box and the text box.
  EXPECT_EQ(type->text(), "Phone");
  EXPECT_EQ(text->toPlainText(), "Bob");
  EXPECT_EQ(time->text(), "10:00 AM");
}

TEST_F(AppointmentBookTest, TypeDropThenSaveAndMoveByTime) {
  auto form = OpenBook();
  // The payload picks the type: in these tests 0 gives Phone, 1 Travel, 2 Meeting and 3 Lunch.
  std::unique_ptr<QMimeData> meeting(Mime(AppointmentBook::kTypeMime, 2));
  ASSERT_TRUE(DragOver(list->viewport(), RowPoint(5), meeting.get()));
  EXPECT_TRUE(form->Highlight()->Shown());
  EXPECT_EQ(form->Highlight()->Rect().top(), list->rowViewportPosition(5));
  ASSERT_TRUE(Drop(list->viewport(), RowPoint(5), meeting.get()));
  EXPECT_FALSE(form->Highlight()->Shown());
  // The drop itself fills the cell with the type, a colon and a blank; the text joins it only with
  // the save below.
  EXPECT_EQ(Cell(list, 5), "Meeting: ");
  EXPECT_EQ(type->text(), "Meeting");
  EXPECT_TRUE(text->toPlainText().isEmpty());
  text->setPlainText("plan");
  Child<QPushButton>(form.get(), "SaveButton")->click();
  EXPECT_EQ(Cell(list, 5), "Meeting: plan");

  // A time goes to the nearest half-hour row: 9:40 is nearer 9:30 and stays in row 5, while 7:20
  // is nearer 7:30 and lands in row 1. 6:00am and 5:30pm lie outside the grid and are refused like
  // "abc". The cases move one appointment in turn, so the refused ones expect it in row 14, where
  // 2:00pm left it. Reordering them changes the expected rows.
  struct Case {
    const char* typed;
    int row;  // where the appointment is afterwards
    bool refused;
  } cases[] = {{"9:40", 5, false}, {"2:00pm", 14, false}, {"abc", 14, true},
               {"6:00am", 14, true}, {"5:30pm", 14, true}, {"7:20", 1, false}};
  for (const auto& c : cases) {
    // Without this the count of "Invalid time" would add up over the cases.
    prompter.ClearCalls();
    time->setText(c.typed);
    Child<QPushButton>(form.get(), "SaveButton")->click();
    EXPECT_EQ(Messages("Invalid time"), c.refused ? 1 : 0) << c.typed;
    EXPECT_EQ(Cell(list, c.row), "Meeting: plan") << c.typed;
  }
  // Row 5 was the start; a move must empty the old slot, not copy the appointment.
  EXPECT_TRUE(Cell(list, 5).isEmpty());
  // A drop on a busy row replaces it; a drop below the last row does nothing.
  ASSERT_TRUE(Drop(list->viewport(), RowPoint(6), meeting.get()));
  EXPECT_EQ(Cell(list, 6), "Meeting: ");
  Drop(list->viewport(), QPoint(20, list->viewport()->height() + 50), meeting.get());
}

TEST_F(AppointmentBookTest, SaveRefusals) {
  auto form = OpenBook();
  auto* save = Child<QPushButton>(form.get(), "SaveButton");
  list->setCurrentCell(2, 1);
  save->click();
  EXPECT_EQ(Messages("No appointment at current row"), 1);
  list->setCurrentCell(4, 1);
  // The limit covers the type as well: "Meeting: " has 9 characters, and 9 + 250 = 259 is over
  // 254.
  text->setPlainText(QString(250, 'x'));
  save->click();
  EXPECT_EQ(Messages("Appointment text too long: at most 254 characters with the type (a line "
                     "break counts as two)"),
            1);
  EXPECT_EQ(Cell(list, 4), "Meeting: budget");
  // The letter U+0151 makes the save refuse the text. Only the unchanged cell and the total of
  // three messages are checked, not the wording.
  text->setPlainText(QString::fromUtf8("cost 5 \u0151"));
  save->click();
  EXPECT_EQ(Cell(list, 4), "Meeting: budget");
  EXPECT_EQ(prompter.CallsOf(shell::ScriptedPrompter::Kind::Message).size(), 3u);
  // The type box refuses ":".
  QTest::keyClicks(type, "a:b");
  // The colon divides type from text in a cell, so a typed one beeps and is left out.
  EXPECT_EQ(prompter.Beeps(), 1);
  EXPECT_FALSE(type->text().contains(':'));
}

TEST_F(AppointmentBookTest, RowDragMovesTrashesAndIsRefusedByTheTypeBox) {
  auto form = OpenBook();
  auto* trash = Child<QLabel>(form.get(), "TrashCan");
  std::vector<QByteArray> formats;
  // The runner plays the whole drag by sending the events itself while the book believes a drag is
  // under way. The events reach the same handlers as those of a live drag.
  AppointmentBook::SetDragRunner([&](QDrag* drag) {
    const QMimeData* mime = drag->mimeData();
    formats.push_back(mime->formats().first().toLatin1());
    EXPECT_TRUE(form->Dragging());
    EXPECT_FALSE(DragOver(type, QPoint(5, 5), mime));  // a row on the type box: refused
    EXPECT_TRUE(DragOver(trash, QPoint(5, 5), mime));
    EXPECT_EQ(static_cast<PictureLabel*>(trash)->PictureKey(), "TrashOpened");
    // Leaving is sent by hand, because DragOver ends with the move and would leave the trash open.
    QDragLeaveEvent leave;
    QApplication::sendEvent(trash, &leave);
    EXPECT_EQ(static_cast<PictureLabel*>(trash)->PictureKey(), "TrashClosed");
    // Row 15 is 02:30 pm, and empty until this drop.
    ASSERT_TRUE(DragOver(list->viewport(), RowPoint(15), mime));
    EXPECT_TRUE(Drop(list->viewport(), RowPoint(15), mime));
  });
  // A short press is a click; a press on the time column or an empty row never drags.
  QTest::mousePress(list->viewport(), Qt::LeftButton, {}, RowPoint(6));
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, RowPoint(6));
  // The wait comes after the release, to show that a short press does not start a drag late.
  QTest::qWait(150);
  QTest::mousePress(list->viewport(), Qt::LeftButton, {}, QPoint(5, RowPoint(6).y()));
  QTest::qWait(150);
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, QPoint(5, RowPoint(6).y()));
  QTest::mousePress(list->viewport(), Qt::LeftButton, {}, RowPoint(2));
  QTest::qWait(150);
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, RowPoint(2));
  // The runner alone fills formats, so an empty vector proves that none of the three presses began
  // a drag.
  EXPECT_TRUE(formats.empty());
  // A long press drags the 10:00 am row onto 02:30 pm.
  QTest::mousePress(list->viewport(), Qt::LeftButton, {}, RowPoint(6));
  // The button stays down while this wait runs the event loop; the drag starts in it, and the
  // runner has finished the drop before the release below.
  QTest::qWait(200);
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, RowPoint(6));
  ASSERT_EQ(formats.size(), 1u);
  EXPECT_EQ(formats[0], AppointmentBook::kRowMime);
  EXPECT_TRUE(Cell(list, 6).isEmpty());
  EXPECT_EQ(Cell(list, 15), "Phone: Bob");
  EXPECT_FALSE(form->Dragging());
  EXPECT_FALSE(form->Highlight()->Shown());
  // Dropped on the trash, the row empties.
  std::unique_ptr<QMimeData> row(Mime(AppointmentBook::kRowMime, 15));
  EXPECT_TRUE(Drop(trash, QPoint(5, 5), row.get()));
  EXPECT_TRUE(Cell(list, 15).isEmpty());
  // A type icon over the trash is refused and the trash stays closed.
  std::unique_ptr<QMimeData> icon(Mime(AppointmentBook::kTypeMime, 0));
  EXPECT_FALSE(DragOver(trash, QPoint(5, 5), icon.get()));
  EXPECT_EQ(static_cast<PictureLabel*>(trash)->PictureKey(), "TrashClosed");
}

TEST_F(AppointmentBookTest, TypeIconFrameIsCyanOnlyWhileDragged) {
  auto form = OpenBook();
  QWidget* frame = Child<QWidget>(form.get(), "KindFrame3");
  // Sampled inside the runner, because the frame is grey again as soon as the drag has ended.
  QColor during;
  AppointmentBook::SetDragRunner([&](QDrag* drag) {
    during = frame->palette().color(QPalette::Window);
    EXPECT_TRUE(DragOver(type, QPoint(3, 3), drag->mimeData()));
    EXPECT_TRUE(Drop(type, QPoint(3, 3), drag->mimeData()));
  });
  // A press alone starts the drag of a type icon; it needs no hold, unlike a row of the grid.
  QTest::mousePress(Child<QWidget>(form.get(), "KindPict3"), Qt::LeftButton);
  EXPECT_EQ(during, QColor(0, 255, 255));
  EXPECT_EQ(frame->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(type->text(), "Lunch");
  EXPECT_FALSE(form->Dragging());
}

TEST_F(AppointmentBookTest, EveryWayOutKeepsTheEditsAndOnlyTheShownRecordsAreReplaced) {
  auto form = OpenBook();
  std::unique_ptr<QMimeData> phone(Mime(AppointmentBook::kTypeMime, 0));
  Drop(list->viewport(), RowPoint(0), phone.get());
  text->setPlainText("call supplier");
  Child<QPushButton>(form.get(), "SaveButton")->click();
  // 11:00 is row (11 - 7) * 2 = 8, so the save moves the call there from row 0.
  time->setText("11:00");  // moved by its time
  Child<QPushButton>(form.get(), "SaveButton")->click();
  // Another day through the picker: the first day is written, the second shown.
  AppointmentBook::SetPickerRunner([](QWidget*) {
    // The runner takes the user's part: it sets the picked day, and true reports that a day was
    // chosen.
    Organizer().pickedDate = format::DateTime{2019, 3, 2};
    return true;
  });
  Child<PictureLabel>(form.get(), "Image3")->Clicked();
  EXPECT_EQ(form->windowTitle(), "Appointments For - Saturday, March 02, 2019");
  EXPECT_EQ(Cell(list, 2), "Travel: Detroit");
  EXPECT_TRUE(Cell(list, 0).isEmpty());
  EXPECT_EQ(text->toPlainText(), "Detroit");  // the boxes show the new day's current row
  std::unique_ptr<QMimeData> lunch(Mime(AppointmentBook::kTypeMime, 3));
  Drop(list->viewport(), RowPoint(10), lunch.get());
  // Read before the close, because list points into the window that is destroyed below.
  const QJsonArray march2 = GridJson();
  form->close();  // the close box writes the shown day
  form.reset();

  // The grid of 1 March is spelled out by hand, since the window shows 2 March by now.
  QJsonArray march1;
  for (int i = 0; i < 21; ++i)
    march1.append(i == 8 ? "Phone: call supplier" : i == 4 ? "Meeting: budget" : i == 6 ? "Phone: Bob" : "");
  // The "kept" entries are the two records of 1 March that have no row. Writing the day must
  // replace only what the grid showed, or these would be lost.
  QJsonObject expect{{"grids", QJsonObject{{"2019-03-01", march1}, {"2019-03-02", march2}}},
                     {"kept", QJsonArray{QJsonArray{"2019-03-01", "06:30:00", "Travel: early"},
                                         QJsonArray{"2019-03-01", "17:30:00", "Lunch: late"}}}};
  int status = 0;
  const std::string out = RunCheck(expect, &status);
  EXPECT_EQ(status, 0) << out;
}

// Two copies of the program on one folder type into the same empty slot;
// both texts are kept, and the second to save is told so once.
TEST_F(AppointmentBookTest, TwoCopiesTypingIntoOneSlotKeepBothAndTheSecondIsTold) {
  const auto fill = [&](AppointmentBook* form, const char* typed) {
    // OpenBook left both pointers on the second window, so they are set again for the form being
    // filled.
    list = Child<QTableWidget>(form, "ApptList");
    text = Child<QPlainTextEdit>(form, "ApptText");
    std::unique_ptr<QMimeData> lunch(Mime(AppointmentBook::kTypeMime, 3));
    ASSERT_TRUE(Drop(list->viewport(), RowPoint(10), lunch.get()));
    TypeAtEnd(text, typed);
    Child<QPushButton>(form, "SaveButton")->click();
  };
  // Collects by the first words only, so that the full text, with its day, time and notes, is
  // compared once below.
  const auto told = [&] {
    std::vector<QString> texts;
    for (const auto& c : prompter.CallsOf(shell::ScriptedPrompter::Kind::Message))
      if (c.text.startsWith("Another copy")) texts.push_back(c.text);
    return texts;
  };
  // Both books load the day before either writes it, so each sees row 10 empty. The saves reach
  // only the grids; a writes the table first and without notice, and b meets a's record when it
  // closes.
  auto a = OpenBook();
  auto b = OpenBook();
  fill(a.get(), "Kantine A");
  fill(b.get(), "Kantine B");
  a->close();
  EXPECT_TRUE(told().empty());
  b->close();
  ASSERT_EQ(told().size(), 1u);
  EXPECT_EQ(told()[0],
            "Another copy of the program wrote into the same time of Friday, March 01, 2019 while "
            "you worked on it. Its text was kept beside yours:\n12:00 PM  Lunch: Kantine A");
  // Read from the file itself, since neither grid could show that both texts are there.
  const std::string dump = Dump();
  EXPECT_NE(dump.find("Notes=Lunch: Kantine A"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Notes=Lunch: Kantine B"), std::string::npos) << dump;
}

TEST_F(AppointmentBookTest, BrowsingWithoutChangesDoesNotGrowTheTable) {
  auto form = OpenBook();
  form->close();
  form.reset();
  // Closing is a way out that writes edits, yet with none made the table must keep just the five
  // records from SetUp.
  EXPECT_EQ(dbf::Table::Open(folder, kApptTable)->RecordCount(), 5u);
}

TEST_F(AppointmentBookTest, ProgramExitWritesTheShownDay) {
  auto form = OpenBook();
  std::unique_ptr<QMimeData> lunch(Mime(AppointmentBook::kTypeMime, 3));
  Drop(list->viewport(), RowPoint(10), lunch.get());
  // Asking the exit hooks makes the book write its day and hide, without a call to close.
  EXPECT_TRUE(shell::ExitHooksAllowExit());
  EXPECT_FALSE(form->isVisible());
  // Opened after the exit, so the text comes from the file; the grid's "Lunch: " reads back as
  // "Lunch:".
  organizer::ApptTable table(folder);
  EXPECT_EQ(table.LoadDay(kMar1).RowText(10), "Lunch:");
}

TEST_F(AppointmentBookTest, MissingTableKeepsTheWindowAndRefusesToChangeDay) {
  // SetUp has just written the table; it has to go before the book opens for the first message to
  // appear.
  fs::remove(fs::path(folder) / kApptTable);
  auto form = OpenBook();
  const QString missing = "File \"APPT.DBF\" cannot be found, Please re-install QUILLBEX";
  // The counts below are running totals: opening, changing the day, printing and closing each add
  // one message.
  EXPECT_EQ(Messages(missing), 1);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(list->item(0, 0)->text(), "07:00 am");
  std::unique_ptr<QMimeData> phone(Mime(AppointmentBook::kTypeMime, 0));
  Drop(list->viewport(), RowPoint(3), phone.get());
  AppointmentBook::SetPickerRunner([](QWidget*) {
    // 9 March is never shown. The first day cannot be written, so the change is refused and
    // pickedDate returns to 1 March.
    Organizer().pickedDate = format::DateTime{2019, 3, 9};
    return true;
  });
  Child<PictureLabel>(form.get(), "Image3")->Clicked();
  EXPECT_EQ(Messages(missing), 2);
  EXPECT_EQ(Organizer().pickedDate->day, 1);  // back to the shown day
  EXPECT_EQ(Cell(list, 3), "Phone: ");        // the edit is still there
  EXPECT_EQ(form->windowTitle(), "Appointments For - Friday, March 01, 2019");
  // No range print without the shown day written.
  bool printed = false;
  AppointmentBook::SetPrintDialogRunner([] {
    Organizer().printFromDate = format::DateTime{2019, 3, 1};
    Organizer().printToDate = format::DateTime{2019, 3, 1};
    return true;
  });
  // Being called at all is the failure here, so the viewer only sets a flag.
  AppointmentBook::SetReportViewer([&](const std::string&) { printed = true; });
  Child<PictureLabel>(form.get(), "Image4")->Clicked();
  EXPECT_FALSE(printed);
  EXPECT_EQ(Messages(missing), 3);
  // The book cannot write its day: it stays open with the edit, also when
  // the program ends.
  EXPECT_FALSE(form->close());
  EXPECT_EQ(Messages(missing), 4);
  EXPECT_TRUE(form->isVisible());
  // False means that the program may not end while the edit has nowhere to go.
  EXPECT_FALSE(shell::ExitHooksAllowExit());
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(Cell(list, 3), "Phone: ");
  // Once the table is back, the same way out writes the edit.
  dbf::CreateEmptyTable(folder, ApptTableSchema());
  EXPECT_TRUE(form->close());
  EXPECT_EQ(organizer::ApptTable(folder).LoadDay(kMar1).RowText(3), "Phone:");
}

// A restore drops the edits not yet written, says so, and shows the
// restored day; nothing of the old day is written into the restored table.
TEST_F(AppointmentBookTest, TablesReplacedReloadsTheShownDay) {
  // Each edit gets the fixture as an argument and captures nothing. The two cases stop at
  // different stages: in the first the text is only in the box, in the second Return has put it
  // into the grid.
  struct Case {
    const char* name;
    std::function<void(AppointmentBookTest&)> edit;
  } cases[] = {
      {"typed, not saved",
       [](AppointmentBookTest& t) {
         t.ClickRow(4);
         t.TypeAtEnd(t.text, " unsaved");
       }},
      {"saved in the grid, day not written",
       [](AppointmentBookTest& t) {
         t.ClickRow(4);
         t.TypeAtEnd(t.text, " unsaved");
         QTest::keyClick(t.text, Qt::Key_Return);
       }},
  };
  for (const auto& c : cases) {
    // The test framework has already run SetUp once. Running it again gives each case a new table,
    // without the record that the case before added.
    SetUp();
    prompter.ClearCalls();
    auto form = OpenBook();
    c.edit(*this);
    {
      // The inner block closes this table before the notice goes out, so the book reloads a
      // finished file.
      auto t = dbf::Table::Open(folder, kApptTable);
      Add(*t, kMar1, "11:00:00", "Phone: restored");
      t->Commit();
    }
    shell::NotifyTablesReplaced();
    EXPECT_EQ(Cell(list, 4), "Meeting: budget") << c.name;
    EXPECT_EQ(Cell(list, 8), "Phone: restored") << c.name;
    // "restored" is the text of row 8, so after the reload the current row is no longer the
    // clicked row 4.
    EXPECT_EQ(text->toPlainText(), "restored") << c.name;  // the current row's boxes
    ASSERT_EQ(prompter.CallsOf(shell::ScriptedPrompter::Kind::Message).size(), 1u) << c.name;
    EXPECT_TRUE(prompter.CallsOf(shell::ScriptedPrompter::Kind::Message)[0].text.contains(
        "Friday, March 01, 2019 were discarded"))
        << c.name;
    // Closing writes any edit the book still holds, so a discarded text that had survived the
    // reload would turn up in the dump.
    form->close();
    EXPECT_EQ(Dump().find("unsaved"), std::string::npos) << c.name;
  }
}

TEST_F(AppointmentBookTest, RangePrintSavesFirstAndMatchesDbfreadAndThePdf) {
  auto form = OpenBook();
  std::unique_ptr<QMimeData> travel(Mime(AppointmentBook::kTypeMime, 1));
  // Row 20 is 05:00 pm. The edit is in the grid only, so finding it in the report shows that
  // printing writes the day first.
  Drop(list->viewport(), RowPoint(20), travel.get());  // unsaved edit of the shown day
  AppointmentBook::SetPrintDialogRunner([] {
    Organizer().printFromDate = format::DateTime{2019, 3, 1};
    // The range runs past 2 March, so the Detroit record of a day that is not shown belongs in the
    // report too.
    Organizer().printToDate = format::DateTime{2019, 3, 10};
    return true;
  });
  std::string report;
  AppointmentBook::SetReportViewer([&](const std::string& r) { report = r; });
  Child<PictureLabel>(form.get(), "Image4")->Clicked();
  ASSERT_FALSE(report.empty());
  // With position 0, rfind can match only at the very start, so this is a test for a prefix.
  EXPECT_EQ(report.rfind("Appointments for dates 01-Mar-19 Through 10-Mar-19\r\n\r\n\r\n"
                         "Date     Time       Notes\r\n\r\n", 0), 0u);
  EXPECT_NE(report.find("3/1/2019  05:00 PM   Travel:\r\n"), std::string::npos);
  EXPECT_EQ(Cell(list, 20), "Travel:");  // the table keeps no trailing blank

  // The script gets the grid and the report together, so both are checked against the same table
  // file.
  QJsonObject expect{{"grids", QJsonObject{{"2019-03-01", GridJson()}}},
                     {"report", QJsonObject{{"from", "2019-03-01"}, {"to", "2019-03-10"},
                                            {"text", QString::fromLatin1(report.c_str())}}}};
  int status = 0;
  const std::string out = RunCheck(expect, &status);
  EXPECT_EQ(status, 0) << out;

  // Printed from the results window to PDF.
  const QString pdf = dir.filePath("appointments.pdf");
  shell::PdfPrinterService printer(pdf);
  shell::PrinterServiceOverride use(printer);
  // Queued before Print is called, because the scripted prompter answers the print dialog from its
  // queue.
  prompter.QueuePrintDialog(shell::PrintRequest{});
  shell::ResultsForm results;
  results.SetText(QString::fromLatin1(report.c_str()));
  results.Print();
  // pdftotext lays out the blanks its own way: compare with single blanks.
  const QString printed = shell::testing::PdfText(pdf).simplified();
  for (const char* line : {"Appointments for dates 01-Mar-19 Through 10-Mar-19",
                           "Date     Time       Notes", "3/1/2019  09:00 AM   Meeting: budget",
                           "3/2/2019  08:00 AM   Travel: Detroit"})
    EXPECT_TRUE(printed.contains(QString(line).simplified())) << line << "\n" << printed.toStdString();
}

TEST_F(AppointmentBookTest, PrintDialogStepsSwapsAndRefusesBadDates) {
  // The instance is shared by the whole run and keeps its dates, so the test sets each box before
  // relying on it.
  PrintApptDialog& dialog = PrintApptDialog::Instance();
  dialog.show();
  MaskedDateBox* start = dialog.Start();
  MaskedDateBox* end = dialog.End();
  EXPECT_EQ(dialog.windowTitle(), "Print Appointments");
  EXPECT_EQ(start->inputMask(), "99-99-99;_");
  start->setText("12-31-19");
  // A step carries over month and year: 12-31-19 becomes 01-01-20, and the two steps back then
  // give 12-30-19.
  QTest::keyClicks(start, "+");
  EXPECT_EQ(start->text(), "01-01-20");
  QTest::keyClicks(start, "--");
  EXPECT_EQ(start->text(), "12-30-19");
  start->setText("03-10-19");
  end->setText("03-01-19");
  Child<QPushButton>(&dialog, "Bok")->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The boxes ran from the 10th to the 1st; the stored range is in order.
  EXPECT_EQ(Organizer().printFromDate->day, 1);
  EXPECT_EQ(Organizer().printToDate->day, 10);
  dialog.show();
  // "02-3" leaves the mask unfilled, so the box holds no date: the plus key beeps, and OK shows
  // the message and keeps the dialog open.
  end->setText("02-3");
  QTest::keyClicks(end, "+");
  EXPECT_EQ(prompter.Beeps(), 1);
  Child<QPushButton>(&dialog, "Bok")->click();
  EXPECT_EQ(Messages("Invalid date"), 1);
  EXPECT_TRUE(dialog.isVisible());
  dialog.close();  // the close box counts as Cancel
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  // The swap changed only the stored range, so the start box still has the later date.
  EXPECT_EQ(start->text(), "03-10-19");  // kept for the next showing
}

TEST_F(AppointmentBookTest, MenuOpensOneBook) {
  // The command table is shared by the program, so openers from elsewhere are removed before the
  // lookup.
  shell::ClearOpeners();
  RegisterOrganizerOpeners();
  const shell::Opener* open = shell::FindOpener(shell::EditorCommand::AppointmentBook);
  ASSERT_TRUE(open);
  (*open)();
  AppointmentBook* first = AppointmentBook::Current();
  ASSERT_TRUE(first);
  (*open)();
  // The second call must bring back the window that is already open; two books on one day could
  // each hold their own edits.
  EXPECT_EQ(AppointmentBook::Current(), first);
  first->close();
  QTest::qWait(10);
  // Delivers the deletes posted by deleteLater at once, so that Current is checked after the
  // closed window has gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(AppointmentBook::Current(), nullptr);
}

}  // namespace
}  // namespace qbx::organizer
