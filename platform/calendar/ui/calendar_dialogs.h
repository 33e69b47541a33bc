#pragma once
// The edit dialogs of the calendar: event, task, contact and resource. Each
// takes a record, lets it be edited and, on OK, checks the fields: a date or
// time that cannot be read, or an end before the start, is told through the
// link and the dialog stays open. The close box counts as Cancel. A dialog
// given a store step runs it on OK, after the check: when the store refuses,
// the dialog stays open with what was typed, so OK can be pressed again.
#include <QDialog>

#include <functional>
#include <optional>
#include <string>

#include "platform/calendar/core/calendar_store.h"
#include "platform/calendar/core/calendar_types.h"
#include "platform/calendar/core/record_label.h"
#include "platform/calendar/core/record_rebase.h"
#include "platform/calendar/ui/calendar_link.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QGridLayout;

namespace qbx::calendar {

class CalendarLink;

class CalendarDialog : public QDialog {
  Q_OBJECT
 public:
  // Stores the checked result; false keeps the dialog open.
  void SetStoreStep(std::function<bool()> store) { store_ = std::move(store); }

 protected:
  CalendarDialog(CalendarLink& link, const QString& title, QWidget* parent);
  // Adds OK and Cancel under the fields; OK calls Check().
  void AddButtons(QGridLayout* grid, int row);
  virtual bool Check() = 0;
  QLineEdit* AddLine(QGridLayout* grid, int row, const QString& label, const QString& name,
                     const QString& text, int column = 0);
  QComboBox* AddCategory(QGridLayout* grid, int row, int category);
  // A date field's value; an empty field gives an empty optional when
  // allowEmpty, anything unreadable is told and gives false.
  bool ReadDate(QLineEdit* field, const QString& what, bool allowEmpty,
                std::optional<Date>& out);
  CalendarLink& link_;

 private:
  std::function<bool()> store_;
};

class EventDialog : public CalendarDialog {
  Q_OBJECT
 public:
  EventDialog(CalendarLink& link, const Event& event, QWidget* parent = nullptr);
  const Event& Result() const { return event_; }
  // Shows event in the fields; OK changes it from there.
  void Load(const Event& event);

 protected:
  bool Check() override;

 private:
  void ShowTimes(bool allDay);

  Event event_;
  QLineEdit* description_;
  QLineEdit* startDate_;
  QLineEdit* startTime_;
  QLineEdit* endDate_;
  QLineEdit* endTime_;
  QCheckBox* allDay_;
  QComboBox* category_;
  QPlainTextEdit* notes_;
  QCheckBox* alarm_;
  QSpinBox* advance_;
};

class TaskDialog : public CalendarDialog {
  Q_OBJECT
 public:
  TaskDialog(CalendarLink& link, const Task& task, QWidget* parent = nullptr);
  const Task& Result() const { return task_; }
  void Load(const Task& task);

 protected:
  bool Check() override;

 private:
  Task task_;
  QLineEdit* description_;
  QPlainTextEdit* details_;
  QLineEdit* due_;
  QComboBox* priority_;
  QComboBox* category_;
  QCheckBox* complete_;
};

class ContactDialog : public CalendarDialog {
  Q_OBJECT
 public:
  ContactDialog(CalendarLink& link, const Contact& contact, QWidget* parent = nullptr);
  const Contact& Result() const { return contact_; }
  void Load(const Contact& contact);

 protected:
  bool Check() override;

 private:
  Contact contact_;
  std::vector<std::pair<QLineEdit*, std::string Contact::*>> texts_;
  QLineEdit* birthday_;
  QComboBox* category_;
  QPlainTextEdit* note_;
};

// The record as the store holds it now: nullopt when the store could not be
// read, a record without a number when it is no longer stored.
std::optional<Event> StoredNow(CalendarLink& link, const Event& asRead);
std::optional<Task> StoredNow(CalendarLink& link, const Task& asRead);
std::optional<Contact> StoredNow(CalendarLink& link, const Contact& asRead);
// Asks whether the typing on a record another planner deleted is stored as
// a new record.
bool AskStoreAsNew(CalendarLink& link, const std::string& label);

// Makes OK of dialog store its result: added as a new record when asRead has
// no number (the new number goes to *id), else as the change of asRead. When
// another planner changed the record meanwhile and the store refuses, the
// record as stored becomes what the next OK changes: the fields shown take
// its values where nothing was typed and keep what was typed; a record
// deleted meanwhile is offered to be stored as new. The dialog and id must
// live as long as the store step.
template <typename Record, typename Dialog>
void StoreOnOk(CalendarLink& link, Dialog& dialog, const Record& asRead,
               RecordId (CalendarStore::*add)(const Record&),
               void (CalendarStore::*update)(const Record&, const Record&),
               RecordId* id = nullptr) {
  dialog.SetStoreStep([&link, &dialog, base = asRead, add, update, id]() mutable {
    const Record typed = dialog.Result();
    const auto addNew = [&] {
      return link.Change([&](CalendarStore& store) {
        Record fresh = typed;
        fresh.id = kNoRecord;
        const RecordId added = (store.*add)(fresh);
        if (id != nullptr) *id = added;
      });
    };
    if (base.id == kNoRecord) return addNew();
    if (link.Change([&](CalendarStore& store) { (store.*update)(base, typed); })) return true;
    const std::optional<Record> stored = StoredNow(link, base);
    if (!stored || *stored == base) return false;  // the typing stays for another OK
    if (stored->id == kNoRecord) return AskStoreAsNew(link, RecordLabel(base)) && addNew();
    dialog.Load(Rebase(base, *stored, typed));
    base = *stored;
    return false;
  });
}

class ResourceDialog : public CalendarDialog {
  Q_OBJECT
 public:
  ResourceDialog(CalendarLink& link, const Resource& resource, QWidget* parent = nullptr);
  const Resource& Result() const { return resource_; }

 protected:
  bool Check() override;

 private:
  Resource resource_;
  QLineEdit* description_;
  QPlainTextEdit* notes_;
};

}  // namespace qbx::calendar
