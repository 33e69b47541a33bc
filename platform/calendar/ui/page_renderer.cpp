/*
 * Paints printed calendar pages from a format whose elements are placed by percentages of the page
 * area. CountReportPages and PaintReport each build a PageRenderer, ask PagesFor how many pages a
 * date needs, and PaintReport then calls Paint for each of them. Only task and contact lists run
 * on to further pages; their lines are read once per renderer and cached, so that counting and
 * painting see the same list. Events are read anew for each day, week or month element painted.
 * Text sizes are worked out in device pixels from the resolution and the size of the element.
 */
#include "platform/calendar/ui/page_renderer.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "platform/calendar/core/date_entry.h"
#include "platform/calendar/core/event_day_text.h"
#include "platform/calendar/core/event_days.h"
#include "platform/calendar/core/printed_day.h"
#include "platform/calendar/ui/calendar_link.h"

namespace qbx::calendar {
namespace {

const char* const kMonthNames[] = {"January", "February", "March",     "April",
                                   "May",     "June",     "July",      "August",
                                   "September", "October", "November", "December"};
const char* const kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
const char* const kShortDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

QString Q(const std::string& s) { return QString::fromStdString(s); }

QFont PrintFont(double pixelSize, bool bold = false) {
  QFont font(QStringLiteral("DejaVu Sans"));
  // QFont does not accept a pixel size of 0 or less, hence at least 1.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
  font.setBold(bold);
  return font;
}

// Text sizes follow the element's size, so a small element on a large page
// stays readable and a large one is not crowded: from 6 to 11 points, in
// pixels of the device painted on.
double BaseSize(const QPainter& p, const QRectF& r) {
  const double dpi = p.device() ? p.device()->logicalDpiY() : 96.0;
  // One 45th of the shorter side, in points, is clamped to the range. At 600 dots per inch a side
  // of 4500 pixels is 540 points and gives 12, cut to 11, which is about 92 pixels.
  const double points = std::clamp(std::min(r.width(), r.height()) / dpi * 72.0 / 45.0, 6.0, 11.0);
  return points * dpi / 72.0;
}

// A category's colour faded towards white, so black text on it stays legible.
QColor Faded(std::uint32_t rgb) {
  // Moves each channel three quarters of the way to 255: 0 becomes 191, 128 becomes 223 and 255
  // stays.
  auto mix = [](std::uint32_t c) { return static_cast<int>(c + (255 - c) * 3 / 4); };
  return QColor(mix((rgb >> 16) & 0xFF), mix((rgb >> 8) & 0xFF), mix(rgb & 0xFF));
}

std::string TwoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

std::string ClockText(int hour, int minute) { return FormatEnteredTime(hour, minute); }

}  // namespace

// The month must be 1 to 12, as it indexes the table directly. The day has two digits: "Monday,
// March 05".
std::string DayHeadingText(const Date& date) {
  return std::string(kDayNames[Weekday(date)]) + ", " + kMonthNames[date.month - 1] + " " +
         TwoDigits(date.day);
}

std::string MonthHeadingText(int year, int month) {
  return std::string(kMonthNames[month - 1]) + " " + std::to_string(year);
}

PageRenderer::PageRenderer(const PrintFormat& format, const PrinterSettings& settings,
                           PrintData data)
    : format_(format), settings_(settings), data_(data) {}

// Offsets and sizes are percentages of the area: in an area 1000 wide that starts at x 50, left 25
// and width 50 give x 300 and width 500.
QRectF PageRenderer::ElementRect(const PrintElement& e, const QRectF& area) const {
  return QRectF(area.left() + area.width() * e.left / 100.0,
                area.top() + area.height() * e.top / 100.0, area.width() * e.width / 100.0,
                area.height() * e.height / 100.0);
}

// The rectangle is centred on the origin because Paint moves the origin to the element's centre
// before it rotates. A quarter turn swaps the sides: an element 200 wide and 600 high is laid out
// as 600 by 200 and fills its place once turned.
QRectF PageRenderer::LocalRect(const PrintElement& e, const QRectF& rect) {
  const bool quarter = e.rotation == Rotation::R90 || e.rotation == Rotation::R270;
  const double w = quarter ? rect.height() : rect.width();
  const double h = quarter ? rect.width() : rect.height();
  return QRectF(-w / 2, -h / 2, w, h);
}

// Without a store or a resource there are no events, and the views still print their empty grids.
// The range ends at midnight after the last day.
std::vector<Event> PageRenderer::EventsOf(const Date& from, int days) {
  if (data_.store == nullptr || data_.resourceId == kNoRecord) return {};
  return data_.store->Events(data_.resourceId, DateTime{from, 0, 0, 0},
                             DateTime{AddDays(from, days), 0, 0, 0});
}

std::vector<std::string> PageRenderer::ListLinesOf(ItemType type, const Date&) {
  std::vector<std::string> lines;
  if (data_.store == nullptr || data_.resourceId == kNoRecord) return lines;
  if (type == ItemType::Tasks) {
    for (const Task& t : data_.store->Tasks(data_.resourceId)) {
      std::string line = (t.complete ? "[x] " : "[ ] ") + t.description;
      if (t.dueDate) line += "  (due " + FormatEnteredDate(*t.dueDate) + ")";
      lines.push_back(std::move(line));
    }
  } else {
    for (const Contact& c : data_.store->Contacts(data_.resourceId)) {
      // Builds "Last, First" and then the details that are filled in, each after two spaces. The
      // comma is left out when there is no last name.
      std::string line = c.lastName;
      if (!c.firstName.empty()) line += (line.empty() ? "" : ", ") + c.firstName;
      for (const std::string* extra : {&c.company, &c.workPhone, &c.email}) {
        if (!extra->empty()) line += "  " + *extra;
      }
      lines.push_back(std::move(line));
    }
  }
  return lines;
}

// The fonts and the factors 1.4, 1.5 and 1.2 must stay the same as in PaintList, or lines would
// run over the bottom or leave a gap. A height of 1000 with a title of 60 and rows of 20 holds 47.
// The result is at least 1 because PagesFor divides by it.
int PageRenderer::ListRowsPerPage(QPainter& p, const QRectF& local) const {
  const double base = BaseSize(p, local);
  const double title = QFontMetricsF(PrintFont(base * 1.4, true), p.device()).height() * 1.5;
  const double row = QFontMetricsF(PrintFont(base), p.device()).height() * 1.2;
  return std::max(1, static_cast<int>((local.height() - title) / row));
}

// The type alone is the key, since ListLinesOf does not use the date. A report over many dates
// therefore reads each list once.
const std::vector<std::string>& PageRenderer::CachedListLines(ItemType type, const Date& date) {
  auto it = listLines_.find(type);
  if (it == listLines_.end()) it = listLines_.emplace(type, ListLinesOf(type, date)).first;
  return it->second;
}

// The longest list sets the number of pages, and a format without lists, or with empty ones, still
// gets one.
int PageRenderer::PagesFor(QPainter& p, const QRectF& area, const Date& date) {
  int pages = 1;
  for (const PrintElement& e : format_.elements) {
    if (e.itemType != ItemType::Tasks && e.itemType != ItemType::Contacts) continue;
    const QRectF local = LocalRect(e, ElementRect(e, area));
    const auto& lines = CachedListLines(e.itemType, AddDays(date, e.dayOffset));
    const int rows = ListRowsPerPage(p, local);
    // Rounds up: with 47 rows, 94 lines need (94 + 46) / 47 = 2 pages and 95 lines need 3.
    pages = std::max(pages, static_cast<int>((lines.size() + rows - 1) / rows));
  }
  return pages;
}

// Page 0 draws every element that has a size; later pages draw only the lists, which carry on from
// the page before.
void PageRenderer::Paint(QPainter& p, const QRectF& area, const Date& date, int page) {
  for (const PrintElement& e : format_.elements) {
    const bool list = e.itemType == ItemType::Tasks || e.itemType == ItemType::Contacts;
    if (page > 0 && !list) continue;
    const QRectF rect = ElementRect(e, area);
    if (rect.width() <= 0 || rect.height() <= 0) continue;
    // Restored also when a store read fails in the middle of an element.
    struct SavedState {
      QPainter& painter;
      explicit SavedState(QPainter& p) : painter(p) { painter.save(); }
      ~SavedState() { painter.restore(); }
    } saved(p);
    // The translation comes before the rotation so that the element turns about its own centre and
    // not about the corner of the page.
    p.translate(rect.center());
    // The enum's value is used as the angle in degrees. Qt turns clockwise for positive angles,
    // hence the minus.
    p.rotate(-static_cast<double>(static_cast<int>(e.rotation)));  // counter-clockwise
    PaintElement(p, e, LocalRect(e, rect), AddDays(date, e.dayOffset), page);
  }
}

void PageRenderer::PaintElement(QPainter& p, const PrintElement& e, const QRectF& r,
                                const Date& date, int page) {
  switch (e.itemType) {
    case ItemType::DayView: PaintDayView(p, r, date); break;
    case ItemType::WeekView: PaintWeekView(p, r, date); break;
    case ItemType::MonthView: PaintMonthView(p, r, date); break;
    case ItemType::Calendar: PaintCalendar(p, r, date); break;
    case ItemType::Shape: PaintShape(p, r, e); break;
    case ItemType::Caption: PaintCaption(p, r, e); break;
    case ItemType::Tasks: PaintList(p, r, "Tasks", CachedListLines(e.itemType, date), page); break;
    case ItemType::Contacts:
      PaintList(p, r, "Contacts", CachedListLines(e.itemType, date), page);
      break;
  }
}

void PageRenderer::PaintDayView(QPainter& p, const QRectF& r, const Date& date) {
  const double base = BaseSize(p, r);
  const QFont headFont = PrintFont(base * 1.4, true);
  const QFont font = PrintFont(base);
  p.setPen(QPen(Qt::black, 0));
  p.setFont(headFont);
  const double headHeight = QFontMetricsF(headFont, p.device()).height() * 1.5;
  p.drawText(QRectF(r.left(), r.top(), r.width(), headHeight), Qt::AlignCenter,
             Q(DayHeadingText(date)));
  const PrintedHours hours = PrintedDayHours(settings_);
  // A granularity of 0 or less falls back to half hours, which also keeps the division below
  // valid. Hours from 8 to 17 then give 18 rows.
  const int slot = settings_.granularityMinutes > 0 ? settings_.granularityMinutes : 30;
  const int rows = std::max(1, (hours.end - hours.start) * 60 / slot);

  // Events as boxes over their rows; overlapping ones side by side. What
  // lies outside the printed hours, and all-day events, are listed with their
  // own times in bands above and below the rows, never put in a row they do
  // not occupy.
  const auto events = EventsOf(date, 1);
  const int firstMinute = hours.start * 60;
  PrintedDay day = ArrangePrintedDay(events, date, firstMinute, hours.end * 60, slot);
  std::vector<std::string>& above = day.above;
  std::vector<std::string>& below = day.below;
  // top and bottom first hold row positions counted from the top of the grid; they become device
  // coordinates once the height of a row is known.
  struct Placed {
    const Event* event;
    double top, bottom;
    int column;
    int columns;
    std::string label;
  };
  std::vector<Placed> placed;
  for (PrintedBox& box : day.boxes) {
    placed.push_back({box.event, box.firstRow, box.endRow, 0, 1, std::move(box.label)});
  }
  const double bandLine = QFontMetricsF(font, p.device()).height() * 1.2;
  // Each band may take up to a third of the element's height, but one line is always allowed.
  const int maxBandLines = std::max(1, static_cast<int>(r.height() / 3 / bandLine));
  // The last permitted line is given up for the count: with 10 lines and room for 4, three stay
  // and the fourth reads "and 7 more".
  auto fitLines = [&](std::vector<std::string>& lines) {
    if (static_cast<int>(lines.size()) <= maxBandLines) return;
    const std::size_t hidden = lines.size() - static_cast<std::size_t>(maxBandLines - 1);
    lines.resize(static_cast<std::size_t>(maxBandLines - 1));
    lines.push_back("and " + std::to_string(hidden) + " more");
  };
  fitLines(above);
  fitLines(below);
  // The rows get the height that the heading and the bands leave, so the bands must have been
  // shortened before this point.
  const double gridTop = r.top() + headHeight + above.size() * bandLine;
  const QRectF grid(r.left(), gridTop, r.width(),
                    r.bottom() - below.size() * bandLine - gridTop);
  const double rowHeight = grid.height() / rows;
  p.setFont(font);
  auto bandText = [&](const std::vector<std::string>& lines, double top) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const QRectF line(r.left() + 2, top + i * bandLine, r.width() - 4, bandLine);
      p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                 QFontMetricsF(font, p.device()).elidedText(Q(lines[i]), Qt::ElideRight,
                                                            line.width()));
    }
  };
  bandText(above, r.top() + headHeight);
  bandText(below, grid.bottom());
  // The time column is as wide as a long time needs, but takes no more than a quarter of a narrow
  // element.
  const double gutter =
      std::min(grid.width() * 0.25, QFontMetricsF(font, p.device())
                                        .horizontalAdvance(QStringLiteral("12:00 AM")) * 1.2);
  // One line more than there are rows closes the last one. Only rows that lie whole hours after
  // the first get a time: every second row for 30-minute slots, every fourth for 45-minute ones.
  for (int i = 0; i <= rows; ++i) {
    const double y = grid.top() + i * rowHeight;
    p.drawLine(QPointF(grid.left(), y), QPointF(grid.right(), y));
    if (i < rows && (i * slot) % 60 == 0) {
      const int minutes = firstMinute + i * slot;
      p.drawText(QRectF(grid.left(), y, gutter, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                 Q(ClockText(minutes / 60, minutes % 60)));
    }
  }
  p.drawRect(grid);
  p.drawLine(QPointF(grid.left() + gutter, grid.top()), QPointF(grid.left() + gutter, grid.bottom()));
  for (Placed& pl : placed) {
    pl.top = grid.top() + pl.top * rowHeight;
    pl.bottom = grid.top() + pl.bottom * rowHeight;
  }
  // The grouping below looks only at events placed earlier and so needs them sorted by top. The
  // stable sort keeps events with the same start in their former order.
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Placed& a, const Placed& b) { return a.top < b.top; });
  // Overlapping events share their rows side by side; each group of them
  // is as wide as the day.
  std::size_t groupStart = 0;
  // groupBottom is the lowest edge reached in the current group, and columnEnds holds the lower
  // edge of the last event in each of its columns.
  double groupBottom = 0;
  std::vector<double> columnEnds;
  // The width of a group is known only when it ends, so its members get their number of columns
  // here, afterwards.
  auto closeGroup = [&](std::size_t end) {
    for (std::size_t i = groupStart; i < end; ++i) {
      placed[i].columns = static_cast<int>(columnEnds.size());
    }
    columnEnds.clear();
    groupStart = end;
  };
  for (std::size_t i = 0; i < placed.size(); ++i) {
    Placed& pl = placed[i];
    // For 9-11, 10-12, 11-12 and 12-13 the columns are 0, 1 and 0, and the fourth event starts
    // where the group ends, so it opens a new group and gets the full width. The 0.01 absorbs
    // rounding, so that events which only touch are not taken as overlapping.
    if (i > groupStart && pl.top >= groupBottom - 0.01) closeGroup(i);
    if (i == groupStart) groupBottom = pl.bottom;
    int column = 0;
    while (column < static_cast<int>(columnEnds.size()) && columnEnds[column] > pl.top + 0.01) {
      ++column;
    }
    // The 0 only makes room for a new column; the next line overwrites it.
    if (column == static_cast<int>(columnEnds.size())) columnEnds.push_back(0);
    columnEnds[column] = pl.bottom;
    pl.column = column;
    groupBottom = std::max(groupBottom, pl.bottom);
  }
  // The last group has no following event to close it, so without this call its members would keep
  // a column count of 1 and cover each other.
  closeGroup(placed.size());
  const double left = grid.left() + gutter;
  for (const Placed& pl : placed) {
    const double width = (grid.right() - left) / std::max(1, pl.columns);
    const QRectF box(left + pl.column * width, pl.top, width, pl.bottom - pl.top);
    p.fillRect(box, Faded(CategoryOf(pl.event->category).rgb));
    p.drawRect(box);
    p.drawText(box.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               Q(pl.label));
  }
}

