/*
 * Edits a list of X,Y points in a table whose cells are changed through a separate edit line, with
 * a count field that sets the number of rows. Selecting a cell copies its text into the edit line
 * and into savedCellText_; accepting evaluates the typed text and writes the result back, while
 * leaving or cancelling restores the saved text. editPending_ marks typing not yet accepted, and
 * TakePendingEdit() can still take it before a run. busy_ keeps the handlers from re-entering
 * while a message is up. Points() and PointText() read the finished table as numbers or as text.
 */
#include "generators/ui/point_grid_editor.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

#include "shell/core/field_evaluation.h"
#include "shell/core/numeric_helpers.h"
#include "generators/core/counts.h"
#include "shell/ui/field_binder.h"
#include "shell/ui/prompter.h"
#include "shell/ui/dialog_kit.h"

namespace qbx::generators {

// The table is built on the first call and shared by later ones. The limits must admit 4, because
// LoadSamplePoints() sets that count without checking it.
const PointGridMember& SplineMember() {
  static const PointGridMember member{
      QStringLiteral("Spline Curve Cutting"), QStringLiteral("Points Along the Spline"), 1, 100,
      QStringLiteral("Number of Points must be between 1 and 100"), QStringLiteral("Pocketing"),
      {{{"0.0", "0.0"}, {"2.0", "4.5"}, {"6.0", "5.75"}, {"7.0", "2.0"}}}, 56};
  return member;
}

// Unlike the other two members, this one needs at least three points and stops at 50.
const PointGridMember& PocketMember() {
  static const PointGridMember member{
      QStringLiteral("Mill Pocketing"), QStringLiteral("Pocket Points"), 3, 50,
      QStringLiteral("Number of Points must be between 3 and 50"), QStringLiteral("Pocketing"),
      {{{"0.0", "0.0"}, {"0.0", "4.5"}, {"6.0", "5.75"}, {"4.0", "0.0"}}}, 21};
  return member;
}

const PointGridMember& RandomHolesMember() {
  static const PointGridMember member{
      QStringLiteral("Random Drilling"), QStringLiteral("Points to Drill"), 1, 100,
      QStringLiteral("Number of Points must be between 1 and 100"), QStringLiteral("Pocketing"),
      {{{"0.0", "0.0"}, {"0.0", "4.5"}, {"6.0", "5.75"}, {"4.0", "0.0"}}}, 17};
  return member;
}

namespace {

// Holds a flag true for the length of a scope, so early returns clear it too. It does not nest: an
// inner guard would clear the flag while the outer one still needs it, which is why the methods
// here test busy_ before making one.
class Busy {
 public:
  explicit Busy(bool& flag) : flag_(flag) { flag_ = true; }
  ~Busy() { flag_ = false; }

