/*
 * Keeps a list of bookmarks taken from the control's record set and answers the view's questions
 * from it, reading cell text from the table at the moment it is asked for. Two paths keep the view
 * and control together: reposition runs FollowControl, which reloads the list and selects the
 * current row, and the view's currentChanged signal moves the control. The syncing_ flag stops the
 * first path from setting off the second.
 */
#include "platform/dbf/ui/record_set_model.h"

#include <QItemSelectionModel>
#include <QTableView>

#include "platform/dbf/ui/data_control.h"
#include "platform/dbf/ui/table_text.h"

namespace qbx::dbf::ui {

RecordSetModel::RecordSetModel(DataControl* control, QObject* parent)
    : QAbstractTableModel(parent), control_(control) {
  connect(control, &DataControl::reposition, this, &RecordSetModel::FollowControl);
  Reload();
}

void RecordSetModel::Reload() {
  beginResetModel();
  rows_.clear();
  columns_ = 0;
  if (control_ && control_->Recordset()) {
    RecordSet* rs = control_->Recordset();
    rows_ = rs->Bookmarks();
    columns_ = static_cast<int>(rs->GetTable().Fields().size());
  }
  endResetModel();
}

int RecordSetModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RecordSetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columns_;
}

QVariant RecordSetModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || !control_ || !control_->Recordset())
    return {};
  const Table& t = control_->Recordset()->GetTable();
  // The bookmark serves as the record's index in the table, counted from 0, so a sorted set can
  // show record 1 in row 0.
  const size_t record = static_cast<size_t>(rows_[static_cast<size_t>(index.row())]);
  const size_t field = static_cast<size_t>(index.column());
  if (record >= t.RecordCount() || field >= t.Fields().size()) return {};
  return FromTableBytes(DisplayText(t.Get(record, field)));
}

QVariant RecordSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  if (!control_ || !control_->Recordset()) return {};
  const auto& fields = control_->Recordset()->GetTable().Fields();
  if (section < 0 || static_cast<size_t>(section) >= fields.size()) return {};
  return FromTableBytes(fields[static_cast<size_t>(section)].name);
}

// Searches by bookmark, because the record's number in the table is not its row in a sorted set.
int RecordSetModel::CurrentRow() const {
  if (!control_ || !control_->Recordset()) return -1;
  const long mark = control_->Recordset()->Bookmark();
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i] == mark) return static_cast<int>(i);
  return -1;
}

void RecordSetModel::FollowControl() {
  if (syncing_) return;
  syncing_ = true;
  // Resetting the model loses the view's current index, so the column is saved first; otherwise a
  // user working in column 3 would jump back to column 0.
  const int column = view_ && view_->currentIndex().isValid() ? view_->currentIndex().column() : 0;
  Reload();
  if (view_) {
    const int row = CurrentRow();
    if (row >= 0) view_->setCurrentIndex(index(row, column));
  }
  syncing_ = false;
}

void RecordSetModel::AttachView(QTableView* view) {
  view_ = view;
  view->setModel(this);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // This must follow setModel, which gives the view a new selection model; a connection to the
  // earlier one would not report moves in this model.
  connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex& previous) {
            if (syncing_ || !current.isValid() || !control_) return;
            // A step sideways within one row is no move of the record, so it must not make the
            // control write.
            if (previous.isValid() && current.row() == previous.row()) return;
            const int row = current.row();
            if (row == CurrentRow()) return;
            syncing_ = true;
            const long mark = rows_[static_cast<size_t>(row)];
            syncing_ = false;
            // The control may write a changed record first, which can reorder
            // nothing (added records stay at the end), so the bookmark holds.
            if (control_->Recordset()) {
              // The position is looked up in the set's present list, since rows_ dates from the
              // last Reload; a bookmark that has gone moves nothing.
              const auto marks = control_->Recordset()->Bookmarks();
              const auto it = std::find(marks.begin(), marks.end(), mark);
              if (it != marks.end()) control_->MoveToPosition(static_cast<long>(it - marks.begin()));
            }
          });
  FollowControl();
}

QString CurrentCellText(const QTableView& view) {
  const QModelIndex i = view.currentIndex();
  return i.isValid() ? i.data().toString() : QString();
}

}  // namespace qbx::dbf::ui
