/*
 * Checks the tool path format in both directions: the text that the writers produce, byte for
 * byte, and what the reader makes of good, odd and broken text. Most reader tests go through Read,
 * which drains a ToolpathReader and keeps the records together with the state it ended in; Rec
 * builds the records for the writer tests. Number output is compared with format::FormatNumber
 * over fixed edge cases and seeded random floats. Tests that need a file work in a TempFolder of
 * their own, and some check that a write which fails or is dropped leaves the previous file in
 * place.
 */
#include "platform/toolpath/toolpath_file.h"

#include "platform/format/picture_format.h"
#include "platform/testing/temp_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <filesystem>
#include <random>
#include <fstream>
#include <string>
#include <vector>

namespace qbx::toolpath {
namespace {

namespace fs = std::filesystem;

// What one complete pass over a text gave. The outcome is the one that stopped the reading, so it
// is not kRecord once Read has returned.
struct ReadAll {
  std::vector<ToolpathRecord> records;
  ReadOutcome outcome = ReadOutcome::kRecord;
  ReadFault fault;
  long recordNumber = 0;
};

// Stops at the first outcome that is not a record, then takes the fault and the record number from
// the reader. The same record object is passed to each Next call, and a copy of it is kept each
// time.
ReadAll Read(std::string_view text) {
  ReadAll all;
  ToolpathReader reader(text);
  ToolpathRecord r;
  while ((all.outcome = reader.Next(r)) == ReadOutcome::kRecord) all.records.push_back(r);
  all.fault = reader.Fault();
  all.recordNumber = reader.RecordNumber();
  return all;
}

// Sets just the five values that each line carries. Centre, retract and peck keep their defaults,
// so a test that needs them assigns them afterwards.
ToolpathRecord Rec(int16_t code, float x, float y, float z, float f) {
  ToolpathRecord r;
  r.code = code;
  r.x = x;
  r.y = y;
  r.z = z;
  r.feed = f;
  return r;
}

// The code decides how long the line is: 0 and 80 end after the feed, 2 adds the two centre
// values, and 83 adds retract height and peck depth.
TEST(ToolpathWriter, LibraryFormWithCentresCycleFieldsAndEndLine) {
  std::string out;
  AppendRecordLine(out, Rec(0, 1.5f, -0.5f, 0.1f, 0));
  ToolpathRecord arc = Rec(2, 2, 0, -0.25f, 12.5f);
  arc.centerX = 1;
  // Negative zero must come out as 0.00000000, without a sign.
  arc.centerY = -0.0f;
  AppendRecordLine(out, arc);
  ToolpathRecord drill = Rec(83, 3, 4, -1, 5);
  drill.retractZ = 0.1f;
  drill.peckDepth = 0.25f;
  drill.centerX = 99;  // not written for a cycle
  AppendRecordLine(out, drill);
  AppendRecordLine(out, Rec(80, 3, 4, -1, 5));
  AppendEndLine(out);
  EXPECT_EQ(out,
            "0 1.50000000 -0.50000000 0.10000000 0.00000000\r\n"
            "2 2.00000000 0.00000000 -0.25000000 12.50000000 1.00000000 0.00000000\r\n"
            "83 3.00000000 4.00000000 -1.00000000 5.00000000 0.10000000 0.25000000\r\n"
            "80 3.00000000 4.00000000 -1.00000000 5.00000000\r\n"
            "-999.0\r\n");
}

// The written values are the picture pattern "0.00000000" of the float, also
// at rounding ties, for tiny and negative values and beyond the fast range.
TEST(ToolpathWriter, ValuesAreThePatternsEightDecimals) {
  // 0.001953125 is 1/512 and has nine decimals ending in 5, an exact tie at the eighth. 9.2e10 and
  // -9.3e10 lie on either side of what a signed 64-bit integer can hold once scaled by 1e8: 9.2e18
  // fits below about 9.22e18, 9.3e18 does not. 16777217 has no float of its own and is stored as
  // 16777216.
  std::vector<float> values = {0.0f, -0.0f, 1.5f, -0.5f, 4.1f, 0.001953125f, -0.001953125f,
                               5e-9f, -5e-9f, 4e-9f, -4e-9f, 1e-30f, 123456.789f,
                               9.2e10f, -9.3e10f, 1e20f, -3.4e38f, 16777217.0f};
  // The fixed seed repeats the same values on each run, so a failure can be reproduced.
  std::mt19937 rng(2018);
  for (int i = 0; i < 20000; ++i) {
    // Random bit patterns reach every exponent, which a uniform range would not. Infinities and
    // NaNs also turn up this way and are dropped, as this test compares finite values.
    uint32_t bits = rng();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    if (std::isfinite(f)) values.push_back(f);
    values.push_back(std::uniform_real_distribution<float>(-1000, 1000)(rng));
    // A small integer over a power of two has an exact, finite decimal expansion, so this draws
    // many values near or on a rounding tie, such as 1/512.
    values.push_back(std::ldexp(static_cast<float>(rng() % 1024), -static_cast<int>(rng() % 40)));
  }
  for (float v : values) {
    std::string out;
    AppendRecordLine(out, Rec(1, v, 0, 0, 0));
    const std::string expected =
        "1 " + format::FormatNumber(v, "0.00000000") + " 0.00000000 0.00000000 0.00000000\r\n";
    ASSERT_EQ(out, expected) << v;
  }
}

// The first pass writes 5000 records and the second a single one to the same path. Any remainder
// of the longer file would show up in the comparison.
TEST(ToolpathWriter, FileWriterEmptiesTheFileAndEndsIt) {
  const qbx::tests::TempFolder folder("qbx-toolpath");
  const fs::path file = folder / "NCCODE.DAT";
  {
    ToolpathFileWriter w;
    ASSERT_TRUE(w.Open(file));
    for (int i = 0; i < 5000; ++i) ASSERT_TRUE(w.Write(Rec(1, i, 0, 0, 1)));
    ASSERT_TRUE(w.Finish());
  }
  {
    ToolpathFileWriter w;
    ASSERT_TRUE(w.Open(file));
    ASSERT_TRUE(w.Write(Rec(0, 1, 2, 3, 0)));
    ASSERT_TRUE(w.Finish());
    EXPECT_FALSE(w.Write(Rec(0, 1, 2, 3, 0)));  // closed
  }
  EXPECT_EQ(ReadWholeFile(file).value(),
            "0 1.00000000 2.00000000 3.00000000 0.00000000\r\n-999.0\r\n");
  // A writer whose Open failed must refuse both Write and Finish, so a caller that misses the
  // first failure still hears of it.
  ToolpathFileWriter bad;
  EXPECT_FALSE(bad.Open(folder / "no-such-folder" / "NCCODE.DAT"));
  EXPECT_FALSE(bad.Write(Rec(0, 1, 2, 3, 0)));
  EXPECT_FALSE(bad.Finish());
  EXPECT_FALSE(ReadWholeFile(folder / "missing").has_value());
}

// The comparisons have no tolerance. Eight decimals are enough to give back the same float for the
// values chosen here, but not for every float: 1e-30 would be written as zero.
TEST(ToolpathReader, WrittenRecordsReadBackExactly) {
  std::vector<ToolpathRecord> in = {Rec(0, 0.1f, -2.3456789f, 1e-5f, 0), Rec(1, 1234.5678f, 0, -0.3f, 17.25f)};
  ToolpathRecord arc = Rec(3, 1, 1, -0.3f, 8);
  arc.centerX = 0.33333334f;
  arc.centerY = -1.1f;
  in.push_back(arc);
  std::string text;
  for (const auto& r : in) AppendRecordLine(text, r);
  AppendEndLine(text);
  ReadAll all = Read(text);
  ASSERT_EQ(all.outcome, ReadOutcome::kEndLine);
  ASSERT_EQ(all.records.size(), in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    EXPECT_EQ(all.records[i].code, in[i].code);
    EXPECT_EQ(all.records[i].x, in[i].x);
    EXPECT_EQ(all.records[i].y, in[i].y);
    EXPECT_EQ(all.records[i].z, in[i].z);
    EXPECT_EQ(all.records[i].feed, in[i].feed);
  }
  // The centre is checked on the arc alone, as the two lines before it carry none.
  EXPECT_EQ(all.records[2].centerX, 0.33333334f);
  EXPECT_EQ(all.records[2].centerY, -1.1f);
}

// Library lines, main-program lines (leading blank, short decimals, "80 "),
// LF-only lines, commas, a record split over lines and a CR LF file read alike.
TEST(ToolpathReader, EveryWriterFormAndLineSplitReadAlike) {
  // Each form spells the same three records, so one set of expectations serves them all. The
  // fourth puts a line break after a comma, which still counts as one separator. The last puts two
  // records and the end mark on one line and uses D as the exponent letter, so 0.1D0 is 0.1.
  const std::string forms[] = {
      "0 1.00000000 2.00000000 0.10000000 0.00000000\r\n"
      "81 1.00000000 2.00000000 -0.50000000 5.00000000 0.10000000 0.00000000\r\n"
      "80 1.00000000 2.00000000 -0.50000000 5.00000000\r\n-999.0\r\n",
      " 0  1.0  2.0  0.1  0.0\r\n 81  1.0  2.0 -0.5  5.0  0.1  0.0\r\n80  1.0  2.0 -0.5  5.0\r\n-999.0\r\n",
      "0 1 2 .1 0\n81 1. 2 -.5 5 1E-1 0\n80 1 2 -0.5 5\n-999\n",
      "0,1,2,0.1,0\r\n81, 1, 2,\r\n-0.5,5 ,0.1\r\n0\r\n80 1\r\n2\r\n-0.5\r\n5\r\n-999.0",
      "0\t1\t2\t0.1D0\t0\r\n81 1 2 -0.5 5 0.1 0 80 1 2 -0.5 5 -999.0\r\n",
  };
  for (const std::string& text : forms) {
    SCOPED_TRACE(text);
    ReadAll all = Read(text);
    EXPECT_EQ(all.outcome, ReadOutcome::kEndLine);
    ASSERT_EQ(all.records.size(), 3u);
    EXPECT_EQ(all.records[0].code, 0);
    EXPECT_EQ(all.records[0].z, 0.1f);
    EXPECT_EQ(all.records[1].code, 81);
    EXPECT_EQ(all.records[1].z, -0.5f);
    EXPECT_EQ(all.records[1].retractZ, 0.1f);
    EXPECT_EQ(all.records[2].code, 80);
    EXPECT_EQ(all.records[2].x, 1.0f);
    EXPECT_EQ(all.records[2].feed, 5.0f);
  }
}

// The line with code 1 has five values and still shows the retract and peck of the 83 line before
// it. The last line, code 0, keeps centre 4, 4 from the arc and retract 0.1 from the first line.
// Code that uses these fields must therefore look at the record's code first.
TEST(ToolpathReader, CycleAndCentreFieldsCarryOverToRecordsWithoutThem) {
  ReadAll all = Read(
      "83 1 2 -1 5 0.1 0.25\r\n"
      "1 3 4 0 6\r\n"
      "2 5 4 0 6 4 4\r\n"
      "0 0 0 1 0\r\n");
  ASSERT_EQ(all.outcome, ReadOutcome::kEndOfText);
  ASSERT_EQ(all.records.size(), 4u);
  EXPECT_EQ(all.records[1].retractZ, 0.1f);
  EXPECT_EQ(all.records[1].peckDepth, 0.25f);
  EXPECT_EQ(all.records[2].centerX, 4.0f);
  EXPECT_EQ(all.records[3].centerX, 4.0f);
  EXPECT_EQ(all.records[3].centerY, 4.0f);
  EXPECT_EQ(all.records[3].retractZ, 0.1f);
}

TEST(ToolpathReader, EndLineOrEndOfTextEndsThePath) {
  // Nothing after the end line is read.
  ReadAll ended = Read("1 1 1 1 1\r\n-999.0\r\nrubbish\r\n");
  EXPECT_EQ(ended.outcome, ReadOutcome::kEndLine);
  EXPECT_EQ(ended.records.size(), 1u);
  // The end line is not counted as a record.
  EXPECT_EQ(ended.recordNumber, 1);
  // No end line: the text's end (blanks, a DOS end mark) ends it.
  for (std::string text : {"1 1 1 1 1", "1 1 1 1 1\r\n\r\n  \n", "1 1 1 1 1\r\n\x1a junk"}) {
    ReadAll all = Read(text);
    EXPECT_EQ(all.outcome, ReadOutcome::kEndOfText);
    EXPECT_EQ(all.records.size(), 1u);
  }
  EXPECT_EQ(Read("").outcome, ReadOutcome::kEndOfText);
  // A UTF-8 byte order mark before the first value is skipped; otherwise it would make the code
  // unreadable.
  EXPECT_EQ(Read("\xEF\xBB\xBF-999.0\r\n").outcome, ReadOutcome::kEndLine);
  // Further calls repeat the outcome.
  ToolpathReader reader("-999");
  ToolpathRecord r;
  EXPECT_EQ(reader.Next(r), ReadOutcome::kEndLine);
  EXPECT_EQ(reader.Next(r), ReadOutcome::kEndLine);
}

// One broken text and what the reader must report for it. The record number counts from 1, and
// describe is the complete message, not a part of it.
struct FaultCase {
  const char* text;
  long record;
  const char* field;
  const char* describe;
};

// Line breaks are mere separators, so a record that is short of values is noticed when the text
// runs out, not at the end of its line. 40000 fails because the code is an int16_t, whose largest
// value is 32767, and 1e39 because a float ends near 3.4e38. Two commas in a row are a fault,
// although a comma next to blanks is not.
TEST(ToolpathReader, FaultsNameTheRecordTheFieldAndTheReason) {
  const FaultCase cases[] = {
      {"0 1 2 3 0\r\n1 1 2.5.1 3 4\r\n", 2, "Y", "record 2, field Y: \"2.5.1\" is not a number"},
      {"0 1 2 3 0\r\n1 1 2 3\r\n", 2, "feed", "record 2, field feed: is missing: the file ends inside the record"},
      {"2 1 2 3 4 5\r\n", 1, "centre Y", "record 1, field centre Y: is missing: the file ends inside the record"},
      {"81 1 2 3 4 5\r\n", 1, "peck depth", "record 1, field peck depth: is missing: the file ends inside the record"},
      {"1 1 2 3 4\r\n1.5 1 2 3 4\r\n", 2, "code", "record 2, field code: \"1.5\" is not a whole number"},
      {"40000 1 2 3 4\r\n", 1, "code", "record 1, field code: \"40000\" is out of range"},
      {"X1 1 2 3 4\r\n", 1, "code", "record 1, field code: \"X1\" is not a number"},
      {"1 1 2 1e39 4\r\n", 1, "Z", "record 1, field Z: \"1e39\" is too large for a single-precision value"},
      {"1,1,,3,4\r\n", 1, "Y", "record 1, field Y: is empty (two commas in a row)"},
      {"1 1 2 3 +-4\r\n", 1, "feed", "record 1, field feed: \"+-4\" is not a number"},
      {"1 1 2 3 4e\r\n", 1, "feed", "record 1, field feed: \"4e\" is not a number"},
      {"1 1 2 3 .\r\n", 1, "feed", "record 1, field feed: \".\" is not a number"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.text);
    ReadAll all = Read(c.text);
    EXPECT_EQ(all.outcome, ReadOutcome::kFault);
    EXPECT_EQ(all.recordNumber, c.record);
    EXPECT_EQ(all.fault.record, c.record);
    EXPECT_EQ(all.fault.field, c.field);
    EXPECT_EQ(all.fault.Describe(), c.describe);
  }
}

// A value too small for a float becomes zero without a fault, unlike one too large. A single
// leading plus is accepted, as in +3, while +- is refused in the fault cases above.
TEST(ToolpathReader, TinyValuesReadAsZeroAndExponentsAreAccepted) {
  ReadAll all = Read("1 1e-60 -2.5E+1 1d2 +3\r\n");
  ASSERT_EQ(all.records.size(), 1u);
  EXPECT_EQ(all.records[0].x, 0.0f);
  EXPECT_EQ(all.records[0].y, -25.0f);
  EXPECT_EQ(all.records[0].z, 100.0f);
  EXPECT_EQ(all.records[0].feed, 3.0f);
}

}  // namespace
}  // namespace qbx::toolpath

