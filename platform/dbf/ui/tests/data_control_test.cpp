/*
 * Runs a DataControl with bound edit boxes against a real table in a temporary folder and opens
 * the file again to see what was written. The fixture writes three records, turns messages and
 * beeps into members that can be checked, and listens to validate and reposition; the tests call
 * Refresh, then drive the control by clicks, keys and method calls. Positions follow the name
 * order without regard to case, not the file order: adams is record 1, Baker record 0 and Clark
 * record 2.
 */
#include "platform/dbf/ui/data_control.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>

#include <filesystem>
#include <string>

#include "platform/dbf/dbf_schema.h"
#include "platform/dbf/dbf_table.h"
#include "platform/dbf/ui/data_messages.h"
#include "platform/dbf/ui/record_set_model.h"
#include "platform/testing/temp_folder.h"

namespace qbx::dbf::ui {
namespace {

namespace fs = std::filesystem;

// The switches cancelNext_ and dropNext_ stay on until a test clears them, so one left set would
// also affect later moves and updates in the same test.
class DataControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateEmptyTable(dir_, {"PEOPLE.DBF",
                                        {{"ID", FieldType::Numeric, 5, 1},
                                         {"Name", FieldType::Character, 10},
                                         {"Addr", FieldType::Character, 10},
                                         {"Notes", FieldType::Memo},
                                         {"Born", FieldType::Date}}}));
    auto t = Table::Open(dir_, "PEOPLE.DBF");
    // Only this record has a note and a date, which gives the tests both filled and empty cells to
    // read.
    t->Append({{0, 1.0}, {1, std::string("Baker")}, {3, std::string("first\r\nnote")}, {4, Day{43525}}});
    t->Append({{0, 2.5}, {1, std::string("adams")}});
    t->Append({{0, 3.0}, {1, std::string("Clark")}});
    t->Commit();
    SetDataMessageHook({[this](const QString& text) { messages_ << text; }, [this] { ++beeps_; }});
    control_.SetDatabaseName(dir_);
    // The file name and the field names below differ in case from the table's own, so the tests
    // also cover lookup without regard to case.
    control_.SetRecordSource({"people.dbf", {}, {"Name"}});
    control_.Bind(&id_, QStringLiteral("ID"));
    control_.Bind(&name_, QStringLiteral("name"));
    control_.Bind(&addr_, QStringLiteral("Addr"));
    control_.Bind(&notes_, QStringLiteral("Notes"));
    QObject::connect(&control_, &DataControl::validate, [this](int& action, bool& save) {
      // Stores the values as the control passed them, before the switches change them.
      validations_.push_back({action, save});
      if (cancelNext_) action = kActionCancel;
      if (dropNext_) save = false;
    });
    QObject::connect(&control_, &DataControl::reposition, [this] { ++repositions_; });
  }
  void TearDown() override {
    // The installed functions capture this fixture, so they must go before it is destroyed; the
    // hook itself outlives the test.
    SetDataMessageHook({});
  }

  // Takes the record's number in the file, not its position in the name order. Opening the table
  // again shows what was really stored rather than what the control holds in memory.
  std::string StoredName(size_t record) {
    return DisplayText(Table::Open(dir_, "PEOPLE.DBF")->Get(record, 1));
  }

  qbx::tests::TempFolder temp_{"qbx-dbf-ui"};
  // Initialised from temp_, so it must stay declared after it.
  fs::path dir_ = temp_.Path();
  DataControl control_;
  QLineEdit id_, name_, addr_;
  QPlainTextEdit notes_;
  QStringList messages_;
  int beeps_ = 0;
  int repositions_ = 0;
  std::vector<std::pair<int, bool>> validations_;
  bool cancelNext_ = false, dropNext_ = false;
};

