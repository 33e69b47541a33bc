/*
 * Keeps the state the calendar views share and turns changes of it into signals. Reads go through
 * TryRead in the header, changes through Change here, and both catch StoreError: a failed read
 * keeps its text in readError_ and starts retry_, a failed change is told at once. When retry_
 * runs out it emits dataChanged, so views that reload on that signal read again. Question and
 * message callbacks are optional, and without one a question counts as No.
 */
#include "platform/calendar/ui/calendar_link.h"

#include <algorithm>

namespace qbx::calendar {

QDate ToQDate(const Date& date) { return QDate(date.year, date.month, date.day); }
Date FromQDate(const QDate& date) { return Date{date.year(), date.month(), date.day()}; }
QString ToQString(const std::string& text) { return QString::fromUtf8(text); }
std::string FromQString(const QString& text) { return text.toUtf8().toStdString(); }

namespace {
// How long after a failed read the views read again.
constexpr int kRetryMs = 1000;
}  // namespace

CalendarLink::CalendarLink(QObject* parent) : QObject(parent), date_(QDate::currentDate()) {
  // A single-shot timer is already inactive when timeout is emitted, so the reads it sets off pass
  // TryRead's isActive check.
  retry_.setSingleShot(true);
  retry_.setInterval(kRetryMs);
  connect(&retry_, &QTimer::timeout, this, &CalendarLink::dataChanged);
}

// A resource number belongs to the store it came from, so it is dropped before dataChanged makes
// views read the new one.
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

std::optional<Resource> CalendarLink::CurrentResource() {
  if (resourceId_ == kNoRecord) return std::nullopt;
  for (const Resource& r : Resources().value_or(std::vector<Resource>{})) {
    if (r.id == resourceId_) return r;
  }
  return std::nullopt;
}

// With no store this gives an empty list, not nullopt, so ResourcesUnreadable is false then.
std::optional<std::vector<Resource>> CalendarLink::Resources() {
  return TryRead<std::vector<Resource>>([](CalendarStore& store) { return store.Resources(); });
}

QString CalendarLink::NotLoadedText() const {
  // The reason without the file's name, which the views have no room for.
  const qsizetype quote = readError_.lastIndexOf(QLatin1Char('"'));
  // Searching after the last quote skips a colon inside the file name: from 'Open "a: b.db":
  // busy.' only 'busy.' is left. Without a quote, -1 is raised to 0, as a negative start would
  // count from the end.
  const qsizetype colon = readError_.indexOf(QStringLiteral(": "), std::max<qsizetype>(0, quote));
  const QString reason = colon >= 0 ? readError_.mid(colon + 2) : readError_;
  return QStringLiteral("Not loaded: %1 Trying again...").arg(reason);
}

bool CalendarLink::RequireWritable() {
  if (store_ != nullptr && readOnlyReason_.isEmpty()) return true;
  Tell(readOnlyReason_.isEmpty()
           ? QStringLiteral("The planner's database is not open: nothing can be stored.")
           : readOnlyReason_);
  return false;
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
    // Must come before dataChanged is emitted: while the timer runs, TryRead refuses and the views
    // would stay unloaded.
    retry_.stop();  // the store answers: the views read at once
  } catch (const StoreError& e) {
    Tell(QString::fromStdString(e.what()));
    emit dataChanged();  // show what the store holds now
    return false;
  }
  emit dataChanged();
  return true;
}

bool CalendarLink::RequireResource() {
  // Goes first, so a closed or read-only database is told as such and not as a missing resource.
  if (!RequireWritable()) return false;
  if (resourceId_ != kNoRecord) return true;
  // No resource only because the store could not be read yet.
  Tell(ResourcesUnreadable()
           ? QStringLiteral("The planner's data is not loaded yet: nothing can be added until it "
                            "is. It is read again in a moment.")
           : QStringLiteral("Add a resource first"));
  return false;
}

}  // namespace qbx::calendar
