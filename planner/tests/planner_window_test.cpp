// The planner's main window, driven offscreen with a scripted prompter over a
// database in a fresh folder.
#include "planner/ui/planner_window.h"

#include <QGuiApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <set>

#include "platform/calendar/ui/alarm_watcher.h"
#include "platform/calendar/ui/calendar_dialogs.h"
#include "platform/calendar/ui/calendar_link.h"
#include "platform/calendar/ui/contact_grid.h"
#include "platform/calendar/ui/day_view.h"
#include "platform/calendar/ui/month_view.h"
#include "platform/calendar/ui/task_list.h"
#include "shell/core/companion_programs.h"
#include "planner/core/sqlite_store.h"
#include "planner/tests/store_test_support.h"
#include "shell/ui/program_name.h"
#include "planner/ui/nav_bar.h"
#include "planner/ui/planner_commands.h"
#include "shell/ui/prompter.h"
#include "planner/tests/planner_window_fixture.h"
#include "shell/ui/tests/window_test_support.h"
#include "shell/ui/tests/window_walk.h"

namespace qbx::planner {
namespace {

using calendar::Date;
using calendar::DateTime;
using shell::MessageAnswer;
using shell::ScriptedPrompter;
using shell::testing::Child;
using shell::testing::WhenModal;

// Drives the planner's main window with clicks, keys and menu actions and checks what it shows,
// what it asks and what ends up in the database. The queued answers and dialog handlers must be
// set before the step that needs them, because questions and dialogs are dealt with inside the
// triggering call. Stored results are often read past the window, through a second SqliteStore or
// Python's sqlite3. The database file is the shared state: a store opened beside a running window
// plays the part of another planner, which is how refused updates are provoked. Alarm checks are
// handed their moments, so they do not wait for the clock.
class MainWindowTest : public testing::PlannerWindowTest {};

// The caption the window system shows is the window's own: the program's name
// is never added to it (" — QUILLBEX 2009 PIM"), and no window cuts it. The
// walk opens every menu's window, the resource and the event dialog.
TEST_F(MainWindowTest, TheTitleBarShowsTheCaptionAsItStands) {
  // The application name belongs to the whole process, so it is remembered here and put back at
  // the end for the tests that follow.
  const QString name = QGuiApplication::applicationName();
  shell::NameProgram(QString::fromLatin1(kPlannerTitle));
  // Without a resource the double click on the day view would only tell that one is needed, and
  // the event dialog would never be walked.
  Seed({"Mill 3"});
  auto form = Open();
  InstallPlannerCommands(*form);
  EXPECT_EQ(shell::ShownCaption(form.get()), QStringLiteral("QUILLBEX 2009 P.I.M."));
  shell::testing::WindowWalk walk;
  for (QWidget* w : shell::testing::VisibleTopLevels()) walk.Note("start", w);
  for (QAction* item : shell::testing::MenuItems(form->menuBar()->actions())) {
    // Exit would close the window the remaining steps still need.
    if (item->objectName() == QLatin1String("mnuFileExit")) continue;
    walk.Walk(item->objectName().toStdString(), [item] { item->trigger(); });
  }
  walk.Walk("BtnAddRes", [&] { Child<QToolButton>(form.get(), "BtnAddRes")->click(); });
  auto* day = Child<calendar::DayView>(form.get(), "VpDayView1");
  form->Link().SetDate(QDate(2026, 5, 4));
  // The 9:30 slot has to be scrolled into view before SlotPoint is asked for a place to click.
  day->ScrollToHour(9);
  walk.Walk("VpDayView1", [&] {
    QTest::mouseDClick(day->viewport(), Qt::LeftButton, {}, day->SlotPoint(0, 9, 30));
  });
  std::set<std::string> openers;
  for (const auto& s : walk.Seen()) {
    // Collects who opened each window, so the check below also fails when an entry opened nothing
    // and there was no caption to judge.
    openers.insert(s.opener);
    shell::testing::ExpectWholeCaptionAsItStands(s);
  }
  for (const char* opener : {"start", "mnuFilePrintPreview", "mnuFileReportSetup",
                             "mnuFileEditPrintFormats", "mnuHelpAbout", "Contents1",
                             "BtnAddRes", "VpDayView1"}) {
    EXPECT_EQ(openers.count(opener), 1u) << opener << " showed no window";
  }
  // What the rule catches: a display name the caption does not end with.
  QGuiApplication::setApplicationDisplayName(QString::fromLatin1(kPlannerTitle));
  // The caption ends in "P.I.M." and the display name in "PIM", so Qt does not take the name as
  // already present and appends it after a dash.
  EXPECT_EQ(shell::ShownCaption(form.get()),
            QString::fromUtf8("QUILLBEX 2009 P.I.M. \u2014 QUILLBEX 2009 PIM"));
  // The display name is process-wide too and must be cleared, or later windows would carry the
  // addition.
  QGuiApplication::setApplicationDisplayName(QString());
  QGuiApplication::setApplicationName(name);
}

TEST_F(MainWindowTest, FirstStartShowsTheCalendarPageAndRefusesRecordsWithoutAResource) {
  auto form = Open();
  EXPECT_EQ(form->windowTitle(), "QUILLBEX 2009 P.I.M.");
  EXPECT_EQ(form->size(), QSize(838, 693));
  // Opening the window is what creates the database, and its Data folder with it.
  EXPECT_TRUE(std::filesystem::exists(File()));
  EXPECT_EQ(form->HeaderTitle(), "Calendar");
  EXPECT_EQ(form->HeaderPictureName(), "CALENDAR");
  EXPECT_TRUE(Child<QWidget>(form.get(), "PanelCalendar")->isVisible());
  EXPECT_EQ(Child<QWidget>(form.get(), "VpNavBar1")->width(), 129);
  EXPECT_EQ(Child<QComboBox>(form.get(), "VpResourceCombo1")->count(), 0);

  auto* day = Child<calendar::DayView>(form.get(), "VpDayView1");
  EXPECT_EQ(day->TopHour(), 7);
  // The three adding methods are called directly, one for each kind of record. Each must tell the
  // same message instead of opening its dialog, which gives the three equal texts expected below.
  day->AddEventAt({{2026, 5, 4}, 9, 0, 0});
  Child<calendar::TaskList>(form.get(), "VpTaskList2")->AddTask();
  Child<calendar::ContactGrid>(form.get(), "VpContactGrid1")->AddContact();
  EXPECT_EQ(Messages(), QStringList({"Add a resource first", "Add a resource first",
                                     "Add a resource first"}));
  // A dialog that had opened despite the message would still be the active modal widget.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MainWindowTest, NavigationBarAndMaintenanceMenuShowTheirPanels) {
  auto form = Open();
  auto* nav = Child<NavBar>(form.get(), "VpNavBar1");
  ASSERT_EQ(nav->FolderCount(), 2);
  EXPECT_EQ(nav->FolderCaption(0), "Display");
  EXPECT_EQ(nav->FolderCaption(1), "Maintenance");
  EXPECT_EQ(nav->Items(0)->count(), 3);
  struct Case {
    int folder, item;
    const char* panel;
    const char* title;
    const char* picture;
  } cases[] = {
      {0, 1, "PanelContacts", "Contacts", "ROLODEX"},
      {0, 2, "PanelTasks", "Task List", "TODOLIST"},
      {1, 0, "PanelMaintResources", "Resource Maintenance", "PEOPLE"},
      {0, 0, "PanelCalendar", "Calendar", "CALENDAR"},
  };
  // The calendar is on show at the start and comes last in the table, so each click, that one
  // included, really changes the page.
  for (const Case& c : cases) {
    nav->ClickItem(c.folder, c.item);
    EXPECT_EQ(form->HeaderTitle(), c.title);
    EXPECT_EQ(form->HeaderPictureName(), c.picture);
    for (const char* panel : {"PanelCalendar", "PanelContacts", "PanelTasks", "PanelMaintResources"}) {
      // All four panels are looked at after each click, so a panel left visible under the new one
      // is noticed as well.
      EXPECT_EQ(Child<QWidget>(form.get(), panel)->isVisible(), std::string(panel) == c.panel)
          << c.title << " " << panel;
    }
  }
  form->ShowPanel(5);  // no such panel: the title stays
  EXPECT_EQ(form->HeaderTitle(), "Calendar");
  nav->ClickItem(2, 0);  // no such folder: nothing happens
  EXPECT_EQ(form->HeaderTitle(), "Calendar");

  form->findChild<QAction*>("mnuMaintResources")->trigger();
  EXPECT_EQ(form->HeaderTitle(), "Resource Maintenance");
  // The menu entry also opens the Maintenance folder, so the navigation bar agrees with the page
  // shown.
  EXPECT_EQ(nav->ActiveFolder(), 1);
}

TEST_F(MainWindowTest, MenusAsTabledAndImportOnlyTells) {
  auto form = Open();
  QStringList captions;
  for (QAction* menu : form->menuBar()->actions()) {
    captions << menu->text();
    for (QAction* item : menu->menu()->actions()) {
      // A separator has no text of its own and is noted as "-", so its place in the menu is
      // compared along with the captions.
      captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
      EXPECT_TRUE(item->shortcut().isEmpty());
    }
  }
  EXPECT_EQ(captions,
            QStringList({"&File", "Print...", "Print Preview...", "Print Setup...",
                         "Report Setup...", "-", "E&xit", "&Maintenance", "&Resources", "-",
                         "Edit Print Formats...", "Load  Print Formats...", "-", "Import ..",
                         "&Help", "&Contents", "Search For Help On ...", "-", "&About"}));
  form->findChild<QAction*>("Import1")->trigger();
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(Messages()[0].startsWith("Import Function not complete at this time\r\n"));
  EXPECT_TRUE(Messages()[0].contains("https://quillbex.example/"));
  // The message box caption is written "PIM" without dots, unlike the window title.
  EXPECT_EQ(prompter_.Calls()[0].caption, "QUILLBEX 2009 PIM");

  bool printed = false;
  // Plugging in a function takes the place of the message that printing is not available, so the
  // flag shows that the menu entry reached it.
  form->SetCommand(PlannerCommand::Print, [&] { printed = true; });
  form->findChild<QAction*>("mnuFilePrint")->trigger();
  EXPECT_TRUE(printed);
  form->findChild<QAction*>("mnuFileExit")->trigger();
  EXPECT_FALSE(form->isVisible());
}

// Each menu entry runs the command plugged in under its own id; before
// anything is plugged in, the entry says what is not available.
TEST_F(MainWindowTest, EachMenuEntryRunsTheCommandOfItsId) {
  const struct {
    const char* action;
    PlannerCommand id;
    const char* unavailable;
  } cases[] = {
      {"mnuFilePrint", PlannerCommand::Print, "Printing"},
      {"mnuFilePrintPreview", PlannerCommand::PrintPreview, "Print preview"},
      {"mnuFilePrintSetup", PlannerCommand::PrintSetup, "Printer setup"},
      {"mnuFileReportSetup", PlannerCommand::ReportSetup, "Report setup"},
      {"mnuFileEditPrintFormats", PlannerCommand::EditPrintFormats, "The print format editor"},
      {"mnuFileLoadPrintFormats", PlannerCommand::LoadPrintFormats, "Loading print formats"},
      {"Contents1", PlannerCommand::HelpContents, "Help"},
      {"SearchForHelpOn1", PlannerCommand::HelpIndex, "Help"},
      {"mnuHelpAbout", PlannerCommand::About, "The about box"},
  };
  auto form = Open();
  QStringList expected;
  for (const auto& c : cases) {
    form->findChild<QAction*>(c.action)->trigger();
    // Built in the order the entries are triggered, so one comparison checks both the wording and
    // the order. Both help entries give the same text.
    expected << QString::fromLatin1(c.unavailable) + QStringLiteral(" is not available yet.");
  }
  EXPECT_EQ(Messages(), expected);

  std::vector<PlannerCommand> ran;
  // The id is copied into each function, while ran is shared by reference and has to outlive the
  // triggers below.
  for (const auto& c : cases) form->SetCommand(c.id, [&ran, id = c.id] { ran.push_back(id); });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    // Emptied for each entry, so the comparison also fails when an entry runs a second command
    // besides its own.
    ran.clear();
    form->findChild<QAction*>(c.action)->trigger();
    EXPECT_EQ(ran, std::vector<PlannerCommand>({c.id}));
  }
  // The count has not grown since the first loop: with a command plugged in, an entry no longer
  // tells that it is unavailable.
  EXPECT_EQ(Messages().size(), expected.size());
}

TEST_F(MainWindowTest, ResourceMaintenanceAddsEditsUndoesAndPurges) {
  auto form = Open();
  // 10 is the number of the resource maintenance page; 0 is the calendar and 1 the contacts.
  form->ShowPanel(10);
  auto* id = Child<QLineEdit>(form.get(), "EditResID");
  auto* descr = Child<QLineEdit>(form.get(), "EditResDescr");
  auto* notes = Child<QPlainTextEdit>(form.get(), "MemoResNotes");
  auto* undo = Child<QToolButton>(form.get(), "BtnUndoRes");
  auto* apply = Child<QToolButton>(form.get(), "BtnApplyRes");
  // There is no resource yet, so there is nothing the fields could describe and they stay locked.
  EXPECT_FALSE(descr->isEnabled());
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_FALSE(apply->isEnabled());
  EXPECT_EQ(Child<QToolButton>(form.get(), "BtnAddRes")->toolTip(), "Add New Resource");
  EXPECT_TRUE(id->isReadOnly());

  // Cancel discards; OK stores under the next number and makes it current.
  WhenModal([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
  Child<QToolButton>(form.get(), "BtnAddRes")->click();
  EXPECT_TRUE(form->Link().Resources()->empty());
  FillAndAccept({{"EditDescription", "Mill 3"}, {"MemoNotes", "VF-2"}});
  Child<QToolButton>(form.get(), "BtnAddRes")->click();
  FillAndAccept({{"EditDescription", "Lathe 1"}});
  Child<QToolButton>(form.get(), "BtnAddRes")->click();
  // The second stored resource gets number 2, so the dialog cancelled before them used up no
  // number.
  EXPECT_EQ(id->text(), "2");
  EXPECT_EQ(descr->text(), "Lathe 1");
  EXPECT_TRUE(descr->isEnabled());
  EXPECT_EQ(Child<QComboBox>(form.get(), "VpResourceCombo1")->currentText(), "Lathe 1");

  // Typing enables Undo and Apply; Undo restores; Apply stores.
  descr->setText("Lathe 1 (old)");
  EXPECT_TRUE(undo->isEnabled() && apply->isEnabled());
  undo->click();
  // Undo brings back the stored text, after which nothing is pending and both buttons go off
  // again.
  EXPECT_EQ(descr->text(), "Lathe 1");
  EXPECT_FALSE(undo->isEnabled() || apply->isEnabled());
  descr->setText("Lathe 2");
  notes->setPlainText("Okuma");
  apply->click();
  EXPECT_FALSE(undo->isEnabled() || apply->isEnabled());
  // Read through a store of its own, so this is what the file holds and not what the window
  // remembers. Index 1 is resource 2.
  EXPECT_EQ(SqliteStore(File()).Resources()[1],
            (calendar::Resource{2, "Lathe 2", "Okuma"}));

  // The header combo moves the maintenance fields even on another page.
  form->ShowPanel(0);
  // The change is made on the calendar page, where the maintenance fields are hidden, yet they and
  // the second drop-down must follow the current resource.
  Child<QComboBox>(form.get(), "VpResourceCombo1")->setCurrentIndex(0);
  EXPECT_EQ(id->text(), "1");
  EXPECT_EQ(descr->text(), "Mill 3");
  EXPECT_EQ(Child<QComboBox>(form.get(), "VpResourceCombo2")->currentText(), "Mill 3");

  // Delete asks; No keeps, Yes purges.
  prompter_.QueueMessage(MessageAnswer::No);
  Child<QToolButton>(form.get(), "BtnDelRes")->click();
  EXPECT_EQ(form->Link().Resources()->size(), 2u);
  EXPECT_EQ(Messages().back(),
            "This will permanently delete the resource and all of its Event, Contact and Task "
            "data.\r\nAre you sure?");
  // Only Yes and No are offered here, unlike the question about typed changes, which can also be
  // cancelled.
  EXPECT_EQ(prompter_.Calls().back().buttons, shell::MessageButtons::YesNo);
  prompter_.QueueMessage(MessageAnswer::Yes);
  Child<QToolButton>(form.get(), "BtnDelRes")->click();
  EXPECT_EQ(form->Link().Resources()->size(), 1u);
  // One resource remains in the list, but none is made current after the purge, so the fields are
  // empty and locked again.
  EXPECT_TRUE(id->text().isEmpty());
  EXPECT_FALSE(descr->isEnabled());
}

// One planner alone: each Apply stores over what the one before stored. A
// description left empty is refused, on Apply and in the add dialog, with
// everything typed kept on screen.
TEST_F(MainWindowTest, EveryApplyStoresAndAnEmptyDescriptionIsRefused) {
  Seed({"Lathe 1"});
  auto form = Open();
  form->ShowPanel(10);
  auto* descr = Child<QLineEdit>(form.get(), "EditResDescr");
  auto* notes = Child<QPlainTextEdit>(form.get(), "MemoResNotes");
  auto* apply = Child<QToolButton>(form.get(), "BtnApplyRes");
  // Three rounds, because from the second on an Apply has to start from what the one before
  // stored. Measured against the record read at opening, it would look as if another planner had
  // changed the resource.
  for (const char* typed : {"Okuma LB3000", "Okuma LB3000, bar feeder", "Okuma LB3000, 10 in chuck"}) {
    SCOPED_TRACE(typed);
    notes->setPlainText(typed);
    apply->click();
    // The reader prints each row as a Python tuple, so a single column comes back with a trailing
    // comma, as in ('Okuma LB3000',).
    EXPECT_EQ(Query("SELECT Notes FROM Resources").toStdString(), "('" + std::string(typed) + "',)");
    EXPECT_FALSE(apply->isEnabled());
  }
  EXPECT_TRUE(Messages().isEmpty()) << Messages().join("\n").toStdString();

  // Blanks alone count as an empty description.
  descr->setText("  ");
  notes->setPlainText("spare");
  apply->click();
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0], "Type a description: it names the resource in the resource lists.");
  EXPECT_EQ(descr->text(), "  ");
  EXPECT_EQ(notes->toPlainText(), "spare");
  EXPECT_TRUE(apply->isEnabled());
  // The notes typed together with the refused description are not stored either; an Apply goes
  // through as a whole or not at all.
  EXPECT_EQ(Query("SELECT Description, Notes FROM Resources"),
            "('Lathe 1', 'Okuma LB3000, 10 in chuck')");

  bool keptOpen = false;
  QString typedNotes;
  WhenModal([&](QWidget* dialog) {
    Fill(dialog, {{"EditDescription", ""}, {"MemoNotes", "VF-2"}});
    Child<QAbstractButton>(dialog, "BtnOK")->click();
    // Visibility and text are noted before the dialog is rejected, since rejecting hides it and
    // would make a refused OK look like an accepted one.
    keptOpen = dialog->isVisible();
    typedNotes = Child<QPlainTextEdit>(dialog, "MemoNotes")->toPlainText();
    static_cast<QDialog*>(dialog)->reject();
  });
  Child<QToolButton>(form.get(), "BtnAddRes")->click();
  EXPECT_TRUE(keptOpen);
  EXPECT_EQ(typedNotes, "VF-2");
  EXPECT_EQ(Messages().back(), "Type a description: it names the resource in the resource lists.");
  // Still the one seeded resource: the refused dialog added none.
  EXPECT_EQ(Query("SELECT COUNT(*) FROM Resources"), "(1,)");
}

TEST_F(MainWindowTest, TypedResourceChangesAreOfferedBeforeTheyWouldBeLost) {
  Seed({"Mill 3", "Lathe 1"});
  auto form = Open();
  form->ShowPanel(10);
  auto* descr = Child<QLineEdit>(form.get(), "EditResDescr");
  auto* combo = Child<QComboBox>(form.get(), "VpResourceCombo1");
  // Another resource picked with typed changes pending: Yes stores them.
  descr->setText("Mill 4");
  // The answer must be waiting before the drop-down moves, because the question comes up inside
  // setCurrentIndex.
  prompter_.QueueMessage(MessageAnswer::Yes);
  combo->setCurrentIndex(1);
  EXPECT_EQ(Messages().size(), 1);
  // The text goes to resource 1, which was current while it was typed, and not to the one just
  // picked.
  EXPECT_EQ(SqliteStore(File()).Resources()[0].description, "Mill 4");
  EXPECT_EQ(descr->text(), "Lathe 1");
  // Closing: Cancel keeps the window and the text, No drops the text.
  descr->setText("Lathe 9");
  prompter_.QueueMessage(MessageAnswer::Cancel);
  // close() returns false when the window refuses to close, which is how the Cancel shows.
  EXPECT_FALSE(form->close());
  EXPECT_EQ(descr->text(), "Lathe 9");
  prompter_.QueueMessage(MessageAnswer::No);
  EXPECT_TRUE(form->close());
  EXPECT_EQ(SqliteStore(File()).Resources()[1].description, "Lathe 1");
  // Nothing typed: nothing asked.
  auto again = Open();
  // Earlier messages are still recorded, so the count is taken here and compared after the close
  // instead of expecting zero.
  const auto asked = Messages().size();
  EXPECT_TRUE(again->close());
  EXPECT_EQ(Messages().size(), asked);
}

// Another resource picked with typed notes that cannot be stored (another
// planner changed the resource meanwhile): told, and the first resource stays
// current with the notes still typed.
TEST_F(MainWindowTest, TypedNotesThatCannotBeStoredKeepTheirResourceWhenAnotherIsPicked) {
  Seed({"Mill 3", "Lathe 1"});
  auto form = Open();
  form->ShowPanel(10);
  auto* notes = Child<QPlainTextEdit>(form.get(), "MemoResNotes");
  auto* combo = Child<QComboBox>(form.get(), "VpResourceCombo1");
  notes->setPlainText("VF-2, 4th axis");
  // Changes the description behind the window's back. The first record has to match what is stored
  // and the second replaces it, so the window's copy of resource 1 is now out of date.
  SqliteStore(File()).UpdateResource({1, "Mill 3", ""}, {1, "Mill 3 (Haas)", ""});
  prompter_.QueueMessage(MessageAnswer::Yes);
  combo->setCurrentIndex(1);
  // Two messages: the offer to apply, answered with Yes, and then the report that the update was
  // refused.
  ASSERT_EQ(Messages().size(), 2);
  EXPECT_TRUE(Messages()[1].startsWith("Resource 1 \"Mill 3\": another planner changed"))
      << Messages()[1].toStdString();
  // The drop-down had already moved to the second resource, so the window must take the choice
  // back as well as keep the text.
  EXPECT_EQ(form->Link().ResourceId(), 1);
  EXPECT_EQ(Child<QLineEdit>(form.get(), "EditResID")->text(), "1");
  EXPECT_EQ(notes->toPlainText(), "VF-2, 4th axis");
  EXPECT_TRUE(Child<QToolButton>(form.get(), "BtnApplyRes")->isEnabled());
  // The second drop-down has to agree that resource 1 is still the current one.
  EXPECT_EQ(Child<QComboBox>(form.get(), "VpResourceCombo2")->currentIndex(), 0);
  EXPECT_EQ(Query("SELECT Notes FROM Resources ORDER BY ResourceID").toStdString(), "('',)\n('',)");
  // No drops the text, and the other resource is shown.
  prompter_.QueueMessage(MessageAnswer::No);
  combo->setCurrentIndex(1);
  EXPECT_EQ(form->Link().ResourceId(), 2);
  EXPECT_EQ(Child<QLineEdit>(form.get(), "EditResDescr")->text(), "Lathe 1");
}

// Leaving the resource page with typed notes asks as closing does: Yes
// applies, No drops, Cancel stays on the page with the text. Showing the page
// over itself neither asks nor drops.
TEST_F(MainWindowTest, LeavingTheResourcePageWithTypedNotesAsksFirst) {
  Seed({"Mill 3", "Lathe1"});
  auto form = Open();
  auto* nav = Child<NavBar>(form.get(), "VpNavBar1");
  auto* notes = Child<QPlainTextEdit>(form.get(), "MemoResNotes");
  auto* apply = Child<QToolButton>(form.get(), "BtnApplyRes");
  auto* page = Child<QWidget>(form.get(), "PanelMaintResources");
  // Asks the outside reader each time it is called, so every round sees the file as it is then.
  auto storedNotes = [this] { return Query("SELECT Notes FROM Resources WHERE ResourceID = 2"); };
  struct Case {
    MessageAnswer answer;
    const char* typed;
    const char* stored;  // as the outside reader sees it afterwards
    bool left;
  } cases[] = {
      {MessageAnswer::Cancel, "CNC lathe bay 3", "('',)", false},
      {MessageAnswer::No, "CNC lathe bay 4", "('',)", true},
      {MessageAnswer::Yes, "CNC lathe bay 3", "('CNC lathe bay 3',)", true},
  };
  // The order of the cases matters: only the last one stores anything, so the first two both start
  // from the seeded notes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    nav->ClickItem(1, 0);
    Child<QComboBox>(form.get(), "VpResourceCombo2")->setCurrentIndex(1);
    notes->setPlainText(c.typed);
    // Picks the page that is already on show. A question here would find no answer queued for it,
    // and the text must survive the click.
    nav->ClickItem(1, 0);  // the page again: nothing asked, nothing dropped
    EXPECT_EQ(notes->toPlainText(), c.typed);
    // Forgets the calls of earlier rounds, so exactly one call afterwards means this click asked
    // exactly one question.
    prompter_.ClearCalls();
    prompter_.QueueMessage(c.answer);
    nav->ClickItem(0, 0);
    ASSERT_EQ(prompter_.Calls().size(), 1u);
    EXPECT_EQ(prompter_.Calls()[0].text,
              "The description or notes of resource 2 were changed but not applied.\r\n"
              "Apply the changes now?");
    EXPECT_EQ(prompter_.Calls()[0].buttons, shell::MessageButtons::YesNoCancel);
    EXPECT_EQ(prompter_.Calls()[0].caption, "QUILLBEX 2009 PIM");
    EXPECT_EQ(page->isVisible(), !c.left);
    EXPECT_EQ(form->HeaderTitle(), c.left ? "Calendar" : "Resource Maintenance");
    EXPECT_EQ(storedNotes(), c.stored);
    if (!c.left) {
      EXPECT_EQ(notes->toPlainText(), c.typed);
      EXPECT_TRUE(apply->isEnabled());
      // After Cancel the text is still pending, so it is dropped with No to leave the page;
      // otherwise the return to it below would not start clean.
      prompter_.QueueMessage(MessageAnswer::No);
      nav->ClickItem(0, 0);
    }
    // Back on the page: what is stored, and nothing pending.
    nav->ClickItem(1, 0);
    // After Yes the typed notes come back because they were stored. After the other answers the
    // page shows what the database held before.
    EXPECT_EQ(notes->toPlainText(), c.answer == MessageAnswer::Yes ? c.typed : "");
    EXPECT_FALSE(apply->isEnabled());
  }

