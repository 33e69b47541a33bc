// The main of every window test: windows open offscreen unless a display is
// asked for (QT_QPA_PLATFORM set by the caller). The library is taken from the
// build's program folder, and the INI files go to a private folder, removed at
// the end, so the tests never touch the user's own.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (std::getenv("QBX_PROGRAM_DIR") == nullptr) {
    ::setenv("QBX_PROGRAM_DIR", QBX_TEST_PROGRAM_DIR, 1);
  }
  std::string runtime = (std::filesystem::temp_directory_path() / "qbx-gui-tests-XXXXXX").string();
  const bool haveRuntime = ::mkdtemp(runtime.data()) != nullptr;
  if (haveRuntime) {
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    const std::string windows = runtime + "/windows";
    std::filesystem::create_directories(windows);
    ::setenv("QBX_WINDOWS_DIR", windows.c_str(), 1);
  }

  int result = 0;
  {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    result = RUN_ALL_TESTS();
  }
  if (haveRuntime) {
    std::error_code ec;
    std::filesystem::remove_all(runtime, ec);
  }
  return result;
}
