/*
 * Shows the chosen resource's events for one to seven days and lets the user pick, add, edit and
 * delete them. Each change of date, resource or data signalled by the link runs Reload, which
 * reads the events and then calls Layout to turn them into boxes that painting and hit-testing
 * share. Body boxes are kept in unscrolled content coordinates and shifted by header height and
 * scroll position when used, while band boxes stay fixed in the viewport. The number of band rows
 * sets the header height and so the scroll range, which Layout corrects when the number changes.
 * Edits and deletions first check that the stored event still matches the one shown.
 */
#include "platform/calendar/ui/day_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

#include "platform/calendar/core/event_days.h"
#include "platform/calendar/core/record_label.h"
#include "platform/calendar/ui/calendar_dialogs.h"
#include "platform/calendar/ui/calendar_link.h"
#include "platform/calendar/ui/not_loaded_note.h"
#include "platform/format/picture_format.h"

namespace qbx::calendar {

namespace {
// With 30-minute slots this is 1440 / 30 = 48 rows.
constexpr int kRows = 24 * 60 / DayView::kSlotMinutes;

QColor CategoryColour(int category) { return QColor(static_cast<QRgb>(CategoryOf(category).rgb)); }

// The weights add up to 1000, so luma stays within 0 to 255. Yellow (255, 255, 0) gives 225 and
// black text; pure blue gives 29 and white text.
QColor TextOn(const QColor& background) {
  const int luma = (299 * background.red() + 587 * background.green() + 114 * background.blue()) / 1000;
  return luma > 140 ? Qt::black : Qt::white;
}
}  // namespace

DayView::DayView(CalendarLink& link, QWidget* parent) : QAbstractScrollArea(parent), link_(link) {
  setObjectName(QStringLiteral("VpDayView1"));
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  verticalScrollBar()->setSingleStep(RowHeight());
  // The header and the band stand still while the rows move under them, so a scroll repaints the
  // whole viewport.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(),
          qOverload<>(&QWidget::update));
  connect(&link_, &CalendarLink::dateChanged, this, &DayView::Reload);
  connect(&link_, &CalendarLink::resourceChanged, this, &DayView::Reload);
  connect(&link_, &CalendarLink::dataChanged, this, &DayView::Reload);
  UpdateScrollRange();
  ScrollToHour(kActiveStartHour);
  Reload();
}

int DayView::RowHeight() const { return fontMetrics().height() + 6; }
int DayView::HeadingLineHeight() const { return fontMetrics().height() + 4; }
int DayView::HeaderHeight() const { return (2 + bandRows_) * HeadingLineHeight(); }
// The widest hour label sets the width. Painting ends the labels 7 pixels before the edge of the
// gutter, and the other 6 leave room at the left.
int DayView::GutterWidth() const {
  return fontMetrics().horizontalAdvance(QStringLiteral("12:00 pm")) + 7 + 6;
}
// The floor of 20 pixels keeps the divisions by this width in SlotAt valid in a very narrow
// window; the last days may then lie outside the viewport. Integer division can leave a few unused
// pixels at the right.
int DayView::DayWidth() const {
  return std::max(20, (viewport()->width() - GutterWidth()) / std::max(1, numDays_));
}

// A new count needs a new read and not just a new layout, because events_ covers only the days
// shown before.
void DayView::SetNumDays(int days) {
  days = std::clamp(days, 1, 7);
  if (days == numDays_) return;
  numDays_ = days;
  Reload();
}

// Two rows make an hour and the division rounds down: with rows of 20 pixels a scroll value of 300
// is 7:30 and gives 7.
int DayView::TopHour() const { return verticalScrollBar()->value() / (RowHeight() * 2); }

// The range is brought up to date first because a scroll bar clamps its value to it. Hour 7 goes
// to row 14; an hour late in the day may end up below the top row, since scrolling stops at the
// last row.
void DayView::ScrollToHour(int hour) {
  UpdateScrollRange();
  verticalScrollBar()->setValue(hour * 2 * RowHeight());
}

// With rows of 20 pixels the day is 960 high, so a body of 600 can scroll by 360. A body taller
// than the day gives the range 0 to 0.
void DayView::UpdateScrollRange() {
  const int body = viewport()->height() - HeaderHeight();
  verticalScrollBar()->setRange(0, std::max(0, kRows * RowHeight() - body));
  verticalScrollBar()->setPageStep(std::max(1, body));
}

