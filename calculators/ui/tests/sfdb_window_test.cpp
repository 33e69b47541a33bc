// The speed and feed database window offscreen over fixture tables: order,
// calculation, report, add, update, delete, refused values, missing tables.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "calculators/core/sfdb.h"
#include "calculators/ui/speed_feed_database_dialog.h"
#include "shell/core/program_state.h"
#include "platform/dbf/dbf_schema.h"
#include "platform/dbf/dbf_table.h"
#include "platform/dbf/ui/data_control.h"
#include "shell/ui/prompter.h"
#include "shell/ui/tests/window_test_support.h"

namespace qbx::calculators {
namespace {

using shell::testing::Child;
namespace fs = std::filesystem;

// The members follow the table's field order, 0 to 5, which MakeTable relies on. The window's text
// boxes are numbered differently; see Type.
struct Row {
  const char* name;
  const char* oper;
  const char* toolmat;
  double speed;
  double feed;
  const char* notes;
};

// Reads in binary mode so that two snapshots compare byte for byte. A file that cannot be opened
// gives an empty string, not an error.
std::string FileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class SfdbWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    folder_ = dir_.path().toStdString();
    // Points the program folder at the temporary directory, where MakeTable puts the table. It
    // must be set before a dialog is constructed, and TearDown removes it because the environment
    // outlives the test.
    qputenv("QBX_PROGRAM_DIR", dir_.path().toUtf8());
    shell::SetPrompter(&prompter_);
    shell::Program().MetricUnits = false;
  }
  void TearDown() override {
    shell::SetPrompter(nullptr);
    // The unit setting is global, so a metric test would otherwise carry over into the next one.
    shell::Program().MetricUnits = false;
    qunsetenv("QBX_PROGRAM_DIR");
  }
  // Creates the table from the real schema, then appends the rows and commits them. An empty list
  // leaves a valid table without records, and the file name can be changed to test other letter
  // cases. A failed creation returns from this helper only, not from the test.
  void MakeTable(std::initializer_list<Row> rows, const char* fileName = "SFDB.DBF") {
    auto schema = SfdbSchema();
    schema.fileName = fileName;
    ASSERT_TRUE(dbf::CreateEmptyTable(folder_, schema));
    auto table = dbf::Table::Open(folder_, fileName);
    for (const Row& r : rows) {
      table->Append({{0, std::string(r.name)},
                     {1, std::string(r.oper)},
                     {2, std::string(r.toolmat)},
                     {3, r.speed},
                     {4, r.feed},
                     {5, std::string(r.notes)}});
    }
    table->Commit();
  }
  // The live records in file order: NAME|OPER|SPEED.
  std::vector<std::string> Records() const {
    // Opening the table anew reads what has been stored, independent of what the dialog holds in
    // memory.
    auto table = dbf::Table::Open(folder_, "SFDB.DBF");
    std::vector<std::string> out;
    for (size_t i = 0; i < table->RecordCount(); ++i) {
      if (table->IsDeleted(i)) continue;
      auto text = [&](size_t f) {
        const auto v = table->Get(i, f);
        if (auto* s = std::get_if<std::string>(&v)) {
          std::string t = *s;
          // Drops the blanks that pad a text field. For an all-blank field find_last_not_of gives
          // npos, and npos + 1 wraps to 0, so the whole string is erased.
          t.erase(t.find_last_not_of(' ') + 1);
          return t;
        }
        // to_string always writes six decimals, which is why the expected rows read "320.000000".
        if (auto* d = std::get_if<double>(&v)) return std::to_string(*d);
        return std::string("<null>");
      };
      out.push_back(text(0) + "|" + text(1) + "|" + text(3));
    }
    return out;
  }
  void Show(SpeedFeedDatabaseDialog& w) {
    w.show();
    // Focus checks and typed keys depend on an active window, so activation is requested before
    // waiting for the window to appear.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  }
  // Replaces a box's text by way of the keyboard, as a user would. Box numbers are not field
  // numbers: 0 is the name, 1 the notes, 2 the operation, 3 the tool material, 4 the speed and 5
  // the feed.
  static void Type(SpeedFeedDatabaseDialog& w, int index, const QString& text) {
    auto* box = Child<QLineEdit>(&w, QStringLiteral("txtFields%1").arg(index).toLatin1());
    box->setFocus();
    box->selectAll();
    box->del();
    shell::testing::TypeText(box, text);
  }
  static QString Box(SpeedFeedDatabaseDialog& w, int index) {
    return Child<QLineEdit>(&w, QStringLiteral("txtFields%1").arg(index).toLatin1())->text();
  }
  static QString Caption(SpeedFeedDatabaseDialog& w) {
    return w.Data()->Caption();
  }
  std::vector<QString> Messages() const {
    std::vector<QString> out;
    for (const auto& c : prompter_.CallsOf(shell::ScriptedPrompter::Kind::Message))
      out.push_back(c.text);
    return out;
  }

  QTemporaryDir dir_;
  fs::path folder_;
  shell::ScriptedPrompter prompter_;
};

// The file order differs from the display order on purpose. Sorted by name without regard to case
// and then by operation, the window shows the DRILL row, the MILL row and STEEL last. A
// case-sensitive sort would put STEEL between the two aluminum rows.
const std::initializer_list<Row> kShop = {
    {"STEEL 1018", "MILL", "HSS", 100, 0.002, "flood"},
    {"aluminum 6061", "MILL", "CARBIDE", 800, 0.004, "air"},
    {"Aluminum 6061", "DRILL", "HSS", 300, 0.003, ""},
};

TEST_F(SfdbWindow, OpensInNameOperOrderAndCalculatesTheCurrentRecord) {
  MakeTable(kShop);
  SpeedFeedDatabaseDialog w;
  Show(w);
  EXPECT_EQ(w.windowTitle(), "Speed Feed DataBase");
  EXPECT_EQ(Box(w, 0), "Aluminum 6061");
  EXPECT_EQ(Box(w, 2), "DRILL");
  EXPECT_EQ(Caption(w), "Record: 1");
  EXPECT_EQ(Child<QLabel>(&w, "MSPEED")->text(), "Calc");
  EXPECT_EQ(Child<QTableView>(&w, "DBGrid2")->model()->rowCount(), 3);

  w.Data()->MoveLast();
  EXPECT_EQ(Box(w, 0), "STEEL 1018");
  EXPECT_EQ(Caption(w), "Record: 3");
  w.Calculate();
  // 100 x 12 / (pi x 0.5) = 763.9, shown as 764. The feed below is 763.9 x 0.002 x 4 = 6.11.
  EXPECT_EQ(Child<QLabel>(&w, "MSPEED")->text(), "764");
  EXPECT_EQ(Child<QLabel>(&w, "MIPM")->text(), "6.11");

  // Every input change puts the results back to "Calc".
  Child<QSlider>(&w, "Slider1")->setValue(50);
  EXPECT_EQ(Child<QLabel>(&w, "Label8")->text(), "Speed Override 50%");
  EXPECT_EQ(Child<QLabel>(&w, "MSPEED")->text(), "Calc");
  w.Calculate();
  // The 50% override adds half to the speed: 150 x 12 / (pi x 0.5) = 1145.9.
  EXPECT_EQ(Child<QLabel>(&w, "MSPEED")->text(), "1146");
  Type(w, 4, "200");  // editing SPEED resets too
  EXPECT_EQ(Child<QLabel>(&w, "MSPEED")->text(), "Calc");
  // Typing the old value back keeps the record at 100 for the checks below, while the slider stays
  // at 50%.
  Type(w, 4, "100");
  w.Calculate();
  Child<QTabBar>(&w, "TabStrip1")->setCurrentIndex(1);
  EXPECT_EQ(Child<QLabel>(&w, "MSPEED")->text(), "Calc");
  w.Calculate();
  EXPECT_EQ(Child<QLabel>(&w, "LSPEED")->text(), "382");  // 150 x 12 / (pi x 1.5)

  // The report names the record's material, not the grid's current cell.
  const std::string report = w.Report();
  EXPECT_NE(report.find("Material           : STEEL 1018\r\n"), std::string::npos) << report;
  EXPECT_NE(report.find("Speed @50% Override: 150.0\r\n"), std::string::npos) << report;
  EXPECT_NE(report.find("Notes: \r\nflood\r\n"), std::string::npos) << report;
  w.CancelWindow();
}

TEST_F(SfdbWindow, MetricCaptionsAndFactor) {
  MakeTable({{"STEEL", "MILL", "HSS", 100, 0.05, ""}});
  shell::Program().MetricUnits = true;
  SpeedFeedDatabaseDialog w;
  Show(w);
  EXPECT_EQ(Child<QLabel>(&w, "Label7")->text(), "* Feed MPM =");
  EXPECT_EQ(Child<QLabel>(&w, "Label1")->text(), "* Feed MPR =");
  // A diameter of 10 gives round numbers to check: 100 x 1000 / (pi x 10) = 3183.1, and 3183.1 x
  // 0.05 x 4 = 636.62.
  Child<QLineEdit>(&w, "Mtooldia")->setText("10");
  w.Calculate();
  EXPECT_EQ(Child<QLabel>(&w, "MSPEED")->text(), "3183");
  EXPECT_EQ(Child<QLabel>(&w, "MIPM")->text(), "636.62");
  w.CancelWindow();
}

TEST_F(SfdbWindow, AddUpdateDeleteWriteTheTable) {
  MakeTable(kShop);
  {
    SpeedFeedDatabaseDialog w;
    Show(w);
    w.AddRecord();
    Type(w, 0, "BRASS");
    Type(w, 2, "TURN");
    Type(w, 3, "HSS");
    Type(w, 4, "250");
    Type(w, 5, "0.005");
    w.UpdateRecord();
    // Re-queried: the new record in its sorted place.
    EXPECT_EQ(Box(w, 0), "BRASS");
    // BRASS sorts after both aluminum rows and before STEEL, so it is third of four although it
    // was appended last in the file.
    EXPECT_EQ(Caption(w), "Record: 3");
    EXPECT_EQ(Records().size(), 4u);

    // A changed record is written when it is left.
    w.Data()->MoveFirst();
    // No UpdateRecord follows; the MoveNext below is what has to store the 320.
    Type(w, 4, "320");
    w.Data()->MoveNext();
    EXPECT_NE(std::find(Records().begin(), Records().end(), "Aluminum 6061|DRILL|320.000000"),
              Records().end());

    // Delete the last record: the last one left becomes current.
    w.Data()->MoveLast();
    EXPECT_EQ(Box(w, 0), "STEEL 1018");
    w.DeleteRecord();
    EXPECT_EQ(Box(w, 0), "BRASS");
    // With STEEL gone three records remain, so the new current record is also the last one.
    EXPECT_EQ(Caption(w), "Record: 3");
    // Delete in the middle: the next record.
    w.Data()->MoveFirst();
    w.DeleteRecord();
    EXPECT_EQ(Box(w, 0), "aluminum 6061");
    w.CancelWindow();
  }
  // The dialog is gone by now, so these rows come from the stored table alone. They are in file
  // order, with BRASS at the end where it was appended.
  const auto rows = Records();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], "aluminum 6061|MILL|800.000000");
  EXPECT_EQ(rows[1], "BRASS|TURN|250.000000");
}

