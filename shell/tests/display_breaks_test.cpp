// Breaks put into long lines only to show them: where they go, and how text
// positions map to the box's positions as the box's bytes change.
#include "shell/core/display_breaks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qbx::shell {
namespace {

using Cuts = std::vector<std::int64_t>;
constexpr std::int64_t kPiece = DisplayBreaks::kPieceBytes;
constexpr std::int64_t kLong = DisplayBreaks::kLongLine;

// Words of five bytes and a blank ("G01 X" is not a word: "X1234 ").
std::string Words(std::int64_t bytes) {
  std::string out;
  while (static_cast<std::int64_t>(out.size()) < bytes) out += "X1234 ";
  out.resize(static_cast<std::size_t>(bytes));
  return out;
}

// Every display line of text cut at cuts (with lead and trail around it) is
// shorter than a long line; each piece but a line's last ends after a blank
// where its bytes hold one.
void ExpectPieces(const std::string& text, const Cuts& cuts, std::int64_t lead = 0, std::int64_t trail = 0) {
  const std::string shown = std::string(static_cast<std::size_t>(lead), 'L') +
                            DisplayBreaks::WithBreaks(text, cuts) +
                            std::string(static_cast<std::size_t>(trail), 'T');
  std::size_t start = 0;
  while (start <= shown.size()) {
    std::size_t end = shown.find('\n', start);
    if (end == std::string::npos) end = shown.size();
    EXPECT_LE(static_cast<std::int64_t>(end - start), kPiece) << "display line at " << start;
    start = end + 1;
  }
}

TEST(DisplayBreaksPlanTest, CutsOnlyLongLinesIntoPiecesAfterBlanks) {
  const std::string noBlanks(static_cast<std::size_t>(2 * kPiece + 10), 'G');
  const struct {
    const char* name;
    std::string bytes;
    std::int64_t lead;
    std::int64_t trail;
    Cuts cuts;  // empty: only checked piece by piece
    bool none;
  } cases[] = {
      {"nothing", "", 0, 0, {}, true},
      {"short lines", "N10 G01\nN20 M30\n", 0, 0, {}, true},
      {"a line one byte short of long", Words(kLong - 1), 0, 0, {}, true},
      {"the same line grown long by what stands before it", Words(kLong - 1), 1, 0, {}, false},
      {"or after it", Words(kLong - 1), 0, 1, {}, false},
      {"a long line of words", Words(3 * kLong), 0, 0, {}, false},
      {"a long line without a blank is cut where the room ends", noBlanks, 0, 0, {kPiece, 2 * kPiece}, false},
      {"a long line between short ones", "%\n" + Words(kLong) + "\nM30\n", 0, 0, {}, false},
      {"CR LF lines", "%\r\n" + Words(kLong) + "\r\nM30", 0, 0, {}, false},
      {"short lines ended by CR alone", Words(kLong - 10) + "\r" + Words(kLong - 10), 0, 0, {}, true},
      {"a long display line before the bytes is ended at once", "G", kLong, 0, {0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Cuts cuts = DisplayBreaks::Plan(c.bytes, c.lead, c.trail);
    if (c.none) {
      EXPECT_TRUE(cuts.empty());
      continue;
    }
    EXPECT_FALSE(cuts.empty());
    if (!c.cuts.empty()) {
      EXPECT_EQ(cuts, c.cuts);
    }
    if (c.lead <= kPiece) {
      ExpectPieces(c.bytes, cuts, c.lead, c.trail);
    }
    for (const std::int64_t at : cuts) {
      ASSERT_GE(at, 0);
      ASSERT_LE(at, static_cast<std::int64_t>(c.bytes.size()));
      // A word stays whole: the piece ends after a blank (or where no blank
      // is near).
      if (at > 0 && c.bytes.find(' ') != std::string::npos) {
        EXPECT_EQ(c.bytes[static_cast<std::size_t>(at - 1)], ' ');
      }
    }
  }
}

// Text "ABCDEFGH" shown as "AB|CD|EFGH" (| a break): breaks at box positions
// 2 and 5.
TEST(DisplayBreaksMapTest, MapsTextPositionsToTheBoxAndBack) {
  const DisplayBreaks breaks({2, 5});
  const struct {
    std::int64_t text;
    std::int64_t box;        // after a break at text
    std::int64_t boxBefore;  // before it
  } cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 3, 2}, {3, 4, 4}, {4, 6, 5}, {8, 10, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(breaks.ToBox(c.text), c.box);
    EXPECT_EQ(breaks.ToBoxBefore(c.text), c.boxBefore);
    EXPECT_EQ(breaks.ToText(c.box), c.text);
    EXPECT_EQ(breaks.ToText(c.boxBefore), c.text);
  }
  EXPECT_EQ(breaks.Before(5), 1);
  EXPECT_EQ(breaks.Before(6), 2);
  EXPECT_TRUE(breaks.IsBreak(5));
  EXPECT_FALSE(breaks.IsBreak(4));
  EXPECT_EQ(breaks.TextOf("AB\nCD\nEFGH"), "ABCDEFGH");
  EXPECT_EQ(breaks.TextOf("AB\nCD\nEFGH", 1, 6), "BCD") << "a range from a byte to a break";
  EXPECT_EQ(breaks.TextOf("AB\nCD\nEFGH", 2, 7), "CDE") << "from a break";
  EXPECT_EQ(DisplayBreaks::WithBreaks("ABCDEFGH", {2, 4}), "AB\nCD\nEFGH");
  // Two breaks side by side (an empty piece): a text position there maps
  // past both.
  const DisplayBreaks twice({2, 3});
  EXPECT_EQ(twice.ToBox(2), 4);
  EXPECT_EQ(twice.ToBoxBefore(2), 2);
  EXPECT_EQ(twice.ToText(3), 2);
}

TEST(DisplayBreaksEditTest, InsertionsMoveLaterBreaksAndDeletionsDropTheBreaksInside) {
  DisplayBreaks breaks({2, 5, 9});
  breaks.Inserted(5, 3);  // before the break at 5: it moves
  EXPECT_EQ(breaks.BoxPositions(), (Cuts{2, 8, 12}));
  breaks.Inserted(13, 4);  // after every break
  EXPECT_EQ(breaks.BoxPositions(), (Cuts{2, 8, 12}));
  EXPECT_EQ(breaks.Deleted(2, 7), (Cuts{0, 6}));  // [2, 9) holds 2 and 8
  EXPECT_EQ(breaks.BoxPositions(), (Cuts{5}));
  EXPECT_TRUE(breaks.Deleted(0, 5).empty());  // ends just before the break
  EXPECT_EQ(breaks.BoxPositions(), (Cuts{0}));
  breaks.Add(3, {0, 6});
  EXPECT_EQ(breaks.BoxPositions(), (Cuts{0, 3, 9}));
  EXPECT_EQ(breaks.Count(), 3);
}

}  // namespace
}  // namespace qbx::shell