// The width of a day follows the viewport, so the boxes are laid out again, but the events are not
// read again.
void DayView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  const int top = verticalScrollBar()->value();
  UpdateScrollRange();
  verticalScrollBar()->setValue(top);
  Layout();
}

// Old events and the old note are cleared before the read, so a failed read leaves the note and no
// stale events. Replacing events_ ends the life of every pointer FindEvent has given out.
void DayView::Reload() {
  const Date first = FromQDate(link_.Date());
  const RecordId resource = link_.ResourceId();
  events_.clear();
  notLoaded_.clear();
  const auto current = link_.CurrentResource();
  resourceName_ = current ? ToQString(current->description) : QString();
  if (resource != kNoRecord) {
    auto read = link_.TryRead<std::vector<Event>>([&](CalendarStore& store) {
      // The range runs from midnight of the first day to midnight after the last: three days from
      // the 5th ask for the 5th 00:00 to the 8th 00:00.
      return store.Events(resource, DateTime{first}, DateTime{AddDays(first, numDays_)});
    });
    if (read) {
      events_ = std::move(*read);
    } else {
      notLoaded_ = link_.NotLoadedText();
    }
  } else if (link_.ResourcesUnreadable()) {
    // Having no resource because the resources could not be read is told apart from there simply
    // being none chosen.
    notLoaded_ = link_.NotLoadedText();
  }
  // After a reload the selection is either kNoRecord or the id of an event that is still held.
  if (std::none_of(events_.begin(), events_.end(),
                   [&](const Event& e) { return e.id == selected_; })) {
    selected_ = kNoRecord;
  }
  Layout();
}

// Rebuilds boxes_ from events_ without reading the store: first the all-day band, then the timed
// events day by day. The order in which boxes are added is also the order in which they are
// painted.
void DayView::Layout() {
  boxes_.clear();
  const Date first = FromQDate(link_.Date());
  const int rowH = RowHeight();
  const int lineH = HeadingLineHeight();
  // All-day events: one row each in the band under the day headings.
  int bandRow = 0;
  for (const Event& e : events_) {
    if (!e.allDay) continue;
    // An event that covers several shown days gets one box per day, all in the same band row. One
    // that covers none of them uses up no row.
    bool shown = false;
    for (int day = 0; day < numDays_; ++day) {
      if (!Covers(e, AddDays(first, day))) continue;
      const int x0 = GutterWidth() + day * DayWidth();
      // Two header lines, for the resource name and the day headings, come before the band. With
      // lines of 20 pixels, band row 0 starts at y 41 and is 18 high.
      boxes_.push_back({e.id, QRect(x0 + 2, (2 + bandRow) * lineH + 1, DayWidth() - 3, lineH - 2),
                        true, day});
      shown = true;
    }
    if (shown) ++bandRow;
  }
  // Each band row makes the header one line taller and the body one line shorter, so the scroll
  // range has to follow.
  if (bandRow != bandRows_) {
    bandRows_ = bandRow;
    const int top = verticalScrollBar()->value();
    UpdateScrollRange();
    verticalScrollBar()->setValue(top);
  }
  for (int day = 0; day < numDays_; ++day) {
    const Date date = AddDays(first, day);
    // Lanes: each event takes the first lane free at its start.
    struct Placed {
      const Event* event;
      int lane, start, end;
    };
    // Holds, for each lane, the minute at which its latest event ends. For 9:00-10:00, 9:30-10:30
    // and 10:00-11:00 the lanes are 0, 1 and 0: the third starts at 600, just where lane 0 ends,
    // and touching does not count as overlapping.
    std::vector<int> laneEnds;
    std::vector<Placed> placed;
    for (const Event& e : events_) {
      if (e.allDay) continue;
      const auto part = PartOnDay(e, date);
      if (!part) continue;
      // A short event still gets a box of one row, inside its day.
      const int start = std::min(part->start, 1440 - kSlotMinutes);
      // An event from 9:00 to 9:10 becomes 540 to 570. One from 23:50 to midnight has its start
      // pulled back to 1410, so that its row still ends at 1440.
      const int end = std::min(std::max(part->end, start + kSlotMinutes), 1440);
      std::size_t lane = 0;
      while (lane < laneEnds.size() && laneEnds[lane] > start) ++lane;
      if (lane == laneEnds.size()) laneEnds.push_back(end);
      laneEnds[lane] = end;
      placed.push_back({&e, static_cast<int>(lane), start, end});
    }
    // The lane count holds for the whole day, so an event that overlaps nothing is still as narrow
    // as those that do.
    const int lanes = std::max<int>(1, static_cast<int>(laneEnds.size()));
    const int x0 = GutterWidth() + day * DayWidth();
    const int laneW = std::max(4, (DayWidth() - 4) / lanes);
    for (const Placed& p : placed) {
      // Multiplying before dividing keeps times that lie inside a slot: with rows of 20 pixels,
      // 9:15 is 555 * 20 / 30 = 370, halfway down row 18.
      const int y0 = p.start * rowH / kSlotMinutes;
      const int y1 = p.end * rowH / kSlotMinutes;
      boxes_.push_back(
          {p.event->id, QRect(x0 + 2 + p.lane * laneW, y0, laneW - 1, std::max(4, y1 - y0)), false,
           day});
    }
  }
  viewport()->update();
}

