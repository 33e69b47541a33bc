#pragma once
// Reads the rows of geometry and entity-only files: one stream of values
// separated by blanks, tabs, commas, CR and LF, the two texts of a text row
// in double quotes.
#include <cstdint>
#include <string>
#include <string_view>

namespace qbx::geometry {

// One row as read. Angle fields are already in radians.
struct FileRow {
  int16_t Kind = 0, Color = 0, Layer = 0;
  int32_t Mark = 0;
  float V[7] = {0, 0, 0, 0, 0, 0, 0};
  std::string FontName, Text;
};

enum class RowOutcome { kRow, kEndOfText, kFault };

// Which part a row stands in decides its angle fields and texts: an entity
// row has A1, A2 (fields 6 and 7) in degrees and, when its Kind is 4, two
// texts; a motion row has angles at P4, P5 only for Kind 2 or 3 and no texts.
enum class RowPart { kEntity, kMotion };

class RowReader {
 public:
  explicit RowReader(std::string_view text);

  // Reads the next row. kEndOfText when only separators are left; kFault
  // when a value is not usable or the text ends inside the row, with
  // FaultText() describing it. After kFault every call gives kFault.
  RowOutcome Next(RowPart part, FileRow& row);

  // "line 12: "1.2.3" is not a number"
  const std::string& FaultText() const { return fault_; }

 private:
  bool NextToken(std::string_view& token);
  bool SkipSeparators();
  bool ReadInteger(std::string_view field, long min, long max, long& value);
  bool ReadReal(std::string_view field, bool angle, float& value);
  bool ReadText(std::string& out, bool lastQuoteOnLine);
  void Fail(std::string_view field, std::string_view token, std::string_view reason);
  void Advance();

  std::string_view text_;
  std::size_t pos_ = 0;
  long line_ = 1;
  bool failed_ = false;
  std::string fault_;
};

}  // namespace qbx::geometry
