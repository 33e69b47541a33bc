// The stroke-font reader and the engraver on a tiny font written by the test.
#include "geomlib/core/engraver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "geomlib/core/stroke_font.h"
#include "geomlib/tests/stroke_font_fixture.h"

namespace qbx::geomlib {
namespace {

namespace fs = std::filesystem;
using testing::BuildStrokeFont;
using testing::ReadBytes;
using testing::TinyFont;
using testing::WorkFolder;
using testing::WriteBytes;

// One written row: the pen's line from (x1, y1) to (x2, y2). The field order follows the captures
// of the row pattern, so the brace lists of expected rows in the tests read start point first,
// then end point.
struct Segment {
  double x1, y1, x2, y2;
};

// The segments of an INGQBG.TMP text; every line must have the row form.
std::vector<Segment> Segments(const std::string& text) {
  // Static, so the pattern is compiled once and not on each call. Exactly six decimals are
  // demanded, while the zero columns stand as fixed text; a row with five or seven decimals fails
  // the match.
  static const std::regex row(
      R"(2 1 0 0 (-?\d+\.\d{6}) (-?\d+\.\d{6}) 0\.0 (-?\d+\.\d{6}) (-?\d+\.\d{6}) 0\.0 0\.0)");
  std::vector<Segment> out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    EXPECT_NE(end, std::string::npos) << "a row without CR LF";
    // Without this break npos + 2 would wrap round to 1 and the loop would scan the same text
    // again without end. EXPECT and not ASSERT is used above, since ASSERT needs a function that
    // returns void.
    if (end == std::string::npos) break;
    // The match results point into this string, so it has to be a named variable that lives until
    // the numbers have been read.
    const std::string line = text.substr(at, end - at);
    std::smatch m;
    EXPECT_TRUE(std::regex_match(line, m, row)) << "not a row: " << line;
    // Size 5 is the whole match plus four captures. After a failed match the results are empty, so
    // a bad row is reported once and skipped, and the rows after it are still read.
    if (m.size() == 5) {
      out.push_back({std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])});
    }
    at = end + 2;
  }
  return out;
}

// Compares row by row, in writing order. The default tolerance is one and a half units of the
// sixth decimal, the last digit a row holds, so rounding to six places cannot fail a test.
void ExpectSegments(const std::vector<Segment>& actual, const std::vector<Segment>& expected,
                    double tolerance = 1.5e-6) {
  // Guards the indexing below when fewer rows are expected than came out. A failed ASSERT leaves
  // this helper only, so the calling test runs on.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE("segment " + std::to_string(i));
    EXPECT_NEAR(actual[i].x1, expected[i].x1, tolerance);
    EXPECT_NEAR(actual[i].y1, expected[i].y1, tolerance);
    EXPECT_NEAR(actual[i].x2, expected[i].x2, tolerance);
    EXPECT_NEAR(actual[i].y2, expected[i].y2, tolerance);
  }
}

// Gives each test its own work folder with the tiny font as USER.CHR. A test calls Request,
// changes some fields and passes the result to EngraveOk, which engraves and reads the rows back
// from the file. Tests may overwrite the font freely, since the next one starts afresh.
class EngraverTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteBytes(work_.Path() / "USER.CHR", TinyFont()); }

  // Font 11 takes the height as given: with height 10 one font unit is 1.
  EngraveRequest Request(std::string_view text) {
    EngraveRequest q;
    q.font = 11;
    q.height = 10;
    q.text = text;
    // The path is kept in the fixture and not in a local, so it outlives this call even if the
    // request merely refers to it. Each later call assigns it again, with the same path.
    folder_ = work_.Path().string();
    q.fontFolder = folder_;
    return q;
  }

  std::vector<Segment> EngraveOk(const EngraveRequest& q) {
    // Engraving has to come first, as it puts the file in place that is read next. Tests that call
    // this twice count on the second run replacing the rows of the first, not adding to them.
    EXPECT_EQ(Engrave(q), kEngraved);
    return Segments(ReadBytes(kEngravingFileName));
  }

  // Must be the current folder while a test runs: the engraving file is named without a path, and
  // the tests look for it and for relative font folders in here.
  WorkFolder work_;
  std::string folder_;
};