 private:
  bool& flag_;
};

// A key that types a character: printable, shifted or from the keypad at
// most (Ctrl and Alt keys are commands, not text).
bool StartsEntry(const QKeyEvent& key) {
  const Qt::KeyboardModifiers commands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
  // Keys such as the arrows carry no text, so the empty test must come before at(0).
  return !key.text().isEmpty() && key.text().at(0).isPrint() && (key.modifiers() & commands) == 0;
}

}  // namespace

PointGridEditor::PointGridEditor(const PointGridMember& member, QWidget* parent)
    : QGroupBox(member.frameCaption, parent), member_(member) {
  setObjectName(QStringLiteral("PointsFrame"));
  label_ = new QLabel(QStringLiteral("Number of Points"), this);
  label_->setObjectName(QStringLiteral("Label1"));
  npts_ = new QLineEdit(QStringLiteral("3"), this);
  npts_->setObjectName(QStringLiteral("Npts"));
  edcancel_ = shell::NamedButton(this, QStringLiteral("X"), QStringLiteral("edcancel"));
  edok_ = shell::NamedButton(this, QString(QChar(0x2713)), QStringLiteral("edok"));
  for (QPushButton* b : {edcancel_, edok_}) {
    b->setFixedWidth(28);
    // Without focus of their own, these buttons leave the focus in the edit line when clicked, so
    // EditLineLeft() does not run ahead of their handlers.
    b->setFocusPolicy(Qt::NoFocus);
  }
  edbox_ = new QLineEdit(QStringLiteral("0.0"), this);
  edbox_->setObjectName(QStringLiteral("EDbox"));
  points_ = new QTableWidget(this);
  points_->setObjectName(QStringLiteral("Points"));
  points_->setColumnCount(3);
  // Cells are not edited in place; text typed by the user reaches them through the edit line.
  points_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  points_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Row 0 and column 0 are fixed: the header texts and the row numbers.
  points_->horizontalHeader()->setVisible(false);
  points_->verticalHeader()->setVisible(false);
  points_->setMinimumSize(240, 160);

  auto* countRow = new QHBoxLayout;
  countRow->addWidget(label_);
  countRow->addWidget(npts_);
  auto* editRow = new QHBoxLayout;
  editRow->addWidget(edcancel_);
  editRow->addWidget(edok_);
  editRow->addWidget(edbox_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(countRow);
  layout->addLayout(editRow);
  layout->addWidget(points_);

  // Load: the header, three numbered empty rows; the X and Y columns share
  // seven eighths of what column 0 leaves.
  SetRows(3);
  points_->setColumnWidth(0, 32);
  // With the minimum width of 240: (240 - 32) * 0.875 / 2 = 91 pixels for each column.
  const int width = static_cast<int>(std::lround((points_->minimumWidth() - 32) * 0.875 / 2));
  points_->setColumnWidth(1, width);
  points_->setColumnWidth(2, width);
  // The selection signals are connected further down, so this call does not reach CellSelected();
  // the constructor calls it directly at its end.
  points_->setCurrentCell(1, 1);

  countBinder_ = new shell::FieldBinder(this);
  countBinder_->Attach(npts_);
  // Accepted and refused texts take the same path, because CountLeft() reads the field again and
  // does its own range check.
  connect(countBinder_, &shell::FieldBinder::FieldAccepted, this, [this](QLineEdit*, float) { CountLeft(); });
  connect(countBinder_, &shell::FieldBinder::FieldRefused, this, [this](QLineEdit*) { CountLeft(); });
  connect(points_, &QTableWidget::currentCellChanged, this,
          [this](int row, int column, int, int) { CellSelected(row, column); });
  // Clicking the cell that is already current changes no selection, so the click is connected as
  // well to reload the edit line.
  connect(points_, &QTableWidget::cellClicked, this, &PointGridEditor::CellSelected);
  connect(points_, &QTableWidget::cellDoubleClicked, this, [this](int, int) {
    pendingKeys_.clear();
    edbox_->setFocus(Qt::OtherFocusReason);
  });
  connect(edok_, &QPushButton::clicked, this, &PointGridEditor::AcceptEdit);
  connect(edcancel_, &QPushButton::clicked, this, &PointGridEditor::CancelEdit);
  // textEdited does not fire for setText(), so loading a cell's text does not count as an edit.
  connect(edbox_, &QLineEdit::textEdited, this, [this] { editPending_ = true; });
  points_->installEventFilter(this);
  edbox_->installEventFilter(this);
  npts_->installEventFilter(this);
  // The edit line shows the current cell from the start: an empty cell, not
  // a 0.0 that Enter would put into it.
  CellSelected(points_->currentRow(), points_->currentColumn());
}

// Where Count16 gives no value the count becomes 0, which is below the minimum of all three
// members and so fails the range check.
int PointGridEditor::Count() const {
  const double n = shell::LeadingNumber(shell::FieldBinder::FieldBytes(npts_->text()));
  return Count16(n).value_or(0);
}

bool PointGridEditor::CountWithinLimits() const {
  const int n = Count();
  return n >= member_.minCount && n <= member_.maxCount;
}

// Adds one row for the header. Rows that remain keep their texts, but rows cut off lose theirs:
// going from 4 points to 3 and back to 4 leaves point 4 empty.
void PointGridEditor::SetRows(int count) {
  points_->setRowCount(count + 1);
  const char* headers[] = {"#", "-X-", "-Y-"};
  for (int c = 0; c < 3; ++c) SetCell(0, c, QString::fromLatin1(headers[c]));
  for (int r = 1; r <= count; ++r) SetCell(r, 0, QString::number(r));
}

QString PointGridEditor::CellText(int row, int column) const {
  const QTableWidgetItem* item = points_->item(row, column);
  return item == nullptr ? QString() : item->text();
}

// Ignores positions outside the table and creates the item on first use. Header and number cells
// are enabled but neither selectable nor editable.
void PointGridEditor::SetCell(int row, int column, const QString& text) {
  if (row < 0 || row >= points_->rowCount() || column < 0 || column > 2) return;
  QTableWidgetItem* item = points_->item(row, column);
  if (item == nullptr) {
    item = new QTableWidgetItem;
    if (row == 0 || column == 0) item->setFlags(Qt::ItemIsEnabled);
    points_->setItem(row, column, item);
  }
  item->setText(text);
}

// Keeps edits away from the header and the row numbers. SetCell() has no such limit, as SetRows()
// uses it to write them.
void PointGridEditor::SetDataCell(int row, int column, const QString& text) {
  if (row >= 1 && column >= 1) SetCell(row, column, text);
}

// Makes the cell the target of the edit line. Typing that was not accepted is dropped here, since
// the line is overwritten and the pending mark cleared. Negative positions, which Qt reports when
// there is no current cell, are ignored.
void PointGridEditor::CellSelected(int row, int column) {
  if (row < 0 || column < 0) return;
  savedCellText_ = CellText(row, column);
  edbox_->setText(savedCellText_);
  editPending_ = false;
  editRow_ = row;
  editCol_ = column;
}

// Evaluates the edit line and stores the result in the current cell. If the text is refused,
// savedCellText_ still holds the old text, so the cell is written back unchanged.
void PointGridEditor::AcceptEdit() {
  if (busy_) return;
  {
    // The message below can move the focus; while the flag is set, EditLineLeft() does nothing.
    Busy busy(busy_);
    const std::string bytes = shell::FieldBinder::FieldBytes(edbox_->text());
    const shell::FieldEvaluation result = shell::EvaluateFieldText(bytes);
    if (result.result != 0) {
      savedCellText_ = QString::fromLatin1(result.text.data(), static_cast<qsizetype>(result.text.size()));
    } else if (!result.message.empty()) {
      shell::Prompt().Message(QString::fromLatin1(result.message.data(),
                                                  static_cast<qsizetype>(result.message.size())),
                              shell::MessageButtons::Ok, shell::MessageIcon::Exclamation);
    }
    SetDataCell(points_->currentRow(), points_->currentColumn(), savedCellText_);
    editPending_ = false;
  }
  // The guard has ended by now, so a FocusOut from the edit line runs EditLineLeft(), which writes
  // the same saved text again.
  points_->setFocus(Qt::OtherFocusReason);
}

void PointGridEditor::CancelEdit() {
  points_->setFocus(Qt::OtherFocusReason);
  // Called directly as well, because the X button can be clicked while the edit line does not have
  // the focus and no FocusOut comes.
  EditLineLeft();
  edbox_->setText(savedCellText_);
  editPending_ = false;
}

// Leaving the line is not accepting: the cell gets its saved text, not the typed one. editPending_
// is left alone, so typing followed by a click on a dialog button can still be taken by
// TakePendingEdit().
void PointGridEditor::EditLineLeft() {
  if (busy_) return;
  const int row = points_->currentRow();
  const int column = points_->currentColumn();
  SetDataCell(editRow_, editCol_, savedCellText_);
  if (row >= 0 && column >= 0) points_->setCurrentCell(row, column);
}

// Applies the count to the table. A count outside the limits shows the member's message and leaves
// the rows as they are, so no points are lost to a mistyped number.
void PointGridEditor::CountLeft() {
  if (busy_) return;
  Busy busy(busy_);
  const int n = Count();
  if (n < member_.minCount || n > member_.maxCount) {
    shell::Prompt().Message(member_.countMessage, shell::MessageButtons::Ok,
                            shell::MessageIcon::None, member_.messageTitle);
    npts_->setFocus(Qt::OtherFocusReason);
    return;
  }
  SetRows(n);
}

bool PointGridEditor::CommitCount() {
  countBinder_->Evaluate(npts_);  // runs CountLeft, accepted or refused
  if (CountWithinLimits()) return true;
  // CountLeft() has already shown the message, so only the focus is set here.
  npts_->setFocus(Qt::OtherFocusReason);
  return false;
}

bool PointGridEditor::CheckCellsFilled() {
  // The count field may hold a number not yet applied to the table: with 10 typed over 3 rows,
  // only those 3 are read.
  const int rows = std::min(Count(), points_->rowCount() - 1);
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= 2; ++c) {
      // Goes row by row, X before Y, and stops at the first gap; a cell holding only spaces counts
      // as empty.
      if (!CellText(r, c).trimmed().isEmpty()) continue;
      shell::Prompt().Message(QStringLiteral("Point %1 has no %2 value")
                                  .arg(r)
                                  .arg(c == 1 ? QStringLiteral("-X-") : QStringLiteral("-Y-")),
                              shell::MessageButtons::Ok, shell::MessageIcon::Exclamation);
      points_->setCurrentCell(r, c);
      points_->setFocus(Qt::OtherFocusReason);
      return false;
    }
  }
  return true;
}

