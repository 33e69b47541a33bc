/*
 * Turns typed or picked dates into a start and end date and keeps them, with a print format name,
 * once OK goes through. A date field holds nothing but its text: DateValue parses it afresh
 * through ParsePrintDate at every request. Execute refills the format list from the link and then
 * runs the dialog modally. Only accept writes the report data, after both dates have parsed, so a
 * cancelled run leaves the earlier data as it was.
 */
#include "platform/calendar/ui/report_setup_dialog.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>
#include <charconv>

#include "platform/calendar/core/date_entry.h"
#include "platform/calendar/ui/calendar_link.h"
#include "platform/format/dates.h"
#include "platform/widgets/dialog_kit.h"

namespace qbx::calendar {
namespace {

Date FormatToday() {
  const format::DateTime now = format::Today();
  return Date{now.year, now.month, now.day};
}

// Takes one to four characters and wants from_chars to use them all, so "3a", "+3" and an empty
// part fail. On "3a" out has already become 3 when false comes back, so a caller must not use it
// then. A minus sign cannot arrive from ParsePrintDate, which turns each one into a slash first.
bool ReadNumber(const QString& text, int& out) {
  const std::string s = text.toStdString();
  if (s.empty() || s.size() > 4) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

std::optional<Date> ParsePrintDate(const QString& input, const Date& today) {
  const QString text = input.trimmed();
  // Tested before the split, which would make two empty parts of it and refuse it.
  if (text == QStringLiteral("/")) return today;
  QString normal = text;
  normal.replace(QLatin1Char('-'), QLatin1Char('/')).replace(QLatin1Char('.'), QLatin1Char('/'));
  const QStringList parts = normal.split(QLatin1Char('/'));
  if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
  Date date{today.year, 0, 0};
  // ReadNumber lets four digits through, so the length test is what limits month and day to two.
  // "2026/3/5" fails here, because the month has to come first.
  if (!ReadNumber(parts[0], date.month) || !ReadNumber(parts[1], date.day) ||
      parts[0].size() > 2 || parts[1].size() > 2) {
    return std::nullopt;
  }
  if (parts.size() == 3) {
    int year = 0;
    if (!ReadNumber(parts[2], year)) return std::nullopt;
    // The year's length as typed decides: two digits are expanded relative to today's year, four
    // are taken as they stand, and one or three are refused, so "3/5/026" is no date.
    if (parts[2].size() == 2) {
      year = format::ExpandTwoDigitYear(year, today.year);
    } else if (parts[2].size() != 4) {
      return std::nullopt;
    }
    date.year = year;
  }
  // Up to here only the digits were checked: "13/45" gets this far with month 13 and day 45.
  if (!IsValid(date)) return std::nullopt;
  return date;
}

PrintDateEdit::PrintDateEdit(QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  edit_ = new QLineEdit(this);
  button_ = new QToolButton(this);
  button_->setText(QStringLiteral("..."));
  button_->setToolTip(QStringLiteral("Pick the date from a calendar"));
  layout->addWidget(edit_, 1);
  layout->addWidget(button_);
  // Focus given to the whole field, by its label's shortcut or by code, lands in the line edit.
  setFocusProxy(edit_);
  // Text that cannot be read stays as typed, so the user can correct it.
  connect(edit_, &QLineEdit::editingFinished, this, [this] {
    if (auto date = DateValue()) SetDate(*date);  // "/" and "3/5" become the full date
  });
  connect(button_, &QToolButton::clicked, this, &PrintDateEdit::ShowPopup);
}

std::optional<Date> PrintDateEdit::DateValue() const {
  return ParsePrintDate(edit_->text(), FormatToday());
}

void PrintDateEdit::SetDate(const Date& date) {
  edit_->setText(QString::fromStdString(FormatEnteredDate(date)));
}

// The menu lives on the stack and exec returns only after it has closed, so the click handler may
// hold it by reference. The calendar opens on the date in the field, or on today when the text
// names none.
void PrintDateEdit::ShowPopup() {
  QMenu menu(this);
  auto* calendar = new QCalendarWidget(&menu);
  calendar->setFirstDayOfWeek(Qt::Sunday);
  calendar->setSelectedDate(ToQDate(DateValue().value_or(FormatToday())));
  auto* action = new QWidgetAction(&menu);
  action->setDefaultWidget(calendar);
  menu.addAction(action);
  connect(calendar, &QCalendarWidget::clicked, &menu, [this, &menu](const QDate& picked) {
    SetDate(FromQDate(picked));
    menu.close();
  });
  menu.exec(mapToGlobal(QPoint(0, height())));
}

ReportSetupDialog::ReportSetupDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmReportSetup"));
  setWindowTitle(QStringLiteral("Report Setup"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  auto* grid = new QGridLayout(this);
  start_ = new PrintDateEdit(this);
  start_->setObjectName(QStringLiteral("VpDateEdit1"));
  end_ = new PrintDateEdit(this);
  end_->setObjectName(QStringLiteral("VpDateEdit2"));
  combo_ = new QComboBox(this);
  combo_->setObjectName(QStringLiteral("VpPrintFormatComboBox1"));
  // Editable, so the name that accept stores need not be one the link has; NoInsert keeps typed
  // names out of the list.
  combo_->setEditable(true);
  combo_->setInsertPolicy(QComboBox::NoInsert);
  auto label = [this, grid](const QString& text, QWidget* buddy, int row) {
    auto* l = new QLabel(text, this);
    l->setBuddy(buddy);
    grid->addWidget(l, row, 0);
    grid->addWidget(buddy, row, 1);
  };
  label(QStringLiteral("Start Date:"), start_, 0);
  label(QStringLiteral("End Date:"), end_, 1);
  label(QStringLiteral("Format:"), combo_, 2);
  // The empty row 3 takes up the spare height and holds the buttons at the bottom edge.
  grid->setRowStretch(3, 1);
  QDialogButtonBox* buttons =
      widgets::NamedOkCancelBox(this, QStringLiteral("Button1"), QStringLiteral("Button2"));
  connect(buttons, &QDialogButtonBox::accepted, this, &ReportSetupDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  grid->addWidget(buttons, 4, 0, 1, 2);
  setFixedSize(348, 260);
}

void ReportSetupDialog::SetDate(int which, const Date& date) {
  if (which == 1) start_->SetDate(date);
  if (which == 2) end_->SetDate(date);
}

void ReportSetupDialog::SetControlLink(CalendarLink* link) {
  link_ = link;
  FillCombo();
}

void ReportSetupDialog::FillCombo() {
  // Clearing and refilling the combo changes its edit text, so the text is saved here and put back
  // at the end, even if no format bears that name any more.
  const QString text = combo_->currentText();
  combo_->clear();
  if (link_ != nullptr) {
    QStringList names;
    for (const PrintFormat& f : link_->PrintFormats()) names << QString::fromStdString(f.name);
    std::stable_sort(names.begin(), names.end());
    combo_->addItems(names);
  }
  combo_->setEditText(text);
}

bool ReportSetupDialog::Execute() {
  // Formats may have been added, renamed or deleted since the link was set or the dialog last
  // shown.
  FillCombo();
  return exec() == QDialog::Accepted;
}

void ReportSetupDialog::accept() {
  // A date that cannot be read is said and the dialog stays, so OK never
  // stores half a range.
  const auto start = start_->DateValue();
  const auto end = end_->DateValue();
  if (!start || !end) {
    const QString message =
        QStringLiteral("Enter the %1 as month/day/year, for example 3/25/2026.")
            .arg(start ? QStringLiteral("end date") : QStringLiteral("start date"));
    if (link_ != nullptr) {
      link_->Tell(message);
    } else {
      QMessageBox::warning(this, windowTitle(), message);
    }
    (start ? end_ : start_)->Edit()->setFocus();
    return;
  }
  data_.startDate = start;
  data_.endDate = end;
  data_.formatName = combo_->currentText().toStdString();
  QDialog::accept();
}

}  // namespace qbx::calendar
