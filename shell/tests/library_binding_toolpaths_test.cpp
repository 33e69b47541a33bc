// The typed wrappers of the tool-path generators pass their values through
// and return the library's status.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/core/library_binding.h"
#include "platform/testing/temp_folder.h"

namespace qbx::shell {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST(LibraryBindingToolpathsTest, WrappersWriteTheFileAndReturnTheStatus) {
  ::setenv("QBX_PROGRAM_DIR", QBX_TEST_PROGRAM_DIR, 1);
  const qbx::tests::TempFolder work("qbx-binding");
  const fs::path dir = work.Path();
  const fs::path old = fs::current_path();
  fs::current_path(dir);

  EXPECT_EQ(lib::DoMillFace(4, 1, 0, 0, 0.5f, 1, -0.1f, 0.5f, 10, 50, 1), 0);
  EXPECT_EQ(Read(dir / "NCCODE.DAT").substr(0, 2), "0 ");
  EXPECT_EQ(lib::BoreHole(0, 0, 1.5f, 1, -0.5f, 0.375f, 0, 0, 0, 0.25f, 10, 0.5f, true, false,
                          true, 2),
            0);
  // The clockwise flag arrives: the finishing ring is a code 2 arc.
  EXPECT_NE(Read(dir / "NCCODE.DAT").find("\r\n2 1.25000000 "), std::string::npos);
  EXPECT_EQ(lib::BoreHole(0, 0, 0.25f, 1, -0.5f, 0.375f, 0, 0, 0, 0.25f, 10, 0.5f, false, false,
                          false, 1),
            1);
  EXPECT_EQ(lib::Do_Pocket(1, 1, 0.5f, 0.25f, 0, -0.2f, 1, 5, 4, "0,0,0,2,2,2,2,0,"), 0);
  const std::string pocket = Read(dir / "NCCODE.DAT");
  EXPECT_EQ(lib::Do_Pocket(1, 1, 1.5f, 0.25f, 0, -0.2f, 1, 5, 4, "0,0,0,1,1,1,1,0,"), 2);
  EXPECT_EQ(Read(dir / "NCCODE.DAT"), pocket);  // a refused pocket keeps the earlier path
  // Spline cutting: the side arrives (0.25 to the left of +X).
  EXPECT_EQ(lib::CutSpline(0.5f, -0.5f, 5, 0.5f, 1, 2, "0,0,2,0,"), 0);
  EXPECT_EQ(Read(dir / "NCCODE.DAT").rfind("1 0.00000000 0.25000000 ", 0), 0u);
  EXPECT_EQ(lib::CutSpline(0.5f, -0.5f, 5, 0.5f, 1, 51, "0,0,2,0,"), 1);

  fs::current_path(old);
}

}  // namespace
}  // namespace qbx::shell
