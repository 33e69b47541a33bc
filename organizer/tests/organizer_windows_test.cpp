// The organizer's windows offscreen: address book, to-do list, backup.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "shell/ui/tests/window_test_support.h"
#include "organizer/tests/csv_expectation.h"
#include "shell/core/command_registry.h"
#include "shell/core/help_service.h"
#include "shell/core/program_state.h"
#include "platform/dbf/dbf_schema.h"
#include "platform/dbf/dbf_table.h"
#include "platform/dbf/record_set.h"
#include "platform/dbf/ui/data_control.h"
#include "platform/dbf/ui/table_text.h"
#include "platform/files/atomic_file.h"
#include "platform/format/dates.h"
#include "organizer/core/organizer_backup.h"
#include "organizer/core/organizer_tables.h"
#include "organizer/core/organizer_values.h"
#include "organizer/ui/address_book_openers.h"
#include "organizer/ui/appointment_book.h"
#include "organizer/ui/print_appt_dialog.h"
#include "organizer/ui/backup_dialog.h"
#include "organizer/ui/address_book.h"
#include "organizer/ui/todo_list.h"
#include "shell/ui/data_messages_route.h"
#include "shell/ui/main_frame.h"
#include "shell/ui/printer_service.h"
#include "shell/ui/prompter.h"
#include "shell/ui/results_form.h"
#include "platform/testing/temp_folder.h"

namespace qbx::organizer {
namespace {

namespace fs = std::filesystem;
using shell::MessageAnswer;
using shell::ScriptedPrompter;
using shell::testing::Child;
using shell::testing::WhenModal;

// The views that the independent reader dbfread rebuilds from a table.
QByteArray RunCheck(const QStringList& args);

// Gives each test a temporary program folder with empty organizer tables, scripted answers in
// place of message boxes, a help service that records the topics asked for, and a fixed clock.
// Tests check a window from three sides: its boxes, the messages it raised, and the tables read
// again from disk.
class OrganizerWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    shell::ResetProgramState();
    // The old value is copied into a string, because the pointer from getenv need not stay valid
    // once setenv changes the variable.
    saved_ = std::getenv("QBX_PROGRAM_DIR") ? std::getenv("QBX_PROGRAM_DIR") : "";
    ::setenv("QBX_PROGRAM_DIR", folder_.c_str(), 1);
    for (const auto& s : OrganizerTableSchemas()) dbf::CreateEmptyTable(folder_, s);
    shell::SetPrompter(&prompter_);
    // Messages raised by the data layer also go to the prompter, so Messages() holds them together
    // with the windows' own.
    shell::RouteDataMessagesToPrompter();
    shell::SetHelpService(&help_);
    // The fixed date shows up in the printed headers as 01-Mar-18.
    format::SetClockForTests(format::DateTime{2018, 3, 1, 9, 0, 0});
  }
  void TearDown() override {
    // ShowWindow and the menu openers create windows that no test variable owns, so those still
    // alive are destroyed here before the next test looks for an existing one.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<AddressBook*>(w) || qobject_cast<TodoList*>(w)) {
        // With the attribute off, the delete below is the only thing that destroys the window.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        delete w;
      }
    shell::ClearExitHooks();
    // The prompter and the help service are members of this object, so the global pointers to them
    // must be cleared before it goes away.
    shell::SetPrompter(nullptr);
    shell::SetHelpService(nullptr);
    format::SetClockForTests(std::nullopt);
    ::setenv("QBX_PROGRAM_DIR", saved_.c_str(), 1);
  }
  // The texts of all message boxes so far, oldest first; back() is the latest. Print dialogs and
  // other prompts are not among them.
  std::vector<QString> Messages() const {
    std::vector<QString> texts;
    for (const auto& c : prompter_.CallsOf(ScriptedPrompter::Kind::Message)) texts.push_back(c.text);
    return texts;
  }
  // Writes straight to the table, past any window. A window already open shows the new people only
  // after it is told that the tables were replaced.
  void AddPeople(const std::vector<std::pair<std::string, std::string>>& people) {
    auto t = dbf::Table::Open(folder_, kPhoneTable);
    const size_t id = *t->FieldIndex("ID"), last = *t->FieldIndex("LastName"),
                 first = *t->FieldIndex("FirstName");
    // Ids start at 1 on every call, so they are unique only when the table was empty before. Names
    // are given as Windows-1252 bytes.
    double n = 1;
    for (const auto& [l, f] : people) t->Append({{id, n++}, {last, l}, {first, f}});
    t->Commit();
  }
  // Live rows of a table: field values as display text, in record order.
  std::vector<std::vector<std::string>> Rows(const char* table, std::vector<const char*> fields) {
    // The table is opened afresh on each call, so the rows are what was really written and not
    // what a window still holds. Each field name must exist in the table.
    auto t = dbf::Table::Open(folder_, table);
    std::vector<std::vector<std::string>> rows;
    for (size_t r = 0; r < t->RecordCount(); ++r) {
      if (t->IsDeleted(r)) continue;
      std::vector<std::string> row;
      for (const char* f : fields) row.push_back(dbf::DisplayText(t->Get(r, *t->FieldIndex(f))));
      rows.push_back(row);
    }
    return rows;
  }
  // Puts the indent in front of each text: "1B" is a heading, "2Baker, Bo" an entry. Entries under
  // collapsed headings are listed too.
  QStringList OutlineTexts(AddressBook& form) {
    QStringList texts;
    for (int i = 0; i < form.Outline().ListCount(); ++i)
      texts << QString::number(form.Outline().Indent(i)) + form.Outline().List(i);
    return texts;
  }

  // Must stay declared before folder_, which takes its path from it when the object is built.
  qbx::tests::TempFolder temp_{"qbx-org"};
  fs::path folder_ = temp_.Path();
  std::string saved_;
  ScriptedPrompter prompter_;
  shell::RecordingHelpService help_;
};

// ---- Address book ----

TEST_F(OrganizerWindows, AddressBookControlsAndEmptyTable) {
  AddressBook form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Address Book"));
  for (const char* name : {"tLName", "tFName", "tNotes", "tAddress_0", "tAddress_1", "tPhone_0",
                           "tPhone_1", "tFax_1", "tPost_0", "tRegion_1", "tCountry_0", "tCity_1"})
    EXPECT_NE(form.findChild<QWidget*>(name), nullptr) << name;
  EXPECT_EQ(Child<QPushButton>(&form, "cNew")->text(), QStringLiteral("&New"));
  EXPECT_EQ(Child<QLabel>(&form, "Label2")->text(), QStringLiteral("Home"));
  ASSERT_EQ(form.Outline().ListCount(), 27);  // A to Z and #
  EXPECT_EQ(form.Data()->Caption(), QStringLiteral("No records found!"));
  // With no record there is nothing to update, so the button starts disabled.
  EXPECT_FALSE(Child<QPushButton>(&form, "cUpdate")->isEnabled());
  Child<QPushButton>(&form, "SSCommand1")->click();
  EXPECT_EQ(help_.topics, std::vector<int>{44});
}

TEST_F(OrganizerWindows, OutlineListsEveryNameUnderItsLetter) {
  // The names cover a digit first, a lower-case initial, an apostrophe and accented letters, each
  // a different way to land under the wrong heading.
  AddPeople({{"Baker", "Bo"}, {"1st Choice", "Tools"}, {"adams", "ann"}, {"O'Brien", "Pat"},
             {"\xD6zt\xFCrk", "Ay"}, {"\xC4rmel", "Jo"}, {"\xDC" "belh\xF6r", "Udo"},
             {"Uhl", "Ina"}});
  AddressBook form;
  QStringList texts = OutlineTexts(form);
  EXPECT_EQ(texts.mid(0, 6),
            (QStringList{"1A", "2adams, ann", QString::fromUtf8("2\u00c4rmel, Jo"), "1B",
                         "2Baker, Bo", "1C"}));
  // The accented name comes before Uhl because it is compared as Ubelhor.
  EXPECT_EQ(texts.mid(texts.indexOf("1U"), 3),
            (QStringList{"1U", QString::fromUtf8("2\u00dcbelh\u00f6r, Udo"), "2Uhl, Ina"}));
  EXPECT_EQ(texts.mid(texts.size() - 2), (QStringList{"1#", "21st Choice, Tools"}));
  EXPECT_EQ(texts.size(), 27 + 8);
  // Collapsed headings: the current record's heading is selected.
  EXPECT_FALSE(form.Outline().Expand(0));
  // A click on any entry finds its record; the reposition selects that entry
  // or, under a collapsed heading, the heading.
  for (const char* last : {"O'Brien", "1st Choice", "\xD6zt\xFCrk", "\xDC" "belh\xF6r"}) {
    // The table bytes have to become Unicode before they can be compared with the outline's texts.
    const QString name = dbf::ui::FromTableBytes(last);
    int index = -1;
    // The leading 2 restricts the search to entries, and the comma makes the whole last name
    // match, not just its beginning.
    for (int i = 0; i < texts.size(); ++i)
      if (texts[i].startsWith("2" + name + ",")) index = i;
    ASSERT_GE(index, 0) << last;
    // Choosing the index and calling the click handler stands in for a mouse click, so the test
    // does not depend on where the row is drawn.
    form.Outline().SetListIndex(index);
    form.OnOutlineClicked();
    EXPECT_EQ(Child<QLineEdit>(&form, "tLName")->text(), name);
    EXPECT_TRUE(form.Data()->Caption().startsWith(name + ", ")) << last;
    QString heading;
    // Walking back from the entry, the first line with indent 1 is the heading it belongs to.
    for (int i = index; i >= 0 && heading.isEmpty(); --i)
      if (texts[i].startsWith("1")) heading = texts[i].mid(1);
    const QString selected = form.Outline().List(form.Outline().ListIndex());
    EXPECT_TRUE(selected == texts[index].mid(1) || selected == heading) << selected.toStdString();
  }
  // dbfread's rows folded and grouped the same way.
  const QByteArray expected =
      RunCheck({"outline", QString::fromStdString((folder_ / kPhoneTable).string())});
  // Every line is compared, headings without entries included, so a missing or misplaced one shows
  // up as well.
  QStringList lines;
  for (int i = 0; i < form.Outline().ListCount(); ++i)
    lines << QString::number(form.Outline().Indent(i)) + "|" + form.Outline().List(i);
  EXPECT_EQ(QString::fromUtf8(expected).toStdString(), (lines.join("\n") + "\n").toStdString());
}