TEST(StrokeFontTest, ReadsHeaderAndDecodesStrokes) {
  const auto font = StrokeFont::FromBytes(TinyFont());
  ASSERT_TRUE(font);
  EXPECT_EQ(font->Count(), 3);
  EXPECT_EQ(font->FirstCode(), 'A');
  EXPECT_EQ(font->CapitalHeight(), 10);
  EXPECT_FALSE(font->Contains('A' - 1));
  EXPECT_TRUE(font->Contains('C'));
  EXPECT_FALSE(font->Contains('D'));
  const StrokeGlyph c = font->Glyph('C');
  EXPECT_EQ(c.advance, 5);
  ASSERT_EQ(c.steps.size(), 2u);
  EXPECT_FALSE(c.steps[0].draw);
  // By the rule that y values above 100 have 128 taken off, -5 is held as 123 (123 - 128 = -5).
  EXPECT_EQ(c.steps[0].y, -5);
  EXPECT_TRUE(c.steps[1].draw);
  EXPECT_EQ(c.steps[1].y, 5);
}

TEST(StrokeFontTest, YAbove100StandsBelowTheBaseline) {
  // Raw y bytes 100 and 101: 100 stays, 101 is 101 - 128.
  std::string bytes = BuildStrokeFont(10, 'A', {{4, {{false, 1, 0}, {true, 1, 0}}}});
  // For a font of one character the strokes follow the 144 header bytes, a two-byte offset and a
  // one-byte width. They are pairs of x and y, so the y bytes lie at strokes + 1 and strokes + 3.
  const std::size_t strokes = 144 + 3;
  bytes[strokes + 1] = 100;
  // The high bit is part of the draw mark and not of the number, so it has to be set again when
  // the byte is replaced. The move's y byte above carries none.
  bytes[strokes + 3] = static_cast<char>(0x80 | 101);
  const auto font = StrokeFont::FromBytes(bytes);
  ASSERT_TRUE(font);
  const auto g = font->Glyph('A');
  ASSERT_EQ(g.steps.size(), 2u);
  EXPECT_EQ(g.steps[0].y, 100);
  EXPECT_EQ(g.steps[1].y, -27);
}

TEST(StrokeFontTest, DamagedFontsAreRefusedOrEndAtTheEndOfTheFile) {
  const std::string good = TinyFont();
  // Shorter than the header, or than the two tables: unusable.
  EXPECT_FALSE(StrokeFont::FromBytes(good.substr(0, 100)));
  // Three characters need 3 * 2 bytes of offsets and 3 * 1 of widths, 9 in all. Eight are refused;
  // nine are enough even with no stroke data behind them.
  EXPECT_FALSE(StrokeFont::FromBytes(good.substr(0, 144 + 8)));
  EXPECT_TRUE(StrokeFont::FromBytes(good.substr(0, 144 + 9)));
  std::string flat = good;
  flat[136] = 0;  // capitals of no height
  EXPECT_FALSE(StrokeFont::FromBytes(flat));

  // Tables complete, strokes cut off: every character ends at the end.
  const auto cut = StrokeFont::FromBytes(good.substr(0, 144 + 9 + 3));
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->Glyph('A').steps.size(), 1u);  // one whole pair, then half a pair
  // C's strokes begin beyond the cut, so it has no steps at all, yet asking for it is still
  // allowed.
  EXPECT_TRUE(cut->Glyph('C').steps.empty());

  // An offset far past the end; a glyph without an end mark; stray (0, 1) pairs.
  std::string stray = good;
  // B's offset is the second two-byte entry. Both bytes are FF, so it reads as 65535 in either
  // byte order.
  stray[144 + 2] = static_cast<char>(0xFF);
  stray[144 + 3] = static_cast<char>(0xFF);
  stray += std::string("\x01\x81\x85\x03", 4);  // ignored pair, then a move to (5, 3)
  const auto s = StrokeFont::FromBytes(stray);
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->Glyph('B').steps.empty());
  const auto c = s->Glyph('C');  // its end mark is followed by the extra bytes
  EXPECT_EQ(c.steps.size(), 2u);
}

// The pen starts each character where the advances before it end: A is 10 wide, so B starts at 10;
// B is 6 wide, so C starts at 16 and its stroke at x 2 lands on 18.
TEST_F(EngraverTest, StraightTextAdvancesAndDropsDrawsOfNoLength) {
  // B's draw of no length writes nothing; C reaches below the baseline.
  ExpectSegments(EngraveOk(Request("ABC")),
                 {{0, 0, 0, 10}, {10, 0, 16, 0}, {18, -5, 18, 5}});
}

