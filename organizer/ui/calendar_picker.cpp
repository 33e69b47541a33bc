/*
 * Lets the user pick a day from a month grid, with scroll bars for year and month. The header, the
 * day box and the bars keep no date of their own: they read and change the shared Picker() state
 * and then repaint from it. Mouse events store the pointer in cell units, and a click then selects
 * the day from that stored position. OK and a double click both run the dialog's Ok slot, and
 * AcceptDialog copies the result to Organizer().pickedDate, where the caller of Run finds it.
 */
#include "organizer/ui/calendar_picker.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include <cmath>

#include "platform/format/dates.h"
#include "platform/format/picture_format.h"
#include "organizer/core/organizer_values.h"
#include "organizer/core/picker_state.h"
#include "shell/ui/prompter.h"
#include "shell/ui/window_placement.h"
#include "shell/ui/dialog_kit.h"
#include "shell/ui/twips.h"

namespace qbx::organizer {

namespace {
// Weekday names are made by formatting this date and the six after it, so it must be a Sunday to
// match the first column.
constexpr format::DateTime kASunday{2019, 3, 3};
}

WeekdayHeader::WeekdayHeader(QWidget* parent) : QWidget(parent) {
  setObjectName("Pic2");
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, palette().color(QPalette::Base));
  setPalette(p);
}

// One test decides for all seven names, so full and cut names are never mixed.
QStringList WeekdayHeader::DrawnNames() const {
  const QFontMetricsF fm(font());
  const bool cut = fm.horizontalAdvance("Wed") > width() / 7.0;
  QStringList names;
  for (int i = 0; i < 7; ++i) {
    const auto day = format::AddDays(kASunday, i);
    QString name = QString::fromStdString(format::FormatDate(*day, "ddd"));
    if (cut) name = name.left(2);
    names << name;
  }
  return names;
}

// Cuts the title out of the long date of the month's first day. From "Friday, March 01, 2019" the
// weekday is dropped, leaving "March 01, 2019"; the text up to the first blank gives "March" and
// the last six characters give ", 2019". This relies on a long date that ends in a comma, a blank
// and a four-digit year.
QString WeekdayHeader::MonthTitle(int year, int month) {
  const QString longDate =
      QString::fromStdString(format::FormatDate({year, month, 1}, "Long Date"));
  const int comma = longDate.indexOf(',');
  const QString rest = comma < 0 ? longDate : longDate.mid(comma + 2);
  const int blank = rest.indexOf(' ');
  const QString monthName = blank < 0 ? rest : rest.left(blank);
  return monthName + rest.right(6);
}

void WeekdayHeader::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  const QFontMetricsF fm(font());
  const double cell = width() / 7.0;
  const QStringList names = DrawnNames();
  for (int i = 0; i < 7; ++i) {
    const double w = fm.horizontalAdvance(names[i]);
    // drawText takes the baseline: the names sit on the bottom edge less the descent, and the
    // title below hangs from the top edge by the ascent.
    painter.drawText(QPointF((i + 0.5) * cell - w / 2, height() - fm.descent()), names[i]);
  }
  const auto& s = Picker();
  const QString title = MonthTitle(s.shownYear, s.shownMonth);
  painter.drawText(QPointF(width() / 2.0 - fm.horizontalAdvance(title) / 2, fm.ascent()), title);
}

DayBox::DayBox(QWidget* parent) : QWidget(parent) {
  setObjectName("Pic");
  setMouseTracking(true);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, palette().color(QPalette::Base));
  setPalette(p);
}

void DayBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const double cw = width() / 7.0, ch = height() / 6.0;
  painter.setPen(palette().color(QPalette::WindowText));
  // drawRect's outline reaches one pixel past the given width and height, so the rectangle is
  // shrunk to keep the right and bottom edges visible.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  for (int x = 1; x <= 6; ++x) painter.drawLine(QPointF(x * cw, 0), QPointF(x * cw, height()));
  for (int y = 1; y <= 5; ++y) painter.drawLine(QPointF(0, y * ch), QPointF(width(), y * ch));
  auto& s = Picker();
  const MonthLayout layout = s.Layout();
  const QFontMetricsF fm(font());
  for (int d = 1; d <= layout.length; ++d) {
    const int cell = CellOfDay(layout, d);
    const QString text = QString::number(d);
    const double x = (CellColumn(cell) + 0.5) * cw - fm.horizontalAdvance(text) / 2;
    // Centres the line of text in the cell, then adds the ascent because drawText wants the
    // baseline, not the top.
    const double y = (CellRow(cell) + 0.5) * ch - fm.height() / 2 + fm.ascent();
    painter.drawText(QPointF(x, y), text);
  }
  // The selected day's cell inverted, number and lines included.
  const int cell = CellOfDay(layout, s.selectedDay);
  // XOR with white flips every colour bit, so black on white becomes white on black. It must come
  // after the lines and numbers, or they would be drawn over the inverted cell in their normal
  // colour.
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter.fillRect(QRectF(CellColumn(cell) * cw, CellRow(cell) * ch, cw, ch), Qt::white);
  s.highlightedDay = s.selectedDay;
}

// Converts pixels to cell units: in a box 210 wide, x = 95 gives 3.17, the fourth column. A
// release after dragging out of the box can give values below 0 or beyond 7 and 6. The max keeps
// an empty widget from causing a division by zero.
void DayBox::TrackPointer(const QPointF& pos) {
  auto& s = Picker();
  s.pointerX = pos.x() * 7.0 / std::max(1, width());
  s.pointerY = pos.y() * 6.0 / std::max(1, height());
}

