/*
 * Shows one address record at a time beside an outline of all names, and lets the user add,
 * change, delete and print records. The boxes are bound to a data control, whose EditMode() (0
 * when idle, 2 for a new record) decides which buttons are enabled. A write goes from
 * UpdateRecord() to the data control, which comes back through its validate signal to
 * ConfirmRecordWrite() for the user's consent. After a write the records and the outline are read
 * again, and the record is found by its ID. If the table cannot be opened, available_ stays false
 * and the record handlers return at once.
 */
#include "organizer/ui/address_book.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

#include "shell/core/command_registry.h"
#include "shell/core/help_service.h"
#include "platform/dbf/record_set.h"
#include "platform/dbf/ui/data_control.h"
#include "platform/dbf/ui/data_messages.h"
#include "platform/dbf/ui/table_text.h"
#include "organizer/core/address_outline.h"
#include "organizer/core/organizer_tables.h"
#include "platform/paths/program_folder.h"
#include "shell/ui/line_breaks.h"
#include "shell/ui/prompter.h"
#include "shell/ui/results_form.h"
#include "shell/ui/dialog_owner.h"
#include "shell/ui/twips.h"
#include "shell/ui/window_placement.h"
#include "shell/ui/dialog_kit.h"

namespace qbx::organizer {

namespace {

// Becomes null by itself when the window is destroyed, which happens on closing, so the exit hook
// can test it at any time.
QPointer<AddressBook> g_book;
constexpr const char* kExitHook = "address book";

// This array and the two below share one order, which the captions in the constructor follow too:
// one index gives "tPost", "Workzip", "Homezip" and "Zip Code:". A change of order has to be made
// in all of them.
const char* const kArrayNames[] = {"tAddress", "tCity", "tRegion", "tCountry",
                                   "tPost",    "tPhone", "tFax"};
const char* const kWorkFields[] = {"WorkAddr", "WorkCity", "WorkRegion", "WorkContr",
                                   "Workzip",  "WorkPhone", "Workfax"};
const char* const kHomeFields[] = {"HomeAddr", "HomeCity", "HomeRegion", "HomeCountr",
                                   "Homezip",  "HomePhone", "Homefax"};

// A null field and one that holds no text both come back as an empty string. A caller that must
// tell null from empty has to look at the field itself, as OnRecordShown() does.
std::string TextOf(const dbf::RecordSet& set, const char* field) {
  auto v = set.Field(field);
  auto* s = std::get_if<std::string>(&v);
  return s ? *s : std::string();
}

// QPlainTextEdit::toPlainText() separates lines with LF alone, while the card is built from text
// with CR LF.
std::string CrLf(const QString& text) { return shell::WithCrLfLineBreaks(text).toStdString(); }

}  // namespace

// Builds the widgets first, then connects the data control, and opens the table only when every
// widget it fills exists. A table that fails to open still leaves a usable window, with its record
// buttons disabled.
AddressBook::AddressBook(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Phone"));
  setWindowTitle(QStringLiteral("Address Book"));
  // A dialog-type window, so that the window system keeps it above its owner.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  // Closing destroys the window, whereas Ok only hides it: a hidden window keeps its record and
  // any unsaved typing.
  setAttribute(Qt::WA_DeleteOnClose);
  dbf::ui::WaitPointer wait;

  // The fields: names and the work/home arrays on Picture1, the notes over it.
  fieldsPanel_ = new QWidget(this);
  fieldsPanel_->setObjectName(QStringLiteral("Picture1"));
  auto* grid = new QGridLayout(fieldsPanel_);
  auto label = [&](const char* text, int row) {
    grid->addWidget(new QLabel(QString::fromLatin1(text), fieldsPanel_), row, 0);
  };
  last_ = new QLineEdit(fieldsPanel_);
  last_->setObjectName(QStringLiteral("tLName"));
  first_ = new QLineEdit(fieldsPanel_);
  first_->setObjectName(QStringLiteral("tFName"));
  label("Last Name:", 0);
  grid->addWidget(last_, 0, 1);
  label("First :", 1);
  grid->addWidget(first_, 1, 1);
  const char* captions[] = {"Address:", "City:", "State:", "Country:", "Zip Code:", "Phone:", "Fax:"};
  for (int a = 0; a < kArrays; ++a) label(captions[a], 2 + a);
  // Index 0 is work and 1 is home. Both sets go into the same grid cells, one over the other, and
  // ShowTab() makes one of them visible at a time.
  for (int m = 0; m < 2; ++m) {
    address_[m] = new QPlainTextEdit(fieldsPanel_);
    address_[m]->setObjectName(QStringLiteral("tAddress_%1").arg(m));
    address_[m]->setFixedHeight(shell::TwipsToPixelsY(700, this));
    address_[m]->setTabChangesFocus(true);  // Tab moves on, as in the other fields
    grid->addWidget(address_[m], 2, 1);
    for (int a = kCity; a < kArrays; ++a) {
      auto* box = new QLineEdit(fieldsPanel_);
      box->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(kArrayNames[a])).arg(m));
      lines_[a][m] = box;
      grid->addWidget(box, 2 + a, 1);
    }
  }
  notes_ = new QPlainTextEdit(this);
  notes_->setObjectName(QStringLiteral("tNotes"));
  notes_->setFrameStyle(QFrame::NoFrame);
  auto* fieldArea = new QWidget(this);
  auto* stack = new QGridLayout(fieldArea);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->addWidget(fieldsPanel_, 0, 0);
  // The notes share the single cell with the fields panel, so they cover the same area when their
  // tab is chosen.
  stack->addWidget(notes_, 0, 0);

  // The tab strip.
  auto* strip = new QWidget(this);
  strip->setObjectName(QStringLiteral("Picture2"));
  auto* stripLayout = new QHBoxLayout(strip);
  stripLayout->setContentsMargins(0, 0, 0, 0);
  const char* tabCaptions[] = {"Work", "Home", "Notes"};
  for (int t = 0; t < 3; ++t) {
    tabs_[t] = new QLabel(QString::fromLatin1(tabCaptions[t]), strip);
    tabs_[t]->setObjectName(QStringLiteral("Label%1").arg(t + 1));
    tabs_[t]->setFrameStyle(QFrame::Panel | QFrame::Raised);
    tabs_[t]->setAlignment(Qt::AlignCenter);
    // A QLabel has no click signal, so eventFilter() catches the mouse press and switches the tab.
    tabs_[t]->installEventFilter(this);
    stripLayout->addWidget(tabs_[t]);
    auto* hidden = new QWidget(this);
    hidden->setObjectName(QStringLiteral("pTab%1").arg(t + 1));
    hidden->hide();
  }
  stripLayout->addStretch();

  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("Outline1"));
  tree_->setHeaderHidden(true);
  // The double click is connected to ToggleSelected() below. If the tree expanded by itself as
  // well, a heading would be toggled twice and end as it began.
  tree_->setExpandsOnDoubleClick(false);
  tree_->installEventFilter(this);
  tree_->setFixedWidth(shell::TwipsToPixelsX(2600, this));
  outline_ = OutlineAdaptor(tree_);
  connect(tree_, &QTreeWidget::itemClicked, this, [this] { OnOutlineClicked(); });
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this] { ToggleSelected(); });
  // Opening or closing a heading with its arrow does not select it in Qt, so these two handlers
  // do, and later steps that use ListIndex() work on that heading.
  connect(tree_, &QTreeWidget::itemCollapsed, this,
          [this](QTreeWidgetItem* item) { outline_.SetListIndex(outline_.IndexOf(item)); });
  connect(tree_, &QTreeWidget::itemExpanded, this,
          [this](QTreeWidgetItem* item) { outline_.SetListIndex(outline_.IndexOf(item)); });

  data_ = new dbf::ui::DataControl(this);
  data_->setObjectName(QStringLiteral("Data1"));
  data_->SetCaption(QStringLiteral("Data1"));
  connect(data_, &dbf::ui::DataControl::reposition, this, &AddressBook::OnRecordShown);
  // The validate and error handlers answer by changing arguments passed by reference, so these
  // connections have to stay direct; a queued one could not carry the answer back.
  connect(data_, &dbf::ui::DataControl::validate, this, &AddressBook::ConfirmRecordWrite);
  // Errors are taken over only while OpenPhoneTable() runs its Refresh(). The number and text are
  // kept so that it can choose its own message; at other times the response is left as it came.
  connect(data_, &dbf::ui::DataControl::error, this,
          [this](int number, const QString& text, int& response) {
            if (!opening_) return;
            response = dbf::ui::kContinue;
            openError_ = {number, text};
          });

  new_ = shell::NamedButton(this, QStringLiteral("&New"), QStringLiteral("cNew"));
  update_ = shell::NamedButton(this, QStringLiteral("&Update"), QStringLiteral("cUpdate"));
  delete_ = shell::NamedButton(this, QStringLiteral("&Delete"), QStringLiteral("cDelete"));
  print_ = shell::NamedButton(this, QStringLiteral("&Print"), QStringLiteral("Bprint"));
  auto* ok = shell::NamedButton(this, QStringLiteral("&Ok"), QStringLiteral("Bok"));
  auto* help = shell::NamedButton(this, QStringLiteral("&Help"), QStringLiteral("SSCommand1"));
  connect(new_, &QPushButton::clicked, this, &AddressBook::NewRecord);
  connect(update_, &QPushButton::clicked, this, &AddressBook::UpdateRecord);
  connect(delete_, &QPushButton::clicked, this, &AddressBook::DeleteRecord);
  connect(print_, &QPushButton::clicked, this, &AddressBook::PrintCard);
  connect(ok, &QPushButton::clicked, this, &AddressBook::hide);
  connect(help, &QPushButton::clicked, this, [] { shell::Help().DisplayTopic(kHelpContext); });

  auto* right = new QVBoxLayout;
  right->addWidget(strip);
  right->addWidget(fieldArea, 1);
  right->addWidget(data_);
  auto* top = new QHBoxLayout;
  top->addWidget(tree_);
  top->addLayout(right, 1);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {new_, update_, delete_, print_, ok, help}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(buttons);

  data_->SetDatabaseName(paths::ProgramFolder());
  update_->setEnabled(false);
  if (!OpenPhoneTable()) MarkTableUnavailable();

  // One size on every tab: the Work tab's, which shows the most.
  setFixedSize(sizeHint());

  // Runs when a restore has replaced the tables on disk. A window that had no table tries to open
  // it again; one that had a table drops its pending edit and reads everything anew.
  replaced_ = shell::OnTablesReplaced([this] {
    if (!available_) {
      if (OpenPhoneTable()) SetBrowsingButtons();
      return;
    }
    // The typed change belonged to the table the restore replaced: it is
    // dropped, not written into the restored one, and the user is told.
    if (data_->EditMode() != 0) {
      // The name for the message is taken before UpdateControls() drops the change, because both
      // the edit mode and the caption belong to the edit being dropped.
      const QString whose = data_->EditMode() == 2
                                ? QStringLiteral("the new record")
                                : QStringLiteral("\"%1\"").arg(data_->Caption());
      data_->UpdateControls();
      shell::Prompt().Message(
          QStringLiteral("The address book was restored from its backup copy. The unsaved "
                         "change of %1 was discarded.")
              .arg(whose));
    }
    data_->Refresh();
    FillAddressOutline();
    CollapseAddressOutline();
    SetBrowsingButtons();
  });
  // True means that this window has nothing left to hold up the exit: either it is gone, or
  // CloseStep() succeeded.
  shell::SetExitHook(kExitHook, [] { return !g_book || g_book->CloseStep(); });
}