// The seven days run from the date given, whatever its weekday.
void PageRenderer::PaintWeekView(QPainter& p, const QRectF& r, const Date& date) {
  const double base = BaseSize(p, r);
  const QFont headFont = PrintFont(base * 1.1, true);
  const QFont font = PrintFont(base);
  const auto events = EventsOf(date, 7);
  p.setPen(QPen(Qt::black, 0));
  // Two columns of days, Monday-style boxes: four on the left, three on the right.
  const double boxWidth = r.width() / 2;
  const double boxHeight = r.height() / 4;
  for (int d = 0; d < 7; ++d) {
    const Date day = AddDays(date, d);
    // Days 0 to 3 fill the left column and 4 to 6 the right: day 5 is in column 1, row 1. The
    // lowest box on the right stays undrawn.
    const QRectF box(r.left() + (d / 4) * boxWidth, r.top() + (d % 4) * boxHeight, boxWidth,
                     boxHeight);
    p.drawRect(box);
    p.setFont(headFont);
    const double headHeight = QFontMetricsF(headFont, p.device()).height() * 1.3;
    p.drawText(QRectF(box.left() + 4, box.top(), box.width() - 8, headHeight),
               Qt::AlignLeft | Qt::AlignVCenter, Q(DayHeadingText(day)));
    p.setFont(font);
    const double line = QFontMetricsF(font, p.device()).height();
    double y = box.top() + headHeight;
    for (const Event& ev : events) {
      if (!Covers(ev, day)) continue;
      // When the next line would pass the bottom, dots go at the right end of the last line used
      // and the day's other events are left out.
      if (y + line > box.bottom()) {
        p.drawText(QRectF(box.left() + 4, y - line, box.width() - 8, line), Qt::AlignRight, QStringLiteral("..."));
        break;
      }
      const std::string text = StartOnDayText(ev, day) + " " + ev.description;
      p.drawText(QRectF(box.left() + 4, y, box.width() - 8, line), Qt::AlignLeft, Q(text));
      y += line;
    }
  }
}

