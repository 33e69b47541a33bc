#pragma once
// Texts of the program join their lines with CR LF; Qt's text widgets and
// labels want LF alone.
#include <QString>

class QTextDocument;

namespace qbx::shell {

// The text with every CR LF, and every lone CR, turned into LF.
QString WithLfLineBreaks(const QString& text);
// The text with every line break (CR LF, LF or a lone CR) as CR LF.
QString WithCrLfLineBreaks(const QString& text);

// The text of a QTextDocument with LF line breaks, no-break spaces kept.
QString RawPlainText(const QTextDocument& document);

}  // namespace qbx::shell