QString DayView::DayHeading(int dayIndex) const { return DayHeadingForms(dayIndex).front(); }

// The forms go from longest to shortest, an order FittingDayHeading depends on: "Monday, March
// 05", "Mon, Mar 5", "Mon 5", "5".
QStringList DayView::DayHeadingForms(int dayIndex) const {
  const Date d = AddDays(FromQDate(link_.Date()), dayIndex);
  const format::DateTime value{d.year, d.month, d.day};
  QStringList forms;
  for (const char* pattern : {"dddd, mmmm dd", "ddd, mmm d", "ddd d", "d"}) {
    forms << QString::fromStdString(format::FormatDate(value, pattern));
  }
  return forms;
}

QString DayView::FittingDayHeading(int dayIndex, int width) const {
  // One form for all shown days: the longest that fits every heading.
  const QStringList forms = DayHeadingForms(dayIndex);
  // The last form is not measured; it is the fallback when no longer one fits, even if it is too
  // wide itself.
  for (int form = 0; form < forms.size() - 1; ++form) {
    bool fits = true;
    for (int day = 0; day < numDays_ && fits; ++day) {
      fits = fontMetrics().horizontalAdvance(DayHeadingForms(day)[form]) <= width;
    }
    if (fits) return forms[form];
  }
  return forms.back();
}

// An event over several days has several boxes; the first found is the one on its earliest shown
// day. An event without a box gives an empty rectangle.
QRect DayView::EventRect(RecordId id) const {
  for (const Box& b : boxes_) {
    if (b.id == id) return ShownRect(b);
  }
  return {};
}

std::vector<int> DayView::DaysShowing(RecordId id) const {
  std::vector<int> days;
  for (const Box& b : boxes_) {
    if (b.id == id) days.push_back(b.day);
  }
  return days;
}

// Turns content coordinates into viewport ones for body boxes: with a header of 60 and a scroll
// value of 280, a box at y 360 shows at 140.
QRect DayView::ShownRect(const Box& box) const {
  if (box.inBand) return box.rect;
  return box.rect.translated(0, HeaderHeight() - verticalScrollBar()->value());
}

// The point is halfway down the slot's row and 3 pixels from the right edge of the day. That is
// just right of the boxes while the lanes fit the day, so it meets the empty slot even beside an
// event. The minutes are rounded down to a slot first: 9:45 gives the row of 9:30.
QPoint DayView::SlotPoint(int dayIndex, int hour, int minute) const {
  const int y = (hour * 60 + minute) / kSlotMinutes * RowHeight() + RowHeight() / 2;
  return QPoint(GutterWidth() + dayIndex * DayWidth() + DayWidth() - 3,
                HeaderHeight() - verticalScrollBar()->value() + y);
}

// Gives nothing for the gutter, the header, the space right of the last day and the space below
// the last row. Row 19 is 570 minutes and so 9:30. The event boxes are not looked at; callers have
// to test for an event first.
std::optional<DateTime> DayView::SlotAt(const QPoint& point) const {
  if (point.x() < GutterWidth() || point.y() < HeaderHeight()) return std::nullopt;
  const int day = (point.x() - GutterWidth()) / DayWidth();
  const int row = (point.y() - HeaderHeight() + verticalScrollBar()->value()) / RowHeight();
  if (day >= numDays_ || row < 0 || row >= kRows) return std::nullopt;
  const int minutes = row * kSlotMinutes;
  return DateTime{AddDays(FromQDate(link_.Date()), day), minutes / 60, minutes % 60, 0};
}

