// Block renumbering: single lines, whole texts with every kind of line break,
// the fixture programs line by line, idempotence, the numeric fields of the
// dialog, and the one range an edit replaces.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shell/core/resequence.h"

namespace qbx::shell {
namespace {

namespace fs = std::filesystem;

std::string Narrow(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    if (c == u'\t') {
      out += "\\t";
    } else if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      out += "\\u" + std::to_string(static_cast<int>(c));
    }
  }
  return out;
}

// 8-bit text (as NC files hold it) in the editor's units.
std::u16string Widen(std::string_view bytes) {
  std::u16string out;
  // The cast to unsigned char is needed where plain char is signed: byte 0xC4 would otherwise be
  // sign-extended to 0xFFC4 instead of becoming 0x00C4.
  for (char c : bytes) out.push_back(static_cast<unsigned char>(c));
  return out;
}

// Reads in binary mode so that CR LF pairs reach the test unchanged. A file that cannot be opened
// is reported as a failure but does not stop the test, which then goes on with an empty text.
std::u16string Fixture(const char* name) {
  const fs::path path = fs::path(QBX_SHELL_FIXTURES) / name;
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  return Widen(std::string(std::istreambuf_iterator<char>(in), {}));
}

// The lines of a text split at CR LF, the last one possibly unterminated.
std::vector<std::u16string> Lines(std::u16string_view text) {
  std::vector<std::u16string> out;
  std::size_t pos = 0;
  while (true) {
    const std::size_t end = text.find(u"\r\n", pos);
    if (end == std::u16string_view::npos) {
      // What follows the last break is a line too, even when it is empty: "a\r\n" gives "a" and
      // "", and an empty text gives one empty line.
      out.emplace_back(text.substr(pos));
      return out;
    }
    out.emplace_back(text.substr(pos, end - pos));
    pos = end + 2;
  }
}

// Compares line by line first, so that a failure names the line and shows readable text. The
// counts must match before the loop, which indexes both vectors by the length of the first. The
// fatal check leaves just this function; the calling test goes on with its next case.
void ExpectSameLines(std::u16string_view actual, std::u16string_view expected) {
  const auto a = Lines(actual);
  const auto e = Lines(expected);
  ASSERT_EQ(a.size(), e.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(Narrow(a[i]), Narrow(e[i])) << "line " << i + 1;
  }
  EXPECT_EQ(actual, expected);  // line breaks included
}

ReseqSettings Defaults() { return ReseqSettings{}; }
// Called without arguments this numbers blocks N0010, N0020 and so on. The digit count is a
// minimum width, not a limit: 10005 with four digits is still written N10005.
ReseqSettings LeadingZeros(std::int32_t start = 10, std::int32_t inc = 10, std::int32_t digits = 4) {
  ReseqSettings s;
  s.start = start;
  s.increment = inc;
  s.digits = digits;
  s.leadingZeros = true;
  return s;
}
ReseqSettings RemoveAll() {
  ReseqSettings s;
  s.removeAll = true;
  return s;
}
// With an empty skip set no line is passed over: even an empty line and a % line take a number.
ReseqSettings NoSkip() {
  ReseqSettings s;
  s.skip.clear();
  return s;
}

