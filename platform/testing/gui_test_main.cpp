// The main of every window test: windows open offscreen unless a display is
// asked for (QT_QPA_PLATFORM set by the caller). The library is taken from the
// build's program folder, and the INI files go to a private folder, removed at
// the end, so the tests never touch the user's own.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>

#include "platform/testing/temp_folder.h"

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (std::getenv("QBX_PROGRAM_DIR") == nullptr) {
    ::setenv("QBX_PROGRAM_DIR", QBX_TEST_PROGRAM_DIR, 1);
  }
  const qbx::tests::TempFolder runtime("qbx-gui-tests");
  ::setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
  const std::filesystem::path windows = runtime / "windows";
  std::filesystem::create_directories(windows);
  ::setenv("QBX_WINDOWS_DIR", windows.c_str(), 1);

  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
