#pragma once
// The text DXF as group-code and value pairs, read from the file's bytes in
// memory. Lines end with LF or CR LF and are counted from 1, as an editor
// shows them. A code line is due first: empty lines in its place are skipped,
// any other must be a whole number (blanks around it allowed); the value line
// after it is taken as it stands, empty or not, cut at 80 characters. The pair
// "0 EOF" ends the text: nothing after it is read.
//
// What the reader cannot take is thrown as Refused, with the line and what
// was found there.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "geomlib/core/dxf_import.h"

namespace qbx::geomlib::dxf {

inline constexpr std::size_t kLineLimit = 80;

struct Pair {
  int code = 0;
  std::string_view value;  // the line as read (cut at 80), blanks kept
  int32_t codeLine = 0;    // line numbers of the code and the value
  int32_t valueLine = 0;
  bool cut = false;        // the value line was longer than 80 characters
};

// Thrown when the text is no DXF, or holds a value the reader cannot take.
struct Refused {
  DxfRefusal refusal;
};

class PairReader {
 public:
  // Reads text[begin, end), whose first line is line number firstLine.
  PairReader(std::string_view text, std::size_t begin, std::size_t end, int32_t firstLine = 1);
  explicit PairReader(std::string_view text) : PairReader(text, 0, text.size()) {}

  // The next pair; false at "0 EOF" or at the end of the text (also when a
  // code line is the last line). Throws Refused for a code line that is not
  // a whole number.
  bool Next(Pair& pair);
  // The next pair without taking it.
  bool Peek(Pair& pair);
  // Offset and line number of the first byte of the next pair not yet taken.
  std::size_t Position() const { return peeked_ ? peekStart_ : pos_; }
  int32_t PositionLine() const { return peeked_ ? peekStartLine_ : line_; }
  void Rewind();

  // Whether reading stopped at the pair "0 EOF".
  bool ReachedEof() const { return eof_; }
  // The number of the last line read (0 when none was).
  int32_t LastLine() const { return line_ - 1; }

 private:
  bool ReadLine(std::string_view& line, bool& cut);
  bool ReadPair(Pair& pair);

  std::string_view text_;
  std::size_t begin_, end_, pos_;
  int32_t firstLine_, line_;
  bool eof_ = false;
  bool peeked_ = false;
  bool peekValid_ = false;
  Pair peek_;
  std::size_t peekStart_ = 0;
  int32_t peekStartLine_ = 0;
};

// A numeric value with its tabs and spaces removed, telling whether the
// text was a number a drawing can hold.
enum class NumberKind { kNumber, kTooLarge, kNotANumber };
NumberKind TryParseReal(std::string_view text, double& value);

// A value text to a number: as a number; when it is none, through the
// expression evaluator, rounded to 5 decimals; nothing when neither reading
// gives a finite number of at most 3.4e38 in magnitude.
std::optional<float> ParseDxfNumber(std::string_view text);

// The value of a pair read as a number (TryParseReal), or through
// ParseDxfNumber; a value that is none, or stands on a cut line, is thrown as
// Refused.
double NumberValue(const Pair& pair);
float ExpressionValue(const Pair& pair);

// A bounded excerpt of a line in double quotes, bytes that are not printable
// written as \xNN.
std::string Quoted(std::string_view line);

// The text with tabs and spaces removed, in buffer when any had to go.
std::string_view WithoutBlanks(std::string_view text, char (&buffer)[kLineLimit + 1]);

}  // namespace qbx::geomlib::dxf