  // A Yes that stores nothing (another planner changed the resource since it
  // was read) is told, and the page stays with the typed text.
  notes->setPlainText("CNC lathe bay 5");
  // The other planner corrects the name "Lathe1" to "Lathe 1". The record given as the old one
  // must carry the notes the Yes case stored, or this update would not match the row.
  SqliteStore(File()).UpdateResource({2, "Lathe1", "CNC lathe bay 3"},
                                     {2, "Lathe 1", "CNC lathe bay 3"});
  prompter_.ClearCalls();
  prompter_.QueueMessage(MessageAnswer::Yes);
  nav->ClickItem(0, 0);
  // The question and the refusal. The page may be left only when the Yes really stored the text.
  EXPECT_EQ(Messages().size(), 2);
  EXPECT_TRUE(page->isVisible());
  EXPECT_EQ(notes->toPlainText(), "CNC lathe bay 5");
  EXPECT_TRUE(apply->isEnabled());
  EXPECT_EQ(storedNotes(), "('CNC lathe bay 3',)");
}

// Typed notes are offered like a typed description when the page's own
// drop-down picks another resource and when the planner closes.
TEST_F(MainWindowTest, TypedNotesAreOfferedOnAnotherResourceAndOnClosing) {
  Seed({"Mill 3", "Lathe1"});
  auto form = Open();
  form->ShowPanel(10);
  auto* notes = Child<QPlainTextEdit>(form.get(), "MemoResNotes");
  auto* combo = Child<QComboBox>(form.get(), "VpResourceCombo2");
  // Nothing has been typed yet, so this first move to resource 2 asks nothing; the count of one
  // message below relies on that.
  combo->setCurrentIndex(1);
  notes->setPlainText("CNC lathe bay 3");
  prompter_.QueueMessage(MessageAnswer::Yes);
  combo->setCurrentIndex(0);
  EXPECT_EQ(Messages().size(), 1);
  // Notes typed on resource 2 belong in row 2, and resource 1, picked while they were pending,
  // stays unchanged.
  EXPECT_EQ(Query("SELECT ResourceID, Notes FROM Resources ORDER BY 1"),
            "(1, '')\n(2, 'CNC lathe bay 3')");
  EXPECT_EQ(notes->toPlainText(), "");
  notes->setPlainText("VF-2");
  prompter_.QueueMessage(MessageAnswer::Yes);
  EXPECT_TRUE(form->close());
  // The window is closed by now, so the notes can only come from the file, written while it
  // closed.
  EXPECT_EQ(Query("SELECT Notes FROM Resources WHERE ResourceID = 1"), "('VF-2',)");
}