TEST_F(EngraverTest, StepsTooShortForARowStillJoinUp) {
  // Three steps of 0.00003 along the baseline: the pen stays at the last
  // written point, so the stroke is not lost (one row of 0.00006, the rest
  // within the tolerance).
  WriteBytes(work_.Path() / "USER.CHR",
             BuildStrokeFont(10, 'A', {{4, {{false, 0, 0}, {true, 1, 0}, {true, 2, 0},
                                            {true, 3, 0}}}}));
  EngraveRequest q = Request("A");
  // With capitals 10 units high this makes one unit 0.00003. The first step is too short to write,
  // the second brings the distance to 0.00006 and gives the row, and the third again adds only
  // 0.00003.
  q.height = 0.0003f;
  ExpectSegments(EngraveOk(q), {{0, 0, 0.00006, 0}}, 1e-6);
}

TEST_F(EngraverTest, CharactersOutsideTheFontTakeNoRoom) {
  // The literal is split after \xff because a hex escape takes in every hex digit that follows,
  // and B is one. The rows equal those of plain "AB": neither '@', the space, 'D' nor byte 255
  // moves the pen.
  ExpectSegments(EngraveOk(Request("@A D\xff" "B")), {{0, 0, 0, 10}, {10, 0, 16, 0}});
}

