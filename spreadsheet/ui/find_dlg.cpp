/*
 * Turns the controls of a small window into one set of search options and shows the outcome in the
 * active workbook. The constructor builds the controls once; a click on the find button or Enter
 * in the text line then runs FindNext, which reads them afresh, so no search state is held here.
 * The search itself works on the workbook, after which the control is told that the selection
 * moved, is scrolled if the hit is out of view, and gets the keyboard focus.
 */
#include "spreadsheet/ui/find_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "shell/core/numeric_helpers.h"
#include "spreadsheet/control/sheet_control.h"
#include "spreadsheet/ui/main_frame.h"
#include "spreadsheet/ui/program_state.h"
#include "spreadsheet/core/sheet_procedures.h"
#include "shell/ui/prompter.h"
#include "shell/ui/twips.h"
#include "shell/ui/dialog_kit.h"

namespace qbx::spreadsheet::ui {

using qbx::shell::PlaceTwips;

namespace {

QFont DialogFont(double points) {
  QFont f(QStringLiteral("Sans Serif"));
  f.setPointSizeF(points);
  f.setBold(true);
  return f;
}

void Say(const QString& text) {
  qbx::shell::Prompt().Message(text, qbx::shell::MessageButtons::Ok, qbx::shell::MessageIcon::None,
                               QString::fromLatin1(kSheetProgramTitle));
}

}  // namespace

FindDlg::FindDlg(MainFrame& frame) : QDialog(&frame), frame_(frame) {
  setObjectName(QStringLiteral("FindDlg"));
  setWindowTitle(QStringLiteral("Find"));
  setModal(false);
  setFont(DialogFont(8.25));
  auto* label1 = new QLabel(QStringLiteral("Find What"), this);
  label1->setObjectName(QStringLiteral("Label1"));
  label1->setFont(DialogFont(9.75));
  PlaceTwips(label1, 120, 150, 1215, 255);
  findText_ = new QLineEdit(this);
  findText_->setObjectName(QStringLiteral("FindText"));
  findText_->setFont(DialogFont(9.75));
  PlaceTwips(findText_, 1320, 90, 4215, 360);
  // The filter sees key presses before the line edit does, which is how Enter reaches FindNext
  // through eventFilter.
  findText_->installEventFilter(this);
  findButton_ = qbx::shell::NamedButton(this, QStringLiteral("Find Next"), QStringLiteral("FindButton"));
  PlaceTwips(findButton_, 5760, 90, 1215, 375);
  closeButton_ = qbx::shell::NamedButton(this, QStringLiteral("Close"), QStringLiteral("CloseButton"));
  PlaceTwips(closeButton_, 5760, 570, 1215, 375);
  auto* label2 = new QLabel(QStringLiteral("Search:"), this);
  label2->setObjectName(QStringLiteral("Label2"));
  PlaceTwips(label2, 120, 690, 855, 255);
  searchCombo_ = new QComboBox(this);
  searchCombo_->setObjectName(QStringLiteral("SearchCombo"));
  PlaceTwips(searchCombo_, 1320, 630, 1695, 315);
  auto* label3 = new QLabel(QStringLiteral("Look In:"), this);
  label3->setObjectName(QStringLiteral("Label3"));
  PlaceTwips(label3, 120, 1170, 855, 255);
  lookCombo_ = new QComboBox(this);
  lookCombo_->setObjectName(QStringLiteral("LookCombo"));
  PlaceTwips(lookCombo_, 1320, 1110, 1695, 315);
  matchCase_ = new QCheckBox(QStringLiteral("Match Case"), this);
  matchCase_->setObjectName(QStringLiteral("MatchCase"));
  PlaceTwips(matchCase_, 3240, 660, 2295, 315);
  entireCell_ = new QCheckBox(QStringLiteral("Entire Cells Only"), this);
  entireCell_->setObjectName(QStringLiteral("EntireCell"));
  PlaceTwips(entireCell_, 3240, 1140, 2295, 315);
  // Load: the two lists, their first entries chosen.
  searchCombo_->addItems({QStringLiteral("By Rows"), QStringLiteral("By Columns")});
  lookCombo_->addItems({QStringLiteral("Text"), QStringLiteral("Numbers")});
  // FindNext tests for index 1, so the order of the entries carries meaning: 0 is rows or text, 1
  // is columns or numbers. An entry put in front would shift both choices.
  searchCombo_->setCurrentIndex(0);
  lookCombo_->setCurrentIndex(0);
  qbx::shell::SetFixedSizeTwips(this, kWidthTwips, kHeightTwips);
  connect(findButton_, &QPushButton::clicked, this, &FindDlg::FindNext);
  // Hiding leaves the dialog object and its controls alive, which is what keeps the settings for
  // the next ShowModeless.
  connect(closeButton_, &QPushButton::clicked, this, &QDialog::hide);
}

// show() alone does nothing for a dialog that is already visible behind another window, so it is
// also raised and activated before the text line takes the focus.
void FindDlg::ShowModeless() {
  show();
  raise();
  activateWindow();
  findText_->setFocus();
}

void FindDlg::focusInEvent(QFocusEvent* event) {
  QDialog::focusInEvent(event);
  findText_->setFocus();
}

bool FindDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == findText_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      FindNext();
      // Passing Enter on to QDialog could also click a default button and start a second search.
      return true;  // swallowed
    }
  }
  return QDialog::eventFilter(watched, event);
}

void FindDlg::FindNext() {
  if (!frame_.HasSheets()) return;
  spreadsheet::control::SheetControl* book = frame_.ActiveBook();
  if (book == nullptr) return;
  spreadsheet::FindOptions options;
  options.byColumns = searchCombo_->currentIndex() == 1;
  options.numbers = lookCombo_->currentIndex() == 1;
  options.matchCase = matchCase_->isChecked();
  options.entireCell = entireCell_->isChecked();
  options.text = findText_->text().toStdString();
  // The number is read from the text for text searches too; options.numbers tells the search which
  // of the two counts.
  options.number = qbx::shell::LeadingNumber(options.text);
  const spreadsheet::FindResult result = spreadsheet::FindNext(book->book(), options);
  if (result.outcome == spreadsheet::FindOutcome::NoData) {
    Say(QStringLiteral("No data in the spreadsheet."));
    book->setFocus();
    return;
  }
  if (result.outcome == spreadsheet::FindOutcome::NotFound) {
    book->SelectionMoved();
    Say(QStringLiteral("Data not found."));
    book->setFocus();
    return;
  }
  const int r = result.row, c = result.col;
  int32_t x = 0, y = 0, w = 0, h = 0;
  // Any result but 1 is taken to mean that the cell is not in view. The scroll leaves one row and
  // one column before the hit: row 12, column 4 gives top row 11 and left column 3. Row or column
  // 1 has nothing before it and stays 1.
  if (book->RangeToTwips(r, c, r, c, x, y, w, h) != 1) {
    book->SetTopRow(r == 1 ? 1 : r - 1);
    book->SetLeftCol(c == 1 ? 1 : c - 1);
  }
  book->SelectionMoved();
  book->setFocus();
}

}  // namespace qbx::spreadsheet::ui
