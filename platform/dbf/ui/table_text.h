#pragma once
// Table text in Qt. The bytes of a table are kept as read and shown as
// Latin-1, whatever the table's language byte says; new tables say
// Windows-1252, which agrees with Latin-1 on every byte the program writes.
// Text typed with a character that has no Latin-1 byte ("€") is refused,
// never replaced.
#include <QString>

#include <optional>
#include <string>

namespace qbx::dbf::ui {

inline QString FromTableBytes(const std::string& bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The Latin-1 bytes of text, or nullopt with *refused set to the first
// character that has none.
std::optional<std::string> ToTableBytes(const QString& text, QString* refused = nullptr);

// The message for a refused character: names the character and the field.
QString RefusedCharacterMessage(const QString& character, const QString& field);

}  // namespace qbx::dbf::ui
