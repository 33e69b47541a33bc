#pragma once
// Writing and reading the tool-path file NCCODE.DAT.
//
// Written form (the library's): one record a line, fields separated by one
// blank, lines ended by CR LF: the code as a plain integer, then X, Y, Z and
// feed with exactly 8 decimals ("1.50000000", "-0.50000000"); codes 81 to 89
// add the retract plane and the peck depth, codes 2 and 3 the arc centre X
// and Y. The last line is "-999.0".
//
// Reading (every reader of the file goes through ToolpathReader): the values
// are free-format numbers read one after another; blanks, tabs, line ends and
// a comma separate them, and line boundaries carry no meaning, so a record may
// be split over lines and CR LF and LF files read alike. A record is the code,
// X, Y, Z, feed, then retract plane and peck depth when 80 < code < 90, then
// the centre X and Y when the code is 2 or 3. The retract plane, the peck
// depth and the centre keep their last read values on records that do not
// carry them. The code -999 ("-999.0") or the end of the text ends the tool
// path. Any number form the writers of the system use is read: "0", " 1",
// "1.5", "-0.50000000", ".5", "5.", "1E-3", "1D-3".
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/atomic_file.h"
#include "platform/toolpath/toolpath_record.h"

namespace qbx::toolpath {

// Appends one record in the written form above, with its CR LF.
void AppendRecordLine(std::string& out, const ToolpathRecord& record);
// Appends the end line "-999.0" with its CR LF.
void AppendEndLine(std::string& out);

// The main program's line forms, every number through "###0.0#####":
// the drill record " 81 X Y Depth Feed Clearance Peck" (a blank before the
// cycle code), the cancel line "80 X Y Depth Feed" (no blank in front) and
// the motion line " 0  X Y Z F" (a blank, the code, two blanks). Each with
// its CR LF.
// One number of those lines: what FormatNumber(value, "###0.0#####") writes.
std::string ProgramNumberText(float value);
void AppendDrillLine(std::string& out, int16_t cycle, float x, float y, float depth, float feed,
                     float clearance, float peck);
void AppendCancelLine(std::string& out, float x, float y, float depth, float feed);
void AppendMotionLine(std::string& out, int16_t code, float x, float y, float z, float feed);
// The geometry window's motion line: " 1  X Y Z F" (a blank, the code, two
// blanks), arcs (codes 2 and 3) adding " XC YC", every number with exactly 8
// decimals ("###0.00000000", rounded half away from zero), single blanks
// between the numbers and none at the end; CR LF.
void AppendPathMotionLine(std::string& out, int16_t code, double x, double y, double z,
                          double feed);
void AppendPathArcLine(std::string& out, int16_t code, double x, double y, double z, double feed,
                       double centerX, double centerY);

// The most records one generator run may write into a tool-path file; a path
// that would pass it is refused rather than written.
inline constexpr long kGeneratorRecordBudget = 2000000;

// Writes a tool-path file record by record: Open starts a new file, Finish
// writes the end line and puts the file in place of the old one. The records
// go to a temporary file until then, so a write that fails (or a writer
// dropped without Finish) leaves the old file as it was. Every call returns
// false once writing has failed; nothing is reported otherwise.
class ToolpathFileWriter {
 public:
  ToolpathFileWriter() = default;
  ~ToolpathFileWriter();
  ToolpathFileWriter(const ToolpathFileWriter&) = delete;
  ToolpathFileWriter& operator=(const ToolpathFileWriter&) = delete;

  bool Open(const std::filesystem::path& path);
  bool Write(const ToolpathRecord& record);
  // The main program's line forms (above). A value that is not finite is
  // never written: the writer fails with Fault() kNotFinite.
  bool WriteDrill(int16_t cycle, float x, float y, float depth, float feed, float clearance,
                  float peck);
  bool WriteCancel(float x, float y, float depth, float feed);
  bool WriteMotion(int16_t code, float x, float y, float z, float feed);
  bool WritePathMotion(int16_t code, double x, double y, double z, double feed);
  bool WritePathArc(int16_t code, double x, double y, double z, double feed, double centerX,
                    double centerY);
  bool Finish();

  enum class WriteFault {
    kNone,
    kCannotCreate,  // Open failed
    kNotFinite,     // a value to write was not a finite number
    kWriteFailed,   // a write or the rename into place failed
  };
  // Why the writer failed; kNone while it has not.
  WriteFault Fault() const { return fault_; }
  // The system's reason for a failed create, write or rename ("No space left
  // on device"); empty otherwise.
  const std::string& SystemReason() const { return file_.Error(); }

