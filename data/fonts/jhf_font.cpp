/*
 * Reads the text of .jhf glyph records into a JhfFont. ParseJhf splits the text into lines, joins
 * continuation lines until a record has the length its pair count asks for, then cuts the
 * coordinate pairs into strokes. Broken records throw with the line number of their head, and
 * ReadJhfFile adds the path.
 */
#include "data/fonts/jhf_font.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace qbx::fonts {

namespace {

constexpr std::size_t kHeadWidth = 8;  // glyph number and pair count

[[noreturn]] void Fail(std::size_t line, const std::string& what) {
  throw std::runtime_error("line " + std::to_string(line) + ": " + what);
}

// The letter R is zero: M gives -5 and W gives 5.
int Coordinate(char c) { return static_cast<int>(static_cast<unsigned char>(c)) - 'R'; }

int PairCount(std::string_view head, std::size_t line) {
  // The caller has checked that the line has at least 8 characters. Leading blanks are cut next
  // because from_chars does not skip them.
  std::string_view field = head.substr(5, 3);
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  int count = 0;
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), count);
  if (ec != std::errc() || end != field.data() + field.size() || count < 1) {
    Fail(line, "no pair count in columns 6-8");
  }
  return count;
}

}  // namespace

JhfFont ParseJhf(std::string_view text) {
  // The lines, without their CR.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
  }

  JhfFont font;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    // Kept before i moves over continuation lines, so errors name the line of the head.
    const std::size_t first = i + 1;
    if (lines[i].size() < kHeadWidth) Fail(first, "shorter than its glyph head");
    const int count = PairCount(lines[i], first);
    // The count includes the pair of left and right bounds: a count of 9 needs 8 + 18 = 26
    // characters.
    const std::size_t wanted = kHeadWidth + 2 * static_cast<std::size_t>(count);
    std::string data(lines[i]);
    while (data.size() < wanted && i + 1 < lines.size()) data += lines[++i];
    if (data.size() != wanted) Fail(first, "the pairs do not match the pair count");

    JhfGlyph glyph;
    glyph.left = Coordinate(data[kHeadWidth]);
    glyph.right = Coordinate(data[kHeadWidth + 1]);
    std::vector<JhfPoint> stroke;
    for (std::size_t at = kHeadWidth + 2; at < wanted; at += 2) {
      // A blank followed by R lifts the pen. Empty strokes are not stored, so two lifts in a row
      // add nothing.
      if (data[at] == ' ' && data[at + 1] == 'R') {
        if (!stroke.empty()) glyph.strokes.push_back(std::move(stroke));
        stroke.clear();
        continue;
      }
      stroke.push_back({Coordinate(data[at]), Coordinate(data[at + 1])});
    }
    if (!stroke.empty()) glyph.strokes.push_back(std::move(stroke));
    // A glyph with bounds only is kept, without strokes: BuildChr goes by position, so dropping
    // one would move all later codes.
    font.glyphs.push_back(std::move(glyph));
  }
  return font;
}

JhfFont ReadJhfFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    return ParseJhf(text);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(path + ", " + e.what());
  }
}

}  // namespace qbx::fonts