void PageRenderer::PaintMonthView(QPainter& p, const QRectF& r, const Date& date) {
  const double base = BaseSize(p, r);
  const QFont headFont = PrintFont(base * 1.4, true);
  const QFont font = PrintFont(base * 0.9);
  p.setPen(QPen(Qt::black, 0));
  p.setFont(headFont);
  const double headHeight = QFontMetricsF(headFont, p.device()).height() * 1.5;
  p.drawText(QRectF(r.left(), r.top(), r.width(), headHeight), Qt::AlignCenter,
             Q(MonthHeadingText(date.year, date.month)));
  // Whatever day the date names, the whole month is read and drawn.
  const Date first{date.year, date.month, 1};
  const int days = DaysInMonth(date.year, date.month);
  const auto events = EventsOf(first, days);
  p.setFont(font);
  const double line = QFontMetricsF(font, p.device()).height();
  const double cellWidth = r.width() / 7;
  const QRectF names(r.left(), r.top() + headHeight, r.width(), line * 1.3);
  for (int c = 0; c < 7; ++c) {
    p.drawText(QRectF(names.left() + c * cellWidth, names.top(), cellWidth, names.height()),
               Qt::AlignCenter, QString::fromLatin1(kShortDayNames[c]));
  }
  const QRectF grid(r.left(), names.bottom(), r.width(), r.bottom() - names.bottom());
  // The cells are always a sixth of the grid high, so months of four, five or six weeks have cells
  // of the same size.
  const double cellHeight = grid.height() / 6;
  const int lead = Weekday(first);
  for (int d = 1; d <= days; ++d) {
    // Cells count from the Sunday of the first week. April 2026 starts on a Wednesday, so lead is
    // 3 and the 30th is cell 32: row 4, column 4. Cells before the 1st and after the last day are
    // not drawn.
    const int cell = lead + d - 1;
    const QRectF box(grid.left() + (cell % 7) * cellWidth, grid.top() + (cell / 7) * cellHeight,
                     cellWidth, cellHeight);
    p.drawRect(box);
    p.drawText(box.adjusted(2, 0, -2, 0), Qt::AlignRight | Qt::AlignTop, QString::number(d));
    // The first line of the cell is kept for the day's number. Events that no longer fit below it
    // are left out without a mark.
    double y = box.top() + line;
    const Date day{date.year, date.month, d};
    for (const Event& ev : events) {
      if (!Covers(ev, day)) continue;
      if (y + line > box.bottom()) break;
      p.drawText(QRectF(box.left() + 2, y, box.width() - 4, line), Qt::AlignLeft,
                 Q(ev.description));
      y += line;
    }
  }
}

