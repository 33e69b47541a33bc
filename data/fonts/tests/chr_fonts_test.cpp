// The shipped engraving fonts decode back to the .jhf strokes they were made
// from; the converter refuses what the font format cannot hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/fonts/chr_builder.h"
#include "geomlib/core/stroke_font.h"
#include "data/fonts/jhf_font.h"

namespace qbx::fonts {
namespace {

namespace fs = std::filesystem;

struct Shipped {
  const char* name;
  const char* source;
  int capitalHeight;
};

const Shipped kShipped[] = {
    {"SIMP", "rowmans", 28}, {"LCOM", "rowmand", 28},   {"TRIP", "rowmant", 24},
    {"SANS", "futural", 25}, {"EURO", "futuram", 23},   {"SCRI", "scripts", 21},
    {"TSCR", "scriptc", 24}, {"GOTH", "gothiceng", 25}, {"BOLD", "timesrb", 21},
    {"LITT", "rowmans", 25},
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ShippedFontsTest, EveryGlyphDecodesBackToItsJhfStrokes) {
  for (const Shipped& s : kShipped) {
    SCOPED_TRACE(s.name);
    const fs::path chr = fs::path(QBX_PROGRAM_FOLDER) / (std::string(s.name) + ".CHR");
    const std::string bytes = ReadAll(chr);
    ASSERT_GE(bytes.size(), 144u + 3 * 95) << chr;
    // The header's own bytes.
    EXPECT_EQ(bytes[128], '+');
    EXPECT_EQ(std::count(bytes.begin(), bytes.begin() + 128, '\0'), 128);
    EXPECT_EQ(static_cast<unsigned char>(bytes[133]) | static_cast<unsigned char>(bytes[134]) << 8,
              16 + 3 * 95);

    const auto font = geomlib::StrokeFont::FromBytes(bytes);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->Count(), 95);
    EXPECT_EQ(font->FirstCode(), 32);
    EXPECT_EQ(font->CapitalHeight(), s.capitalHeight);

    const JhfFont jhf =
        ReadJhfFile(std::string(QBX_HERSHEY_FONT_DIR) + "/" + s.source + ".jhf");
    ASSERT_GE(jhf.glyphs.size(), 95u);
    // The shift is read off the file: the first point of the first glyph with
    // strokes. Every other point must agree with it.
    std::optional<int> shift;
    bool leftOfBound = false;
    int smallestX = 1000, lowestY = 0;
    for (int code = 32; code <= 126; ++code) {
      SCOPED_TRACE(code);
      const JhfGlyph& g = jhf.glyphs[static_cast<std::size_t>(code - 32)];
      const geomlib::StrokeGlyph decoded = font->Glyph(static_cast<unsigned char>(code));
      EXPECT_EQ(decoded.advance, g.right - g.left);
      std::size_t at = 0;
      for (const auto& stroke : g.strokes) {
        for (std::size_t i = 0; i < stroke.size(); ++i, ++at) {
          ASSERT_LT(at, decoded.steps.size());
          const geomlib::PenStep& step = decoded.steps[at];
          EXPECT_EQ(step.draw, i > 0);
          if (!shift) shift = step.x - (stroke[i].x - g.left);
          EXPECT_EQ(step.x - *shift + g.left, stroke[i].x);
          EXPECT_EQ(9 - step.y, stroke[i].y);
          leftOfBound = leftOfBound || stroke[i].x < g.left;
          smallestX = std::min(smallestX, step.x);
          lowestY = std::min(lowestY, step.y);
        }
      }
      EXPECT_EQ(at, decoded.steps.size());
    }
    ASSERT_TRUE(shift);
    // No shift unless a point lies left of its bound; then the smallest x is 0.
    if (leftOfBound) {
      EXPECT_EQ(smallestX, 0);
    } else {
      EXPECT_EQ(*shift, 0);
    }
    EXPECT_EQ(static_cast<signed char>(bytes[138]), lowestY);
    // The capitals of the font run from the baseline to 21.
    const auto h = font->Glyph('H');
    int top = 0;
    for (const auto& step : h.steps) top = std::max(top, step.y);
    EXPECT_EQ(top, 21);
  }
  EXPECT_TRUE(fs::exists(fs::path(QBX_PROGRAM_FOLDER) / "FONTS-NOTICE.TXT"));
}

TEST(ShippedFontsTest, NoticeCarriesBothAcknowledgements) {
  const std::string notice = ReadAll(fs::path(QBX_PROGRAM_FOLDER) / "FONTS-NOTICE.TXT");
  for (const char* words :
       {"The Hershey Fonts were originally created by Dr.", "National Bureau of Standards.",
        "The format of the Font data in this distribution", "James Hurt", "Cognition, Inc.",
        "900 Technology Park Drive", "Billerica, MA 01821", "(mit-eddie!ci-dandelion!hurt)"}) {
    EXPECT_NE(notice.find(words), std::string::npos) << words;
  }
}

// A .jhf line: glyph number, pair count, bounds, then the pairs.
std::string JhfLine(int number, const std::string& pairs) {
  char head[16];
  std::snprintf(head, sizeof head, "%5d%3d", number % 100000,
                static_cast<int>(pairs.size() / 2) % 1000);
  return head + pairs + "\n";
}

// 95 glyphs of bounds -4..4 with one stroke, glyph 33 replaced by special.
std::string JhfFontText(const std::string& special, int count = 95) {
  std::string text;
  for (int i = 0; i < count; ++i) text += i == 33 ? special : JhfLine(i, "NVNRNW");
  return text;
}

TEST(JhfToChrTest, JoinsContinuedLinesAndConverts) {
  // Glyph 33's pairs continue on the next line.
  const std::string line = JhfLine(33, "NVNRNW RPRPW");
  const std::string wrapped = line.substr(0, 14) + "\n" + line.substr(14);
  const JhfFont font = ParseJhf(JhfFontText(wrapped));
  ASSERT_EQ(font.glyphs.size(), 95u);
  const JhfGlyph& g = font.glyphs[33];
  ASSERT_EQ(g.strokes.size(), 2u);
  EXPECT_EQ(g.strokes[1].size(), 2u);
  const auto chr = geomlib::StrokeFont::FromBytes(BuildChr(font, 28));
  ASSERT_TRUE(chr);
  const auto decoded = chr->Glyph(32 + 33);
  ASSERT_EQ(decoded.steps.size(), 4u);
  EXPECT_FALSE(decoded.steps[2].draw);  // the pen lifted between the strokes
  EXPECT_TRUE(decoded.steps[3].draw);
  EXPECT_EQ(decoded.steps[3].x, -2 - -4);  // 'P' right of the left bound 'N'
  EXPECT_EQ(decoded.steps[3].y, 9 - 5);    // 'W' 5 below the top line
}

TEST(JhfToChrTest, RefusesWhatTheFormatCannotHold) {
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"x beyond 63", JhfFontText(JhfLine(33, "(\x7f(R\x7fR")), "outside"},
      {"y below -27", JhfFontText(JhfLine(33, "NVN\x7f")), "outside"},
      {"y above 63", JhfFontText(JhfLine(33, "NVN\x10")), "outside"},
      {"fewer than 95 glyphs", JhfFontText(JhfLine(33, "NV"), 94), "fewer than 95"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      BuildChr(ParseJhf(c.text), 28);
      ADD_FAILURE() << "not refused";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(ParseJhf("   12  3NV\n"), std::runtime_error);  // fewer pairs than counted
}

}  // namespace
}  // namespace qbx::fonts
