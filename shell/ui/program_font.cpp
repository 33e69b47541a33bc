#include "shell/ui/program_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QString>
#include <QStringList>

#include "shell/core/program_state.h"

namespace qbx::shell {

namespace {

// The family's upright style of normal weight ("Book", "Regular", ...), so that
// a font made from a name alone is never shown in an oblique or bold face;
// empty when the family names no styles (an alias).
QString UprightStyle(const QString& family) {
  QString fallback;
  for (const QString& style : QFontDatabase::styles(family)) {
    // italic() is false for an oblique face: ask for the face's slant.
    if (QFontDatabase::font(family, style, 10).style() != QFont::StyleNormal) continue;
    if (QFontDatabase::weight(family, style) == QFont::Normal) return style;
    if (fallback.isEmpty()) fallback = style;
  }
  return fallback;
}

}  // namespace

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
    // Only an installed family has faces to choose from; an alias is left
    // to the font matching.
    if (QFontDatabase::families().contains(family, Qt::CaseInsensitive)) {
      const QString upright = UprightStyle(family);
      if (!upright.isEmpty()) font.setStyleName(upright);
    }
  }
  font.setPointSize(size >= 1 ? size : 10);
  return font;
}

QFont EditorFont() { return ProgramFont(Program().EditorFontName, Program().EditorFontSize); }

}  // namespace qbx::shell