TEST_F(SfdbWindow, UnsavedEditsAreWrittenOnCloseAndEmptyNewRecordsDropped) {
  MakeTable(kShop);
  {
    SpeedFeedDatabaseDialog w;
    Show(w);
    // Changes only the notes box and then cancels without an update. The next block opens a new
    // dialog, so it can see the text only if closing wrote it.
    Type(w, 1, "mist");
    w.CancelWindow();
  }
  {
    SpeedFeedDatabaseDialog w;
    Show(w);
    EXPECT_EQ(Box(w, 1), "mist");
    w.AddRecord();
    // Nothing was typed after AddRecord, so accepting must leave the count at 3.
    w.OkReport();  // an empty new record is not written
    EXPECT_EQ(w.result(), QDialog::Accepted);
  }
  EXPECT_EQ(Records().size(), 3u);
  {
    SpeedFeedDatabaseDialog w;
    Show(w);
    w.AddRecord();
    // One filled box is enough for the new record to count as edited and be kept.
    Type(w, 0, "TITANIUM");
    w.close();  // the close box keeps it too
  }
  EXPECT_EQ(Records().size(), 4u);
}

TEST_F(SfdbWindow, RefusedValuesKeepTheFileAndTheFocus) {
  MakeTable(kShop);
  // Taken before the window opens, so the comparison also covers changes made by opening and
  // showing it.
  const auto before = FileBytes(folder_ / "SFDB.DBF");
  SpeedFeedDatabaseDialog w;
  Show(w);
  struct Case {
    int box;
    QString text;
    const char* field;
  };
  const Case cases[] = {
      {4, "fast", "SPEED"},
      {5, "0.0.1", "FEED"},
      {4, "12345678901", "SPEED"},  // more digits than N(10,3)
      {0, QString::fromUtf8("STEEL \u0151"), "NAME"},  // not in Windows-1252
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    // Each case expects exactly one message, so those of the case before are dropped.
    prompter_.ClearCalls();
    Type(w, c.box, c.text);
    w.UpdateRecord();
    const auto messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].startsWith("Data error event hit err:")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(c.field)) << messages[0].toStdString();
    // A refused value must leave the whole file as it was, not only the field concerned.
    EXPECT_EQ(FileBytes(folder_ / "SFDB.DBF"), before);
    EXPECT_EQ(QApplication::focusWidget(),
              Child<QLineEdit>(&w, QStringLiteral("txtFields%1").arg(c.box).toLatin1()));
    EXPECT_EQ(Caption(w), "Record: 1");
    // Puts the record's stored values back into the boxes. Otherwise the refused text would still
    // be there when the next case types into another box, and the error could name the wrong
    // field.
    w.Data()->UpdateControls();
  }
  // Calculate refuses a half-read speed and names the box.
  prompter_.ClearCalls();
  // The text starts with a valid number, so a reader that stops at the first bad character would
  // accept it as 100.
  Type(w, 4, "100 fpm");
  w.Calculate();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_TRUE(Messages()[0].startsWith("Speed SFM:"));
  EXPECT_EQ(Child<QLabel>(&w, "MSPEED")->text(), "Calc");
  // Closing writes unsaved edits, so the bad speed is taken out of the box before the window is
  // cancelled.
  w.Data()->UpdateControls();
  w.CancelWindow();
}

