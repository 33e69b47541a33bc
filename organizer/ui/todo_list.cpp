/*
 * Shows the to-do table in a grid and lets the user add, edit, delete and print items. A hidden
 * data control holds the record set, sorted by due date and priority, and FillTodoGrid copies it
 * so that grid row r shows the record at position r. ItemAtRow relies on that match to get from
 * the selected row back to a record. After an add, an edit or a delete, OpenTodoTable reads the
 * table and fills the grid again, since the change may have moved items in the sort order. Errors
 * from the control are collected in lastError_ and shown once, by OpenTodoTable.
 */
#include "organizer/ui/todo_list.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "shell/core/help_service.h"
#include "platform/dbf/dbf_error.h"
#include "platform/dbf/record_set.h"
#include "platform/dbf/ui/data_control.h"
#include "platform/dbf/ui/data_messages.h"
#include "platform/dbf/ui/table_text.h"
#include "platform/format/dates.h"
#include "organizer/core/organizer_tables.h"
#include "organizer/ui/todo_dialogs.h"
#include "platform/paths/program_folder.h"
#include "shell/ui/prompter.h"
#include "shell/ui/results_form.h"
#include "shell/ui/dialog_owner.h"
#include "shell/ui/twips.h"
#include "shell/ui/window_placement.h"
#include "shell/ui/dialog_kit.h"

namespace qbx::organizer {

namespace {

// The window deletes itself on closing; a QPointer then turns null by itself, so no dangling
// pointer is left behind.
QPointer<TodoList> g_list;
QPointer<PrintTodoDialog> g_printDialog;

const QString kMissing =
    QStringLiteral("File \"TODO.DBF\" or \"TODO.DBT\" cannot be found, Please re-install QUILLBEX");
const QString kNoItemToEdit =
    QStringLiteral("No Current Todo Item to Edit\r\nPress \"ADD\" for a New Item");
constexpr int kPanelWidths[4] = {612, 852, 1212, 4092};
const char* const kPanelNames[4] = {"Panel3D2", "Panel3D3", "Panel3D4", "Panel3D5"};
const char* const kPanelCaptions[4] = {"Done", "Priority", "Due Date", "Description"};

void ShowError(const std::exception& e) {
  shell::Prompt().Message(QString::fromLatin1(e.what()));
}

}  // namespace

// Each value is tested for its expected type, and a field holding something else, such as no
// value, leaves the item's default in place. The value is declared inside the if because the
// pointer from get_if points into it.
TodoItem ReadTodoItem(const dbf::RecordSet& set) {
  TodoItem item;
  if (auto v = set.Field("Duedate"); auto* d = std::get_if<dbf::Day>(&v)) item.dueDay = d->number;
  if (auto v = set.Field("Priority"); auto* p = std::get_if<double>(&v)) item.priority = *p;
  if (auto v = set.Field("Complete"); auto* c = std::get_if<bool>(&v)) item.complete = *c;
  if (auto v = set.Field("Desc"); auto* s = std::get_if<std::string>(&v)) item.desc = *s;
  if (auto v = set.Field("Notes"); auto* s = std::get_if<std::string>(&v)) item.notes = *s;
  return item;
}

TodoList::TodoList(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Ftodo"));
  setWindowTitle(QStringLiteral("To-Do List"));
  // A dialog-type window, so that the window system keeps it above its owner.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setAttribute(Qt::WA_DeleteOnClose);

  auto* headings = new QHBoxLayout;
  headings->setSpacing(0);
  for (int c = 0; c < 4; ++c) {
    auto* panel = new QLabel(QString::fromLatin1(kPanelCaptions[c]), this);
    panel->setObjectName(QString::fromLatin1(kPanelNames[c]));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAlignment(Qt::AlignCenter);
    panel->setFixedWidth(shell::TwipsToPixelsX(kPanelWidths[c], this));
    headings->addWidget(panel);
  }
  headings->addStretch();

  auto* gridPanel = new QFrame(this);
  gridPanel->setObjectName(QStringLiteral("Panel3D1"));
  grid_ = new QTableWidget(kTodoGridRows, 4, gridPanel);
  grid_->setObjectName(QStringLiteral("TDgrid"));
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 4);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Column widths from the heading panels (Priority x 0.91, Description x 0.925).
  const int widths[4] = {612, static_cast<int>(std::lround(852 * 0.91)), 1212,
                         static_cast<int>(std::lround(4092 * 0.925))};
  // In twips the four columns are 612, 775 (852 x 0.91 = 775.32), 1212 and 3785 (4092 x 0.925 =
  // 3785.1), then converted to pixels.
  for (int c = 0; c < 4; ++c) grid_->setColumnWidth(c, shell::TwipsToPixelsX(widths[c], this));
  // Each cell gets its item once, here. Clearing and filling later call item(r, c)->setText
  // without a null check, so no cell may be left without one.
  for (int r = 0; r < kTodoGridRows; ++r)
    for (int c = 0; c < 4; ++c) grid_->setItem(r, c, new QTableWidgetItem);
  (new QVBoxLayout(gridPanel))->addWidget(grid_);
  gridPanel->layout()->setContentsMargins(0, 0, 0, 0);

