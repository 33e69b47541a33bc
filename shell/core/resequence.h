#pragma once
// Block renumbering of an NC program: every line that ends with a line break
// gets a new N word ("N" and the running number) in place of the one it had,
// or loses its N word in remove mode. Lines that start with a skip character
// (comments, "%" lines, O-words, ...) are left alone and take no number.
//
// The text is the editor's: 8-bit (Latin-1) characters or UTF-16 units, lines
// ended by LF, CR LF, a lone CR, or the paragraph and line separators (U+2029,
// U+2028, UTF-16 only); the breaks are kept as they are. A last line without a break after it stays as it is.
// The whole text is rewritten in one pass into one buffer reserved up front,
// so the time grows linearly with the text.
//
// Rules, line by line:
// - A line whose first character is in the skip set is kept and skipped.
// - Otherwise the N words at the start of the line are taken off: an upper-case
//   "N", then either decimal digits, or "-" and digits (a negative number this
//   renumbering wrote), or nothing (a line starting with "NEXT" loses its N);
//   or a lower-case "n" with digits ("n0080" is a line number as "N0080" is);
//   this repeats while the line still starts with one. Everything after them
//   is kept as it is (a blank after the old number stays).
// - A control reads the block delete "/" (with the digits of its switch, and
//   the blanks before it) ahead of the line number: such a line keeps it
//   first and takes its N word right after it ("/G00 Z.45" becomes
//   "/N3800G00 Z.45", "/N5 M1" becomes "/N20 M1"). Anywhere else a "/" is
//   part of the line.
// - Blanks and tabs before an old N word with digits ("  N5 G1") are read
//   past by a control: the old N word goes, the blanks stay after the new
//   one ("N20   G1"), as a line starting with a blank keeps it.
// - What is left is skipped like a line of its own when it is empty or starts
//   with a skip character (and the skip set is not empty): "N5(TOOL 1)" becomes
//   "(TOOL 1)" and takes no number, as it would after the numbers had been
//   removed; "/N5(TOOL 1)" becomes "/(TOOL 1)", and a lone "/" is skipped. Skipped lines take no number: the numbers after them continue
//   without a gap.
// - In remove mode that is all. Otherwise the line becomes "N", the running
//   number, and the rest; a blank goes between them only when the rest starts
//   with a digit, which would otherwise read as part of the new number.
// - The number is plain digits with "-" for a negative value. With leading
//   zeros the digits are padded on the left with "0" to the digit count (after
//   the sign; padding never cuts a number and stops at kMaxDigits).
// - The running number starts at the start number and grows by the increment
//   after every line that was not skipped, in remove mode too. It is 64-bit:
//   with start and increment in 32 bits it cannot overflow.
//
// So renumbering twice gives what renumbering once gives, and removing the
// numbers first changes nothing in what renumbering gives.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qbx::shell {

// The skip characters a new renumbering dialog offers.
inline constexpr std::u16string_view kDefaultSkipCharacters = u"<(%=$#OE\\^@:";
// The longest padding the digit count asks for.
inline constexpr std::int32_t kMaxDigits = 32;

struct ReseqSettings {
  std::int32_t start = 10;
  std::int32_t increment = 10;
  std::int32_t digits = 4;
  std::u16string skip = std::u16string(kDefaultSkipCharacters);
  bool leadingZeros = false;
  bool removeAll = false;
  bool operator==(const ReseqSettings&) const = default;
};

// Rewrites one line (without its line break) for the running number, as
// described above. Returns true when the line was skipped.
bool RenumberBlock(std::u16string& line, std::int64_t number, const ReseqSettings& settings);

// The same, appending the rewritten line to out.
bool AppendRenumberedBlock(std::u16string& out, std::u16string_view line, std::int64_t number,
                           const ReseqSettings& settings);

// The number as the N word writes it (without the "N").
std::u16string BlockNumberText(std::int64_t number, const ReseqSettings& settings);

// The whole text renumbered.
std::u16string Resequence(std::u16string_view text, const ReseqSettings& settings);
std::string Resequence(std::string_view text, const ReseqSettings& settings);
// The same appended to out; the renumbered text takes at most
// ResequencedSizeLimit bytes, so that a caller can make room for it first.
void AppendResequenced(std::string_view text, const ReseqSettings& settings, std::string& out);
std::size_t ResequencedSizeLimit(std::string_view text, const ReseqSettings& settings);

// ---- The numeric fields of the renumbering dialog.

// What a checked field shows for an accepted value: its whole-number part,
// rounded down, kept within 32 bits, as plain digits with "-" when negative.
std::string WholeNumberText(double value);

// The setting a field's text stands for: the number at its start (0 when it
// does not start with one) rounded to a whole number, an exact half to the
// even neighbour, kept within 32 bits.
std::int32_t FieldSetting(std::string_view text);

// The Start Number and Number Increment take whole numbers from 0 to this.
inline constexpr std::int64_t kMaxBlockSetting = 2147483647;
// A text of plain decimal digits (blanks around them allowed) read exactly,
// however many digits (values beyond kMaxBlockSetting read as
// kMaxBlockSetting + 1); nothing for any other text (an expression).
std::optional<std::int64_t> PlainWholeNumber(std::string_view text);

// ---- Applying a new text as one edit.

// The one range in which two texts differ: before[start, start + removed) is
// replaced by after[start, start + inserted). Empty (removed and inserted 0)
// when the texts are equal. A range never splits a surrogate pair.
struct TextChange {
  std::size_t start = 0;
  std::size_t removed = 0;
  std::size_t inserted = 0;
  bool operator==(const TextChange&) const = default;
};
TextChange ChangedRange(std::u16string_view before, std::u16string_view after);
TextChange ChangedRange(std::string_view before, std::string_view after);

}  // namespace qbx::shell
