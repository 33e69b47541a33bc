#pragma once
// The font names the format toolbar offers: the installed families, and the
// common fonts that are not installed but draw in an installed metric twin
// (Arial in Liberation Sans), so that a workbook's "Arial" shows by its name.
#include <QString>
#include <QStringList>

namespace qbx::spreadsheet::ui {

QStringList ScreenFontNames();

}  // namespace qbx::spreadsheet::ui
