#pragma once
// The month calendar picker "QUILLBEX CALENDAR": one month as a grid of days;
// OK or a double click on a day sets pickedDate. Its state (shown month,
// selected day, picker date) lives in organizer::Picker() and outlives the
// window.
#include <QWidget>

#include "shell/ui/dialog_base.h"

class QScrollBar;

namespace qbx::organizer {

// The weekday names and the month title (Pic2), scaled 7 x 1.
class WeekdayHeader : public QWidget {
 public:
  explicit WeekdayHeader(QWidget* parent);
  // The seven names as drawn ("Sun".. or "Su".. when "Wed" is wider than a cell).
  QStringList DrawnNames() const;
  // The title drawn for the shown month: "March, 2019".
  static QString MonthTitle(int year, int month);

 protected:
  void paintEvent(QPaintEvent*) override;
};

// The day grid (Pic), scaled 7 x 6: lines, numbers, the selected day inverted.
class DayBox : public QWidget {
  Q_OBJECT
 public:
  explicit DayBox(QWidget* parent);

 signals:
  void DoubleClicked();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void TrackPointer(const QPointF& pos);
  void ClickAtPointer();
};

class CalendarPicker : public shell::DialogBase {
  Q_OBJECT
 public:
  explicit CalendarPicker(QWidget* parent = nullptr);

  // Shows a fresh picker modally; true when it ended with OK or a double
  // click; pickedDate then holds the chosen day.
  static bool Run(QWidget* parent);

  void GoToToday();

 protected:
  bool AcceptDialog() override;
  void CancelDialog() override;

 private:
  void SetBarsFromState();
  void Redraw();

  WeekdayHeader* header_ = nullptr;
  DayBox* dayBox_ = nullptr;
  QScrollBar* years_ = nullptr;
  QScrollBar* months_ = nullptr;
};

}  // namespace qbx::organizer
