/*
 * Feeds literal byte strings to IniDocument and compares what comes back; no file on disk is
 * touched. Two tables drive the bulk of it: one parses a text and looks up a single key, the other
 * makes a single edit and compares the whole serialized text. The remaining tests cover what a
 * table row can't express, such as key lists, return values and two edits in a row. Serialize is
 * the measure for edits, since a line lost or moved anywhere shows up there.
 */
#include "platform/profile/ini_document.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qbx::profile {
namespace {

using namespace std::string_literals;

// An expected value of nullopt means there is no such key, which differs from an empty string:
// "K=" must give "". The bytes are a std::string because a row may hold a NUL. The name becomes
// part of the test's name, so it must be unique in the table and made of letters and digits.
struct GetCase {
  const char* name;
  std::string bytes;
  const char* section;
  const char* key;
  std::optional<std::string> expected;
};

class IniGetTest : public ::testing::TestWithParam<GetCase> {};

TEST_P(IniGetTest, ReadsValue) {
  const GetCase& c = GetParam();
  EXPECT_EQ(IniDocument::Parse(c.bytes).Get(c.section, c.key), c.expected);
}

// The blank before 10, the empty line and the section name with a space are each there for a
// check. The text is also used for the byte-for-byte round trip below, so its last line must keep
// its CR LF.
const std::string kSample =
    "; settings\r\n"
    "[DEFAULTS]\r\n"
    "FONTNAME=SYSTEM\r\n"
    "FONTSIZE= 10\r\n"
    "\r\n"
    "[Recent Files]\r\n"
    "RecentFile1=C:\\NC\\PART1.NC\r\n";

// Rows that look alike pin down different rules. In FirstDuplicateSectionWins, B stands only under
// the second header, so the lookup finds nothing instead of 3. In BracketsInsideName the name runs
// to the outer bracket; stopping at the first one would give "Mill [old". BytesKept needs the s
// suffix on both literals, or the text would end at its NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniGetTest,
    ::testing::Values(
        GetCase{"Plain", kSample, "DEFAULTS", "FONTNAME", "SYSTEM"},
        GetCase{"LeadingBlankOfValueTrimmed", kSample, "DEFAULTS", "FONTSIZE", "10"},
        GetCase{"SectionAndKeyWithoutCase", kSample, "defaults", "fontName", "SYSTEM"},
        GetCase{"SectionWithBlank", kSample, "RECENT FILES", "recentfile1", "C:\\NC\\PART1.NC"},
        GetCase{"MissingKey", kSample, "DEFAULTS", "ECOLOR", std::nullopt},
        GetCase{"MissingSection", kSample, "Other", "FONTNAME", std::nullopt},
        GetCase{"KeyOfOtherSection", kSample, "Recent Files", "FONTNAME", std::nullopt},
        GetCase{"EmptyDocument", "", "DEFAULTS", "FONTNAME", std::nullopt},
        GetCase{"BlanksAndTabsAroundEverything", " \t[ S ]\t\r\n\t K \t=\t v w \t\r\n", "S", "K",
                "v w"},
        GetCase{"CallerNamesTrimmed", "[S]\r\nK=1\r\n", " S ", "\tK ", "1"},
        GetCase{"QuotesStripped", "[S]\r\nK= \"a b \" \r\n", "S", "K", "a b "},
        GetCase{"EmptyQuotes", "[S]\r\nK=\"\"\r\n", "S", "K", ""},
        GetCase{"LoneQuoteKept", "[S]\r\nK=\"\r\n", "S", "K", "\""},
        GetCase{"QuoteAtOneEndKept", "[S]\r\nK=\"abc\r\n", "S", "K", "\"abc"},
        GetCase{"EmptyValue", "[S]\r\nK=\r\n", "S", "K", ""},
        GetCase{"ValueHoldsEquals", "[S]\r\nK=a=b\r\n", "S", "K", "a=b"},
        GetCase{"KeyBeforeAnySectionBelongsToNone", "K=1\r\n[S]\r\n", "S", "K", std::nullopt},
        GetCase{"FirstDuplicateSectionWins", "[S]\r\nA=1\r\n[T]\r\n[s]\r\nA=2\r\nB=3\r\n", "S",
                "B", std::nullopt},
        GetCase{"FirstDuplicateKeyWins", "[S]\r\nA=1\r\na=2\r\n", "S", "A", "1"},
        GetCase{"CommentIsNoKey", "[S]\r\n;K=1\r\n  ; K=2\r\n", "S", "K", std::nullopt},
        GetCase{"SemicolonInsideKeyName", "[S]\r\nK;=1\r\n", "S", "K;", "1"},
        GetCase{"LineWithoutEqualsIsNoKey", "[S]\r\nK\r\n", "S", "K", std::nullopt},
        GetCase{"BracketWithoutCloseIsNoHeader", "[S]\r\n[T\r\nK=1\r\n", "S", "K", "1"},
        GetCase{"BracketsInsideName", "[Mill [old]]\r\nK=1\r\n", "Mill [old]", "K", "1"},
        GetCase{"EmptySectionName", "[]\r\nK=1\r\n", "", "K", "1"},
        GetCase{"TextAfterHeader", "[S] ; note\r\nK=1\r\n", "S", "K", "1"},
        GetCase{"LineFeedOnly", "[S]\nA=1\nK=2\n", "S", "K", "2"},
        GetCase{"CarriageReturnOnly", "[S]\rA=1\rK=2\r", "S", "K", "2"},
        GetCase{"MixedEndings", "[S]\r\nA=1\rB=2\nK=3", "S", "K", "3"},
        GetCase{"NoEndAfterLastLine", "[S]\r\nK=last", "S", "K", "last"},
        GetCase{"ByteOrderMark", "\xEF\xBB\xBF[S]\r\nK=1\r\n", "S", "K", "1"},
        GetCase{"BytesKept", "[S]\r\nK=\xE9t\xE9\0x\x7F\r\n"s, "S", "K", "\xE9t\xE9\0x\x7F"s}),
    [](const ::testing::TestParamInfo<GetCase>& info) { return std::string(info.param.name); });