// Works from the last tracked position, so each caller must run TrackPointer first. It beeps when
// no day could be selected there.
void DayBox::ClickAtPointer() {
  if (!Picker().SelectDayAtPointer())
    shell::Prompt().Beep();
  update();
}

void DayBox::mouseMoveEvent(QMouseEvent* event) { TrackPointer(event->position()); }

// Only records the position; the day is chosen on release.
void DayBox::mousePressEvent(QMouseEvent* event) { TrackPointer(event->position()); }

void DayBox::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  TrackPointer(event->position());
  ClickAtPointer();
}

// Qt sends the second press of a double click here instead of to mousePressEvent, so the position
// is tracked again and the day selected before the signal ends the dialog.
void DayBox::mouseDoubleClickEvent(QMouseEvent* event) {
  TrackPointer(event->position());
  ClickAtPointer();
  emit DoubleClicked();
}

CalendarPicker::CalendarPicker(QWidget* parent) : shell::DialogBase(parent) {
  setObjectName("QBcal");
  setWindowTitle("QUILLBEX CALENDAR");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  QFont f = font();
  f.setPointSizeF(8.25);
  f.setBold(true);
  setFont(f);

  header_ = new WeekdayHeader(this);
  shell::PlaceTwips(header_, 240, 120, 3015, 495);
  dayBox_ = new DayBox(this);
  shell::PlaceTwips(dayBox_, 240, 720, 3015, 2055);
  connect(dayBox_, &DayBox::DoubleClicked, this, &CalendarPicker::Ok);

  auto* okay = shell::DefaultButton(this, "OK", "Okay");
  okay->setAutoDefault(true);
  shell::PlaceTwips(okay, 3360, 840, 735, 375);
  connect(okay, &QPushButton::clicked, this, &CalendarPicker::Ok);
  auto* cancel = shell::NamedButton(this, "Cancel", "Cancel");
  shell::PlaceTwips(cancel, 3360, 1320, 735, 375);
  connect(cancel, &QPushButton::clicked, this, &CalendarPicker::Cancel);
  auto* today = shell::NamedButton(this, "Today", "Today");
  shell::PlaceTwips(today, 3360, 2400, 735, 375);
  connect(today, &QPushButton::clicked, this, &CalendarPicker::GoToToday);

  years_ = new QScrollBar(Qt::Horizontal, this);
  years_->setObjectName("HScroll1");
  // The ranges must be set before SetBarsFromState, since a scroll bar clamps its value to its
  // range.
  years_->setRange(kCalendarFirstYear, kCalendarLastYear);
  years_->setSingleStep(1);
  years_->setPageStep(10);
  shell::PlaceTwips(years_, 240, 3000, 3015, 255);
  months_ = new QScrollBar(Qt::Horizontal, this);
  months_->setObjectName("HScroll2");
  months_->setRange(1, 12);
  months_->setSingleStep(1);
  months_->setPageStep(3);
  shell::PlaceTwips(months_, 240, 3360, 3015, 255);
  auto* yearLabel = new QLabel("Year", this);
  yearLabel->setObjectName("Label1");
  yearLabel->move(shell::TwipsToPixelsX(3360, this), shell::TwipsToPixelsY(3000, this));
  auto* monthLabel = new QLabel("Month", this);
  monthLabel->setObjectName("Label2");
  monthLabel->move(shell::TwipsToPixelsX(3360, this), shell::TwipsToPixelsY(3360, this));

  // Loaded before the bars are connected, so filling them the first time can't reach the handlers
  // below.
  Picker().Load(format::Today());
  SetBarsFromState();
  connect(years_, &QScrollBar::valueChanged, this, [this](int v) {
    if (Picker().loading) return;
    Picker().SetYear(v);
    Redraw();
  });
  connect(months_, &QScrollBar::valueChanged, this, [this](int v) {
    if (Picker().loading) return;
    Picker().SetMonth(v);
    Redraw();
  });
  shell::SetFixedSizeTwips(this, 4275, 3780);
}

// The loading flag makes the valueChanged handlers return at once. Without it, going from November
// 2018 to March 2019 would run SetYear and a redraw from the year bar while the month bar still
// stood at 11.
void CalendarPicker::SetBarsFromState() {
  auto& s = Picker();
  s.loading = true;
  years_->setValue(s.shownYear);
  months_->setValue(s.shownMonth);
  s.loading = false;
}

// Zero means no day is marked as highlighted; the day box's next paint records the selected day
// again. The header is repainted too because it holds the month title.
void CalendarPicker::Redraw() {
  Picker().highlightedDay = 0;
  header_->update();
  dayBox_->update();
}

void CalendarPicker::GoToToday() {
  Picker().GoToday(format::Today());
  SetBarsFromState();
  Redraw();
}

// The picked date must be stored here, as Run destroys the window before its caller can read
// anything from it.
bool CalendarPicker::AcceptDialog() {
  Organizer().pickedDate = Picker().Accept();
  return true;
}

void CalendarPicker::CancelDialog() { Picker().Cancel(); }

// Builds a new window for each call, so the constructor loads the state afresh every time. On
// false, the caller should not take pickedDate as a new choice, since only AcceptDialog sets it
// here.
bool CalendarPicker::Run(QWidget* parent) {
  CalendarPicker picker(parent);
  shell::PlaceOnOwner(&picker, parent);
  return picker.exec() == QDialog::Accepted;
}

}  // namespace qbx::organizer
