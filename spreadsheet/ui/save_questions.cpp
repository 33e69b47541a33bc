/*
 * Builds the sentences that warn of data a save would lose and puts them to the user through the
 * shared prompter. The two questions return true at once when there is nothing to ask, so a caller
 * can put them before a save without a check of its own. Each hands the prompter its refusing
 * answer, No or Cancel, and takes just an explicit Yes or Ok as consent.
 */
#include "spreadsheet/ui/save_questions.h"

#include "shell/ui/prompter.h"
#include "spreadsheet/ui/program_state.h"

namespace qbx::spreadsheet::ui {

namespace {

using qbx::shell::MessageAnswer;
using qbx::shell::MessageButtons;
using qbx::shell::MessageIcon;

// "a", "a and b", "a, b and c".
QString Listed(const QStringList& items) {
  // No items give an empty string and one item gives itself, which also keeps back() below off an
  // empty list.
  if (items.size() <= 1) return items.join(QString());
  // For a, b and c the first two join to "a, b", then " and c" follows.
  return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.back();
}

QString DroppedSentence(const Book& book) {
  const auto& kinds = book.DroppedAtSave();
  // Singular just for a single kind with a count of 1: one picture "is not kept", but two
  // pictures, or one picture and one pivot table, "are not kept".
  const bool one = kinds.size() == 1 && kinds[0].count == 1;
  return QStringLiteral("This workbook holds ") + DroppedPartsText(kinds) +
         (one ? QStringLiteral(" that is not kept: Save will drop it.") : QStringLiteral(" that are not kept: Save will drop them."));
}

QString Quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

}  // namespace

QString DroppedPartsText(const std::vector<Book::DroppedKind>& kinds) {
  QStringList items;
  for (const Book::DroppedKind& k : kinds)
    items << QString::number(k.count) + QLatin1Char(' ') + QString::fromStdString(k.count == 1 ? k.one : k.many);
  return Listed(items);
}

void TellDroppedParts(const Book& book) {
  if (book.DroppedAtSave().empty()) return;
  qbx::shell::Prompt().Message(DroppedSentence(book), MessageButtons::Ok, MessageIcon::Exclamation,
                               QString::fromLatin1(kSheetProgramTitle));
}

bool AgreeToDropParts(const Book& book) {
  if (book.DroppedAtSave().empty()) return true;
  return qbx::shell::Prompt().Message(DroppedSentence(book) + QStringLiteral(" Save anyway?"), MessageButtons::YesNo,
                                      MessageIcon::Exclamation, QString::fromLatin1(kSheetProgramTitle),
                                      MessageAnswer::No) == MessageAnswer::Yes;
}

bool AgreeToOneSheet(const Book& book, int writtenSheet, const QString& path, bool csv, const QStringList& changedOthers,
                     bool saveAs) {
  if (book.NumSheets() <= 1 || (!saveAs && changedOthers.isEmpty())) return true;
  const QString written = Quoted(QString::fromStdString(book.SheetName(writtenSheet)));
  QString text;
  if (saveAs) {
    // At least 1 here, as a book of one sheet has already returned: 2 sheets end in "the other
    // sheet is not.", 4 sheets in "the other 3 sheets are not."
    const int others = book.NumSheets() - 1;
    text = (csv ? QStringLiteral("A CSV file") : QStringLiteral("A text file")) +
           QStringLiteral(" holds one sheet: only the sheet ") + written + QStringLiteral(" is written to ") + path +
           QStringLiteral("; the other ") +
           (others == 1 ? QStringLiteral("sheet is not.") : QString::number(others) + QStringLiteral(" sheets are not."));
  } else {
    // Not empty in this branch, since a plain Save without changed sheets returned above.
    QStringList names;
    for (const QString& n : changedOthers) names << Quoted(n);
    text = QStringLiteral("Only the sheet ") + written + QStringLiteral(" is written to ") + path +
           QStringLiteral(": the changes to ") + (names.size() == 1 ? QStringLiteral("the sheet ") : QStringLiteral("the sheets ")) +
           Listed(names) + QStringLiteral(" are not saved.");
  }
  return qbx::shell::Prompt().Message(text, MessageButtons::OkCancel, MessageIcon::Exclamation,
                                      QString::fromLatin1(kSheetProgramTitle), MessageAnswer::Cancel) == MessageAnswer::Ok;
}

}  // namespace qbx::spreadsheet::ui
