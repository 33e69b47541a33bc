#pragma once
// The day view: one to seven days side by side in half-hour rows, the
// resource's name and each day's heading on top, 12-hour labels at the left,
// working hours shaded, events as boxes in their category's colour (their
// times are not written inside), all-day events in a band under the day
// headings. A double click on an empty slot adds an event there, on an event
// edits it; Delete asks and deletes the selected one.
#include <QAbstractScrollArea>
#include <QStringList>

class QPainter;

#include "platform/calendar/core/calendar_types.h"

namespace qbx::calendar {

class CalendarLink;

class DayView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit DayView(CalendarLink& link, QWidget* parent = nullptr);

  int NumDays() const { return numDays_; }
  void SetNumDays(int days);  // clamped to 1..7
  // The hour shown in the top row.
  int TopHour() const;
  void ScrollToHour(int hour);

  static constexpr int kSlotMinutes = 30;
  static constexpr int kActiveStartHour = 7;
  static constexpr int kActiveEndHour = 17;

  // For tests and the program: the shown events, the selected one, where an
  // event box or a slot lies in viewport coordinates.
  const std::vector<Event>& Events() const { return events_; }
  // What the view says in place of events it could not read; empty when read.
  const QString& NotLoaded() const { return notLoaded_; }
  RecordId SelectedEvent() const { return selected_; }
  QRect EventRect(RecordId id) const;
  // The shown days (0-based) on which the event has a box.
  std::vector<int> DaysShowing(RecordId id) const;
  QPoint SlotPoint(int dayIndex, int hour, int minute) const;
  std::optional<DateTime> SlotAt(const QPoint& point) const;
  // The heading of one shown day ("Monday, March 05"), and the form shown
  // in a column of that width: shorter whole-word forms ("Mon, Mar 5",
  // "Mon 5") when the full one does not fit.
  QString DayHeading(int dayIndex) const;
  QString FittingDayHeading(int dayIndex, int width) const;

  void AddEventAt(const DateTime& start);
  void EditEvent(const Event& event);
  void DeleteSelected();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Box {
    RecordId id;
    QRect rect;   // in content coordinates (before scrolling), or in the
    bool inBand;  // viewport's for the all-day band
    int day;      // 0-based among the shown days
  };
  void Reload();
  // Reads the event again: false, told, when it is no longer stored as shown
  // (another planner changed or deleted it meanwhile).
  bool StillAsShown(const Event& shown);
  void Layout();
  void UpdateScrollRange();
  int RowHeight() const;
  int HeadingLineHeight() const;
  int HeaderHeight() const;
  QStringList DayHeadingForms(int dayIndex) const;
  QRect ShownRect(const Box& box) const;
  const Event* FindEvent(RecordId id) const;
  void PaintBox(QPainter& p, const Box& box) const;
  int GutterWidth() const;
  int DayWidth() const;
  RecordId EventAt(const QPoint& point) const;

  CalendarLink& link_;
  int numDays_ = 1;
  std::vector<Event> events_;
  std::vector<Box> boxes_;
  RecordId selected_ = kNoRecord;
  int bandRows_ = 0;
  QString resourceName_;
  QString notLoaded_;  // why the events could not be read; empty when read
};

}  // namespace qbx::calendar
