#include "spreadsheet/ui/screen_fonts.h"

#include <QFontDatabase>

namespace qbx::spreadsheet::ui {

namespace {

struct Twin {
  const char* name;
  const char* twin;
};
// Fonts made to the metrics of the usual office fonts (fonts-liberation2).
constexpr Twin kTwins[] = {
    {"Arial", "Liberation Sans"}, {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"}};

// The installed font that draws `name` with the same metrics, or empty.
QString MetricTwin(const QString& name) {
  const QStringList installed = QFontDatabase::families();
  for (const Twin& t : kTwins) {
    if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0 && installed.contains(QLatin1String(t.twin)))
      return QLatin1String(t.twin);
  }
  return {};
}

}  // namespace

QStringList ScreenFontNames() {
  QStringList names = QFontDatabase::families();
  for (const Twin& t : kTwins) {
    const QString name = QLatin1String(t.name);
    if (!names.contains(name, Qt::CaseInsensitive) && !MetricTwin(name).isEmpty()) names << name;
  }
  return names;
}

}  // namespace qbx::spreadsheet::ui