// Boxes are searched from last to first, so that where two overlap the one painted on top is hit.
RecordId DayView::EventAt(const QPoint& point) const {
  const bool inBody = point.y() >= HeaderHeight();
  for (auto it = boxes_.rbegin(); it != boxes_.rend(); ++it) {
    // Above the header's lower edge only band boxes count, and below it only body boxes. Without
    // this a body box scrolled under the header could be hit through it.
    if (it->inBand != inBody && ShownRect(*it).contains(point)) return it->id;
  }
  return kNoRecord;
}

// The pointer leads into events_ and holds only until the next Reload, so callers copy the event
// before anything that may cause one.
const Event* DayView::FindEvent(RecordId id) const {
  for (const Event& e : events_) {
    if (e.id == id) return &e;
  }
  return nullptr;
}

// Draws in the box's own coordinates; for body boxes the caller must have moved the painter by
// header height and scroll position.
void DayView::PaintBox(QPainter& p, const Box& box) const {
  const Event* e = FindEvent(box.id);
  if (e == nullptr) return;
  const QColor fill = CategoryColour(e->category);
  p.fillRect(box.rect, fill);
  p.setPen(box.id == selected_ ? QPen(Qt::black, 2) : QPen(fill.darker(150)));
  // Qt draws an outline one pixel beyond the width and height given, hence the -1.
  p.drawRect(box.rect.adjusted(0, 0, -1, -1));
  p.setPen(TextOn(fill));
  p.drawText(box.rect.adjusted(3, 1, -2, -1), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
             ToQString(e->description));
}

void DayView::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  const int rowH = RowHeight();
  const int headerH = HeaderHeight();
  const int gutter = GutterWidth();
  const int dayW = DayWidth();
  const int scroll = verticalScrollBar()->value();
  const QPalette& pal = palette();
  p.fillRect(viewport()->rect(), QColor(0xD0, 0xD0, 0xD0));

  // Rows: working hours light, the rest shaded.
  p.save();
  // The clip is set before the translation, while coordinates are still the viewport's; it keeps
  // scrolled rows and boxes out of the header.
  p.setClipRect(QRect(0, headerH, viewport()->width(), viewport()->height() - headerH));
  p.translate(0, headerH - scroll);
  // Only rows in sight are drawn: with rows of 20, a scroll value of 280 and a viewport of 600,
  // these are rows 14 to 44.
  const int firstRow = std::max(0, scroll / rowH);
  const int lastRow = std::min(kRows - 1, (scroll + viewport()->height()) / rowH);
  for (int row = firstRow; row <= lastRow; ++row) {
    const int minutes = row * kSlotMinutes;
    const bool active = minutes >= kActiveStartHour * 60 && minutes < kActiveEndHour * 60;
    const QRect r(gutter, row * rowH, dayW * numDays_, rowH);
    p.fillRect(r, active ? QColor(0xFF, 0xFF, 0xE8) : QColor(0xE4, 0xE4, 0xE4));
    p.setPen(QColor(0xB0, 0xB0, 0xB0));
    p.drawLine(gutter, r.bottom(), gutter + dayW * numDays_, r.bottom());
    if (minutes % 60 == 0) {
      p.setPen(pal.color(QPalette::WindowText));
      // The date is only a carrier for the hour; the pattern prints nothing of it.
      const QString label = QString::fromStdString(
          format::FormatDate({2000, 1, 1, minutes / 60, 0, 0}, "h:mm am/pm"));
      p.drawText(QRect(0, r.top(), gutter - 7, rowH), Qt::AlignRight | Qt::AlignVCenter, label);
    }
  }
  p.setPen(QColor(0x80, 0x80, 0x80));
  for (int d = 0; d <= numDays_; ++d) {
    p.drawLine(gutter + d * dayW, 0, gutter + d * dayW, kRows * rowH);
  }
  for (const Box& b : boxes_) {
    if (!b.inBand) PaintBox(p, b);
  }
  // Back to viewport coordinates and no clip, which the note, the header and the band boxes need.
  p.restore();
  if (!notLoaded_.isEmpty()) {
    // Not an empty day: the events could not be read.
    const QRect body(gutter, headerH, dayW * numDays_, viewport()->height() - headerH);
    PaintNotLoaded(p, body, notLoaded_);
  }

  // Header: the resource name over the day headings, then the band of
  // all-day events.
  const int lineH = HeadingLineHeight();
  p.fillRect(QRect(0, 0, viewport()->width(), headerH), pal.color(QPalette::Button));
  p.setPen(pal.color(QPalette::ButtonText));
  p.drawText(QRect(gutter, 0, dayW * numDays_, lineH), Qt::AlignCenter, resourceName_);
  for (int d = 0; d < numDays_; ++d) {
    const QRect r(gutter + d * dayW, lineH, dayW, lineH);
    p.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignCenter, FittingDayHeading(d, dayW - 4));
    p.drawLine(r.left(), lineH, r.left(), headerH);
  }
  for (const Box& b : boxes_) {
    if (b.inBand) PaintBox(p, b);
  }
  p.drawLine(0, headerH - 1, viewport()->width(), headerH - 1);
}

