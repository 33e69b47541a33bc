/*
 * Drives the appointment window much as a user would and gives tests ways to check the screen, the
 * messages and the table file. SetUp fixes the clock, points the program's folders at a temporary
 * directory and writes the table; OpenBook then creates a window and stores pointers to its boxes,
 * which the row and grid helpers rely on. RunCheck and Dump read the file through Python scripts.
 * TearDown resets what is shared between tests.
 */
#pragma once
// The appointment book opened offscreen on a small APPT.DBF of 1 and
// 2 March 2019 ("today" is 1 March): the boxes, drops through the book's
// drag seams, the scripted prompter and the dbfread check.
#include <QDrag>
#include <QDropEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "shell/core/command_registry.h"
#include "shell/core/program_state.h"
#include "shell/core/table_notices.h"
#include "platform/dbf/dbf_schema.h"
#include "platform/dbf/dbf_table.h"
#include "platform/format/dates.h"
#include "organizer/core/organizer_tables.h"
#include "organizer/core/organizer_values.h"
#include "organizer/core/picker_state.h"
#include "organizer/ui/appointment_book.h"
#include "organizer/ui/masked_date_box.h"
#include "organizer/ui/organizer_openers.h"
#include "organizer/ui/print_appt_dialog.h"
#include "shell/ui/printer_service.h"
#include "shell/ui/prompter.h"
#include "shell/ui/results_form.h"
#include "shell/ui/tests/window_test_support.h"

