#include "calendar/ui/day_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

#include "calendar/ui/calendar_dialogs.h"
#include "calendar/ui/calendar_link.h"
#include "format/picture_format.h"

namespace qbx::calendar {

namespace {
constexpr int kRows = 24 * 60 / DayView::kSlotMinutes;

QColor CategoryColour(int category) { return QColor(static_cast<QRgb>(CategoryOf(category).rgb)); }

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
int DayView::HeaderHeight() const { return 2 * (fontMetrics().height() + 4); }
int DayView::GutterWidth() const {
  return fontMetrics().horizontalAdvance(QStringLiteral("12:00 pm")) + 7 + 6;
}
int DayView::DayWidth() const {
  return std::max(20, (viewport()->width() - GutterWidth()) / std::max(1, numDays_));
}

void DayView::SetNumDays(int days) {
  days = std::clamp(days, 1, 7);
  if (days == numDays_) return;
  numDays_ = days;
  Reload();
}

int DayView::TopHour() const { return verticalScrollBar()->value() / (RowHeight() * 2); }

void DayView::ScrollToHour(int hour) {
  UpdateScrollRange();
  verticalScrollBar()->setValue(hour * 2 * RowHeight());
}

void DayView::UpdateScrollRange() {
  const int body = viewport()->height() - HeaderHeight();
  verticalScrollBar()->setRange(0, std::max(0, kRows * RowHeight() - body));
  verticalScrollBar()->setPageStep(std::max(1, body));
}

void DayView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  const int top = verticalScrollBar()->value();
  UpdateScrollRange();
  verticalScrollBar()->setValue(top);
  Layout();
}

void DayView::Reload() {
  const Date first = FromQDate(link_.Date());
  const RecordId resource = link_.ResourceId();
  events_.clear();
  if (resource != kNoRecord) {
    events_ = link_.Read<std::vector<Event>>([&](CalendarStore& store) {
      return store.Events(resource, DateTime{first}, DateTime{AddDays(first, numDays_)});
    });
  }
  if (std::none_of(events_.begin(), events_.end(),
                   [&](const Event& e) { return e.id == selected_; })) {
    selected_ = kNoRecord;
  }
  Layout();
}

void DayView::Layout() {
  boxes_.clear();
  const Date first = FromQDate(link_.Date());
  const int rowH = RowHeight();
  for (int day = 0; day < numDays_; ++day) {
    const std::int64_t dayStart = MinuteNumber(DateTime{AddDays(first, day)});
    const std::int64_t dayEnd = dayStart + 1440;
    // Lanes: each event takes the first lane free at its start.
    std::vector<std::int64_t> laneEnds;
    std::vector<std::pair<const Event*, int>> placed;
    for (const Event& e : events_) {
      const std::int64_t s = std::max(MinuteNumber(e.start), dayStart);
      const std::int64_t en = std::min(std::max(MinuteNumber(e.end), s + kSlotMinutes), dayEnd);
      if (s >= dayEnd || en <= dayStart) continue;
      std::size_t lane = 0;
      while (lane < laneEnds.size() && laneEnds[lane] > s) ++lane;
      if (lane == laneEnds.size()) laneEnds.push_back(en);
      laneEnds[lane] = en;
      placed.emplace_back(&e, static_cast<int>(lane));
    }
    const int lanes = std::max<int>(1, static_cast<int>(laneEnds.size()));
    const int x0 = GutterWidth() + day * DayWidth();
    const int laneW = std::max(4, (DayWidth() - 4) / lanes);
    for (auto [e, lane] : placed) {
      const std::int64_t s = std::max(MinuteNumber(e->start), dayStart) - dayStart;
      const std::int64_t en =
          std::min(std::max(MinuteNumber(e->end), MinuteNumber(e->start) + kSlotMinutes),
                   dayEnd) - dayStart;
      const int y0 = static_cast<int>(s * rowH / kSlotMinutes);
      const int y1 = static_cast<int>(en * rowH / kSlotMinutes);
      boxes_.push_back({e->id, QRect(x0 + 2 + lane * laneW, y0, laneW - 1, std::max(4, y1 - y0))});
    }
  }
  viewport()->update();
}

QString DayView::DayHeading(int dayIndex) const {
  const Date d = AddDays(FromQDate(link_.Date()), dayIndex);
  return QString::fromStdString(format::FormatDate({d.year, d.month, d.day}, "dddd, mmmm dd"));
}

QRect DayView::EventRect(RecordId id) const {
  for (const Box& b : boxes_) {
    if (b.id == id) return b.rect.translated(0, HeaderHeight() - verticalScrollBar()->value());
  }
  return {};
}

QPoint DayView::SlotPoint(int dayIndex, int hour, int minute) const {
  const int y = (hour * 60 + minute) / kSlotMinutes * RowHeight() + RowHeight() / 2;
  return QPoint(GutterWidth() + dayIndex * DayWidth() + DayWidth() - 3,
                HeaderHeight() - verticalScrollBar()->value() + y);
}

std::optional<DateTime> DayView::SlotAt(const QPoint& point) const {
  if (point.x() < GutterWidth() || point.y() < HeaderHeight()) return std::nullopt;
  const int day = (point.x() - GutterWidth()) / DayWidth();
  const int row = (point.y() - HeaderHeight() + verticalScrollBar()->value()) / RowHeight();
  if (day >= numDays_ || row < 0 || row >= kRows) return std::nullopt;
  const int minutes = row * kSlotMinutes;
  return DateTime{AddDays(FromQDate(link_.Date()), day), minutes / 60, minutes % 60, 0};
}

RecordId DayView::EventAt(const QPoint& point) const {
  const QPoint content(point.x(), point.y() - HeaderHeight() + verticalScrollBar()->value());
  if (point.y() < HeaderHeight()) return kNoRecord;
  for (auto it = boxes_.rbegin(); it != boxes_.rend(); ++it) {
    if (it->rect.contains(content)) return it->id;
  }
  return kNoRecord;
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
  p.setClipRect(QRect(0, headerH, viewport()->width(), viewport()->height() - headerH));
  p.translate(0, headerH - scroll);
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
    const Event* e = nullptr;
    for (const Event& candidate : events_) {
      if (candidate.id == b.id) {
        e = &candidate;
        break;
      }
    }
    if (e == nullptr) continue;
    const QColor fill = CategoryColour(e->category);
    p.fillRect(b.rect, fill);
    p.setPen(b.id == selected_ ? QPen(Qt::black, 2) : QPen(fill.darker(150)));
    p.drawRect(b.rect.adjusted(0, 0, -1, -1));
    p.setPen(TextOn(fill));
    p.drawText(b.rect.adjusted(3, 1, -2, -1), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               ToQString(e->description));
  }
  p.restore();

