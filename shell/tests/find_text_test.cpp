// Find in the editor's text: the match in both directions with and without
// case, the start of a search (the offset rule), a run of searches as the
// user makes them, and the message when nothing is found.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/core/find_text.h"
#include "shell/core/program_state.h"

namespace qbx::shell {
namespace {

constexpr std::optional<std::size_t> kNone = std::nullopt;

// The 8-bit form of a text whose characters all lie in Latin-1.
std::optional<std::string> Latin1(std::u16string_view text) {
  std::string out;
  for (const char16_t c : text) {
    if (c > 0xFF) return std::nullopt;
    out.push_back(static_cast<char>(c));
  }
  return out;
}

TEST(FindText, UpperCaseRuleKeepsEveryCharacterInItsPlace) {
  struct Case {
    char16_t in, out;
  };
  const Case cases[] = {
      {u'a', u'A'},        {u'z', u'Z'},           {u'A', u'A'},      {u'0', u'0'},
      {u'(', u'('},        {u'\u00E4', u'\u00C4'}, // a diaeresis
      {u'\u00FE', u'\u00DE'},                      // thorn
      {u'\u00F7', u'\u00F7'},                      // division sign stays
      {u'\u00DF', u'\u00DF'},                      // sharp s stays
      {u'\u00B5', u'\u00B5'},                      // micro sign stays
      {u'\u00FF', u'\u0178'},                      // y diaeresis
      {u'\u2029', u'\u2029'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UpperCaseUnit(c.in), c.out) << static_cast<int>(c.in);
  }
}

TEST(FindText, MatchInBothDirectionsWithAndWithoutCase) {
  struct Case {
    std::u16string_view text, needle;
    std::int64_t first;
    bool down, matchCase;
    std::optional<std::size_t> expected;
  };
  const Case cases[] = {
      // Down: the first start at or after first.
      {u"abcabc", u"abc", 0, true, true, 0},
      {u"abcabc", u"abc", 1, true, true, 3},
      {u"abcabc", u"abc", 4, true, true, kNone},
      {u"abcABC", u"abc", 1, true, false, 3},
      {u"abcABC", u"abc", 1, true, true, kNone},
      {u"abcABC", u"ABC", 0, true, true, 3},
      {u"G01 x10\nG01 X10", u"X1", 0, true, false, 4},
      {u"G01 x10\nG01 X10", u"X1", 0, true, true, 12},
      {u"aaaa", u"aa", 1, true, true, 1},  // overlapping occurrences
      {u"aaaa", u"aa", 2, true, true, 2},
      {u"aaaa", u"aa", 3, true, true, kNone},
      {u"abc", u"abcd", 0, true, true, kNone},  // longer than the text
      {u"abc", u"", 0, true, true, kNone},
      {u"abc", u"c", 9, true, true, kNone},  // past the end
      {u"M\u00E4\u00DF", u"\u00C4\u00DF", 0, true, false, 1},
      {u"y\u00FF", u"\u0178", 0, true, false, 1},
      {u"y\u00FF", u"\u00FF", 0, true, false, 1},
      {u"G01 X1 G01 X10", u"X10", 0, true, true, 11},  // a shift past a near miss
      {u"ab\u00E4cAB\u00C4C", u"B\u00C4c", 2, true, false, 5},
      // Up: the last start at or before first; it may reach past first.
      {u"abcabc", u"abc", 5, false, true, 3},
      {u"abcabc", u"abc", 2, false, true, 0},
      {u"abcabc", u"bc", 0, false, true, kNone},
      {u"xaa", u"a", 1, false, true, 1},
      {u"xa", u"a", 0, false, true, kNone},
      {u"aXa", u"a", -1, false, true, kNone},
      {u"abcABC", u"abc", 5, false, true, 0},
      {u"abcABC", u"abc", 5, false, false, 3},
      {u"aaaa", u"aa", 9, false, true, 2},  // no room for the needle after 2
      {u"ab", u"abc", 0, false, true, kNone},
      {u"abcdxabcdy", u"abcd", 9, false, true, 5},
      {u"abcdxabcdy", u"ABCD", 4, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()) + " / first " +
                 std::to_string(c.first) + (c.down ? " down" : " up") +
                 (c.matchCase ? " case" : " nocase"));
    EXPECT_EQ(FindMatch(c.text, c.needle, c.first, c.down, c.matchCase), c.expected);
    // The NC editor's 8-bit text gives the same answer wherever it is Latin-1.
    const auto text = Latin1(c.text);
    const auto needle = Latin1(c.needle);
    if (text && needle) {
      EXPECT_EQ(FindMatch(std::string_view(*text), std::string_view(*needle), c.first, c.down,
                          c.matchCase),
                c.expected)
          << "8-bit";
    }
  }
}

TEST(FindText, AFindTextBeyondLatin1FindsNothingInAnEightBitText) {
  ProgramState state;
  state.FindText = "\u20AC";  // euro sign, UTF-8
  state.FindDirection = 1;
  state.FindFirstTime = true;
  const std::string text = "G1 X\x80 \xA4";  // no byte stands for the euro sign
  const FindOutcome out = FindNextMatch(std::string_view(text), 2, state);
  EXPECT_FALSE(out.found);
  EXPECT_EQ(state.FindLastPos, 2);
  EXPECT_FALSE(state.FindFirstTime);

  state.FindText = "\u00E4";  // a diaeresis: byte E4 in the text
  state.FindMatchCase = false;
  const FindOutcome found = FindNextMatch(std::string_view("G1 \xC4 \xE4"), 0, state);
  ASSERT_TRUE(found.found);
  EXPECT_EQ(found.start, 3u);
  EXPECT_EQ(found.length, 1u);
}

TEST(FindText, SearchStartFollowsTheOffsetRule) {
  struct Case {
    std::int16_t direction;
    std::int32_t lastPos;
    bool firstTime;
    std::int64_t selectionStart;
    std::int64_t expected;
  };
  const Case cases[] = {
      {1, 5, false, 5, 6},    // right after a search: moves on by one
      {1, 5, false, 7, 7},    // the caret was moved: starts at the caret
      {1, 5, true, 5, 5},     // fresh from the Find entry
      {0, 5, false, 5, 4},    // up: just before the selection start...
      {0, 5, true, 5, 4},     // ...whatever the last search did
      {0, 0, false, 0, -1},
      {7, 5, false, 5, 4},    // any direction but 1 is up
      {1, 70000, false, 70000, 70001},  // positions beyond 16 bits
  };
  for (const Case& c : cases) {
    ProgramState state;
    state.FindDirection = c.direction;
    state.FindLastPos = c.lastPos;
    state.FindFirstTime = c.firstTime;
    EXPECT_EQ(SearchStart(c.selectionStart, state), c.expected)
        << "direction " << c.direction << " last " << c.lastPos << " first " << c.firstTime
        << " selection " << c.selectionStart;
  }
}

// A run of searches on one text: each step may move the caret, change the
// direction or case rule, or come fresh from the Find entry; the selection
// follows the matches.
struct Step {
  std::int64_t moveCaret;  // -1: leave the selection as the last search left it
  std::int16_t direction;
  bool matchCase;
  bool fresh;
  std::optional<std::size_t> expected;  // the match, or nothing found
};

void RunSteps(std::u16string_view text, std::string findText, const std::vector<Step>& steps) {
  ProgramState state;
  state.FindText = std::move(findText);
  std::int64_t selection = 0;
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE("step " + std::to_string(++n));
    if (s.moveCaret >= 0) selection = s.moveCaret;
    state.FindDirection = s.direction;
    state.FindMatchCase = s.matchCase;
    if (s.fresh) state.FindFirstTime = true;
    const FindOutcome out = FindNextMatch(text, selection, state);
    EXPECT_EQ(out.found, s.expected.has_value());
    if (out.found) {
      EXPECT_EQ(out.start, *s.expected);
      EXPECT_EQ(out.length, Utf8ToUtf16(state.FindText).size());
      selection = static_cast<std::int64_t>(out.start);
    }
    EXPECT_EQ(state.FindLastPos, selection);
    EXPECT_FALSE(state.FindFirstTime);
  }
}