// Looks at all the rows of the table, whatever the count field says, because loading the samples
// would replace all of them. A row with just one of its two values counts.
int PointGridEditor::TypedPointCount() const {
  int typed = 0;
  for (int r = 1; r < points_->rowCount(); ++r) {
    if (!CellText(r, 1).trimmed().isEmpty() || !CellText(r, 2).trimmed().isEmpty()) ++typed;
  }
  return typed;
}

// Asks only when there is something to lose; an empty table is filled at once. Any answer but Yes
// leaves the points untouched.
void PointGridEditor::AskLoadSamplePoints() {
  if (busy_) return;
  const int typed = TypedPointCount();
  if (typed > 0) {
    Busy busy(busy_);
    const QString question = typed == 1
                                 ? QStringLiteral("Replace the point with the sample points?")
                                 : QStringLiteral("Replace the %1 points with the sample points?").arg(typed);
    if (shell::Prompt().Message(question, shell::MessageButtons::YesNo, shell::MessageIcon::Question,
                                member_.dialogCaption, shell::MessageAnswer::No) !=
        shell::MessageAnswer::Yes) {
      return;
    }
  }
  LoadSamplePoints();
}

// Takes typing that was never accepted into its cell. True means the caller may go on, also when
// nothing was pending. Unlike AcceptEdit(), a refused text keeps its pending mark, so the next
// call tests it again.
bool PointGridEditor::TakePendingEdit() {
  if (!editPending_) return true;
  const int row = editRow_;
  const int column = editCol_;
  // The edit was aimed at a header or number cell, or at a row since removed, so there is no point
  // to store it in.
  if (row < 1 || column < 1 || row >= points_->rowCount()) {
    editPending_ = false;
    return true;
  }
  const std::string bytes = shell::FieldBinder::FieldBytes(edbox_->text());
  const shell::FieldEvaluation result = shell::EvaluateFieldText(bytes);
  if (result.result == 0) {
    // Refused: the message names the fault; the typed text stays in the edit
    // line for mending, and nothing is run with the cell's old value.
    if (!result.message.empty()) {
      shell::Prompt().Message(QString::fromLatin1(result.message.data(),
                                                  static_cast<qsizetype>(result.message.size())),
                              shell::MessageButtons::Ok, shell::MessageIcon::Exclamation);
    }
    points_->setCurrentCell(row, column);
    edbox_->setFocus(Qt::OtherFocusReason);
    return false;
  }
  savedCellText_ = QString::fromLatin1(result.text.data(), static_cast<qsizetype>(result.text.size()));
  SetDataCell(row, column, savedCellText_);
  edbox_->setText(savedCellText_);
  editPending_ = false;
  return true;
}

