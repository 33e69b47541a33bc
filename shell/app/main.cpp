// Qbx-2018: the main program.
#include <QApplication>
#include <QMainWindow>

#include "core/settings_file.h"
#include "startup_check.h"

int main(int argc, char** argv) {
  // Runs before the QApplication below is made; on failure the program ends with exit code 1 and
  // no window.
  if (!qbx::shell::CheckLibraryAtStartup(argc, argv)) return 1;
  QApplication app(argc, argv);
  qbx::shell::LoadSettings();
  QMainWindow frame;
  frame.setWindowTitle("QUILLBEX 2018");
  frame.show();
  return app.exec();
}