AddressBook::~AddressBook() {
  // The hook is kept under one fixed name. If g_book already points to another window, the hook
  // belongs to that one and must survive this destructor.
  if (g_book == this || !g_book) shell::SetExitHook(kExitHook, {});
}

AddressBook* AddressBook::Existing() { return g_book; }

AddressBook* AddressBook::ShowWindow() {
  // Owned by the frame: never behind it, centred on it.
  AddressBook& form = shell::SingleOwnedWindow(g_book, shell::TitleButtons::kAsMade);
  shell::ShowInFront(&form);
  return &form;
}

// Opens the table, binds the boxes and shows the first state of the window. It is called by the
// constructor and again after a restore if the first attempt failed. On failure it tells the user
// and returns false before anything is bound.
bool AddressBook::OpenPhoneTable() {
  dbf::ui::WaitPointer wait;
  data_->SetRecordSource({kPhoneTable, dbf::RecordFilter::All(), {"LastName", "FirstName"}});
  opening_ = true;
  const bool opened = data_->Refresh();
  opening_ = false;
  if (!opened) {
    // A missing file asks for the installation; a damaged one is named.
    shell::Prompt().Message(
        openError_.first == dbf::ui::kErrorTableMissing || openError_.second.isEmpty()
            ? QStringLiteral("File \"PHONE.DBF\" cannot be found, Please re-install QUILLBEX")
            : openError_.second);
    return false;
  }
  data_->Bind(last_, QStringLiteral("LastName"));
  data_->Bind(first_, QStringLiteral("FirstName"));
  data_->Bind(notes_, QStringLiteral("Notes"));
  for (int m = 0; m < 2; ++m) {
    const char* const* fields = m == 0 ? kWorkFields : kHomeFields;
    data_->Bind(address_[m], QString::fromLatin1(fields[kAddress]));
    for (int a = kCity; a < kArrays; ++a) data_->Bind(lines_[a][m], QString::fromLatin1(fields[a]));
  }
  // Every change by the user enters editing; connected after the data
  // control's own handlers, so its edit mode is already set.
  for (QLineEdit* box : {last_, first_}) {
    // Drops this window's own connection first, so that a repeated run would leave one call of
    // OnFieldEdited() for each change and not two.
    disconnect(box, &QLineEdit::textEdited, this, nullptr);
    connect(box, &QLineEdit::textEdited, this, &AddressBook::OnFieldEdited);
  }
  for (int m = 0; m < 2; ++m) {
    for (int a = kCity; a < kArrays; ++a) {
      disconnect(lines_[a][m], &QLineEdit::textEdited, this, nullptr);
      connect(lines_[a][m], &QLineEdit::textEdited, this, &AddressBook::OnFieldEdited);
    }
    disconnect(address_[m], &QPlainTextEdit::textChanged, this, nullptr);
    connect(address_[m], &QPlainTextEdit::textChanged, this, &AddressBook::OnFieldEdited);
  }
  disconnect(notes_, &QPlainTextEdit::textChanged, this, nullptr);
  connect(notes_, &QPlainTextEdit::textChanged, this, &AddressBook::OnFieldEdited);
  available_ = true;
  // The outline is filled before OnRecordShown(), which searches it for the entry of the current
  // record.
  FillAddressOutline();
  CollapseAddressOutline();
  ShowTab(0);
  OnRecordShown();
  SetBrowsingButtons();
  return true;
}

