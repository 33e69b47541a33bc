// The drawing import's fuzz findings, replayed: each input (byte 0 the
// options as the fuzz target reads them, the rest DXF text) converts to a
// status the caller knows, and arc fitting writes ARCFIT.TMP once per
// conversion, not once per fitted chain (an fsync'd file per arc of a block
// inserted a thousand times made imports take minutes).
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "geomlib/core/dxf_import.h"
#include "geomlib/tests/stroke_font_fixture.h"
#include "platform/files/atomic_file.h"

namespace qbx::geomlib {
namespace {

namespace fs = std::filesystem;

TEST(DxfFuzzReplay, EveryFindingConvertsWithOneArcFitWrite) {
  int replayed = 0;
  for (const auto& entry : fs::directory_iterator(QBX_DXF_REGRESSIONS)) {
    if (!entry.path().filename().string().starts_with("dxf-")) continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    DxfImportOptions options;
    options.arcFit = (bytes[0] & 1) != 0;
    options.layer = (bytes[0] & 2) != 0 ? "A" : "*";
    options.tolerance = 0.01f;
    testing::WorkFolder work;  // ARCFIT.TMP goes to the current folder
    // The first write passes; any second one would fail and be counted.
    files::ScopedWriteFault secondWrite({1, -1, 0, ENOSPC});
    const DxfConversion c = ConvertDxfText(std::string_view(bytes).substr(1), options);
    EXPECT_TRUE(c.status == 0 || c.status == 3 || c.status == 4 || c.status == 5) << c.status;
    EXPECT_EQ(files::FailedWrites(), 0);
    ++replayed;
  }
  EXPECT_GE(replayed, 2);
}

}  // namespace
}  // namespace qbx::geomlib
