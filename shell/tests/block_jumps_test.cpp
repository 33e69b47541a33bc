// Jumps to block numbers found before a renumbering: what counts, what is
// named, and in which line.
#include "shell/core/block_jumps.h"

#include <gtest/gtest.h>

#include <string>

namespace qbx::shell {
namespace {

TEST(BlockJumps, FindsTheFirstJumpWithItsLine) {
  const struct {
    const char* program;
    const char* text;  // nullptr: no jump
    int line;
  } cases[] = {
      {"O1000\r\nN10 T1 M6\r\nN20 #100=#100+1\r\nN30 IF [#100 LT 0.5] GOTO 10\r\nM30\r\n", "GOTO 10", 4},
      {"N10 G0 X0\nIF[#1GT0]GOTO10\n", "GOTO10", 2},
      {"goto 5\n", "goto 5", 1},
      {"N40 GOTO #5\n", "GOTO #5", 1},
      {"N40 GOTO [#1+10]\n", "GOTO [#1+10]", 1},
      {"N10 G1 X1\rN20 M99 P10\r", "M99 P10", 2},        // lone CR lines
      {"N20 M99P10\n", "M99 P10", 1},
      {"N20 P10 M99\n", "M99 P10", 1},
      {"N5 M97 P100\n", "M97 P100", 1},
      {"N10 G0\n\nN30 (LOOP)\nN40 GOTO 10 (BACK)\n", "GOTO 10", 4},
      // No jump: a return to the caller, a subprogram called by its O number,
      // a macro call, jumps in comments, a word that only looks alike.
      {"N100 M99\n", nullptr, 0},
      {"N10 M98 P1000\n", nullptr, 0},
      {"N10 G65 P9010 A1.\n", nullptr, 0},
      {"N10 (GOTO 10)\nN20 M30 ; M99 P10\n", nullptr, 0},
      {"N10 M990 P5\nN20 M9 P99\n", nullptr, 0},
      {"N10 GOTO\n", nullptr, 0},
      {"", nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    const auto jump = FindBlockJump(c.program);
    if (c.text == nullptr) {
      EXPECT_FALSE(jump.has_value()) << jump->text;
      continue;
    }
    ASSERT_TRUE(jump.has_value());
    EXPECT_EQ(jump->text, c.text);
    EXPECT_EQ(jump->line, c.line);
  }
}

TEST(BlockJumps, ALongProgramIsReadInOnePass) {
  std::string program;
  for (int i = 0; i < 200000; ++i) program += "G1 X" + std::to_string(i) + " Y2. (NO JUMP HERE)\r\n";
  EXPECT_FALSE(FindBlockJump(program).has_value());
  program += "IF [#1 EQ 0] GOTO 10\r\n";
  const auto jump = FindBlockJump(program);
  ASSERT_TRUE(jump.has_value());
  EXPECT_EQ(jump->line, 200001);
}

}  // namespace
}  // namespace qbx::shell
