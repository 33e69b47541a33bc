// The tool-path generators through libQbxlib32.so, as the main program calls
// them: each writes NCCODE.DAT of the current folder.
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

class GeneratorExportsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    handle_ = dlopen(QBXLIB32_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
    face_ = reinterpret_cast<decltype(::DoMillFace)*>(dlsym(handle_, "DoMillFace"));
    bore_ = reinterpret_cast<decltype(::BoreHole)*>(dlsym(handle_, "BoreHole"));
    pocket_ = reinterpret_cast<decltype(::Do_Pocket)*>(dlsym(handle_, "Do_Pocket"));
    ASSERT_NE(face_, nullptr);
    ASSERT_NE(bore_, nullptr);
    ASSERT_NE(pocket_, nullptr);
  }
  void TearDown() override {
    if (handle_ != nullptr) dlclose(handle_);
  }

  int32_t Face(const char* buffer = nullptr) {
    return face_(4, 1, 0, 0, 0.5f, 1, -0.1f, 0.5f, 10, 50, 1, buffer);
  }
  int32_t Bore() {
    return bore_(0, 0, 1.5f, 1, -0.5f, 0.375f, 0, 0, 0, 0.25f, 10, 0.5f, 0, 0, -1, 2);
  }
  int32_t Pocket(const char* points, int16_t count = 4) {
    return pocket_(1, 1, 0.5f, 0.25f, 0, -0.2f, 1, 5, count, points);
  }

  void* handle_ = nullptr;
  decltype(::DoMillFace)* face_ = nullptr;
  decltype(::BoreHole)* bore_ = nullptr;
  decltype(::Do_Pocket)* pocket_ = nullptr;
};

TEST_F(GeneratorExportsTest, WriteTheFileOfTheCurrentFolder) {
  TempFolder dir;
  InFolder here(dir.Path());
  char unused[16] = "ignored";
  EXPECT_EQ(Face(), 0);  // the buffer is not used: NULL is fine
  EXPECT_EQ(ReadText(dir.file()).rfind("0 4.50000000 0.00000000 1.00000000 0.00000000\r\n", 0), 0u);
  EXPECT_EQ(Face(unused), 0);
  EXPECT_EQ(Bore(), 0);
  EXPECT_EQ(ReadText(dir.file()).rfind("0 0.00000000 0.00000000 1.00000000 10.00000000\r\n", 0),
            0u);
  EXPECT_EQ(Pocket("0,0,0,2,2,2,2,0,"), 0);
  EXPECT_EQ(ReadText(dir.file()).rfind("0 0.25000000 0.25000000 1.00000000 5.00000000\r\n", 0), 0u);
  const std::string text = ReadText(dir.file());
  EXPECT_EQ(text.substr(text.size() - 8), "-999.0\r\n");
}

TEST_F(GeneratorExportsTest, StatusesAndWhatTheyLeave) {
  TempFolder dir;
  InFolder here(dir.Path());
  WriteText(dir.file(), "old");
  EXPECT_EQ(Pocket(nullptr), 5);  // no point text: no crash, old file kept
  EXPECT_EQ(ReadText(dir.file()), "old");
  EXPECT_EQ(face_(4, 1, 0, 0, 0, 1, -0.1f, 0.1f, 10, 50, 1, nullptr), 5);
  EXPECT_EQ(ReadText(dir.file()), "old");
  EXPECT_EQ(bore_(0, 0, 0.25f, 1, -0.5f, 0.375f, 0, 0, 0, 0.25f, 10, 0.5f, 0, 0, -1, 2), 1);
  EXPECT_EQ(ReadText(dir.file()), "old");
  EXPECT_EQ(Pocket("0,0,0,4,2,2,4,4,4,0,", 5), 1);  // not convex: the old file stays
  EXPECT_EQ(ReadText(dir.file()), "old");
}

TEST_F(GeneratorExportsTest, AFileThatCannotBeWrittenGivesNineAndKeepsTheOldOne) {
  {
    // No files can be made in /proc, not even by root.
    InFolder here("/proc");
    EXPECT_EQ(Face(), 9);
    EXPECT_EQ(Bore(), 9);
    EXPECT_EQ(Pocket("0,0,0,2,2,2,2,0,"), 9);
    EXPECT_EQ(Pocket("0,0,0,1,", 2), 1);  // refused before any file is made
  }
  TempFolder dir;
  InFolder here(dir.Path());
  WriteText(dir.file(), "old");
  qbxtest::FileSizeLimit limit(64);  // every path here is longer
  EXPECT_EQ(Face(), 9);
  EXPECT_EQ(Bore(), 9);
  EXPECT_EQ(Pocket("0,0,0,2,2,2,2,0,"), 9);
  EXPECT_EQ(ReadText(dir.file()), "old");
}

}  // namespace
