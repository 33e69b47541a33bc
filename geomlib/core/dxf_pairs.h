#pragma once
// The text DXF as group-code and value pairs, read from the file's bytes in
// memory. Lines end with LF or CR LF; a line longer than 80 characters is cut
// there. A code line is due first: empty lines in its place are skipped; the
// value line after it is taken as it stands, empty or not.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qbxlib::dxf {

inline constexpr std::size_t kLineLimit = 80;
// The code of a code line that is not a whole number.
inline constexpr int kUnknownCode = -1;

struct Pair {
  int code = kUnknownCode;
  std::string_view value;  // the line as read (cut at 80), blanks kept
};

class PairReader {
 public:
  // Reads text[begin, end).
  PairReader(std::string_view text, std::size_t begin, std::size_t end);
  explicit PairReader(std::string_view text) : PairReader(text, 0, text.size()) {}

  // The next pair; false at the end (also when a code line is the last line).
  bool Next(Pair& pair);
  // The next pair without taking it.
  bool Peek(Pair& pair);
  // Offset of the first byte of the next pair not yet taken.
  std::size_t Position() const { return peeked_ ? peekStart_ : pos_; }
  void Rewind();

 private:
  bool ReadLine(std::string_view& line);
  bool ReadPair(Pair& pair);

  std::string_view text_;
  std::size_t begin_, end_, pos_;
  bool peeked_ = false;
  bool peekValid_ = false;
  Pair peek_;
  std::size_t peekStart_ = 0;
};

// A numeric value with its tabs and spaces removed. A text that is not a
// number, is not finite or whose magnitude exceeds 3.4e38 reads as 0.
double ParseReal(std::string_view text);

// The same, telling whether the text was a number at all.
enum class NumberKind { kNumber, kTooLarge, kNotANumber };
NumberKind TryParseReal(std::string_view text, double& value);

// A value text to a number: as a number; when it is none, through the
// expression evaluator, rounded to 5 decimals; otherwise 0.
float ParseDxfNumber(std::string_view text);

// The text with tabs and spaces removed, in buffer when any had to go.
std::string_view WithoutBlanks(std::string_view text, char (&buffer)[kLineLimit + 1]);

}  // namespace qbxlib::dxf
