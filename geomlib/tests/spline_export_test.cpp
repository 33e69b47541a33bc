// Spline cutting through libQbxlib32.so, as the main program calls it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "geomlib/exports/qbxlib32.h"
#include "geomlib/tests/toolpath_fixture.h"

namespace {

using qbxtest::InFolder;
using qbxtest::ReadText;
using qbxtest::TempFolder;
using qbxtest::WriteText;

// Loads the shared library for each test, looks up CutSpline and calls it with plain arguments.
// The call takes no path, so each test first enters a temporary folder and then looks for the
// result there. The pointer is valid only until TearDown closes the library.
class SplineExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    handle_ = dlopen(QBXLIB32_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
    cut_ = reinterpret_cast<decltype(::CutSpline)*>(dlsym(handle_, "CutSpline"));
    ASSERT_NE(cut_, nullptr);
  }
  void TearDown() override {
    if (handle_ != nullptr) dlclose(handle_);
  }

  void* handle_ = nullptr;
  decltype(::CutSpline)* cut_ = nullptr;
};

TEST_F(SplineExportTest, WritesTheFileOfTheCurrentFolder) {
  TempFolder dir;
  InFolder here(dir.Path());
  ASSERT_EQ(cut_(0.5f, -0.25f, 8, 0.5f, 1, 2, "0,0,2,0,"), 0);
  // Travel is along +X, so side 1 with tool 0.5 puts the first point at Y 0.25; depth and feed
  // follow.
  EXPECT_EQ(ReadText(dir.file()).rfind("1 0.00000000 0.25000000 -0.25000000 8.00000000\r\n", 0),
            0u);
  const std::string done = ReadText(dir.file());
  EXPECT_EQ(done.substr(done.size() - 8), "-999.0\r\n");
  // Refusals, a null text among them, leave the file.
  EXPECT_EQ(cut_(0.5f, -0.25f, 8, 0.5f, 1, 51, "0,0,2,0,"), 1);
  EXPECT_EQ(cut_(0.5f, -0.25f, 8, 0.5f, 1, 3, nullptr), 2);
  EXPECT_EQ(cut_(0.5f, -0.25f, 8, 0.5f, 1, 0, nullptr), 3);
  EXPECT_EQ(ReadText(dir.file()), done);
}

TEST_F(SplineExportTest, AFileThatCannotBeWrittenGivesNine) {
  TempFolder dir;
  InFolder here(dir.Path());
  WriteText(dir.file(), "old");
  {
    qbxtest::FileSizeLimit limit(100);
    EXPECT_EQ(cut_(0.01f, -0.25f, 8, 0, 0, 3, "0,0,1,1,2,0,"), 9);
  }
  EXPECT_EQ(ReadText(dir.file()), "old");
}

}  // namespace