TEST_F(SfdbWindow, MissingAndEmptyTables) {
  {
    SpeedFeedDatabaseDialog w;  // no table at all
    Show(w);
    const auto messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].startsWith("Data error event hit err:"));
    EXPECT_TRUE(messages[0].contains("SFDB.DBF", Qt::CaseInsensitive)) << messages[0].toStdString();
    EXPECT_FALSE(Child<QPushButton>(&w, "cmdAdd")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(&w, "cmdUpdate")->isEnabled());
    EXPECT_EQ(Child<QTableView>(&w, "DBGrid2")->model()->rowCount(), 0);
    // Without a table the boxes still take text, and the calculator works from them alone: the
    // same 100 and 0.002 give the same 764 as with a record.
    Child<QLineEdit>(&w, "txtFields4")->setText("100");
    Child<QLineEdit>(&w, "txtFields5")->setText("0.002");
    w.Calculate();
    EXPECT_EQ(Child<QLabel>(&w, "MSPEED")->text(), "764");
    w.OkReport();
    EXPECT_NE(w.OkText().find("Speed RPM          : 764"), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(folder_ / "SFDB.DBF"));  // never created

  prompter_.ClearCalls();
  MakeTable({}, "sfdb.dbf");  // found whatever its letter case
  SpeedFeedDatabaseDialog w;
  Show(w);
  EXPECT_TRUE(Messages().empty());
  // A table without records shows position 0. Delete, update and move then have no record to act
  // on and must pass without a message.
  EXPECT_EQ(Caption(w), "Record: 0");
  w.DeleteRecord();
  w.UpdateRecord();
  w.Data()->MoveNext();
  EXPECT_TRUE(Messages().empty());
  w.CancelWindow();
}

