// The library's record sink and the point-text tokenizer.
#include <gtest/gtest.h>

#include <cmath>

#include "geomlib/core/generator_status.h"
#include "geomlib/core/point_tokenizer.h"
#include "geomlib/core/toolpath_sink.h"
#include "geomlib/tests/toolpath_fixture.h"

namespace qbx::geomlib {
namespace {

using qbxtest::ReadText;
using qbxtest::TempFolder;
using qbxtest::WriteText;

// The expected text fixes eight decimals, CR LF line ends and the closing -999.0 line that Finish
// adds.
TEST(ToolpathSinkTest, WritesTheLibraryLineFormAndRemembersTheLastX) {
  TempFolder dir;
  ToolpathSink sink(dir.file());
  ASSERT_TRUE(sink.Open());
  // The two 7s are a centre given with code 0. It is accepted but not written; of these three
  // lines only the one with code 3 shows a centre.
  EXPECT_TRUE(sink.Write(0, 1.5f, -0.5f, 2, 0, 7, 7));
  EXPECT_TRUE(sink.Write(3, -2, 0, -1, 10, 0.25f, 0));
  EXPECT_TRUE(sink.Write(1, 4, 0, -1, 10));
  EXPECT_EQ(sink.LastX(), 4.0f);
  EXPECT_EQ(sink.Finish(), kPathDone);
  EXPECT_EQ(ReadText(dir.file()),
            "0 1.50000000 -0.50000000 2.00000000 0.00000000\r\n"
            "3 -2.00000000 0.00000000 -1.00000000 10.00000000 0.25000000 0.00000000\r\n"
            "1 4.00000000 0.00000000 -1.00000000 10.00000000\r\n"
            "-999.0\r\n");
}

TEST(ToolpathSinkTest, OverBudgetOrFailedWritesLeaveTheOldFile) {
  TempFolder dir;
  WriteText(dir.file(), "old");
  {
    // The budget is two records. The third Write is refused, and Finish then reports the path as
    // too long instead of putting the short one in place.
    ToolpathSink sink(dir.file(), 2);
    ASSERT_TRUE(sink.Open());
    EXPECT_TRUE(sink.Write(1, 0, 0, 0, 0));
    EXPECT_TRUE(sink.Write(1, 0, 0, 0, 0));
    EXPECT_FALSE(sink.Write(1, 0, 0, 0, 0));
    EXPECT_EQ(sink.Finish(), kPathTooLong);
  }
  EXPECT_EQ(ReadText(dir.file()), "old");
  {
    // Each line takes 47 bytes, so ten of them pass the limit of 100. The results of Write are
    // ignored because buffering may delay the error; Finish has to report it. The limit is
    // declared before the sink and so outlives it.
    qbxtest::FileSizeLimit limit(100);
    ToolpathSink sink(dir.file());
    ASSERT_TRUE(sink.Open());
    for (int i = 0; i < 10; ++i) sink.Write(1, 1, 2, 3, 4);
    EXPECT_EQ(sink.Finish(), kPathWriteFailed);
  }
  EXPECT_EQ(ReadText(dir.file()), "old");
  // Without its folder the sink cannot open, and Finish must still be callable and report the
  // failure.
  ToolpathSink nowhere(dir.Path() / "missing" / "NCCODE.DAT");
  EXPECT_FALSE(nowhere.Open());
  EXPECT_EQ(nowhere.Finish(), kPathWriteFailed);
}

TEST(PointTokenizerTest, ReadsCommaEndedNumbers) {
  struct Case {
    const char* text;
    std::vector<float> values;
  };
  const float inf = INFINITY;
  const Case cases[] = {
      {"1.5,-.5, 2 ,", {1.5f, -0.5f, 2, 0}},
      {"+3,1e2,", {3, 100, 0}},
      {"abc,,--1,4x,", {0, 0, 0, 0, 0}},  // not numbers, an empty token
      {"7", {7, 0, 0}},                   // the last token needs no comma; then nothing
      {"", {0, 0}},
      {"1e39,-1e400,1e-50,", {inf, -inf, 0}},  // beyond the float range
  };
  for (const auto& c : cases) {
    PointTokenizer tokens(c.text);
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      // Exact comparison is needed for the infinities, as a difference of two infinities is NaN.
      // Reading past the last token gives 0.
      EXPECT_EQ(tokens.Next(), c.values[i]) << '"' << c.text << "\" token " << i;
    }
  }
  // Each reader starts at the beginning of its own text.
  PointTokenizer first("1,2,");
  first.Next();
  PointTokenizer second("5,6,");
  EXPECT_EQ(second.Next(), 5.0f);
  EXPECT_EQ(first.Next(), 2.0f);
}

}  // namespace
}  // namespace qbx::geomlib
