#pragma once
// A tiny stroke font built in memory, and a fresh working folder, for the
// engraver's tests.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/testing/temp_folder.h"

namespace qbx::geomlib::testing {

struct FontStep {
  bool draw;
  int x, y;  // y from -27 up
};

struct FontGlyph {
  int advance;
  std::vector<FontStep> steps;
};

// The bytes of a font whose first character is firstCode, capitals top units
// high. Each glyph's strokes end with the end mark.
inline std::string BuildStrokeFont(int top, int firstCode, const std::vector<FontGlyph>& glyphs) {
  const std::size_t n = glyphs.size();
  std::string bytes(144, '\0');
  bytes[128] = '+';
  bytes[129] = static_cast<char>(n & 0xFF);
  bytes[130] = static_cast<char>(n >> 8);
  bytes[132] = static_cast<char>(firstCode);
  bytes[133] = static_cast<char>((16 + 3 * n) & 0xFF);
  bytes[134] = static_cast<char>((16 + 3 * n) >> 8);
  bytes[136] = static_cast<char>(top);
  std::string offsets, widths, strokes;
  for (const FontGlyph& g : glyphs) {
    offsets += static_cast<char>(strokes.size() & 0xFF);
    offsets += static_cast<char>(strokes.size() >> 8);
    widths += static_cast<char>(g.advance);
    for (const FontStep& s : g.steps) {
      strokes += static_cast<char>(0x80 | s.x);
      strokes += static_cast<char>((s.draw ? 0x80 : 0) | (s.y & 0x7F));
    }
    strokes += std::string(2, '\0');
  }
  return bytes + offsets + widths + strokes;
}

// Three glyphs from 'A' on, capitals 10 units high:
//   A: a stroke up the left side, 10 wide;
//   B: a stroke along the baseline and a draw of no length, 6 wide;
//   C: a stroke from 5 below the baseline to 5 above it at x 2, 5 wide.
inline std::string TinyFont() {
  return BuildStrokeFont(10, 'A',
                         {{10, {{false, 0, 0}, {true, 0, 10}}},
                          {6, {{false, 0, 0}, {true, 6, 0}, {true, 6, 0}}},
                          {5, {{false, 2, -5}, {true, 2, 5}}}});
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A new empty folder made the current folder for the life of the object.
class WorkFolder {
 public:
  WorkFolder() : folder_("qbx-engrave"), old_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder_.Path());
  }
  ~WorkFolder() {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  const std::filesystem::path& Path() const { return folder_.Path(); }

 private:
  qbx::tests::TempFolder folder_;
  std::filesystem::path old_;
};

}  // namespace qbx::geomlib::testing