 private:
  bool Flush();
  bool Appended();
  bool RefuseUnlessFinite(std::initializer_list<float> values);
  bool RefuseUnlessFinite(std::initializer_list<double> values);
  WriteFault fault_ = WriteFault::kNone;
  float drillTailKey_[4] = {};
  std::string drillTail_;
  files::AtomicFile file_;
  std::string buffer_;
  bool ok_ = false;
};

// The whole content of a file, or nothing when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// A file's content in memory for reading, mapped rather than copied where
// the system allows (large tool paths are read without a copy); an empty
// file gives an empty text.
class FileText {
 public:
  FileText() = default;
  ~FileText();
  FileText(const FileText&) = delete;
  FileText& operator=(const FileText&) = delete;

  // False when the file cannot be opened or read.
  bool Open(const std::filesystem::path& path);
  std::string_view Text() const { return text_; }

 private:
  void Close();
  void* map_ = nullptr;
  std::size_t mapSize_ = 0;
  std::string copy_;
  std::string_view text_;
};

// A field's text as a message shows it: its first 40 bytes, each byte that is
// no printable ASCII character (and the backslash) written as \xNN, then "..."
// when the field is longer.
std::string FieldExcerpt(std::string_view token);

// Why reading stopped on a fault.
struct ReadFault {
  long record = 0;       // 1-based number of the record being read
  std::string field;     // "code", "X", "Y", "Z", "feed", "retract Z", ...
  std::string token;     // the offending text (empty when the text ended)
  std::string reason;    // plain description, e.g. "is not a number"
  // One line for a person: "record 3, field Y: "1.2.3" is not a number".
  std::string Describe() const;
};

enum class ReadOutcome {
  kRecord,     // a record was read
  kEndLine,    // the code -999 was read: the tool path ends here
  kEndOfText,  // the text ended where a record would start
  kFault,      // a field is not a usable number, or the text ended inside a record
};

// Where a reader of a long file takes its bytes from, piece by piece.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to max bytes into into: the count read, 0 at the end, -1 when
  // the source cannot be read further.
  virtual long long Read(char* into, std::size_t max) = 0;
};

// A file read from its start to its end, for a ToolpathReader.
class FileSource : public ByteSource {
 public:
  FileSource() = default;
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  // False when the file cannot be opened.
  bool Open(const std::filesystem::path& path);
  // The file's size when it is a plain file, else 0.
  std::uint64_t Size() const { return size_; }
  long long Read(char* into, std::size_t max) override;

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

// The bytes a reader of a source holds at a time (a field longer than that
// widens the window for itself).
inline constexpr std::size_t kReadWindowBytes = std::size_t{1} << 18;

class ToolpathReader {
 public:
  // Reads a text held whole in memory.
  explicit ToolpathReader(std::string_view text);
  // Reads source in windows of windowBytes, so that a file of any length is
  // read in bounded memory; the outcomes are those of the whole text.
  explicit ToolpathReader(ByteSource& source, std::size_t windowBytes = kReadWindowBytes);

  // Reads the next record into record. After kEndLine, kEndOfText or kFault
  // every further call gives the same outcome again.
  ReadOutcome Next(ToolpathRecord& record);

  // Records read so far (the end line not counted); after a fault, the number
  // of the record that could not be read.
  long RecordNumber() const { return recordNumber_; }
  const ReadFault& Fault() const { return fault_; }
  // Bytes of the text read so far.
  std::uint64_t Offset() const { return base_ + pos_; }

 private:
  enum class Token { kValue, kNone, kBad };
  // Finds the next token; kNone at the end of the text.
  Token NextToken(std::string_view& token);
  bool ReadValue(const char* field, float& value);
  bool ReadCode(std::string_view token, int16_t& code);
  ReadOutcome Stop(ReadOutcome outcome);
  void SetFault(const char* field, std::string_view token, const char* reason);
  // Reads more of the source into the window, dropping the bytes before
  // keep (which becomes 0); false at the end of the source.
  bool Refill(std::size_t& keep);
  // Ends the text at the current position (a DOS end-of-file mark).
  void EndHere();
  bool Missing(const char* field);

  const char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t pos_ = 0;
  ByteSource* source_ = nullptr;
  std::string window_;
  std::uint64_t base_ = 0;  // offset of data_[0] in the text
  bool exhausted_ = true;   // nothing more to read from the source
  bool readFailed_ = false;
  long recordNumber_ = 0;
  ToolpathRecord current_;
  ReadFault fault_;
  std::optional<ReadOutcome> final_;
  bool emptyField_ = false;
};

}  // namespace qbx::toolpath
