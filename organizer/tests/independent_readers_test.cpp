// Other dBASE readers open what our layer writes with the same values:
// Python's dbfread (values, deleted flags, record counts), Perl's XBase
// (memos, exactly) and LibreOffice (rows and memos through CSV).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/dbf/dbf_table.h"
#include "platform/dbf/record_set.h"
#include "platform/format/dates.h"
#include "organizer/core/appt_table.h"
#include "organizer/core/organizer_tables.h"
#include "organizer/tests/csv_expectation.h"
#include "organizer/tests/sample_tables.h"
#include "platform/testing/temp_folder.h"

namespace qbx::organizer {
namespace {

namespace fs = std::filesystem;
using dbf::FieldType;
using dbf::Table;
using dbf::Value;

using Scratch = tests::TempFolder;

// Runs a command; its standard output, and the exit status in *status.
std::string RunCommand(const std::string& command, int* status) {
  std::string out;
  // Standard error joins the output, so a script's error text shows in the failure message; a
  // stray warning also breaks the exact comparisons below.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) {
    *status = -1;
    return out;
  }
  std::array<char, 4096> buf;
  // The pipe is read to its end before pclose: a child blocked on a full pipe would not exit, and
  // pclose would wait for it.
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
  *status = pclose(pipe);
  // The status comes from pclose as a wait status, not as the plain exit code, so the callers
  // compare it only with 0.
  return out;
}

// Single quotes keep the shell from splitting or expanding the path; the path itself must not
// contain one.
std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

using testing::Escape;
using testing::NumberText;
using testing::OurCsvDump;

// Null is tested first, and what is neither bool, number nor day must be text, since std::get
// throws for any other type. Day 43525 comes out as 20190301.
std::string DumpValue(const Value& v) {
  if (dbf::IsNull(v)) return "null";
  if (const auto* b = std::get_if<bool>(&v)) return *b ? "T" : "F";
  if (const auto* d = std::get_if<double>(&v)) return NumberText(*d);
  if (const auto* day = std::get_if<dbf::Day>(&v))
    return format::FormatDate(*format::DateOfDayNumber(day->number), "yyyymmdd");
  return Escape(std::get<std::string>(v));
}

// What dbfread_dump.py prints, from our own reading of the files.
std::string OurValueDump(const fs::path& folder, const char* name) {
  auto t = Table::Open(folder, name);
  std::string out = std::string(name) + " count=" + std::to_string(t->RecordCount()) + "\n";
  // Two passes give all live records first and then the deleted ones, each group in record order.
  // The result is compared as one string, so the script has to print in the same order.
  for (bool deleted : {false, true})
    for (size_t r = 0; r < t->RecordCount(); ++r) {
      if (t->IsDeleted(r) != deleted) continue;
      out += deleted ? "D" : "L";
      // Memo fields are left out here; OurMemoDump covers them.
      for (size_t f = 0; f < t->Fields().size(); ++f)
        if (t->Fields()[f].type != FieldType::Memo)
          out += "|" + t->Fields()[f].name + "=" + DumpValue(t->Get(r, f));
      out += "\n";
    }
  return out;
}

std::string OurMemoDump(const fs::path& folder, const char* name) {
  auto t = Table::Open(folder, name);
  std::string out = std::string(name) + " count=" + std::to_string(t->RecordCount()) + "\n";
  // One pass in record order, the deleted records in their places with a D, unlike the two groups
  // of OurValueDump.
  for (size_t r = 0; r < t->RecordCount(); ++r) {
    out += t->IsDeleted(r) ? "D" : "L";
    for (size_t f = 0; f < t->Fields().size(); ++f)
      if (t->Fields()[f].type == FieldType::Memo)  // XBase names fields in capitals
        out += "|" + dbf::FoldCaseWindows1252(t->Fields()[f].name) + "=" + DumpValue(t->Get(r, f));
    out += "\n";
  }
  return out;
}

const char* const kTables[] = {kApptTable, kPhoneTable, kTodoTable};

TEST(IndependentReaders, DbfreadReadsTheEmptyAndTheWrittenTables) {
  Scratch empty, written;
  for (const auto& s : OrganizerTableSchemas()) ASSERT_TRUE(dbf::CreateEmptyTable(empty.Path(), s));
  testing::WriteSampleTables(written.Path());
  // The command line and the expected text grow in the same loop, so the tables stand in the same
  // order in both.
  for (const Scratch* dir : {&empty, &written}) {
    std::string command = "/usr/bin/python3 " QBX_CHECKS "/dbfread_dump.py";
    std::string expected;
    for (const char* name : kTables) {
      command += " " + Quote(dir->Path() / name);
      expected += OurValueDump(dir->Path(), name);
    }
    int status = 0;
    const std::string got = RunCommand(command, &status);
    EXPECT_EQ(status, 0) << got;
    EXPECT_EQ(got, expected);
  }
  // The sample holds what it should: 8-bit text, CR LF in a C120 field.
  EXPECT_NE(OurValueDump(written.Path(), kPhoneTable).find("WorkAddr=Hauptstra<223>e 5<13><10>Hinterhaus"),
            std::string::npos);
}

TEST(IndependentReaders, PerlXBaseReadsTheMemosExactly) {
  Scratch dir;
  testing::WriteSampleTables(dir.Path());
  std::string command = "perl " QBX_CHECKS "/xbase_memos.pl";
  std::string expected;
  // Only the two tables with a memo file are passed; the appointment table keeps its notes in an
  // ordinary field.
  for (const char* name : {kPhoneTable, kTodoTable}) {
    command += " " + Quote(dir.Path() / name);
    expected += OurMemoDump(dir.Path(), name);
  }
  int status = 0;
  const std::string got = RunCommand(command, &status);
  EXPECT_EQ(status, 0) << got;
  EXPECT_EQ(got, expected);
}

TEST(IndependentReaders, LibreOfficeConvertsTheTablesToTheSameRows) {
  Scratch dir;
  testing::WriteSampleTables(dir.Path());
  // LibreOffice looks for the memo file by a lower-case extension only.
  fs::create_symlink("PHONE.DBT", dir.Path() / "PHONE.dbt");
  fs::create_symlink("TODO.DBT", dir.Path() / "TODO.dbt");
  const fs::path out = dir.Path() / "csv";
  std::string command = QBX_SOFFICE_CONVERT
      " --to 'csv:Text - txt - csv (StarCalc):44,34,76' --infilter 'dBase:1' --outdir " +
      Quote(out);
  for (const char* name : kTables) command += " " + Quote(dir.Path() / name);
  int status = 0;
  const std::string log = RunCommand(command, &status);
  // Without a successful conversion there are no CSV files to compare, so the test stops here and
  // shows the converter's log.
  ASSERT_EQ(status, 0) << log;

  command = "/usr/bin/python3 " QBX_CHECKS "/csv_dump.py";
  std::string expected;
  for (const char* name : kTables) {
    std::string stem(name);
    // The converter names its output after the table: PHONE.DBF becomes PHONE.csv in the output
    // folder.
    command += " " + Quote(out / (stem.substr(0, stem.rfind('.')) + ".csv"));
    expected += OurCsvDump(dir.Path(), name);
  }
  const std::string got = RunCommand(command, &status);
  EXPECT_EQ(status, 0) << got;
  EXPECT_EQ(got, expected);
}

// The appointment book's own writes (a day replaced, a day added, deletes
// marked) read by dbfread and converted by LibreOffice: the same rows.
TEST(IndependentReaders, AppointmentBookWritesAreReadAlike) {
  Scratch dir;
  ASSERT_TRUE(dbf::CreateEmptyTable(dir.Path(), ApptTableSchema()));
  {
    auto t = Table::Open(dir.Path(), kApptTable);
    // The fields are given by position: 0 is the date, 1 the time, 2 the notes.
    t->Append({{0, dbf::Day{43525}}, {1, std::string("09:00:00")}, {2, std::string("Phone: Bob")}});
    // 06:30 lies before the first row of the day, so this record has no place in the grid and must
    // still survive the saving of that day.
    t->Append({{0, dbf::Day{43525}}, {1, std::string("06:30:00")}, {2, std::string("Travel: early")}});
    t->Commit();
  }
  ApptTable book(dir.Path());
  DayBook day = book.LoadDay(43525);
  // Row 4 is 7:00 plus four half hours, the 09:00 record added above; row 14 is 2:00 pm.
  day.ClearRow(4);
  day.StartAppointment(14, "Meeting");
  day.SetNotes(14, "Meeting: M\xFCller");
  ASSERT_TRUE(book.SaveDay(43525, day));
  // The second day has no records yet, so saving it only adds, while the save before replaced a
  // day.
  DayBook next = book.LoadDay(43526);
  next.StartAppointment(0, "Lunch");
  next.SetNotes(0, "Lunch: " + std::string(200, 'x'));
  ASSERT_TRUE(book.SaveDay(43526, next));

  int status = 0;
  std::string got = RunCommand("/usr/bin/python3 " QBX_CHECKS "/dbfread_dump.py " +
                                   Quote(dir.Path() / kApptTable), &status);
  EXPECT_EQ(status, 0) << got;
  EXPECT_EQ(got, OurValueDump(dir.Path(), kApptTable));
  // The cleared appointment must still be in the file as a deleted record with its old values, not
  // overwritten or dropped.
  EXPECT_NE(got.find("D|Date=20190301|Time=09:00:00|Notes=Phone: Bob"), std::string::npos) << got;

  const fs::path out = dir.Path() / "csv";
  const std::string log = RunCommand(
      QBX_SOFFICE_CONVERT " --to 'csv:Text - txt - csv (StarCalc):44,34,76' --infilter 'dBase:1' "
                          "--outdir " + Quote(out) + " " + Quote(dir.Path() / kApptTable), &status);
  ASSERT_EQ(status, 0) << log;
  got = RunCommand("/usr/bin/python3 " QBX_CHECKS "/csv_dump.py " + Quote(out / "APPT.csv"),
                   &status);
  EXPECT_EQ(status, 0) << got;
  EXPECT_EQ(got, OurCsvDump(dir.Path(), kApptTable));
}

}  // namespace
}  // namespace qbx::organizer

namespace qbx::organizer {
namespace {

// The one LibreOffice script fails clearly: no soffice, or no output.
TEST(SofficeConvert, SaysWhenSofficeIsMissingOrWritesNothing) {
  // The first command hides soffice with an empty search path; bash is named by its full path
  // because it could not be found otherwise. The second leaves the path alone and passes a table
  // that does not exist, which must end in a failure status instead of an empty success.
  Scratch dir;
  int status = 0;
  std::string out = RunCommand("env PATH=/nonexistent /bin/bash " QBX_SOFFICE_CONVERT
                               " --to csv --outdir " + Quote(dir.Path()) + " x.dbf",
                               &status);
  EXPECT_NE(status, 0);
  EXPECT_NE(out.find("soffice is not installed"), std::string::npos) << out;

  out = RunCommand(QBX_SOFFICE_CONVERT " --to csv --outdir " + Quote(dir.Path() / "out") + " " +
                       Quote(dir.Path() / "MISSING.DBF"),
                   &status);
  EXPECT_NE(status, 0);
  EXPECT_NE(out.find("LibreOffice wrote nothing for"), std::string::npos) << out;
}

}  // namespace
}  // namespace qbx::organizer