void PageRenderer::PaintCalendar(QPainter& p, const QRectF& r, const Date& date) {
  const double base = BaseSize(p, r);
  const QFont headFont = PrintFont(base * 1.2, true);
  const QFont font = PrintFont(base);
  p.setPen(QPen(Qt::black, 0));
  const double cellWidth = r.width() / 7;
  // Eight equal rows: the month's name, the day names and six weeks, which is why the weeks start
  // at row 2 below.
  const double cellHeight = r.height() / 8;
  p.setFont(headFont);
  p.drawText(QRectF(r.left(), r.top(), r.width(), cellHeight), Qt::AlignCenter,
             Q(MonthHeadingText(date.year, date.month)));
  p.setFont(font);
  for (int c = 0; c < 7; ++c) {
    p.drawText(QRectF(r.left() + c * cellWidth, r.top() + cellHeight, cellWidth, cellHeight),
               Qt::AlignCenter, QString::fromLatin1(kShortDayNames[c]).left(2));
  }
  const int lead = Weekday(Date{date.year, date.month, 1});
  for (int d = 1; d <= DaysInMonth(date.year, date.month); ++d) {
    const int cell = lead + d - 1;
    const QRectF box(r.left() + (cell % 7) * cellWidth, r.top() + (2 + cell / 7) * cellHeight,
                     cellWidth, cellHeight);
    QFont dayFont = font;
    // Only the day of the date being printed is bold; no events are read for this element.
    dayFont.setBold(d == date.day);
    p.setFont(dayFont);
    p.drawText(box, Qt::AlignCenter, QString::number(d));
  }
  p.setFont(font);
}