TEST_F(MainWindowTest, TheResourceWithTheLowestNumberIsCurrentAtStart) {
  {
    SqliteStore store(File());
    // Number 5 is added before number 3, so a window that simply took the first one stored would
    // show "Five".
    store.AddResource({5, "Five", ""});
    store.AddResource({3, "Three", ""});
  }
  auto form = Open();
  EXPECT_EQ(form->Link().ResourceId(), 3);
  EXPECT_EQ(Child<QComboBox>(form.get(), "VpResourceCombo1")->currentText(), "Three");
}

TEST_F(MainWindowTest, DayViewAddsEditsAndDeletesEventsAndRefusesAnEndBeforeTheStart) {
  Seed({"Mill 3"});
  auto form = Open();
  auto* day = Child<calendar::DayView>(form.get(), "VpDayView1");
  // A fixed size keeps the places of the slots and events independent of the window's layout.
  day->resize(389, 500);
  form->Link().SetDate(QDate(2026, 5, 4));
  EXPECT_EQ(day->DayHeading(0), "Monday, May 04");

  // A double click on the empty 9:30 slot opens the dialog for that slot.
  QString shownStart;
  WhenModal([&](QWidget* dialog) {
    // Runs while the double click below is being handled. The times are noted here because the
    // dialog is gone once the click returns.
    shownStart = Child<QLineEdit>(dialog, "EditStartDate")->text() + " " +
                 Child<QLineEdit>(dialog, "EditStartTime")->text();
    Child<QLineEdit>(dialog, "EditDescription")->setText("Spindle service");
    Child<QComboBox>(dialog, "ComboCategory")->setCurrentIndex(9);
    Child<QAbstractButton>(dialog, "BtnOK")->click();
  });
  day->ScrollToHour(9);
  QTest::mouseDClick(day->viewport(), Qt::LeftButton, {}, day->SlotPoint(0, 9, 30));
  EXPECT_EQ(shownStart, "5/4/2026 9:30 AM");
  ASSERT_EQ(day->Events().size(), 1u);
  // A copy, not a reference: it is compared with the event, and edited from, after the view has
  // changed its list.
  const calendar::Event stored = day->Events()[0];
  EXPECT_EQ(stored.start, (DateTime{{2026, 5, 4}, 9, 30, 0}));
  // A new event takes the half hour of the slot clicked, here 9:30 to 10:00.
  EXPECT_EQ(stored.end, (DateTime{{2026, 5, 4}, 10, 0, 0}));
  EXPECT_EQ(stored.category, 9);

  // Refused: an end before the start, an unreadable date; nothing changes.
  FillAndAccept({{"EditEndTime", "9:00 AM"}});
  QTest::mouseDClick(day->viewport(), Qt::LeftButton, {}, day->EventRect(stored.id).center());
  FillAndAccept({{"EditStartDate", "5/44/2026"}});
  day->EditEvent(stored);
  EXPECT_EQ(Messages(), QStringList({"The end of the event is before its start.",
                                     "\"5/44/2026\" is not a valid start date. Type it as "
                                     "month/day/year, for example 3/25/2026."}));
  // The start is still 9:30 and the end still 10:00, so neither 9:00 AM as the end nor the 44th of
  // May was partly taken over.
  EXPECT_EQ(day->Events()[0], stored);

  // A double click on the event edits it.
  FillAndAccept({{"EditDescription", "Spindle and coolant"}, {"EditEndTime", "11:15 am"}});
  // The place is looked up by id, which stays the same when an event is edited, so the older copy
  // still leads to it.
  QTest::mouseDClick(day->viewport(), Qt::LeftButton, {}, day->EventRect(stored.id).center());
  ASSERT_EQ(day->Events().size(), 1u);
  EXPECT_EQ(day->Events()[0].description, "Spindle and coolant");
  EXPECT_EQ(day->Events()[0].end, (DateTime{{2026, 5, 4}, 11, 15, 0}));

  // An all-day event keeps its days when edited again.
  WhenModal([](QWidget* dialog) {
    Child<QCheckBox>(dialog, "CheckAllDay")->setChecked(true);
    // Times mean nothing for an all-day event, so the start time is locked as soon as the box is
    // checked.
    EXPECT_FALSE(Child<QLineEdit>(dialog, "EditStartTime")->isEnabled());
    Child<QAbstractButton>(dialog, "BtnOK")->click();
  });
  day->EditEvent(day->Events()[0]);
  ASSERT_EQ(day->Events().size(), 1u);
  const calendar::Event allDay = day->Events()[0];
  EXPECT_EQ(allDay.start, (DateTime{{2026, 5, 4}, 0, 0, 0}));
  // An all-day event ends at midnight of the following day, so one whole day on 5/4 is stored as
  // 5/4 0:00 to 5/5 0:00.
  EXPECT_EQ(allDay.end, (DateTime{{2026, 5, 5}, 0, 0, 0}));
  // OK with nothing changed. The dialog must turn the stored midnight into the last day and back
  // again, or the event would change its length with each edit.
  FillAndAccept({});
  day->EditEvent(allDay);
  EXPECT_EQ(day->Events()[0], allDay);
  FillAndAccept({{"EditEndDate", "5/6/2026"}});
  day->EditEvent(allDay);
  // The date typed is the last day included: 5/6 is stored as midnight of 5/7, which covers the
  // 4th, 5th and 6th.
  EXPECT_EQ(day->Events()[0].end, (DateTime{{2026, 5, 7}, 0, 0, 0}));  // three whole days

  // Delete asks; No keeps it, Yes deletes it.
  QTest::mouseClick(day->viewport(), Qt::LeftButton, {}, day->EventRect(stored.id).center());
  prompter_.QueueMessage(MessageAnswer::No);
  // The key acts on the event selected by the click before it.
  QTest::keyClick(day, Qt::Key_Delete);
  EXPECT_EQ(day->Events().size(), 1u);
  prompter_.QueueMessage(MessageAnswer::Yes);
  QTest::keyClick(day, Qt::Key_Delete);
  EXPECT_TRUE(day->Events().empty());
}