void PointGridEditor::LoadSamplePoints() {
  editPending_ = false;
  // Cutting down to the header first discards the old texts; SetRows(4) alone would keep those of
  // the first rows.
  points_->setRowCount(1);
  SetRows(4);
  npts_->setText(QStringLiteral("4"));
  for (int r = 1; r <= 4; ++r) {
    SetCell(r, 1, QString::fromLatin1(member_.samples[static_cast<std::size_t>(r - 1)].first));
    SetCell(r, 2, QString::fromLatin1(member_.samples[static_cast<std::size_t>(r - 1)].second));
  }
}

// Joins the points as X,Y,X,Y with a comma after each value, the last one included. Two empty rows
// give "0.0,0.0,0.0,0.0,".
std::string PointGridEditor::PointText() const {
  std::string out;
  const int rows = std::min(Count(), points_->rowCount() - 1);
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= 2; ++c) {
      const QString text = CellText(r, c);
      out += text.isEmpty() ? std::string("0.0") : shell::FieldBinder::FieldBytes(text);
      out += ',';
    }
  }
  return out;
}

// Reads the same rows in the same order as PointText(), with an empty cell again standing for 0.0,
// but returns them as float pairs.
std::vector<HolePoint> PointGridEditor::Points() const {
  std::vector<HolePoint> out;
  const int rows = std::min(Count(), points_->rowCount() - 1);
  for (int r = 1; r <= rows; ++r) {
    auto value = [&](int c) {
      const QString text = CellText(r, c);
      return static_cast<float>(
          shell::LeadingNumber(text.isEmpty() ? std::string("0.0") : shell::FieldBinder::FieldBytes(text)));
    };
    out.push_back({value(1), value(2)});
  }
  return out;
}