TEST_F(OrganizerWindows, NewUpdateYesAndNoAndDelete) {
  AddPeople({{"Baker", "Bo"}});
  AddressBook form;
  auto* last = Child<QLineEdit>(&form, "tLName");
  auto* first = Child<QLineEdit>(&form, "tFName");
  // New with empty names: refused.
  Child<QPushButton>(&form, "cNew")->click();
  // The caption tells that a record is being made, and New stays disabled until that record is
  // written or dropped.
  EXPECT_EQ(form.Data()->Caption(), QStringLiteral("New Record"));
  EXPECT_FALSE(Child<QPushButton>(&form, "cNew")->isEnabled());
  Child<QPushButton>(&form, "cUpdate")->click();
  EXPECT_EQ(Messages().back(), QStringLiteral("First and last name must have a value"));
  QTest::keyClicks(last, "Adams");
  QTest::keyClicks(first, "Ann");
  Child<QPlainTextEdit>(&form, "tAddress_0")->setFocus();
  QTest::keyClicks(Child<QPlainTextEdit>(&form, "tAddress_0"), "1 Main");
  // The answer must be queued before the click, because the question is asked and answered while
  // the click is still being handled.
  prompter_.QueueMessage(MessageAnswer::Yes);  // Commit Changes?
  Child<QPushButton>(&form, "cUpdate")->click();
  EXPECT_EQ(Messages().back(), QStringLiteral("Commit Changes?"));
  EXPECT_EQ(last->text(), QStringLiteral("Adams"));
  EXPECT_TRUE(Child<QPushButton>(&form, "cNew")->isEnabled());
  // The new record gets id 2, the largest plus one, and stands behind the first one in the table.
  EXPECT_EQ(Rows(kPhoneTable, {"ID", "LastName", "FirstName", "WorkAddr"}),
            (std::vector<std::vector<std::string>>{{"1", "Baker", "Bo", ""}, {"2", "Adams", "Ann", "1 Main"}}));
  EXPECT_TRUE(OutlineTexts(form).contains("2Adams, Ann"));
  // The rebuilt outline is collapsed; the heading of the current record is selected.
  EXPECT_EQ(form.Outline().List(form.Outline().ListIndex()), QStringLiteral("A"));
  EXPECT_FALSE(form.Outline().Expand(0));

  // New answered No: dropped, Adams current again.
  Child<QPushButton>(&form, "cNew")->click();
  // Starting a new record writes nothing: the table still has two rows until the question is
  // answered with Yes.
  EXPECT_EQ(Rows(kPhoneTable, {"ID"}).size(), 2u);
  QTest::keyClicks(last, "Cole");
  QTest::keyClicks(first, "Cy");
  prompter_.QueueMessage(MessageAnswer::No);
  Child<QPushButton>(&form, "cUpdate")->click();
  EXPECT_EQ(last->text(), QStringLiteral("Adams"));
  EXPECT_EQ(Rows(kPhoneTable, {"LastName"}).size(), 2u);

  // Editing an existing record, answered No: the boxes come back.
  QTest::keyClicks(first, "x");
  // Typing alone starts the edit, which turns Update on and Delete off.
  EXPECT_TRUE(Child<QPushButton>(&form, "cUpdate")->isEnabled());
  EXPECT_FALSE(Child<QPushButton>(&form, "cDelete")->isEnabled());
  prompter_.QueueMessage(MessageAnswer::No);
  Child<QPushButton>(&form, "cUpdate")->click();
  EXPECT_EQ(first->text(), QStringLiteral("Ann"));

  // Delete asks nothing; the entry leaves the outline.
  const size_t asked = Messages().size();
  Child<QPushButton>(&form, "cDelete")->click();
  // The message count is compared because a question asked here would otherwise pass unnoticed.
  EXPECT_EQ(Messages().size(), asked);
  EXPECT_FALSE(OutlineTexts(form).contains("2Adams, Ann"));
  EXPECT_EQ(Rows(kPhoneTable, {"LastName"}), (std::vector<std::vector<std::string>>{{"Baker"}}));
  // After the deletion the remaining record becomes the current one.
  EXPECT_EQ(last->text(), QStringLiteral("Baker"));
  // A new record after the deletion takes a fresh id.
  Child<QPushButton>(&form, "cNew")->click();
  QTest::keyClicks(last, "Dunn");
  QTest::keyClicks(first, "Di");
  prompter_.QueueMessage(MessageAnswer::Yes);
  Child<QPushButton>(&form, "cUpdate")->click();
  // Id 2 belonged to the deleted record and is not given out again, so the new record takes 3.
  EXPECT_EQ(Rows(kPhoneTable, {"ID", "LastName"}),
            (std::vector<std::vector<std::string>>{{"1", "Baker"}, {"3", "Dunn"}}));
}

// "Commit Changes?" declined on a new record in an empty book, through the
// real box: its No button, its close box and Esc all drop the record. Nothing
// of it may stay on screen as if it were still being made.
TEST_F(OrganizerWindows, NewRecordDeclinedInAnEmptyBookLeavesNothingBehind) {
  // Each entry ends the message box by another route; all three have to count as No.
  const struct {
    const char* way;
    std::function<void(QMessageBox*)> answer;
  } ways[] = {
      {"No button", [](QMessageBox* box) { box->button(QMessageBox::No)->click(); }},
      {"close box", [](QMessageBox* box) { box->close(); }},
      {"Esc", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    AddressBook form;
    // The real prompter replaces the scripted one until the end of the loop body. It is declared
    // before the override, so it is destroyed after it and is never used once gone.
    shell::QtPrompter real;
    shell::PrompterOverride asking(real);
    auto* last = Child<QLineEdit>(&form, "tLName");
    auto* first = Child<QLineEdit>(&form, "tFName");
    Child<QPushButton>(&form, "cNew")->click();
    QTest::keyClicks(last, "Keller");
    QTest::keyClicks(first, "Anna");
    QString asked;
    // The handler has to be set up before the click, since the click returns only after the
    // message box has closed.
    WhenModal([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_NE(box, nullptr);
      asked = box->text();
      w.answer(box);
    });
    Child<QPushButton>(&form, "cUpdate")->click();
    EXPECT_EQ(asked, QStringLiteral("Commit Changes?"));
    EXPECT_EQ(last->text(), QString());
    EXPECT_EQ(first->text(), QString());
    EXPECT_EQ(form.Data()->Caption(), QStringLiteral("No records found!"));
    // Edit mode 0 means that no edit is open; a new record being made has mode 2, as the test with
    // failing writes shows.
    EXPECT_EQ(form.Data()->EditMode(), 0);
    EXPECT_FALSE(Child<QPushButton>(&form, "cUpdate")->isEnabled());
    EXPECT_TRUE(Child<QPushButton>(&form, "cNew")->isEnabled());
    EXPECT_TRUE(Rows(kPhoneTable, {"LastName"}).empty());
    // The book goes on as before: the next new person is written.
    Child<QPushButton>(&form, "cNew")->click();
    QTest::keyClicks(last, "Lund");
    QTest::keyClicks(first, "Lea");
    WhenModal([](QWidget* modal) {
      qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Yes)->click();
    });
    Child<QPushButton>(&form, "cUpdate")->click();
    EXPECT_EQ(Rows(kPhoneTable, {"LastName", "FirstName"}),
              (std::vector<std::vector<std::string>>{{"Lund", "Lea"}}));
    EXPECT_EQ(form.Data()->Caption(), QStringLiteral("Lund, Lea"));
    // Emptied again for the next way.
    form.DeleteRecord();
  }
}

TEST_F(OrganizerWindows, MissingPhoneTableLeavesTheWindowUnavailable) {
  // The table goes before the window is built, because the window looks for it when it opens.
  fs::remove(folder_ / kPhoneTable);
  AddressBook form;
  // Exactly one message is expected, so the window reports the missing table once and not for each
  // control.
  EXPECT_EQ(Messages(),
            std::vector<QString>{"File \"PHONE.DBF\" cannot be found, Please re-install QUILLBEX"});
  for (const char* name : {"cNew", "cUpdate", "cDelete", "Bprint"})
    EXPECT_FALSE(Child<QPushButton>(&form, name)->isEnabled()) << name;
  EXPECT_EQ(form.Outline().ListCount(), 0);
  QTest::keyClicks(Child<QLineEdit>(&form, "tLName"), "x");
  // The methods are called directly because the buttons are disabled; without a table they have to
  // do nothing.
  form.UpdateRecord();
  form.DeleteRecord();
  EXPECT_FALSE(Child<QPushButton>(&form, "cUpdate")->isEnabled());
  // Closing is allowed, since without a table there can be no change to ask about.
  EXPECT_TRUE(form.CloseStep());
}

TEST_F(OrganizerWindows, CardShowsTheBoxesWithoutCountries) {
  AddPeople({{"Baker", "Bo"}});
  AddressBook form;
  // Neither value is written to the table, so a card that shows the phone number was built from
  // the boxes.
  QTest::keyClicks(Child<QLineEdit>(&form, "tCountry_0"), "Atlantis");
  QTest::keyClicks(Child<QLineEdit>(&form, "tPhone_1"), "555");
  QString shown;
  // The results window is modal and gone once PrintCard returns, so its text is taken while it is
  // open.
  WhenModal([&](QWidget* w) {
    shown = qobject_cast<shell::ResultsForm*>(w)->Text();
    w->close();
  });
  form.PrintCard();
  EXPECT_TRUE(shown.startsWith("Bo Baker\n\nWork:\n")) << shown.toStdString();
  // City, region and postcode are empty, and the line keeps the two spaces that stand between
  // them.
  EXPECT_TRUE(shown.contains("Home:\n\n  \nPhone : 555\n")) << shown.toStdString();
  EXPECT_FALSE(shown.contains("Atlantis"));
}

TEST_F(OrganizerWindows, ClosingWithChangesAsks) {
  AddPeople({{"Baker", "Bo"}});
  AddressBook form;
  // The letter is added behind "Bo", which makes the "Bob" expected in the table.
  QTest::keyClicks(Child<QLineEdit>(&form, "tFName"), "b");
  prompter_.QueueMessage(MessageAnswer::Yes);
  EXPECT_TRUE(form.CloseStep());
  EXPECT_EQ(Messages().back(), QStringLiteral("Commit Changes before Closing?"));
  EXPECT_EQ(Rows(kPhoneTable, {"FirstName"}), (std::vector<std::vector<std::string>>{{"Bob"}}));
}

