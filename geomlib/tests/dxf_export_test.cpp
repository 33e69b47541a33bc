// The DXFTOQBG entry point of libQbxlib32.so, loaded by absolute path and
// bound by name as the main program binds it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "geomlib/exports/qbxlib32.h"
#include "geomlib/tests/stroke_font_fixture.h"

namespace {

using qbx::geomlib::testing::WorkFolder;

std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DxfExportTest, PointersFlagsAndTolerances) {
  void* handle = dlopen(QBXLIB32_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  auto* convert = reinterpret_cast<decltype(::DXFTOQBG)*>(dlsym(handle, "DXFTOQBG"));
  ASSERT_NE(convert, nullptr);
  WorkFolder work;
  const std::string splines = std::string(QBX_DXF_FIXTURES) + "/splines_R12.dxf";
  const std::string line = "line.dxf";
  {
    std::ofstream(line) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n2.5\n20\n1\n11\n4\n21\n1\n"
                           "0\nENDSEC\n0\nEOF\n";
  }

  EXPECT_EQ(convert(nullptr, "OUT.QBG", "*", 0.005f, 0), 1);
  EXPECT_EQ(convert(line.c_str(), nullptr, "*", 0.005f, 0), 2);
  EXPECT_FALSE(std::filesystem::exists("OUT.QBG"));
  // A null layer is every layer.
  EXPECT_EQ(convert(line.c_str(), "OUT.QBG", nullptr, 0.005f, 0), 0);
  EXPECT_EQ(Read("OUT.QBG"),
            "2 7 0 0 2.500000 1.000000 0.0 4.000000 1.000000 0.0 0.0\r\n"
            "-999 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\r\n");

  // Only the low byte of the arc-fit flag counts: 0x100 is off, 0x1FF on.
  ASSERT_EQ(convert(splines.c_str(), "OFF.QBG", "*", 0.005f, 0x100), 0);
  ASSERT_EQ(convert(splines.c_str(), "ON.QBG", "*", 0.005f, 0x1FF), 0);
  EXPECT_EQ(Read("OFF.QBG").find("\n3 "), std::string::npos);
  EXPECT_NE(Read("ON.QBG").find("\n3 "), std::string::npos);

  // Tolerances of 0, below 0 and not finite finish with rows.
  for (float tolerance : {0.0f, -0.5f, std::numeric_limits<float>::quiet_NaN()}) {
    for (int32_t arcFit : {0, 1}) {
      EXPECT_EQ(convert(splines.c_str(), "T.QBG", "*", tolerance, arcFit), 0);
      EXPECT_GT(Read("T.QBG").size(), 1000u);
    }
  }
  dlclose(handle);
}

// The library loaded as the main program loads it, with its two drawing
// import entry points; closed again at the end of the test.
struct DxfEntryPoints {
  DxfEntryPoints() : handle(dlopen(QBXLIB32_PATH, RTLD_NOW | RTLD_LOCAL)) {
    if (handle == nullptr) return;
    convert = reinterpret_cast<decltype(::DXFTOQBG)*>(dlsym(handle, "DXFTOQBG"));
    detail = reinterpret_cast<decltype(::DXFREFUSAL)*>(dlsym(handle, "DXFREFUSAL"));
  }
  ~DxfEntryPoints() {
    if (handle != nullptr) dlclose(handle);
  }
  DxfEntryPoints(const DxfEntryPoints&) = delete;
  DxfEntryPoints& operator=(const DxfEntryPoints&) = delete;
  bool Bound() const { return convert != nullptr && detail != nullptr; }

  void* handle;
  decltype(::DXFTOQBG)* convert = nullptr;
  decltype(::DXFREFUSAL)* detail = nullptr;
};

// Status 5 and its reason: the line and the text, cut to the caller's size;
// the next call clears it.
TEST(DxfExportTest, RefusalLineAndText) {
  const DxfEntryPoints library;
  ASSERT_TRUE(library.Bound());
  auto* convert = library.convert;
  auto* refusal = library.detail;
  WorkFolder work;
  const std::string longLine = std::string(QBX_DXF_FIXTURES) + "/hand_long_line.dxf";
  {
    std::ofstream("OUT.QBG") << "old";
  }
  EXPECT_EQ(convert(longLine.c_str(), "OUT.QBG", "*", 0.005f, 0), 5);
  EXPECT_EQ(Read("OUT.QBG"), "old");
  char text[256];
  EXPECT_EQ(refusal(text, sizeof text), 10);
  EXPECT_EQ(std::string(text),
            "\"2.5                                     ...\" is longer than the 80 characters a "
            "value may have");
  char small[5] = {'x', 'x', 'x', 'x', 'x'};
  EXPECT_EQ(refusal(small, 4), 10);
  EXPECT_EQ(std::string(small), "\"2.");
  EXPECT_EQ(small[4], 'x');
  EXPECT_EQ(refusal(nullptr, 100), 10);
  // Any next call clears it, whatever its status.
  EXPECT_EQ(convert("missing.dxf", "OUT.QBG", "*", 0.005f, 0), 1);
  EXPECT_EQ(refusal(text, sizeof text), 0);
  EXPECT_STREQ(text, "");
}

// After a conversion that stands, the same entry point tells what was left
// out, whole lines only; a refusal and the next call clear it.
TEST(DxfExportTest, SkippedEntitiesThroughTheDetailOfTheLastConversion) {
  const DxfEntryPoints library;
  ASSERT_TRUE(library.Bound());
  auto* convert = library.convert;
  auto* detail = library.detail;
  WorkFolder work;
  const std::string fixtures = QBX_DXF_FIXTURES;
  const std::string leftOut = fixtures + "/r2000_only_R2000.dxf";
  EXPECT_EQ(convert(leftOut.c_str(), "OUT.QBG", "*", 0.005f, 0), 0);
  char text[256];
  EXPECT_EQ(detail(text, sizeof text), 0);
  EXPECT_STREQ(text, "1 MTEXT\n1 ELLIPSE\n1 HATCH");
  char small[18];
  EXPECT_EQ(detail(small, sizeof small), 0);
  EXPECT_STREQ(small, "1 MTEXT\n1 ELLIPSE");
  EXPECT_EQ(detail(small, 5), 0);
  EXPECT_STREQ(small, "");
  const std::string complete = fixtures + "/blocks_R2000.dxf";
  EXPECT_EQ(convert(complete.c_str(), "OUT.QBG", "*", 0.005f, 0), 0);
  EXPECT_EQ(detail(text, sizeof text), 0);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(convert(leftOut.c_str(), "OUT.QBG", "*", 0.005f, 0), 0);
  const std::string refused = fixtures + "/hand_long_line.dxf";
  EXPECT_EQ(convert(refused.c_str(), "OUT.QBG", "*", 0.005f, 0), 5);
  EXPECT_EQ(detail(text, sizeof text), 10);
  EXPECT_EQ(std::string(text).find("MTEXT"), std::string::npos);
}

}  // namespace
