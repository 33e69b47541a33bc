// qb2009pim: the planner. It reads no command line, settings or language
// file; its data lives in Data/qbdata.sqlite3 beside the program.
#include <QApplication>

#include "platform/calendar/ui/alarm_watcher.h"
#include "planner/core/sqlite_store.h"
#include "planner/ui/planner_commands.h"
#include "planner/ui/planner_window.h"
#include "shell/ui/program_name.h"
#include "platform/files/atomic_file.h"

int main(int argc, char** argv) {
  qbx::files::IgnoreFileSizeSignal();  // a size limit fails the write, not the program
  QApplication app(argc, argv);
  qbx::shell::NameProgram(QString::fromLatin1(qbx::planner::kPlannerTitle));

  qbx::planner::PlannerWindow window(qbx::planner::DefaultDatabasePath());
  qbx::planner::InstallPlannerCommands(window);
  qbx::calendar::AlarmWatcher alarms(window.Link());
  window.show();
  alarms.Start();
  return QApplication::exec();
}