  data_ = new dbf::ui::DataControl(gridPanel);
  data_->setObjectName(QStringLiteral("Data1"));
  data_->hide();
  // Connected before the first Refresh, which may already report an error. The handler only
  // records it and answers kContinue; OpenTodoTable picks the message afterwards.
  connect(data_, &dbf::ui::DataControl::error, this,
          [this](int number, const QString& text, int& response) {
            response = dbf::ui::kContinue;
            lastError_ = {number, text};
          });
  // Never shown: it only holds the choice made in the print dialog until PrintTodoList reads it.
  printAll_ = new QRadioButton(this);
  printAll_->setObjectName(QStringLiteral("bprintall"));
  printAll_->hide();

  auto* add = shell::NamedButton(this, QStringLiteral("&Add"), QStringLiteral("Badd"));
  auto* edit = shell::NamedButton(this, QStringLiteral("&Edit"), QStringLiteral("Bedit"));
  auto* del = shell::NamedButton(this, QStringLiteral("&Delete"), QStringLiteral("Bdelete"));
  auto* ok = shell::NamedButton(this, QStringLiteral("&Ok"), QStringLiteral("Bok"));
  auto* help = shell::NamedButton(this, QStringLiteral("&Help"), QStringLiteral("SSCommand1"));
  auto* print = new QToolButton(this);
  print->setObjectName(QStringLiteral("Image1"));
  print->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  print->setToolTip(QStringLiteral("Print"));
  print->setAutoRaise(true);
  connect(add, &QPushButton::clicked, this, &TodoList::AddTodoItem);
  connect(edit, &QPushButton::clicked, this, &TodoList::EditTodoItem);
  // The clicked cell is not passed on; EditTodoItem works from the grid's current row, which the
  // click has already set.
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { EditTodoItem(); });
  connect(del, &QPushButton::clicked, this, &TodoList::DeleteTodoItem);
  connect(print, &QToolButton::clicked, this, &TodoList::PrintTodoList);
  connect(ok, &QPushButton::clicked, this, &TodoList::close);
  connect(help, &QPushButton::clicked, this, [] { shell::Help().DisplayTopic(kHelpContext); });
  auto* buttons = new QHBoxLayout;
  for (QWidget* b : std::initializer_list<QWidget*>{add, edit, del, print})
    buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(help);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(headings);
  layout->addWidget(gridPanel, 1);
  layout->addLayout(buttons);
  resize(shell::TwipsToPixelsX(7300, this), shell::TwipsToPixelsY(5200, this));

  replaced_ = shell::OnTablesReplaced([this] { OpenTodoTable(); });
  dbf::ui::WaitPointer wait;
  // The folder must be known before OpenTodoTable asks for the table inside it.
  data_->SetDatabaseName(paths::ProgramFolder());
  OpenTodoTable();
}