TEST(FindText, RepeatedSearchesMoveOnAndReportTheEnd) {
  {
    SCOPED_TRACE("abcabc down");
    RunSteps(u"abcabc", "abc", {{0, 1, 0, true, 0}, {-1, 1, 0, false, 3}, {-1, 1, 0, false, kNone}});
  }
  {
    SCOPED_TRACE("case ignored, then kept");
    RunSteps(u"abcABC", "abc", {{0, 1, 0, true, 0}, {-1, 1, 0, false, 3}});
    RunSteps(u"abcABC", "abc", {{0, 1, 1, true, 0}, {-1, 1, 1, false, kNone}});
  }
  {
    SCOPED_TRACE("up from the end finds the character before the caret and moves on");
    RunSteps(u"xa", "a", {{2, 0, 0, true, 1}, {-1, 0, 0, false, kNone}});
    RunSteps(u"xaa", "a", {{3, 0, 0, true, 2}, {-1, 0, 0, false, 1}, {-1, 0, 0, false, kNone}});
    RunSteps(u"aaaa", "aa", {{4, 0, 0, true, 2}, {-1, 0, 0, false, 1}, {-1, 0, 0, false, 0},
                             {-1, 0, 0, false, kNone}});
  }
  {
    SCOPED_TRACE("down, then up from the match");
    RunSteps(u"aXa", "a", {{0, 1, 0, true, 0}, {-1, 0, 0, false, kNone}});
    RunSteps(u"aXaXa", "a", {{0, 1, 0, true, 0}, {-1, 1, 0, false, 2}, {-1, 1, 0, false, 4},
                             {-1, 0, 0, false, 2}, {-1, 0, 0, false, 0}});
  }
  {
    SCOPED_TRACE("down: a match at the caret is found once the caret was moved");
    RunSteps(u"G1 G1 G1", "G1", {{0, 1, 0, true, 0}, {3, 1, 0, false, 3}, {-1, 1, 0, false, 6}});
  }
  {
    SCOPED_TRACE("overlapping occurrences are all visited");
    RunSteps(u"aaaa", "aa", {{0, 1, 0, true, 0}, {-1, 1, 0, false, 1}, {-1, 1, 0, false, 2},
                             {-1, 1, 0, false, kNone}});
  }
  {
    SCOPED_TRACE("a search text longer than the text");
    RunSteps(u"G1", "G1 X", {{0, 1, 0, true, kNone}});
  }
}

