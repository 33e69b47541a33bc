// The ingraver entry point of libQbxlib32.so, loaded by absolute path and
// bound by name as the main program binds it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "geomlib/exports/qbxlib32.h"
#include "geomlib/tests/stroke_font_fixture.h"

namespace {

using qbx::geomlib::testing::ReadBytes;
using qbx::geomlib::testing::TinyFont;
using qbx::geomlib::testing::WorkFolder;
using qbx::geomlib::testing::WriteBytes;

TEST(EngravingExportTest, FlagsPointersAndStatuses) {
  void* handle = dlopen(QBXLIB32_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  auto* ingraver = reinterpret_cast<decltype(::ingraver)*>(dlsym(handle, "ingraver"));
  ASSERT_NE(ingraver, nullptr);

  WorkFolder work;
  WriteBytes(work.Path() / "USER.CHR", TinyFont());
  const std::string folder = work.Path().string() + "\\";
  auto engrave = [&](const char* text, const char* fonts, int32_t mirror) {
    return ingraver(11, 1, 0, 0, 10, 0, 0, 0, 0, 0, 1, text, fonts, mirror);
  };

  // Only the low byte of the mirror flag counts.
  EXPECT_EQ(engrave("B", folder.c_str(), 0x100), 0);
  EXPECT_EQ(ReadBytes("INGQBG.TMP"), "2 1 0 0 0.000000 0.000000 0.0 6.000000 0.000000 0.0 0.0\r\n");
  EXPECT_EQ(engrave("B", folder.c_str(), 0x1FF), 0);
  EXPECT_EQ(ReadBytes("INGQBG.TMP"), "2 1 0 0 0.000000 0.000000 0.0 -6.000000 0.000000 0.0 0.0\r\n");
  EXPECT_EQ(engrave("B", folder.c_str(), -1), 0);
  EXPECT_EQ(ReadBytes("INGQBG.TMP"), "2 1 0 0 0.000000 0.000000 0.0 -6.000000 0.000000 0.0 0.0\r\n");

  // Null texts: the folder is a missing font, the text an empty one (after
  // the font test).
  EXPECT_EQ(engrave("B", nullptr, 0), 1);
  EXPECT_EQ(engrave(nullptr, folder.c_str(), 0), 4);
  EXPECT_EQ(engrave(nullptr, "/no/such/folder", 0), 1);
  EXPECT_EQ(ReadBytes("INGQBG.TMP"), "2 1 0 0 0.000000 0.000000 0.0 -6.000000 0.000000 0.0 0.0\r\n");
  dlclose(handle);
}

}  // namespace