TEST(Resequence, OneLineAtATime) {
  struct Case {
    const char* what;
    std::u16string_view line;
    std::int64_t number;
    ReseqSettings settings;
    std::u16string_view expected;
    bool skipped;
  };
  // The skip set is tested on what is left once the old number is off. NEXT loses its N, and the E
  // of EXT is a skip character, so EXT gets no number. In the same way N25(SECOND DEPTH) becomes a
  // bare comment. Several N words in a row all come off, so N5N7 G1 gives N10 G1. 5G1 gets a blank
  // after the new number because N105G1 would read as block 105.
  const Case cases[] = {
      {"percent line", u"%", 10, Defaults(), u"%", true},
      {"O-word", u"O1000", 10, Defaults(), u"O1000", true},
      {"comment", u"(T1 D10)", 10, Defaults(), u"(T1 D10)", true},
      {"every default skip character", u"<$#=E\\^@:", 10, Defaults(), u"<$#=E\\^@:", true},
      {"old number replaced, blank kept", u"N5 G90", 10, Defaults(), u"N10 G90", false},
      {"new number without blank", u"G00 X0", 20, Defaults(), u"N20G00 X0", false},
      {"empty line", u"", 10, Defaults(), u"", true},
      {"leading zeros", u"N5 G90", 10, LeadingZeros(), u"N0010 G90", false},
      {"leading zeros, no old number", u"M30", 30, LeadingZeros(), u"N0030M30", false},
      {"remove all", u"N5 G90", 10, RemoveAll(), u" G90", false},
      {"remove all, no number", u"G00 X0", 10, RemoveAll(), u"G00 X0", false},
      {"remove all, skipped", u"%", 10, RemoveAll(), u"%", true},
      {"lower-case o and e are no skip characters", u"o100", 10, Defaults(), u"N10o100", false},
      {"leading blank stays", u" G1", 10, Defaults(), u"N10 G1", false},
      {"leading tab stays", u"\tG1", 10, Defaults(), u"N10\tG1", false},
      {"N without digits loses its N", u"NX1", 10, Defaults(), u"N10X1", false},
      {"...and what is left may be skipped", u"NEXT", 10, Defaults(), u"EXT", true},
      {"long old number", u"N123456789012345G1", 10, Defaults(), u"N10G1", false},
      {"old leading zeros", u"N00007G1", 10, Defaults(), u"N10G1", false},
      {"two N words", u"N5N7 G1", 10, Defaults(), u"N10 G1", false},
      {"a digit after the number gets a blank", u"5G1", 10, Defaults(), u"N10 5G1", false},
      {"N word before a comment", u"N25(SECOND DEPTH)", 10, Defaults(), u"(SECOND DEPTH)", true},
      {"lone N word", u"N25", 10, Defaults(), u"", true},
      {"empty skip set: empty line numbered", u"", 10, NoSkip(), u"N10", false},
      {"empty skip set: nothing skipped", u"%", 10, NoSkip(), u"N10%", false},
      {"N in the skip set keeps the line", u"N5G1", 10,
       [] {
         // With N itself in the skip set the line is matched before its old number comes off, so
         // N5G1 stays whole.
         ReseqSettings s;
         s.skip = u"N";
         return s;
       }(),
       u"N5G1", true},
      {"beyond 16 bits", u"G1", 40000, Defaults(), u"N40000G1", false},
      {"beyond 32 bits", u"G1", 3000000000LL, Defaults(), u"N3000000000G1", false},
      {"longer than the digit count", u"G1", 10005, LeadingZeros(), u"N10005G1", false},
      {"negative number", u"G1", -10, Defaults(), u"N-10G1", false},
      {"negative number padded after the sign", u"G1", -10, LeadingZeros(), u"N-0010G1", false},
      {"negative old number taken off", u"N-0010G1", 20, Defaults(), u"N20G1", false},
      {"N and a minus without digits", u"N-G1", 20, Defaults(), u"N20-G1", false},
      {"digit count ignored without leading zeros", u"G1", 10, [] {
         // Without leadingZeros the digit count has no effect: the number is N10, not N00000010.
         ReseqSettings s;
         s.digits = 8;
         return s;
       }(), u"N10G1", false},
      {"digit count capped", u"G1", 1, LeadingZeros(10, 10, 1000),
       u"N00000000000000000000000000000001G1", false},
      {"negative digit count", u"G1", 7, LeadingZeros(10, 10, -3), u"N7G1", false},
  };
  for (const Case& c : cases) {
    std::u16string line(c.line);
    // The line is edited in place, so each row works on its own copy. A true result means the line
    // was skipped, not that it is unchanged: a lone N25 ends up empty and still returns true. The
    // number is passed in 64 bits, as the row with 3000000000 needs.
    const bool skipped = RenumberBlock(line, c.number, c.settings);
    EXPECT_EQ(Narrow(line), Narrow(c.expected)) << c.what;
    EXPECT_EQ(skipped, c.skipped) << c.what;
  }
}