TodoList::~TodoList() = default;

// Null when no list is open; unlike ShowWindow, this creates nothing.
TodoList* TodoList::Existing() { return g_list; }

TodoList* TodoList::ShowWindow() {
  // Owned by the frame: never behind it, centred on it.
  TodoList& form = shell::SingleOwnedWindow(g_list, shell::TitleButtons::kAsMade);
  shell::ShowInFront(&form);
  return &form;
}

bool TodoList::OpenTodoTable() {
  dbf::ui::WaitPointer wait;
  data_->SetRecordSource({kTodoTable, dbf::RecordFilter::All(), {"Duedate", "Priority"}});
  // Cleared before the refresh, so that a failure now is not explained with the text of an earlier
  // one.
  lastError_ = {};
  open_ = data_->Refresh();
  if (!open_) {
    // Without a table the old rows would stand for records that can no longer be reached, so the
    // grid is emptied before the message appears.
    for (int r = 0; r < kTodoGridRows; ++r)
      for (int c = 0; c < 4; ++c) grid_->item(r, c)->setText(QString());
    // A missing file asks for the installation; a damaged one is named.
    shell::Prompt().Message(lastError_.first == dbf::ui::kErrorTableMissing ||
                                    lastError_.second.isEmpty()
                                ? kMissing
                                : lastError_.second);
    return false;
  }
  FillTodoGrid();
  return true;
}

// Counts the records in the set, which can be more than the grid has rows for.
size_t TodoList::ItemCount() const {
  auto* set = data_->Recordset();
  return set ? set->RecordCount() : 0;
}

void TodoList::FillTodoGrid() {
  grid_->setUpdatesEnabled(false);
  for (int r = 0; r < kTodoGridRows; ++r)
    for (int c = 0; c < 4; ++c) grid_->item(r, c)->setText(QString());
  int written = 0;
  if (auto* set = data_->Recordset()) {
    // Walking a clone leaves the current record of the shared set where it is.
    dbf::RecordSet copy = set->Clone();
    copy.MoveFirst();
    for (; !copy.Eof() && copy.HasCurrent(); copy.MoveNext()) {
      // Tested on reaching a further record, so a table that exactly fills the grid gives no
      // message; one record more does. Painting is switched on around the message because the grid
      // is visible behind it while the user reads.
      if (written == kTodoGridRows) {
        grid_->setUpdatesEnabled(true);
        shell::Prompt().Message(QStringLiteral("Too many Todo items defined\r\nMaximum is 2000"));
        grid_->setUpdatesEnabled(false);
        break;
      }
      auto cells = TodoGridCells(ReadTodoItem(copy));
      for (int c = 0; c < 4; ++c)
        grid_->item(written, c)->setText(dbf::ui::FromTableBytes(cells[static_cast<size_t>(c)]));
      ++written;
    }
  }
  grid_->setUpdatesEnabled(true);
  // Selects the last item written: with 3 items that is row 2. In an empty table the grid's last
  // row is chosen, which holds no record, so Edit and Delete answer that there is no item.
  grid_->setCurrentCell(written > 0 ? written - 1 : kTodoGridRows - 1, 3);
}

// Asked first by the commands that need the table. It shows the message itself, so a caller only
// has to return on true.
bool TodoList::TableMissing() {
  if (open_ && data_->Recordset()) return false;
  shell::Prompt().Message(kMissing);
  return true;
}

// Besides returning the item, this makes its record the current one. EditTodoItem takes the
// bookmark from it and DeleteTodoItem deletes it, so the call must come before either step. With 3
// records, rows 0 to 2 give an item; row 3, or -1 for no selection, gives none and moves nothing.
std::optional<TodoItem> TodoList::ItemAtRow(int row) {
  auto* set = data_->Recordset();
  if (!set || row < 0 || static_cast<size_t>(row) >= set->RecordCount()) return std::nullopt;
  set->SetAbsolutePosition(row);
  return ReadTodoItem(*set);
}