TEST(FindText, PositionsBeyondSixteenBits) {
  // Matches beyond character 32767 and 65535; the last position survives the
  // round trip, so a repeated search moves on instead of sticking.
  std::u16string text(100000, u'.');
  text.replace(40000, 3, u"X10");
  text.replace(70000, 3, u"X10");
  RunSteps(text, "x10", {{0, 1, 0, true, 40000}, {-1, 1, 0, false, 70000},
                         {-1, 1, 0, false, kNone}, {-1, 0, 0, false, 40000},
                         {-1, 0, 0, false, kNone}});
}

TEST(FindText, CannotFindMessageQuotesTheTextAsTyped) {
  EXPECT_EQ(CannotFindMessage("g01"), "Cannot find \"g01\"");
  EXPECT_EQ(CannotFindMessage(""), "Cannot find \"\"");
  EXPECT_EQ(CannotFindMessage("X\"1"), "Cannot find \"X\"1\"");
}

TEST(FindText, FindTextIsReadAsUtf8) {
  EXPECT_EQ(Utf8ToUtf16("G1 \xC3\x84\xE2\x82\xAC\xF0\x9F\x98\x80"),
            u"G1 \u00C4\u20AC\U0001F600");
  // Bytes that are no UTF-8 read as Latin-1 characters.
  EXPECT_EQ(Utf8ToUtf16("\xC4X\xE2\x82"), u"\u00C4X\u00E2\u0082");
  EXPECT_EQ(Utf8ToUtf16("\xC0\x80"), u"\u00C0\u0080");  // over-long form
}

}  // namespace
}  // namespace qbx::shell