// In an empty table the boxes typed before Add are the first record: Add
// stores them and starts the next, and Cancel closes the window.
TEST_F(SfdbWindow, TypingIntoAnEmptyTableThenAddStoresTheFirstRecord) {
  MakeTable({});
  SpeedFeedDatabaseDialog w;
  Show(w);
  Type(w, 0, "6061 AL");
  Type(w, 2, "MILL");
  Type(w, 3, "CARBIDE");
  Type(w, 4, "300");
  Type(w, 5, "0.004");
  w.AddRecord();
  EXPECT_TRUE(Messages().empty());
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records()[0], "6061 AL|MILL|300.000000");
  // The record that Add started is still blank, so cancelling drops it and the count below stays
  // at 1.
  w.CancelWindow();
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Records().size(), 1u);
}

// Runs a shell command and returns its output, with the error stream merged in so that a failed
// check can show it. The status is the value from pclose, 0 for a normal exit with code 0. If the
// pipe cannot be opened, the status is left untouched and the output is empty, so callers set it
// beforehand and compare the text as well.
std::string RunCommand(const std::string& command, int* status) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  *status = pclose(pipe);
  return out;
}

// Single quotes keep blanks and special characters in a path from being split or expanded by the
// shell. The path itself must not contain a single quote.
std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