namespace qbx::toolpath {
namespace {

// The exponent 99999999999 does not fit in 32 bits, so it must not wrap round to a harmless value.
// With a plus it is a fault at Z, which also shows that X and Y were accepted; with a minus the
// value is zero. Leading zeros do not count: 1e0000000000001 is 10.
TEST(ToolpathReader, ExponentsOfEveryLength) {
  ToolpathReader reader("1 1e0000000000001 -2d-1 3E+99999999999 4\r\n");
  ToolpathRecord r;
  EXPECT_EQ(reader.Next(r), ReadOutcome::kFault);
  EXPECT_EQ(reader.Fault().field, "Z");
  ToolpathReader small("1 1e0000000000001 -2d-1 3E-99999999999 4\r\n");
  ASSERT_EQ(small.Next(r), ReadOutcome::kRecord);
  EXPECT_EQ(r.x, 10.0f);
  EXPECT_EQ(r.y, -0.2f);
  EXPECT_EQ(r.z, 0.0f);
}

}  // namespace
}  // namespace qbx::toolpath

namespace qbx::toolpath {
namespace {

// One FileText is opened again and again, so each Open must replace the text of the one before. An
// empty file opens with empty text, while a missing file fails and must not leave earlier text
// behind.
TEST(FileText, MapsFilesAndReadsEmptyOnesAndRefusesMissingOnes) {
  const qbx::tests::TempFolder temp("qbx-filetext");
  const std::filesystem::path folder = temp.Path();
  { ToolpathFileWriter w; ASSERT_TRUE(w.Open(folder / "a.dat")); ASSERT_TRUE(w.Write(ToolpathRecord{})); ASSERT_TRUE(w.Finish()); }
  FileText text;
  ASSERT_TRUE(text.Open(folder / "a.dat"));
  EXPECT_EQ(text.Text(), "0 0.00000000 0.00000000 0.00000000 0.00000000\r\n-999.0\r\n");
  // A writer dropped without Finish leaves the old file as it was.
  { ToolpathFileWriter w; ASSERT_TRUE(w.Open(folder / "a.dat")); ASSERT_TRUE(w.Write(ToolpathRecord{})); }
  ASSERT_TRUE(text.Open(folder / "a.dat"));
  EXPECT_EQ(text.Text(), "0 0.00000000 0.00000000 0.00000000 0.00000000\r\n-999.0\r\n");
  std::ofstream(folder / "b.dat", std::ios::binary).close();
  ASSERT_TRUE(text.Open(folder / "b.dat"));
  EXPECT_EQ(text.Text(), "");
  EXPECT_FALSE(text.Open(folder / "missing.dat"));
  EXPECT_EQ(text.Text(), "");
}

}  // namespace
}  // namespace qbx::toolpath

