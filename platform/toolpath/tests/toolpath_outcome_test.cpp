#include "platform/toolpath/toolpath_outcome.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace qbx::toolpath {
namespace {

namespace fs = std::filesystem;

// Every way a write ends: the outcome, and the file the next reader finds
// (the earlier one whenever the write did not complete).
TEST(WriteToolpath, OutcomeAndFileOfEveryEnding) {
  std::string pattern = (fs::temp_directory_path() / "qbx-outcome-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path file = fs::path(pattern) / "NCCODE.DAT";
  const std::string kOld = "old\r\n";
  struct Case {
    const char* name;
    fs::path path;
    std::function<bool(ToolpathFileWriter&)> records;
    ToolpathOutcome outcome;
    std::string text;
  };
  const Case cases[] = {
      {"complete", file, [](ToolpathFileWriter& w) { return w.WriteMotion(0, 1, 2, 3, 4); },
       ToolpathOutcome::kWritten, " 0  1.0 2.0 3.0 4.0\r\n-999.0\r\n"},
      {"no records", file, [](ToolpathFileWriter&) { return true; }, ToolpathOutcome::kWritten,
       "-999.0\r\n"},
      {"value not finite", file,
       [](ToolpathFileWriter& w) {
         return w.WriteMotion(0, 1, 2, 3, 4) && w.WriteMotion(1, std::nanf(""), 2, 3, 4);
       },
       ToolpathOutcome::kNotFinite, kOld},
      // The records give up without a failed write: nothing is put in place.
      {"records give up", file,
       [](ToolpathFileWriter& w) { return w.WriteMotion(0, 1, 2, 3, 4) && false; },
       ToolpathOutcome::kCannotCreate, kOld},
      {"folder missing", fs::path(pattern) / "no-such-folder" / "NCCODE.DAT",
       [](ToolpathFileWriter&) { return true; }, ToolpathOutcome::kCannotCreate, kOld},
  };
  for (const Case& c : cases) {
    {
      std::ofstream old(file, std::ios::binary | std::ios::trunc);
      old << kOld;
    }
    EXPECT_EQ(WriteToolpath(c.path, c.records), c.outcome) << c.name;
    EXPECT_EQ(ReadWholeFile(file).value(), c.text) << c.name;
  }
  fs::remove_all(pattern);
}

}  // namespace
}  // namespace qbx::toolpath
