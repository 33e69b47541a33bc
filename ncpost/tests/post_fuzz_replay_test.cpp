// The fuzz target's seeds and every input it has found fault with, posted
// again through the same check; and the fault each kept input stood for.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "ncpost/core/machine_library.h"
#include "ncpost/core/post_processor.h"
#include "ncpost/core/post_sanity.h"
#include "platform/toolpath/toolpath_file.h"

namespace qbx::ncpost {
namespace {

TEST(PostFuzzReplay, SeedsAndFoundInputsPostSoundly) {
  int files = 0;
  for (const char* folder : {TOOLPATH_CORPUS, TOOLPATH_REGRESSIONS}) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (!entry.is_regular_file() || entry.path().filename() == ".keep") continue;
      SCOPED_TRACE(entry.path().string());
      ++files;
      EXPECT_EQ(PostFault(toolpath::ReadWholeFile(entry.path()).value_or("")), "");
    }
  }
  EXPECT_GE(files, 20);
}

// An arc of a huge radius in a DXF of lathe orientation would be millions of
// chords: the post refuses it at once, before writing anything.
TEST(PostFuzzReplay, LatheDxfRefusesAnArcOfTooManyChords) {
  MachineSettings dxf;
  dxf.MTYPE = kDxfFile;
  dxf.Absolute = 0;
  const std::string hugeArc = "0 1 0 0 0\r\n3 -1 0 0 5 0 0\r\n3 0 2.1e12 0 5 1 1\r\n-999.0\r\n";
  const auto start = std::chrono::steady_clock::now();
  const PostOutput out = RunPost(dxf, hugeArc, 0.001f);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_FALSE(out.result.complete);
  EXPECT_EQ(out.result.reason,
            "The arc tolerance is too small: the arcs would be cut into 68,837,441 chords, more than "
            "the 10,000,000 a post may write (the job would give 68,837,442 blocks)");
  EXPECT_EQ(out.text, "");

  // Its ordinary arcs are still chords within the tolerance.
  const PostOutput small = RunPost(dxf, "0 1 0 0 0\r\n3 -1 0 0 5 0 0\r\n-999.0\r\n", 0.001f);
  EXPECT_TRUE(small.result.complete) << small.result.Describe();
}

}  // namespace
}  // namespace qbx::ncpost
