#pragma once
// The questions before a save that would lose data: another program's
// workbook whose parts Save does not keep, and a text file (CSV or
// tab-separated) that holds only one sheet of a workbook of several.
#include <QString>
#include <QStringList>

#include "spreadsheet/core/book.h"

namespace qbx::spreadsheet::ui {

// "2 pictures, 1 pivot table and 7 hyperlinks".
QString DroppedPartsText(const std::vector<Book::DroppedKind>& kinds);

// Tells, once a workbook is open, what its Save will drop (nothing when it keeps all).
void TellDroppedParts(const Book& book);

// Asks before a save over the file the workbook was read from: true to write.
bool AgreeToDropParts(const Book& book);

// Asks before writing one sheet of several to a CSV or text file (the active
// sheet): at Save As always, at Save when `changedOthers` names sheets whose
// changes the file will not hold. True to write.
bool AgreeToOneSheet(const Book& book, int writtenSheet, const QString& path, bool csv, const QStringList& changedOthers, bool saveAs);

}  // namespace qbx::spreadsheet::ui