TEST_F(OrganizerWindows, TablesReplacedRebuildsOutlineAndGrid) {
  // Both windows open on empty tables and the rows are written behind their backs, so whatever
  // they show later came from the notice.
  AddressBook phone;
  TodoList todo;
  AddPeople({{"Kent", "Clark"}});
  {
    auto t = dbf::Table::Open(folder_, kTodoTable);
    // By position, field 0 is the due date, 1 the priority and 3 the description.
    t->Append({{0, dbf::Day{43100}}, {1, 1.0}, {3, std::string("restored item")}});
    t->Commit();
  }
  shell::NotifyTablesReplaced();
  EXPECT_TRUE(OutlineTexts(phone).contains("2Kent, Clark"));
  EXPECT_EQ(Child<QLineEdit>(&phone, "tLName")->text(), QStringLiteral("Kent"));
  EXPECT_EQ(todo.Grid()->item(0, 3)->text(), QStringLiteral("restored item"));
}

// ---- To-do list ----

void FillEdtodo(QWidget* w, const QString& desc, const QString& priority, const QString& date) {
  // Fills the open item dialog and presses Ok. It has to run from a WhenModal handler, since the
  // caller that opens the dialog is blocked until it closes.
  auto* d = w->findChild<QLineEdit*>("Desc");
  d->setText(desc);
  w->findChild<QLineEdit*>("Priority")->setText(priority);
  auto* due = w->findChild<QLineEdit*>("Duedate");
  due->setText(date);
  QTest::mouseClick(w->findChild<QPushButton*>("Bok"), Qt::LeftButton);
}

TEST_F(OrganizerWindows, TodoAddEditDeleteInDueDateOrder) {
  TodoList form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("To-Do List"));
  // The grid has its 2000 rows from the start, used or not, so its row count says nothing about
  // the number of items.
  EXPECT_EQ(form.Grid()->rowCount(), 2000);
  // The items are added out of order. The grid sorts by due date and then by priority, so the two
  // of 5 March end up with priority 1 before priority 2, and 2.7 has become 2.
  WhenModal([&](QWidget* w) { FillEdtodo(w, "Second", "2.7", "03-05-18"); });
  form.AddTodoItem();
  WhenModal([&](QWidget* w) { FillEdtodo(w, "First", "5", "03-02-18"); });
  form.AddTodoItem();
  WhenModal([&](QWidget* w) { FillEdtodo(w, "Same day lower", "1", "03-05-18"); });
  form.AddTodoItem();
  auto cell = [&](int r, int c) { return form.Grid()->item(r, c)->text(); };
  EXPECT_EQ(cell(0, 3), QStringLiteral("First"));
  EXPECT_EQ(cell(1, 3), QStringLiteral("Same day lower"));
  EXPECT_EQ(cell(2, 3), QStringLiteral("Second"));
  EXPECT_EQ(cell(2, 1), QStringLiteral("2"));
  EXPECT_EQ(cell(2, 2), QStringLiteral("03-05-18"));
  // The current row is the last used one, although the item just added was sorted into row 1.
  EXPECT_EQ(form.Grid()->currentRow(), 2);

  // Edit row 0: completed.
  form.Grid()->setCurrentCell(0, 3);
  // The dialog must open with the selected row's item, which shows that the row was mapped to the
  // right record.
  WhenModal([&](QWidget* w) {
    EXPECT_EQ(w->findChild<QLineEdit*>("Desc")->text(), QStringLiteral("First"));
    w->findChild<QCheckBox*>("Bdone")->setChecked(true);
    QTest::mouseClick(w->findChild<QPushButton*>("Bok"), Qt::LeftButton);
  });
  form.EditTodoItem();
  EXPECT_EQ(cell(0, 0), QStringLiteral("X"));

  // Close box of the dialog counts as Cancel.
  WhenModal([&](QWidget* w) {
    w->findChild<QLineEdit*>("Desc")->setText("abandoned");
    w->close();
  });
  form.EditTodoItem();
  EXPECT_EQ(cell(0, 3), QStringLiteral("First"));

  // Delete row 1 after the question naming it.
  form.Grid()->setCurrentCell(1, 3);
  prompter_.QueueMessage(MessageAnswer::Yes);
  form.DeleteTodoItem();
  EXPECT_EQ(Messages().back(), QStringLiteral("Are you Sure you want to Delete Item\r\n[Same day lower]"));
  // Rows come in record order, not in the grid's order: Second was added first and stays first
  // here.
  EXPECT_EQ(Rows(kTodoTable, {"Desc", "Priority", "Complete"}),
            (std::vector<std::vector<std::string>>{{"Second", "2", "False"}, {"First", "5", "True"}}));

  // Empty rows.
  form.Grid()->setCurrentCell(10, 3);
  // Row 10 lies past the two items left. Edit opens no dialog, so no modal handler is set up; each
  // action only raises its own message.
  form.EditTodoItem();
  EXPECT_EQ(Messages().back(), QStringLiteral("No Current Todo Item to Edit\r\nPress \"ADD\" for a New Item"));
  form.DeleteTodoItem();
  EXPECT_EQ(Messages().back(), QStringLiteral("Cannot Delete an Un-Used Item"));
  // With false only the current item is printed, with true the whole list, which does not depend
  // on the selected row.
  EXPECT_EQ(form.BuildPrintText(false), std::nullopt);
  EXPECT_EQ(Messages().back(), QStringLiteral("No Current Todo Item to Print"));

  // The list printed.
  auto all = form.BuildPrintText(true);
  ASSERT_TRUE(all);
  EXPECT_NE(all->find("QUILLBEX 2018 -- To Do List for : 01-Mar-18\r\n"), std::string::npos);
  EXPECT_NE(all->find(" X     5        03-02-18   First  \r\n"), std::string::npos) << *all;
  EXPECT_NE(all->find("       2        03-05-18   Second  \r\n"), std::string::npos) << *all;
}

TEST_F(OrganizerWindows, EdtodoKeysPriorityAndBadDate) {
  TodoList form;
  WhenModal([&](QWidget* w) {
    // Focus changes reach a box only in the active window, and the priority below is rounded when
    // its box loses the focus.
    QApplication::setActiveWindow(w);
    auto* due = w->findChild<QLineEdit*>("Duedate");
    due->setText("12-31-17");
    due->setFocus();
    // Plus and minus step the date by one day instead of being typed, here across the end of a
    // year and of a February.
    QTest::keyClick(due, '+');
    EXPECT_EQ(due->text(), QStringLiteral("01-01-18"));
    due->setText("03-01-18");
    QTest::keyClick(due, '-');
    EXPECT_EQ(due->text(), QStringLiteral("02-28-18"));
    auto* p = w->findChild<QLineEdit*>("Priority");
    p->setFocus();
    p->setText("-1.5");
    // Moving the focus away makes the box round its number down, so -1.5 becomes -2.
    due->setFocus();
    EXPECT_EQ(p->text(), QStringLiteral("-2"));
    due->setText("02-3");
    QTest::keyClick(due, '+');
    // A partly filled date cannot be stepped, so the key only beeps; Ok refuses the same date with
    // a message and leaves the dialog open.
    EXPECT_EQ(prompter_.Beeps(), 1);
    QTest::mouseClick(w->findChild<QPushButton*>("Bok"), Qt::LeftButton);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(Messages().back(), QStringLiteral("Invalid date"));
    w->findChild<QPushButton*>("Bcancel")->click();
  });
  form.AddTodoItem();
  // The dialog was left with Cancel, so no row may have been written.
  EXPECT_TRUE(Rows(kTodoTable, {"Desc"}).empty());
}

// A write that fails (made so for root too) keeps the window with what was
// typed; once writing works again, the same action writes it.
TEST_F(OrganizerWindows, AddressBookKeepsTypedChangesWhenTheWriteFails) {
  AddPeople({{"Baker", "Bo"}});
  AddressBook* form = AddressBook::ShowWindow();
  auto* last = Child<QLineEdit>(form, "tLName");
  auto* first = Child<QLineEdit>(form, "tFName");
  auto* update = Child<QPushButton>(form, "cUpdate");
  // Runs one action while writing fails. The fault lasts only for this call, so the next action
  // outside it can write again.
  const auto failing = [&](const std::function<void()>& action) {
    // ENOSPC is the error of a full disk.
    files::ScopedWriteFault fault({0, -1, 0, ENOSPC});
    prompter_.QueueMessage(MessageAnswer::Yes);  // commit the changes
    action();
    // Proves that the action really tried to write; otherwise a window that never saves would
    // pass.
    EXPECT_GE(files::FailedWrites(), 1);
  };
  // The close box, and the end of the program.
  QTest::keyClicks(first, "b");
  failing([&] { EXPECT_FALSE(form->close()); });
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(first->text(), QStringLiteral("Bob"));
  // A failed write also has to hold back the end of the program, or the typing would be lost with
  // the window.
  failing([&] { EXPECT_FALSE(shell::ExitHooksAllowExit()); });
  EXPECT_EQ(first->text(), QStringLiteral("Bob"));
  // Update of the existing record stays in editing.
  failing([&] { update->click(); });
  EXPECT_EQ(first->text(), QStringLiteral("Bob"));
  EXPECT_TRUE(update->isEnabled());
  // The box shows Bob while the table still holds Bo: none of the three failed attempts changed
  // the stored record.
  EXPECT_EQ(Rows(kPhoneTable, {"FirstName"}), (std::vector<std::vector<std::string>>{{"Bo"}}));
  // The same button now writes the typing that was kept, with nothing typed again.
  prompter_.QueueMessage(MessageAnswer::Yes);
  update->click();
  EXPECT_EQ(Rows(kPhoneTable, {"FirstName"}), (std::vector<std::vector<std::string>>{{"Bob"}}));
  // A new record's Update keeps the new record and its boxes.
  Child<QPushButton>(form, "cNew")->click();
  QTest::keyClicks(last, "Cole");
  QTest::keyClicks(first, "Cy");
  failing([&] { update->click(); });
  EXPECT_EQ(last->text(), QStringLiteral("Cole"));
  // Mode 2 is a new record being made; after the failure it has not turned into an edit of an
  // existing one.
  EXPECT_EQ(form->Data()->EditMode(), 2);
  prompter_.QueueMessage(MessageAnswer::Yes);
  update->click();
  EXPECT_EQ(Rows(kPhoneTable, {"LastName"}),
            (std::vector<std::vector<std::string>>{{"Baker"}, {"Cole"}}));
  // The close box tries again and closes once the write works.
  QTest::keyClicks(first, "!");
  prompter_.QueueMessage(MessageAnswer::Yes);
  EXPECT_TRUE(form->close());
  // The close wrote the mark typed behind Cy, so it is in the table although the window is gone.
  EXPECT_EQ(Rows(kPhoneTable, {"FirstName"}), (std::vector<std::vector<std::string>>{{"Bob"}, {"Cy!"}}));
}

