#include "shell/ui/line_breaks.h"

#include <QTextDocument>

namespace qbx::shell {

QString WithLfLineBreaks(const QString& text) {
  if (!text.contains(QLatin1Char('\r'))) return text;
  // One pass: QString::replace moves the rest of the text for every batch of
  // matches, which takes seconds on a text of a million lines.
  QString out(text.size(), Qt::Uninitialized);
  QChar* to = out.data();
  const QChar* from = text.constData();
  const QChar* const end = from + text.size();
  while (from != end) {
    if (*from == QLatin1Char('\r')) {
      *to++ = QLatin1Char('\n');
      if (++from != end && *from == QLatin1Char('\n')) ++from;
    } else {
      *to++ = *from++;
    }
  }
  out.truncate(to - out.constData());
  return out;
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

QString WithCrLfLineBreaks(const QString& text) {
  return WithLfLineBreaks(text).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

}  // namespace qbx::shell
