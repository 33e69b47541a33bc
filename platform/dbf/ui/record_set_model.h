#pragma once
// A read-only table model over a data control's record set for a QTableView:
// the table's fields as columns in file order, one row per record of the
// set. The view's current row and the record set's position follow each
// other: a click moves the control (which writes a changed record first, by
// its rule), and every reposition selects the row of the current record.
// Widths per column are the view's (QTableView::setColumnWidth);
// CurrentCellText gives the text of the view's current cell.
#include <QAbstractTableModel>
#include <QPointer>

#include <vector>

class QTableView;

namespace qbx::dbf::ui {

class DataControl;

class RecordSetModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // Follows control (refreshes itself on every reposition).
  explicit RecordSetModel(DataControl* control, QObject* parent = nullptr);

  // Shows the model in view and links the view's current row with the
  // control's position.
  void AttachView(QTableView* view);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  // Reads the rows again from the record set.
  void Reload();
  // The row of the control's current record, or -1.
  int CurrentRow() const;

 private:
  void FollowControl();

  QPointer<DataControl> control_;
  QPointer<QTableView> view_;
  std::vector<long> rows_;  // bookmarks
  int columns_ = 0;
  bool syncing_ = false;
};

// The text of the view's current cell (empty when none).
QString CurrentCellText(const QTableView& view);

}  // namespace qbx::dbf::ui