// Rebuilds the outline from the names in the table. They are read through a clone, so the walk
// does not move the record on show. If reading fails halfway, the error is shown and the names
// read so far still appear; without a recordset the outline ends up empty.
void AddressBook::FillAddressOutline() {
  std::vector<PersonName> names;
  if (auto* set = data_->Recordset()) {
    try {
      dbf::RecordSet copy = set->Clone();
      for (copy.MoveFirst(); !copy.Eof() && copy.HasCurrent(); copy.MoveNext())
        names.push_back({TextOf(copy, "LastName"), TextOf(copy, "FirstName")});
    } catch (const std::exception& e) {
      shell::Prompt().Message(QString::fromLatin1(e.what()));
    }
  }
  // Painting is held back while the items are replaced, so the tree is not redrawn for each one.
  tree_->setUpdatesEnabled(false);
  outline_.Clear();
  for (const auto& item : BuildAddressOutline(names))
    outline_.AddItem(dbf::ui::FromTableBytes(item.text), item.indent);
  tree_->setUpdatesEnabled(true);
}

void AddressBook::CollapseAddressOutline() {
  for (int i = 0; i < outline_.ListCount(); ++i)
    if (outline_.HasSubItems(i)) outline_.SetExpand(i, false);
}

// Brings the caption and the outline selection in line with the current record. The outline is
// matched by text, so of two people with the same name the first entry is selected.
void AddressBook::OnRecordShown() {
  auto* set = data_->Recordset();
  if (!set || !set->HasCurrent()) {
    // A new record has no current one behind it yet; its "New Record" caption must not be
    // overwritten.
    if (data_->EditMode() != 2) data_->SetCaption(QStringLiteral("No records found!"));
    return;
  }
  auto lastV = set->Field("LastName"), firstV = set->Field("FirstName");
  const QString entry = dbf::ui::FromTableBytes(OutlineEntryText({TextOf(*set, "LastName"),
                                                                 TextOf(*set, "FirstName")}));
  data_->SetCaption(dbf::IsNull(lastV) || dbf::IsNull(firstV) ? QString() : entry);
  for (int i = 0; i < outline_.ListCount(); ++i) {
    if (outline_.List(i) != entry) continue;
    // Selecting an item opens its heading: look first, then select.
    if (outline_.IsVisible(i)) {
      outline_.SetListIndex(i);
      return;
    }
    // The entry is hidden under a closed heading, so the heading is selected in its place. For
    // "Brown, Ann" the letter is "B", and the search runs backwards from the entry to the nearest
    // item with just that text.
    const QString letter = outline_.FullPath(i).left(1);
    for (int j = i; j >= 0; --j)
      if (outline_.List(j) == letter) {
        outline_.SetListIndex(j);
        return;
      }
    return;
  }
}

