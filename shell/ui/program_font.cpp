#include "ui/program_font.h"

#include <QFontDatabase>
#include <QString>

#include "core/program_state.h"

namespace qbx::shell {

QFont ProgramFont(const std::string& name, int size) {
  const QString family = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
  QFont font;
  if (family.trimmed().isEmpty() ||
      family.trimmed().compare(QLatin1String("SYSTEM"), Qt::CaseInsensitive) == 0) {
    font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  } else {
    font = QFont(family);
  }
  font.setPointSize(size >= 1 ? size : 10);
  return font;
}

QFont EditorFont() { return ProgramFont(Program().EditorFontName, Program().EditorFontSize); }

}  // namespace qbx::shell