void PageRenderer::PaintShape(QPainter& p, const QRectF& r, const PrintElement& e) {
  // The pen width is in pixels of a 96-per-inch screen, scaled to the device.
  const double scale = p.device() ? p.device()->logicalDpiX() / 96.0 : 1.0;
  // A width of 2 becomes 4 pixels at 192 dots per inch. Width 0 gives Qt's thinnest line, one
  // pixel on any device.
  const double pen = std::max(0, e.penWidth) * scale;
  p.setPen(QPen(Qt::black, pen));
  p.setBrush(Qt::NoBrush);
  // Qt centres an outline on its path, so the shape is drawn in by half the pen width to keep a
  // thick line inside the element.
  const QRectF inner = r.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
  if (e.shape == ShapeKind::Ellipse) {
    p.drawEllipse(inner);
  } else {
    p.drawRect(inner);
  }
}

void PageRenderer::PaintCaption(QPainter& p, const QRectF& r, const PrintElement& e) {
  QFont font(Q(e.font.family));
  const double scale = p.device() ? p.device()->logicalDpiY() / 96.0 : 1.0;
  // The stored size is in pixels of a 96-per-inch screen: 16 becomes 100 at 600 dots per inch.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(e.font.pixelSize * scale))));
  font.setBold(e.font.bold);
  font.setItalic(e.font.italic);
  p.setFont(font);
  p.setPen(QPen(Qt::black, 0));
  p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, Q(e.caption));
}

