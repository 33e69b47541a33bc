#pragma once
// Vector fonts in the .jhf text form: one glyph a line (a long glyph may
// continue on the next lines), each a glyph number (columns 1-5), a count of
// coordinate pairs (columns 6-8, the bounds pair included), then the pairs.
// Every coordinate is a character minus 'R'; the first pair is the glyph's
// left and right bound; " R" lifts the pen. Y grows downwards, the baseline
// at 9 and the tops of the capitals at -12.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qbx::fonts {

struct JhfPoint {
  int x = 0;
  int y = 0;
};

struct JhfGlyph {
  int left = 0;
  int right = 0;
  std::vector<std::vector<JhfPoint>> strokes;  // each stroke: pen down through its points
};

struct JhfFont {
  std::vector<JhfGlyph> glyphs;  // in the order of the file
};

// Parses the text of a .jhf file. Throws std::runtime_error naming the line
// of a glyph that cannot be read.
JhfFont ParseJhf(std::string_view text);

// Reads and parses a file; throws std::runtime_error when it cannot be read.
JhfFont ReadJhfFile(const std::string& path);

}  // namespace qbx::fonts
