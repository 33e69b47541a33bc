// The help windows are opened offscreen unless a display is asked for
// (QT_QPA_PLATFORM set by the caller), so the tests run anywhere.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // A private runtime folder, removed at the end.
  std::string runtime = (std::filesystem::temp_directory_path() / "qbx-help-tests-XXXXXX").string();
  const bool haveRuntime = ::mkdtemp(runtime.data()) != nullptr;
  if (haveRuntime) ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);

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
