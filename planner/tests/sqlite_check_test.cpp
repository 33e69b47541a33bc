// What the windows stored, read back by the sqlite3 command-line tool: the
// rows per resource, the database's own integrity and foreign key checks, a
// purge that leaves no orphan, and a second start that shows the same data.
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "platform/calendar/ui/calendar_link.h"
#include "platform/calendar/ui/contact_grid.h"
#include "platform/calendar/ui/day_view.h"
#include "platform/calendar/ui/task_list.h"
#include "planner/tests/store_test_support.h"
#include "planner/ui/planner_window.h"
#include "shell/ui/prompter.h"
#include "shell/ui/tests/window_test_support.h"

namespace qbx::planner {
namespace {

using shell::testing::Child;
using shell::testing::WhenModal;

// Runs the tool as a separate process, so the result does not depend on the store's own reading
// code. The SQL goes as one argument without a shell and needs no extra quoting. Only standard
// output is returned, trimmed. A tool that cannot be started or does not end in 30 seconds gives
// the marker text, which matches no expected result.
QString Sqlite(const std::filesystem::path& file, const QString& sql) {
  QProcess p;
  p.start(QStringLiteral("sqlite3"), {QString::fromStdString(file.string()), sql});
  if (!p.waitForFinished(30000)) return QStringLiteral("<sqlite3 did not finish>");
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Prepares the answers for the next dialog, so call it before the action that opens one. The
// handler runs after this function has returned and therefore holds its own copy of the values.
// Each name is tried as a line edit, then as a plain text edit; a name that fits neither is
// skipped.
void Fill(std::vector<std::pair<const char*, QString>> values) {
  WhenModal([values](QWidget* dialog) {
    for (const auto& [name, text] : values) {
      if (auto* line = dialog->findChild<QLineEdit*>(QString::fromLatin1(name))) {
        line->setText(text);
      } else if (auto* memo = dialog->findChild<QPlainTextEdit*>(QString::fromLatin1(name))) {
        memo->setPlainText(text);
      }
    }
    Child<QAbstractButton>(dialog, "BtnOK")->click();
  });
}

// Adds a resource with one event, two tasks (one completed) and a contact.
void AddResourceWithRecords(PlannerWindow& form, const QString& name, int day, int category) {
  form.ShowPanel(10);
  Fill({{"EditDescription", name}});
  Child<QToolButton>(&form, "BtnAddRes")->click();
  form.ShowPanel(0);
  form.Link().SetDate(QDate(2026, 7, day));
  auto* view = Child<calendar::DayView>(&form, "VpDayView1");
  // Fill cannot set a combo box, so this dialog gets its own handler. Description, end time and
  // category are set here, while the start comes from AddEventAt: 14:30 to 4:45 PM is stored as
  // T14:30:00 and T16:45:00.
  WhenModal([&](QWidget* dialog) {
    Child<QLineEdit>(dialog, "EditDescription")->setText(name + " service");
    Child<QLineEdit>(dialog, "EditEndTime")->setText("4:45 PM");
    Child<QComboBox>(dialog, "ComboCategory")->setCurrentIndex(category);
    Child<QAbstractButton>(dialog, "BtnOK")->click();
  });
  view->AddEventAt({{2026, 7, day}, 14, 30, 0});
  auto* tasks = Child<calendar::TaskList>(&form, "VpTaskList2");
  Fill({{"EditDescription", name + " task A"}, {"EditDueDate", QStringLiteral("7/%1/26").arg(day)}});
  tasks->AddTask();
  Fill({{"EditDescription", name + " task B"}});
  tasks->AddTask();
  // Row 1 is task B, so task A stays open and only B gets a completion date.
  tasks->Grid()->item(1, 0)->setCheckState(Qt::Checked);
  QTest::qWait(20);
  Fill({{"EditLastName", name}, {"EditEmail", name.toLower() + "@example.com"}});
  Child<calendar::ContactGrid>(&form, "VpContactGrid1")->AddContact();
}

TEST(SqliteCheckTest, TheSqliteToolReadsWhatTheWindowsWroteAndAPurgeLeavesNoOrphan) {
  // Probes for the tool with a query that needs no tables; any answer but 1 skips the test.
  if (Sqlite("/dev/null", "SELECT 1") != "1") GTEST_SKIP() << "sqlite3 is not installed";
  testing::TempFolder folder;
  const auto file = folder.Path() / "Data" / "qbdata.sqlite3";
  // Declared outside the window blocks, so that the override outlasts both windows.
  shell::ScriptedPrompter prompter;
  shell::PrompterOverride override(prompter);
  {
    PlannerWindow form(file);
    form.show();
    AddResourceWithRecords(form, "Mill", 6, 2);
    AddResourceWithRecords(form, "Lathe", 8, 7);
  }
  // Sorted by name, so Lathe comes before Mill although Mill was added first. Categories 2 and 7
  // are the combo box indexes passed above.
  EXPECT_EQ(Sqlite(file, "SELECT r.Description, e.Description, e.Category, e.StartTime, e.EndTime"
                         " FROM Events e JOIN Resources r USING (ResourceID) ORDER BY 1"),
            "Lathe|Lathe service|7|2026-07-08T14:30:00|2026-07-08T16:45:00\n"
            "Mill|Mill service|2|2026-07-06T14:30:00|2026-07-06T16:45:00");
  const QString today = QDate::currentDate().toString(Qt::ISODate);
  // Task B has no due date and task A no completion date; IFNULL prints these as a dash, so a null
  // shows plainly in the expected text.
  EXPECT_EQ(Sqlite(file, "SELECT ResourceID, Description, IFNULL(DueDate, '-'), Complete,"
                         " IFNULL(CompletedOn, '-') FROM Tasks ORDER BY RecordID"),
            QStringLiteral("1|Mill task A|2026-07-06|0|-\n1|Mill task B|-|1|%1\n"
                           "2|Lathe task A|2026-07-08|0|-\n2|Lathe task B|-|1|%1")
                .arg(today));
  EXPECT_EQ(Sqlite(file, "SELECT ResourceID, LastName, Email FROM Contacts ORDER BY 1"),
            "1|Mill|mill@example.com\n2|Lathe|lathe@example.com");
  EXPECT_EQ(Sqlite(file, "PRAGMA integrity_check"), "ok");
  // This check prints one row per broken reference, so no output means none was found.
  EXPECT_EQ(Sqlite(file, "PRAGMA foreign_key_check"), "");

  // All records of resource 2 are kept as text before the purge and compared afterwards, which
  // would show a changed field as well as a lost row.
  const QString lathe = Sqlite(file, "SELECT * FROM Events WHERE ResourceID = 2;"
                                     "SELECT * FROM Tasks WHERE ResourceID = 2;"
                                     "SELECT * FROM Contacts WHERE ResourceID = 2");
  {
    PlannerWindow form(file);
    form.show();
    EXPECT_EQ(form.Link().ResourceId(), 1);  // the lowest number
    form.Link().SetDate(QDate(2026, 7, 6));
    EXPECT_EQ(Child<calendar::DayView>(&form, "VpDayView1")->Events().size(), 1u);
    EXPECT_EQ(Child<calendar::TaskList>(&form, "VpTaskList2")->Shown().size(), 2u);
    form.ShowPanel(10);
    // The answer must be queued before the click, since the question is asked while the click is
    // being handled.
    prompter.QueueMessage(shell::MessageAnswer::Yes);
    Child<QToolButton>(&form, "BtnDelRes")->click();
  }
  for (const char* table : {"Resources", "Events", "Tasks", "Contacts"}) {
    EXPECT_EQ(Sqlite(file, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ResourceID = 1")
                               .arg(QString::fromLatin1(table))),
              "0")
        << table;
  }
  EXPECT_EQ(Sqlite(file, "SELECT * FROM Events WHERE ResourceID = 2;"
                         "SELECT * FROM Tasks WHERE ResourceID = 2;"
                         "SELECT * FROM Contacts WHERE ResourceID = 2"),
            lathe);
  EXPECT_EQ(Sqlite(file, "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(Sqlite(file, "PRAGMA foreign_key_check"), "");
  EXPECT_EQ(Sqlite(file, "PRAGMA foreign_key_list(Events)").section('|', 6, 6), "CASCADE");
}

}  // namespace
}  // namespace qbx::planner
