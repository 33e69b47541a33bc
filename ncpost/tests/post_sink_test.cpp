// The post hands its text on piece by piece: pieces of any size, cut inside
// records and lines, carry the same bytes; a post that stops has sent its
// text up to there; a sink that refuses stops the post; a file read in
// windows posts as its text does.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ncpost/core/post_processor.h"
#include "ncpost/tests/fixtures.h"
#include "platform/testing/temp_folder.h"
#include "platform/toolpath/toolpath_file.h"

namespace qbx::ncpost {
namespace {

// Keeps each piece apart, so a test can check both the joined text and where it was cut. It can
// also be told to refuse after a number of pieces, and it then counts any calls that still arrive.
class RecordingSink : public PostSink {
 public:
  // A negative refuseAfter means the sink takes everything; 0 would refuse the first piece.
  explicit RecordingSink(std::size_t pieceBytes, long refuseAfter = -1)
      : pieceBytes_(pieceBytes), refuseAfter_(refuseAfter) {}
  bool Write(std::string_view piece) override {
    // Tested before refused_ is set below, so the refusing call itself is not counted, only those
    // after it.
    if (refused_) ++writesAfterRefusal;
    if (refuseAfter_ >= 0 && static_cast<long>(pieces.size()) >= refuseAfter_) {
      refused_ = true;
      return false;
    }
    // Copies the bytes, because a view says nothing about how long the text behind it lives.
    pieces.emplace_back(piece);
    return true;
  }
  std::size_t PieceBytes() const override { return pieceBytes_; }
  std::string Text() const {
    std::string text;
    for (const std::string& p : pieces) text += p;
    return text;
  }
  std::vector<std::string> pieces;
  int writesAfterRefusal = 0;