namespace qbx::toolpath {
namespace {

// The main program's forms: the drill record with a blank before the cycle,
// the cancel line without one, the motion line with two blanks after the code.
TEST(ProgramLineForms, DrillCancelAndMotionLines) {
  // The values appear in the line in the order of the arguments. They have at least one decimal
  // and at most six, so 0 is written 0.0 and one third 0.333333.
  std::string out;
  AppendDrillLine(out, 81, 1.5f, 0.0f, -0.5f, 5.0f, 0.1f, 0.25f);
  AppendDrillLine(out, 83, -3.0f, 1.0f / 3.0f, 0.0f, 12.5f, 0.1f, 0.125f);
  AppendCancelLine(out, -0.5f, 7.0f, -0.5f, 5.0f);
  AppendMotionLine(out, 0, 0.1f, 0.0f, 0.0f, 0.005f);
  AppendMotionLine(out, 1, 1234.5f, -2.0f, 0.1f, 10.0f);
  AppendEndLine(out);
  EXPECT_EQ(out,
            " 81 1.5 0.0 -0.5 5.0 0.1 0.25\r\n"
            " 83 -3.0 0.333333 0.0 12.5 0.1 0.125\r\n"
            "80 -0.5 7.0 -0.5 5.0\r\n"
            " 0  0.1 0.0 0.0 0.005\r\n"
            " 1  1234.5 -2.0 0.1 10.0\r\n"
            "-999.0\r\n");
}

// The good record before the bad one shows that a fault in the middle spoils the whole write. The
// fault sticks: the valid cancel line after it is refused as well, Finish fails, and the file
// still holds its old text.
TEST(ProgramLineForms, NotFiniteValueFailsTheWriteAndKeepsTheOldFile) {
  const qbx::tests::TempFolder folder("qbx-toolpath");
  const fs::path file = folder / "NCCODE.DAT";
  {
    std::ofstream old(file, std::ios::binary);
    old << "old\r\n";
  }
  for (float bad : {std::numeric_limits<float>::infinity(), std::nanf("")}) {
    // Each bad value needs a new writer, because the fault of the last one would refuse everything
    // that follows.
    ToolpathFileWriter w;
    ASSERT_TRUE(w.Open(file));
    ASSERT_TRUE(w.WriteDrill(81, 1, 2, -0.5f, 5, 0.1f, 0.25f));
    EXPECT_FALSE(w.WriteDrill(81, bad, 2, -0.5f, 5, 0.1f, 0.25f));
    EXPECT_EQ(w.Fault(), ToolpathFileWriter::WriteFault::kNotFinite);
    EXPECT_FALSE(w.WriteCancel(1, 2, -0.5f, 5));
    EXPECT_FALSE(w.Finish());
    EXPECT_EQ(ReadWholeFile(file).value(), "old\r\n");
  }
  ToolpathFileWriter missing;
  // Failure to open has a fault of its own, so a caller can tell it from a bad value.
  EXPECT_FALSE(missing.Open(folder / "no-such-folder" / "NCCODE.DAT"));
  EXPECT_EQ(missing.Fault(), ToolpathFileWriter::WriteFault::kCannotCreate);
}

}  // namespace
}  // namespace qbx::toolpath

