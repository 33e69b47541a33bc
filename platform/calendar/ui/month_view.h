#pragma once
// The month view: the month's name and year on top, short day names, six
// weeks from Sunday. Days with events are in bold underlined type, the
// selected day is red, days of other months silver. A click picks a day;
// the arrow keys move it by a day or a week, Page Up and Page Down by a month.
#include <QWidget>

#include <unordered_set>

#include "platform/calendar/core/calendar_types.h"

namespace qbx::calendar {

class CalendarLink;

class MonthView : public QWidget {
  Q_OBJECT
 public:
  explicit MonthView(CalendarLink& link, QWidget* parent = nullptr);

  QString Heading() const;  // "March 2026"
  // The first day shown (the Sunday on or before the 1st).
  Date FirstShownDay() const;
  bool HasEvents(const Date& day) const;
  QRect DayRect(const Date& day) const;
  // The colour and weight a day is drawn in.
  QColor DayColour(const Date& day) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Reload();
  int HeadingHeight() const;
  CalendarLink& link_;
  int shownYear_ = 0, shownMonth_ = 0;
  RecordId shownResource_ = kNoRecord;
  std::unordered_set<std::int64_t> eventDays_;
  QString notLoaded_;  // why the events could not be read; empty when read
};

}  // namespace qbx::calendar