// Handles the keys of the table, the keys and focus of the edit line, and the double click on the
// count field. Returning true stops the event there; the rest goes on to the base class.
bool PointGridEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == points_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F2) {
      // The FocusIn branch below inserts whatever is stored here, so it must be empty for the
      // cell's text to stay as it is.
      pendingKeys_.clear();
      edbox_->setFocus(Qt::OtherFocusReason);
      return true;
    }
    // A character typed on a selected cell starts a new entry with that
    // character, as in any grid: the edit line takes it in place of the
    // cell's text (F2 and a double click edit the text as it stands).
    if (StartsEntry(*key)) {
      // Stored before the focus moves, because setFocus() leads to the FocusIn branch that inserts
      // it. The key press itself is consumed here and would otherwise be lost.
      pendingKeys_ = key->text();
      edbox_->clear();
      edbox_->setFocus(Qt::OtherFocusReason);
      return true;
    }
  }
  if (watched == edbox_) {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        AcceptEdit();
        return true;
      }
      if (key->key() == Qt::Key_Escape) {
        CancelEdit();
        return true;
      }
    } else if (event->type() == QEvent::ShortcutOverride) {
      // Enter and Esc belong to the edit line, not to the dialog's buttons.
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
          key->key() == Qt::Key_Escape) {
        // Accepting the override makes Qt deliver the key as an ordinary key press, which the
        // branch above then handles.
        event->accept();
        return true;
      }
    } else if (event->type() == QEvent::FocusIn) {
      edbox_->insert(pendingKeys_);  // the character that started the entry, if any
      pendingKeys_.clear();
    } else if (event->type() == QEvent::FocusOut) {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      // Switching windows or opening a popup such as the context menu is not leaving the line, so
      // the cell is not touched.
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) EditLineLeft();
    }
  }
  if (watched == npts_ && event->type() == QEvent::MouseButtonDblClick) {
    AskLoadSamplePoints();
    return true;
  }
  return QGroupBox::eventFilter(watched, event);
}

}  // namespace qbx::generators