TEST_F(DataControlTest, RefreshLoadsTheBoxesAndMovesFollowTheOrder) {
  ASSERT_TRUE(control_.Refresh());
  EXPECT_EQ(repositions_, 1);
  // The first record by name is adams, though it was the second one appended.
  EXPECT_EQ(name_.text(), QStringLiteral("adams"));
  EXPECT_EQ(id_.text(), QStringLiteral("2.5"));
  // The limit comes from the width of the Name field.
  EXPECT_EQ(name_.maxLength(), 10);
  QTest::mouseClick(control_.findChild<QWidget*>(QStringLiteral("Next")), Qt::LeftButton);
  EXPECT_EQ(name_.text(), QStringLiteral("Baker"));
  // The stored CR LF pair reads as a single line feed in the box.
  EXPECT_EQ(notes_.toPlainText(), QStringLiteral("first\nnote"));
  // The next button stays on the last record.
  QTest::mouseClick(control_.findChild<QWidget*>(QStringLiteral("Last")), Qt::LeftButton);
  QTest::mouseClick(control_.findChild<QWidget*>(QStringLiteral("Next")), Qt::LeftButton);
  EXPECT_EQ(name_.text(), QStringLiteral("Clark"));
  EXPECT_EQ(control_.Recordset()->AbsolutePosition(), 2);
  // The wait pointer must be gone once the table work is over.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  control_.SetCaption(QStringLiteral("Record: 3"));
  EXPECT_EQ(control_.findChild<QLabel*>(QStringLiteral("Caption"))->text(), QStringLiteral("Record: 3"));
}

// The control's rule: moving off a changed record writes it without a
// question, unless the validate handler clears save or cancels.
TEST_F(DataControlTest, MovingOffAChangedRecordWritesItUnlessTheHandlerSaysNo) {
  ASSERT_TRUE(control_.Refresh());
  QTest::keyClicks(&name_, QStringLiteral("x"));
  // EditMode is 0 for an unchanged record, 1 for a changed one and 2 while a new one is being
  // added.
  EXPECT_EQ(control_.EditMode(), 1);
  ASSERT_TRUE(control_.MoveNext());
  EXPECT_EQ(validations_.back(), std::make_pair(int(kActionMoveNext), true));
  // The move went on to Baker, but the text belongs to the record left behind, adams, which is
  // record 1.
  EXPECT_EQ(StoredName(1), "adamsx");
  EXPECT_EQ(control_.EditMode(), 0);

  QTest::keyClicks(&name_, QStringLiteral("y"));
  cancelNext_ = true;
  // A cancelled move returns false and keeps both the position and the typed text.
  EXPECT_FALSE(control_.MoveNext());
  EXPECT_EQ(name_.text(), QStringLiteral("Bakery"));  // stays, still changed
  EXPECT_EQ(control_.EditMode(), 1);
  cancelNext_ = false;
  dropNext_ = true;
  // Clearing save differs from cancelling: the move goes ahead and the typed y is lost, so record
  // 0 still reads Baker.
  ASSERT_TRUE(control_.MovePrevious());
  EXPECT_EQ(StoredName(0), "Baker");
  dropNext_ = false;

  // UpdateControls drops typing; UpdateRecord writes and says so.
  QTest::keyClicks(&name_, QStringLiteral("z"));
  control_.UpdateControls();
  EXPECT_EQ(name_.text(), QStringLiteral("adamsx"));
  EXPECT_EQ(control_.EditMode(), 0);
  EXPECT_FALSE(control_.UpdateRecord());  // nothing changed
  QTest::keyClicks(&addr_, QStringLiteral("Main St"));
  dropNext_ = true;
  // With save cleared nothing is written, yet the text stays in the box, so the next call can
  // still store Main St.
  EXPECT_FALSE(control_.UpdateRecord());
  EXPECT_EQ(validations_.back().first, int(kActionUpdate));
  dropNext_ = false;
  EXPECT_TRUE(control_.UpdateRecord());
  EXPECT_EQ(DisplayText(Table::Open(dir_, "PEOPLE.DBF")->Get(1, 2)), "Main St");
}