TEST_F(MainWindowTest, TrackBarAndMonthViewDriveTheDayView) {
  Seed({"Mill 3"});
  {
    SqliteStore store(File());
    calendar::Event e;
    e.resourceId = 1;
    e.start = {{2026, 3, 10}, 8, 0, 0};
    e.end = {{2026, 3, 10}, 9, 0, 0};
    store.AddEvent(e);
  }
  auto form = Open();
  auto* day = Child<calendar::DayView>(form.get(), "VpDayView1");
  // Moving the slider to 7 makes the day view show seven days side by side.
  Child<QSlider>(form.get(), "TrackBar1")->setValue(7);
  EXPECT_EQ(day->NumDays(), 7);

  auto* month = Child<calendar::MonthView>(form.get(), "VpMonthView1");
  form->Link().SetDate(QDate(2026, 3, 2));
  EXPECT_EQ(month->Heading(), "March 2026");
  // 3/1/2026 falls on a Sunday, so the first cell is the first of the month itself and no days of
  // February come before it.
  EXPECT_EQ(month->FirstShownDay(), (Date{2026, 3, 1}));  // a Sunday
  EXPECT_TRUE(month->HasEvents({2026, 3, 10}));
  EXPECT_FALSE(month->HasEvents({2026, 3, 11}));
  // The current day is drawn red. 4/1 lies outside the month shown and is drawn grey.
  EXPECT_EQ(month->DayColour({2026, 3, 2}), QColor(Qt::red));
  EXPECT_EQ(month->DayColour({2026, 4, 1}), QColor(0xC0, 0xC0, 0xC0));

  QTest::mouseClick(month, Qt::LeftButton, {}, month->DayRect({2026, 3, 10}).center());
  EXPECT_EQ(form->Link().Date(), QDate(2026, 3, 10));
  // The day view follows the click in the month view, and its days now begin with the 10th, where
  // the one event is.
  EXPECT_EQ(day->Events().size(), 1u);
  struct Key {
    Qt::Key key;
    QDate expected;
  } keys[] = {{Qt::Key_Right, {2026, 3, 11}}, {Qt::Key_Down, {2026, 3, 18}},
              {Qt::Key_Left, {2026, 3, 17}},  {Qt::Key_Up, {2026, 3, 10}},
              {Qt::Key_PageDown, {2026, 4, 10}}, {Qt::Key_PageUp, {2026, 3, 10}}};
  // The steps build on each other from 3/10: a day on, a week on, a day back, a week back, a month
  // on and a month back, which ends on 3/10 again.
  for (const Key& k : keys) {
    QTest::keyClick(month, k.key);
    EXPECT_EQ(form->Link().Date(), k.expected);
  }
}