void PageRenderer::PaintList(QPainter& p, const QRectF& r, const char* title,
                             const std::vector<std::string>& lines, int page) {
  const double base = BaseSize(p, r);
  const QFont headFont = PrintFont(base * 1.4, true);
  const QFont font = PrintFont(base);
  p.setPen(QPen(Qt::black, 0));
  p.setFont(headFont);
  const double headHeight = QFontMetricsF(headFont, p.device()).height() * 1.5;
  const int rows = ListRowsPerPage(p, r);
  const std::size_t first = static_cast<std::size_t>(page) * rows;
  QString heading = QString::fromLatin1(title);
  if (page > 0) heading += QStringLiteral(" (continued)");
  p.drawText(QRectF(r.left(), r.top(), r.width(), headHeight), Qt::AlignLeft | Qt::AlignVCenter,
             heading);
  p.setFont(font);
  // Must match the row height in ListRowsPerPage, which decided how many lines fit.
  const double row = QFontMetricsF(font, p.device()).height() * 1.2;
  for (std::size_t i = first; i < lines.size() && i < first + rows; ++i) {
    const double y = r.top() + headHeight + (i - first) * row;
    // Each entry takes exactly one row; a longer one is cut with an ellipsis, as wrapping would
    // upset the page count.
    p.drawText(QRectF(r.left(), y, r.width(), row), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(font, p.device()).elidedText(Q(lines[i]), Qt::ElideRight, r.width()));
  }
}

