#pragma once
// The point list editor of the random holes, spline cutting and pocketing
// dialogs: a count field, a grid of numbered X / Y rows that the user never
// types into directly, and an edit line above it. A character typed on a
// selected cell starts a new entry in the edit line with that character; F2
// or a double click edit the cell's text as it stands. A value typed into the edit
// line reaches the current cell only through Enter (or the check-mark button),
// after the field evaluation; Esc, or leaving the edit line any other way,
// puts the cell's last accepted text back; the edit line keeps what was typed,
// and the dialog's OK takes it as Enter would (TakePendingEdit). A double
// click on the count field loads the member's sample points into an empty
// grid, and over typed points only when the user agrees.
#include <QGroupBox>
#include <QString>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "generators/core/hole_patterns.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qbx::shell {
class FieldBinder;
}

namespace qbx::generators {

// What differs between the dialogs that embed the editor.
struct PointGridMember {
  QString dialogCaption;
  QString frameCaption;
  int minCount = 1;
  int maxCount = 100;
  QString countMessage;
  QString messageTitle = QStringLiteral("Pocketing");
  std::array<std::pair<const char*, const char*>, 4> samples;
  int helpContext = 0;
};

// The three members: spline cutting, pocketing, random holes.
const PointGridMember& SplineMember();
const PointGridMember& PocketMember();
const PointGridMember& RandomHolesMember();

class PointGridEditor : public QGroupBox {
  Q_OBJECT

 public:
  explicit PointGridEditor(const PointGridMember& member, QWidget* parent = nullptr);

  // N: the count field's leading number made whole (halves to even); 0 when
  // there is none or it lies beyond 16 bits.
  int Count() const;
  // The count field is left once more: evaluated, then checked against the
  // member's limits (message, focus back) and the grid resized. True when N
  // lies within the limits.
  bool CommitCount();
  bool CountWithinLimits() const;
  // Every cell of the rows 1..N holds a value (a typed 0 counts): else the
  // message names the first empty cell's row and axis, the cell is selected
  // and the grid has the focus; false then.
  bool CheckCellsFilled();
  // "x,y,x,y," of the rows 1..N (never beyond the grid), empty cells "0.0".
  std::string PointText() const;
  // The points of the rows 1..N as numbers.
  std::vector<HolePoint> Points() const;
  // The sample loader: rows 1 to 4 hold the member's samples, the count "4".
  void LoadSamplePoints();
  // The count field's double click: the samples go into an empty grid; over
  // typed points only after "Replace the N points with the sample points?"
  // is answered Yes (No is the default).
  void AskLoadSamplePoints();
  // The rows holding a typed X or Y.
  int TypedPointCount() const;
  // At the dialog's OK: a value typed into the edit line since its cell was
  // selected and not yet ended with Enter or Esc is taken as Enter takes it.
  // False when it is refused (the message shown, the edit line keeps the
  // text and the focus).
  bool TakePendingEdit();

  QTableWidget* Grid() const { return points_; }
  QLineEdit* EditLine() const { return edbox_; }
  QLineEdit* CountField() const { return npts_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetRows(int count);
  QString CellText(int row, int column) const;
  void SetCell(int row, int column, const QString& text);
  // The header row and the number column are never written by editing.
  void SetDataCell(int row, int column, const QString& text);
  void CellSelected(int row, int column);
  void AcceptEdit();
  void CancelEdit();
  void EditLineLeft();
  void CountLeft();

  const PointGridMember& member_;
  QLabel* label_;
  QLineEdit* npts_;
  QTableWidget* points_;
  QLineEdit* edbox_;
  QPushButton* edok_;
  QPushButton* edcancel_;
  shell::FieldBinder* countBinder_;
  QString savedCellText_;
  int editRow_ = 1;
  int editCol_ = 1;
  QString pendingKeys_;
  bool editPending_ = false;  // the edit line was typed into since its cell was selected
  bool busy_ = false;  // a message box of the editor is showing
};

}  // namespace qbx::generators
