#pragma once
// Small rules of the frame and the editor windows, kept apart from the windows
// so they can be tested on their own.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/format/picture_format.h"

namespace qbx::shell {

// A rectangle in screen pixels, unrounded.
struct ScreenRect {
  double left = 0, top = 0, width = 0, height = 0;
};

// The frame's restored (not maximised) size and place on a screen of the given
// size: 0.95 of its width, 0.75 of its height, centred.
ScreenRect RestoredFrameGeometry(double screenWidth, double screenHeight);

// A range of a text, in characters.
struct TextRange {
  std::size_t start = 0, length = 0;
  bool operator==(const TextRange&) const = default;
};

// What the Delete command removes from a text of textLength characters with
// the selection (start, length): nothing (nullopt) when the caret stands at the
// end of the text; the selection when there is one; otherwise the character
// after the caret, or two when that character is a CR (so that a CR LF line
// break goes as one; cut at the end of the text). charAt gives the character
// at a position.
template <typename CharAt>
std::optional<TextRange> DeleteRange(std::size_t textLength, std::size_t selStart,
                                     std::size_t selLength, CharAt charAt) {
  if (selStart >= textLength) return std::nullopt;
  if (selLength > 0) return TextRange{selStart, selLength};
  std::size_t length = charAt(selStart) == '\r' ? 2 : 1;
  if (selStart + length > textLength) length = textLength - selStart;
  return TextRange{selStart, length};
}

// The date and time that Time/Date inserts: the short date, a blank and the
// long time ("12/12/2026 6:45:12 AM").
std::string DateTimeText(const format::DateTime& when);

}  // namespace qbx::shell