TEST_F(EngraverTest, LayoutCases) {
  struct Case {
    // Each case changes a fresh request for "AB", so no setting leaks into the next. The lambdas
    // capture nothing, which lets them convert to the plain function pointer.
    const char* name;
    void (*adjust)(EngraveRequest&);
    std::vector<Segment> rows;
  };
  // The turned and mirrored rows follow from flipping x in the text's own frame, then turning,
  // then adding the start. With mirror and angle 90, B's start (10, 0) becomes (-10, 0) and then
  // (0, -10). Width and height factors scale the advance along with the shape, while spacing
  // changes the advance alone: at 0.5, B starts at 5 but is still 6 long.
  const Case cases[] = {
      {"start point", [](EngraveRequest& q) { q.startX = 5, q.startY = 3; },
       {{5, 3, 5, 13}, {15, 3, 21, 3}}},
      {"width factor 2", [](EngraveRequest& q) { q.widthFactor = 2; },
       {{0, 0, 0, 10}, {20, 0, 32, 0}}},
      {"height 20", [](EngraveRequest& q) { q.height = 20; }, {{0, 0, 0, 20}, {20, 0, 32, 0}}},
      {"base angle 90 about the start",
       [](EngraveRequest& q) { q.startX = 1, q.startY = 1, q.baseAngle = 90; },
       {{1, 1, -9, 1}, {1, 11, 1, 17}}},
      {"mirror", [](EngraveRequest& q) { q.mirror = true; }, {{0, 0, 0, 10}, {-10, 0, -16, 0}}},
      {"mirror about the start", [](EngraveRequest& q) { q.startX = 5, q.mirror = true; },
       {{5, 0, 5, 10}, {-5, 0, -11, 0}}},
      {"mirror at base angle 90: across the horizontal through the start",
       [](EngraveRequest& q) { q.baseAngle = 90, q.mirror = true; },
       {{0, 0, -10, 0}, {0, -10, 0, -16}}},
      {"spacing 0.5", [](EngraveRequest& q) { q.spacing = 0.5f; },
       {{0, 0, 0, 10}, {5, 0, 11, 0}}},
      {"negative spacing runs backwards", [](EngraveRequest& q) { q.spacing = -1; },
       {{0, 0, 0, 10}, {-10, 0, -4, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngraveRequest q = Request("AB");
    c.adjust(q);
    ExpectSegments(EngraveOk(q), c.rows, 2e-5);
  }
}

TEST_F(EngraverTest, AdvanceIsRoundedPerCharacterHalvesToEven) {
  // At spacing 0.5, C (5 wide) advances 2 (2.5 to even) and A (10 wide) 5.
  EngraveRequest q = Request("CCAC");
  q.spacing = 0.5f;
  // The characters start at 0, 2, 4 and 9, and C's stroke stands 2 further on. Rounding the sum
  // once instead would put the third start at 5.
  ExpectSegments(EngraveOk(q), {{2, -5, 2, 5}, {4, -5, 4, 5}, {4, 0, 4, 10}, {11, -5, 11, 5}});
  // At 1.5: C 7.5 -> 8, A 15.
  q.spacing = 1.5f;
  // Starts are 0, 8, 16 and 31. Here the half goes up, since 8 is the even neighbour of 7.5.
  ExpectSegments(EngraveOk(q), {{2, -5, 2, 5}, {10, -5, 10, 5}, {16, 0, 16, 10}, {33, -5, 33, 5}});
}

double Radius(double x, double y, double cx, double cy) { return std::hypot(x - cx, y - cy); }
// The angle comes back between -180 and 180, so expected values past 180 need 360 taken off.
double Degrees(double x, double y, double cx, double cy) {
  return std::atan2(y - cy, x - cx) * 180 / 3.14159265358979;
}

TEST_F(EngraverTest, ClockwiseArcHasItsBaselineOnTheCircleAndTopsOutward) {
  EngraveRequest q = Request("AB");
  q.arcRadius = 10;
  q.arcStartAngle = 90;
  const auto s = EngraveOk(q);
  ASSERT_EQ(s.size(), 2u);
  // A: from the top of the circle straight outward by its height.
  ExpectSegments({s[0]}, {{0, 10, 0, 20}}, 2e-5);
  // B lies on the baseline circle, clockwise of A: 10 to 16 units along it.
  EXPECT_NEAR(Radius(s[1].x1, s[1].y1, 0, 0), 10, 1e-4);
  EXPECT_NEAR(Radius(s[1].x2, s[1].y2, 0, 0), 10, 1e-4);
  // An arc length of 10 on a radius of 10 is one radian, 57.29578 degrees; B's end at 16 is 1.6
  // radians. Clockwise text subtracts these from the start angle of 90.
  EXPECT_NEAR(Degrees(s[1].x1, s[1].y1, 0, 0), 90 - 57.29578, 1e-3);
  EXPECT_NEAR(Degrees(s[1].x2, s[1].y2, 0, 0), 90 - 1.6 * 57.29578, 1e-3);
}

TEST_F(EngraverTest, CounterClockwiseArcHasTopsInward) {
  EngraveRequest q = Request("AB");
  q.arcRadius = -10;
  q.arcStartAngle = 90;
  const auto s = EngraveOk(q);
  ASSERT_EQ(s.size(), 2u);
  // A: from the top of the circle inward to the centre (its height is the radius).
  ExpectSegments({s[0]}, {{0, 10, 0, 0}}, 2e-5);
  EXPECT_NEAR(Radius(s[1].x1, s[1].y1, 0, 0), 10, 1e-4);
  EXPECT_NEAR(Degrees(s[1].x1, s[1].y1, 0, 0), 90 + 57.29578, 1e-3);
  // 90 + 91.67 is 181.67, which Degrees reports as -178.33, hence the 360 taken off.
  EXPECT_NEAR(Degrees(s[1].x2, s[1].y2, 0, 0), 90 + 1.6 * 57.29578 - 360, 1e-3);
}

// Compares two runs of the engraver, so it proves that moving centre and start together moves the
// rows, not where they lie. The first rows are held in a vector before the second run replaces the
// file.
TEST_F(EngraverTest, ArcTextIsWrappedAroundTheArcCentre) {
  // Centre and start at (5, 3): the rows of centre and start (0, 0) moved by
  // (5, 3), for both directions, rotated and mirrored alike.
  for (float radius : {2.0f, -2.0f}) {
    for (bool mirror : {false, true}) {
      SCOPED_TRACE(std::to_string(radius) + (mirror ? " mirrored" : ""));
      EngraveRequest q = Request("ABC");
      q.height = 1;
      q.arcRadius = radius;
      q.arcStartAngle = 90;
      q.baseAngle = 30;
      q.mirror = mirror;
      auto expected = EngraveOk(q);
      for (Segment& s : expected) s = {s.x1 + 5, s.y1 + 3, s.x2 + 5, s.y2 + 3};
      q.arcCenterX = q.startX = 5;
      q.arcCenterY = q.startY = 3;
      ExpectSegments(EngraveOk(q), expected, 3e-6);
    }
  }
}

// Pins the absolute place: radius 2 at 90 degrees about (5, 3) puts the foot of A at (5, 5).
TEST_F(EngraverTest, ArcBaselineStartsAtTheStartAngleOnTheCircle) {
  EngraveRequest q = Request("A");
  q.height = 1;
  q.arcCenterX = q.startX = 5;
  q.arcCenterY = q.startY = 3;
  q.arcRadius = 2;
  q.arcStartAngle = 90;
  const auto s = EngraveOk(q);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_NEAR(Radius(s[0].x1, s[0].y1, 5, 3), 2, 1e-5);
  EXPECT_NEAR(Degrees(s[0].x1, s[0].y1, 5, 3), 90, 1e-3);
}

TEST_F(EngraverTest, RefusalsLeaveTheOldFileAndTestInOrder) {
  struct Case {
    const char* name;
    void (*adjust)(EngraveRequest&);
    int16_t status;
  };
  // The checks run in the order font, width, height, text; the cases with two faults prove it by
  // expecting the status of the earlier one. Font 3 is missing because the fixture writes USER.CHR
  // alone. In the last case B's far end would lie at 16 * 3e38, beyond the largest float of about
  // 3.4e38, so the failure shows only once points are worked out.
  const Case cases[] = {
      {"font file missing", [](EngraveRequest& q) { q.font = 3; }, kEngraveFontMissing},
      {"missing font before a bad width",
       [](EngraveRequest& q) { q.font = 3, q.widthFactor = 0; }, kEngraveFontMissing},
      {"width 0", [](EngraveRequest& q) { q.widthFactor = 0; }, kEngraveBadWidth},
      {"width negative", [](EngraveRequest& q) { q.widthFactor = -1; }, kEngraveBadWidth},
      {"width not a number",
       [](EngraveRequest& q) { q.widthFactor = std::numeric_limits<float>::quiet_NaN(); },
       kEngraveBadWidth},
      {"bad width before a bad height",
       [](EngraveRequest& q) { q.widthFactor = 0, q.height = 0; }, kEngraveBadWidth},
      {"height 0", [](EngraveRequest& q) { q.height = 0; }, kEngraveBadHeight},
      {"height negative", [](EngraveRequest& q) { q.height = -2; }, kEngraveBadHeight},
      {"height infinite",
       [](EngraveRequest& q) { q.height = std::numeric_limits<float>::infinity(); },
       kEngraveBadHeight},
      {"bad height before an empty text",
       [](EngraveRequest& q) { q.height = 0, q.text = ""; }, kEngraveBadHeight},
      {"empty text", [](EngraveRequest& q) { q.text = ""; }, kEngraveNoText},
      {"points beyond the float range",
       [](EngraveRequest& q) { q.widthFactor = 3e38f; }, kEngraveNotWritten},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written anew for each case, so a case that damaged the file cannot make the next one fail.
    WriteBytes(kEngravingFileName, "old rows\r\n");
    EngraveRequest q = Request("AB");
    c.adjust(q);
    EXPECT_EQ(Engrave(q), c.status);
    EXPECT_EQ(ReadBytes(kEngravingFileName), "old rows\r\n");
  }
  EXPECT_FALSE(fs::exists("INGRAVER.TMP"));
}

TEST_F(EngraverTest, UnusableFontsReportTheFontMissing) {
  const std::string good = TinyFont();
  std::string flat = good;
  flat[136] = 0;
  // Capitals of no height, a file that ends inside the tables (150 bytes where 153 are needed),
  // and an empty file all give the same status as an absent font.
  for (const std::string& bytes : {flat, good.substr(0, 150), std::string()}) {
    WriteBytes(work_.Path() / "USER.CHR", bytes);
    WriteBytes(kEngravingFileName, "old");
    EXPECT_EQ(Engrave(Request("AB")), kEngraveFontMissing);
    EXPECT_EQ(ReadBytes(kEngravingFileName), "old");
  }
  // The file has to go first, as a folder cannot be created under a name that a file holds.
  fs::remove(work_.Path() / "USER.CHR");
  fs::create_directory(work_.Path() / "USER.CHR");  // a folder of the font's name
  EXPECT_EQ(Engrave(Request("AB")), kEngraveFontMissing);
}

TEST_F(EngraverTest, AFailedWriteIsReportedAndLeavesTheOldFile) {
  // A folder under the output's name blocks the write, and the file inside keeps it from being
  // replaced or removed as an empty folder could be.
  fs::create_directory(kEngravingFileName);
  WriteBytes(fs::path(kEngravingFileName) / "inside", "kept");
  EXPECT_EQ(Engrave(Request("AB")), kEngraveNotWritten);
  EXPECT_TRUE(fs::is_directory(kEngravingFileName));
  EXPECT_EQ(ReadBytes(fs::path(kEngravingFileName) / "inside"), "kept");
  // No temporary file is left behind.
  int entries = 0;
  // Counts whatever is not the font; the blocking folder itself is the one entry expected.
  for (const auto& e : fs::directory_iterator(work_.Path())) entries += e.path().filename() != "USER.CHR";
  EXPECT_EQ(entries, 1);
}

TEST_F(EngraverTest, FontFolderFormsAndNameCase) {
  const fs::path fonts = work_.Path() / "Fonts dir";
  fs::create_directory(fonts);
  WriteBytes(fonts / "user.chr", TinyFont());  // any case of the name is found
  // A folder far deeper than 80 characters.
  fs::path deep = work_.Path();
  // Each name has 27 characters, so the eight levels add 224 with their separators.
  for (int i = 0; i < 8; ++i) deep /= "a-rather-long-folder-name-" + std::to_string(i);
  fs::create_directories(deep);
  WriteBytes(deep / "USER.CHR", TinyFont());

  const std::string base = fonts.string();
  // The folder may end in no separator, a slash or a backslash; each form has to reach the same
  // font.
  for (const std::string& folder : {base, base + "/", base + "\\", deep.string() + "\\"}) {
    SCOPED_TRACE(folder);
    EngraveRequest q = Request("AB");
    q.fontFolder = folder;
    ExpectSegments(EngraveOk(q), {{0, 0, 0, 10}, {10, 0, 16, 0}});
  }
  // A relative folder follows the current folder.
  EngraveRequest q = Request("A");
  q.fontFolder = "Fonts dir\\";
  ExpectSegments(EngraveOk(q), {{0, 0, 0, 10}});
}

// Damage within complete tables is not refused: engraving still succeeds and writes what can be
// read.
TEST_F(EngraverTest, DamagedFontsNeverCrash) {
  const std::string good = TinyFont();
  std::string zeroCount = good;
  zeroCount[129] = zeroCount[130] = 0;
  std::string pastTheEnd = good;
  pastTheEnd[144] = pastTheEnd[145] = static_cast<char>(0xF0);  // A's strokes far away
  std::string drawFirst = BuildStrokeFont(10, 'A', {{4, {{true, 3, 3}, {true, 3, 7}}}});
  std::string noEndMark = good.substr(0, good.size() - 2);      // C runs to the end
  std::string oddByte = good + "\x83";
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<Segment> rows;
  };
  // With a count of zero no character is known, so the run succeeds with an empty file, unlike an
  // empty text. When A's offset points past the end, A draws nothing but keeps its width of 10, so
  // B still starts at 10. A draw with no point before it only sets the pen: (3, 3) gives no row,
  // and the next draw starts from there.
  const std::vector<Case> cases = {
      {"zero count", zeroCount, {}},
      {"offset past the end", pastTheEnd, {{10, 0, 16, 0}, {18, -5, 18, 5}}},
      {"draw with no point before it", drawFirst, {{3, 3, 3, 7}}},
      {"no end mark", noEndMark, {{0, 0, 0, 10}, {10, 0, 16, 0}, {18, -5, 18, 5}}},
      {"odd byte at the end", oddByte, {{0, 0, 0, 10}, {10, 0, 16, 0}, {18, -5, 18, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(work_.Path() / "USER.CHR", c.bytes);
    ExpectSegments(EngraveOk(Request("ABC")), c.rows);
  }
}

TEST(EngraverFontTest, FontTableAndFactors) {
  struct Case {
    int32_t font;
    const char* file;
    double factor;  // 0: none
  };
  // Numbers outside 1 to 11 get the name XXX.CHR and no factor. Font 11 has a file but no factor
  // either, which is why its height is taken as given; fonts 8 and 9 do have one, equal to 1.
  const Case cases[] = {{1, "LCOM.CHR", 1 / 0.75},  {2, "EURO.CHR", 1 / 0.9333},
                        {3, "GOTH.CHR", 1 / 0.84},  {4, "TSCR.CHR", 1 / 0.875},
                        {5, "SANS.CHR", 1 / 0.84},  {6, "SIMP.CHR", 1 / 0.75},
                        {7, "TRIP.CHR", 1 / 0.875}, {8, "BOLD.CHR", 1},
                        {9, "SCRI.CHR", 1},         {10, "LITT.CHR", 1 / 0.8571},
                        {11, "USER.CHR", 0},        {0, "XXX.CHR", 0},
                        {12, "XXX.CHR", 0},         {-6, "XXX.CHR", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font);
    const EngraverFont f = EngraverFontFor(c.font);
    EXPECT_EQ(f.fileName, c.file);
    EXPECT_EQ(f.heightFactor.has_value(), c.factor != 0);
    // The factor may be absent, and a failed EXPECT above does not stop the test, so it is read
    // only when present.
    if (f.heightFactor) {
      EXPECT_NEAR(static_cast<double>(*f.heightFactor), c.factor, 1e-12);
    }
  }
}

}  // namespace
}  // namespace qbx::geomlib
