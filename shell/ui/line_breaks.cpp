#include "ui/line_breaks.h"

namespace qbx::shell {

QString WithLfLineBreaks(const QString& text) {
  QString t = text;
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t;
}

QString WithCrLfLineBreaks(const QString& text) {
  return WithLfLineBreaks(text).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

}  // namespace qbx::shell
