// Two planners on one folder, and a database locked by another program: no
// change overwrites or deletes another's unseen, a refused save keeps what was
// typed, and a view that could not read says so and loads again by itself.
#include <QComboBox>
#include <QTableWidget>
#include <QToolButton>

#include <QLabel>
#include <QStatusBar>

#include <sqlite3.h>
#include <sys/resource.h>

#include <atomic>
#include <csignal>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/calendar/ui/calendar_link.h"
#include "platform/calendar/ui/contact_grid.h"
#include "platform/calendar/ui/day_view.h"
#include "platform/calendar/ui/month_view.h"
#include "platform/calendar/ui/task_list.h"
#include "shell/ui/prompter.h"
#include "planner/tests/planner_window_fixture.h"

namespace qbx::planner {
namespace {

using calendar::DateTime;
using calendar::Event;
using shell::testing::Child;
using shell::testing::WhenModal;

class TwoPlannersTest : public testing::PlannerWindowTest {
 protected:
  Event StoreSetup() {
    Seed({"cell 1"});
    SqliteStore store(File());
    Event e;
    e.resourceId = 1;
    e.description = "Setup fixture for 4471-A housing";
    e.start = {{2026, 12, 12}, 8, 30};
    e.end = {{2026, 12, 12}, 11, 0};
    e.id = store.AddEvent(e);
    return e;
  }
  // Another program holding the database for that long, from when this
  // returns; join the thread to wait for the end.
  std::thread HoldLock(int seconds) {
    auto locked = std::make_shared<std::atomic<bool>>(false);
    std::thread holder([file = File(), seconds, locked] {
      sqlite3* lock = nullptr;
      sqlite3_open(file.c_str(), &lock);
      *locked = sqlite3_exec(lock, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
      std::this_thread::sleep_for(std::chrono::seconds(seconds));
      sqlite3_exec(lock, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close(lock);
    });
    while (!*locked) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return holder;
  }
  // Stores a task of resource 1, as the other planner would.
  void StoreTask(const char* description) {
    calendar::Task t;
    t.resourceId = 1;
    t.description = description;
    SqliteStore(File()).AddTask(t);
  }
};

TEST_F(TwoPlannersTest, AnEventChangedByTheOtherPlannerIsRefusedOnceThenStoredWithBothChanges) {
  const Event setup = StoreSetup();
  auto form = Open();
  form->Link().SetDate(QDate(2026, 12, 12));
  auto* day = Child<calendar::DayView>(form.get(), "VpDayView1");
  ASSERT_EQ(day->Events().size(), 1u);

  bool keptOpen = false, storedSecond = false;
  QString notes, description, endTime;
  WhenModal([&](QWidget* dialog) {
    {  // planner 2 edits the same event meanwhile
      SqliteStore other(File());
      Event changed = setup;
      changed.description += " - REV B jaws";
      changed.end = {{2026, 12, 12}, 13, 30};
      other.UpdateEvent(setup, changed);
    }
    Fill(dialog, {{"MemoNotes", " Torque jaws 45 Nm."}});
    Child<QAbstractButton>(dialog, "BtnOK")->click();
    keptOpen = dialog->isVisible();
    // The other planner's values where nothing was typed, the typing kept.
    notes = Child<QPlainTextEdit>(dialog, "MemoNotes")->toPlainText();
    description = Child<QLineEdit>(dialog, "EditDescription")->text();
    endTime = Child<QLineEdit>(dialog, "EditEndTime")->text();
    Child<QAbstractButton>(dialog, "BtnOK")->click();  // stored now
    storedSecond = !dialog->isVisible();
    if (dialog->isVisible()) static_cast<QDialog*>(dialog)->reject();
  });
  day->EditEvent(day->Events()[0]);
  EXPECT_TRUE(keptOpen);
  EXPECT_TRUE(storedSecond);
  EXPECT_EQ(notes, " Torque jaws 45 Nm.");
  EXPECT_EQ(description, "Setup fixture for 4471-A housing - REV B jaws");
  EXPECT_EQ(endTime, "1:30 PM");
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(Messages()[0].startsWith("\"Setup fixture for 4471-A housing\", 12/12/2026 8:30 AM"))
      << Messages()[0].toStdString();
  EXPECT_TRUE(Messages()[0].contains("another planner changed or deleted it"));
  EXPECT_EQ(Query("SELECT Description, EndTime, Notes FROM Events"),
            "('Setup fixture for 4471-A housing - REV B jaws', '2026-12-12T13:30:00', ' Torque jaws 45 Nm.')");
  ASSERT_EQ(day->Events().size(), 1u);
  EXPECT_EQ(day->Events()[0].end, (DateTime{{2026, 12, 12}, 13, 30}));

  // A delete of the old copy is refused the same way.
  Event old = setup;
  EXPECT_THROW(form->Link().Store()->DeleteEvent(old), calendar::ChangedElsewhereError);
  EXPECT_EQ(Query("SELECT COUNT(*) FROM Events"), "(1,)");
}

TEST_F(TwoPlannersTest, TaskCheckBoxAndResourceApplyAreRefusedOverTheOtherPlannersChange) {
  Seed({"cell 1"});
  StoreTask("Order collet set ER32");
  auto form = Open();
  auto* tasks = Child<calendar::TaskList>(form.get(), "VpTaskList2");
  ASSERT_EQ(tasks->Shown().size(), 1u);
  form->ShowPanel(10);  // the resource's fields as read now
  {
    SqliteStore other(File());
    calendar::Task changed = tasks->Shown()[0];
    changed.description = "Order collet set ER40";
    other.UpdateTask(tasks->Shown()[0], changed);
    other.UpdateResource({1, "cell 1", ""}, {1, "cell 1 (5-axis)", ""});
  }
  tasks->Grid()->item(0, 0)->setCheckState(Qt::Checked);
  QTest::qWait(50);  // the check is stored from the event loop
  EXPECT_EQ(Query("SELECT Description, Complete FROM Tasks"), "('Order collet set ER40', 0)");
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(Messages()[0].startsWith("The task \"Order collet set ER32\""));
  EXPECT_EQ(tasks->Shown()[0].description, "Order collet set ER40");

  Child<QLineEdit>(form.get(), "EditResDescr")->setText("cell 1 - night shift");
  Child<QToolButton>(form.get(), "BtnApplyRes")->click();
  EXPECT_EQ(Query("SELECT Description FROM Resources"), "('cell 1 (5-axis)',)");
  ASSERT_EQ(Messages().size(), 2);
  EXPECT_TRUE(Messages()[1].startsWith("Resource 1 \"cell 1\"")) << Messages()[1].toStdString();
  EXPECT_EQ(Child<QLineEdit>(form.get(), "EditResDescr")->text(), "cell 1 - night shift");
  EXPECT_TRUE(Child<QToolButton>(form.get(), "BtnApplyRes")->isEnabled());
}

TEST_F(TwoPlannersTest, ALongEventStoredByTheOtherPlannerShowsOnEveryDayItCovers) {
  Seed({"cell 1"});
  auto form = Open();
  form->Link().SetDate(QDate(2026, 12, 12));
  {
    SqliteStore other(File());
    Event run;
    run.resourceId = 1;
    run.description = "Lights-out run";
    run.start = {{2026, 12, 12}, 10};
    run.end = {{2026, 12, 14}, 18};
    other.AddEvent(run);
  }
  form->Link().SetDate(QDate(2026, 12, 13));
  EXPECT_EQ(Child<calendar::DayView>(form.get(), "VpDayView1")->Events().size(), 1u);
  auto* month = Child<calendar::MonthView>(form.get(), "VpMonthView1");
  for (int d : {12, 13, 14}) EXPECT_TRUE(month->HasEvents({2026, 12, d})) << d;
  EXPECT_FALSE(month->HasEvents({2026, 12, 15}));
}

TEST_F(TwoPlannersTest, ALockedDatabaseKeepsTheTypedTaskAndTheViewsSayTheyAreNotLoaded) {
  const Event setup = StoreSetup();
  auto form = Open();
  form->Link().SetDate(QDate(2026, 12, 12));
  auto* day = Child<calendar::DayView>(form.get(), "VpDayView1");
  auto* combo = Child<QComboBox>(form.get(), "VpResourceCombo1");
  ASSERT_EQ(day->Events().size(), 1u);

  sqlite3* lock = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &lock), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(lock, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  bool keptOpen = false;
  QString typed;
  bool stored = false;
  WhenModal([&](QWidget* dialog) {
    Fill(dialog, {{"EditDescription", "Order collet set ER32"}});
    Child<QAbstractButton>(dialog, "BtnOK")->click();
    keptOpen = dialog->isVisible();
    typed = Child<QLineEdit>(dialog, "EditDescription")->text();
    sqlite3_exec(lock, "COMMIT", nullptr, nullptr, nullptr);
    Child<QAbstractButton>(dialog, "BtnOK")->click();
    stored = !dialog->isVisible();
    if (!stored) static_cast<QDialog*>(dialog)->reject();
  });
  // Meanwhile the views could not read: they say so, and keep nothing.
  auto* tasks = Child<calendar::TaskList>(form.get(), "VpTaskList2");
  QTest::keyClick(tasks->Grid(), Qt::Key_Insert);
  sqlite3_close(lock);
  EXPECT_TRUE(keptOpen);
  EXPECT_EQ(typed, "Order collet set ER32");
  EXPECT_TRUE(stored);
  ASSERT_EQ(Messages().size(), 1) << Messages().join("\n").toStdString();
  EXPECT_TRUE(Messages()[0].contains("in use by another program"));
  EXPECT_EQ(Query("SELECT Description FROM Tasks"), "('Order collet set ER32',)");
  // Everything reads again without a change of day.
  QTRY_COMPARE_WITH_TIMEOUT(day->NotLoaded(), QString(), 3000);
  EXPECT_EQ(day->Events().size(), 1u);
  EXPECT_EQ(combo->currentText(), "cell 1");
  EXPECT_TRUE(combo->isEnabled());
}

TEST_F(TwoPlannersTest, ViewsThatCannotReadSayWhyInsteadOfShowingNothing) {
  StoreSetup();
  auto form = Open();
  form->Link().SetDate(QDate(2026, 12, 12));
  auto* day = Child<calendar::DayView>(form.get(), "VpDayView1");
  auto* combo = Child<QComboBox>(form.get(), "VpResourceCombo1");
  sqlite3* lock = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &lock), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(lock, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  emit form->Link().dataChanged();
  EXPECT_TRUE(day->Events().empty());
  EXPECT_TRUE(day->NotLoaded().startsWith("Not loaded:")) << day->NotLoaded().toStdString();
  EXPECT_TRUE(day->NotLoaded().contains("in use by another program"));
  EXPECT_FALSE(combo->isEnabled());
  EXPECT_TRUE(combo->currentText().startsWith("Not loaded:"));
  EXPECT_TRUE(Child<calendar::TaskList>(form.get(), "VpTaskList2")
                  ->ResourceCaption()
                  .startsWith("Not loaded:"));
  EXPECT_TRUE(Messages().isEmpty());  // a view that cannot read does not ask for attention
  sqlite3_exec(lock, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(lock);
  QTRY_COMPARE_WITH_TIMEOUT(day->Events().size(), std::size_t{1}, 3000);
  EXPECT_EQ(combo->currentText(), "cell 1");
}

// Both planners in Maintenance > Resources > Add at once: each OK stores,
// under the next free number at the moment it stores.
TEST_F(TwoPlannersTest, TwoAddsAtOnceBothStoreUnderTheNextFreeNumbers) {
  Seed({"cell 1"});
  auto mine = Open();
  auto other = Open();
  mine->ShowPanel(10);
  other->ShowPanel(10);
  bool keptOpen = true;
  WhenModal([&](QWidget* dialog) {
    Fill(dialog, {{"EditDescription", "Lathe 2"}, {"MemoNotes", "bar feeder"}});
    // The other planner's add, begun after this one and confirmed first.
    FillAndAccept({{"EditDescription", "Mill 4"}});
    Child<QToolButton>(other.get(), "BtnAddRes")->click();
    Child<QAbstractButton>(dialog, "BtnOK")->click();
    keptOpen = dialog->isVisible();
    if (keptOpen) static_cast<QDialog*>(dialog)->reject();
  });
  Child<QToolButton>(mine.get(), "BtnAddRes")->click();
  EXPECT_FALSE(keptOpen);
  EXPECT_TRUE(Messages().isEmpty()) << Messages().join("\n").toStdString();
  EXPECT_EQ(Query("SELECT ResourceID, Description, Notes FROM Resources ORDER BY 1"),
            "(1, 'cell 1', '')\n(2, 'Mill 4', '')\n(3, 'Lathe 2', 'bar feeder')");
  EXPECT_EQ(Child<QLineEdit>(mine.get(), "EditResID")->text(), "3");
  EXPECT_EQ(Child<QLineEdit>(other.get(), "EditResID")->text(), "2");
}

// Started while another program holds the database: no message, the views
// say why they are empty, and everything fills by itself once it is free.
TEST_F(TwoPlannersTest, APlannerStartedDuringALockFillsByItselfAfterwards) {
  StoreSetup();
  std::thread holder = HoldLock(3);
  auto form = Open();
  form->Link().SetDate(QDate(2026, 12, 12));
  auto* day = Child<calendar::DayView>(form.get(), "VpDayView1");
  auto* combo = Child<QComboBox>(form.get(), "VpResourceCombo1");
  auto* tasks = Child<calendar::TaskList>(form.get(), "VpTaskList2");
  EXPECT_TRUE(Messages().isEmpty()) << Messages().join("\n").toStdString();
  EXPECT_TRUE(combo->currentText().startsWith("Not loaded:")) << combo->currentText().toStdString();
  EXPECT_TRUE(day->NotLoaded().contains("in use by another program")) << day->NotLoaded().toStdString();
  EXPECT_TRUE(tasks->ResourceCaption().startsWith("Not loaded:"));
  // A double click on a half hour meanwhile says why nothing can be added.
  day->AddEventAt({{2026, 12, 12}, 9, 0});
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(Messages()[0].startsWith("The planner's data is not loaded yet"))
      << Messages()[0].toStdString();
  holder.join();
  QTRY_COMPARE_WITH_TIMEOUT(combo->currentText(), QString("cell 1"), 5000);
  EXPECT_EQ(combo->currentText(), "cell 1");
  EXPECT_TRUE(combo->isEnabled());
  EXPECT_EQ(day->NotLoaded(), QString());
  EXPECT_EQ(day->Events().size(), 1u);
  EXPECT_EQ(tasks->ResourceCaption(), "cell 1");
  // And it stores.
  calendar::Task task;
  task.resourceId = 1;
  task.description = "Order collet set ER32";
  EXPECT_TRUE(form->Link().Change([&](calendar::CalendarStore& s) { s.AddTask(task); }));
  EXPECT_EQ(Query("SELECT Description FROM Tasks"), "('Order collet set ER32',)");
}

// Held at start and, once free, found not writable (here: no room for its
// journal, as on a full disk): the reason is told then, the status line says
// "Read-only" and changes are refused before a dialog opens.
TEST_F(TwoPlannersTest, ADatabaseFoundReadOnlyAfterALockAtStartIsToldThen) {
  StoreSetup();
  std::thread holder = HoldLock(3);
  std::signal(SIGXFSZ, SIG_IGN);  // a write over the limit fails, as the program has it
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  rlimit none = old;
  none.rlim_cur = 0;
  ::setrlimit(RLIMIT_FSIZE, &none);
  auto form = Open();
  auto* combo = Child<QComboBox>(form.get(), "VpResourceCombo1");
  EXPECT_TRUE(Messages().isEmpty()) << Messages().join("\n").toStdString();
  holder.join();
  QTRY_COMPARE_WITH_TIMEOUT(combo->currentText(), QString("cell 1"), 5000);
  ::setrlimit(RLIMIT_FSIZE, &old);
  ASSERT_EQ(Messages().size(), 1) << Messages().join("\n").toStdString();
  EXPECT_TRUE(Messages()[0].contains("cannot be written: File too large")) << Messages()[0].toStdString();
  auto* note = form->statusBar()->findChild<QLabel*>(QStringLiteral("ReadOnlyNote"));
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->text(), "Read-only: File too large");
  EXPECT_FALSE(form->Link().RequireWritable());
  EXPECT_TRUE(Messages().back().startsWith("Nothing can be changed")) << Messages().back().toStdString();
}

// An event the other planner deleted leaves this planner's day as soon as it
// is touched: opened or deleted, it is told and the day shows what is stored.
TEST_F(TwoPlannersTest, AnEventTheOtherPlannerDeletedLeavesTheDayWhenTouched) {
  const Event setup = StoreSetup();
  auto form = Open();
  form->Link().SetDate(QDate(2026, 12, 12));
  auto* day = Child<calendar::DayView>(form.get(), "VpDayView1");
  day->ScrollToHour(7);
  const QPoint onEvent = day->EventRect(setup.id).center();
  for (const char* touch : {"double click", "Delete key"}) {
    SCOPED_TRACE(touch);
    SqliteStore other(File());
    const Event stored = other.Events(1, {{2026, 12, 12}}, {{2026, 12, 13}}).at(0);
    other.DeleteEvent(stored);
    ASSERT_EQ(day->Events().size(), 1u);  // still shown: nothing read since
    prompter_.ClearCalls();
    const auto waiting = WhenModal([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    if (std::string(touch) == "double click") {
      QTest::mouseDClick(day->viewport(), Qt::LeftButton, {}, onEvent);
    } else {
      QTest::mouseClick(day->viewport(), Qt::LeftButton, {}, onEvent);
      QTest::keyClick(day, Qt::Key_Delete);
    }
    *waiting = false;
    ASSERT_EQ(Messages().size(), 1) << Messages().join("\n").toStdString();
    EXPECT_TRUE(Messages()[0].startsWith("\"Setup fixture for 4471-A housing\", 12/12/2026 8:30 AM"));
    EXPECT_TRUE(Messages()[0].contains("another planner changed or deleted it"));
    EXPECT_TRUE(day->Events().empty());
    other.AddEvent(stored);  // back, under a new number, for the next way
    emit form->Link().dataChanged();
  }
}

// A task or contact the other planner changed is read again when it is opened
// or deleted here: told, no dialog or question, and the list shows the stored
// one.
TEST_F(TwoPlannersTest, ATaskOrContactTheOtherPlannerChangedIsToldWhenTouched) {
  Seed({"cell 1"});
  StoreTask("Order collet set ER32");
  calendar::Contact company;
  company.resourceId = 1;
  company.company = "Hartwell Grinding";
  SqliteStore(File()).AddContact(company);
  auto form = Open();
  auto* tasks = Child<calendar::TaskList>(form.get(), "VpTaskList2");
  auto* contacts = Child<calendar::ContactGrid>(form.get(), "VpContactGrid1");
  struct Case {
    const char* touch;
    std::function<void()> change;  // by the other planner
    std::function<void()> act;     // here, on the copy shown
    const char* told;
  } cases[] = {
      {"task opened",
       [&] {
         calendar::Task t = tasks->Shown()[0];
         calendar::Task changed = t;
         changed.description = "Order collet set ER40";
         SqliteStore(File()).UpdateTask(t, changed);
       },
       [&] { tasks->EditTask(0); }, "The task \"Order collet set ER32\""},
      {"task deleted",
       [&] {
         calendar::Task t = tasks->Shown()[0];
         calendar::Task changed = t;
         changed.details = "two sets";
         SqliteStore(File()).UpdateTask(t, changed);
       },
       [&] { tasks->DeleteTask(0); }, "The task \"Order collet set ER40\""},
      {"contact opened",
       [&] { SqliteStore(File()).DeleteContact(contacts->Contacts()[0]); },
       [&] { contacts->EditContact(contacts->Contacts()[0]); },
       "The contact \"Hartwell Grinding\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.touch);
    c.change();
    prompter_.ClearCalls();
    const auto waiting = WhenModal([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    c.act();
    *waiting = false;
    ASSERT_EQ(Messages().size(), 1) << Messages().join("\n").toStdString();
    EXPECT_TRUE(Messages()[0].startsWith(c.told)) << Messages()[0].toStdString();
    EXPECT_TRUE(Messages()[0].contains("another planner changed or deleted it"));
  }
  EXPECT_EQ(tasks->Shown()[0].details, "two sets");
  EXPECT_TRUE(contacts->Contacts().empty());
  EXPECT_EQ(Query("SELECT Description, Details FROM Tasks"), "('Order collet set ER40', 'two sets')");
}

// A contact the other planner changed while its dialog was open: refused
// once, then stored by the next OK with both planners' changes; one the
// other planner deleted is stored as new when the user agrees.
TEST_F(TwoPlannersTest, AContactDialogStoresAfterARefusal) {
  Seed({"cell 1"});
  calendar::Contact company;
  company.resourceId = 1;
  company.company = "Hartwell Grinding";
  company.workPhone = "555-0100";
  SqliteStore(File()).AddContact(company);
  auto form = Open();
  auto* contacts = Child<calendar::ContactGrid>(form.get(), "VpContactGrid1");
  for (const bool deleted : {false, true}) {
    SCOPED_TRACE(deleted ? "deleted" : "changed");
    prompter_.ClearCalls();
    const calendar::Contact shown = contacts->Contacts()[0];
    if (deleted) {  // the refusal, then: store it as new?
      prompter_.QueueMessage(shell::MessageAnswer::Ok);
      prompter_.QueueMessage(shell::MessageAnswer::Yes);
    }
    QString phone;
    WhenModal([&](QWidget* dialog) {
      {
        SqliteStore other(File());
        if (deleted) {
          other.DeleteContact(shown);
        } else {
          calendar::Contact changed = shown;
          changed.workPhone = "555-0199";
          other.UpdateContact(shown, changed);
        }
      }
      // Tab leaves the note box, as it leaves every other field.
      auto* note = Child<QPlainTextEdit>(dialog, "MemoNote");
      note->setFocus();
      QTest::keyClick(note, Qt::Key_Tab);
      EXPECT_TRUE(note->toPlainText().isEmpty());
      Fill(dialog, {{"EditEmail", "sales@hartwell.example"}});
      Child<QAbstractButton>(dialog, "BtnOK")->click();
      phone = Child<QLineEdit>(dialog, "EditWorkPhone")->text();
      if (dialog->isVisible()) Child<QAbstractButton>(dialog, "BtnOK")->click();
      if (dialog->isVisible()) {
        ADD_FAILURE() << "the second OK was refused";
        static_cast<QDialog*>(dialog)->reject();
      }
    });
    contacts->EditContact(shown);
    EXPECT_TRUE(Messages()[0].contains("another planner changed or deleted it"));
    if (!deleted) {
      EXPECT_EQ(phone, "555-0199");
      EXPECT_EQ(Query("SELECT RecordID, Company, WorkPhone, Email FROM Contacts"),
                "(1, 'Hartwell Grinding', '555-0199', 'sales@hartwell.example')");
    } else {
      EXPECT_EQ(Query("SELECT Company, WorkPhone, Email FROM Contacts"),
                "('Hartwell Grinding', '555-0199', 'sales@hartwell.example')");
    }
  }
}

// A planner whose window is not the active one (the other planner has the
// focus) shows its messages over its own window, not in the middle of the
// screen.
TEST_F(TwoPlannersTest, MessagesStandOverTheirPlannerWhileAnotherWindowIsActive) {
  auto form = Open();
  shell::QtPrompter real;
  shell::PrompterOverride useReal(real);
  QWidget* parent = nullptr;
  WhenModal([&](QWidget* box) {
    parent = box->parentWidget();
    static_cast<QDialog*>(box)->reject();
  });
  QApplication::setActiveWindow(nullptr);
  form->Link().Tell(QStringLiteral("Reminder for cell 1: Tool change"), calendar::AskKind::Information);
  EXPECT_EQ(parent, form.get());
}

}  // namespace
}  // namespace qbx::planner