#include <random>

#include "platform/format/picture_format.h"

namespace qbx::toolpath {
namespace {

// The lines' own number writer agrees with the picture formatter everywhere:
// ties at the sixth decimal, tiny values, negative zero, large values.
TEST(ProgramLineForms, NumberTextMatchesThePicturePattern) {
  // The values around 5e-7 lie close to half of the last decimal kept, where the result turns from
  // zero to 0.000001 in size. Both signs are listed, since a negative value that rounds to zero
  // must be treated as the pattern treats it.
  std::vector<float> values = {0.0f,     -0.0f,      0.5f,        -0.5f,       2.0000005f,
                               1.0e-7f,  -4.9e-7f,   5.0e-7f,     -5.0e-7f,    0.1f,
                               12.5f,    1234.5678f, 3.4285717f,  -3.0f,       1e12f,
                               1.1e12f,  -3e38f,     0.0000015f,  123456.789f, 0.1234565f};
  std::mt19937 random(20181);
  std::uniform_int_distribution<std::uint32_t> bits;
  for (int i = 0; i < 200000; ++i) {
    std::uint32_t b = bits(random);
    float v;
    std::memcpy(&v, &b, sizeof v);
    if (!std::isfinite(v)) continue;
    values.push_back(v);
    // The integer runs from -1000000 to 999999, which a float holds exactly, and dividing by 64
    // stays exact. 1/64 is 0.015625, so these values need up to six decimals and no rounding, up
    // to a size of 15625.
    values.push_back(static_cast<float>(static_cast<int>(b % 2000000) - 1000000) / 64.0f);
  }
  for (float v : values) {
    // The pattern asks for one decimal and allows five more. ASSERT stops at the first difference
    // and prints the value.
    ASSERT_EQ(ProgramNumberText(v), format::FormatNumber(v, "###0.0#####")) << v;
  }
}

}  // namespace
}  // namespace qbx::toolpath

