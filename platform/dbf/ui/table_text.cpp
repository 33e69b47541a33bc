/*
 * Converts between the tables' single bytes and Qt's UTF-16 through one 32-entry table, read by
 * index when decoding and searched when encoding. Using the same table both ways is what lets a
 * byte come back unchanged.
 */
#include "platform/dbf/ui/table_text.h"

#include <QList>

#include <array>

namespace qbx::dbf::ui {

namespace {

// The characters of bytes 0x80-0x9F; an unassigned byte stands for itself.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// U+20AC is found at index 0 and gives 0x80; U+0081 is found at index 1 and gives 0x81. U+0080 is
// not in the table, so it has no byte.
std::optional<char> ByteOf(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (size_t i = 0; i < kHighControls.size(); ++i)
    if (kHighControls[i] == c) return static_cast<char>(0x80 + i);
  return std::nullopt;
}

}  // namespace

QString FromTableBytes(const std::string& bytes) {
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (const char ch : bytes) {
    // Without the unsigned step, a signed char such as 0x80 would be negative and fail the range
    // test.
    const auto b = static_cast<unsigned char>(ch);
    *out++ = QChar(b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : char16_t{b});
  }
  return text;
}

std::optional<std::string> ToTableBytes(const QString& text, QString* refused) {
  std::string out;
  out.reserve(static_cast<size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    const auto byte = ByteOf(text[i].unicode());
    if (!byte) {
      if (refused) {
        // A character outside the basic plane is a surrogate pair: name it whole.
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size();
        *refused = text.mid(i, pair ? 2 : 1);
      }
      return std::nullopt;
    }
    out += *byte;
  }
  return out;
}

QString RefusedCharacterMessage(const QString& character, const QString& field) {
  // Pads to four digits: 0x151 becomes 0151, while 0x1F600 keeps its five.
  const QString code =
      QString::number(character.toUcs4().value(0), 16).toUpper().rightJustified(4, QLatin1Char('0'));
  // The three-argument arg fills the places in one pass, so a percent sign in the character or
  // field name is not taken for a place.
  return QStringLiteral("The character \"%1\" (U+%2) cannot be stored in the field \"%3\": "
                        "the table holds only Western (Windows-1252) characters.")
      .arg(character, code, field);
}

}  // namespace qbx::dbf::ui
