// CSV and tab-separated text: writing, reading, encodings and limits.
#include <gtest/gtest.h>

#include "spreadsheet/files/tests/file_test_util.h"
#include "spreadsheet/files/file_type.h"
#include "spreadsheet/files/text_files.h"

namespace qbx::spreadsheet::files {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

TEST(TextFiles, WritesValuesQuotedWhereNeededWithCrLf) {
  Book b;
  b.SetNumberRC(1, 1, 0.1);
  b.SetTextRC(1, 2, "a,b");
  b.SetTextRC(1, 3, "say \"hi\"");
  b.SetTextRC(2, 1, "two\nlines");
  b.SetFormulaRC(2, 2, "=A1*3");
  b.SetLogicalRC(2, 3, true);
  b.SetNumberRC(3, 1, 1e20);
  b.SetNumberRC(3, 3, -1234.5);
  // Numbers in plain digits, as other programs write them (mended: 100000 read
  // from "1E5" was written "1e+05"); only the very large or small keep an exponent.
  b.SetNumberRC(4, 1, 1e5);
  b.SetNumberRC(4, 2, 1.5e-7);
  b.SetNumberRC(4, 3, 2.5e-12);
  EXPECT_EQ(WriteDelimited(b, ','),
            "0.1,\"a,b\",\"say \"\"hi\"\"\"\r\n"
            "\"two\nlines\",0.30000000000000004,TRUE\r\n"
            "100000000000000000000,,-1234.5\r\n"
            "100000,0.00000015,2.5e-12\r\n");
  // Tab text quotes fields with tabs, not commas.
  EXPECT_EQ(WriteDelimited(b, '\t').substr(0, 20), "0.1\ta,b\t\"say \"\"hi\"\"\"");
}

// Mended: a text file saved again wrote "0070" as "70", "1E5" as "1e+05" and
// rounded an 18-digit serial number. A number is written as it was read while
// its cell holds it; a changed cell is written in plain digits.
TEST(TextFiles, NumbersAreWrittenAsTheyWereRead) {
  Book b;
  ReadDelimited(b, "0070,1E5,123456789012345678,2.50,-0.0\r\n7,x,1e+05\r\n", ',');
  b.SetNumberRC(1, 4, 2.75);
  b.SetNumberRC(2, 3, 1e5);  // the same number typed again: still as read
  EXPECT_EQ(WriteDelimited(b, ','), "0070,1E5,123456789012345678,2.75,-0.0\r\n7,x,1e+05,,\r\n");
  b.SetNumberRC(1, 1, 71);
  b.SetTextRC(1, 2, "text");
  EXPECT_EQ(WriteDelimited(b, ',').substr(0, 8), "71,text,");
}

TEST(TextFiles, ANumberKeepsItsTextWhenItsCellMoves) {
  Book b;
  ReadDelimited(b, "0070,1E5\r\n8,2\r\n", ',');
  b.SetSelection(1, 1, 1, kMaxCol);
  ASSERT_EQ(b.EditInsert(3), kOk);  // a row above both
  EXPECT_EQ(WriteDelimited(b, ','), ",\r\n0070,1E5\r\n8,2\r\n");
  // Sorted by column A: the lines change places, each text with its number.
  ASSERT_EQ(b.Sort3(2, 1, 3, 2, true, 1, 0, 0), kOk);
  EXPECT_EQ(WriteDelimited(b, ','), ",\r\n8,2\r\n0070,1E5\r\n");
}

TEST(TextFiles, ReadsFieldsAsTyped) {
  struct Case { const char* name; std::string bytes; char sep; int row, col; ValueType type; std::string text; double number; };
  const Case cases[] = {
      {"number", "1.5,x\r\n", ',', 1, 1, ValueType::Number, "", 1.5},
      {"text", "1.5,x\r\n", ',', 1, 2, ValueType::Text, "x", 0},
      {"formula stays text", "=A1+1\n", ',', 1, 1, ValueType::Text, "=A1+1", 0},
      {"quoted separator", "\"a,b\",c\n", ',', 1, 1, ValueType::Text, "a,b", 0},
      {"doubled quotes", "\"x \"\"y\"\"\"\n", ',', 1, 1, ValueType::Text, "x \"y\"", 0},
      {"line break in quotes", "\"a\r\nb\",2\r\n3\n", ',', 2, 1, ValueType::Number, "", 3},
      {"LF lines", "1\n2\n", ',', 2, 1, ValueType::Number, "", 2},
      {"empty field skipped", "1,,3\n", ',', 1, 3, ValueType::Number, "", 3},
      {"tab text keeps commas", "a,b\tc\n", '\t', 1, 1, ValueType::Text, "a,b", 0},
      {"BOM skipped", "\xEF\xBB\xBF" "7\n", ',', 1, 1, ValueType::Number, "", 7},
      {"UTF-8 kept", "\xC3\xA4\xE2\x82\xAC\n", ',', 1, 1, ValueType::Text, "\xC3\xA4\xE2\x82\xAC", 0},
      {"Latin-1 converted", "\xE4\xDF\n", ',', 1, 1, ValueType::Text, "\xC3\xA4\xC3\x9F", 0},
      {"leading zeros a number", "007\n", ',', 1, 1, ValueType::Number, "", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Book b;
    ASSERT_NO_THROW(ReadDelimited(b, c.bytes, c.sep));
    const Value& v = b.ValueRC(c.row, c.col);
    EXPECT_EQ(v.type, c.type);
    if (c.type == ValueType::Text) { EXPECT_EQ(v.text, c.text); }
    if (c.type == ValueType::Number) { EXPECT_EQ(v.number, c.number); }
  }
}

TEST(TextFiles, RoundTripKeepsEveryValue) {
  Book b;
  const double numbers[] = {0.1, 1.0 / 3, -2.5e-300, 123456789012345678.0, 5e-324};
  for (int i = 0; i < 5; ++i) b.SetNumberRC(i + 1, 1, numbers[i]);
  b.SetTextRC(1, 2, "comma, \"quote\"\r\nCRLF");
  b.SetTextRC(2, 2, "\xC3\xA4 \xE2\x82\xAC");
  b.SetTextRC(3, 2, "=not a formula");
  for (char sep : {',', '\t'}) {
    Book back;
    ReadDelimited(back, WriteDelimited(b, sep), sep);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(back.NumberRC(i + 1, 1), numbers[i]);
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(back.ValueRC(r, 2), b.ValueRC(r, 2)) << r;
  }
}

TEST(TextFiles, RefusesMoreRowsOrColumnsThanASheetHas) {
  std::string wide(256, ',');  // 257 fields
  std::string tall;
  for (int i = 0; i < 16385; ++i) tall += "1\n";
  Book b1, b2;
  EXPECT_THROW(ReadDelimited(b1, wide + "1\n", ','), FileError);
  EXPECT_THROW(ReadDelimited(b2, tall, ','), FileError);
  Book ok;
  std::string fits;
  for (int i = 0; i < 16384; ++i) fits += "1\r\n";
  EXPECT_NO_THROW(ReadDelimited(ok, fits, ','));
  EXPECT_EQ(ok.LastRow(), 16384);
}

TEST(TextFiles, ReadFileChoosesTheTypeByContentAndName) {
  TempFolder dir;
  WriteBytes(dir / "a.CSV", "1,2\r\n");
  WriteBytes(dir / "a.txt", "1,2\r\n");
  WriteBytes(dir / "noext", "1\t2\r\n");
  FileType t;
  auto csv = ReadFile(dir / "a.CSV", t);
  EXPECT_EQ(t, FileType::Csv);
  EXPECT_EQ(csv->NumberRC(1, 2), 2);
  auto txt = ReadFile(dir / "a.txt", t);
  EXPECT_EQ(t, FileType::Text);
  EXPECT_EQ(txt->TextRC(1, 1), "1,2");
  auto plain = ReadFile(dir / "noext", t);
  EXPECT_EQ(t, FileType::Text);
  EXPECT_EQ(plain->NumberRC(1, 2), 2);
  EXPECT_THROW(ReadFile(dir / "missing.csv", t), FileError);
  EXPECT_THROW(ReadFile(dir.Path(), t), FileError);
}

// A picture, an older binary workbook or a text file with a stray control byte
// is never read as text; a name that promises a workbook must hold a zip.
TEST(TextFiles, ReadFileRefusesWhatIsNeitherAWorkbookNorText) {
  TempFolder dir;
  const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  const std::string oldXls("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1\0\0", 10);
  const struct { const char* name; std::string bytes; const char* reason; } refused[] = {
      {"part.xlsx", png, "not a workbook"},     {"part.XLS", oldXls, "not a workbook"},
      {"tab.xls", "1\t2\r\n", "not a workbook"}, {"list.csv", png, "binary"},
      {"odd.txt", "1\t2\x1b\r\n", "binary"},    {"nul.csv", std::string("1,2\0", 4), "binary"},
  };
  for (const auto& c : refused) {
    WriteBytes(dir / c.name, c.bytes);
    FileType t = FileType::Workbook;
    try {
      ReadFile(dir / c.name, t);
      ADD_FAILURE() << c.name << " was read";
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.name << ": " << e.what();
    }
    EXPECT_THROW(DetectFileType(dir / c.name), FileError) << c.name;
    EXPECT_EQ(ReadBytes(dir / c.name), c.bytes) << c.name;
  }
  // Tab, CR and LF are the only control bytes text may hold.
  WriteBytes(dir / "ok.txt", "a\tb\rc\r\nd\n");
  EXPECT_EQ(DetectFileType(dir / "ok.txt"), FileType::Text);
}

TEST(TextFiles, FailedWriteLeavesTheOldFile) {
  TempFolder dir;
  Book b;
  b.SetNumberRC(1, 1, 5);
  WriteFile(b, dir / "out.csv", FileType::Csv);
  EXPECT_EQ(ReadBytes(dir / "out.csv"), "5\r\n");
  // A folder in the way of the temporary file's rename: the write fails.
  std::filesystem::create_directory(dir / "blocked.csv");
  WriteBytes(dir / "blocked.csv" / "keep", "x");
  EXPECT_THROW(WriteFile(b, dir / "blocked.csv", FileType::Csv), FileError);
  EXPECT_EQ(ReadBytes(dir / "blocked.csv" / "keep"), "x");
  EXPECT_THROW(WriteFile(b, dir / "no" / "folder.csv", FileType::Csv), FileError);
}

}  // namespace
}  // namespace qbx::spreadsheet::files