// Two copies of the program on one folder: copy A writes first, then copy B
// updates what it typed on the table as it read it before. Every typed value
// is stored, at once where A changed something else, or after a message that
// names the clash with the typing still on screen.
TEST_F(OrganizerWindows, TwoCopiesOfTheAddressBookLoseNoTyping) {
  // 13 characters ten times over give the 130 characters of the note.
  const QString note = QString(13, QLatin1Char('x')).repeated(10);  // 130 characters
  // A one-line box is selected first, so the typing replaces its text; in a notes box it is
  // inserted.
  const auto type = [](QWidget* box, const QString& text) {
    box->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(box)) line->selectAll();
    QTest::keyClicks(box, text);
  };
  const auto field = [](AddressBook& f, const char* name) { return Child<QWidget>(&f, name); };
  using Step = std::function<void(AddressBook&)>;
  // In each case A types and saves first, then B types on what it read earlier. The stored text
  // lists id, last name, first name, work phone, home phone and notes, one record to a line.
  const struct {
    const char* what;
    Step byA, byB;
    const char* clash;  // a part of the message B gets, or nullptr: written at once
    std::string stored;
  } cases[] = {
      {"another record",
       [&](AddressBook& a) { a.Data()->MoveLast(); type(field(a, "tPhone_0"), "555-0101"); },
       [&](AddressBook& b) { type(field(b, "tPhone_0"), "555-0202"); }, nullptr,
       "1|Baker|Bo|555-0202||\n2|Cole|Cy|555-0101||\n"},
      {"another field of the record",
       [&](AddressBook& a) { type(field(a, "tPhone_1"), "555-0303"); },
       [&](AddressBook& b) { type(field(b, "tPhone_0"), "555-0202"); }, nullptr,
       "1|Baker|Bo|555-0202|555-0303|\n2|Cole|Cy|||\n"},
      {"a long note",
       [&](AddressBook& a) { a.Data()->MoveLast(); type(field(a, "tPhone_0"), "555-0101"); },
       [&](AddressBook& b) { type(field(b, "tNotes"), note); }, nullptr,
       "1|Baker|Bo|||" + note.toStdString() + "\n2|Cole|Cy|555-0101||\n"},
      {"a new record",
       [&](AddressBook& a) { type(field(a, "tPhone_0"), "555-0101"); },
       [&](AddressBook& b) {
         // Both copies know the ids 1 and 2, so B's new person takes 3 and A's change to the first
         // record stays as written.
         Child<QPushButton>(&b, "cNew")->click();
         type(field(b, "tLName"), "Dunn");
         type(field(b, "tFName"), "Di");
         type(field(b, "tPhone_0"), "555-0404");
       },
       nullptr, "1|Baker|Bo|555-0101||\n2|Cole|Cy|||\n3|Dunn|Di|555-0404||\n"},
      {"the same field",
       [&](AddressBook& a) { type(field(a, "tPhone_0"), "555-0101"); },
       [&](AddressBook& b) { type(field(b, "tPhone_0"), "555-0202"); },
       "The field \"WorkPhone\" holds \"555-0101\" there; yours is \"555-0202\".",
       "1|Baker|Bo|555-0202||\n2|Cole|Cy|||\n"},
      {"a deleted record",
       [&](AddressBook& a) { Child<QPushButton>(&a, "cDelete")->click(); },
       [&](AddressBook& b) { type(field(b, "tPhone_0"), "555-0202"); },
       "deleted the record you changed", "2|Cole|Cy|||\n1|Baker|Bo|555-0202||\n"},
  };
  const fs::path phone = folder_ / kPhoneTable;
  const QStringList people{QStringLiteral("people"), QString::fromStdString(phone.string())};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from new files; the memo file goes as well, so that no text of an earlier
    // case is left in it.
    fs::remove(phone);
    fs::remove(folder_ / kPhoneMemo);
    for (const auto& schema : OrganizerTableSchemas())
      if (schema.fileName == kPhoneTable) dbf::CreateEmptyTable(folder_, schema);
    AddPeople({{"Baker", "Bo"}, {"Cole", "Cy"}});
    // Both windows read the table before either one writes, which is what makes B's view out of
    // date.
    AddressBook a, b;
    auto* update = Child<QPushButton>(&b, "cUpdate");
    c.byA(a);
    prompter_.QueueMessage(MessageAnswer::Yes);  // Commit Changes?
    Child<QPushButton>(&a, "cUpdate")->click();
    // Kept to show further down that a refused update left the files exactly as A wrote them.
    const QByteArray afterA = RunCheck(people);
    c.byB(b);
    const size_t before = Messages().size();
    prompter_.QueueMessage(MessageAnswer::Yes);
    update->click();
    if (c.clash) {
      // Nothing written; the message names the clash; the typing stays, and
      // the window is editing it.
      EXPECT_EQ(RunCheck(people), afterA);
      // Two messages: the question whether to commit, then the refusal.
      ASSERT_EQ(Messages().size(), before + 2);
      EXPECT_TRUE(Messages().back().contains(QString::fromLatin1(c.clash))) << Messages().back().toStdString();
      EXPECT_EQ(qobject_cast<QLineEdit*>(field(b, "tPhone_0"))->text(), QStringLiteral("555-0202"));
      // The window is still in the edit, so Update stays on and every way to another record stays
      // off.
      EXPECT_TRUE(update->isEnabled());
      EXPECT_FALSE(Child<QPushButton>(&b, "cNew")->isEnabled());
      EXPECT_FALSE(Child<QPushButton>(&b, "cDelete")->isEnabled());
      EXPECT_FALSE(b.Data()->isEnabled());
      // A second Yes, given after the clash was shown, stores B's value. For the deleted record
      // this adds it again at the end of the table, with its old id 1.
      prompter_.QueueMessage(MessageAnswer::Yes);
      update->click();
    }
    EXPECT_EQ(RunCheck(people).toStdString(), c.stored);
    // With a clash there are three messages: question, refusal, question. Without one there is
    // only the question.
    EXPECT_EQ(Messages().size(), before + (c.clash ? 3 : 1));  // "Commit Changes?" only
    EXPECT_FALSE(update->isEnabled());
    EXPECT_TRUE(Child<QPushButton>(&b, "cNew")->isEnabled());
  }
}

TEST_F(OrganizerWindows, TodoDialogStaysWithTheItemWhenTheWriteFails) {
  TodoList form;
  // The second pass edits the item that the first pass added, so the order of the two matters.
  for (const bool adding : {true, false}) {
    bool keptOpen = false;
    WhenModal([&](QWidget* w) {
      auto* desc = w->findChild<QLineEdit*>("Desc");
      desc->setFocus();
      // The End key puts the typing behind the text already there instead of replacing it.
      QTest::keyClick(desc, Qt::Key_End);
      QTest::keyClicks(desc, adding ? "Spindel pruefen" : " EILT");
      {
        // Only the first Ok falls within the fault; the second, after this block, can write.
        files::ScopedWriteFault fault({0, -1, 0, ENOSPC});
        QTest::mouseClick(w->findChild<QPushButton*>("Bok"), Qt::LeftButton);
      }
      // Noted here because the dialog is closed when the caller continues. The flag starts as
      // false, so a handler that never ran fails the test too.
      keptOpen = w->isVisible();
      EXPECT_EQ(desc->text(), adding ? QStringLiteral("Spindel pruefen")
                                     : QStringLiteral("Spindel pruefen EILT"));
      QTest::mouseClick(w->findChild<QPushButton*>("Bok"), Qt::LeftButton);
    });
    if (adding) {
      form.AddTodoItem();
    } else {
      form.Grid()->setCurrentCell(0, 3);
      form.EditTodoItem();
    }
    EXPECT_TRUE(keptOpen) << adding;
    EXPECT_EQ(Rows(kTodoTable, {"Desc"}),
              (std::vector<std::vector<std::string>>{
                  {adding ? "Spindel pruefen" : "Spindel pruefen EILT"}}));
  }
  // Each pass shows one message for its failed Ok and none for the Ok that works.
  EXPECT_EQ(Messages().size(), 2u);  // one failure shown for each
}

