#pragma once
// Table text in Qt. The tables declare the Western character set
// Windows-1252 (language byte 0x57), and other readers decode them that way,
// so the program does too: bytes 0x80-0x9F are the 27 characters Windows-1252
// puts there ("€", "–", "…"); its five unassigned bytes (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) are kept as read in both directions, as U+0081 and so on. A
// table's bytes are kept as read, whatever its language byte says. Text typed
// with a character that Windows-1252 does not have ("ő") is refused, never
// replaced.
#include <QString>

#include <optional>
#include <string>

namespace qbx::dbf::ui {

QString FromTableBytes(const std::string& bytes);

// The Windows-1252 bytes of text, or nullopt with *refused set to the first
// character that has none.
std::optional<std::string> ToTableBytes(const QString& text, QString* refused = nullptr);

// The message for a refused character: names the character, the field and
// the table's character set.
QString RefusedCharacterMessage(const QString& character, const QString& field);

}  // namespace qbx::dbf::ui
