/*
 * Joins a record set to a navigation bar and to the text boxes bound to its fields. LoadBoxes
 * carries the current record into the boxes, OnTyped notes that the user changed one, and
 * WriteBoxes converts the texts back and updates the record. The moves, finds and AddNew go
 * through Leave, which asks the validate handler and writes or drops pending typing before the
 * cursor may move. Three flags hold the state: modified_ for typing not yet written, adding_ for a
 * new record begun in the record set, and loading_ while the control itself fills boxes, so that
 * this is not taken for typing.
 */
#include "platform/dbf/ui/data_control.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include <charconv>

#include "platform/dbf/ui/data_messages.h"
#include "platform/dbf/ui/table_text.h"

namespace qbx::dbf::ui {

namespace {

// Kinds without a case of their own are reported as kErrorOther, so a handler still gets a number.
int ErrorNumber(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::NotFound: return kErrorTableMissing;
    case ErrorKind::Damaged: return kErrorTableDamaged;
    case ErrorKind::ChangedOnDisk: return kErrorTableChanged;
    case ErrorKind::BadValue: return kErrorBadValue;
    case ErrorKind::NoRecord: return kErrorNoCurrentRecord;
    default: return kErrorOther;
  }
}

// Multi-line boxes hand their text back with a bare LF. The stored CR LF is changed to match,
// since KeepTypingOverFreshTable compares the two texts and would otherwise take every box with a
// line break for one typed in.
QString StoredToShown(std::string bytes, bool multiLine) {
  QString text = FromTableBytes(bytes);
  if (multiLine) text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

QString BoxText(QWidget* box) {
  if (auto* line = qobject_cast<QLineEdit*>(box)) return line->text();
  if (auto* text = qobject_cast<QPlainTextEdit*>(box)) return text->toPlainText();
  return {};
}

// setPlainText emits textChanged just as typing does, so callers set loading_ around this. setText
// on a line edit does not emit textEdited.
void SetBoxText(QWidget* box, const QString& text) {
  if (auto* line = qobject_cast<QLineEdit*>(box)) line->setText(text);
  if (auto* edit = qobject_cast<QPlainTextEdit*>(box)) edit->setPlainText(text);
}

// The parent owns the button. The object name lets other code find it with findChild.
QToolButton* NavButton(QWidget* parent, const char* name, Qt::ArrowType arrow, const QString& tip) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setArrowType(arrow);
  b->setToolTip(tip);
  b->setAutoRaise(false);
  return b;
}

}  // namespace

DataControl::DataControl(QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  first_ = NavButton(this, "First", Qt::LeftArrow, tr("First record"));
  first_->setText(QStringLiteral("|<"));
  first_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  previous_ = NavButton(this, "Previous", Qt::LeftArrow, tr("Previous record"));
  next_ = NavButton(this, "Next", Qt::RightArrow, tr("Next record"));
  last_ = NavButton(this, "Last", Qt::RightArrow, tr("Last record"));
  last_->setText(QStringLiteral(">|"));
  last_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  caption_ = new QLabel(this);
  caption_->setObjectName(QStringLiteral("Caption"));
  caption_->setAlignment(Qt::AlignCenter);
  caption_->setFrameShape(QFrame::Panel);
  caption_->setFrameShadow(QFrame::Sunken);
  layout->addWidget(first_);
  layout->addWidget(previous_);
  layout->addWidget(caption_, 1);
  layout->addWidget(next_);
  layout->addWidget(last_);
  connect(first_, &QToolButton::clicked, this, [this] { MoveFirst(); });
  // A step back from the first record lands before it, where nothing is current, so the button
  // returns to the first record. The record set is tested again because handlers ran during the
  // move and may have called Refresh, which can leave none.
  connect(previous_, &QToolButton::clicked, this, [this] {
    if (MovePrevious() && recordset_ && recordset_->Bof()) MoveFirst();
  });
  connect(next_, &QToolButton::clicked, this, [this] {
    if (MoveNext() && recordset_ && recordset_->Eof()) MoveLast();
  });
  connect(last_, &QToolButton::clicked, this, [this] { MoveLast(); });
}