// Lines a control reads with a line number that is not their first
// characters: a block delete, a lower-case n, blanks before the number. The
// new number goes where the control reads one, so the program still runs.
TEST(Resequence, WhereAControlReadsTheNumber) {
  struct Case {
    const char* what;
    std::u16string_view line;
    ReseqSettings settings;
    std::u16string_view expected;
    bool skipped;
  };
  // A leading slash stays in front, with any blanks before it and a switch digit after it, and the
  // number goes behind: "/2 G1" gives "/2N3800 G1". In "/ N5 G1" just N5 is taken out, so the
  // blanks from both sides of it follow the new number. A slash further inside the line has no
  // such meaning.
  const Case cases[] = {
      {"block delete keeps its place", u"/G00 Z .45", Defaults(), u"/N3800G00 Z .45", false},
      {"block delete, old number replaced", u"/N3800 G00 Z .45", Defaults(),
       u"/N3800 G00 Z .45", false},
      {"block delete, lower-case old number", u"/n10 m1", Defaults(), u"/N3800 m1", false},
      {"block delete, blank before the old number", u"/ N5 G1", Defaults(), u"/N3800  G1", false},
      {"block delete, blank before the line", u"/ G1", Defaults(), u"/N3800 G1", false},
      {"block delete after blanks", u"  /G1", Defaults(), u"  /N3800G1", false},
      {"block delete switch number", u"/2 G1", Defaults(), u"/2N3800 G1", false},
      {"block delete, leading zeros", u"/G1", LeadingZeros(), u"/N3800G1", false},
      {"block delete, remove all", u"/N5 G1", RemoveAll(), u"/ G1", false},
      {"block delete before a comment", u"/(SKIP ME)", Defaults(), u"/(SKIP ME)", true},
      {"block delete, number before a comment", u"/N5(SKIP ME)", Defaults(), u"/(SKIP ME)", true},
      {"lone block delete", u"/", Defaults(), u"/", true},
      {"lone block delete, empty skip set", u"/", NoSkip(), u"/N3800", false},
      {"block delete in the skip set", u"/G1", [] {
         // A slash in the skip set is matched before it can count as a block delete, so the line
         // keeps its text and takes no number.
         ReseqSettings s;
         s.skip = u"/";
         return s;
       }(), u"/G1", true},
      {"slash inside a line is part of it", u"G1 X[1/2]", Defaults(), u"N3800G1 X[1/2]", false},
      {"slash after the number is part of the line", u"N5 /G1", Defaults(), u"N3800 /G1", false},
      {"lower-case n is a line number", u"n0080 G90", Defaults(), u"N3800 G90", false},
      {"lower-case n without a blank", u"n5G1", Defaults(), u"N3800G1", false},
      {"lower-case n, leading zeros", u"n5 G1", LeadingZeros(), u"N3800 G1", false},
      {"lower-case n, remove all", u"n5 G1", RemoveAll(), u" G1", false},
      {"lower-case n before a comment", u"n5(X)", Defaults(), u"(X)", true},
      {"lower-case n without digits is no N word", u"next", Defaults(), u"N3800next", false},
      {"upper- and lower-case N words", u"N5n7 G1", Defaults(), u"N3800 G1", false},
      {"blanks before an old number go after the new one", u"  N5 G1", Defaults(), u"N3800   G1",
       false},
      {"tab before a lower-case number", u"\tn5 G1", Defaults(), u"N3800\t G1", false},
      {"blank before an old number, remove all", u" N5 G1", RemoveAll(), u"  G1", false},
      {"blank before an old number and a comment", u" N5(X)", Defaults(), u"N3800 (X)", false},
      {"blank before a plain line goes after the number", u" G1", Defaults(), u"N3800 G1", false},
      {"blank before N without digits", u" NX1", Defaults(), u"N3800 NX1", false},
  };
  for (const Case& c : cases) {
    std::u16string line(c.line);
    // A lower-case n is an old number just when digits follow: n5G1 gives N3800G1, but next gives
    // N3800next. Blanks before an old number are kept behind the new one. That also decides
    // skipping: N5(X) is left as the comment (X) and skipped, while the same line with a blank in
    // front still starts with that blank afterwards and is numbered as "N3800 (X)".
    const bool skipped = RenumberBlock(line, 3800, c.settings);
    EXPECT_EQ(Narrow(line), Narrow(c.expected)) << c.what;
    EXPECT_EQ(skipped, c.skipped) << c.what;
  }
}

