#include "ui/table_text.h"

#include <QList>

namespace qbx::dbf::ui {

std::optional<std::string> ToTableBytes(const QString& text, QString* refused) {
  std::string out;
  out.reserve(static_cast<size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c > 0xFF) {
      if (refused) {
        // A character outside the basic plane is a surrogate pair: name it whole.
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size();
        *refused = text.mid(i, pair ? 2 : 1);
      }
      return std::nullopt;
    }
    out += static_cast<char>(c);
  }
  return out;
}

QString RefusedCharacterMessage(const QString& character, const QString& field) {
  const QString code =
      QString::number(character.toUcs4().value(0), 16).toUpper().rightJustified(4, QLatin1Char('0'));
  return QStringLiteral("The character \"%1\" (U+%2) cannot be stored in the field \"%3\": "
                        "the table holds only Latin-1 characters.")
      .arg(character, code, field);
}

}  // namespace qbx::dbf::ui
