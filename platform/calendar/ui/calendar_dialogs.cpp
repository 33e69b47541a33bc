/*
 * Shows an event, task, contact or resource in a dialog and turns what was typed back into a
 * record. Each dialog keeps its record as a member and fills its fields from it. OK runs that
 * dialog's Check, which edits a copy, so that what is not on screen is carried along, and writes
 * the copy back only when all of it is valid; the store callback, if set, runs after that and can
 * still keep the dialog open. StoredNow and AskStoreAsNew deal with records that another planner
 * may have changed or deleted meanwhile.
 */
#include "platform/calendar/ui/calendar_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>

#include "platform/calendar/core/date_entry.h"
#include "platform/calendar/ui/calendar_link.h"
#include "platform/widgets/dialog_kit.h"

namespace qbx::calendar {

namespace {
// Read afresh at each call, so a dialog left open past midnight works with the new day.
Date Today() { return FromQDate(QDate::currentDate()); }
}  // namespace

CalendarDialog::CalendarDialog(CalendarLink& link, const QString& title, QWidget* parent)
    : QDialog(parent), link_(link) {
  setWindowTitle(title);
}

// Call this after the fields are in the grid: the button box spans as many columns as the grid has
// at this moment.
void CalendarDialog::AddButtons(QGridLayout* grid, int row) {
  QDialogButtonBox* box =
      widgets::NamedOkCancelBox(this, QStringLiteral("BtnOK"), QStringLiteral("BtnCancel"));
  grid->addWidget(box, row, 0, 1, grid->columnCount());
  connect(box, &QDialogButtonBox::accepted, this, [this] {
    // Check has to come first, since it is what moves the typed values into the record. If either
    // step answers false, the dialog stays open with everything that was typed; with no callback
    // set, a good Check is enough to close it.
    if (Check() && (!store_ || store_())) accept();
  });
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Takes up two grid cells, the label in column and the field in the one after it, so a second pair
// on the same row starts at column 2. The object name is what findChild or a style sheet can reach
// the field by.
QLineEdit* CalendarDialog::AddLine(QGridLayout* grid, int row, const QString& label,
                                   const QString& name, const QString& text, int column) {
  auto* edit = new QLineEdit(text, this);
  edit->setObjectName(name);
  auto* caption = new QLabel(label, this);
  caption->setBuddy(edit);
  grid->addWidget(caption, row, column);
  grid->addWidget(edit, row, column + 1);
  return edit;
}

QComboBox* CalendarDialog::AddCategory(QGridLayout* grid, int row, int category) {
  auto* combo = new QComboBox(this);
  combo->setObjectName(QStringLiteral("ComboCategory"));
  // The position in the list serves as the category number: the Check methods store currentIndex()
  // as it is. The order of Categories() therefore has to match the stored numbers.
  for (const Category& c : Categories()) {
    QPixmap swatch(12, 12);
    // QColor ignores the alpha bits of a QRgb, so a colour whose top byte is zero is still drawn
    // solid.
    swatch.fill(QColor(static_cast<QRgb>(c.rgb)));
    combo->addItem(QIcon(swatch), QString::fromLatin1(c.description));
  }
  // An index outside the list would leave the combo with nothing selected, and currentIndex()
  // would then give -1 to Check.
  combo->setCurrentIndex(std::clamp(category, 0, kCategoryCount - 1));
  grid->addWidget(new QLabel(QStringLiteral("Category:"), this), row, 0);
  grid->addWidget(combo, row, 1);
  return combo;
}

// On success out holds the date, or nothing when the field is blank and allowEmpty is set. On
// failure the user is told, the field gets the focus and out keeps its old value, so the caller
// only has to return false.
bool CalendarDialog::ReadDate(QLineEdit* field, const QString& what, bool allowEmpty,
                              std::optional<Date>& out) {
  const QString text = field->text().trimmed();
  if (text.isEmpty() && allowEmpty) {
    out.reset();
    return true;
  }
  auto date = ParseEnteredDate(FromQString(text), Today());
  if (!date) {
    // Both texts go into one arg call, which fills the places in a single pass; with two calls, a
    // %2 typed by the user would itself be replaced.
    link_.Tell(QStringLiteral("\"%1\" is not a valid %2. Type it as month/day/year, "
                              "for example 3/25/2026.")
                   .arg(text, what));
    field->setFocus();
    return false;
  }
  out = date;
  return true;
}

namespace {
// The record of asRead's number among records read again; a record without
// a number when none has it.
template <typename Record>
std::optional<Record> Numbered(const std::optional<std::vector<Record>>& records, const Record& asRead) {
  // A failed read must stay apart from a deleted record: nullopt means that nothing is known,
  // while an empty record means the list was read and the number is not in it.
  if (!records) return std::nullopt;
  for (const Record& r : *records)
    if (r.id == asRead.id) return r;
  return Record{};
}
}  // namespace

std::optional<Event> StoredNow(CalendarLink& link, const Event& asRead) {
  // Another planner may have moved it to any day.
  return Numbered(link.TryRead<std::vector<Event>>([&](CalendarStore& store) {
    // Asks for the events of the one resource the record was read under, over a range wide enough
    // to take in any day it may have been moved to.
    return store.Events(asRead.resourceId, DateTime{Date{1900, 1, 1}, 0, 0, 0},
                        DateTime{Date{9999, 12, 31}, 23, 59, 59});
  }), asRead);
}

// Tasks are asked for by resource alone, so there is no range of days to widen as there is for
// events.
std::optional<Task> StoredNow(CalendarLink& link, const Task& asRead) {
  return Numbered(link.TryRead<std::vector<Task>>(
                      [&](CalendarStore& store) { return store.Tasks(asRead.resourceId); }),
                  asRead);
}

std::optional<Contact> StoredNow(CalendarLink& link, const Contact& asRead) {
  return Numbered(link.TryRead<std::vector<Contact>>(
                      [&](CalendarStore& store) { return store.Contacts(asRead.resourceId); }),
                  asRead);
}

// The label opens the sentence, so it should be one that can stand at the start, such as: The
// contact "Hartwell Grinding". Nothing is stored here; the caller acts on the answer.
bool AskStoreAsNew(CalendarLink& link, const std::string& label) {
  return link.Ask(ToQString(label) +
                  QStringLiteral(" was deleted by another planner. Store what is shown here as a "
                                 "new one?"));
}

// ---- event ----

EventDialog::EventDialog(CalendarLink& link, const Event& event, QWidget* parent)
    : CalendarDialog(link, QStringLiteral("Event"), parent), event_(event) {
  setObjectName(QStringLiteral("EventDialog"));
  auto* grid = new QGridLayout(this);
  description_ = AddLine(grid, 0, QStringLiteral("Description:"), QStringLiteral("EditDescription"),
                         QString());
  // Adding the field a second time moves it out of the single cell AddLine gave it and stretches
  // it over three columns, level with the rows that hold a date and a time.
  grid->addWidget(description_, 0, 1, 1, 3);
  startDate_ = AddLine(grid, 1, QStringLiteral("Start date:"), QStringLiteral("EditStartDate"),
                       QString());
  startTime_ = AddLine(grid, 1, QStringLiteral("Time:"), QStringLiteral("EditStartTime"),
                       QString(), 2);
  endDate_ = AddLine(grid, 2, QStringLiteral("End date:"), QStringLiteral("EditEndDate"), QString());
  endTime_ = AddLine(grid, 2, QStringLiteral("Time:"), QStringLiteral("EditEndTime"), QString(), 2);
  allDay_ = new QCheckBox(QStringLiteral("All day event"), this);
  allDay_->setObjectName(QStringLiteral("CheckAllDay"));
  grid->addWidget(allDay_, 3, 1);
  connect(allDay_, &QCheckBox::toggled, this, &EventDialog::ShowTimes);
  // An all-day event made a timed one becomes an hour on its first day, shown
  // at once, not an event of no time at midnight.
  connect(allDay_, &QCheckBox::toggled, this, [this](bool allDay) {
    // Acts only when the box is cleared and both times read the same midnight, so times that were
    // really entered are kept. An all-day event on 12/14 and 12/15 shows midnight twice and
    // becomes 7:00 to 8:00 on 12/14.
    const auto start = ParseEnteredTime(FromQString(startTime_->text()));
    if (allDay || startTime_->text() != endTime_->text() || !start || start->hour != 0 ||
        start->minute != 0) {
      return;
    }
    startTime_->setText(ToQString(FormatEnteredTime(7, 0)));
    endTime_->setText(ToQString(FormatEnteredTime(8, 0)));
    endDate_->setText(startDate_->text());
  });
  category_ = AddCategory(grid, 4, event.category);
  alarm_ = new QCheckBox(QStringLiteral("Alarm, minutes before:"), this);
  alarm_->setObjectName(QStringLiteral("CheckAlarm"));
  advance_ = new QSpinBox(this);
  advance_->setObjectName(QStringLiteral("SpinAdvance"));
  // Seven days is also how far ahead AlarmWatcher reads events. Raise both together, or an event
  // further off is not yet read when its reminder is due.
  advance_->setRange(0, 7 * 1440);
  grid->addWidget(alarm_, 5, 1);
  grid->addWidget(advance_, 5, 2);
  grid->addWidget(new QLabel(QStringLiteral("Notes:"), this), 6, 0);
  notes_ = new QPlainTextEdit(this);
  notes_->setTabChangesFocus(true);  // Tab moves on, as in the other fields
  notes_->setObjectName(QStringLiteral("MemoNotes"));
  grid->addWidget(notes_, 6, 1, 1, 3);
  AddButtons(grid, 7);
  // Has to come last, as it writes to every field made above.
  Load(event);
}

// The fields are only disabled, their text stays, so clearing the box again brings back the times
// entered before.
void EventDialog::ShowTimes(bool allDay) {
  startTime_->setEnabled(!allDay);
  endTime_->setEnabled(!allDay);
}

// Also makes the given event the base that Check copies, so loading another record replaces both
// the fields and everything carried along unseen.
void EventDialog::Load(const Event& event) {
  event_ = event;
  description_->setText(ToQString(event.description));
  startDate_->setText(ToQString(FormatEnteredDate(event.start.date)));
  startTime_->setText(ToQString(FormatEnteredTime(event.start.hour, event.start.minute)));
  // An all-day event is stored up to midnight after its last day; the
  // dialog shows that last day.
  Date lastDay = event.end.date;
  // Stored from 12/14 to 12/16 at 0:00, the event shows 12/15 as its end; Check adds the day
  // again. The last condition keeps an event that ends on its start date from showing an end
  // before its start.
  if (event.allDay && event.end.hour == 0 && event.end.minute == 0 &&
      event.end.date > event.start.date) {
    lastDay = AddDays(lastDay, -1);
  }
  endDate_->setText(ToQString(FormatEnteredDate(lastDay)));
  endTime_->setText(ToQString(FormatEnteredTime(event.end.hour, event.end.minute)));
  {
    // Loading a timed event over an all-day one clears the box, and the slot connected in the
    // constructor would then turn a stored midnight to midnight into 7:00 to 8:00. With signals
    // blocked ShowTimes is not called either, hence the direct call below.
    const QSignalBlocker quiet(allDay_);  // the times are shown as stored
    allDay_->setChecked(event.allDay);
  }
  ShowTimes(event.allDay);
  category_->setCurrentIndex(std::clamp(event.category, 0, kCategoryCount - 1));
  alarm_->setChecked(event.alarmSet);
  advance_->setValue(std::max(0, event.alarmAdvanceMinutes));
  notes_->setPlainText(ToQString(event.notes));
}

bool EventDialog::Check() {
  std::optional<Date> start, end;
  if (!ReadDate(startDate_, QStringLiteral("start date"), false, start) ||
      !ReadDate(endDate_, QStringLiteral("end date"), false, end)) {
    return false;
  }
  // Works on a copy, so an error found further down leaves event_ as it was.
  Event e = event_;
  e.start = DateTime{*start, 0, 0, 0};
  e.end = DateTime{*end, 0, 0, 0};
  e.allDay = allDay_->isChecked();
  if (!e.allDay) {
    // Reads the start before the end and stops at the first time that cannot be parsed, with the
    // focus on that field. An all-day event skips this, so whatever stands in its disabled time
    // fields is ignored.
    for (auto [field, target] : {std::pair{startTime_, &e.start}, {endTime_, &e.end}}) {
      auto t = ParseEnteredTime(FromQString(field->text()));
      if (!t) {
        link_.Tell(QStringLiteral("\"%1\" is not a valid time. Type it as 7:30 AM or 19:30.")
                       .arg(field->text().trimmed()));
        field->setFocus();
        return false;
      }
      target->hour = t->hour;
      target->minute = t->minute;
    }
  } else {
    // The end date typed is the last day itself, so 12/15 is stored as 12/16 at 0:00, the reverse
    // of what Load does.
    e.end = DateTime{AddDays(*end, 1), 0, 0, 0};
  }
  e.description = FromQString(description_->text());
  e.category = category_->currentIndex();
  e.notes = FromQString(notes_->toPlainText());
  e.alarmSet = alarm_->isChecked();
  e.alarmAdvanceMinutes = advance_->value();
  // Looks at the whole record once all fields are in, which is the first point where start and end
  // can be compared.
  if (auto error = Validate(e)) {
    link_.Tell(ToQString(error->message));
    return false;
  }
  event_ = e;
  return true;
}

// ---- task ----

TaskDialog::TaskDialog(CalendarLink& link, const Task& task, QWidget* parent)
    : CalendarDialog(link, QStringLiteral("Task"), parent), task_(task) {
  setObjectName(QStringLiteral("TaskDialog"));
  auto* grid = new QGridLayout(this);
  description_ = AddLine(grid, 0, QStringLiteral("Description:"), QStringLiteral("EditDescription"),
                         QString());
  due_ = AddLine(grid, 1, QStringLiteral("Due date:"), QStringLiteral("EditDueDate"), QString());
  priority_ = new QComboBox(this);
  priority_->setObjectName(QStringLiteral("ComboPriority"));
  // The position is the stored priority, 0 for low to 2 for high, so a new entry can only go at
  // the end, and the clamp in Load has to grow with it.
  priority_->addItems({QStringLiteral("Low"), QStringLiteral("Normal"), QStringLiteral("High")});
  grid->addWidget(new QLabel(QStringLiteral("Priority:"), this), 2, 0);
  grid->addWidget(priority_, 2, 1);
  category_ = AddCategory(grid, 3, task.category);
  complete_ = new QCheckBox(QStringLiteral("Complete"), this);
  complete_->setObjectName(QStringLiteral("CheckComplete"));
  grid->addWidget(complete_, 4, 1);
  grid->addWidget(new QLabel(QStringLiteral("Details:"), this), 5, 0);
  details_ = new QPlainTextEdit(this);
  details_->setTabChangesFocus(true);  // Tab moves on, as in the other fields
  details_->setObjectName(QStringLiteral("MemoDetails"));
  grid->addWidget(details_, 5, 1);
  AddButtons(grid, 6);
  Load(task);
}

void TaskDialog::Load(const Task& task) {
  task_ = task;
  description_->setText(ToQString(task.description));
  // A task without a due date shows a blank field, which Check reads back as no date.
  due_->setText(task.dueDate ? ToQString(FormatEnteredDate(*task.dueDate)) : QString());
  priority_->setCurrentIndex(std::clamp(task.priority, 0, 2));
  category_->setCurrentIndex(std::clamp(task.category, 0, kCategoryCount - 1));
  complete_->setChecked(task.complete);
  details_->setPlainText(ToQString(task.details));
}

bool TaskDialog::Check() {
  Task t = task_;
  // The date goes straight into the copy; a blank field clears a due date that was set before.
  if (!ReadDate(due_, QStringLiteral("due date"), true, t.dueDate)) return false;
  t.description = FromQString(description_->text());
  t.details = FromQString(details_->toPlainText());
  t.priority = priority_->currentIndex();
  t.category = category_->currentIndex();
  // The completion day moves only when the mark itself changes. A task completed on 12/10 and
  // edited on 12/13 keeps 12/10; ticking it now sets today, and clearing the mark removes the day.
  if (complete_->isChecked() != t.complete) {
    t.complete = complete_->isChecked();
    t.completedOn = t.complete ? std::optional<Date>(Today()) : std::nullopt;
  }
  if (auto error = Validate(t)) {
    link_.Tell(ToQString(error->message));
    return false;
  }
  task_ = t;
  return true;
}

// ---- contact ----

ContactDialog::ContactDialog(CalendarLink& link, const Contact& contact, QWidget* parent)
    : CalendarDialog(link, QStringLiteral("Contact"), parent), contact_(contact) {
  setObjectName(QStringLiteral("ContactDialog"));
  auto* grid = new QGridLayout(this);
  // Ties a label and an object name to the Contact member the field edits. Load and Check both
  // walk the list built from these rows, so one more row is enough to have a text shown and read
  // back.
  struct Field {
    const char* label;
    const char* name;
    std::string Contact::*member;
  };
  static const Field left[] = {
      {"First name:", "EditFirstName", &Contact::firstName},
      {"Last name:", "EditLastName", &Contact::lastName},
      {"Title:", "EditTitle", &Contact::title},
      {"Company:", "EditCompany", &Contact::company},
      {"Work address:", "EditWorkAddress", &Contact::workAddress},
      {"City:", "EditWorkCity", &Contact::workCity},
      {"State:", "EditWorkState", &Contact::workState},
      {"Zip:", "EditWorkZip", &Contact::workZip},
      {"Country:", "EditWorkCountry", &Contact::workCountry},
  };
  static const Field right[] = {
      {"Work phone:", "EditWorkPhone", &Contact::workPhone},
      {"Home phone:", "EditHomePhone", &Contact::homePhone},
      {"Mobile:", "EditMobilePhone", &Contact::mobilePhone},
      {"Fax:", "EditFax", &Contact::fax},
      {"Home address:", "EditHomeAddress", &Contact::homeAddress},
      {"City:", "EditHomeCity", &Contact::homeCity},
      {"State:", "EditHomeState", &Contact::homeState},
      {"Zip:", "EditHomeZip", &Contact::homeZip},
      {"Country:", "EditHomeCountry", &Contact::homeCountry},
  };
  int row = 0;
  for (const Field& f : left) {
    texts_.emplace_back(AddLine(grid, row++, QString::fromLatin1(f.label),
                                QString::fromLatin1(f.name), QString()),
                        f.member);
  }
  // The count starts over for the right-hand column and then goes on below it. Both tables have
  // nine rows; if the left one grew longer, the e-mail row would land on one of its fields.
  row = 0;
  for (const Field& f : right) {
    texts_.emplace_back(AddLine(grid, row++, QString::fromLatin1(f.label),
                                QString::fromLatin1(f.name), QString(), 2),
                        f.member);
  }
  // The row is not advanced here, because the birthday shares it in the right-hand columns.
  texts_.emplace_back(AddLine(grid, row, QStringLiteral("E-mail:"), QStringLiteral("EditEmail"),
                              QString()),
                      &Contact::email);
  birthday_ = AddLine(grid, row++, QStringLiteral("Birthday:"), QStringLiteral("EditBirthday"),
                      QString(), 2);
  category_ = AddCategory(grid, row++, contact.category);
  grid->addWidget(new QLabel(QStringLiteral("Note:"), this), row, 0);
  note_ = new QPlainTextEdit(this);
  note_->setTabChangesFocus(true);  // Tab moves on, as in the other fields
  note_->setObjectName(QStringLiteral("MemoNote"));
  grid->addWidget(note_, row++, 1, 1, 3);
  AddButtons(grid, row);
  Load(contact);
}

void ContactDialog::Load(const Contact& contact) {
  contact_ = contact;
  // Follows each member pointer to copy the text into its field; Check runs the same list the
  // other way.
  for (auto& [field, member] : texts_) field->setText(ToQString(contact.*member));
  birthday_->setText(contact.birthday ? ToQString(FormatEnteredDate(*contact.birthday)) : QString());
  category_->setCurrentIndex(std::clamp(contact.category, 0, kCategoryCount - 1));
  note_->setPlainText(ToQString(contact.note));
}

bool ContactDialog::Check() {
  Contact c = contact_;
  // The one field here that can fail to parse is read first, before any text is copied; a blank
  // birthday is allowed and clears the date.
  if (!ReadDate(birthday_, QStringLiteral("birthday"), true, c.birthday)) return false;
  for (auto& [field, member] : texts_) c.*member = FromQString(field->text());
  c.category = category_->currentIndex();
  c.note = FromQString(note_->toPlainText());
  if (auto error = Validate(c)) {
    link_.Tell(ToQString(error->message));
    return false;
  }
  contact_ = c;
  return true;
}

// ---- resource ----

ResourceDialog::ResourceDialog(CalendarLink& link, const Resource& resource, QWidget* parent)
    : CalendarDialog(link, QStringLiteral("Resource"), parent), resource_(resource) {
  setObjectName(QStringLiteral("VpResourceEditDialog1"));
  setSizeGripEnabled(true);
  resize(400, 250);
  auto* grid = new QGridLayout(this);
  // This dialog has no Load: the description and notes are filled once, as the fields are made.
  description_ = AddLine(grid, 0, QStringLiteral("Description:"), QStringLiteral("EditDescription"),
                         ToQString(resource.description));
  grid->addWidget(new QLabel(QStringLiteral("Notes:"), this), 1, 0);
  notes_ = new QPlainTextEdit(ToQString(resource.notes), this);
  notes_->setTabChangesFocus(true);  // Tab moves on, as in the other fields
  notes_->setObjectName(QStringLiteral("MemoNotes"));
  grid->addWidget(notes_, 1, 1);
  AddButtons(grid, 2);
  // Comes after resize, since the centre is worked out from the dialog's current size. Without a
  // parent no position is set.
  if (QScreen* screen = parent ? parent->screen() : nullptr) {
    move(screen->availableGeometry().center() - rect().center());
  }
}

bool ResourceDialog::Check() {
  Resource r = resource_;
  r.description = FromQString(description_->text());
  r.notes = FromQString(notes_->toPlainText());
  if (auto error = Validate(r)) {
    link_.Tell(ToQString(error->message));
    // The focus goes to the description whatever Validate complained about.
    description_->setFocus();
    return false;
  }
  resource_ = r;
  return true;
}

}  // namespace qbx::calendar