TEST(Resequence, WholeTexts) {
  struct Case {
    const char* what;
    std::u16string_view text;
    ReseqSettings settings;
    std::u16string_view expected;
  };
  // The running number moves on just for lines that take one. In the example program %, O1000 and
  // the empty line are passed over, so the three other lines get 10, 20 and 30. A last line
  // without a break is copied as it is, old number included. The rows with a NUL give their
  // lengths, 14 and 18, because a view made from a bare literal would end at the NUL.
  const Case cases[] = {
      {"example program, defaults", u"%\r\nO1000\r\nN5 G90\r\nG00 X0\r\n\r\nM30\r\n", Defaults(),
       u"%\r\nO1000\r\nN10 G90\r\nN20G00 X0\r\n\r\nN30M30\r\n"},
      {"example program, leading zeros", u"%\r\nO1000\r\nN5 G90\r\nG00 X0\r\n\r\nM30\r\n",
       LeadingZeros(), u"%\r\nO1000\r\nN0010 G90\r\nN0020G00 X0\r\n\r\nN0030M30\r\n"},
      {"example program, remove all", u"%\r\nO1000\r\nN5 G90\r\nG00 X0\r\n\r\nM30\r\n",
       RemoveAll(), u"%\r\nO1000\r\n G90\r\nG00 X0\r\n\r\nM30\r\n"},
      {"last line without a break stays", u"G1\r\nN5 G2", Defaults(), u"N10G1\r\nN5 G2"},
      {"one line without a break", u"G1", Defaults(), u"G1"},
      {"empty text", u"", Defaults(), u""},
      {"LF breaks", u"G1\nG2\n", Defaults(), u"N10G1\nN20G2\n"},
      {"lone CR breaks", u"G1\rG2\r", Defaults(), u"N10G1\rN20G2\r"},
      {"editor paragraph breaks", u"G1\u2029G2\u2028G3", Defaults(),
       u"N10G1\u2029N20G2\u2028G3"},
      {"LF CR is two breaks", u"G1\n\rG2\n", Defaults(), u"N10G1\n\rN20G2\n"},
      {"skipped lines leave no gap", u"G1\n(X)\n\nG2\n", Defaults(), u"N10G1\n(X)\n\nN20G2\n"},
      {"start 9995 with four digits", u"G1\nG2\n", LeadingZeros(9995, 10, 4),
       u"N9995G1\nN10005G2\n"},
      {"increment 0", u"G1\nG2\n", LeadingZeros(5, 0, 1), u"N5G1\nN5G2\n"},
      {"counting down through zero", u"G1\nG2\nG3\n", [] {
         // The steps are 10, 0 and -10: zero is written like any other number, and the minus goes
         // after the N.
         ReseqSettings s;
         s.start = 10;
         s.increment = -10;
         return s;
       }(), u"N10G1\nN0G2\nN-10G3\n"},
      {"remove all, skipped line between", u"N1G1\n(X)\nN2G2\n", RemoveAll(), u"G1\n(X)\nG2\n"},
      {"empty skip set numbers empty lines", u"\n%\n", NoSkip(), u"N10\nN20%\n"},
      {"Latin-1 and NUL characters kept", std::u16string_view(u"G1 (\u00C4\u00FF)\nN5\0G2\n", 14), Defaults(),
       std::u16string_view(u"N10G1 (\u00C4\u00FF)\nN20\0G2\n", 18)},
      {"characters beyond Latin-1 kept", u"G1 (\u00C4\U0001F600)\n", Defaults(),
       u"N10G1 (\u00C4\U0001F600)\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Narrow(Resequence(c.text, c.settings)), Narrow(c.expected)) << c.what;
    // The NC editor's 8-bit text (Latin-1) is renumbered the same way.
    const bool latin1 = std::all_of(c.text.begin(), c.text.end(), [](char16_t u) { return u < 0x100; });
    // A text with a unit of 0x100 or more, such as the paragraph break U+2029, does not fit one
    // byte per character and is checked as UTF-16 alone.
    if (latin1) {
      // Built from iterators, which narrow each unit to one byte and carry an embedded NUL along.
      const std::string bytes(c.text.begin(), c.text.end());
      const std::string renumbered = Resequence(std::string_view(bytes), c.settings);
      EXPECT_EQ(Narrow(Widen(renumbered)), Narrow(c.expected)) << c.what << " (8-bit)";
      // Appended after what a string holds, within the room the limit asks.
      std::string appended = "kept";
      AppendResequenced(bytes, c.settings, appended);
      EXPECT_EQ(appended, "kept" + renumbered) << c.what;
      // The limit is tested as an upper bound, not as the exact size: the output may be shorter
      // but never longer.
      EXPECT_LE(renumbered.size(), ResequencedSizeLimit(bytes, c.settings)) << c.what;
    }
  }
}

TEST(Resequence, NumbersGoPastSixteenBits) {
  // 40,000 blocks at increment 10: past block 3276 (number 32767) and past
  // 65535; and the running number passes 2^31 without wrapping.
  std::u16string text;
  for (int i = 0; i < 40000; ++i) text += u"G1\n";
  const std::u16string out = Resequence(text, Defaults());
  const auto lines = [&] {
    // These are views into out, so out must stay alive and unchanged while lines is used.
    std::vector<std::u16string_view> v;
    std::u16string_view rest = out;
    while (!rest.empty()) {
      const auto end = rest.find(u'\n');
      v.push_back(rest.substr(0, end));
      // Relies on each line ending in LF. Without one, end would be npos, end + 1 would wrap to 0,
      // and the loop would never finish.
      rest.remove_prefix(end + 1);
    }
    return v;
  }();
  ASSERT_EQ(lines.size(), 40000u);
  // Index i holds number 10 * (i + 1). Index 3275 gives 32760, the last multiple of ten that fits
  // a signed 16-bit integer, and 3276 gives 32770. Index 6553 gives 65540, the first one past
  // 65535.
  EXPECT_EQ(lines[3275], u"N32760G1");
  EXPECT_EQ(lines[3276], u"N32770G1");
  EXPECT_EQ(lines[6553], u"N65540G1");
  EXPECT_EQ(lines[39999], u"N400000G1");

  ReseqSettings big;
  // Start and increment each fit 32 bits, but their sum 2147483700 is above 2147483647, so the
  // running number has to be kept in a wider type.
  big.start = 2147483600;
  big.increment = 100;
  EXPECT_EQ(Resequence(u"G1\nG2\n", big), u"N2147483600G1\nN2147483700G2\n");
}

// Names an input file, the file it must turn into, and the settings that link the two. Both names
// are relative to QBX_SHELL_FIXTURES.
struct FixtureCase {
  const char* input;
  const char* expected;
  ReseqSettings settings;
};

TEST(Resequence, FixtureProgramsLineByLine) {
  const FixtureCase cases[] = {
      {"mill_pocket.nc", "mill_pocket.renumbered.nc", Defaults()},
      {"mill_pocket.nc", "mill_pocket.removed.nc", RemoveAll()},
      {"lathe_shaft.nc", "lathe_shaft.renumbered.nc", LeadingZeros(1, 1, 4)},
      {"lathe_shaft.nc", "lathe_shaft.removed.nc", RemoveAll()},
  };
  for (const FixtureCase& c : cases) {
    // The comparison fails inside a shared helper, so the trace is what tells which pair of files
    // was being checked.
    SCOPED_TRACE(std::string(c.input) + " -> " + c.expected);
    ExpectSameLines(Resequence(Fixture(c.input), c.settings), Fixture(c.expected));
  }
}

TEST(Resequence, TwiceEqualsOnceAndRemovingFirstChangesNothing) {
  // Counts down with padding: 100, 93, 86 and so on. The sixteenth numbered line gets 100 - 105 =
  // -5, written N-005, and the second pass has to take that off again, sign and zeros included.
  ReseqSettings down;
  down.start = 100;
  down.increment = -7;
  down.leadingZeros = true;
  down.digits = 3;
  const ReseqSettings settings[] = {Defaults(), LeadingZeros(), LeadingZeros(1, 1, 6),
                                    LeadingZeros(9995, 10, 4), down, NoSkip()};
  const char* inputs[] = {"mill_pocket.nc", "lathe_shaft.nc", "mill_pocket.renumbered.nc"};
  // Lines that test the N word rules on their own.
  const std::u16string odd =
      u"NEXT\r\nN5N7G1\r\n5G1\r\nN-5G1\r\nN25(C)\r\nN25\r\nn5G1\r\n\tG1\r\n%\r\n\r\n"
      u"/G1\r\n/N5 G1\r\n/ n5 G1\r\n  /2N5(C)\r\n/\r\n  N5 G1\r\n\tn0080 G90\r\nG1 /X1\r\nG1";
  for (const ReseqSettings& s : settings) {
    std::vector<std::u16string> texts = {odd};
    // One of these inputs is already renumbered, so the rules are also tried on a text that starts
    // out with numbers.
    for (const char* name : inputs) texts.push_back(Fixture(name));
    for (const std::u16string& text : texts) {
      SCOPED_TRACE("start " + std::to_string(s.start) + " increment " +
                   std::to_string(s.increment) + " skip " + Narrow(s.skip) + " text " +
                   Narrow(text.substr(0, 20)));
      // A second pass must find each number the first one wrote, take it off whole and put the
      // same one back in the same place. A number written where the reader does not look for it
      // would pile up with each run.
      const std::u16string once = Resequence(text, s);
      ExpectSameLines(Resequence(once, s), once);
      // The copy keeps the skip set of s, so removing and numbering agree on which lines to pass
      // over.
      ReseqSettings remove = s;
      remove.removeAll = true;
      const std::u16string removed = Resequence(text, remove);
      ExpectSameLines(Resequence(removed, remove), removed);
      // Removing must not lose anything that decides the numbering. "  N5 G1" is left with three
      // blanks before G1, and numbering that gives the same line as numbering the original
      // directly.
      ExpectSameLines(Resequence(removed, s), once);
    }
  }
}

TEST(Resequence, FieldChecksShowTheWholeNumberRoundedDown) {
  struct Case {
    double value;
    const char* expected;
  };
  // Rounds towards minus infinity, so -2.5 gives -3 and -0.5 gives -1, and then limits the result
  // to the signed 32-bit range: 1e12 gives 2147483647. Negative zero must come out without a sign.
  const Case cases[] = {
      {10, "10"},           {2.7, "2"},   {-2.5, "-3"},   {-0.5, "-1"},
      {0, "0"},             {-0.0, "0"},  {0.999, "0"},   {32768, "32768"},
      {1e12, "2147483647"}, {-1e12, "-2147483648"},
  };
  for (const Case& c : cases) EXPECT_EQ(WholeNumberText(c.value), c.expected) << c.value;
}

TEST(Resequence, FieldTextsGiveTheSettings) {
  struct Case {
    const char* text;
    std::int32_t expected;
  };
  // Rounds to the nearest whole number, with halves going to the even one: 2.5 gives 2, 3.5 gives
  // 4 and 2.6 gives 3. This differs from WholeNumberText, which shows 2.7 as 2. Text after the
  // number is ignored, text without a number gives 0, and large values stop at the 32-bit limits.
  // The lowest one is written as a subtraction because 2147483648 does not fit an int.
  const Case cases[] = {
      {"10", 10},     {"  -7", -7}, {"2.5", 2},     {"3.5", 4},      {"2.6", 3},
      {"abc", 0},     {"", 0},      {"12abc", 12},  {"40000", 40000}, {"1E12", 2147483647},
      {"-1E12", -2147483647 - 1},
  };
  for (const Case& c : cases) EXPECT_EQ(FieldSetting(c.text), c.expected) << c.text;
}

TEST(Resequence, OneChangedRange) {
  struct Case {
    std::u16string_view before, after;
    TextChange expected;
  };
  // The numbers are start, removed and inserted, counted in code units. What the texts share at
  // the front and at the end stays out of the range. From "G1\nG2\n" to "N10G1\nN20G2\n" nothing
  // matches at the front and the last three units match, which leaves 6 - 3 = 3 removed and 12 - 3
  // = 9 inserted. Equal texts give all zeros, not a start at the end of the text.
  const Case cases[] = {
      {u"", u"", {0, 0, 0}},
      {u"G1\nG2\n", u"G1\nG2\n", {0, 0, 0}},
      {u"G1\nG2\n", u"N10G1\nN20G2\n", {0, 3, 9}},
      {u"%\nN5G1\n%\n", u"%\nN10G1\n%\n", {3, 1, 2}},
      {u"N10G1\nN20G2\n", u"G1\nG2\n", {0, 9, 3}},
      {u"abc", u"abcd", {3, 0, 1}},
      {u"abcd", u"abc", {3, 1, 0}},
      // Never between the two halves of a surrogate pair.
      {u"\U0001F600", u"\U0001F601", {0, 2, 2}},
      {u"\U0001F600x", u"\U0001F601x", {0, 2, 2}},
      {u"\U0001F600", u"\U0001FA00", {0, 2, 2}},  // same low half
  };
  for (const Case& c : cases) {
    // U+1F600 and U+1F601 share the high half D83D, and U+1F600 and U+1FA00 share the low half
    // DE00. Matching unit by unit would leave a range of one unit that cuts the pair, so the range
    // grows to both halves and gives 0, 2, 2.
    const TextChange got = ChangedRange(c.before, c.after);
    EXPECT_EQ(got, c.expected) << Narrow(c.before) << " -> " << Narrow(c.after) << ": "
                               << got.start << "," << got.removed << "," << got.inserted;
    // Applying it gives the new text.
    std::u16string applied(c.before);
    // The inserted text can be taken from the new text at the same start, because everything
    // before start is equal in both.
    applied.replace(got.start, got.removed, c.after.substr(got.start, got.inserted));
    EXPECT_EQ(applied, c.after);
  }
  // 8-bit texts have no pairs to keep together.
  EXPECT_EQ(ChangedRange(std::string_view("%\nN5G1\n%\n"), std::string_view("%\nN10G1\n%\n")),
            (TextChange{3, 1, 2}));
  // Here the shared first byte is a whole character, so the range may start right after it.
  EXPECT_EQ(ChangedRange(std::string_view("\xD8\xDD"), std::string_view("\xD8\xDE")),
            (TextChange{1, 1, 1}));
}

}  // namespace
}  // namespace qbx::shell