// Another copy changes the item an open edit dialog shows; the dialog's
// first Ok is refused, its second stores the typing into that item (or, the
// item gone, as a new one), never into the item that now stands in its row.
TEST_F(OrganizerWindows, TodoRetryAfterARefusalStoresTheItemTheDialogShows) {
  const fs::path dbf = folder_ / kTodoTable, dbt = folder_ / kTodoMemo;
  // Writes an item straight to the table with a day of March 2018 as its due date and priority 1.
  const auto add = [&](const char* desc, int day) {
    auto t = dbf::Table::Open(folder_, kTodoTable);
    t->Append({{*t->FieldIndex("Desc"), std::string(desc)},
               {*t->FieldIndex("Duedate"), dbf::Day{*format::DayNumber(2018, 3, day)}},
               {*t->FieldIndex("Priority"), 1.0}});
    t->Commit();
  };
  // Returns the file byte for byte; binary mode keeps line ends and zero bytes as they are.
  const auto read = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // Acts as the other program: it opens the table on its own, finds the item by its description
  // and commits its change while the dialog is open.
  const auto otherCopy = [&](const std::function<void(dbf::Table&, size_t)>& change) {
    auto t = dbf::Table::Open(folder_, kTodoTable);
    for (size_t r = 0; r < t->RecordCount(); ++r)
      if (t->Get(r, *t->FieldIndex("Desc")) == dbf::Value(std::string("Fr\xE4ser bestellen")))
        change(*t, r);
    t->Commit();
  };
  // In the first two cases the item is gone and comes back as a new one. In the third it still
  // exists with another date, and the date typed in the dialog wins at the second Ok.
  const struct {
    const char* what;
    std::function<void()> meanwhile;
    const char* message;  // a part of the refusal
    QString date;         // typed by B
    std::string grid;     // dbfread's grid after the second Ok
  } cases[] = {
      {"the other copy deleted it",
       [&] { otherCopy([](dbf::Table& t, size_t r) { t.Delete(r); }); },
       "deleted the record you changed", "03-05-18",
       "|1|03-05-18|Fr\xC3\xA4ser bestellen EILT\n|1|03-06-18|Messmittel kalibrieren\n"},
      {"a backup was put back",
       [&] {
         // The backup holds the tables as they were before the item was added.
         std::ofstream(dbf, std::ios::binary | std::ios::trunc) << read(folder_ / "TODO.OLD");
         // The memo file is put back together with the table, because the records point into it.
         std::ofstream(dbt, std::ios::binary | std::ios::trunc) << read(folder_ / "TODOM.OLD");
       },
       "deleted the record you changed", "03-05-18",
       "|1|03-05-18|Fr\xC3\xA4ser bestellen EILT\n|1|03-06-18|Messmittel kalibrieren\n"},
      {"both changed its due date",
       [&] {
         // The other copy sets 9 March and the dialog 7 March; both differ from the 5 March read
         // at first, so the field clashes.
         otherCopy([](dbf::Table& t, size_t r) {
           t.Set(r, {{*t.FieldIndex("Duedate"), dbf::Day{*format::DayNumber(2018, 3, 9)}}});
         });
       },
       "\"Duedate\" holds \"03-09-2018\" there; yours is \"03-07-2018\"", "03-07-18",
       "|1|03-06-18|Messmittel kalibrieren\n|1|03-07-18|Fr\xC3\xA4ser bestellen EILT\n"},
  };
  const QStringList grid{QStringLiteral("grid"), QString::fromStdString(dbf.string())};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dbf);
    fs::remove(dbt);
    for (const auto& schema : OrganizerTableSchemas())
      if (schema.fileName == kTodoTable) dbf::CreateEmptyTable(folder_, schema);
    add("Messmittel kalibrieren", 6);
    // The copies are taken between the two additions, so they hold the first item and lack the one
    // the dialog will show.
    fs::copy_file(dbf, folder_ / "TODO.OLD", fs::copy_options::overwrite_existing);
    fs::copy_file(dbt, folder_ / "TODOM.OLD", fs::copy_options::overwrite_existing);
    add("Fr\xE4ser bestellen", 5);
    TodoList b;
    // Row 0 is the item due on 5 March, although it was added after the one due on 6 March.
    b.Grid()->setCurrentCell(0, 3);
    const size_t before = Messages().size();
    bool keptOpen = false;
    WhenModal([&](QWidget* w) {
      auto* desc = w->findChild<QLineEdit*>("Desc");
      EXPECT_EQ(desc->text(), QString::fromUtf8("Fr\u00e4ser bestellen"));
      // The change is made while the dialog is open, after it has read the item and before Ok
      // compares it with the table.
      c.meanwhile();
      desc->setFocus();
      QTest::keyClick(desc, Qt::Key_End);
      QTest::keyClicks(desc, " EILT");
      w->findChild<QLineEdit*>("Duedate")->setText(c.date);
      QTest::mouseClick(w->findChild<QPushButton*>("Bok"), Qt::LeftButton);
      keptOpen = w->isVisible();
      // Nothing is typed between the two clicks: the second Ok stores what the refusal left in the
      // boxes.
      QTest::mouseClick(w->findChild<QPushButton*>("Bok"), Qt::LeftButton);
    });
    b.EditTodoItem();
    EXPECT_TRUE(keptOpen);
    // One message for two clicks, so the first was refused and the second went through.
    ASSERT_EQ(Messages().size(), before + 1);
    EXPECT_TRUE(Messages().back().contains(QString::fromLatin1(c.message))) << Messages().back().toStdString();
    // The full grid is compared, so typing stored into the neighbouring item would be noticed as
    // well.
    EXPECT_EQ(RunCheck(grid).toStdString(), c.grid);
  }
}

// A delete on a stale list after another program packed the table deletes
// the item chosen, wherever the pack put it, and no other.
TEST_F(OrganizerWindows, TodoDeleteAfterAPackDeletesTheItemChosen) {
  const auto add = [&](dbf::Table& t, const char* desc, int day) {
    t.Append({{*t.FieldIndex("Desc"), std::string(desc)},
              {*t.FieldIndex("Duedate"), dbf::Day{*format::DayNumber(2018, 3, day)}},
              {*t.FieldIndex("Priority"), 1.0}});
  };
  {
    auto t = dbf::Table::Open(folder_, kTodoTable);
    add(*t, "Altes", 1);
    add(*t, "Spindel pruefen", 8);
    add(*t, "Messmittel kalibrieren", 6);
    t->Commit();
    // The deleted record stays in the file and keeps its place, so the two live items are the
    // records at positions 1 and 2.
    t->Delete(0);
    t->Commit();
  }
  TodoList form;
  // The pack: the deleted item dropped, the rest written in another order.
  fs::remove(folder_ / kTodoTable);
  fs::remove(folder_ / kTodoMemo);
  for (const auto& schema : OrganizerTableSchemas())
    if (schema.fileName == kTodoTable) dbf::CreateEmptyTable(folder_, schema);
  {
    // The rest comes back at new positions: the item read at position 1 is now at 0, and position
    // 1 holds the item due on 6 March. A delete by the remembered position would hit that one.
    auto t = dbf::Table::Open(folder_, kTodoTable);
    add(*t, "Spindel pruefen", 8);
    add(*t, "Messmittel kalibrieren", 6);
    add(*t, "Neu", 9);
    t->Commit();
  }
  // The window has not been told of the new file, so its grid still shows the old list.
  form.Grid()->setCurrentCell(1, 3);  // "Spindel pruefen", read as record 2
  prompter_.QueueMessage(MessageAnswer::Yes);
  form.DeleteTodoItem();
  EXPECT_EQ(Messages().back(), QStringLiteral("Are you Sure you want to Delete Item\r\n[Spindel pruefen]"));
  EXPECT_EQ(RunCheck({QStringLiteral("grid"), QString::fromStdString((folder_ / kTodoTable).string())})
                .toStdString(),
            "|1|03-06-18|Messmittel kalibrieren\n|1|03-09-18|Neu\n");
}

// A click on another name with typed changes asks as every other way off
// the record does: Yes writes them, No drops them; either way the name
// clicked is shown.
TEST_F(OrganizerWindows, AClickOnAnotherNameAsksBeforeLeavingTypedChanges) {
  // Both answers run on new tables, so the first pass leaves nothing for the second.
  for (const MessageAnswer answer : {MessageAnswer::Yes, MessageAnswer::No}) {
    fs::remove(folder_ / kPhoneTable);
    fs::remove(folder_ / kPhoneMemo);
    for (const auto& schema : OrganizerTableSchemas())
      if (schema.fileName == kPhoneTable) dbf::CreateEmptyTable(folder_, schema);
    AddPeople({{"Baker", "Bo"}, {"Cole", "Cy"}});
    AddressBook form;
    auto* phone = Child<QLineEdit>(&form, "tPhone_0");
    phone->setFocus();
    QTest::keyClicks(phone, "555-0202");
    const QStringList texts = OutlineTexts(form);
    // The headings start collapsed, so C is opened before the entry below it is chosen.
    form.Outline().SetExpand(static_cast<int>(texts.indexOf("1C")), true);
    const int cole = static_cast<int>(OutlineTexts(form).indexOf("2Cole, Cy"));
    ASSERT_GE(cole, 0);
    const size_t before = Messages().size();
    prompter_.QueueMessage(answer);
    // The click itself raises the question, and its answer was queued just before.
    form.Outline().SetListIndex(cole);
    form.OnOutlineClicked();
    ASSERT_EQ(Messages().size(), before + 1);
    EXPECT_EQ(Messages().back(), QStringLiteral("Commit Changes?"));
    EXPECT_EQ(Child<QLineEdit>(&form, "tLName")->text(), QStringLiteral("Cole"));
    // The second person has no phone number, so an empty box shows that the typing did not move
    // over to the new record.
    EXPECT_TRUE(phone->text().isEmpty());
    EXPECT_TRUE(Child<QPushButton>(&form, "cNew")->isEnabled());
    // Yes stores the number with the person it was typed for; No leaves that field empty. The
    // person clicked is unchanged either way.
    EXPECT_EQ(Rows(kPhoneTable, {"LastName", "WorkPhone"}),
              (std::vector<std::vector<std::string>>{
                  {"Baker", answer == MessageAnswer::Yes ? "555-0202" : ""}, {"Cole", ""}}));
  }
}

TEST_F(OrganizerWindows, MissingTodoTable) {
  // Only the memo file is removed: the table cannot be used without it, and the message names both
  // files.
  fs::remove(folder_ / kTodoMemo);
  TodoList form;
  const QString missing = "File \"TODO.DBF\" or \"TODO.DBT\" cannot be found, Please re-install QUILLBEX";
  EXPECT_EQ(Messages(), std::vector<QString>{missing});
  form.AddTodoItem();
  form.EditTodoItem();
  form.DeleteTodoItem();
  form.PrintTodoList();
  // One message from opening and one from each of the four actions; none of them opens a dialog.
  EXPECT_EQ(Messages(), std::vector<QString>(5, missing));
  Child<QPushButton>(&form, "SSCommand1")->click();
  EXPECT_EQ(help_.topics, std::vector<int>{47});
}

// ---- Printing to PDF ----

// Prints from the results window that the action opens; the PDF's text.
QString PrintThroughResults(ScriptedPrompter& prompter, const QString& pdf,
                            const std::function<void()>& action) {
  // The service is declared before the override, so it is still there when the override ends.
  shell::PdfPrinterService service{pdf};
  shell::PrinterServiceOverride useService{service};
  // An accepted print dialog is queued because pressing the print button asks for one.
  prompter.QueuePrintDialog(shell::PrintRequest{});
  WhenModal([](QWidget* w) {
    // Prints and then closes the results window; without the close the action would never return.
    QTest::mouseClick(w->findChild<QPushButton*>("Command3D4"), Qt::LeftButton);
    w->close();
  });
  action();
  // The PDF is read only after the action has returned, when printing is over.
  return shell::testing::PdfText(pdf);
}