// Goes from a clicked name to its record. Only items at indent 2 are names; a click on a heading
// ends here.
void AddressBook::OnOutlineClicked() {
  const int index = outline_.ListIndex();
  if (index < 0 || outline_.Indent(index) != 2 || !available_) return;
  // The name is copied out before any write, because UpdateRecord() rebuilds the outline and the
  // index would then mean another item.
  std::string text = dbf::ui::ToTableBytes(outline_.List(index)).value_or(std::string());
  // SplitField() returns the part before the comma and leaves the rest in text. "Brown, Ann" gives
  // "Brown" and " Ann", and substr(1) skips the space.
  std::string last = SplitField(text, ',');
  std::string first = text.empty() ? std::string() : text.substr(1);
  // An empty part is searched for as null, the reverse of TextOf(), which turned null into empty
  // text when the outline was filled.
  auto value = [](const std::string& s) { return s.empty() ? dbf::Value() : dbf::Value(s); };
  // Typed changes are not dropped by a click: the user is asked, as on
  // every other way off the record; a change that stays unwritten keeps
  // the record shown.
  if (data_->EditMode() != 0) {
    UpdateRecord();
    // Still editing means that a name was missing or the write failed. The selection goes back to
    // the record on show, which the click had moved away from.
    if (data_->EditMode() != 0) {
      OnRecordShown();
      return;
    }
  }
  data_->FindFirst({{"LastName", value(last)}, {"FirstName", value(first)}});
}