 private:
  std::size_t pieceBytes_;
  long refuseAfter_;
  bool refused_ = false;
};

// Absolute is set as -1 or 0. For a DXF machine, absolute = false therefore means the lathe
// orientation.
MachineSettings Machine(int type, int arcType = 1, bool absolute = true) {
  MachineSettings s;
  s.MTYPE = static_cast<int16_t>(type);
  s.ARCTYPE = static_cast<int16_t>(arcType);
  s.Absolute = absolute ? -1 : 0;
  return s;
}

// The post into one string is the reference for each machine and path. The same post is then cut
// into pieces of 1, 7 and 64 bytes, and both the joined text and the result must agree, also where
// a pairing stops.
TEST(PostSink, PiecesOfAnySizeCarryTheWholeText) {
  const MachineSettings machines[] = {
      Machine(kMill), Machine(kMill, 6), Machine(kMill, 5, false), Machine(kLathe, 1),
      Machine(kBendixMill), Machine(kDxfFile, 1, false), Machine(kPrintFile),
  };
  const std::string_view paths[] = {fixtures::kMixed, fixtures::kArcs, fixtures::kDrilling,
                                    fixtures::kDxf, fixtures::kNoEndLine, fixtures::kLathe};
  for (const MachineSettings& machine : machines) {
    for (std::string_view path : paths) {
      const PostOutput whole = RunPost(machine, path, 0.002f);
      for (std::size_t size : {std::size_t{1}, std::size_t{7}, std::size_t{64}}) {
        SCOPED_TRACE(testing::Message() << "type " << machine.MTYPE << " arcs " << machine.ARCTYPE
                                        << " piece " << size << "\n" << path);
        RecordingSink sink(size);
        const PostResult result = RunPost(machine, path, sink, 0.002f);
        EXPECT_EQ(sink.Text(), whole.text);
        EXPECT_EQ(result.Describe(), whole.result.Describe());
        // pieces.back() below needs at least one piece.
        ASSERT_FALSE(sink.pieces.empty());
        // All pieces but the last must be full: 20 bytes in pieces of 7 arrive as 7, 7 and 6.
        for (std::size_t i = 0; i + 1 < sink.pieces.size(); ++i) {
          ASSERT_EQ(sink.pieces[i].size(), size) << i;
        }
        EXPECT_LE(sink.pieces.back().size(), size);
      }
    }
  }
}

// The text is 28 bytes long, so with pieces of 5 the last 3 bytes are still waiting when the bad
// field is met. They must be handed on before the post returns.
TEST(PostSink, AStoppedPostHasSentItsTextUpToThereAndSaysWhy) {
  RecordingSink sink(5);
  const PostResult result = RunPost(MachineSettings{}, fixtures::kBadField, sink);
  EXPECT_EQ(sink.Text(), "N10G90\r\nN20G00X1.0Y1.0Z1.0\r\n");
  EXPECT_FALSE(result.complete);
  EXPECT_EQ(result.Describe(), "stopped at record 2: field Y: \"1.2.3\" is not a number");
  // A DXF still gets its trailer behind the text so far.
  RecordingSink dxf(3);
  EXPECT_FALSE(RunPost(Machine(kDxfFile), fixtures::kBadField, dxf).complete);
  EXPECT_EQ(dxf.Text(), fixtures::Join({"  0", "SECTION", "  2", "ENTITIES", "  0", "ENDSEC",
                                        "  0", "EOF"}));
}

// Three pieces of 16 bytes are taken and the fourth is refused. The zero count of later writes
// covers the end of the post too: text still waiting must not be offered again.
TEST(PostSink, ASinkThatRefusesStopsThePostAndGetsNothingMore) {
  std::string path;
  for (int i = 0; i < 200; ++i) path += "1 " + std::to_string(i) + " 0 0 5\r\n";
  RecordingSink sink(16, 3);
  const PostResult result = RunPost(MachineSettings{}, path, sink);
  EXPECT_FALSE(result.complete);
  EXPECT_EQ(result.reason, "the posted text cannot be written");
  EXPECT_EQ(sink.pieces.size(), 3u);
  EXPECT_EQ(sink.writesAfterRefusal, 0);
  // The post must give up on the way instead of reading all 200 records first.
  EXPECT_LT(result.records, 200);
}

TEST(PostSink, AFileReadInWindowsPostsAsItsText) {
  const qbx::tests::TempFolder temp("qbx-post-sink");
  // Longer than the reader's window, so records cross its borders.
  std::string path = "0 0 0 1 0\r\n";
  // Numbers of changing length and an arc at each seventh record keep the records from lining up
  // with the window, so its borders can fall at different places inside them.
  for (int i = 1; path.size() < 3 * toolpath::kReadWindowBytes; ++i) {
    path += i % 7 ? "1 " + std::to_string(i % 100) + ".125 " + std::to_string(i / 100) +
                        " -0.5 " + std::to_string(10 + i % 3) + "\r\n"
                  : "3 1.5 2.5 -0.5 10 1.5 1.5\r\n";
  }
  path += "-999.0\r\n";
  const auto file = temp.Path() / "NCCODE.DAT";
  // Binary mode keeps the CRLF bytes as they are. The unnamed stream closes at the end of the
  // statement, so the file is complete before it is read.
  std::ofstream(file, std::ios::binary) << path;
  const PostOutput expected = RunPost(MachineSettings{}, path);
  ASSERT_TRUE(expected.result.complete);
  RecordingSink sink(4096);
  std::vector<PostPosition> told;
  const PostResult result = RunPostFile(MachineSettings{}, file, sink, 0.001f,
                                        [&](const PostPosition& at) { told.push_back(at); });
  EXPECT_TRUE(result.complete);
  EXPECT_EQ(result.records, expected.result.records);
  EXPECT_EQ(sink.Text(), expected.text);
  ASSERT_FALSE(told.empty());
  // Reports come at a fixed distance in records, and the byte position has to grow with each one.
  for (std::size_t i = 1; i < told.size(); ++i) {
    EXPECT_EQ(told[i].records, told[i - 1].records + kProgressRecords);
    EXPECT_GT(told[i].bytes, told[i - 1].bytes);
  }
  // The last report comes before the end of the file; the end itself is told by the result, not by
  // a report.
  EXPECT_LT(told.back().bytes, path.size());
}

}  // namespace
}  // namespace qbx::ncpost
