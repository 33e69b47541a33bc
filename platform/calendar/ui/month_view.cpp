/*
 * Draws a six-week grid around the link's current date and moves that date on clicks and keys. The
 * view keeps no date of its own for this: input calls SetDate on the link, and the link's signals
 * run Reload, which gathers the days that have events into a set of day numbers and asks for a
 * repaint. Painting and clicking both take their geometry from FirstShownDay and DayRect, so a
 * click meets the day drawn there.
 */
#include "platform/calendar/ui/month_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/calendar/core/event_days.h"
#include "platform/calendar/ui/calendar_link.h"
#include "platform/calendar/ui/not_loaded_note.h"
#include "platform/format/picture_format.h"

namespace qbx::calendar {

namespace {
// Six weeks are enough for any month: 31 days that start on a Saturday need 6 + 31 = 37 of the 42
// cells.
constexpr int kWeeks = 6;
const QColor kSilver(0xC0, 0xC0, 0xC0);
}  // namespace

MonthView::MonthView(CalendarLink& link, QWidget* parent) : QWidget(parent), link_(link) {
  setObjectName(QStringLiteral("VpMonthView1"));
  setFocusPolicy(Qt::StrongFocus);
  // Read again on every pick of a day, not only of a month: another planner
  // may have stored events since.
  connect(&link_, &CalendarLink::dateChanged, this, &MonthView::Reload);
  connect(&link_, &CalendarLink::resourceChanged, this, &MonthView::Reload);
  connect(&link_, &CalendarLink::dataChanged, this, &MonthView::Reload);
  Reload();
}

// Weekday counts from Sunday as 0, so a month that starts on a Sunday begins the grid with its
// 1st. 1 April 2026 is a Wednesday, 3, and the grid begins on 29 March.
Date MonthView::FirstShownDay() const {
  const Date first{link_.Date().year(), link_.Date().month(), 1};
  return AddDays(first, -Weekday(first));
}

// The set and the note are cleared first, so a change to no resource or a failed read leaves no
// marks from before.
void MonthView::Reload() {
  shownYear_ = link_.Date().year();
  shownMonth_ = link_.Date().month();
  shownResource_ = link_.ResourceId();
  eventDays_.clear();
  notLoaded_.clear();
  if (shownResource_ != kNoRecord) {
    const Date first = FirstShownDay();
    const auto read = link_.TryRead<std::vector<Event>>([&](CalendarStore& store) {
      return store.Events(shownResource_, DateTime{first}, DateTime{AddDays(first, kWeeks * 7)});
    });
    if (!read) notLoaded_ = link_.NotLoadedText();
    // A failed read goes on as an empty list: no day is marked, and the note set above tells why.
    const auto events = read.value_or(std::vector<Event>{});
    const std::int64_t firstDay = DayNumber(first);
    const std::int64_t lastDay = firstDay + kWeeks * 7 - 1;
    for (const Event& e : events) {
      // The span is cut to the grid, so even an event lasting years adds at most 42 numbers. In a
      // grid from 29 March, an event from 28 March to 2 April adds the five days from 29 March on.
      // Days covered by several events are held once.
      const DaySpan span = DaysCovered(e);
      const std::int64_t end = std::min(span.last, lastDay);
      for (std::int64_t day = std::max(span.first, firstDay); day <= end; ++day) {
        eventDays_.insert(day);
      }
    }
  } else if (link_.ResourcesUnreadable()) {
    notLoaded_ = link_.NotLoadedText();
  }
  update();
}

bool MonthView::HasEvents(const Date& day) const { return eventDays_.count(DayNumber(day)) != 0; }

QString MonthView::Heading() const {
  return QString::fromStdString(
      format::FormatDate({link_.Date().year(), link_.Date().month(), 1}, "mmmm yyyy"));
}

// Two lines of equal height: the month's name, then the day names.
int MonthView::HeadingHeight() const { return 2 * (fontMetrics().height() + 4); }

// Cells are numbered by row from the first shown day: index 10 is column 3 of row 1. A day outside
// the grid gives an empty rectangle, which contains no point. The height is kept at 1 or more when
// the widget is lower than its heading.
QRect MonthView::DayRect(const Date& day) const {
  const std::int64_t index = DayNumber(day) - DayNumber(FirstShownDay());
  if (index < 0 || index >= kWeeks * 7) return {};
  const int top = HeadingHeight();
  const int w = width() / 7;
  const int h = std::max(1, (height() - top) / kWeeks);
  return QRect(static_cast<int>(index % 7) * w, top + static_cast<int>(index / 7) * h, w, h);
}

QColor MonthView::DayColour(const Date& day) const {
  if (ToQDate(day) == link_.Date()) return Qt::red;
  // Comparing the month without the year is enough, because the grid reaches only into the
  // neighbouring months.
  if (day.month != link_.Date().month()) return kSilver;
  return palette().color(QPalette::WindowText);
}

void MonthView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette& pal = palette();
  p.fillRect(rect(), pal.color(QPalette::Base));
  const int lineH = HeadingHeight() / 2;
  p.fillRect(QRect(0, 0, width(), lineH), pal.color(QPalette::Button));
  QFont bold = font();
  bold.setBold(true);
  p.setFont(bold);
  p.setPen(pal.color(QPalette::ButtonText));
  p.drawText(QRect(0, 0, width(), lineH), Qt::AlignCenter, Heading());
  p.setFont(font());
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  const int w = width() / 7;
  for (int i = 0; i < 7; ++i) {
    p.drawText(QRect(i * w, lineH, w, lineH), Qt::AlignCenter, QString::fromLatin1(kDays[i]));
  }
  p.setPen(kSilver);
  p.drawLine(0, HeadingHeight() - 1, width(), HeadingHeight() - 1);

