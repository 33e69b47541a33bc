// Qbx-2018: the main program.
#include <QApplication>
#include <QMessageBox>

#include <cstdio>

#include "app/command_openers.h"
#include "shell/core/library_binding.h"
#include "app/help_setup.h"
#include "app/startup_check.h"
#include "shell/ui/about_box.h"
#include "shell/ui/data_messages_route.h"
#include "shell/ui/main_frame.h"
#include "shell/ui/program_name.h"
#include "platform/files/atomic_file.h"

int main(int argc, char** argv) {
  qbx::files::IgnoreFileSizeSignal();  // a size limit fails the write, not the program
  // Without its library the program does not start.
  if (!qbx::app::CheckLibraryAtStartup(argc, argv)) return 1;
  QApplication app(argc, argv);
  qbx::shell::NameProgram(QStringLiteral("QUILLBEX 2018"));
  QApplication::setWindowIcon(QIcon(qbx::shell::ApplicationPicture(64)));
  qbx::app::RegisterAllOpeners();
  // The data control's messages and beeps go through the program's prompter.
  qbx::shell::RouteDataMessagesToPrompter();

  qbx::shell::MainFrame frame;
  QObject::connect(&frame, &qbx::shell::MainFrame::programEnded, &app, &QCoreApplication::quit,
                   Qt::QueuedConnection);
  qbx::shell::MainFrame::StartupHooks hooks;
  hooks.setUpHelp = [] { qbx::app::SetUpHelp(); };
  hooks.splash = [](int ms) { qbx::shell::ShowSplash(ms); };
  try {
    frame.StartUp(hooks);
  } catch (const qbx::shell::LibraryError& e) {
    // The library went missing between the check and the settings.
    std::fprintf(stderr, "QUILLBEX 2018: %s\n", e.what());
    QMessageBox::critical(nullptr, QStringLiteral("QUILLBEX 2018"),
                          QString::fromLocal8Bit(e.what()));
    return 1;
  }
  const int status = QApplication::exec();
  qbx::app::CloseHelp();
  return status;
}