  // Header: the resource name over the day headings.
  const int lineH = headerH / 2;
  p.fillRect(QRect(0, 0, viewport()->width(), headerH), pal.color(QPalette::Button));
  p.setPen(pal.color(QPalette::ButtonText));
  const auto resource = link_.CurrentResource();
  p.drawText(QRect(gutter, 0, dayW * numDays_, lineH), Qt::AlignCenter,
             resource ? ToQString(resource->description) : QString());
  for (int d = 0; d < numDays_; ++d) {
    const QRect r(gutter + d * dayW, lineH, dayW, lineH);
    p.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignCenter, DayHeading(d));
    p.drawLine(r.left(), lineH, r.left(), headerH);
  }
  p.drawLine(0, headerH - 1, viewport()->width(), headerH - 1);
}

void DayView::mousePressEvent(QMouseEvent* event) {
  setFocus();
  const RecordId hit = EventAt(event->position().toPoint());
  if (hit != selected_) {
    selected_ = hit;
    viewport()->update();
  }
}

void DayView::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (const RecordId hit = EventAt(at); hit != kNoRecord) {
    for (const Event& e : events_) {
      if (e.id == hit) {
        EditEvent(e);
        return;
      }
    }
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

void DayView::AddEventAt(const DateTime& start) {
  if (!link_.RequireResource()) return;
  Event e;
  e.resourceId = link_.ResourceId();
  e.start = start;
  e.end = AddMinutes(start, kSlotMinutes);
  EditEvent(e);
}

void DayView::EditEvent(const Event& event) {
  EventDialog dialog(link_, event, this);
  if (dialog.exec() != QDialog::Accepted) return;
  Event result = dialog.Result();
  RecordId id = kNoRecord;
  if (link_.Change([&](CalendarStore& store) { id = store.SaveEvent(result); })) {
    selected_ = id;
    viewport()->update();
  }
}

void DayView::DeleteSelected() {
  if (selected_ == kNoRecord) return;
  if (!link_.Ask(QStringLiteral("Delete this event?"))) return;
  const RecordId id = selected_;
  if (link_.Change([&](CalendarStore& store) { store.DeleteEvent(id); })) selected_ = kNoRecord;
}

}  // namespace qbx::calendar
