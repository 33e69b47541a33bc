/*
 * Drives the calendar picker through its scroll bars, buttons and day cells, and checks what ends
 * up in the picker state and the organizer values. Both live outside the dialog and are reached
 * through Picker() and Organizer(), so the fixture resets them and fixes the clock before a test
 * starts. The tests then build a picker, act on child widgets found by object name, and compare
 * the shared state, the dialog's result and the number of beeps.
 */
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/format/dates.h"
#include "organizer/core/organizer_values.h"
#include "organizer/core/picker_state.h"
#include "organizer/ui/calendar_picker.h"
#include "shell/ui/prompter.h"
#include "shell/ui/tests/window_test_support.h"

namespace qbx::organizer {
namespace {

using shell::testing::Child;

class CalendarPickerTest : public ::testing::Test {
 protected:
  // Today becomes 14 March 2019, which is where the expected year 2019, month 3 and day 14 come
  // from. The resets keep one test's choice out of the next.
  void SetUp() override {
    format::SetClockForTests(format::DateTime{2019, 3, 14, 9, 0, 0});
    ResetPickerState();
    ResetOrganizerValues();
  }
  void TearDown() override { format::SetClockForTests(std::nullopt); }

  // The centre of day's cell in the shown month.
  static QPoint CellCentre(QWidget* box, int cell) {
    // The box is 7 columns by 6 rows and cells count from 1. Half a cell is added to reach the
    // middle: in a box of 210 by 120 a cell is 30 by 20, and cell 14, the end of the second week,
    // gives (195, 30).
    const double cw = box->width() / 7.0, ch = box->height() / 6.0;
    return QPoint(static_cast<int>((CellColumn(cell) + 0.5) * cw),
                  static_cast<int>((CellRow(cell) + 0.5) * ch));
  }