void AddressBook::ToggleSelected() {
  const int index = outline_.ListIndex();
  if (index >= 0) outline_.SetExpand(index, !outline_.Expand(index));
}

// Tabs 0 and 1 are also the indexes of the work and home boxes. For tab 2 neither index matches,
// so all address boxes are hidden and the notes take their place.
void AddressBook::ShowTab(int tab) {
  for (int t = 0; t < 3; ++t) {
    QFont f = tabs_[t]->font();
    f.setBold(t == tab);
    tabs_[t]->setFont(f);
    tabs_[t]->setFrameStyle(QFrame::Panel | (t == tab ? QFrame::Sunken : QFrame::Raised));
  }
  fieldsPanel_->setVisible(tab != 2);
  notes_->setVisible(tab == 2);
  for (int m = 0; m < 2; ++m) {
    address_[m]->setVisible(tab == m);
    for (int a = kCity; a < kArrays; ++a) lines_[a][m]->setVisible(tab == m);
  }
}

// A press on a tab label is passed on after the switch. Enter in the tree is consumed, so the tree
// does not act on it a second time.
bool AddressBook::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress)
    for (int t = 0; t < 3; ++t)
      if (watched == tabs_[t]) ShowTab(t);
  if (watched == tree_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      ToggleSelected();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void AddressBook::OnFieldEdited() {
  // The textChanged signal of the multi-line boxes also fires when the program fills them, not
  // just when the user types. The edit mode tells the two apart.
  if (available_ && data_->EditMode() != 0) SetEditingButtons();
}

void AddressBook::SetBrowsingButtons() {
  data_->setEnabled(true);
  new_->setEnabled(true);
  delete_->setEnabled(true);
  update_->setEnabled(false);
  print_->setEnabled(true);
}

// The data control is disabled so that its buttons cannot leave a record with unsaved typing. The
// outline stays active, and OnOutlineClicked() deals with the pending edit itself. Print is not
// touched.
void AddressBook::SetEditingButtons() {
  data_->setEnabled(false);
  new_->setEnabled(false);
  delete_->setEnabled(false);
  update_->setEnabled(true);
}

// Ok and Help stay enabled, so the window can still be put away.
void AddressBook::MarkTableUnavailable() {
  available_ = false;
  outline_.Clear();
  for (QWidget* w : std::initializer_list<QWidget*>{data_, print_, new_, update_, delete_})
    w->setEnabled(false);
}

// Without a current record, or with an ID that is not a number, the last remembered id stands in,
// so there is still a record to go back to.
int AddressBook::CurrentId() const {
  auto* set = data_->Recordset();
  if (!set || !set->HasCurrent()) return rememberedId_;
  auto v = set->Field("ID");
  auto* d = std::get_if<double>(&v);
  return d ? static_cast<int>(*d) : rememberedId_;
}

bool AddressBook::FindId(int id) {
  return data_->FindFirst({{"ID", static_cast<double>(id)}});
}

// Starts a new record with an unused ID. Nothing is written yet: that happens in UpdateRecord().
void AddressBook::NewRecord() {
  if (!available_) return;
  // Kept before AddNew() leaves the record, so that a "No" in UpdateRecord() can return to it.
  rememberedId_ = CurrentId();
  auto* set = data_->Recordset();
  std::vector<long> ids;
  {
    const auto& table = set->GetTable();
    const size_t idField = table.FieldIndexOrThrow("ID");
    // Deleted records count too: an id is never given twice.
    for (size_t r = 0; r < table.RecordCount(); ++r) {
      auto v = table.Get(r, idField);
      if (auto* d = std::get_if<double>(&v)) ids.push_back(static_cast<long>(*d));
    }
  }
  const int id = NextPhoneId(ids);
  // Zero is the answer of NextPhoneId() when it has no id to give, so it cannot serve as an ID.
  if (id == 0) {
    shell::Prompt().Message(QStringLiteral("The address book is full"));
    return;
  }
  if (!data_->AddNew()) return;
  try {
    // No box is bound to the ID, so it has to be set here.
    set->SetField("ID", static_cast<double>(id));
  } catch (const std::exception& e) {
    shell::Prompt().Message(QString::fromLatin1(e.what()));
    return;
  }
  data_->SetCaption(QStringLiteral("New Record"));
  SetEditingButtons();
  last_->setFocus();
}

// Writes the pending edit and settles the window afterwards. There are three outcomes: written
// (reload and find the record again), declined by the user (typed text dropped) and failed
// (editing goes on). OnOutlineClicked() relies on the edit mode staying nonzero when the edit was
// not settled.
void AddressBook::UpdateRecord() {
  if (!available_) return;
  if (last_->text().isEmpty() || first_->text().isEmpty()) {
    shell::Prompt().Message(QStringLiteral("First and last name must have a value"));
    return;
  }
  bool written = false;
  // ConfirmRecordWrite() sets this during the write below. It has to be cleared first, or an
  // earlier "No" would make a failed write look declined and the typed text would be dropped.
  declined_ = false;
  // Read before the write, which can end the edit mode.
  const bool pending = data_->EditMode() != 0;
  if (data_->EditMode() == 2) {
    auto* set = data_->Recordset();
    const auto idValue = set->Field("ID");
    const int newId = std::holds_alternative<double>(idValue)
                          ? static_cast<int>(std::get<double>(idValue))
                          : 0;
    if (data_->UpdateRecord()) {
      rememberedId_ = newId;
      // FindId() runs only after a "No". A failed write must not move off the record, since the
      // typed text is still needed.
      written = true;
    } else if (declined_ && !FindId(rememberedId_)) {
      // "No" drops the new record and shows the record shown before New.
      // With none to go back to (an empty book) the boxes still hold what
      // was typed: they are emptied, so nothing looks kept that is not.
      data_->UpdateControls();
      OnRecordShown();
    }
  } else {
    // Taken before the write, because the Refresh() further down starts the recordset anew and the
    // record must be found again.
    const int id = CurrentId();
    if (data_->UpdateRecord()) {
      rememberedId_ = id;
      written = true;
    } else if (declined_) {
      data_->UpdateControls();  // "No": drops the typed changes
    }
  }
  // A write that failed, or a value refused, has been shown: the window
  // stays in editing with everything typed (a record another program
  // deleted meanwhile is now a new one).
  if (pending && !written && !declined_) {
    if (data_->EditMode() == 2) data_->SetCaption(QStringLiteral("New Record"));
    SetEditingButtons();
    return;
  }
  if (written) {
    // A changed name can alter both the sort order and the outline, so both are built again. The
    // record is then found by ID, as its name may have changed or may occur twice.
    data_->Refresh();
    FillAddressOutline();
    CollapseAddressOutline();
    FindId(rememberedId_);
    OnRecordShown();
  }
  SetBrowsingButtons();
  tree_->setFocus();
}

void AddressBook::DeleteRecord() {
  if (!available_) return;
  auto* set = data_->Recordset();
  if (!set || !set->HasCurrent()) return;
  // The entry text is built while the record still exists; after the deletion its names could not
  // be read from here.
  const QString entry = dbf::ui::FromTableBytes(
      OutlineEntryText({TextOf(*set, "LastName"), TextOf(*set, "FirstName")}));
  const int index = outline_.ListIndex();
  // Takes the name out of the outline without rebuilding it. When a heading is selected, as
  // OnRecordShown() does for a hidden entry, the heading is opened and the entry is searched from
  // there downwards.
  if (index >= 0 && outline_.Indent(index) == 2) {
    outline_.RemoveItem(index);
  } else if (index >= 0) {
    outline_.SetExpand(index, true);
    for (int i = index; i < outline_.ListCount(); ++i)
      if (outline_.List(i) == entry) {
        outline_.RemoveItem(i);
        break;
      }
  }
  if (data_->Delete()) {
    // Moves off the deleted record to the next one. If the last of three was deleted, MoveNext()
    // reaches the end and MovePrevious() steps back to the second.
    data_->MoveNext();
    if (set->Eof()) data_->MovePrevious();
  }
  SetBrowsingButtons();
  tree_->setFocus();
}

// Built from the boxes and not from the table, so the card also shows typing that has not been
// saved. Boxes on hidden tabs are read as well.
QString AddressBook::CardText() const {
  auto side = [&](int m) {
    return AddressSide{CrLf(address_[m]->toPlainText()), lines_[kCity][m]->text().toStdString(),
                       lines_[kRegion][m]->text().toStdString(), lines_[kPost][m]->text().toStdString(),
                       lines_[kPhone][m]->text().toStdString(), lines_[kFax][m]->text().toStdString()};
  };
  return QString::fromStdString(BuildAddressCard(
      {last_->text().toStdString(), first_->text().toStdString()}, side(0), side(1),
      CrLf(notes_->toPlainText())));
}

void AddressBook::PrintCard() {
  if (!available_) return;
  shell::ResultsForm::Show(CardText(), this);
}

// Shared by closeEvent() and the exit hook. Closing the data control leads to the question under
// kActionClose; false means that the window must stay open. With no table there is nothing to
// write, so the answer is true.
bool AddressBook::CloseStep() { return !available_ || data_->Close(); }

// Handler of the data control's validate signal; it answers through its two arguments. When save
// comes in false there is nothing to write and no question is asked.
void AddressBook::ConfirmRecordWrite(int& action, bool& save) {
  using shell::MessageAnswer;
  switch (action) {
    case dbf::ui::kActionUpdate:
      // Any answer but Yes counts as "No": the action is cancelled, and declined_ lets
      // UpdateRecord() tell this from a write that failed.
      if (save && shell::Prompt().Message(QStringLiteral("Commit Changes?"),
                                          shell::MessageButtons::YesNo,
                                          shell::MessageIcon::Exclamation) != MessageAnswer::Yes) {
        action = dbf::ui::kActionCancel;
        save = false;
        declined_ = true;
      }
      break;
    case dbf::ui::kActionFind:
      // A find does not write. The methods here settle a pending edit, with its question, before
      // they search, so asking again would repeat it.
      save = false;
      break;
    case dbf::ui::kActionClose:
      // Here "No" clears only save and leaves the action alone, so the window still closes,
      // without the change.
      if (save && shell::Prompt().Message(QStringLiteral("Commit Changes before Closing?"),
                                          shell::MessageButtons::YesNo,
                                          shell::MessageIcon::Exclamation) != MessageAnswer::Yes)
        save = false;
      break;
    default:
      break;
  }
}

void AddressBook::closeEvent(QCloseEvent* event) {
  // A change that could not be written keeps the window open with it.
  if (!CloseStep()) {
    event->ignore();
    return;
  }
  // The close step is done, so the exit must not run it again. Qt deletes the window later, from
  // the event loop, and until then g_book still points to it.
  shell::SetExitHook(kExitHook, {});
  event->accept();
}

}  // namespace qbx::organizer