TEST_F(OrganizerWindows, CardAndBothListsPrintToPdf) {
  AddPeople({{"Baker", "Bo"}});
  const QString pdf = QString::fromStdString((folder_ / "out.pdf").string());
  {
    AddressBook form;
    // Typed and not saved: the number must come from the box.
    QTest::keyClicks(Child<QLineEdit>(&form, "tPhone_0"), "555-0101");
    const QString text = PrintThroughResults(prompter_, pdf, [&] { form.PrintCard(); });
    EXPECT_TRUE(text.contains("Bo Baker")) << text.toStdString();
    EXPECT_TRUE(text.contains("Phone : 555-0101")) << text.toStdString();
  }
  TodoList form;
  WhenModal([&](QWidget* w) { FillEdtodo(w, "Sharpen drills", "4", "03-09-18"); });
  form.AddTodoItem();
  WhenModal([&](QWidget* w) { FillEdtodo(w, "Order stock", "1", "03-02-18"); });
  form.AddTodoItem();
  // The print action opens two modal windows in turn, first the choice of what to print and then
  // the results. This handler serves the first, the one set up in PrintThroughResults the second.
  WhenModal([](QWidget* w) { QTest::mouseClick(w->findChild<QPushButton*>("Bok"), Qt::LeftButton); });
  QString all = PrintThroughResults(prompter_, pdf, [&] { form.PrintTodoList(); });
  EXPECT_TRUE(all.contains("QUILLBEX 2018 -- To Do List for : 01-Mar-18")) << all.toStdString();
  EXPECT_TRUE(all.contains("Sharpen drills")) << all.toStdString();
  EXPECT_TRUE(all.contains("Order stock")) << all.toStdString();
  // Row 0 is "Order stock", due a week before the other item although it was added later.
  form.Grid()->setCurrentCell(0, 3);
  WhenModal([](QWidget* w) {
    EXPECT_TRUE(w->findChild<QRadioButton*>("Ball")->isChecked());  // the first showing
    w->findChild<QRadioButton*>("Bone")->setChecked(true);
    QTest::mouseClick(w->findChild<QPushButton*>("Bok"), Qt::LeftButton);
  });
  QString one = PrintThroughResults(prompter_, pdf, [&] { form.PrintTodoList(); });
  EXPECT_TRUE(one.contains("Order stock")) << one.toStdString();
  EXPECT_FALSE(one.contains("Sharpen drills")) << one.toStdString();
  // The dialog keeps its last choice; its close box prints nothing.
  WhenModal([](QWidget* w) {
    EXPECT_TRUE(w->findChild<QRadioButton*>("Bone")->isChecked());
    w->close();
  });
  // The count is taken before the last call, so an unchanged number proves that the close box led
  // to no printing.
  const size_t printDialogs = prompter_.CallsOf(ScriptedPrompter::Kind::PrintDialog).size();
  form.PrintTodoList();
  EXPECT_EQ(prompter_.CallsOf(ScriptedPrompter::Kind::PrintDialog).size(), printDialogs);
}

// ---- Independent readers (dbfread, XBase, LibreOffice) ----

QByteArray RunCheck(const QStringList& args) {
  // Runs the Python script that reads a table with dbfread and prints it as the window would show
  // it; the first argument picks the view.
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"),
          QStringList{QStringLiteral(QBX_CHECKS "/organizer_views.py")} + args);
  // A script that fails or takes longer than a minute is recorded as a test failure and gives
  // empty output, so the comparison in the caller fails too instead of hanging.
  if (!p.waitForFinished(60000) || p.exitCode() != 0) {
    ADD_FAILURE() << p.readAllStandardError().toStdString();
    return {};
  }
  return p.readAllStandardOutput();
}

// The tables converted by LibreOffice, as csv_dump.py prints the CSV files.
std::string LibreOfficeCsv(const fs::path& folder, std::initializer_list<const char*> tables) {
  // Works in a folder of its own inside the given one. The copies below do not overwrite, so a
  // table can be converted only once per folder.
  const fs::path work = folder / "soffice";
  fs::create_directories(work);
  QStringList args{QStringLiteral("--to"), QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"),
                   QStringLiteral("--infilter"), QStringLiteral("dBase:1"), QStringLiteral("--outdir"),
                   QString::fromStdString((work / "csv").string())};
  QStringList csvFiles{QStringLiteral(QBX_CHECKS "/csv_dump.py")};
  for (const std::string name : tables) {
    // Copies, so the converter never touches the program's own files; it
    // looks for the memo file by a lower-case extension only.
    const std::string stem = name.substr(0, name.rfind('.'));
    fs::copy_file(folder / name, work / name);
    // A table without a memo file is copied alone.
    if (fs::exists(folder / (stem + ".DBT"))) fs::copy_file(folder / (stem + ".DBT"), work / (stem + ".dbt"));
    args << QString::fromStdString((work / name).string());
    csvFiles << QString::fromStdString((work / "csv" / (stem + ".csv")).string());
  }
  QProcess convert;
  // Both output channels are joined so that the failure message has everything the converter
  // printed.
  convert.setProcessChannelMode(QProcess::MergedChannels);
  convert.start(QStringLiteral(QBX_SOFFICE_CONVERT), args);
  // The converter gets five minutes, against one for the scripts.
  if (!convert.waitForFinished(300000) || convert.exitCode() != 0) {
    ADD_FAILURE() << "soffice-convert: " << convert.readAll().toStdString();
    return {};
  }
  QProcess dump;
  dump.start(QStringLiteral("/usr/bin/python3"), csvFiles);
  if (!dump.waitForFinished(60000) || dump.exitCode() != 0) {
    ADD_FAILURE() << dump.readAllStandardError().toStdString();
    return {};
  }
  return dump.readAllStandardOutput().toStdString();
}

TEST_F(OrganizerWindows, DbfreadAgreesWithOutlineGridAndPrint) {
  AddPeople({{"baker", "Zed"}, {"1st Choice", "Tools"}, {"Adams", "Ann"}, {"M\xFCller", "J"},
             {"Baker", "al"}, {"O'Brien", "Pat"}});
  {
    AddressBook form;
    form.Outline().SetListIndex(3);
    form.DeleteRecord();  // the current record
    // Deleting and adding before the comparison leaves a deleted record in the file and a new one
    // at its end, which both readers must treat alike.
    Child<QPushButton>(&form, "cNew")->click();
    QTest::keyClicks(Child<QLineEdit>(&form, "tLName"), "adler");
    QTest::keyClicks(Child<QLineEdit>(&form, "tFName"), "Bea");
    Child<QPlainTextEdit>(&form, "tNotes")->setPlainText(QStringLiteral("call back\nafter 5"));
    prompter_.QueueMessage(MessageAnswer::Yes);
    Child<QPushButton>(&form, "cUpdate")->click();
    QStringList lines;
    for (int i = 0; i < form.Outline().ListCount(); ++i)
      lines << QString::number(form.Outline().Indent(i)) + "|" + form.Outline().List(i);
    const QByteArray expected = RunCheck({"outline", QString::fromStdString((folder_ / kPhoneTable).string())});
    EXPECT_EQ(expected.toStdString(), (lines.join("\n") + "\n").toStdString());
  }
  TodoList form;
  // Two items share both date and priority, so the order of equal items is compared as well, and
  // one priority is negative.
  const std::pair<const char*, const char*> items[] = {
      {"03-05-18", "2"}, {"03-02-18", "9"}, {"03-05-18", "1"}, {"03-05-18", "2"}, {"01-01-19", "-3"}};
  int n = 0;
  for (const auto& [date, priority] : items) {
    // The date and priority are captured under new names because a C++17 lambda cannot capture
    // structured bindings directly. The counter is captured by reference and raised only after the
    // dialog has closed.
    WhenModal([&, d = date, p = priority](QWidget* w) {
      // The notes are set first, because FillEdtodo ends by pressing Ok.
      w->findChild<QPlainTextEdit*>("Notes")->setPlainText(QStringLiteral("line 1\nline %1").arg(n));
      FillEdtodo(w, QStringLiteral("item %1").arg(n), p, d);
    });
    form.AddTodoItem();
    ++n;
  }
  // Row 4 is the item due in 2019, the latest date. It was also added last, so the deleted record
  // is the fifth in the file.
  form.Grid()->setCurrentCell(4, 3);
  prompter_.QueueMessage(MessageAnswer::Yes);
  form.DeleteTodoItem();
  QStringList rows;
  // Only the used rows are read, not all 2000 of the grid.
  for (int r = 0; r < static_cast<int>(form.ItemCount()); ++r) {
    QStringList cells;
    for (int c = 0; c < 4; ++c) cells << form.Grid()->item(r, c)->text();
    rows << cells.join("|");
  }
  const QString todo = QString::fromStdString((folder_ / kTodoTable).string());
  EXPECT_EQ(RunCheck({"grid", todo}).toStdString(), (rows.join("\n") + "\n").toStdString());
  auto printed = form.BuildPrintText(true);
  ASSERT_TRUE(printed);
  // The whole print text is compared, header, spacing and notes included.
  EXPECT_EQ(RunCheck({"print", todo, "01-Mar-18"}).toStdString(), *printed);

  // Perl's XBase reads the memos byte for byte, CR LF kept; the deleted item
  // is flagged.
  QProcess perl;
  perl.start(QStringLiteral("perl"), {QStringLiteral(QBX_CHECKS "/xbase_memos.pl"), todo});
  ASSERT_TRUE(perl.waitForFinished(60000));
  // The count of 5 includes the deleted item, which keeps its memo and is marked D.
  EXPECT_EQ(perl.readAllStandardOutput().toStdString(),
            "TODO.DBF count=5\n"
            "L|NOTES=line 1<13><10>line 0\nL|NOTES=line 1<13><10>line 1\n"
            "L|NOTES=line 1<13><10>line 2\nL|NOTES=line 1<13><10>line 3\n"
            "D|NOTES=line 1<13><10>line 4\n");

  // LibreOffice converts both tables, memos included, to CSV with the same
  // live rows as our own reading of them.
  const std::string csv = LibreOfficeCsv(folder_, {kPhoneTable, kTodoTable});
  // In the CSV the line break of the notes is the single character 10, while the memo itself holds
  // 13 and 10.
  EXPECT_NE(csv.find("call back<10>after 5"), std::string::npos) << csv;
  EXPECT_EQ(csv,
            testing::OurCsvDump(folder_, kPhoneTable) + testing::OurCsvDump(folder_, kTodoTable));
}

// ---- Backup ----