// A press where there is no event clears the selection, since EventAt then gives kNoRecord.
void DayView::mousePressEvent(QMouseEvent* event) {
  setFocus();
  const RecordId hit = EventAt(event->position().toPoint());
  if (hit != selected_) {
    selected_ = hit;
    viewport()->update();
  }
}

// The event is tried before the slot because its box lies over slots. A double click on the
// headings or the gutter finds neither and does nothing.
void DayView::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (const Event* hit = FindEvent(EventAt(at))) {
    EditEvent(*hit);
    return;
  }
  if (auto slot = SlotAt(at)) AddEventAt(*slot);
}

void DayView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Delete) {
    DeleteSelected();
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

// The new event is one slot long, say 9:30 to 10:00, and is only handed to the dialog here, not
// stored.
void DayView::AddEventAt(const DateTime& start) {
  if (!link_.RequireResource()) return;
  Event e;
  e.resourceId = link_.ResourceId();
  e.start = start;
  e.end = AddMinutes(start, kSlotMinutes);
  EditEvent(e);
}

// The extra minute keeps the range from being empty when an event ends at its own start. A failed
// read is passed on as a null pointer, distinct from a list without the event.
bool DayView::StillAsShown(const Event& shown) {
  const auto reread = link_.TryRead<std::vector<Event>>([&](CalendarStore& store) {
    return store.Events(shown.resourceId, shown.start, AddMinutes(shown.end, 1));
  });
  return link_.StillAsShown(shown, reread ? &*reread : nullptr);
}

void DayView::EditEvent(const Event& event) {
  const Event asRead = event;  // event may be one of the shown, which a reload replaces
  if (!link_.RequireWritable()) return;
  // A new event has no stored form to compare with, so only an existing one is checked.
  if (asRead.id != kNoRecord && !StillAsShown(asRead)) return;
  EventDialog dialog(link_, asRead, this);
  RecordId id = asRead.id;
  // Storing is set up before exec runs the dialog. The address of id is handed over, so id must
  // live until exec returns; the value it then holds becomes the selection.
  StoreOnOk(link_, dialog, asRead, &CalendarStore::AddEvent, &CalendarStore::UpdateEvent, &id);
  if (dialog.exec() != QDialog::Accepted) {
    Reload();  // the day as it is stored now, whatever was refused meanwhile
    return;
  }
  selected_ = id;
  viewport()->update();
}

void DayView::DeleteSelected() {
  const Event* shown = FindEvent(selected_);
  if (shown == nullptr) return;
  // A copy is needed because the pointer leads into events_, which a reload during the check or
  // the question would replace.
  const Event asRead = *shown;
  if (!link_.RequireWritable() || !StillAsShown(asRead)) return;
  if (!link_.Ask(ToQString(DeleteQuestion(EventSpanText(asRead))))) return;
  // The selection is dropped only when the change succeeds; after a failure the event stays
  // selected.
  if (link_.Change([&](CalendarStore& store) { store.DeleteEvent(asRead); })) {
    selected_ = kNoRecord;
  }
}

}  // namespace qbx::calendar
