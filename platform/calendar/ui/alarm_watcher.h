#pragma once
// Reminders of events with an alarm: while the program runs, each such event
// is shown once, with a beep, when its start less the advance comes. Alarms
// whose moment passed before the watcher started are not shown; an event
// stored (here or by another planner) after its moment but before its start
// is shown at once.
#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <optional>
#include <set>
#include <tuple>

#include "platform/calendar/core/calendar_types.h"

namespace qbx::calendar {

class CalendarLink;

class AlarmWatcher : public QObject {
  Q_OBJECT
 public:
  AlarmWatcher(CalendarLink& link, QObject* parent = nullptr);
  // Starts the timer (every 15 seconds), watching from now on.
  void Start();
  // Shows the reminders whose moment lies after the last check and not after
  // now; returns how many were shown.
  int Check(const QDateTime& now);
  void SetWatchedFrom(const QDateTime& from) { lastCheck_ = from; }
  // Looks again a moment after this planner stored a change.
  void CheckSoon();

 private:
  CalendarLink& link_;
  QTimer timer_;
  QDateTime lastCheck_;
  std::set<std::pair<RecordId, std::int64_t>> shown_;
  // The alarm events not begun yet at the last check, by number, start and
  // moment: one missing there was stored since. Empty before the first check.
  using Pending = std::set<std::tuple<RecordId, std::int64_t, std::int64_t>>;
  std::optional<Pending> pending_;
  bool busy_ = false;
};

}  // namespace qbx::calendar