namespace {
// Only the size of the paint rectangle is used, with the painter's origin taken as its corner. The
// margins are subtracted as they are, in device pixels.
QRectF PrintableArea(QPagedPaintDevice& device, const PrinterSettings& settings) {
  const QRect paint = device.pageLayout().paintRectPixels(device.logicalDpiX());
  return QRectF(settings.marginLeft, settings.marginTop,
                paint.width() - settings.marginLeft - settings.marginRight,
                paint.height() - settings.marginTop - settings.marginBottom);
}
}  // namespace

int CountReportPages(QPagedPaintDevice& device, const PrintFormat& format,
                     const PrinterSettings& settings, PrintData data,
                     const std::vector<Date>& dates) {
  // Text is measured on an image of the device's resolution.
  QImage measure(1, 1, QImage::Format_RGB32);
  // QImage takes dots per metre: 600 per inch is 600 / 0.0254, rounded to 23622. Matching
  // resolutions give the same text heights, and so the same number of rows, as on the device.
  measure.setDotsPerMeterX(static_cast<int>(std::lround(device.logicalDpiX() / 0.0254)));
  measure.setDotsPerMeterY(static_cast<int>(std::lround(device.logicalDpiY() / 0.0254)));
  QPainter painter(&measure);
  const QRectF area = PrintableArea(device, settings);
  // This renderer has its own list cache and so reads the store itself, apart from the one that
  // paints.
  PageRenderer renderer(format, settings, data);
  int pages = 0;
  for (const Date& date : dates) pages += renderer.PagesFor(painter, area, date);
  return pages;
}

int PaintReport(QPainter& painter, QPagedPaintDevice& device, const PrintFormat& format,
                const PrinterSettings& settings, PrintData data, const std::vector<Date>& dates,
                const PageProgress& progress) {
  const QRectF area = PrintableArea(device, settings);
  PageRenderer renderer(format, settings, data);
  // Counting costs a further read of the lists, so it is done only when someone wants progress;
  // otherwise total stays 0 and unused.
  const int total = progress ? CountReportPages(device, format, settings, data, dates) : 0;
  int pages = 0;
  for (const Date& date : dates) {
    const int count = renderer.PagesFor(painter, area, date);
    for (int page = 0; page < count; ++page) {
      // Called before each page with the number already finished, so the first call passes 0. When
      // it returns false the report stops, and the result counts only the pages painted.
      if (progress && !progress(pages, total)) return pages;
      // The painter starts on an open first page, so a new one is asked for only between pages and
      // none is left blank at the end.
      if (pages > 0) device.newPage();
      renderer.Paint(painter, area, date, page);
      ++pages;
    }
  }
  return pages;
}

}  // namespace qbx::calendar