TEST_F(MainWindowTest, TaskListsAddCompleteAndDeleteAndTheTasksPageHidesCompleted) {
  Seed({"Mill 3"});
  auto form = Open();
  auto* editable = Child<calendar::TaskList>(form.get(), "VpTaskList2");
  auto* readOnly = Child<calendar::TaskList>(form.get(), "VpTaskList1");
  EXPECT_EQ(editable->ResourceCaption(), "Mill 3");

  FillAndAccept({{"EditDescription", "Order end mills"}, {"EditDueDate", "1/5/2020"}});
  QTest::keyClick(editable->Grid(), Qt::Key_Insert);
  FillAndAccept({{"EditDescription", "Bad"}, {"EditDueDate", "someday"}});
  // The dialog refuses "someday" and stays open; FillAndAccept then cancels it, so this key press
  // adds no task.
  QTest::keyClick(editable->Grid(), Qt::Key_Insert);
  FillAndAccept({{"EditDescription", "Clean coolant"}, {"EditDueDate", "12/31/2099"}});
  QTest::keyClick(editable->Grid(), Qt::Key_Insert);
  ASSERT_EQ(editable->Shown().size(), 2u);
  EXPECT_EQ(Messages().size(), 1);  // the unreadable due date
  EXPECT_EQ(editable->Grid()->item(0, 2)->text(), "1/5/2020");
  // Column 1 holds the description, column 2 the due date. The due date in 2020 has passed and the
  // task is open, so its text is red.
  EXPECT_EQ(editable->Grid()->item(0, 1)->foreground().color(), QColor(Qt::red));  // overdue

  // The check box completes the task in place, with today's date.
  editable->Grid()->item(0, 0)->setCheckState(Qt::Checked);
  // Gives the event loop 20 ms, so that anything the check box left queued is done before the file
  // is read.
  QTest::qWait(20);
  const auto tasks = SqliteStore(File()).Tasks(1);
  EXPECT_TRUE(tasks[0].complete);
  EXPECT_EQ(tasks[0].completedOn, calendar::FromQDate(QDate::currentDate()));
  // A completed task is grey even though its due date has passed: completion counts before being
  // overdue.
  EXPECT_EQ(editable->Grid()->item(0, 1)->foreground().color(), QColor(Qt::gray));
  EXPECT_EQ(editable->Shown().size(), 2u);
  // Both lists show the same resource, but only the read-only one leaves out the completed task.
  ASSERT_EQ(readOnly->Shown().size(), 1u);
  EXPECT_EQ(readOnly->Shown()[0].description, "Clean coolant");
  EXPECT_FALSE(readOnly->Grid()->item(0, 0)->flags() & Qt::ItemIsUserCheckable);

  // A double click edits; Delete asks.
  FillAndAccept({{"EditDescription", "Clean coolant tank"}});
  // Emits the grid's signal directly for row 1, so no point inside a cell has to be worked out.
  emit editable->Grid()->cellDoubleClicked(1, 1);
  EXPECT_EQ(editable->Shown()[1].description, "Clean coolant tank");
  // Delete removes the task of the current cell, so row 1 is made current first.
  editable->Grid()->setCurrentCell(1, 1);
  prompter_.QueueMessage(MessageAnswer::Yes);
  QTest::keyClick(editable->Grid(), Qt::Key_Delete);
  EXPECT_EQ(editable->Shown().size(), 1u);
}

