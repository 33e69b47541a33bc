// Typed text from command lines and script lines: UTF-8 decoded into the
// characters typed, and their Latin-1 bytes for the 8-bit tables.
#include <gtest/gtest.h>

#include "platform/typed/typed_text.h"

namespace qbx::typed {
namespace {

TEST(TypedText, DecodesUtf8) {
  struct Case {
    const char* what;
    std::string_view bytes;
    std::u16string_view expected;
  };
  // The NUL case passes its length of 3 because a view made from the bare literal would end at the
  // NUL and test only "a".
  const Case cases[] = {
      {"plain ASCII", "G01 X1.5", u"G01 X1.5"},
      {"empty", "", u""},
      {"Latin-1 letter", "Fr\xC3\xA4se", u"Fr\u00E4se"},
      {"euro sign", "\xE2\x82\xAC", u"\u20AC"},
      {"s cedilla", "\xC5\x9F", u"\u015F"},
      {"beyond the BMP", "\xF0\x9F\x98\x80", u"\U0001F600"},
      {"NUL kept", std::string_view("a\0b", 3), std::u16string_view(u"a\0b", 3)},
  };
  for (const Case& c : cases) {
    const auto text = Decode(c.bytes);
    ASSERT_TRUE(text.has_value()) << c.what;
    EXPECT_EQ(*text, c.expected) << c.what;
  }
}

TEST(TypedText, RefusesWhatIsNotUtf8) {
  // Worked out, E0 80 AF comes to U+002F, below the 0x800 that three bytes must reach; ED A0 80
  // comes to U+D800; F4 90 80 80 comes to U+110000.
  const std::string_view cases[] = {
      "\xE4",              // a Latin-1 byte alone
      "\xC3",              // cut short
      "\xE2\x82",          // cut short
      "\xC0\xAF",          // overlong
      "\xE0\x80\xAF",      // overlong
      "\xED\xA0\x80",      // a surrogate
      "\xF4\x90\x80\x80",  // beyond U+10FFFF
      "\x80",              // a continuation byte alone
      "\xC3\x28",          // a lead byte before ASCII
  };
  for (std::string_view bytes : cases) {
    EXPECT_FALSE(Decode(bytes).has_value()) << NotTypedTextMessage(bytes);
    EXPECT_FALSE(ToLatin1(bytes).has_value()) << NotTypedTextMessage(bytes);
  }
  // The newline is escaped like the stray byte, so the message stays on one line; the doubled
  // backslashes here are single ones in the text.
  EXPECT_EQ(NotTypedTextMessage("a\xE4\n"),
            "not UTF-8 text (the locale's encoding): \"a\\xE4\\x0A\"");
}

TEST(TypedText, Latin1BytesOrTheFirstCharacterThatDoesNotFit) {
  struct Case {
    const char* what;
    std::string_view bytes;
    std::string_view latin1;
    std::string_view refused;
  };
  // In the s cedilla row a fitting character comes first and a second misfit follows: the bytes
  // already taken must be dropped, and only the first misfit reported.
  const Case cases[] = {
      {"ASCII", "STEEL 1045", "STEEL 1045", ""},
      {"Latin-1 letters", "L\xC3\xB6wenherz \xC3\xBF", "L\xF6wenherz \xFF", ""},
      {"euro sign", "\xE2\x82\xAC", "", "\xE2\x82\xAC"},
      {"s cedilla after Latin-1", "\xC3\xA4\xC5\x9F\xE2\x82\xAC", "", "\xC5\x9F"},
      {"beyond the BMP", "a\xF0\x9F\x98\x80", "", "\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) {
    const auto text = ToLatin1(c.bytes);
    // A character outside Latin-1 is still valid UTF-8, so every row gives a value; the misfit
    // shows in refused, not as nullopt.
    ASSERT_TRUE(text.has_value()) << c.what;
    EXPECT_EQ(text->bytes, c.latin1) << c.what;
    EXPECT_EQ(text->refused, c.refused) << c.what;
    EXPECT_EQ(text->Fits(), c.refused.empty()) << c.what;
  }
}

TEST(TypedText, Latin1ArgumentOrItsRefusal) {
  std::string refusal;
  EXPECT_EQ(Latin1Argument("Fr\xC3\xA4se", "the machine name", refusal), "Fr\xE4se");
  EXPECT_EQ(refusal, "");
  // The same refusal string serves all three calls. The last expectation would fail if a refusal
  // were appended to the one before instead of replacing it.
  EXPECT_EQ(Latin1Argument("\xE2\x82\xAC", "the machine name", refusal), std::nullopt);
  EXPECT_EQ(refusal,
            "the machine name cannot hold \"\xE2\x82\xAC\": it is kept in one byte a character (Latin-1)");
  EXPECT_EQ(Latin1Argument("\xE4", "the machine name", refusal), std::nullopt);
  EXPECT_EQ(refusal, "the machine name: not UTF-8 text (the locale's encoding): \"\\xE4\"");
}

}  // namespace
}  // namespace qbx::typed
