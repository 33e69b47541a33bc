// The file commands: a new sheet, opening a workbook into a new window,
// saving, saving under a new name, printing.
#include <QFileInfo>
#include <QMdiArea>

#include <charconv>

#include "spreadsheet/control/sheet_control.h"
#include "spreadsheet/files/file_type.h"
#include "spreadsheet/ui/main_frame.h"
#include "spreadsheet/ui/program_state.h"
#include "spreadsheet/ui/save_questions.h"
#include "spreadsheet/ui/sheet_window.h"
#include "shell/ui/prompter.h"

namespace qbx::spreadsheet::ui {

using spreadsheet::control::SheetControl;

namespace {

void Say(const QString& text) {
  qbx::shell::Prompt().Message(text, qbx::shell::MessageButtons::Ok, qbx::shell::MessageIcon::None,
                               QString::fromLatin1(kSheetProgramTitle));
}

int16_t TypeOfTag(const std::string& tag) {
  int value = 0;
  std::from_chars(tag.data(), tag.data() + tag.size(), value);
  return static_cast<int16_t>(value);
}

constexpr int16_t kCsvType = static_cast<int16_t>(files::FileType::Csv);

// CSV and tab-separated text hold one sheet.
bool IsOneSheetType(int16_t type) { return type == kCsvType || type == static_cast<int16_t>(files::FileType::Text); }

bool SamePath(const QString& a, const QString& b) {
  const QFileInfo x(a), y(b);
  return x.exists() && y.exists() ? x.canonicalFilePath() == y.canonicalFilePath() : x.absoluteFilePath() == y.absoluteFilePath();
}

// After a write: the file holds all the workbook now holds (a one-sheet file
// still the sheet it held).
void Written(SheetWindow* window, bool keepFileSheet) {
  window->SS().book().SetDroppedAtSave({});
  window->RememberSavedSheets(keepFileSheet);
}

}  // namespace

SheetWindow* MainFrame::NewSheet() {
  SheetWindow* window = nullptr;
  try {
    window = new SheetWindow(*this);
    area_->addSubWindow(window);
    window->show();
    ActivateSheet(window);
    window->SS().SetModified(false);
  } catch (const std::exception&) {
    delete window;
    Say(QStringLiteral("Unable to create new worksheet."));
    return nullptr;
  }
  return window;
}

void MainFrame::OpenSheet(QString path) {
  QString working;
  if (!HasSheets()) {
    NewSheet();
    if (SheetWindow* sheet = ActiveSheet()) sheet->SS().setFocus();
  }
  if (!path.isEmpty()) {
    working = path;
  } else {
    SheetControl* book = ActiveBook();
    if (book == nullptr) return;
    try {
      const int rc = book->OpenFileDlg(Program().appTitle, working);
      if (rc != 0) {
        ReportControlError(static_cast<int16_t>(rc));
        return;
      }
    } catch (const std::exception&) {
      return;
    }
  }
  SheetWindow* window = new SheetWindow(*this);
  try {
    int16_t type = 0;
    window->SS().Read(working, type);
    window->SS().book().SetTableName(working.toStdString());
    window->setWindowTitle(working);
    area_->addSubWindow(window);
    window->show();
    ActivateSheet(window);
    window->SS().book().SetTag(std::to_string(type));
    window->SS().SetModified(false);
    window->RememberSavedSheets();
    RepaintToolbars();
    TellDroppedParts(window->SS().book());
  } catch (const std::exception& e) {
    delete window;
    // The reader's reason goes on a second line under the program's own words.
    QString text = QStringLiteral("Unable to load ") + working;
    if (*e.what()) text += QLatin1Char('\n') + QString::fromStdString(e.what());
    Say(text);
  }
}

SaveOutcome MainFrame::SaveSheet() {
  if (!HasSheets()) return SaveOutcome::NoSheet;
  return SaveWindow(ActiveSheet());
}

SaveOutcome MainFrame::SaveSheetAs() {
  if (!HasSheets()) return SaveOutcome::NoSheet;
  return SaveWindowAs(ActiveSheet());
}

SaveOutcome MainFrame::SaveWindow(SheetWindow* window, bool closing) {
  if (window == nullptr) return SaveOutcome::NoSheet;
  SheetControl& book = window->SS();
  const std::string name = book.book().TableName();
  // A name that starts with "Sheet" has never been saved.
  if (name.compare(0, 5, "Sheet") == 0) return SaveWindowAs(window, closing);
  // What Save would drop is dropped only with the user's word; else the file
  // stays as it is and the workbook can go to another.
  if (!AgreeToDropParts(book.book())) {
    const SaveOutcome elsewhere = SaveWindowAs(window, closing);
    return elsewhere == SaveOutcome::Cancelled ? SaveOutcome::Declined : elsewhere;
  }
  const int16_t type = TypeOfTag(book.book().Tag());
  const bool oneSheet = IsOneSheetType(type);
  const int fileSheet = window->FileSheet();
  if (oneSheet && !AgreeToOneSheet(book.book(), fileSheet, QString::fromStdString(name), type == kCsvType,
                                   window->OtherSheetsChangedSinceSaved(), false))
    return SaveOutcome::Declined;
  // A one-sheet file is written from the sheet it holds, whichever is shown.
  const int shown = book.book().Sheet();
  if (oneSheet) book.book().SetSheet(fileSheet);
  try {
    book.Write(QString::fromStdString(name), type);
  } catch (const std::exception&) {
    book.book().SetSheet(shown);
    Say(QStringLiteral("Unable to save ") + QString::fromStdString(name));
    return SaveOutcome::Failed;
  }
  book.book().SetSheet(shown);
  book.SetModified(false);
  Written(window, oneSheet);
  return SaveOutcome::Saved;
}

SaveOutcome MainFrame::SaveWindowAs(SheetWindow* window, bool closing) {
  if (window == nullptr) return SaveOutcome::NoSheet;
  SheetControl& book = window->SS();
  QString working;
  int16_t type = TypeOfTag(book.book().Tag());
  // Named as the control names its dialogs' captions after the program's title.
  const QString title = closing ? Program().appTitle + QStringLiteral(" - ") + QFileInfo(window->windowTitle()).fileName()
                                : Program().appTitle;
  try {
    const int rc = book.SaveFileDlg(title, working, type);
    if (rc != 0) {
      ReportControlError(static_cast<int16_t>(rc));
      return SaveOutcome::Cancelled;
    }
  } catch (const std::exception&) {
    return SaveOutcome::Cancelled;
  }
  // Over the file the workbook was read from, Save As drops what Save would.
  if (SamePath(working, QString::fromStdString(book.book().TableName())) && !AgreeToDropParts(book.book()))
    return SaveOutcome::Cancelled;
  if (IsOneSheetType(type) && !AgreeToOneSheet(book.book(), book.book().Sheet(), working, type == kCsvType, {}, true))
    return SaveOutcome::Cancelled;
  try {
    book.Write(working, type);
  } catch (const std::exception&) {
    Say(QStringLiteral("Unable to write ") + working);
    return SaveOutcome::Failed;
  }
  book.book().SetTableName(working.toStdString());
  window->setWindowTitle(working);
  book.book().SetTag(std::to_string(type));
  book.SetModified(false);
  Written(window, false);
  return SaveOutcome::Saved;
}

void MainFrame::PrintSheet() {
  if (!HasSheets()) return;
  SheetControl* book = ActiveBook();
  if (book == nullptr) return;
  try {
    ReportControlError(static_cast<int16_t>(book->FilePrint(true)));
  } catch (const std::exception&) {
  }
}

}  // namespace qbx::spreadsheet::ui