TEST_F(MainWindowTest, ContactGridAddsEditsDeletesAndJumpsByLetter) {
  Seed({"Mill 3"});
  auto form = Open();
  form->ShowPanel(1);
  auto* grid = Child<calendar::ContactGrid>(form.get(), "VpContactGrid1");
  for (const char* last : {"Okafor", "Brown", "Zeller", "Dunn"}) {
    FillAndAccept({{"EditLastName", last}, {"EditCompany", "Acme"}});
    // A point five pixels in from the lower right corner, away from the cards, so the double click
    // means a new contact and not an edit.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {},
                       QPoint(grid->viewport()->width() - 5, grid->viewport()->height() - 5));
  }
  FillAndAccept({{"EditLastName", "Bad"}, {"EditBirthday", "2/30/1990"}});
  grid->AddContact();
  // The fifth contact has a birthday that does not exist and is refused. The other four come back
  // sorted by last name, although they were added out of order.
  ASSERT_EQ(grid->Contacts().size(), 4u);
  EXPECT_EQ(grid->Contacts()[0].lastName, "Brown");
  EXPECT_EQ(grid->CardRect(grid->Contacts()[0].id).width(), 145 - 8);

  auto* bar = Child<QWidget>(form.get(), "VpContactButtonBar1");
  EXPECT_EQ(bar->width(), 40);
  Child<QToolButton>(bar, "LetterC")->click();  // no C: the next one on
  // The names are Brown, Dunn, Okafor and Zeller. With no name under C the choice moves forward to
  // Dunn, not back to Brown.
  EXPECT_EQ(grid->SelectedContact(), grid->Contacts()[1].id);  // Dunn
  Child<QToolButton>(bar, "LetterZ")->click();
  EXPECT_EQ(grid->SelectedContact(), grid->Contacts()[3].id);

  // Kept as a copy because its id is still needed after the edit has changed the list.
  const auto zeller = grid->Contacts()[3];
  FillAndAccept({{"EditEmail", "z@example.com"}});
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->CardRect(zeller.id).center());
  EXPECT_EQ(grid->Contacts()[3].email, "z@example.com");
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CardRect(zeller.id).center());
  prompter_.QueueMessage(MessageAnswer::Yes);
  QTest::keyClick(grid, Qt::Key_Delete);
  EXPECT_EQ(grid->Contacts().size(), 3u);
}