// The window's adds, updates and deletes read back by dbfread and by
// LibreOffice Calc: the same live rows and values.
TEST_F(SfdbWindow, IndependentReadersSeeTheWindowsEdits) {
  MakeTable(kShop);
  {
    SpeedFeedDatabaseDialog w;
    Show(w);
    w.AddRecord();
    // The Latin-1 byte FC is a u with two dots. Both readers must return it as the UTF-8 pair C3
    // BC, which shows that the stored text keeps its character set.
    Type(w, 0, QString::fromLatin1("M\xfcller alloy"));
    Type(w, 2, "TURN");
    Type(w, 3, "CBN");
    Type(w, 4, "1234.5");
    Type(w, 5, "0.012345");
    // The semicolon and the percent sign must come through the CSV conversion as plain text.
    Type(w, 1, "dry; 50% DOC");
    w.UpdateRecord();
    w.Data()->MoveFirst();  // Aluminum 6061 DRILL
    Type(w, 4, "310");
    w.UpdateRecord();
    w.Data()->MoveLast();  // STEEL 1018
    w.DeleteRecord();
    w.CancelWindow();
  }
  // Live rows in file order, the deleted STEEL row missing and the new one last. Numbers have no
  // padding zeros, and one expected text serves both readers because the script prints the same
  // layout in either mode.
  const std::string want =
      "aluminum 6061|MILL|CARBIDE|800|0.004|air\n"
      "Aluminum 6061|DRILL|HSS|310|0.003|\n"
      "M\xc3\xbcller alloy|TURN|CBN|1234.5|0.012345|dry; 50% DOC\n";
  int status = 0;
  const std::string got = RunCommand(
      "/usr/bin/python3 " QBX_SFDB_CHECKS "/sfdb_rows.py dbf " + Quote(folder_ / "SFDB.DBF"),
      &status);
  // Stops on a failed run and prints the tool's own output, which says more than a mismatch of
  // rows would.
  ASSERT_EQ(status, 0) << got;
  EXPECT_EQ(got, want);

  const fs::path out = folder_ / "csv";
  const std::string log = RunCommand(
      QBX_SOFFICE_CONVERT " --to 'csv:Text - txt - csv (StarCalc):44,34,76' --infilter 'dBase:1' "
                          "--outdir " + Quote(out) + " " + Quote(folder_ / "SFDB.DBF"), &status);
  ASSERT_EQ(status, 0) << log;
  const std::string calc = RunCommand(
      "/usr/bin/python3 " QBX_SFDB_CHECKS "/sfdb_rows.py csv " + Quote(out / "SFDB.csv"), &status);
  ASSERT_EQ(status, 0) << calc;
  EXPECT_EQ(calc, want);
}

}  // namespace
}  // namespace qbx::calculators
