#pragma once
// Jumps of an NC program to block numbers: a macro's "GOTO n" (also with a
// variable or an expression, "GOTO #5", "GOTO [#1+10]"), and "M99 Pn" and
// "M97 Pn", which go to the block numbered n. Renumbering the blocks leaves
// such a jump pointing at whatever block now has the number, so the editor
// asks before it renumbers a program that holds one.
//
// Words are read as a control reads them: letters in either case, blanks
// between a word's letter and its number; text in parentheses and after a
// ";" is a comment. Lines end with LF, CR LF or a lone CR.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qbx::shell {

struct BlockJump {
  std::string text;       // as written: "GOTO 10", "M99 P20"
  std::int64_t line = 0;  // counted from 1
};

// The first jump to a block number in the text, if any.
std::optional<BlockJump> FindBlockJump(std::string_view text);

}  // namespace qbx::shell
