/*
 * Checks the conversion between table bytes and Qt text in both directions, the refusal of
 * characters without a byte, and the case folding used for ordering. Known pairs are tested beside
 * the full round trip, because a table with two entries swapped would still pass the round trip.
 */
#include "platform/dbf/ui/table_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/dbf/record_set.h"

namespace qbx::dbf::ui {
namespace {

// Every byte reads as a character and writes back as the same byte.
TEST(TableText, EveryByteSurvivesTheRoundTrip) {
  // Includes the zero byte, so a conversion that stopped at a terminator would fail the size
  // check.
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const QString text = FromTableBytes(all);
  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(ToTableBytes(text), all);
}

TEST(TableText, TheBytesAt0x80AreWindows1252) {
  struct Case {
    unsigned char byte;
    char16_t character;
  } cases[] = {{0x80, u'€'}, {0x85, u'…'}, {0x96, u'–'}, {0x97, u'—'}, {0x8A, u'Š'},
               {0x9F, u'Ÿ'}, {0x93, u'“'}, {0x81, 0x81},  {0x9D, 0x9D},  {0xE4, u'ä'}};
  for (const auto& c : cases) {
    const std::string byte(1, static_cast<char>(c.byte));
    EXPECT_EQ(FromTableBytes(byte), QString(QChar(c.character))) << int(c.byte);
    EXPECT_EQ(ToTableBytes(QString(QChar(c.character))), byte) << int(c.byte);
  }
  EXPECT_EQ(ToTableBytes(QStringLiteral("12 €")), std::string("12 \x80"));
}

// U+0080 is refused because byte 0x80 already stands for the euro sign. The last case takes two
// UTF-16 units, and both must come back in refused.
TEST(TableText, CharactersOutsideWindows1252AreRefusedAndNamed) {
  struct Case {
    QString text, refused;
  } cases[] = {{QStringLiteral("Gr\u0151ber"), QStringLiteral("\u0151")},
               {QStringLiteral("a\u0080b"), QStringLiteral("\u0080")},
               {QStringLiteral("x\U0001F600"), QStringLiteral("\U0001F600")}};
  for (const auto& c : cases) {
    QString refused;
    EXPECT_FALSE(ToTableBytes(c.text, &refused)) << c.text.toStdString();
    EXPECT_EQ(refused, c.refused) << c.text.toStdString();
  }
  const QString refused = QStringLiteral("\u0151");
  const QString message = RefusedCharacterMessage(refused, QStringLiteral("Notes"));
  EXPECT_TRUE(message.contains(QStringLiteral("\"\u0151\" (U+0151)"))) << message.toStdString();
  EXPECT_TRUE(message.contains(QStringLiteral("Windows-1252"))) << message.toStdString();
  EXPECT_TRUE(message.contains(QStringLiteral("\"Notes\""))) << message.toStdString();
}

// Case-blind order and finds treat the Windows-1252 letter pairs alike.
TEST(TableText, CaseFoldingKnowsTheWindows1252Pairs) {
  // Folding goes to upper case and is not a fixed offset: 0xFF becomes 0x9F, while 0xE4 becomes
  // 0xC4.
  EXPECT_EQ(FoldCaseWindows1252("\x9A\x9C\x9E\xFF\xE4z"), "\x8A\x8C\x8E\x9F\xC4Z");
  // A capital, a dash and an unassigned byte stay as they are.
  EXPECT_EQ(FoldCaseWindows1252("\x8A\x96\x81"), "\x8A\x96\x81");
}

}  // namespace
}  // namespace qbx::dbf::ui