// Of the first section only b and A remain: ";c=2" is a comment, "noequals" has no equals sign, B
// repeats b in another case and "=5" has an empty name. Y belongs to a second [S], which is not
// looked at.
TEST(IniDocumentTest, KeysInFileOrderOnceEachWithFileSpelling) {
  IniDocument doc = IniDocument::Parse(
      "[S]\r\nb=1\r\n;c=2\r\nA = 3\r\nnoequals\r\nB=4\r\n=5\r\n[T]\r\nZ=1\r\n[S]\r\nY=1\r\n");
  EXPECT_EQ(doc.Keys("s"), (std::vector<std::string>{"b", "A"}));
  EXPECT_EQ(doc.Keys("T"), (std::vector<std::string>{"Z"}));
  EXPECT_TRUE(doc.Keys("U").empty());
}

struct EditCase {
  const char* name;
  std::string before;
  const char* section;
  const char* key;
  const char* value;  // null: remove the key
  std::string after;
};

class IniEditTest : public ::testing::TestWithParam<EditCase> {};

// The whole text is compared, so a row also fails when the edit disturbs a line it had no business
// with.
TEST_P(IniEditTest, EditsOnlyWhatItMust) {
  const EditCase& c = GetParam();
  IniDocument doc = IniDocument::Parse(c.before);
  if (c.value != nullptr) {
    doc.Set(c.section, c.key, c.value);
  } else {
    doc.Remove(c.section, c.key);
  }
  EXPECT_EQ(doc.Serialize(), c.after);
}

// The comment and two blank lines after B show where a new key goes: behind the last key line, not
// at the end of the section. A also exists in [T], so an edit in the wrong section would be
// noticed.
const std::string kOdd =
    "; top comment\r\n"
    "stray line\r\n"
    "[S]\r\n"
    "  A  =  1  \r\n"
    "no equals here\r\n"
    "\tB=\"2\"\r\n"
    "; tail comment\r\n"
    "\r\n"
    "\r\n"
    "[T]\r\n"
    "A=t\r\n";

