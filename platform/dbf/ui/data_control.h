#pragma once
// The data control: a bar with four navigation buttons (first, previous,
// next, last) around a caption, over one record set, with boxes bound to the
// fields of its current record.
//
// Use: SetDatabaseName(folder), SetRecordSource(source), Refresh(); bind
// boxes with Bind(box, field). Refresh opens the table and runs the query;
// a table that cannot be opened raises the error signal and leaves no
// record set (Recordset() is null).
//
// Another program's changes to the table are not lost and do not cost the
// typing: a write laid over them goes through, and one refused for a clash
// (the same field changed, the record deleted) keeps what was typed in the
// boxes, to be written by the next update (see Table::Commit).
//
// The rule of the control, kept: moving off a changed record (a button, a
// Move, a find, AddNew, Refresh, Close) writes the bound boxes without a
// question, unless the validate handler clears save or sets the action to 0
// (cancel). UpdateRecord writes them on demand.
//
// Signals:
// - reposition(): after the current record changed (boxes already loaded).
// - validate(action, save): before an action leaves or writes the current
//   record; save says whether a bound box was changed. The handler may
//   change both: action 0 cancels the action, save false drops the changes.
// - error(number, text, response): a table error; response starts as
//   kShowMessage, and when the handler leaves it so the control shows text
//   itself through the message hook (data_messages.h).
//
// Bound boxes: QLineEdit and QPlainTextEdit with a field name. C fields
// limit the typed length to the field's width (a multi-line box counts a line
// break as the two stored bytes CR LF); N fields show the stored number and
// take a number back (other text is refused through the error signal); M
// fields have no limit; D and L fields are shown, not written. Text with a
// character that Windows-1252 does not have is refused with a message naming it.
#include <QPointer>
#include <QString>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/dbf/record_set.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace qbx::dbf::ui {

// Validate action codes.
enum DataAction : int {
  kActionCancel = 0,
  kActionMoveFirst = 1,
  kActionMovePrevious = 2,
  kActionMoveNext = 3,
  kActionMoveLast = 4,
  kActionAddNew = 5,
  kActionUpdate = 6,
  kActionDelete = 7,
  kActionFind = 8,
  kActionBookmark = 9,
  kActionClose = 10,
};

// Error numbers and responses.
enum DataError : int {
  kErrorTableMissing = 3024,
  kErrorTableDamaged = 3049,
  kErrorTableChanged = 3197,
  kErrorBadValue = 3163,
  kErrorNoCurrentRecord = 3021,
  kErrorOther = 3000,
};
enum DataErrorResponse : int { kContinue = 0, kShowMessage = 1 };

class DataControl : public QWidget {
  Q_OBJECT

 public:
  explicit DataControl(QWidget* parent = nullptr);
  ~DataControl() override;

  void SetCaption(const QString& caption);
  QString Caption() const;

  void SetDatabaseName(const std::filesystem::path& folder) { folder_ = folder; }
  const std::filesystem::path& DatabaseName() const { return folder_; }
  void SetRecordSource(RecordSource source) { source_ = std::move(source); }
  const RecordSource& GetRecordSource() const { return source_; }

  // Opens (or reads again) the table and runs the query; the first record
  // becomes current. A changed record is written first (validate, action
  // kActionMoveFirst). False when the table could not be opened.
  bool Refresh();
  // The record set, or null while none is open.
  RecordSet* Recordset() { return recordset_ ? &*recordset_ : nullptr; }

  // 0 none, 1 a bound box changed, 2 adding a new record.
  int EditMode() const;
  // Reloads the boxes from the current record; typed changes are dropped.
  void UpdateControls();
  // Validates with action 6 and writes the bound boxes unless the handler
  // refused; true when the record was written. After an add the record
  // current before AddNew is current again (reposition).
  bool UpdateRecord();

  // Moves through the control (validate, write a changed record, move,
  // reposition). False when the action was cancelled or failed.
  bool MoveFirst();
  bool MovePrevious();
  bool MoveNext();
  bool MoveLast();
  bool MoveToPosition(long position);
  bool FindFirst(const std::vector<std::pair<std::string, Value>>& criteria);
  // Starts a new record: the boxes become empty; writing it (UpdateRecord or
  // a move) adds it.
  bool AddNew();
  // Deletes the current record (validate, action 7); no record is current
  // afterwards until a move.
  bool Delete();
  // The close step: validate with action 10, writing a changed record when
  // save stays set.
  bool Close();

  // Binding. The box keeps its own parent; a box destroyed is forgotten.
  void Bind(QLineEdit* box, const QString& field);
  void Bind(QPlainTextEdit* box, const QString& field);
  void Unbind(QWidget* box);
  // The field a box is bound to (empty when none).
  QString DataField(const QWidget* box) const;

 signals:
  void reposition();
  void validate(int& action, bool& save);
  void error(int number, const QString& text, int& response);

 private:
  struct Binding {
    QPointer<QWidget> box;
    QString field;
    bool multiLine = false;
  };

  bool Leave(int action);
  bool WriteBoxes();
  // After a write refused because another program changed the table: the
  // boxes keep what was typed and stay changed (a record gone meanwhile
  // becomes a new record); boxes not typed in show the fresh values.
  void KeepTypingOverFreshTable(const std::vector<Value>& asRead);
  void LoadBoxes();
  void ApplyLimit(Binding& b);
  void RaiseError(int number, const QString& text);
  void RaiseError(const DbfError& e);
  void AfterMove();
  bool Modified() const { return modified_; }
  void OnTyped();

  std::filesystem::path folder_;
  RecordSource source_;
  std::optional<RecordSet> recordset_;
  std::vector<Binding> bindings_;
  bool modified_ = false;
  bool loading_ = false;
  bool adding_ = false;
  QLabel* caption_ = nullptr;
  QToolButton* first_ = nullptr;
  QToolButton* previous_ = nullptr;
  QToolButton* next_ = nullptr;
  QToolButton* last_ = nullptr;
};

}  // namespace qbx::dbf::ui
