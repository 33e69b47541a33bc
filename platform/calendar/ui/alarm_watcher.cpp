#include "platform/calendar/ui/alarm_watcher.h"

#include "platform/calendar/ui/calendar_link.h"
#include "platform/format/picture_format.h"

namespace qbx::calendar {

namespace {
DateTime FromQDateTime(const QDateTime& when) {
  const QDate d = when.date();
  const QTime t = when.time();
  return DateTime{{d.year(), d.month(), d.day()}, t.hour(), t.minute(), t.second()};
}
constexpr int kLongestAdvanceMinutes = 7 * 1440;
}  // namespace

AlarmWatcher::AlarmWatcher(CalendarLink& link, QObject* parent)
    : QObject(parent), link_(link), lastCheck_(QDateTime::currentDateTime()) {
  timer_.setInterval(15000);
  connect(&timer_, &QTimer::timeout, this, [this] { Check(QDateTime::currentDateTime()); });
}

void AlarmWatcher::Start() {
  lastCheck_ = QDateTime::currentDateTime();
  Check(lastCheck_);  // what is stored now, before any alarm is due
  timer_.start();
  connect(&link_, &CalendarLink::dataChanged, this, &AlarmWatcher::CheckSoon,
          Qt::UniqueConnection);
}

void AlarmWatcher::CheckSoon() {
  // After the change's own dialog and messages are done.
  QTimer::singleShot(0, this, [this] { Check(QDateTime::currentDateTime()); });
}

int AlarmWatcher::Check(const QDateTime& now) {
  if (busy_ || link_.Store() == nullptr) return 0;
  // What cannot be read now is checked again next time, from the same
  // moment, so no alarm is missed.
  const auto resources = link_.Resources();
  if (!resources) return 0;
  const DateTime from = FromQDateTime(lastCheck_);
  const DateTime to = FromQDateTime(now);
  std::vector<std::pair<Resource, std::vector<Event>>> read;
  for (const Resource& r : *resources) {
    auto events = link_.TryRead<std::vector<Event>>([&](CalendarStore& store) {
      return store.Events(r.id, AddMinutes(from, -1), AddMinutes(to, kLongestAdvanceMinutes + 1));
    });
    if (!events) return 0;
    read.emplace_back(r, std::move(*events));
  }
  busy_ = true;
  lastCheck_ = now;
  struct Due {
    Event event;
    Resource resource;
  };
  std::vector<Due> due;
  const std::int64_t fromMinute = MinuteNumber(from) + (from.second > 0 ? 1 : 0);
  const std::int64_t toMinute = MinuteNumber(to);
  Pending pending;
  for (const auto& [r, events] : read) {
    for (const Event& e : events) {
      if (!e.alarmSet) continue;
      const std::int64_t start = MinuteNumber(e.start);
      const std::int64_t moment = start - e.alarmAdvanceMinutes;
      const bool ahead = start > toMinute;  // not begun yet
      if (ahead) pending.insert({e.id, start, moment});
      // The moment lies in (from, to], at minute resolution; or it had
      // passed when the event was stored, since the last check.
      const bool comes = moment >= fromMinute && moment <= toMinute;
      const bool storedLate = ahead && moment < fromMinute && pending_ &&
                              !pending_->contains({e.id, start, moment});
      if (!comes && !storedLate) continue;
      if (!shown_.insert({e.id, start}).second) continue;
      due.push_back({e, r});
    }
  }
  pending_ = std::move(pending);
  for (const Due& d : due) {
    link_.Beep();
    const std::string when = format::FormatDate(
        {d.event.start.date.year, d.event.start.date.month, d.event.start.date.day,
         d.event.start.hour, d.event.start.minute, 0},
        "dddd, mmmm d, yyyy h:mm am/pm");
    link_.Tell(QStringLiteral("Reminder for %1: %2\r\n%3")
                   .arg(ToQString(d.resource.description), ToQString(d.event.description),
                        QString::fromStdString(when)),
               AskKind::Information);
  }
  busy_ = false;
  return static_cast<int>(due.size());
}

}  // namespace qbx::calendar