bool TodoList::WriteItem(const TodoItem& item, bool adding) {
  auto* set = data_->Recordset();
  EditedRecord target;
  // When adding, the target stays as constructed and names no record. Otherwise it is the set's
  // current record, read just before the write.
  if (!adding && set && set->HasCurrent()) target = {set->Bookmark(), ReadTodoItem(*set)};
  return WriteEditedItem(target, item);
}

// Stores the edited item over the record it was read from, after checking that the record still
// holds the values the dialog was given. If another program changed priority 1 to 2 meanwhile and
// no other record matches, the edit is added as a new record and the other program's version
// stays. After a failure target is updated, so the caller must pass the same one on the next try.
bool TodoList::WriteEditedItem(EditedRecord& target, const TodoItem& edited) {
  auto* set = data_->Recordset();
  if (!set) {
    shell::Prompt().Message(kMissing);
    return false;
  }
  // The record as the dialog read it: under its number, else wherever it
  // holds the same values; else it was deleted or rewritten, and the item
  // is stored as a new one.
  bool found = false;
  if (target.record >= 0) {
    try {
      set->SetBookmark(target.record);
      found = ReadTodoItem(*set) == target.read;
    } catch (const dbf::DbfError&) {
    }
    if (!found) {
      dbf::RecordSet copy = set->Clone();
      // Compares complete items and stops at the first match. Where two records are identical it
      // makes no difference which one is written.
      for (copy.MoveFirst(); !copy.Eof() && !found; copy.MoveNext())
        if ((found = copy.HasCurrent() && ReadTodoItem(copy) == target.read))
          set->SetBookmark(copy.Bookmark());
    }
  }
  try {
    dbf::ui::WaitPointer wait;
    if (found)
      set->Edit();
    else
      set->AddNew();
    WriteFields(*set, edited);
    set->Update();
  } catch (const dbf::DbfError& e) {
    // An edit or addition left open would still be pending when the record is read for the next
    // try, so it is cancelled first.
    if (set->GetEditMode() != dbf::EditMode::None) set->CancelUpdate();
    // The table was read again: the record as it stands now is what the
    // next Ok is stored over (none when it is gone).
    target.record = found ? set->Bookmark() : -1;
    if (target.record >= 0) target.read = ReadTodoItem(*set);
    ShowError(e);
    OpenTodoTable();
    return false;
  }
  // The item is stored by now, so the answer is true even if reading the table again fails. False
  // would keep the dialog open, and another Ok would write once more.
  OpenTodoTable();
  return true;
}

// A missing date or priority and empty texts are written as an empty Value, which ReadTodoItem
// turns back into the same defaults. WriteEditedItem needs this round trip when it compares a
// record with the item read earlier.
void TodoList::WriteFields(dbf::RecordSet& set, const TodoItem& item) {
  set.SetField("Duedate", item.dueDay ? dbf::Value(dbf::Day{*item.dueDay}) : dbf::Value());
  set.SetField("Priority", item.priority ? dbf::Value(*item.priority) : dbf::Value());
  set.SetField("Complete", item.complete);
  set.SetField("Desc", item.desc.empty() ? dbf::Value() : dbf::Value(item.desc));
  set.SetField("Notes", item.notes.empty() ? dbf::Value() : dbf::Value(item.notes));
}

void TodoList::AddTodoItem() {
  if (TableMissing()) return;
  TodoItemDialog dialog(this);
  shell::PlaceOnOwner(&dialog, this);
  TodoItem fresh;
  // A new item starts as due today with priority 1; the remaining fields keep their defaults.
  fresh.dueDay = format::DayNumber(format::Today());
  fresh.priority = 1;
  dialog.Load(fresh);
  // Written while the dialog is up: a failed write keeps it with the item.
  dialog.SetWriter([this](const TodoItem& item) { return WriteItem(item, true); });
  dialog.exec();
}

