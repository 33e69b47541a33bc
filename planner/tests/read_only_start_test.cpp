// A data folder the user cannot write, with a database file the user could
// write: found at start, said once, and every change refused before a dialog
// opens, while the data stays on view. Tests run as root in CI, where no
// folder is read-only: the window then runs in a child process with the
// privileges dropped by setpriv (util-linux).
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <unistd.h>

#include "platform/calendar/ui/calendar_link.h"
#include "platform/calendar/ui/contact_grid.h"
#include "platform/calendar/ui/day_view.h"
#include "platform/calendar/ui/task_list.h"
#include "planner/tests/planner_window_fixture.h"

namespace qbx::planner {
namespace {

using shell::testing::Child;

constexpr const char* kDatabaseVariable = "QBX_READ_ONLY_DATABASE";

QByteArray Sha256(const std::filesystem::path& file) {
  QFile f(QString::fromStdString(file.string()));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
}

class ReadOnlyStartTest : public testing::PlannerWindowTest {};

TEST_F(ReadOnlyStartTest, AFolderThatCannotBeWrittenOpensTheDataReadOnly) {
  Seed({"cell 1"});
  {
    SqliteStore store(File());
    calendar::Event e;
    e.resourceId = 1;
    e.description = "Turn 4471-B shafts";
    e.start = {{2026, 12, 12}, 9};
    e.end = {{2026, 12, 12}, 10};
    store.AddEvent(e);
    calendar::Task t;
    t.resourceId = 1;
    t.description = "Order collet set ER32";
    store.AddTask(t);
  }
  namespace fs = std::filesystem;
  fs::permissions(folder_.Path(), fs::perms::owner_all | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
  fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::group_write | fs::perms::others_read |
                              fs::perms::others_write);
  fs::permissions(File().parent_path(), fs::perms::owner_read | fs::perms::owner_exec |
                                            fs::perms::group_read | fs::perms::group_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
  const QByteArray before = Sha256(File());

  QStringList args{QStringLiteral("--gtest_filter=ReadOnlyStartTest.DISABLED_WindowOverTheReadOnlyFolder"),
                   QStringLiteral("--gtest_also_run_disabled_tests")};
  QString program = QCoreApplication::applicationFilePath();
  if (::geteuid() == 0) {  // as nobody, to whom the folder is another's
    // A copy nobody can run, wherever the build lies.
    const fs::path copy = folder_.Path() / "planner_ui_tests";
    fs::copy_file(program.toStdString(), copy);
    fs::permissions(copy, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    program = QString::fromStdString(copy.string());
    args.prepend(program);
    args = QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                       QStringLiteral("--clear-groups")} + args;
    program = QStringLiteral("setpriv");
  }
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QString::fromLatin1(kDatabaseVariable), QString::fromStdString(File().string()));
  env.insert(QStringLiteral("HOME"), QStringLiteral("/tmp"));
  child.setProcessEnvironment(env);
  child.start(program, args);
  ASSERT_TRUE(child.waitForFinished(60000));
  const QString output = QString::fromUtf8(child.readAllStandardOutput());
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString()
                                 << child.readAllStandardError().toStdString();
  EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
  fs::permissions(File().parent_path(), fs::perms::owner_all);
  EXPECT_EQ(Sha256(File()), before);
}

// Run by the test above in a child process, as a user who cannot write the
// folder.
TEST_F(ReadOnlyStartTest, DISABLED_WindowOverTheReadOnlyFolder) {
  const char* database = std::getenv(kDatabaseVariable);
  ASSERT_NE(database, nullptr);
  // Any dialog that opens is a fault: it is closed and counted.
  int dialogs = 0;
  QTimer guard;
  QObject::connect(&guard, &QTimer::timeout, [&] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      ++dialogs;
      w->close();
    }
  });
  guard.start(20);
  PlannerWindow form{std::filesystem::path(database)};
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(Messages()[0].contains(QString::fromLatin1(database))) << Messages()[0].toStdString();
  EXPECT_TRUE(Messages()[0].contains("cannot be written")) << Messages()[0].toStdString();
  auto* note = form.statusBar()->findChild<QLabel*>(QStringLiteral("ReadOnlyNote"));
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->text().startsWith("Read-only: ")) << note->text().toStdString();

  // The data is shown.
  form.Link().SetDate(QDate(2026, 12, 12));
  auto* day = Child<calendar::DayView>(&form, "VpDayView1");
  ASSERT_EQ(day->Events().size(), 1u);
  auto* tasks = Child<calendar::TaskList>(&form, "VpTaskList2");
  ASSERT_EQ(tasks->Shown().size(), 1u);

  // Every way to change is refused before a dialog opens.
  const int told = static_cast<int>(Messages().size());
  day->ScrollToHour(7);
  QTest::mouseDClick(day->viewport(), Qt::LeftButton, {}, day->SlotPoint(0, 11, 0));
  QTest::mouseDClick(day->viewport(), Qt::LeftButton, {}, day->EventRect(day->Events()[0].id).center());
  QTest::mouseClick(day->viewport(), Qt::LeftButton, {}, day->EventRect(day->Events()[0].id).center());
  QTest::keyClick(day, Qt::Key_Delete);
  QTest::keyClick(tasks->Grid(), Qt::Key_Insert);
  tasks->EditTask(0);
  tasks->Grid()->setCurrentCell(0, 1);
  QTest::keyClick(tasks->Grid(), Qt::Key_Delete);
  tasks->Grid()->item(0, 0)->setCheckState(Qt::Checked);
  Child<calendar::ContactGrid>(&form, "VpContactGrid1")->AddContact();
  form.ShowPanel(10);
  Child<QToolButton>(&form, "BtnAddRes")->click();
  Child<QToolButton>(&form, "BtnDelRes")->click();
  Child<QLineEdit>(&form, "EditResDescr")->setText("cell 1 - night");
  Child<QToolButton>(&form, "BtnApplyRes")->click();
  QTest::qWait(100);
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(Messages().size(), told + 11) << Messages().join("\n").toStdString();
  for (int i = told; i < Messages().size(); ++i) {
    EXPECT_TRUE(Messages()[i].startsWith("Nothing can be changed")) << Messages()[i].toStdString();
  }
  EXPECT_FALSE(tasks->Shown()[0].complete);
}

}  // namespace
}  // namespace qbx::planner
