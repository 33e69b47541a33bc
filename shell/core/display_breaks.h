#pragma once
// The line breaks a text box puts into a long line only to show it: the box
// holds the user's text with a break (one LF byte) inserted every few
// thousand bytes of a long line, so that the line is shown, measured and
// painted in short display lines ("pieces"). The breaks are no part of the
// text: DisplayBreaks keeps where they stand in the box's bytes and maps
// positions in the text to positions in the box and back.
//
// Positions in the box ("box positions") count the box's bytes, breaks
// included; text positions count the text's bytes. A break sits between two
// text bytes: a text position at a break maps to the box position after it
// (the start of the next piece).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qbx::shell {

class DisplayBreaks {
 public:
  // Lines of at least this many bytes are cut into pieces; pieces are at
  // most kPieceBytes long.
  static constexpr std::int64_t kLongLine = 4096;
  static constexpr std::int64_t kPieceBytes = 4000;

  // Where breaks go among bytes (text, LF or CR ending lines), given as the
  // offsets in bytes before which a break goes, ascending. lead is the length
  // of the display line the bytes continue (the bytes just before them up to
  // a line end or a break), trail that of the display line after them (up to
  // the next line end or break): a piece never grows past kPieceBytes with
  // them either. Only lines of at least kLongLine bytes, lead and trail
  // counted, are cut; a piece ends after a blank where it holds one, so that
  // a G-code word stays whole. One pass over bytes.
  static std::vector<std::int64_t> Plan(std::string_view bytes, std::int64_t lead = 0,
                                        std::int64_t trail = 0);

  DisplayBreaks() = default;
  // Breaks at the given box positions, ascending.
  explicit DisplayBreaks(std::vector<std::int64_t> boxPositions);

  bool Empty() const { return breaks_.empty(); }
  std::int64_t Count() const { return static_cast<std::int64_t>(breaks_.size()); }
  const std::vector<std::int64_t>& BoxPositions() const { return breaks_; }

  // The box position of text position pos: after any break at pos.
  std::int64_t ToBox(std::int64_t pos) const;
  // The same, before any break at pos (where a range that ends at pos ends).
  std::int64_t ToBoxBefore(std::int64_t pos) const;
  // The text position of box position pos (a position just before or after
  // a break both give the text position at the break).
  std::int64_t ToText(std::int64_t pos) const;
  // The number of breaks before box position pos.
  std::int64_t Before(std::int64_t pos) const;
  // Whether a break stands at box position pos (the byte at pos is one).
  bool IsBreak(std::int64_t pos) const;

  // length bytes were inserted at box position pos: breaks at or after it
  // move on.
  void Inserted(std::int64_t pos, std::int64_t length);
  // [pos, pos + length) was deleted from the box: the breaks inside it go
  // (returned as offsets from pos) and later ones move back.
  std::vector<std::int64_t> Deleted(std::int64_t pos, std::int64_t length);
  // Breaks at pos + each of offsets (box positions, ascending) are added.
  void Add(std::int64_t pos, const std::vector<std::int64_t>& offsets);

  // The box's bytes of text with breaks put at text positions breaksBefore
  // (ascending), and the text of the box's bytes (all, or the box range
  // [from, to)) with these breaks left out.
  static std::string WithBreaks(std::string_view text, const std::vector<std::int64_t>& breaksBefore);
  std::string TextOf(std::string_view boxBytes) const;
  std::string TextOf(std::string_view boxBytes, std::int64_t from, std::int64_t to) const;

 private:
  std::vector<std::int64_t> breaks_;
};

}  // namespace qbx::shell