DataControl::~DataControl() = default;

void DataControl::SetCaption(const QString& caption) { caption_->setText(caption); }
QString DataControl::Caption() const { return caption_->text(); }

// Adding wins over modified: a new record stays 2 while the user types in it.
int DataControl::EditMode() const { return adding_ ? 2 : (modified_ ? 1 : 0); }

// The handler changes response through the reference. With no handler connected it keeps its first
// value and the message is shown.
void DataControl::RaiseError(int number, const QString& text) {
  int response = kShowMessage;
  emit error(number, text, response);
  if (response == kShowMessage) ShowDataMessage(text);
}

void DataControl::RaiseError(const DbfError& e) {
  RaiseError(ErrorNumber(e.Kind()), QString::fromLatin1(e.what()));
}

// A pending change is written first, and when that is cancelled or fails the old record set stays
// open. When the table cannot be opened, the flags are cleared and the boxes emptied before the
// error goes out, so its handler already sees the closed state.
bool DataControl::Refresh() {
  if (recordset_ && !Leave(kActionMoveFirst)) return false;
  try {
    WaitPointer wait;
    recordset_.reset();
    recordset_.emplace(folder_, source_);
  } catch (const DbfError& e) {
    recordset_.reset();
    adding_ = modified_ = false;
    LoadBoxes();
    RaiseError(e);
    return false;
  }
  AfterMove();
  return true;
}

// The order matters: LoadBoxes leaves the boxes empty while adding_ is set, and reposition
// handlers expect the boxes to show the new record.
void DataControl::AfterMove() {
  adding_ = false;
  modified_ = false;
  LoadBoxes();
  emit reposition();
}

// Returns false when the caller must stay where it is: the handler cancelled, or the write failed.
// Apart from cancel, an action code changed by the handler has no effect, and setting save has
// none when nothing was typed.
bool DataControl::Leave(int action) {
  int a = action;
  bool save = modified_;
  emit validate(a, save);
  if (a == kActionCancel) return false;
  if (modified_ && save) return WriteBoxes();
  // Reached when nothing was typed or the handler cleared save: a new record left untouched is
  // dropped, not stored empty. An edit needs no cancel here, because WriteBoxes opens it only for
  // the write itself.
  if (adding_ && recordset_) recordset_->CancelUpdate();
  adding_ = false;
  modified_ = false;
  return true;
}

