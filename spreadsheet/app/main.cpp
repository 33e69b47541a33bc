// qbxss: the spreadsheet program. Its command line is empty or the path of
// one workbook: the arguments are joined with blanks into that path.
#include <QApplication>

#include "spreadsheet/control/sheet_control.h"
#include "spreadsheet/ui/spc_chart_command.h"
#include "spreadsheet/ui/main_frame.h"
#include "shell/ui/program_name.h"
#include "spreadsheet/ui/program_state.h"
#include "platform/files/atomic_file.h"

int main(int argc, char** argv) {
  qbx::files::IgnoreFileSizeSignal();  // a size limit fails the write, not the program
  QApplication app(argc, argv);
  qbx::shell::NameProgram(QString::fromLatin1(qbx::spreadsheet::ui::kSheetProgramTitle));
  const QString commandLine = qbx::spreadsheet::ui::MainFrame::CommandLineText(QApplication::arguments());
  qbx::spreadsheet::ui::MainFrame frame;
  // View > Spc Chart: the chart reads the frame's last active sheet.
  qbx::spreadsheet::ui::SpcChartCommand spcChart([&frame]() -> const qbx::spreadsheet::Book* {
    const qbx::spreadsheet::control::SheetControl* book = frame.ActiveBook();
    return book ? &book->book() : nullptr;
  });
  frame.show();
  frame.Startup(commandLine);
  return QApplication::exec();
}
