#pragma once
// The report setup: the range of dates and the print format a report prints.
// The dialog lives as long as the program; only OK changes its report data.
#include <QDialog>
#include <QLineEdit>

#include <optional>

#include "platform/calendar/core/print_format.h"

class QComboBox;
class QToolButton;

namespace qbx::calendar {

class CalendarLink;

// A date field: month and day required ("3/5" is this year's), a two- or
// four-digit year optional, "/" enters today; the button beside it drops a
// month calendar down.
class PrintDateEdit : public QWidget {
  Q_OBJECT
 public:
  explicit PrintDateEdit(QWidget* parent = nullptr);
  // The date the text names, or nullopt.
  std::optional<Date> DateValue() const;
  void SetDate(const Date& date);
  QLineEdit* Edit() const { return edit_; }
  QToolButton* Button() const { return button_; }
  void ShowPopup();

 private:
  QLineEdit* edit_;
  QToolButton* button_;
};

// Reads a date as the date fields take it; today fills in the year and
// answers "/".
std::optional<Date> ParsePrintDate(const QString& text, const Date& today);

class ReportSetupDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ReportSetupDialog(QWidget* parent = nullptr);

  // 1: the start date, 2: the end date; any other value does nothing.
  void SetDate(int which, const Date& date);
  // The link whose print formats the format combo offers (not owned).
  void SetControlLink(CalendarLink* link);
  // Shows the dialog modally; true when it was closed with OK.
  bool Execute();

  const ReportData& ReportDataRec() const { return data_; }

  PrintDateEdit* StartEdit() const { return start_; }
  PrintDateEdit* EndEdit() const { return end_; }
  QComboBox* FormatCombo() const { return combo_; }

 public slots:
  void accept() override;

 private:
  void FillCombo();

  PrintDateEdit* start_;
  PrintDateEdit* end_;
  QComboBox* combo_;
  CalendarLink* link_ = nullptr;
  ReportData data_;
};

}  // namespace qbx::calendar