// An empty due date box is an item without a due date; only a partly
// filled or impossible date is refused.
TEST_F(OrganizerWindows, TodoItemsWithoutADueDate) {
  {
    auto t = dbf::Table::Open(folder_, kTodoTable);
    // Field 0 is not given, so the stored due date is null.
    t->Append({{1, 3.0}, {3, std::string("Fraeser bestellen")}});
    t->Append({{0, dbf::Day{43100}}, {1, 1.0}, {3, std::string("dated")}});
    t->Commit();
  }
  TodoList form;
  auto cell = [&](int r, int c) { return form.Grid()->item(r, c)->text(); };
  EXPECT_EQ(cell(0, 3), QStringLiteral("Fraeser bestellen"));  // no date sorts first
  EXPECT_TRUE(cell(0, 2).isEmpty());
  struct Case {
    const char* keys;   // typed into the emptied box; "." moves one place on
    const char* shown;  // what the box shows
    bool refused;
  } cases[] = {{"", "__-__-__", false},
               {"03..26", "03-__-26", true},
               {"023026", "02-30-26", true},
               {"123126", "12-31-26", false}};
  for (const auto& c : cases) {
    prompter_.ClearCalls();
    form.Grid()->setCurrentCell(0, 3);
    // Starts as false and is set only when the dialog is still open after Ok.
    bool refused = false;
    WhenModal([&](QWidget* w) {
      auto* due = w->findChild<QLineEdit*>("Duedate");
      auto* desc = w->findChild<QLineEdit*>("Desc");
      desc->setFocus();
      QTest::keyClick(desc, Qt::Key_End);
      QTest::keyClicks(desc, " EILT");
      w->findChild<QCheckBox*>("Bdone")->setChecked(true);
      due->setFocus();
      // Selecting and deleting empties the masked box, and Home puts the cursor on its first
      // place, so the keys of each case fill it from the left.
      due->selectAll();
      QTest::keyClick(due, Qt::Key_Delete);
      QTest::keyClick(due, Qt::Key_Home);
      for (const char* k = c.keys; *k; ++k) {
        if (*k == '.')
          QTest::keyClick(due, Qt::Key_Right);
        else
          QTest::keyClick(due, *k);
      }
      EXPECT_EQ(due->displayText(), QString::fromLatin1(c.shown));
      // There is no date to count from, so both keys must leave the box as it is.
      if (!*c.keys) {  // + and - on an empty box only beep
        QTest::keyClick(due, '+');
        QTest::keyClick(due, '-');
        EXPECT_EQ(prompter_.Beeps(), 2);
        EXPECT_EQ(due->displayText(), QStringLiteral("__-__-__"));
      }
      QTest::mouseClick(w->findChild<QPushButton*>("Bok"), Qt::LeftButton);
      refused = w->isVisible();
      // Cancel drops the typing, so a refused case leaves the item as it was for the next one.
      if (refused) w->findChild<QPushButton*>("Bcancel")->click();
    });
    form.EditTodoItem();
    EXPECT_EQ(refused, c.refused) << c.shown;
    EXPECT_EQ(Messages().size(), c.refused ? 1u : 0u) << c.shown;
    if (c.refused) {
      EXPECT_EQ(Messages().back(), QStringLiteral("Invalid date"));
    }
    if (!*c.keys) {
      // dbfread reads no due date and a completed item.
      const QByteArray rows = RunCheck({"grid", QString::fromStdString((folder_ / kTodoTable).string())});
      // The item is marked done, has priority 3 and nothing between the separators where the due
      // date would stand.
      EXPECT_EQ(rows.toStdString().substr(0, rows.indexOf('\n')), "X|3||Fraeser bestellen EILT");
      auto printed = form.BuildPrintText(true);
      ASSERT_TRUE(printed);
      EXPECT_NE(printed->find(" X     3                   Fraeser bestellen EILT  \r\n"),
                std::string::npos)
          << *printed;
    }
  }
  // The suffix is there twice: the first and the last case were stored and added it once each, the
  // two refused ones did not. The year typed as 26 is stored as 2026.
  EXPECT_EQ(Rows(kTodoTable, {"Duedate", "Desc"}).front(),
            (std::vector<std::string>{"12-31-2026", "Fraeser bestellen EILT EILT"}));
}

// Types text as a keyboard with any layout would: each character one key
// event carrying it (QTest::keyClicks knows only ASCII).
void TypeUnicode(QWidget* box, const QString& text) {
  // Each UTF-16 unit becomes a key press and release of its own, so this suits characters that fit
  // into one unit, as all those used here do.
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &release);
  }
}

// The tables' Windows-1252 bytes 0x80-0x9F are read, shown, printed and
// written as the characters other readers see; an unassigned byte is kept.
TEST_F(OrganizerWindows, Windows1252CharactersAreReadWrittenAndPrinted) {
  const std::string stored = "Phone: 12 \x80 fr\xFCh 06:30 \x96 bleibt\x85 \x81";
  {
    auto t = dbf::Table::Open(folder_, kApptTable);
    t->Append({{0, dbf::Day{43160}}, {1, std::string("09:00:00")}, {2, stored}});
    t->Commit();
  }
  const QString pdf = QString::fromStdString((folder_ / "out.pdf").string());
  {
    // Made with new and deleted by hand below, since TearDown looks only for address books and
    // to-do lists.
    auto* book = new AppointmentBook;
    auto* list = Child<QTableWidget>(book, "ApptList");
    // 09:00 is row 4. The byte 0x81 has no character in Windows-1252 and is shown as the control
    // character of the same number.
    EXPECT_EQ(list->item(4, 1)->text(),
              QString::fromUtf8("Phone: 12 \u20ac fr\u00fch 06:30 \u2013 bleibt\u2026 \u0081"));
    // Stands in for the print dialog: it sets the range to the one day and returns true as if Ok
    // had been pressed.
    AppointmentBook::SetPrintDialogRunner([] {
      organizer::Organizer().printFromDate = format::DateTime{2018, 3, 1};
      organizer::Organizer().printToDate = format::DateTime{2018, 3, 1};
      return true;
    });
    const QString printed = PrintThroughResults(prompter_, pdf, [&] { book->PrintRange(); });
    // The runner is shared by all books, so it is removed at once and later tests get the real
    // dialog.
    AppointmentBook::SetPrintDialogRunner({});
    EXPECT_TRUE(printed.contains(QString::fromUtf8("12 \u20ac fr\u00fch 06:30 \u2013 bleibt\u2026")))
        << printed.toStdString();
    // An edit of the row writes every byte back, the unassigned one too.
    auto* text = Child<QPlainTextEdit>(book, "ApptText");
    text->setFocus();
    // The typing has to go behind the stored text, so that every old byte is part of what is
    // written back.
    QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
    TypeUnicode(text, QString::fromUtf8(" \u201eok\u201c"));
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_TRUE(book->close());
    delete book;
  }
  // The typed quotation marks became the bytes 0x84 and 0x93, and 0x81 came through unchanged.
  EXPECT_EQ(Rows(kApptTable, {"Notes"}).front().front(), stored + " \x84ok\x93");

  // "12 €" typed in to-do notes is the byte 0x80, as dbfread and
  // LibreOffice read it; "ő" has no byte and is refused by name.
  TodoList form;
  WhenModal([&](QWidget* w) {
    auto* notes = w->findChild<QPlainTextEdit*>("Notes");
    notes->setFocus();
    TypeUnicode(notes, QString::fromUtf8("Gr\u0151ber"));
    auto* desc = w->findChild<QLineEdit*>("Desc");
    desc->setFocus();
    TypeUnicode(desc, QString::fromUtf8("Fr\u00e4ser \u2013 neu"));
    QTest::mouseClick(w->findChild<QPushButton*>("Bok"), Qt::LeftButton);
    // The refusal keeps the dialog open, so the notes can be corrected without typing the
    // description again.
    EXPECT_TRUE(w->isVisible());
    ASSERT_FALSE(Messages().empty());
    EXPECT_TRUE(Messages().back().contains(QString::fromUtf8("\"\u0151\" (U+0151)")))
        << Messages().back().toStdString();
    EXPECT_TRUE(Messages().back().contains(QStringLiteral("Windows-1252")));
    // Selecting everything makes the new text replace the refused one.
    notes->selectAll();
    TypeUnicode(notes, QString::fromUtf8("12 \u20ac"));
    QTest::mouseClick(w->findChild<QPushButton*>("Bok"), Qt::LeftButton);
  });
  form.AddTodoItem();
  {
    auto t = dbf::Table::Open(folder_, kTodoTable);
    // Compared as raw bytes, before any conversion that could hide a wrong one.
    EXPECT_EQ(std::get<std::string>(t->Get(0, *t->FieldIndex("Notes"))), "12 \x80");
    EXPECT_EQ(std::get<std::string>(t->Get(0, *t->FieldIndex("Desc"))), "Fr\xE4ser \x96 neu");
  }
  const QString todo = QString::fromStdString((folder_ / kTodoTable).string());
  auto printed = form.BuildPrintText(true);
  ASSERT_TRUE(printed);
  EXPECT_EQ(RunCheck({"print", todo, "01-Mar-18"}).toStdString(), *printed);  // dbfread, cp1252
  // Answers the choice between one item and all; the results window that follows is handled in
  // PrintThroughResults.
  WhenModal([](QWidget* w) { QTest::mouseClick(w->findChild<QPushButton*>("Bok"), Qt::LeftButton); });
  const QString list = PrintThroughResults(prompter_, pdf, [&] { form.PrintTodoList(); });
  EXPECT_TRUE(list.contains(QString::fromUtf8("Fr\u00e4ser \u2013 neu"))) << list.toStdString();
  EXPECT_TRUE(list.contains(QString::fromUtf8("12 \u20ac"))) << list.toStdString();
  const std::string csv = LibreOfficeCsv(folder_, {kTodoTable});
  EXPECT_NE(csv.find("Fr<228>ser <8211> neu"), std::string::npos) << csv;
  EXPECT_NE(csv.find("12 <8364>"), std::string::npos) << csv;
}

// ---- Windows: owner, title-bar buttons, place, size ----

// How far the centres of two windows lie apart, in pixels.
int CentreDistance(const QWidget* a, const QWidget* b) {
  // The sum of the horizontal and vertical distances, measured with the window frames. Callers
  // allow 2 pixels, since halving odd sizes can shift a centre.
  return (a->frameGeometry().center() - b->frameGeometry().center()).manhattanLength();
}

