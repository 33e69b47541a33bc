// The tests' own folder: a new empty one per object, gone with all it holds
// when the object goes.
#include "platform/testing/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace qbx::tests {
namespace {

namespace fs = std::filesystem;

TEST(TempFolder, EachIsNewAndEmptyAndGoesWithEverythingInIt) {
  fs::path kept;
  {
    const TempFolder a("qbx-fixture");
    const TempFolder b("qbx-fixture");
    ASSERT_NE(a.Path(), b.Path());
    ASSERT_TRUE(fs::is_directory(a.Path()));
    EXPECT_TRUE(fs::is_empty(a.Path()));
    EXPECT_EQ(a.Path().parent_path(), fs::temp_directory_path());
    EXPECT_EQ(a.Path().filename().string().rfind("qbx-fixture-", 0), 0u);

    fs::create_directories(a / "deep" / "er");
    std::ofstream(a / "deep" / "er" / "NCCODE.DAT") << "-999.0\r\n";
    EXPECT_EQ(a / "x", a.Path() / "x");
    kept = a.Path();
  }
  EXPECT_FALSE(fs::exists(kept));
}

}  // namespace
}  // namespace qbx::tests