// Works in two passes: it turns the boxes into values, then sets them all in one Update. On false
// the typing is still in the boxes and modified_ stays set, so the same write can be tried again.
bool DataControl::WriteBoxes() {
  if (!recordset_) return false;
  RecordSet& rs = *recordset_;
  const Table& table = rs.GetTable();
  // Every box is read first: nothing is written when one is refused.
  std::vector<std::pair<std::string, Value>> values;
  for (const Binding& b : bindings_) {
    // The pointer turns null when the box is destroyed elsewhere.
    if (!b.box) continue;
    const std::string field = b.field.toStdString();
    const auto index = table.FieldIndex(field);
    if (!index) continue;
    const FieldType type = table.Fields()[*index].type;
    if (type == FieldType::Date || type == FieldType::Logical) continue;
    QString text = BoxText(b.box);
    // Back to the stored form: "a", line break, "b" is three characters in the box and four bytes
    // in the table.
    if (b.multiLine) text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    QString refused;
    auto bytes = ToTableBytes(text, &refused);
    if (!bytes) {
      RaiseError(kErrorBadValue, RefusedCharacterMessage(refused, b.field));
      return false;
    }
    if (type == FieldType::Numeric) {
      const QString trimmed = text.trimmed();
      // An empty number box stores null, not 0.
      if (trimmed.isEmpty()) {
        values.emplace_back(field, std::monostate{});
        continue;
      }
      const std::string s = trimmed.toStdString();
      // std::from_chars does not accept a leading plus sign, so it is stepped over. Reading s[0]
      // is allowed because the empty text was handled above.
      const char* begin = s.data() + (s[0] == '+' ? 1 : 0);
      double v = 0;
      const auto r = std::from_chars(begin, s.data() + s.size(), v);
      // The parse stops at the first character it cannot use, so the end is checked as well: "12a"
      // would otherwise be stored as 12.
      if (r.ec != std::errc() || r.ptr != s.data() + s.size()) {
        RaiseError(kErrorBadValue, QStringLiteral("\"%1\" is not a number for the field \"%2\".")
                                       .arg(trimmed, b.field));
        return false;
      }
      values.emplace_back(field, v);
    } else if (bytes->find_last_not_of(' ') == std::string::npos) {
      values.emplace_back(field, std::monostate{});
    } else {
      values.emplace_back(field, std::move(*bytes));
    }
  }
  // Boxes typed while no record is current (an empty table) are a new
  // record: what was typed is stored, not refused for want of a record.
  if (!adding_ && !rs.HasCurrent()) {
    // Comes after the boxes were checked, so a refused text does not leave a new record begun.
    rs.AddNew();
    adding_ = true;
  }
  // The record as read: what another program may have changed meanwhile is
  // told from what was typed by it.
  std::vector<Value> asRead;
  // One value for each column in table order, which is how KeepTypingOverFreshTable looks them up.
  // A new record was not read from the table and leaves the list empty.
  if (!adding_)
    for (size_t i = 0; i < table.Fields().size(); ++i) asRead.push_back(rs.Field(i));
  try {
    WaitPointer wait;
    if (!adding_) rs.Edit();
    for (auto& [field, value] : values) rs.SetField(field, std::move(value));
    rs.Update();
  } catch (const DbfError& e) {
    // Closes the edit, so that the next try can open it again and rs.Field gives the table's
    // values below, not the pending ones. A new record stays begun, and the next try only sets its
    // fields again.
    if (!adding_) rs.CancelUpdate();
    if (e.Kind() == ErrorKind::ChangedOnDisk) KeepTypingOverFreshTable(asRead);
    RaiseError(e);
    return false;
  }
  // Taken before adding_ is cleared. After an add the boxes are filled by the caller's AfterMove
  // instead.
  const bool merged = !adding_ && table.LastCommitMerged();
  adding_ = false;
  modified_ = false;
  if (merged) LoadBoxes();  // with the other program's changes
  return true;
}

// Expects the edit to be cancelled already and asRead to hold the record from before the write.
// The error is raised after this, so its handler finds the boxes in their final state.
void DataControl::KeepTypingOverFreshTable(const std::vector<Value>& asRead) {
  RecordSet& rs = *recordset_;
  const Table& table = rs.GetTable();
  modified_ = true;  // the typing stays, to be written by the next update
  if (adding_) return;
  if (!rs.HasCurrent()) {
    // The record is gone: the typing, with the record's other fields as
    // read, becomes a new record.
    rs.AddNew();
    adding_ = true;
    // Brings back fields that have no box, and dates and logicals, which WriteBoxes does not
    // write. The next update then sets the box texts over these values.
    for (size_t i = 0; i < asRead.size() && i < table.Fields().size(); ++i)
      if (!IsNull(asRead[i])) rs.SetField(table.Fields()[i].name, asRead[i]);
    return;
  }
  // A box left as read shows the field as the other program wrote it.
  loading_ = true;
  for (Binding& b : bindings_) {
    if (!b.box) continue;
    const auto index = table.FieldIndex(b.field.toStdString());
    if (!index || *index >= asRead.size()) continue;
    // A box that differs from the value read was typed in and is kept. If "Ann" was read and the
    // box still says "Ann", it takes the other program's "Anna"; if it says "Bob", it stays "Bob".
    if (BoxText(b.box) != StoredToShown(DisplayText(asRead[*index]), b.multiLine)) continue;
    const QString fresh = StoredToShown(DisplayText(rs.Field(*index)), b.multiLine);
    SetBoxText(b.box, fresh);
    if (b.multiLine) b.box->setProperty("qbxAccepted", fresh);
  }
  loading_ = false;
}