  // Declared before the override that refers to it: members are destroyed in reverse order, so the
  // override goes first.
  shell::ScriptedPrompter prompter;
  shell::PrompterOverride override_{prompter};
};

TEST_F(CalendarPickerTest, ControlsAndFirstShowingAtToday) {
  CalendarPicker picker;
  EXPECT_EQ(picker.windowTitle(), "QUILLBEX CALENDAR");
  auto* years = Child<QScrollBar>(&picker, "HScroll1");
  auto* months = Child<QScrollBar>(&picker, "HScroll2");
  EXPECT_EQ(years->minimum(), 1753);
  EXPECT_EQ(years->maximum(), 2078);
  EXPECT_EQ(years->pageStep(), 10);
  EXPECT_EQ(months->pageStep(), 3);
  EXPECT_EQ(years->value(), 2019);
  EXPECT_EQ(months->value(), 3);
  EXPECT_TRUE(Child<QPushButton>(&picker, "Okay")->isDefault());
  EXPECT_EQ(WeekdayHeader::MonthTitle(2019, 3), "March, 2019");
}

TEST_F(CalendarPickerTest, ClicksSelectDaysAndEmptyCellsBeep) {
  CalendarPicker picker;
  picker.show();
  QWidget* box = Child<QWidget>(&picker, "Pic");
  QTest::mouseClick(box, Qt::LeftButton, {}, CellCentre(box, 1));  // before 1 March 2019
  EXPECT_EQ(prompter.Beeps(), 1);
  EXPECT_EQ(Picker().selectedDay, 14);
  // 1 March 2019 is a Friday and sits in cell 6, so cell 14 holds day 14 - 5 = 9.
  QTest::mouseClick(box, Qt::LeftButton, {}, CellCentre(box, 14));  // 9 March
  EXPECT_EQ(Picker().selectedDay, 9);
  // Moving the month bar selects day 1 of the new month, so Okay below returns 1 April and not the
  // 9th.
  Child<QScrollBar>(&picker, "HScroll2")->setValue(4);
  EXPECT_EQ(Picker().selectedDay, 1);
  Child<QPushButton>(&picker, "Okay")->click();
  EXPECT_EQ(picker.result(), QDialog::Accepted);
  ASSERT_TRUE(Organizer().pickedDate);
  EXPECT_EQ(Organizer().pickedDate->month, 4);
  EXPECT_EQ(Organizer().pickedDate->day, 1);
}

TEST_F(CalendarPickerTest, DoubleClickOnEmptyCellReturnsTheDaySelectedBefore) {
  CalendarPicker picker;
  picker.show();
  QWidget* box = Child<QWidget>(&picker, "Pic");
  // March fills cells 6 to 36, so cell 40 is empty. The double click still accepts the dialog,
  // with day 14 untouched.
  QTest::mouseDClick(box, Qt::LeftButton, {}, CellCentre(box, 40));
  EXPECT_GE(prompter.Beeps(), 1);
  EXPECT_EQ(picker.result(), QDialog::Accepted);
  EXPECT_EQ(Organizer().pickedDate->day, 14);
}

TEST_F(CalendarPickerTest, CancelAndCloseBoxLeavePickedDateAndReopenAsBefore) {
  for (bool closeBox : {false, true}) {
    ResetPickerState();
    Organizer().pickedDate.reset();
    {
      CalendarPicker picker;
      picker.show();
      picker.setResult(QDialog::Accepted);  // as an earlier Okay left it
      Child<QScrollBar>(&picker, "HScroll1")->setValue(2030);
      if (closeBox)
        picker.close();
      else
        Child<QPushButton>(&picker, "Cancel")->click();
      EXPECT_EQ(picker.result(), QDialog::Rejected);
      EXPECT_FALSE(Organizer().pickedDate);
    }
    // A second picker shows whether the abandoned year 2030 leaked into the shared state.
    CalendarPicker again;
    EXPECT_EQ(Child<QScrollBar>(&again, "HScroll1")->value(), 2019);
    EXPECT_EQ(Picker().selectedDay, 14);
  }
}

TEST_F(CalendarPickerTest, TodayButtonGoesBackToToday) {
  Picker().pickerDate = format::DateTime{2001, 7, 4};
  CalendarPicker picker;
  EXPECT_EQ(Child<QScrollBar>(&picker, "HScroll1")->value(), 2001);
  Child<QPushButton>(&picker, "Today")->click();
  EXPECT_EQ(Child<QScrollBar>(&picker, "HScroll1")->value(), 2019);
  EXPECT_EQ(Child<QScrollBar>(&picker, "HScroll2")->value(), 3);
  EXPECT_EQ(Picker().selectedDay, 14);  // not day 1: the bars moved while loading
  Child<QPushButton>(&picker, "Cancel")->click();
  EXPECT_EQ(Picker().pickerDate->year, 2019);  // after Today, Cancel keeps today
}

TEST_F(CalendarPickerTest, WideFontCutsAllWeekdayNamesToTwoLetters) {
  CalendarPicker picker;
  auto* header = picker.findChild<WeekdayHeader*>("Pic2");
  ASSERT_TRUE(header);
  EXPECT_EQ(header->DrawnNames().first(), "Sun");
  QFont big = header->font();
  big.setPointSize(40);
  header->setFont(big);
  EXPECT_EQ(header->DrawnNames(), (QStringList{"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"}));
}

TEST_F(CalendarPickerTest, SelectedDayIsDrawnInverted) {
  CalendarPicker picker;
  picker.show();
  QWidget* box = Child<QWidget>(&picker, "Pic");
  const QImage image = box->grab().toImage();
  const int cell = CellOfDay(LayoutOfMonth(2019, 3), 14);
  // Day 14 is in cell 19. The probe lies near the cell's right edge, 12 pixels from the centre of
  // a 30-pixel cell, to read the background and not the digits.
  const QPoint selected = CellCentre(box, cell) + QPoint(box->width() / 7 / 2 - 3, 0);
  const QPoint other = CellCentre(box, cell + 1) + QPoint(box->width() / 7 / 2 - 3, 0);
  EXPECT_LT(qGray(image.pixel(selected)), 128);
  EXPECT_GT(qGray(image.pixel(other)), 128);
}

}  // namespace
}  // namespace qbx::organizer