// Replacing rewrites the whole key line: the tab and the quotes of B go, while the file's spelling
// of the key stays, not the caller's "b". A new section gets a blank line before it unless there
// is one already or the document is empty. ValueEndsAtLineBreak keeps a value from adding lines of
// its own: of "one\r\ntwo" only "one" is stored.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniEditTest,
    ::testing::Values(
        EditCase{"ReplaceInPlace", kOdd, "s", "b", "new",
                 "; top comment\r\nstray line\r\n[S]\r\n  A  =  1  \r\nno equals here\r\n"
                 "B=new\r\n; tail comment\r\n\r\n\r\n[T]\r\nA=t\r\n"},
        EditCase{"ReplaceKeepsFileSpellingOfKey", "[S]\r\nfontsize=8\r\n", "S", "FONTSIZE", " 10",
                 "[S]\r\nfontsize= 10\r\n"},
        EditCase{"AppendAfterLastKeyBeforeTrailingLines", kOdd, "S", "C", "3",
                 "; top comment\r\nstray line\r\n[S]\r\n  A  =  1  \r\nno equals here\r\n"
                 "\tB=\"2\"\r\nC=3\r\n; tail comment\r\n\r\n\r\n[T]\r\nA=t\r\n"},
        EditCase{"AppendToLastSection", kOdd, "T", "B", "u", kOdd + "B=u\r\n"},
        EditCase{"AppendToSectionWithoutKeys", "[S]\r\n\r\n[T]\r\n", "S", "K", "v",
                 "[S]\r\nK=v\r\n\r\n[T]\r\n"},
        EditCase{"NewSectionSetOffByBlankLine", "[S]\r\nA=1\r\n", "New", "K", "v",
                 "[S]\r\nA=1\r\n\r\n[New]\r\nK=v\r\n"},
        EditCase{"NewSectionAfterTrailingBlankLine", "[S]\r\nA=1\r\n\r\n", "New", "K", "v",
                 "[S]\r\nA=1\r\n\r\n[New]\r\nK=v\r\n"},
        EditCase{"NewSectionInEmptyDocument", "", "DEFAULTS", "FONTNAME", "SYSTEM",
                 "[DEFAULTS]\r\nFONTNAME=SYSTEM\r\n"},
        EditCase{"WritesFirstOfDuplicateSections", "[S]\r\nA=1\r\n[S]\r\nB=2\r\n", "S", "B", "x",
                 "[S]\r\nA=1\r\nB=x\r\n[S]\r\nB=2\r\n"},
        EditCase{"LineFeedsBecomeCrLf", "[S]\nA=1\nB=2", "S", "A", "9", "[S]\r\nA=9\r\nB=2\r\n"},
        EditCase{"ValueEndsAtLineBreak", "[S]\r\n", "S", "K", "one\r\ntwo", "[S]\r\nK=one\r\n"},
        EditCase{"EmptyKeyIgnored", "[S]\r\n", "S", " ", "v", "[S]\r\n"},
        EditCase{"RemoveOnlyThatKey", kOdd, "S", "a", nullptr,
                 "; top comment\r\nstray line\r\n[S]\r\nno equals here\r\n\tB=\"2\"\r\n"
                 "; tail comment\r\n\r\n\r\n[T]\r\nA=t\r\n"},
        EditCase{"RemoveEveryLineOfKeyInFirstSection",
                 "[S]\r\nK=1\r\nX=2\r\nk=3\r\n[S]\r\nK=4\r\n", "S", "K", nullptr,
                 "[S]\r\nX=2\r\n[S]\r\nK=4\r\n"},
        EditCase{"RemoveMissingKeyChangesNothing", kOdd, "S", "Q", nullptr, kOdd},
        EditCase{"RemoveFromMissingSectionChangesNothing", kOdd, "U", "A", nullptr, kOdd},
        EditCase{"CommentIsNotRemoved", "[S]\r\n;K=1\r\n", "S", "K", nullptr, "[S]\r\n;K=1\r\n"}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// The second Set must recognise the header that the first one wrote. If it did not, it would
// append another section of the same name, and L would be missing from Keys, which reads the first
// one.
TEST(IniDocumentTest, SetThenGetRoundTripsNamesWithBrackets) {
  IniDocument doc;
  doc.Set("Mill [old]", "K", "1");
  doc.Set("Mill [old]", "L", "2");
  IniDocument again = IniDocument::Parse(doc.Serialize());
  EXPECT_EQ(again.Get("mill [OLD]", "K"), "1");
  EXPECT_EQ(again.Get("Mill [old]", "L"), "2");
  EXPECT_EQ(again.Keys("Mill [old]"), (std::vector<std::string>{"K", "L"}));
}

TEST(IniDocumentTest, RemoveReturnsWhetherThereWasALine) {
  IniDocument doc = IniDocument::Parse("[S]\r\nK=1\r\n");
  EXPECT_FALSE(doc.Remove("S", "Q"));
  EXPECT_FALSE(doc.Remove("T", "K"));
  // The order counts: this call takes the line away, so the same key reports false in the next
  // call.
  EXPECT_TRUE(doc.Remove("s", "k"));
  EXPECT_FALSE(doc.Remove("S", "K"));
  EXPECT_EQ(doc.Serialize(), "[S]\r\n");
}

TEST(IniDocumentTest, RemoveIfTakesMatchingKeysOfFirstSectionOnly) {
  IniDocument doc = IniDocument::Parse(
      "[S]\r\nA1=x\r\nB=y\r\n; A2=z\r\nA3=w\r\n\r\n[T]\r\nA4=v\r\n[S]\r\nA5=u\r\n");
  // Recording the names proves what the predicate is asked about: the commented A2, A4 of [T] and
  // A5 of the second [S] never reach it.
  std::vector<std::string> seen;
  std::size_t removed = doc.RemoveIf("S", [&](std::string_view key) {
    seen.emplace_back(key);
    return key.substr(0, 1) == "A";
  });
  EXPECT_EQ(removed, 2u);
  EXPECT_EQ(seen, (std::vector<std::string>{"A1", "B", "A3"}));
  EXPECT_EQ(doc.Serialize(), "[S]\r\nB=y\r\n; A2=z\r\n\r\n[T]\r\nA4=v\r\n[S]\r\nA5=u\r\n");
  EXPECT_EQ(doc.RemoveIf("Missing", [](std::string_view) { return true; }), 0u);
}

// A document in CR LF form, ended by CR LF, comes back byte for byte.
TEST(IniDocumentTest, CrLfDocumentSerializesToSameBytes) {
  // The last two inputs are the edge cases: two empty lines must come back as two, and an empty
  // document must not gain a line end.
  for (const std::string& bytes : {kSample, kOdd, std::string("\r\n\r\n"), std::string()}) {
    EXPECT_EQ(IniDocument::Parse(bytes).Serialize(), bytes);
  }
}

// Any byte sequence is a document, and an edit of it reads back after a
// rewrite: stray brackets, NULs, a bare CR before LF, a byte order mark alone.
TEST(IniDocumentTest, OddBytesParseAndStayEditable) {
  // The s suffix keeps the NULs; without it "\0" would be an empty string.
  const std::vector<std::string> inputs = {
      "["s, "]"s, "[]"s, "="s, "\r"s, "\n\r"s, "\0"s, "[\0]\r\n=\0\r\n"s, "\xFF\xFE[S]"s,
      "[S]\r\n\"=\"\r\n"s, "\xEF\xBB\xBF"s, "\xEF\xBB\xBF[S]\r\nK=1"s,
  };
  for (const std::string& bytes : inputs) {
    IniDocument doc = IniDocument::Parse(bytes);
    // Whether [S] is already there or has to be appended depends on the input, but the value must
    // read back in both cases.
    doc.Set("S", "K", "v");
    IniDocument again = IniDocument::Parse(doc.Serialize());
    EXPECT_EQ(again.Get("S", "K"), "v") << testing::PrintToString(bytes);
  }
}

}  // namespace
}  // namespace qbx::profile
