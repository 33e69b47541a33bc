#pragma once
// Rich text (RTF) read into a small document model: paragraphs of formatted
// runs and tables of cells. Plain C++; the Qt adapter (ui/) turns a Document
// into a QTextDocument.
//
// Read: groups, \rtf1 \ansi \ansicpg1252, font and colour tables, \par \line
// \tab \pard \plain, \b \i \ul \strike \fs \f \cf \highlight, \ql \qc \qr \qj
// \li \ri \fi \sb \sa, \'hh (cp1252), \uN with \ucN, \~ \- \_, dashes,
// bullets and quotes, tables (\trowd \cellx \intbl \cell \row), fields as
// their result text. {\*...}, \pict, \bin and other destinations are skipped.
// Any input ends in bounded time: group depth is capped, \binN is bounded by
// the data left, sizes are clamped.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qbx::rtf {

struct RtfError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Color {
  int red = 0, green = 0, blue = 0;
  bool automatic = true;  // the empty first entry of a colour table
  bool operator==(const Color&) const = default;
};

struct CharFormat {
  bool bold = false, italic = false, underline = false, strike = false;
  int halfPoints = 24;  // \fs
  int font = -1;        // the font number (\fN), -1 default
  int color = 0;        // index into Document::colors, 0 automatic
  int highlight = 0;    // index into Document::colors, 0 none
  bool operator==(const CharFormat&) const = default;
};

enum class Align { Left, Center, Right, Justify };

struct ParaFormat {
  Align align = Align::Left;
  int leftIndent = 0, rightIndent = 0, firstIndent = 0;  // twips
  int spaceBefore = 0, spaceAfter = 0;                   // twips
  bool operator==(const ParaFormat&) const = default;
};

struct Run {
  std::string text;  // UTF-8; '\n' is a line break inside the paragraph
  CharFormat format;
};

struct Paragraph {
  ParaFormat format;
  std::vector<Run> runs;
  std::string Text() const;
};

struct Cell {
  std::vector<Paragraph> paragraphs;
  std::string Text() const;  // paragraphs joined by '\n'
};

struct TableRow {
  std::vector<Cell> cells;
};

struct Table {
  std::vector<TableRow> rows;
  size_t Columns() const;
};

using Block = std::variant<Paragraph, Table>;

struct Font {
  int number = 0;  // \fN
  std::string name;
};

struct Document {
  std::vector<Font> fonts;
  std::vector<Color> colors;
  std::vector<Block> blocks;
  // The text: paragraphs end with '\n'; table cells are separated by '\t',
  // each row ends with '\n'.
  std::string PlainText() const;
  // The name of font number n (empty when not in the table).
  std::string FontName(int n) const;
};

// Reads rtf; throws RtfError when the text does not begin as RTF ("{\rtf").
Document ParseRtf(std::string_view rtf);

// The bytes of a cp1252 character as UTF-8.
std::string Cp1252ToUtf8(unsigned char c);
void AppendUtf8(std::string& out, uint32_t codePoint);

}  // namespace qbx::rtf