  QFont marked = font();
  marked.setBold(true);
  marked.setUnderline(true);
  const Date first = FirstShownDay();
  for (int i = 0; i < kWeeks * 7; ++i) {
    const Date day = AddDays(first, i);
    const QRect r = DayRect(day);
    const bool selected = ToQDate(day) == link_.Date();
    if (selected) p.fillRect(r.adjusted(1, 1, -1, -1), QColor(0xFF, 0xE0, 0xE0));
    // Type shows whether a day has events and colour shows selection and month, so the two can be
    // combined freely.
    p.setFont(HasEvents(day) ? marked : font());
    p.setPen(DayColour(day));
    p.drawText(r, Qt::AlignCenter, QString::number(day.day));
  }
  if (!notLoaded_.isEmpty()) {
    // Which days hold events is not known: said over the days.
    const QRect days(0, HeadingHeight(), width(), height() - HeadingHeight());
    p.setFont(font());
    PaintNotLoaded(p, days, notLoaded_);
  }
}

// Looks for the day whose rectangle holds the point. The headings belong to no day, nor do pixels
// left over by the division: at a width of 705 the columns are 100 wide and the last 5 pixels do
// nothing.
void MonthView::mousePressEvent(QMouseEvent* event) {
  setFocus();
  const Date first = FirstShownDay();
  for (int i = 0; i < kWeeks * 7; ++i) {
    const Date day = AddDays(first, i);
    if (DayRect(day).contains(event->position().toPoint())) {
      link_.SetDate(ToQDate(day));
      return;
    }
  }
}

// QDate keeps a month step inside the target month: Page Up from 31 March gives the last day of
// February. Keys not used here go to the base class, which lets the parent have them.
void MonthView::keyPressEvent(QKeyEvent* event) {
  const QDate d = link_.Date();
  switch (event->key()) {
    case Qt::Key_Left: link_.SetDate(d.addDays(-1)); break;
    case Qt::Key_Right: link_.SetDate(d.addDays(1)); break;
    case Qt::Key_Up: link_.SetDate(d.addDays(-7)); break;
    case Qt::Key_Down: link_.SetDate(d.addDays(7)); break;
    case Qt::Key_PageUp: link_.SetDate(d.addMonths(-1)); break;
    case Qt::Key_PageDown: link_.SetDate(d.addMonths(1)); break;
    default: QWidget::keyPressEvent(event); return;
  }
}

}  // namespace qbx::calendar