// Unlike Leave, this starts with save set for a new record even when nothing was typed, so an
// untouched add can be stored on demand. When the handler refuses, the typing stays in the boxes.
bool DataControl::UpdateRecord() {
  if (!recordset_) return false;
  int a = kActionUpdate;
  bool save = modified_ || adding_;
  emit validate(a, save);
  if (a == kActionCancel || !save) return false;
  // A handler that sets save on an unchanged record gives nothing to write.
  if (!modified_ && !adding_) return false;
  // Noted now because WriteBoxes clears adding_.
  const bool added = adding_;
  if (!WriteBoxes()) return false;
  // An added record is written at the end of the set; the record current
  // before AddNew is current again (the caller moves to LastModified).
  if (added) AfterMove();
  return true;
}

// Drops typing without asking the validate handler.
void DataControl::UpdateControls() {
  if (adding_ && recordset_) recordset_->CancelUpdate();
  adding_ = false;
  modified_ = false;
  LoadBoxes();
}

bool DataControl::MoveFirst() {
  if (!recordset_ || !Leave(kActionMoveFirst)) return false;
  recordset_->MoveFirst();
  AfterMove();
  return true;
}

// May end before the first record, with empty boxes and reposition emitted. Only the button
// corrects that; code calling this has to test Bof itself.
bool DataControl::MovePrevious() {
  if (!recordset_ || !Leave(kActionMovePrevious)) return false;
  recordset_->MovePrevious();
  AfterMove();
  return true;
}

// When Leave has just written a new record, the step starts from the record that was current
// before AddNew.
bool DataControl::MoveNext() {
  if (!recordset_ || !Leave(kActionMoveNext)) return false;
  recordset_->MoveNext();
  AfterMove();
  return true;
}

bool DataControl::MoveLast() {
  if (!recordset_ || !Leave(kActionMoveLast)) return false;
  recordset_->MoveLast();
  AfterMove();
  return true;
}

// The pending change is settled before the position is tried, so it may already be written when an
// error is reported.
bool DataControl::MoveToPosition(long position) {
  if (!recordset_ || !Leave(kActionBookmark)) return false;
  try {
    recordset_->SetAbsolutePosition(position);
  } catch (const DbfError& e) {
    RaiseError(e);
    return false;
  }
  AfterMove();
  return true;
}

// Without a match the record stays current and reposition is not emitted, yet pending typing has
// already been written or dropped by Leave.
bool DataControl::FindFirst(const std::vector<std::pair<std::string, Value>>& criteria) {
  if (!recordset_ || !Leave(kActionFind)) return false;
  bool found = false;
  try {
    found = recordset_->FindFirst(criteria);
  } catch (const DbfError& e) {
    RaiseError(e);
    return false;
  }
  if (found) AfterMove();
  return found;
}

bool DataControl::AddNew() {
  if (!recordset_ || !Leave(kActionAddNew)) return false;
  recordset_->AddNew();
  // Set before LoadBoxes, which then empties the boxes instead of showing the record still behind
  // them. No reposition is emitted.
  adding_ = true;
  modified_ = false;
  LoadBoxes();
  return true;
}

// Does not go through Leave, since typing in a record about to go must not be written; the
// handler's save is ignored. After success the boxes are not reloaded and reposition is not
// emitted, so the caller is expected to move.
bool DataControl::Delete() {
  if (!recordset_) return false;
  int a = kActionDelete;
  bool save = false;
  emit validate(a, save);
  if (a == kActionCancel) return false;
  if (adding_) recordset_->CancelUpdate();
  adding_ = modified_ = false;
  try {
    WaitPointer wait;
    recordset_->Delete();
  } catch (const DbfError& e) {
    RaiseError(e);
    LoadBoxes();
    return false;
  }
  return true;
}

// Only settles the pending change; the record set itself stays open. False means the window should
// not close yet.
bool DataControl::Close() { return !recordset_ || Leave(kActionClose); }

void DataControl::Bind(QLineEdit* box, const QString& field) {
  // Binding a box again replaces its field and keeps a single connection to OnTyped.
  Unbind(box);
  bindings_.push_back({box, field, false});
  ApplyLimit(bindings_.back());
  connect(box, &QLineEdit::textEdited, this, &DataControl::OnTyped);
  // Refills every bound box, not only this one, so bind before the user starts typing.
  LoadBoxes();
}

