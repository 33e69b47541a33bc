// The appointment book never drops what was typed or stored: every way out
// carries the boxes' edits into their row before the day is written, a save
// writes only what the user changed, and a failed write keeps the book open.
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

#include "organizer/ui/tests/appointment_book_fixture.h"
#include "platform/files/atomic_file.h"

namespace qbx::organizer {
namespace {

using WayOut = std::function<void(AppointmentBook*)>;

struct NamedWay {
  const char* name;
  WayOut leave;
};

// The ways out of the shown day (each writes it when it can).
std::vector<NamedWay> WaysOut() {
  return {
      {"door", [](AppointmentBook* f) { Child<PictureLabel>(f, "Image2")->Clicked(); }},
      {"close box", [](AppointmentBook* f) { f->close(); }},
      {"another day",
       [](AppointmentBook* f) {
         AppointmentBook::SetPickerRunner([](QWidget*) {
           Organizer().pickedDate = format::DateTime{2019, 3, 2};
           return true;
         });
         Child<PictureLabel>(f, "Image3")->Clicked();
       }},
      {"program exit", [](AppointmentBook*) { shell::ExitHooksAllowExit(); }},
      {"range print",
       [](AppointmentBook* f) {
         AppointmentBook::SetPrintDialogRunner([] {
           Organizer().printFromDate = format::DateTime{2019, 3, 1};
           Organizer().printToDate = format::DateTime{2019, 3, 1};
           return true;
         });
         AppointmentBook::SetReportViewer([](const std::string&) {});
         Child<PictureLabel>(f, "Image4")->Clicked();
       }},
  };
}

class ApptWaysOutTest : public AppointmentBookTest {
 public:
  void DropType(int icon, int row) {
    std::unique_ptr<QMimeData> mime(Mime(AppointmentBook::kTypeMime, icon));
    ASSERT_TRUE(Drop(list->viewport(), RowPoint(row), mime.get()));
  }
  // A live record as dbfread's dump shows it.
  static std::string Live(const char* time, const std::string& notes) {
    return "L|Date=20190301|Time=" + std::string(time) + "|Notes=" + notes + "\n";
  }
};

// Unsaved edits of three kinds, carried by every way out.
TEST_F(ApptWaysOutTest, EveryWayOutCarriesTheTypedEditsIntoTheTable) {
  struct Edit {
    const char* name;
    std::function<void(ApptWaysOutTest&)> make;
    std::string present;  // a live record afterwards
    std::string absent;   // no longer live
  } edits[] = {
      {"a new row with typed text",
       [](ApptWaysOutTest& t) {
         t.DropType(2, 6);  // Meeting on 10:00 am, over Phone: Bob
         t.TypeAtEnd(t.text, "Werkstattbesprechung Fraese 3");
       },
       Live("10:00:00", "Meeting: Werkstattbesprechung Fraese 3"), Live("10:00:00", "Phone: Bob")},
      {"more text on an existing row",
       [](ApptWaysOutTest& t) {
         t.ClickRow(4);
         t.TypeAtEnd(t.text, " verschoben auf 13 Uhr");
       },
       Live("09:00:00", "Meeting: budget verschoben auf 13 Uhr"), Live("09:00:00", "Meeting: budget")},
      {"a changed time",
       [](ApptWaysOutTest& t) {
         t.ClickRow(6);
         t.TypeOver(t.time, "2:00pm");
       },
       Live("14:00:00", "Phone: Bob"), Live("10:00:00", "Phone: Bob")},
  };
  for (const auto& way : WaysOut()) {
    for (const auto& edit : edits) {
      SetUp();
      {
        auto form = OpenBook();
        edit.make(*this);
        ASSERT_TRUE(form->HasPendingEdits()) << way.name << ", " << edit.name;
        way.leave(form.get());
        EXPECT_FALSE(form->HasPendingEdits()) << way.name << ", " << edit.name;
        AppointmentBook::SetPickerRunner({});
        AppointmentBook::SetPrintDialogRunner({});
      }
      const std::string dump = Dump();
      EXPECT_NE(dump.find(edit.present), std::string::npos) << way.name << ", " << edit.name << "\n" << dump;
      EXPECT_EQ(dump.find(edit.absent), std::string::npos) << way.name << ", " << edit.name << "\n" << dump;
      EXPECT_EQ(prompter.CallsOf(shell::ScriptedPrompter::Kind::Message).size(), 0u) << way.name;
    }
  }
}

// Where Save refuses, every way out is refused with its message: the book
// stays with the text in its box and the table untouched.
TEST_F(ApptWaysOutTest, AnEditSaveRefusesStopsEveryWayOut) {
  struct Refusal {
    const char* name;
    std::function<void(ApptWaysOutTest&)> make;
    const char* message;
  } refusals[] = {
      {"250 characters under Meeting",
       [](ApptWaysOutTest& t) {
         t.ClickRow(4);
         t.TypeAtEnd(t.text, QString(250, 'x'));
       },
       "Appointment text too long: at most 254 characters with the type (a line break counts as "
       "two)"},
      {"5:30pm",
       [](ApptWaysOutTest& t) {
         t.ClickRow(6);
         t.TypeOver(t.time, "5:30pm");
       },
       "Invalid time"},
      {"text without an appointment",
       [](ApptWaysOutTest& t) {
         t.ClickRow(2);
         t.TypeAtEnd(t.text, "Rueckruf");
       },
       "No appointment at current row"},
  };
  for (const auto& way : WaysOut()) {
    for (const auto& refusal : refusals) {
      SetUp();
      prompter.ClearCalls();
      auto form = OpenBook();
      refusal.make(*this);
      const QString typed = text->toPlainText();
      const QString typedTime = time->text();
      const std::string before = TableBytes();
      way.leave(form.get());
      EXPECT_EQ(Messages(refusal.message), 1) << way.name << ", " << refusal.name;
      EXPECT_TRUE(form->isVisible()) << way.name << ", " << refusal.name;
      EXPECT_EQ(text->toPlainText(), typed) << way.name << ", " << refusal.name;
      EXPECT_EQ(time->text(), typedTime) << way.name << ", " << refusal.name;
      EXPECT_EQ(TableBytes(), before) << way.name << ", " << refusal.name;
      EXPECT_EQ(form->windowTitle(), "Appointments For - Friday, March 01, 2019") << way.name;
      EXPECT_FALSE(shell::ExitHooksAllowExit()) << way.name << ", " << refusal.name;
      AppointmentBook::SetPickerRunner({});
      AppointmentBook::SetPrintDialogRunner({});
      form->hide();
      shell::ClearExitHooks();
    }
  }
}

TEST_F(ApptWaysOutTest, TypingRightAfterOpeningKeepsTheHighlightedRowsType) {
  auto form = OpenBook();
  ASSERT_EQ(list->currentRow(), 6);  // the last row written: Phone: Bob
  EXPECT_EQ(type->text(), "Phone");
  EXPECT_EQ(time->text(), "10:00 AM");
  TypeAtEnd(text, " wegen Lager");
  form->close();
  EXPECT_NE(Dump().find(Live("10:00:00", "Phone: Bob wegen Lager")), std::string::npos) << Dump();
}

TEST_F(ApptWaysOutTest, ClickingAnotherRowCarriesTheEditsOrKeepsTheRow) {
  auto form = OpenBook();
  ClickRow(4);
  TypeAtEnd(text, " und Plan");
  ClickRow(10);
  EXPECT_EQ(Cell(list, 4), "Meeting: budget und Plan");
  EXPECT_EQ(list->currentRow(), 10);
  EXPECT_TRUE(text->toPlainText().isEmpty());
  // A refused edit keeps its row current and says why.
  ClickRow(4);
  TypeOver(time, "6:00am");
  ClickRow(10);
  QTest::qWait(1);
  EXPECT_EQ(Messages("Invalid time"), 1);
  EXPECT_EQ(list->currentRow(), 4);
  EXPECT_EQ(time->text(), "6:00am");
  // Nor can another row be dragged away (onto the trash, say) meanwhile.
  int drags = 0;
  AppointmentBook::SetDragRunner([&](QDrag*) { ++drags; });
  QTest::mousePress(list->viewport(), Qt::LeftButton, {}, RowPoint(6));
  QTest::qWait(200);
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, RowPoint(6));
  QTest::qWait(1);
  EXPECT_EQ(drags, 0);
  EXPECT_EQ(list->currentRow(), 4);
  EXPECT_EQ(time->text(), "6:00am");
  // A type dropped on another row first carries the boxes' edits.
  TypeOver(time, "9:00");
  TypeAtEnd(text, "!");
  DropType(3, 12);
  EXPECT_EQ(Cell(list, 4), "Meeting: budget und Plan!");
  EXPECT_EQ(Cell(list, 12), "Lunch: ");
}

// Four records of one day, three of them in the 09:00 am row: the book
// shows all of them and a save keeps every one the user did not change.
TEST_F(ApptWaysOutTest, RecordsSharingARowAreShownAndKept) {
  WriteTable({{kMar1, "09:00:00", "Phone: Kunde A wegen Angebot 4711"},
              {kMar1, "09:00:00", "Phone: Lieferant B Rohmaterial"},
              {kMar1, "09:10:00", "Meeting: QS-Runde 09:10"},
              {kMar1, "11:00:00", "Lunch: Team"}});
  auto form = OpenBook();
  for (const char* shown : {"Phone: Kunde A wegen Angebot 4711", "Phone: Lieferant B Rohmaterial",
                            "Meeting: QS-Runde 09:10"})
    EXPECT_TRUE(Cell(list, 4).contains(shown)) << shown;
  EXPECT_EQ(Cell(list, 8), "Lunch: Team");
  DropType(1, 18);
  QTest::keyClicks(text, "Abfahrt Werk 2");
  QTest::keyClick(text, Qt::Key_Return);  // Enter saves
  Child<PictureLabel>(form.get(), "Image2")->Clicked();
  EXPECT_EQ(Dump(),
            "APPT.DBF count=5\n" + Live("09:00:00", "Phone: Kunde A wegen Angebot 4711") +
                Live("09:00:00", "Phone: Lieferant B Rohmaterial") +
                Live("09:10:00", "Meeting: QS-Runde 09:10") + Live("11:00:00", "Lunch: Team") +
                Live("16:00:00", "Travel: Abfahrt Werk 2"));

  // Trashing the 09:00 row deletes exactly the three records it showed.
  form = OpenBook();
  std::unique_ptr<QMimeData> row(Mime(AppointmentBook::kRowMime, 4));
  EXPECT_TRUE(Drop(Child<QWidget>(form.get(), "TrashCan"), QPoint(5, 5), row.get()));
  form->close();
  const std::string dump = Dump();
  EXPECT_NE(dump.find(Live("11:00:00", "Lunch: Team") + Live("16:00:00", "Travel: Abfahrt Werk 2") +
                      "D|Date=20190301|Time=09:00:00|Notes=Phone: Kunde A wegen Angebot 4711\n"
                      "D|Date=20190301|Time=09:00:00|Notes=Phone: Lieferant B Rohmaterial\n"
                      "D|Date=20190301|Time=09:10:00|Notes=Meeting: QS-Runde 09:10\n"),
            std::string::npos)
      << dump;
}

TEST_F(ApptWaysOutTest, AnEditedRecordKeepsItsOwnTime) {
  {
    auto t = dbf::Table::Open(folder, kApptTable);
    Add(*t, kMar1, "11:10:00", "Meeting: QS-Runde 11:10");
    t->Commit();
  }
  auto form = OpenBook();
  ClickRow(8);
  EXPECT_EQ(time->text(), "11:10 AM");
  TypeAtEnd(text, " verschoben");
  QTest::keyClick(time, Qt::Key_Enter);
  form->close();
  EXPECT_NE(Dump().find(Live("11:10:00", "Meeting: QS-Runde 11:10 verschoben")), std::string::npos)
      << Dump();
}

// A write that fails (made for root too) keeps the book open with the day;
// once writing works again, the same way out writes it.
TEST_F(ApptWaysOutTest, AFailedWriteKeepsTheBookOpen) {
  for (const auto& way : {WaysOut()[0], WaysOut()[1], WaysOut()[3]}) {
    SetUp();
    prompter.ClearCalls();
    auto form = OpenBook();
    DropType(3, 12);
    QTest::keyClicks(text, "Schichtplan besprechen");
    QTest::keyClick(text, Qt::Key_Return);
    const std::string before = TableBytes();
    {
      files::ScopedWriteFault fault({0, -1, 0, ENOSPC});
      way.leave(form.get());
      EXPECT_GE(files::FailedWrites(), 1) << way.name;
    }
    EXPECT_EQ(prompter.CallsOf(shell::ScriptedPrompter::Kind::Message).size(), 1u) << way.name;
    EXPECT_TRUE(form->isVisible()) << way.name;
    EXPECT_EQ(Cell(list, 12), "Lunch: Schichtplan besprechen") << way.name;
    EXPECT_EQ(TableBytes(), before) << way.name;
    way.leave(form.get());
    EXPECT_FALSE(form->isVisible()) << way.name;
    EXPECT_NE(Dump().find(Live("13:00:00", "Lunch: Schichtplan besprechen")), std::string::npos)
        << way.name;
  }
}

// Enter in any of the three boxes saves; Ctrl+Enter breaks the line, which
// the table keeps as CR LF.
TEST_F(ApptWaysOutTest, EnterSavesAndCtrlEnterBreaksTheLine) {
  auto form = OpenBook();
  ClickRow(4);
  TypeOver(time, "2:00pm");
  QTest::keyClick(time, Qt::Key_Return);
  EXPECT_EQ(Cell(list, 14), "Meeting: budget");
  EXPECT_TRUE(Cell(list, 4).isEmpty());
  TypeOver(type, "Phone");
  QTest::keyClick(type, Qt::Key_Enter);
  EXPECT_EQ(Cell(list, 14), "Phone: budget");
  DropType(0, 3);
  QTest::keyClicks(text, "a");
  QTest::keyClick(text, Qt::Key_Return, Qt::ControlModifier);
  QTest::keyClicks(text, "b");
  EXPECT_EQ(text->toPlainText(), "a\nb");
  QTest::keyClick(text, Qt::Key_Return);
  EXPECT_EQ(Cell(list, 3), "Phone: a b");
  EXPECT_FALSE(form->HasPendingEdits());
  form->close();
  organizer::ApptTable table(folder);
  const DayBook day = table.LoadDay(kMar1);
  EXPECT_EQ(day.RowText(3), "Phone: a\r\nb");
  EXPECT_EQ(day.RowText(14), "Phone: budget");
  // A stored line break shows as one.
  form = OpenBook();
  ClickRow(3);
  EXPECT_EQ(text->toPlainText(), "a\nb");
}

}  // namespace
}  // namespace qbx::organizer