TEST_F(DataControlTest, AddNewAddsOnUpdateAndDeleteMarksTheRecord) {
  ASSERT_TRUE(control_.Refresh());
  ASSERT_TRUE(control_.AddNew());
  EXPECT_EQ(control_.EditMode(), 2);
  EXPECT_TRUE(name_.text().isEmpty());
  QTest::keyClicks(&name_, QStringLiteral("Dunn"));
  QTest::keyClicks(&id_, QStringLiteral("4"));
  const int before = repositions_;
  ASSERT_TRUE(control_.UpdateRecord());
  EXPECT_EQ(control_.EditMode(), 0);
  // A new record goes to the end of the file, so after records 0 to 2 it gets number 3.
  EXPECT_EQ(StoredName(3), "Dunn");
  EXPECT_EQ(control_.Recordset()->LastModified(), 3);
  EXPECT_EQ(repositions_, before + 1);
  EXPECT_EQ(name_.text(), QStringLiteral("adams"));  // the record shown before AddNew
  // The control went back to the earlier record, so reaching the new one takes its bookmark from
  // LastModified.
  control_.Recordset()->SetBookmark(control_.Recordset()->LastModified());
  EXPECT_EQ(DisplayText(control_.Recordset()->Field("Name")), "Dunn");

  // An add left without typing adds nothing.
  ASSERT_TRUE(control_.AddNew());
  ASSERT_TRUE(control_.MoveFirst());
  // Three records from the fixture plus Dunn; the second AddNew was left untouched and added
  // nothing.
  EXPECT_EQ(Table::Open(dir_, "PEOPLE.DBF")->RecordCount(), 4u);

  ASSERT_TRUE(control_.Delete());
  // Deleting marks the record in place, so it can still be read by its number. MoveFirst had gone
  // to adams, hence record 1.
  EXPECT_TRUE(Table::Open(dir_, "PEOPLE.DBF")->IsDeleted(1));
  ASSERT_TRUE(control_.MoveNext());
  EXPECT_EQ(name_.text(), QStringLiteral("Baker"));
}

// Goes through three refusals in turn: text that is not a number, a character the table cannot
// hold, and a number too wide for its field. After each one the stored record must be as before,
// and UpdateControls clears the refused text so that it cannot fail the next step.
TEST_F(DataControlTest, RefusedTextGoesThroughTheErrorSignal) {
  int handled = 0;
  int lastNumber = 0;
  bool silence = false;
  QObject::connect(&control_, &DataControl::error, [&](int number, const QString&, int& response) {
    ++handled;
    lastNumber = number;
    if (silence) response = kContinue;
  });
  ASSERT_TRUE(control_.Refresh());
  const std::string before = StoredName(1);
  // Emptied first, or the keys would be added to the 2.5 already shown.
  id_.setText(QString());
  QTest::keyClicks(&id_, QStringLiteral("12x"));
  EXPECT_FALSE(control_.UpdateRecord());
  EXPECT_EQ(lastNumber, int(kErrorBadValue));
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].contains(QStringLiteral("\"12x\" is not a number")));
  control_.UpdateControls();

  QKeyEvent euro(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("\u0151"));  // no Windows-1252 byte
  QApplication::sendEvent(&name_, &euro);  // typed, as a keyboard would
  EXPECT_EQ(control_.EditMode(), 1);
  EXPECT_FALSE(control_.UpdateRecord());
  ASSERT_EQ(messages_.size(), 2);
  EXPECT_TRUE(messages_[1].contains(QStringLiteral("\"\u0151\" (U+0151)"))) << messages_[1].toStdString();
  // The message gives the field name as it was passed to Bind, in lower case.
  EXPECT_TRUE(messages_[1].contains(QStringLiteral("\"name\"")));
  EXPECT_EQ(StoredName(1), before);

  // A number wider than the field is refused with the field named.
  control_.UpdateControls();
  silence = true;
  id_.setText(QString());
  // The field is five characters wide with one decimal, so 99999.0 would need seven.
  QTest::keyClicks(&id_, QStringLiteral("99999"));
  EXPECT_FALSE(control_.UpdateRecord());
  // The handler is called for each of the three errors, but the message is left out once it
  // answers kContinue.
  EXPECT_EQ(handled, 3);
  EXPECT_EQ(messages_.size(), 2);  // the handler answered itself
  EXPECT_EQ(DisplayText(Table::Open(dir_, "PEOPLE.DBF")->Get(1, 0)), "2.5");
}