TEST_F(OrganizerWindows, WindowsBelongToTheFrameAndOpenCentredOnIt) {
  AddPeople({{"Baker", "Bo"}});
  shell::MainFrame frame;
  frame.setGeometry(20, 20, 760, 560);  // inside the offscreen screen
  frame.show();
  // The three windows follow the same rules but for one: only the address book has a minimise
  // button.
  struct Case {
    const char* name;
    std::function<QWidget*()> open;
    bool minimise;
  } cases[] = {{"book", [] { return static_cast<QWidget*>(AppointmentBook::Open()); }, false},
               {"address book", [] { return static_cast<QWidget*>(AddressBook::ShowWindow()); }, true},
               {"to-do list", [] { return static_cast<QWidget*>(TodoList::ShowWindow()); }, false}};
  for (const auto& c : cases) {
    QWidget* w = c.open();
    ASSERT_TRUE(w) << c.name;
    EXPECT_EQ(w->parentWidget(), &frame) << c.name;
    EXPECT_TRUE(w->isWindow()) << c.name;
    // A dialog-type window is transient for its owner: the window system
    // keeps it above the frame.
    EXPECT_EQ(w->windowType(), Qt::Dialog) << c.name;
    EXPECT_LE(CentreDistance(w, &frame), 2) << c.name;
    const Qt::WindowFlags flags = w->windowFlags();
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint) << c.name;
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint) << c.name;
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint) << c.name;
    EXPECT_EQ(bool(flags & Qt::WindowMinimizeButtonHint), c.minimise) << c.name;
  }
  // The address book keeps its size on every tab.
  AddressBook* phone = AddressBook::Existing();
  const QSize size = phone->size();
  // The first tab is clicked again at the end, so the way back to it is covered too.
  for (const char* tab : {"Label3", "Label2", "Label1", "Label3"}) {
    QTest::mouseClick(Child<QLabel>(phone, tab), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(phone->size(), size) << tab;
  }
  // Dialogs open centred on the window that opened them, with a close box only.
  TodoList* todo = TodoList::Existing();
  // Moved away from the frame's centre, so that a dialog centred on the frame instead of on this
  // window would be noticed.
  todo->move(200, 150);
  // Set inside the handler and tested afterwards, because checks in a handler that never runs
  // would fail nothing.
  bool checked = false;
  WhenModal([&](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Edit Todo Item"));
    EXPECT_EQ(w->parentWidget(), todo);
    EXPECT_LE(CentreDistance(w, todo), 2);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                     Qt::WindowContextHelpButtonHint));
    checked = true;
    w->close();
  });
  todo->AddTodoItem();
  EXPECT_TRUE(checked);
  AppointmentBook* book = AppointmentBook::Current();
  PrintApptDialog& print = PrintApptDialog::Instance();
  checked = false;
  WhenModal([&](QWidget* w) {
    // The print dialog is one shared object, so the window that opens must be that object, placed
    // over the current book.
    EXPECT_EQ(w, &print);
    EXPECT_EQ(w->parentWidget(), book);
    EXPECT_LE(CentreDistance(w, book), 2);
    EXPECT_TRUE(book->isVisible());
    EXPECT_TRUE(w->windowFlags() & Qt::CustomizeWindowHint);
    checked = true;
    w->close();
  });
  book->PrintRange();
  EXPECT_TRUE(checked);
  // The backup dialog has no title-bar buttons, and room for its caption.
  checked = false;
  WhenModal([&](QWidget* w) {
    EXPECT_EQ(w->parentWidget(), &frame);
    EXPECT_FALSE(w->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                                     Qt::WindowMaximizeButtonHint));
    QFont bold = w->font();
    bold.setBold(true);
    // The caption is measured in bold with 40 pixels to spare, so that it is not cut off.
    EXPECT_GT(w->width(), QFontMetrics(bold).horizontalAdvance(w->windowTitle()) + 40);
    checked = true;
    // With no close box, a button is the way out of this dialog.
    w->findChild<QPushButton*>("Command2")->click();
  });
  BackupDialog::ShowDialog();
  EXPECT_TRUE(checked);
  book->close();
}

TEST_F(OrganizerWindows, APrintOfALongListRefillsNoGrid) {
  {
    // 2001 items are one more than the grid has rows.
    auto t = dbf::Table::Open(folder_, kTodoTable);
    for (int i = 0; i < 2001; ++i)
      t->Append({{0, dbf::Day{43100 + i}}, {1, 1.0}, {3, "item " + std::to_string(i)}});
    t->Commit();
  }
  const QString tooMany = QStringLiteral("Too many Todo items defined\r\nMaximum is 2000");
  TodoList form;
  const auto atOpening = Messages();
  EXPECT_EQ(std::count(atOpening.begin(), atOpening.end(), tooMany), 1);
  for (int print = 0; print < 2; ++print) {
    auto text = form.BuildPrintText(true);
    ASSERT_TRUE(text);
    // The last item has no row in the grid and must still be printed, so the print text cannot be
    // taken from the grid.
    EXPECT_NE(text->find("item 2000  "), std::string::npos);
  }
  const auto messages = Messages();
  // Filling the grid raises the message, so a count still at one after two prints shows that
  // neither filled it again.
  EXPECT_EQ(std::count(messages.begin(), messages.end(), tooMany), 1);
}

// A damaged memo file is named with its damage; a missing one still asks
// for the installation.
TEST_F(OrganizerWindows, ADamagedMemoFileIsNamed) {
  for (const char* memo : {kTodoMemo, "PHONE.DBT"}) {
    std::string bytes;
    {
      std::ifstream in(folder_ / memo, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The bytes at 20 and 21 are changed next, so the file has to be at least that long.
    ASSERT_GE(bytes.size(), 22u);
    bytes[20] = bytes[21] = 0;  // block size 0
    std::ofstream(folder_ / memo, std::ios::binary) << bytes;
  }
  {
    // Opening the windows is enough to raise the messages; the to-do list comes first, which fixes
    // their order.
    TodoList todo;
    AddressBook phone;
  }
  const auto messages = Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_TRUE(messages[0].contains("\"TODO.DBT\"") && messages[0].contains("block size is 0"))
      << messages[0].toStdString();
  EXPECT_TRUE(messages[1].contains("\"PHONE.DBT\"") && messages[1].contains("block size is 0"))
      << messages[1].toStdString();
}

// A restore drops the address book's typed change without writing it into
// the restored table, and says whose change it was.
TEST_F(OrganizerWindows, ARestoreDiscardsTheTypedChangeAndSaysSo) {
  AddPeople({{"Baker", "Bo"}});
  AddressBook form;
  // Typed and not saved, so the box says Bob while the table still says Bo.
  QTest::keyClicks(Child<QLineEdit>(&form, "tFName"), "b");
  {
    // Plays the part of the restore: the table changes on disk while the window has an edit open.
    auto t = dbf::Table::Open(folder_, kPhoneTable);
    t->Set(0, {{*t->FieldIndex("WorkCity"), std::string("Restored")}});
    t->Commit();
  }
  shell::NotifyTablesReplaced();
  ASSERT_FALSE(Messages().empty());
  EXPECT_TRUE(Messages().back().contains(QStringLiteral("\"Baker, Bo\""))) << Messages().back().toStdString();
  EXPECT_TRUE(Messages().back().contains(QStringLiteral("discarded")));
  // The restored city is there and the first name is still Bo, so the typed change was not written
  // on top.
  EXPECT_EQ(Rows(kPhoneTable, {"FirstName", "WorkCity"}),
            (std::vector<std::vector<std::string>>{{"Bo", "Restored"}}));
  EXPECT_EQ(Child<QLineEdit>(&form, "tFName")->text(), QStringLiteral("Bo"));
  // The window shows the restored record with no edit left open.
  EXPECT_FALSE(Child<QPushButton>(&form, "cUpdate")->isEnabled());
}

TEST_F(OrganizerWindows, BackupDialogConfirmsCopiesAndReportsFailures) {
  // The dialog copies to and from the current folder, so the test moves into a folder of its own
  // and returns at the end.
  const fs::path here = fs::current_path();
  fs::create_directories(folder_ / "copies");
  fs::current_path(folder_ / "copies");
  BackupDialog form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Backup / Restore Databases"));
  EXPECT_TRUE(Child<QRadioButton>(&form, "Bbackup")->isChecked());
  int notices = 0;
  auto sub = shell::OnTablesReplaced([&] { ++notices; });

  // No: nothing copied.
  prompter_.QueueMessage(MessageAnswer::No);
  form.Ok();
  // One copy is looked for as a sign that the declined question stopped the whole backup.
  EXPECT_FALSE(fs::exists(folder_ / "copies" / "APPTDBF.BAK"));
  auto ask = prompter_.CallsOf(ScriptedPrompter::Kind::Message).back();
  EXPECT_EQ(ask.text, QStringLiteral("Are You Absolutely Sure ?"));
  EXPECT_EQ(ask.caption, QStringLiteral("Backup / Restore"));
  // No is the default, so pressing Enter by mistake starts nothing.
  EXPECT_EQ(ask.defaultAnswer, MessageAnswer::No);
  EXPECT_EQ(ask.icon, shell::MessageIcon::Critical);

  // Yes: all five.
  prompter_.QueueMessage(MessageAnswer::Yes);
  form.Ok();
  for (const auto& p : kBackupPairs) EXPECT_TRUE(fs::exists(folder_ / "copies" / p.copy)) << p.copy;
  // A backup leaves the program's tables as they are, so the windows are not told anything.
  EXPECT_EQ(notices, 0);

  // Restore with a copy missing: the message, the dialog stays.
  fs::remove(folder_ / "copies" / "TODODBF.BAK");
  Child<QRadioButton>(&form, "Brestore")->setChecked(true);
  // The dialog is shown so that the later check can tell whether the failed restore left it open.
  form.show();
  prompter_.QueueMessage(MessageAnswer::Yes);
  form.Ok();
  EXPECT_EQ(Messages().back(), QStringLiteral("Some Files Missing or Corrupt"));
  EXPECT_TRUE(form.isVisible());
  // A restore that failed must not make the windows load their tables again.
  EXPECT_EQ(notices, 0);
  form.Cancel();

  // A good restore tells the organizer windows.
  ASSERT_TRUE(RunBackup(BackupDirection::Backup, folder_, folder_ / "copies").ok);
  // The copies are complete again after the direct backup, and the dialog is still set to restore.
  prompter_.QueueMessage(MessageAnswer::Yes);
  form.Ok();
  EXPECT_EQ(notices, 1);
  Child<QPushButton>(&form, "Command3")->click();
  EXPECT_EQ(help_.topics, std::vector<int>{38});
  // The current folder belongs to the whole process, so it is put back for the tests that follow.
  fs::current_path(here);
}

TEST_F(OrganizerWindows, MenuEntriesOpenTheWindows) {
  // The entries are looked up by command and called as the menu would; no window is created
  // directly here.
  RegisterAddressBookOpeners();
  for (shell::EditorCommand handler :
       {shell::EditorCommand::AddressBook, shell::EditorCommand::ToDoList,
        shell::EditorCommand::BackupDatabases})
    ASSERT_NE(shell::FindOpener(handler), nullptr) << handler;
  (*shell::FindOpener(shell::EditorCommand::AddressBook))();
  EXPECT_NE(AddressBook::Existing(), nullptr);
  (*shell::FindOpener(shell::EditorCommand::ToDoList))();
  EXPECT_NE(TodoList::Existing(), nullptr);
  // The registered openers are global and have to go before the next test; the two windows are
  // destroyed in TearDown.
  shell::ClearOpeners();
}

}  // namespace
}  // namespace qbx::organizer