namespace qbx::toolpath {
namespace {

// Records whose depth, feed, clearance or peck change are written with their
// own values (the writer reuses the text of an unchanged tail only).
TEST(ProgramLineForms, FileWriterDrillRecordsFollowTheirParameters) {
  // The second record moves x and y alone, so its tail equals the first one's. The third changes
  // cycle and depth, the fourth clearance and peck; a tail kept by mistake would show the older
  // numbers in the file. The cancel and motion lines after them check that the other line forms
  // are not affected.
  const qbx::tests::TempFolder folder("qbx-toolpath");
  const fs::path file = folder / "NCCODE.DAT";
  ToolpathFileWriter w;
  ASSERT_TRUE(w.Open(file));
  ASSERT_TRUE(w.WriteDrill(81, 1, 2, -0.5f, 5, 0.1f, 0.25f));
  ASSERT_TRUE(w.WriteDrill(81, 3, 4, -0.5f, 5, 0.1f, 0.25f));
  ASSERT_TRUE(w.WriteDrill(83, 3, 4, -1.0f, 5, 0.1f, 0.25f));
  ASSERT_TRUE(w.WriteDrill(83, 5, 6, -1.0f, 5, 0.2f, 0.125f));
  ASSERT_TRUE(w.WriteCancel(5, 6, -1.0f, 5));
  ASSERT_TRUE(w.WriteMotion(0, 0.1f, 0, 0, 0.005f));
  ASSERT_TRUE(w.Finish());
  EXPECT_EQ(ReadWholeFile(file).value(),
            " 81 1.0 2.0 -0.5 5.0 0.1 0.25\r\n"
            " 81 3.0 4.0 -0.5 5.0 0.1 0.25\r\n"
            " 83 3.0 4.0 -1.0 5.0 0.1 0.25\r\n"
            " 83 5.0 6.0 -1.0 5.0 0.2 0.125\r\n"
            "80 5.0 6.0 -1.0 5.0\r\n"
            " 0  0.1 0.0 0.0 0.005\r\n"
            "-999.0\r\n");
}

}  // namespace
}  // namespace qbx::toolpath