TEST_F(DataControlTest, AMultiLineBoxCountsALineBreakAsTwoBytes) {
  QPlainTextEdit address;
  control_.Bind(&address, QStringLiteral("Addr"));
  ASSERT_TRUE(control_.Refresh());
  address.setFocus();
  QTest::keyClicks(&address, QStringLiteral("abcd"));
  QTest::keyClick(&address, Qt::Key_Return);
  QTest::keyClicks(&address, QStringLiteral("efgh"));  // 4 + 2 + 4 = 10 bytes
  EXPECT_EQ(beeps_, 0);
  // An eleventh byte does not fit: the box beeps and its text stays as it was.
  QTest::keyClicks(&address, QStringLiteral("i"));
  EXPECT_EQ(beeps_, 1);
  EXPECT_EQ(address.toPlainText(), QStringLiteral("abcd\nefgh"));
  ASSERT_TRUE(control_.UpdateRecord());
  // The single line feed in the box is stored as CR LF, which is why it counts as two.
  EXPECT_EQ(DisplayText(Table::Open(dir_, "PEOPLE.DBF")->Get(1, 2)), "abcd\r\nefgh");
}

TEST_F(DataControlTest, AMissingTableRaisesTheErrorAndLeavesNoRecordSet) {
  control_.SetRecordSource({"NOPE.DBF", {}, {}});
  int number = 0;
  // This handler leaves the response alone, so the message is shown as well.
  QObject::connect(&control_, &DataControl::error,
                   [&](int n, const QString&, int&) { number = n; });
  EXPECT_FALSE(control_.Refresh());
  EXPECT_EQ(number, int(kErrorTableMissing));
  EXPECT_EQ(control_.Recordset(), nullptr);
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].contains(QStringLiteral("\"NOPE.DBF\" cannot be found")));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // Without a record set a move fails quietly, while Close still succeeds because nothing is
  // waiting to be written.
  EXPECT_FALSE(control_.MoveNext());
  EXPECT_TRUE(control_.Close());
}

TEST_F(DataControlTest, TheGridAndThePositionFollowEachOther) {
  ASSERT_TRUE(control_.Refresh());
  RecordSetModel model(&control_);
  QTableView view;
  model.AttachView(&view);
  ASSERT_EQ(model.columnCount(), 5);
  ASSERT_EQ(model.rowCount(), 3);
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
  // Refresh ran before the model existed, so this row comes from AttachView, which lines up the
  // view at once.
  EXPECT_EQ(view.currentIndex().row(), 0);
  view.setColumnWidth(4, 300);
  EXPECT_EQ(view.columnWidth(4), 300);

  control_.MoveLast();
  EXPECT_EQ(view.currentIndex().row(), 2);
  // The reload kept column 0, so the current cell is the ID of Clark, with 3.0 shown as 3.
  EXPECT_EQ(CurrentCellText(view), QStringLiteral("3"));

  QTest::keyClicks(&name_, QStringLiteral("e"));
  // Selecting Baker's row moves the control, which first writes Clarke to record 2, then loads
  // Baker into the boxes.
  view.setCurrentIndex(model.index(1, 1));  // moving there writes the change
  EXPECT_EQ(name_.text(), QStringLiteral("Baker"));
  EXPECT_EQ(StoredName(2), "Clarke");
  EXPECT_EQ(CurrentCellText(view), QStringLiteral("Baker"));
  // Row 0 is adams, who has no date, so the cell is empty; row 1 is Baker, whose day 43525 shows
  // as 03-01-2019.
  EXPECT_EQ(model.index(0, 4).data().toString(), QString());
  EXPECT_EQ(model.index(1, 4).data().toString(), QStringLiteral("03-01-2019"));
}

}  // namespace
}  // namespace qbx::dbf::ui
