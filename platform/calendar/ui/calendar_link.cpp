#include "calendar/ui/calendar_link.h"

namespace qbx::calendar {

QDate ToQDate(const Date& date) { return QDate(date.year, date.month, date.day); }
Date FromQDate(const QDate& date) { return Date{date.year(), date.month(), date.day()}; }
QString ToQString(const std::string& text) { return QString::fromUtf8(text); }
std::string FromQString(const QString& text) { return text.toUtf8().toStdString(); }

CalendarLink::CalendarLink(QObject* parent) : QObject(parent), date_(QDate::currentDate()) {}

void CalendarLink::SetStore(CalendarStore* store) {
  store_ = store;
  resourceId_ = kNoRecord;
  emit resourceChanged(resourceId_);
  emit dataChanged();
}

bool CalendarLink::Ask(const QString& question) {
  return ask_ ? ask_(question, AskKind::Question) : false;
}

void CalendarLink::Tell(const QString& message, AskKind kind) {
  if (ask_) ask_(message, kind);
}

void CalendarLink::Beep() {
  if (beep_) beep_();
}

std::optional<Resource> CalendarLink::CurrentResource() const {
  if (resourceId_ == kNoRecord) return std::nullopt;
  for (const Resource& r : Resources()) {
    if (r.id == resourceId_) return r;
  }
  return std::nullopt;
}

std::vector<Resource> CalendarLink::Resources() const {
  if (store_ == nullptr) return {};
  try {
    return store_->Resources();
  } catch (const StoreError&) {
    return {};
  }
}

void CalendarLink::SetResourceId(RecordId id) {
  if (id == resourceId_) return;
  resourceId_ = id;
  emit resourceChanged(id);
}

void CalendarLink::SetDate(const QDate& date) {
  if (!date.isValid() || date == date_) return;
  date_ = date;
  emit dateChanged(date_);
}

bool CalendarLink::Change(const std::function<void(CalendarStore&)>& change) {
  if (store_ == nullptr) {
    Tell(QStringLiteral("The planner's database is not open: nothing can be stored."));
    return false;
  }
  try {
    change(*store_);
  } catch (const StoreError& e) {
    Tell(QString::fromStdString(e.what()));
    emit dataChanged();  // show what the store holds now
    return false;
  }
  emit dataChanged();
  return true;
}

bool CalendarLink::RequireResource() {
  if (resourceId_ != kNoRecord && store_ != nullptr) return true;
  Tell(QStringLiteral("Add a resource first"));
  return false;
}

}  // namespace qbx::calendar