TEST_F(MainWindowTest, AnUnusableDatabaseIsToldAndLeftAloneAndTheWindowOpensEmpty) {
  // The planner has not run yet, so the Data folder must be made before the file can be written
  // into it.
  std::filesystem::create_directories(File().parent_path());
  {
    std::ofstream out(File(), std::ios::binary);
    // 4096 equal bytes are no SQLite file, and they are easy to compare afterwards.
    out << std::string(4096, 'q');
  }
  auto form = Open();
  EXPECT_FALSE(form->StoreIsOpen());
  ASSERT_GE(Messages().size(), 1);
  EXPECT_TRUE(Messages()[0].contains(QString::fromStdString(File().string())));
  EXPECT_TRUE(Messages()[0].contains("not a planner database"));
  EXPECT_EQ(Child<QComboBox>(form.get(), "VpResourceCombo1")->count(), 0);
  // Should the edit dialog open after all, OK ends it instead of a hang.
  const auto waiting = WhenModal([](QWidget* dialog) {
    Child<QAbstractButton>(dialog, "BtnOK")->click();
  });
  form->ShowPanel(10);
  // The expected result is a message and no dialog; the handler above only keeps the test from
  // hanging if one opens after all.
  Child<QToolButton>(form.get(), "BtnAddRes")->click();
  *waiting = false;
  EXPECT_TRUE(Messages().back().contains("nothing can be stored"));
  std::ifstream in(File(), std::ios::binary);
  // Compares the whole content: a database that cannot be used must not be repaired, replaced or
  // even touched.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string(4096, 'q'));
}

