#include "ui/program_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QString>

#include "core/program_state.h"

namespace qbx::shell {

QFont ProgramFont(const std::string& name, int size) {
  const QString family = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
  QFont font;
  if (family.trimmed().isEmpty() ||
      family.trimmed().compare(QLatin1String("SYSTEM"), Qt::CaseInsensitive) == 0) {
    // The system's fixed font; where that resolves to a face that is not of
    // fixed pitch (some font sets installed beside the program do), the
    // monospace face that the kit installs.
    font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (!QFontInfo(font).fixedPitch()) {
      font = QFont(QStringLiteral("DejaVu Sans Mono"));
      font.setStyleHint(QFont::Monospace);
      font.setFixedPitch(true);
    }
  } else {
    font = QFont(family);
  }
  font.setPointSize(size >= 1 ? size : 10);
  return font;
}

QFont EditorFont() { return ProgramFont(Program().EditorFontName, Program().EditorFontSize); }

}  // namespace qbx::shell
