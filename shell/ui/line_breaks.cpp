#include "ui/line_breaks.h"

#include <QTextDocument>

namespace qbx::shell {

QString WithLfLineBreaks(const QString& text) {
  QString t = text;
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t;
}

QString RawPlainText(const QTextDocument& document) {
  // toPlainText() would turn no-break spaces into blanks; the raw text keeps
  // every character and separates paragraphs with U+2029.
  QString text = document.toRawText();
  for (QChar& c : text) {
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = QLatin1Char('\n');
  }
  return text;
}

}  // namespace qbx::shell