TEST_F(MainWindowTest, AnAlarmIsShownOnceWithABeepWhenItsMomentComes) {
  Seed({"Mill 3"});
  {
    SqliteStore store(File());
    calendar::Event e;
    e.resourceId = 1;
    e.description = "Tool change";
    e.start = {{2026, 6, 1}, 10, 0, 0};
    e.end = {{2026, 6, 1}, 10, 30, 0};
    e.alarmSet = true;
    // 15 minutes before 10:00 puts the alarm at 9:45.
    e.alarmAdvanceMinutes = 15;
    store.AddEvent(e);
    // The same record is stored a second time with the alarm off, so the two events have the same
    // times and only alarmSet can keep the second one quiet.
    e.description = "No alarm";
    e.alarmSet = false;
    store.AddEvent(e);
  }
  auto form = Open();
  int beeps = 0;
  // Replaces the sound with a counter, so the test can tell one beep from several.
  form->Link().SetBeep([&] { ++beeps; });
  calendar::AlarmWatcher watcher(form->Link());
  watcher.SetWatchedFrom(QDateTime(QDate(2026, 6, 1), QTime(9, 0)));
  EXPECT_EQ(watcher.Check(QDateTime(QDate(2026, 6, 1), QTime(9, 44, 59))), 0);
  // 9:44:59 is one second early and gives nothing. The first check past 9:45 shows the alarm, and
  // the check at 9:46 must not show it again.
  EXPECT_EQ(watcher.Check(QDateTime(QDate(2026, 6, 1), QTime(9, 45, 10))), 1);
  EXPECT_EQ(watcher.Check(QDateTime(QDate(2026, 6, 1), QTime(9, 46))), 0);
  EXPECT_EQ(beeps, 1);
  EXPECT_TRUE(Messages().back().startsWith("Reminder for Mill 3: Tool change\r\n"));
  // Started after the moment: not shown.
  calendar::AlarmWatcher late(form->Link());
  late.SetWatchedFrom(QDateTime(QDate(2026, 6, 1), QTime(9, 50)));
  // This watcher started at 9:50, after the 9:45 moment, so it leaves the alarm alone.
  EXPECT_EQ(late.Check(QDateTime(QDate(2026, 6, 1), QTime(10, 5))), 0);
}

// An event stored after its alarm moment but before its start is reminded of
// at the next check; one stored so before the watcher first looked, or one
// already begun, is not.
TEST_F(MainWindowTest, AnEventStoredAfterItsAlarmMomentRemindsAtOnce) {
  Seed({"Mill 3"});
  // hour is the start on 6/1/2026 and advance the minutes of warning, so hour 11 with advance 180
  // puts the alarm at 8:00. Each call opens the file afresh, as another planner would.
  auto store = [this](const char* text, int hour, int advance) {
    calendar::Event e;
    e.resourceId = 1;
    e.description = text;
    e.start = {{2026, 6, 1}, hour, 0, 0};
    e.end = {{2026, 6, 1}, hour, 30, 0};
    e.alarmSet = true;
    e.alarmAdvanceMinutes = advance;
    SqliteStore(File()).AddEvent(e);
  };
  auto at = [](int hour, int minute, int second) {
    return QDateTime(QDate(2026, 6, 1), QTime(hour, minute, second));
  };
  store("Stored before the planner", 10, 90);  // its moment, 8:30, passed before
  auto form = Open();
  int beeps = 0;
  form->Link().SetBeep([&] { ++beeps; });
  calendar::AlarmWatcher watcher(form->Link());
  watcher.SetWatchedFrom(at(9, 0, 0));
  // This first check also settles which passed alarms were there from the start. The 10:00 event
  // with its 8:30 moment is among them and stays quiet from now on.
  EXPECT_EQ(watcher.Check(at(9, 0, 15)), 0);
  store("Spindle warm-up", 11, 180);  // its moment, 8:00, passed when it was stored
  // Starts at 9:00, so by the next check at 9:00:30 it has begun and a reminder would come too
  // late.
  store("Already begun", 9, 30);
  // Only "Spindle warm-up" counts: it was stored after the first check, its moment has passed, and
  // its start at 11:00 is still ahead.
  ASSERT_EQ(watcher.Check(at(9, 0, 30)), 1);
  EXPECT_EQ(beeps, 1);
  EXPECT_TRUE(Messages().back().startsWith("Reminder for Mill 3: Spindle warm-up\r\n"))
      << Messages().back().toStdString();
  // The late reminder is given once, like an ordinary one.
  EXPECT_EQ(watcher.Check(at(9, 0, 45)), 0);
  EXPECT_EQ(beeps, 1);
}

TEST(PlannerProgramTest, TheMainProgramsLookupFindsThePlannerInTheProgramFolder) {
  const auto found =
      shell::FindCompanionIn(shell::PlannerProgram(), std::filesystem::path(QBX_BIN_DIR));
  // Ends the test when nothing was found, because the next line reads through the optional.
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->filename(), "qb2009pim");
}

}  // namespace
}  // namespace qbx::planner
