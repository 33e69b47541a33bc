#pragma once
// The edit dialogs of the calendar: event, task, contact and resource. Each
// takes a record, lets it be edited and, on OK, checks the fields: a date or
// time that cannot be read, or an end before the start, is told through the
// link and the dialog stays open. The close box counts as Cancel. A dialog
// given a store step runs it on OK, after the check: when the store refuses,
// the dialog stays open with everything as typed, so OK can be pressed again.
#include <QDialog>

#include <functional>

#include "platform/calendar/core/calendar_store.h"
#include "platform/calendar/core/calendar_types.h"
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

 protected:
  bool Check() override;

 private:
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

 protected:
  bool Check() override;

 private:
  Contact contact_;
  std::vector<std::pair<QLineEdit*, std::string Contact::*>> texts_;
  QLineEdit* birthday_;
  QComboBox* category_;
  QPlainTextEdit* note_;
};

// Makes OK of dialog store its result: added as a new record when asRead has
// no number (the new number goes to *id), else as the change of asRead. The
// records must live as long as the dialog.
template <typename Record, typename Dialog>
void StoreOnOk(CalendarLink& link, Dialog& dialog, const Record& asRead,
               RecordId (CalendarStore::*add)(const Record&),
               void (CalendarStore::*update)(const Record&, const Record&),
               RecordId* id = nullptr) {
  dialog.SetStoreStep([&link, &dialog, &asRead, add, update, id] {
    return link.Change([&](CalendarStore& store) {
      if (asRead.id == kNoRecord) {
        const RecordId added = (store.*add)(dialog.Result());
        if (id != nullptr) *id = added;
      } else {
        (store.*update)(asRead, dialog.Result());
      }
    });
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