void DataControl::Bind(QPlainTextEdit* box, const QString& field) {
  Unbind(box);
  bindings_.push_back({box, field, true});
  ApplyLimit(bindings_.back());
  // This signal also fires when the program sets the text; OnTyped tells the two apart by
  // loading_.
  connect(box, &QPlainTextEdit::textChanged, this, &DataControl::OnTyped);
  LoadBoxes();
}

// Also sweeps out bindings whose box was destroyed; with a null box that is all it does.
void DataControl::Unbind(QWidget* box) {
  std::erase_if(bindings_, [&](const Binding& b) { return !b.box || b.box == box; });
  if (box) disconnect(box, nullptr, this, nullptr);
}

QString DataControl::DataField(const QWidget* box) const {
  for (const Binding& b : bindings_)
    if (b.box == box) return b.field;
  return {};
}

// Has to be called by a signal, since it finds the box through sender().
void DataControl::OnTyped() {
  if (loading_) return;
  auto* box = qobject_cast<QWidget*>(sender());
  // A multi-line box over a C field: a line break takes the two bytes CR LF.
  if (auto* edit = qobject_cast<QPlainTextEdit*>(box); edit && recordset_) {
    const int limit = edit->property("qbxStoredLimit").toInt();
    const QString text = edit->toPlainText();
    // With a limit of 10, "abcd", line break, "efgh" counts 9 characters plus 1 for the break and
    // is accepted. One more letter makes 11, and the last accepted text comes back with the cursor
    // at its end. A limit of 0 means none.
    if (limit > 0 && text.size() + text.count(QLatin1Char('\n')) > limit) {
      // setPlainText would otherwise call this method again.
      loading_ = true;
      const QString before = edit->property("qbxAccepted").toString();
      edit->setPlainText(before);
      QTextCursor end = edit->textCursor();
      end.movePosition(QTextCursor::End);
      edit->setTextCursor(end);
      loading_ = false;
      DataBeep();
      return;
    }
    edit->setProperty("qbxAccepted", text);
  }
  modified_ = true;
}

// Runs again with each LoadBoxes, because a box may be bound before the table is open and a
// Refresh may bring other field widths.
void DataControl::ApplyLimit(Binding& b) {
  int limit = 0;
  bool readOnly = false;
  if (recordset_) {
    const Table& table = recordset_->GetTable();
    if (const auto index = table.FieldIndex(b.field.toStdString())) {
      const Field& f = table.Fields()[*index];
      if (f.type == FieldType::Character || f.type == FieldType::Numeric) limit = f.length;
      readOnly = f.type == FieldType::Date || f.type == FieldType::Logical;
    }
  }
  if (auto* line = qobject_cast<QLineEdit*>(b.box)) {
    // 32767 is the default maximum of QLineEdit, which lifts the limit of a field bound earlier.
    line->setMaxLength(limit > 0 ? limit : 32767);
    line->setReadOnly(readOnly);
  } else if (auto* edit = qobject_cast<QPlainTextEdit*>(b.box)) {
    edit->setProperty("qbxStoredLimit", limit);
    edit->setReadOnly(readOnly);
  }
}

// Boxes become empty when no record is current, while adding, and when the table lacks the field.
// modified_ is left alone; callers clear it when the typing is to be dropped.
void DataControl::LoadBoxes() {
  loading_ = true;
  std::erase_if(bindings_, [](const Binding& b) { return !b.box; });
  for (Binding& b : bindings_) {
    ApplyLimit(b);
    QString text;
    if (recordset_ && !adding_ && recordset_->HasCurrent()) {
      const auto index = recordset_->GetTable().FieldIndex(b.field.toStdString());
      if (index) text = StoredToShown(DisplayText(recordset_->Field(*index)), b.multiLine);
    }
    SetBoxText(b.box, text);
    // The loaded text is the first accepted one, so an overlong first change falls back to it.
    if (b.multiLine) b.box->setProperty("qbxAccepted", text);
  }
  loading_ = false;
}

}  // namespace qbx::dbf::ui