namespace qbx::organizer {

namespace fs = std::filesystem;
using shell::testing::Child;
// Day numbers count from 30 December 1899: 43525 days later is 1 March 2019, and kMar1 + 1 is 2
// March.
constexpr int32_t kMar1 = 43525;

// Column 0 holds the slot's time, column 1 the appointment. The row must have an item, since the
// pointer is used unchecked.
inline QString Cell(QTableWidget* list, int row) { return list->item(row, 1)->text(); }

// The members are public because the edit lambdas in TablesReplacedReloadsTheShownDay reach them
// through an AppointmentBookTest reference, which protected access from a derived test class would
// not allow.
class AppointmentBookTest : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    folder = dir.path().toStdString();
    setenv("QBX_PROGRAM_DIR", folder.c_str(), 1);
    setenv("QBX_WINDOWS_DIR", folder.c_str(), 1);
    format::SetClockForTests(format::DateTime{2019, 3, 1, 8, 0, 0});
    ResetOrganizerValues();
    ResetPickerState();
    // The 06:30 and 17:30 records lie outside the grid's slots of 07:00 to 17:00, so tests can
    // check that records without a row survive a save.
    WriteTable({{kMar1, "09:00:00", "Meeting: budget"},
                {kMar1, "10:00:00", "Phone: Bob"},
                {kMar1, "06:30:00", "Travel: early"},
                {kMar1, "17:30:00", "Lunch: late"},
                {kMar1 + 1, "08:00:00", "Travel: Detroit"}});
  }
  struct Record {
    int32_t day;
    const char* time;
    const char* notes;
  };
  // A fresh APPT.DBF holding the records (SetUp may run again in a test).
  void WriteTable(std::initializer_list<Record> records) {
    fs::remove(fs::path(folder) / kApptTable);
    dbf::CreateEmptyTable(folder, ApptTableSchema());
    auto t = dbf::Table::Open(folder, kApptTable);
    for (const Record& r : records) Add(*t, r.day, r.time, r.notes);
    t->Commit();
  }
  void TearDown() override {
    // The runners are static and their lambdas may capture a test's locals by reference; one left
    // in place would outlive them.
    AppointmentBook::SetPickerRunner({});
    AppointmentBook::SetPrintDialogRunner({});
    AppointmentBook::SetReportViewer({});
    AppointmentBook::SetDragRunner({});
    format::SetClockForTests(std::nullopt);
    unsetenv("QBX_PROGRAM_DIR");
    unsetenv("QBX_WINDOWS_DIR");
  }
  // Fields are set by position: 0 is the day, 1 the time and 2 the notes.
  static void Add(dbf::Table& t, int32_t day, const char* time, const char* notes) {
    t.Append({{0, dbf::Day{day}}, {1, std::string(time)}, {2, std::string(notes)}});
  }

  // The box pointers follow the latest call and are owned by the window. A test with two books
  // must look them up again, and none may be used once its window is destroyed.
  std::unique_ptr<AppointmentBook> OpenBook() {
    auto form = std::make_unique<AppointmentBook>();
    form->show();
    list = Child<QTableWidget>(form.get(), "ApptList");
    type = Child<QLineEdit>(form.get(), "ApptType");
    time = Child<QLineEdit>(form.get(), "Appttime");
    text = Child<QPlainTextEdit>(form.get(), "ApptText");
    return form;
  }
  // Viewport coordinates of a point inside the appointment column: ten pixels past the time column
  // and two below the row's top edge.
  QPoint RowPoint(int row) const {
    return QPoint(list->columnWidth(0) + 10, list->rowViewportPosition(row) + 2);
  }
  // The caller owns the result. The payload travels as decimal text, so row 15 becomes "15"; tests
  // send a row with kRowMime and a type's index with kTypeMime.
  static QMimeData* Mime(const char* format, int payload) {
    auto* mime = new QMimeData;
    mime->setData(format, QByteArray::number(payload));
    return mime;
  }
  // Sends a drag's enter and move to target at pos; true when accepted.
  static bool DragOver(QWidget* target, QPoint pos, const QMimeData* mime) {
    QDragEnterEvent enter(pos, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A widget that ignores the enter gets no move events from Qt either, so the move is not sent.
    if (!enter.isAccepted()) return false;
    QDragMoveEvent move(pos, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    return move.isAccepted();
  }
  // Drags over target and drops there; true when the drop was accepted.
  static bool Drop(QWidget* target, QPoint pos, const QMimeData* mime) {
    // The result is dropped: the drop event is sent even after a refused drag, so a test that
    // cares calls DragOver first.
    DragOver(target, pos, mime);
    QDropEvent drop(pos, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
  }
  int Messages(const QString& text) const {
    int n = 0;
    // Counts exact matches among the recorded calls, so the expected number keeps rising within a
    // test until ClearCalls.
    for (const auto& c : prompter.CallsOf(shell::ScriptedPrompter::Kind::Message))
      n += c.text == text;
    return n;
  }
  std::string RunCheck(const QJsonObject& expect, int* status) {
    const std::string path = folder + "/expect.json";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // script reads it.
    std::ofstream(path) << QJsonDocument(expect).toJson().toStdString();
    const std::string command = "/usr/bin/python3 " QBX_CHECKS "/appt_check.py '" + folder +
                                "/APPT.DBF' '" + path + "' 2>&1";
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    *status = pclose(p);
    return out;
  }
  // A user's click on a row's appointment cell.
  void ClickRow(int row) { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowPoint(row)); }
  // Typing at the end of a box, as a user does after clicking into it.
  static void TypeAtEnd(QWidget* box, const QString& typed) {
    box->setFocus();
    // Ctrl+End reaches the last line of a multi-line box.
    QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, typed);
  }
  // Replaces a line box's text by typing, as after a triple click.
  static void TypeOver(QLineEdit* box, const QString& typed) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, typed);
  }
  std::string TableBytes() const {
    std::ifstream in(folder + "/APPT.DBF", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // dbfread's dump of the table: live records ("L") in file order, then the
  // deleted ones ("D").
  std::string Dump() const {
    // The exit status is not kept; a script error shows up as text in the result, since stderr is
    // folded in.
    const std::string command = "/usr/bin/python3 " QBX_CHECKS "/dbfread_dump.py '" + folder +
                                "/APPT.DBF' 2>&1";
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
    return out;
  }
  QJsonArray GridJson() const {
    QJsonArray rows;
    for (int i = 0; i < 21; ++i) rows.append(Cell(list, i));
    return rows;
  }

  QTemporaryDir dir;
  std::string folder;
  shell::ScriptedPrompter prompter;
  // Declared after prompter, so it is destroyed before the object it refers to.
  shell::PrompterOverride override_{prompter};
  QTableWidget* list = nullptr;
  QLineEdit* type = nullptr;
  QLineEdit* time = nullptr;
  QPlainTextEdit* text = nullptr;
};

}  // namespace qbx::organizer