void TodoList::EditTodoItem() {
  if (TableMissing()) return;
  const int row = grid_->currentRow();
  auto item = ItemAtRow(row);
  if (!item) {
    shell::Prompt().Message(kNoItemToEdit);
    return;
  }
  TodoItemDialog dialog(this);
  shell::PlaceOnOwner(&dialog, this);
  dialog.Load(*item);
  // The grid may be filled again meanwhile (another program's changes come
  // with every read): the record is kept, not the row.
  EditedRecord target{data_->Recordset()->Bookmark(), *item};
  // The target is captured by reference so that a failed write can update it for the next Ok. It
  // is a local that outlives the dialog, because exec returns only when the dialog is finished.
  dialog.SetWriter([this, &target](const TodoItem& edited) { return WriteEditedItem(target, edited); });
  dialog.exec();
}

void TodoList::DeleteTodoItem() {
  if (TableMissing()) return;
  auto item = ItemAtRow(grid_->currentRow());
  if (!item) {
    shell::Prompt().Message(QStringLiteral("Cannot Delete an Un-Used Item"));
    return;
  }
  auto answer = shell::Prompt().Message(
      QStringLiteral("Are you Sure you want to Delete Item\r\n[") +
          dbf::ui::FromTableBytes(item->desc) + QStringLiteral("]"),
      shell::MessageButtons::YesNo, shell::MessageIcon::Question);
  if (answer != shell::MessageAnswer::Yes) return;
  try {
    dbf::ui::WaitPointer wait;
    // Deletes the current record, which ItemAtRow above has set to the selected row.
    data_->Recordset()->Delete();
  } catch (const dbf::DbfError& e) {
    ShowError(e);
  }
  // Runs after a failed delete too, so the grid shows what the table really holds.
  OpenTodoTable();
}

// Returns the header followed by all items or the selected one. An empty result means that the
// user has already been told why, so the caller prints nothing and adds no message.
std::optional<std::string> TodoList::BuildPrintText(bool allItems) {
  const int row = grid_->currentRow();
  // The items are read again; the grid stays as it is (refilling it would
  // repeat its messages).
  {
    dbf::ui::WaitPointer wait;
    open_ = data_->Refresh();
  }
  if (!open_) {
    // With open_ false this always shows its message; the answer is not needed.
    TableMissing();
    return std::nullopt;
  }
  std::string text = TodoPrintHeader(format::FormatDate(format::Today(), "Medium Date"));
  auto* set = data_->Recordset();
  if (allItems) {
    // The clone keeps the walk over all items from moving the shared set's current record.
    dbf::RecordSet copy = set->Clone();
    for (copy.MoveFirst(); !copy.Eof() && copy.HasCurrent(); copy.MoveNext())
      text += FormatTodoItem(ReadTodoItem(copy));
  } else {
    auto item = ItemAtRow(row);
    if (!item) {
      shell::Prompt().Message(QStringLiteral("No Current Todo Item to Print"));
      return std::nullopt;
    }
    text += FormatTodoItem(*item);
  }
  grid_->setCurrentCell(row, 3);
  return text;
}

void TodoList::PrintTodoList() {
  if (TableMissing()) return;
  shell::SingleWindow(g_printDialog, [] { return new PrintTodoDialog; });
  shell::PlaceOnOwner(g_printDialog, this);
  g_printDialog->exec();
  // Cancel or the close box ends here, before the stored choice in printAll_ is touched.
  if (g_printDialog->result() != QDialog::Accepted) return;
  printAll_->setChecked(g_printDialog->AllItems());
  auto text = BuildPrintText(printAll_->isChecked());
  if (text) shell::ResultsForm::Show(dbf::ui::FromTableBytes(*text), this);
}

}  // namespace qbx::organizer
