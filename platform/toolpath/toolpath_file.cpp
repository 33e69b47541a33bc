/*
 * Turns tool path records into lines of text and reads such text back, one record at a time. On
 * the way out, the Append functions lay out numbers and lines in a string, and ToolpathFileWriter
 * collects them in a buffer that goes to the file in large pieces; Open must succeed first, and
 * Finish adds the end line and commits. On the way in, ToolpathReader splits the text into fields
 * by blanks and commas, not by lines, taking it whole or through a window refilled from a
 * ByteSource. Writer and reader both remember a failure: a failed writer refuses lines until it is
 * opened again, and a stopped reader repeats its last outcome.
 */
#include "platform/toolpath/toolpath_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <cmath>
#include <limits>
#include <system_error>

#include "platform/format/number_parse.h"
#include "platform/format/picture_format.h"

namespace qbx::toolpath {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kValuePattern = "0.00000000";

// The value through the pattern "0.00000000": the exact binary value rounded
// half away from zero at the 8th decimal, no minus when that gives zero. A
// float times 10^8 is exact in a double (24 + 27 bits), so the rounding is
// done on the integer count of 10^-8 units; values too large for that take the
// general pattern formatter.
void AppendValue(std::string& out, double value) {
  out += ' ';
  const double units = std::round(value * 1e8);
  // The comparison is negated so that NaN, for which every comparison is false, also goes to the
  // formatter. The bound lies below 2^63 (about 9.22e18), so the conversion to long long cannot
  // overflow.
  if (!(std::fabs(units) < 9e18)) {
    out += format::FormatNumber(value, kValuePattern);
    return;
  }
  long long n = static_cast<long long>(units);
  // The sign is taken from the rounded count: -0.5 gives -50000000 and keeps its minus, while
  // -0.000000001 rounds to 0 and gets none.
  if (n < 0) {
    out += '-';
    n = -n;
  }
  char digits[24];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n / 100000000);
  (void)ec;
  out.append(digits, end);
  out += '.';
  long long fraction = n % 100000000;
  char decimals[8];
  // Filling from the right keeps the leading zeros: for 1.05 the fraction is 5000000 and comes out
  // as "05000000".
  for (int i = 7; i >= 0; --i, fraction /= 10) decimals[i] = static_cast<char>('0' + fraction % 10);
  out.append(decimals, 8);
}

// A DOS end-of-file mark ends the text.
constexpr char kEndOfFileMark = '\x1a';

using format::NumberStatus;
using format::ParseNumber;

}  // namespace

void AppendRecordLine(std::string& out, const ToolpathRecord& record) {
  char buffer[8];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, record.code);
  (void)ec;
  out.append(buffer, end);
  AppendValue(out, record.x);
  AppendValue(out, record.y);
  AppendValue(out, record.z);
  AppendValue(out, record.feed);
  // Cycle fields come before the arc centre, the order in which ToolpathReader::Next asks for
  // them; change both together.
  if (CarriesCycleFields(record.code)) {
    AppendValue(out, record.retractZ);
    AppendValue(out, record.peckDepth);
  }
  if (CarriesArcCentre(record.code)) {
    AppendValue(out, record.centerX);
    AppendValue(out, record.centerY);
  }
  out += kLineEnd;
}

void AppendEndLine(std::string& out) {
  // The code carries a decimal, which ReadCode accepts because it parses a code as a double and
  // only then asks for a whole number.
  out += "-999.0";
  out += kLineEnd;
}

namespace {

constexpr std::string_view kProgramPattern = "###0.0#####";

// "###0.0#####" of a float, the same text FormatNumber gives, without its
// general machinery: the float's exact value m 2^e is scaled by 10^6 in
// integers, rounded half away from zero, and laid out with one to six
// decimals. Values of 2^40 and more take FormatNumber itself.
void AppendProgramNumber(std::string& out, float value) {
  if (!std::isfinite(value) || std::fabs(value) >= 1099511627776.0f) {
    out += format::FormatNumber(value, kProgramPattern);
    return;
  }
  int exponent = 0;
  const float fraction = std::frexp(std::fabs(value), &exponent);  // value = fraction 2^exponent
  // frexp gives a fraction from 0.5 up to but not including 1, or zero, so scaling by 2^24 yields
  // a whole number and the cast loses nothing.
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 24));
  const int shift = exponent - 24;  // |value| = mantissa 2^shift
  std::uint64_t scaled = 0;         // |value| 10^6, rounded
  if (shift >= 0) {
    // The 2^40 limit above is what keeps this shift within 64 bits; raising it needs a new look at
    // the width.
    scaled = (mantissa * 1000000u) << shift;  // below 2^40 10^6 < 2^60
  } else if (-shift < 64) {
    const std::uint64_t product = mantissa * 1000000u;  // below 2^44
    const int k = -shift;
    scaled = product >> k;
    const std::uint64_t rest = product & ((std::uint64_t{1} << k) - 1);
    // The test is on the magnitude, so halves move away from zero: 0.0078125 is 7812.5 millionths,
    // becomes 7813 and prints as "0.007813". For shifts of 64 and more, which C++ leaves undefined
    // on this type, the branch is skipped and scaled stays 0, the correct rounding for so small a
    // value.
    if (rest >= (std::uint64_t{1} << (k - 1))) ++scaled;
  }
  // Testing scaled rather than value alone keeps "-0.0" from appearing when a small negative
  // number rounds to zero.
  if (scaled != 0 && value < 0) out += '-';
  char digits[24];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, scaled / 1000000u);
  (void)ec;
  out.append(digits, end);
  out += '.';
  std::uint64_t decimals = scaled % 1000000u;
  char places[6];
  for (int i = 5; i >= 0; --i) {
    places[i] = static_cast<char>('0' + decimals % 10);
    decimals /= 10;
  }
  // One decimal is kept even when it is zero, so 12 prints as "12.0" and 12.5 as "12.5".
  int count = 6;
  while (count > 1 && places[count - 1] == '0') --count;
  out.append(places, static_cast<std::size_t>(count));
}

void AppendProgramValue(std::string& out, float value) {
  out += ' ';
  AppendProgramNumber(out, value);
}

void AppendCode(std::string& out, int16_t code) {
  char buffer[8];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, code);
  (void)ec;
  out.append(buffer, end);
}

}  // namespace

std::string ProgramNumberText(float value) {
  std::string out;
  AppendProgramNumber(out, value);
  return out;
}

// WriteDrill builds the same line from a cached tail instead of calling this, so a change of
// layout has to be made in both places.
void AppendDrillLine(std::string& out, int16_t cycle, float x, float y, float depth, float feed,
                     float clearance, float peck) {
  out += ' ';
  AppendCode(out, cycle);
  for (float v : {x, y, depth, feed, clearance, peck}) AppendProgramValue(out, v);
  out += kLineEnd;
}

void AppendCancelLine(std::string& out, float x, float y, float depth, float feed) {
  out += "80";
  for (float v : {x, y, depth, feed}) AppendProgramValue(out, v);
  out += kLineEnd;
}

// The extra blank after the code adds to the one AppendProgramValue puts before each number: code
// 0 with 1, 2, 3, 4 gives " 0  1.0 2.0 3.0 4.0".
void AppendMotionLine(std::string& out, int16_t code, float x, float y, float z, float feed) {
  out += ' ';
  AppendCode(out, code);
  out += ' ';
  for (float v : {x, y, z, feed}) AppendProgramValue(out, v);
  out += kLineEnd;
}

// Unlike AppendMotionLine, this takes doubles and writes them with eight fixed decimals through
// AppendValue.
void AppendPathMotionLine(std::string& out, int16_t code, double x, double y, double z,
                          double feed) {
  out += ' ';
  AppendCode(out, code);
  out += "  ";
  // AppendValue puts a blank before each number; the first one is already there.
  std::string values;
  for (double v : {x, y, z, feed}) AppendValue(values, v);
  // With a std::string the 1 is a start position, so all but the first blank is appended; with a
  // char pointer the same 1 would be a count.
  out.append(values, 1);
  out += kLineEnd;
}

void AppendPathArcLine(std::string& out, int16_t code, double x, double y, double z, double feed,
                       double centerX, double centerY) {
  AppendPathMotionLine(out, code, x, y, z, feed);
  // Takes the line end off again so the centre lands on the same line; this relies on
  // AppendPathMotionLine ending with exactly kLineEnd.
  out.resize(out.size() - kLineEnd.size());
  AppendValue(out, centerX);
  AppendValue(out, centerY);
  out += kLineEnd;
}

ToolpathFileWriter::~ToolpathFileWriter() = default;

// Resets buffer and fault, so one writer can serve several files in turn. The cached drill tail
// may stay, since it depends only on its four values and not on the file.
bool ToolpathFileWriter::Open(const std::filesystem::path& path) {
  buffer_.clear();
  ok_ = file_.Open(path);
  fault_ = ok_ ? WriteFault::kNone : WriteFault::kCannotCreate;
  return ok_;
}

// The buffer is emptied even when the write fails. From then on ok_ is false, so later calls
// return false without touching the file.
bool ToolpathFileWriter::Flush() {
  if (!ok_) return false;
  if (!buffer_.empty()) {
    ok_ = file_.Write(buffer_);
    buffer_.clear();
    if (!ok_) fault_ = WriteFault::kWriteFailed;
  }
  return ok_;
}

bool ToolpathFileWriter::Appended() {
  // Lines gather until 65536 bytes are waiting, so a write error may surface only at a later line
  // or in Finish.
  if (buffer_.size() >= (1u << 16)) return Flush();
  return true;
}

// One NaN or infinity gives up the whole file, not just the line: the waiting text is dropped and
// the output discarded. The callers check before appending, so no part of the refused line reaches
// the buffer.
bool ToolpathFileWriter::RefuseUnlessFinite(std::initializer_list<float> values) {
  for (float v : values) {
    if (!std::isfinite(v)) {
      ok_ = false;
      fault_ = WriteFault::kNotFinite;
      buffer_.clear();
      file_.Discard();
      return false;
    }
  }
  return true;
}

bool ToolpathFileWriter::RefuseUnlessFinite(std::initializer_list<double> values) {
  for (double v : values) {
    // A NaN is handed to the float overload so that the refusal is done in one place. The doubles
    // themselves are not narrowed, because a finite 1e300 does not fit a float.
    if (!std::isfinite(v)) return RefuseUnlessFinite({std::numeric_limits<float>::quiet_NaN()});
  }
  return true;
}

bool ToolpathFileWriter::WritePathMotion(int16_t code, double x, double y, double z, double feed) {
  if (!ok_ || !RefuseUnlessFinite({x, y, z, feed})) return false;
  AppendPathMotionLine(buffer_, code, x, y, z, feed);
  return Appended();
}

bool ToolpathFileWriter::WritePathArc(int16_t code, double x, double y, double z, double feed,
                                      double centerX, double centerY) {
  if (!ok_ || !RefuseUnlessFinite({x, y, z, feed, centerX, centerY})) return false;
  AppendPathArcLine(buffer_, code, x, y, z, feed, centerX, centerY);
  return Appended();
}

bool ToolpathFileWriter::Write(const ToolpathRecord& record) {
  if (!ok_) return false;
  AppendRecordLine(buffer_, record);
  return Appended();
}

bool ToolpathFileWriter::WriteDrill(int16_t cycle, float x, float y, float depth, float feed,
                                    float clearance, float peck) {
  if (!ok_ || !RefuseUnlessFinite({x, y, depth, feed, clearance, peck})) return false;
  // Depth, feed, clearance and peck are the same for every hole of a run:
  // their text is made once.
  const float tail[4] = {depth, feed, clearance, peck};
  // An empty tail means none has been made yet; a made one holds at least the line end. The
  // comparison is by bits, so 0.0 and -0.0 count as different, which costs only a rebuild of the
  // same text.
  if (drillTail_.empty() || std::memcmp(tail, drillTailKey_, sizeof tail) != 0) {
    std::memcpy(drillTailKey_, tail, sizeof tail);
    drillTail_.clear();
    for (float v : tail) AppendProgramValue(drillTail_, v);
    drillTail_ += kLineEnd;
  }
  buffer_ += ' ';
  AppendCode(buffer_, cycle);
  AppendProgramValue(buffer_, x);
  AppendProgramValue(buffer_, y);
  buffer_ += drillTail_;
  return Appended();
}

bool ToolpathFileWriter::WriteCancel(float x, float y, float depth, float feed) {
  if (!ok_ || !RefuseUnlessFinite({x, y, depth, feed})) return false;
  AppendCancelLine(buffer_, x, y, depth, feed);
  return Appended();
}

bool ToolpathFileWriter::WriteMotion(int16_t code, float x, float y, float z, float feed) {
  if (!ok_ || !RefuseUnlessFinite({x, y, z, feed})) return false;
  AppendMotionLine(buffer_, code, x, y, z, feed);
  return Appended();
}

// After an earlier failure the fault already recorded is kept, so the caller still learns, for
// instance, that a value was not finite.
bool ToolpathFileWriter::Finish() {
  if (!ok_) {
    file_.Discard();
    return false;
  }
  AppendEndLine(buffer_);
  // Commit runs only if the last of the buffer was written; a failure of either step discards the
  // output.
  const bool ok = Flush() && file_.Commit();
  if (!ok) {
    file_.Discard();
    fault_ = WriteFault::kWriteFailed;
  }
  // Finishing closes the writer to further lines even on success; it takes a new Open to write
  // again.
  ok_ = false;
  return ok;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return std::nullopt;
  std::string text;
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  // The size is only a hint for reserving memory. The loop below reads until the data ends, so a
  // file with no known size, or one that changes meanwhile, is still read as far as it goes.
  if (!ec) text.reserve(static_cast<std::size_t>(size));
  char chunk[1 << 16];
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
    text.append(chunk, got);
    // A short count means either the end or an error, and ferror tells them apart afterwards. A
    // file of exactly 65536 bytes takes a second read that returns 0.
    if (got < sizeof chunk) break;
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  return text;
}

FileText::~FileText() { Close(); }

// Whatever view of the text was handed out before points into the mapping or copy_, so it is no
// longer valid after this, nor after Open, which calls it first.
void FileText::Close() {
  if (map_) munmap(map_, mapSize_);
  map_ = nullptr;
  mapSize_ = 0;
  copy_.clear();
  text_ = std::string_view();
}

bool FileText::Open(const std::filesystem::path& path) {
  Close();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  // Empty files are left to the reading path because mmap refuses a length of zero.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    void* map = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (map != MAP_FAILED) {
      ::madvise(map, static_cast<std::size_t>(info.st_size), MADV_SEQUENTIAL);
      ::close(fd);
      // The mapping outlives the closed descriptor and is released by Close.
      map_ = map;
      mapSize_ = static_cast<std::size_t>(info.st_size);
      text_ = std::string_view(static_cast<const char*>(map_), mapSize_);
      return true;
    }
  }
  ::close(fd);
  // Not a plain file, empty, or not mappable: read it.
  std::optional<std::string> text = ReadWholeFile(path);
  if (!text) return false;
  copy_ = std::move(*text);
  // The view is taken only after the move: a short string keeps its characters inside the object,
  // so a view of the source string would not follow them.
  text_ = copy_;
  return true;
}

// Leaves out the field or token part when it is empty. With all parts the text reads like: record
// 2, field Y: "2.5.1" is not a number.
std::string ReadFault::Describe() const {
  std::string text = "record ";
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, record);
  (void)ec;
  text.append(buffer, end);
  if (!field.empty()) {
    text += ", field ";
    text += field;
  }
  text += ": ";
  if (!token.empty()) {
    text += '"';
    text += token;
    text += "\" ";
  }
  text += reason;
  return text;
}

FileSource::~FileSource() {
  if (fd_ >= 0) ::close(fd_);
}

// Whatever was open before is closed first. The size stays 0 for anything but a regular file, so 0
// does not prove there is nothing to read.
bool FileSource::Open(const std::filesystem::path& path) {
  if (fd_ >= 0) ::close(fd_);
  size_ = 0;
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return false;
  struct stat info {};
  if (::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode)) {
    size_ = static_cast<std::uint64_t>(info.st_size);
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
  }
  return true;
}

// Returns the bytes read, 0 at the end and -1 on failure or when no file is open. A read
// interrupted by a signal is tried again, since it says nothing about the file.
long long FileSource::Read(char* into, std::size_t max) {
  if (fd_ < 0) return -1;
  for (;;) {
    const ssize_t got = ::read(fd_, into, max);
    if (got >= 0) return got;
    if (errno != EINTR) return -1;
  }
}

namespace {
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
}  // namespace

// Only a view is kept, so the text must outlive the reader.
ToolpathReader::ToolpathReader(std::string_view text)
    : data_(text.data()), size_(text.size()) {
  // A byte-order mark of a UTF-8 editor is not part of the first number.
  if (text.substr(0, 3) == kByteOrderMark) pos_ = 3;
  // Before the first value a comma would stand for an empty field.
  emptyField_ = true;
}

ToolpathReader::ToolpathReader(ByteSource& source, std::size_t windowBytes)
    : source_(&source), exhausted_(false) {
  // At least four bytes leaves room for the byte-order mark and gives Refill a size it can double;
  // doubling zero would stay zero.
  window_.resize(std::max<std::size_t>(windowBytes, 4));
  data_ = window_.data();
  std::size_t keep = 0;
  // A source may hand out a single byte per read, so reading goes on until three bytes are in or
  // the source ends.
  while (size_ < kByteOrderMark.size() && Refill(keep)) {
  }
  if (std::string_view(data_, size_).substr(0, 3) == kByteOrderMark) pos_ = 3;
  emptyField_ = true;
}

// Drops the bytes before keep, moves the rest to the front and reads more behind them. With 8
// bytes held, keep 6 and pos_ 8, two bytes move, base_ grows by 6 and pos_ becomes 2, so base_ +
// pos_ is unchanged. Returns true only if new bytes arrived. Views into the window taken earlier
// no longer hold their text; callers go by keep, which is then 0.
bool ToolpathReader::Refill(std::size_t& keep) {
  if (exhausted_) return false;
  const std::size_t kept = size_ - keep;
  if (keep > 0) {
    std::memmove(window_.data(), window_.data() + keep, kept);
    base_ += keep;
    pos_ -= keep;
    keep = 0;
  }
  // A field as long as the window widens it.
  if (kept == window_.size()) window_.resize(window_.size() * 2);
  const long long got = source_->Read(window_.data() + kept, window_.size() - kept);
  // Set again because the resize may have moved the storage.
  data_ = window_.data();
  size_ = kept + static_cast<std::size_t>(got > 0 ? got : 0);
  // Zero is the end and a negative count is a failure; both stop further reads, and readFailed_
  // lets Next and Missing tell them apart.
  if (got <= 0) {
    exhausted_ = true;
    readFailed_ = got < 0;
    return false;
  }
  return true;
}

// Cutting the text at pos_ and barring refills makes every later NextToken find nothing, whatever
// follows the mark.
void ToolpathReader::EndHere() {
  size_ = pos_;
  exhausted_ = true;
}

namespace {

// What a byte is to the reader: part of a field, or a separator.
enum : unsigned char { kField = 0, kBlank = 1, kComma = 2, kEndMark = 3 };
// Entries not set here stay kField, so other control bytes and those from 0x80 up belong to a
// field and are left for the number parser to judge. Line ends are plain blanks, which is why a
// record may run over several lines.
constexpr std::array<unsigned char, 256> kByteKinds = [] {
  std::array<unsigned char, 256> kinds{};
  for (const char c : {' ', '\t', '\r', '\n', '\f', '\v'}) kinds[static_cast<unsigned char>(c)] = kBlank;
  kinds[static_cast<unsigned char>(',')] = kComma;
  kinds[static_cast<unsigned char>(kEndOfFileMark)] = kEndMark;
  return kinds;
}();

// The cast matters where char is signed: a byte such as 0xEF would otherwise index before the
// table.
unsigned char KindOf(char c) { return kByteKinds[static_cast<unsigned char>(c)]; }

}  // namespace

// One comma, with or without blanks around it, separates two fields; a second before any field
// byte gives kBad, so "1,,2" is refused while "1 , 2" is fine. The token is a view that lasts only
// until the next call, which may refill the window.
ToolpathReader::Token ToolpathReader::NextToken(std::string_view& token) {
  bool afterComma = emptyField_;
  for (;;) {
    if (pos_ >= size_) {
      // Between fields nothing needs keeping, so the whole window is given up for new bytes.
      std::size_t keep = pos_;
      if (!Refill(keep)) return Token::kNone;
      continue;
    }
    const unsigned char kind = KindOf(data_[pos_]);
    if (kind == kField) break;
    if (kind == kBlank) {
      ++pos_;
    } else if (kind == kComma) {
      if (afterComma) {
        token = std::string_view();
        return Token::kBad;
      }
      afterComma = true;
      ++pos_;
    } else {
      EndHere();
      return Token::kNone;
    }
  }
  std::size_t start = pos_;
  for (;;) {
    while (pos_ < size_ && KindOf(data_[pos_]) == kField) ++pos_;
    // Refill moves the unfinished field to the front and sets start to 0, and the scan goes on
    // where it left off. A field at the very end of the text needs no separator after it.
    if (pos_ < size_ || !Refill(start)) break;
  }
  token = std::string_view(data_ + start, pos_ - start);
  emptyField_ = false;
  return Token::kValue;
}

// The token is copied as an excerpt, so the fault stays readable after the window moves on.
// recordNumber_ must already count the record at fault.
void ToolpathReader::SetFault(const char* field, std::string_view token, const char* reason) {
  fault_.record = recordNumber_;
  fault_.field = field;
  fault_.token = FieldExcerpt(token);
  fault_.reason = reason;
}

std::string FieldExcerpt(std::string_view token) {
  constexpr std::size_t kExcerptBytes = 40;
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : token.substr(0, kExcerptBytes)) {
    const auto byte = static_cast<unsigned char>(c);
    // The backslash is escaped too, so a "\x" in the excerpt always stands for an escaped byte.
    // The limit of 40 counts bytes of the field, not of the longer escaped text.
    if (byte < 0x20 || byte >= 0x7F || byte == '\\') {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    } else {
      out += c;
    }
  }
  if (token.size() > kExcerptBytes) out += "...";
  return out;
}

ReadOutcome ToolpathReader::Stop(ReadOutcome outcome) {
  final_ = outcome;
  return outcome;
}

bool ToolpathReader::ReadValue(const char* field, float& value) {
  std::string_view token;
  switch (NextToken(token)) {
    case Token::kNone:
      return Missing(field);
    case Token::kBad:
      SetFault(field, {}, "is empty (two commas in a row)");
      return false;
    case Token::kValue:
      break;
  }
  switch (ParseNumber(token, value)) {
    case NumberStatus::kOk:
      return true;
    case NumberStatus::kNotANumber:
      SetFault(field, token, "is not a number");
      return false;
    case NumberStatus::kTooLarge:
      SetFault(field, token, "is too large for a single-precision value");
      return false;
  }
  return false;
}

// Returns false in every case so that ReadValue can pass it straight on.
bool ToolpathReader::Missing(const char* field) {
  SetFault(field, {}, readFailed_ ? "cannot be read: the file cannot be read further"
                                  : "is missing: the file ends inside the record");
  return false;
}

bool ToolpathReader::ReadCode(std::string_view token, int16_t& code) {
  double value = 0;
  switch (ParseNumber(token, value)) {
    case NumberStatus::kOk:
      break;
    case NumberStatus::kNotANumber:
      SetFault("code", token, "is not a number");
      return false;
    case NumberStatus::kTooLarge:
      SetFault("code", token, "is out of range");
      return false;
  }
  if (value != std::floor(value)) {
    SetFault("code", token, "is not a whole number");
    return false;
  }
  // Checked before the cast, because converting a double outside the range of int16_t is
  // undefined; 32768 is refused here.
  if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max()) {
    SetFault("code", token, "is out of range");
    return false;
  }
  code = static_cast<int16_t>(value);
  return true;
}

ReadOutcome ToolpathReader::Next(ToolpathRecord& record) {
  if (final_) return *final_;

  // The end of the text where a record would start ends the tool path.
  std::string_view token;
  const Token kind = NextToken(token);
  if (kind == Token::kNone) {
    if (!readFailed_) return Stop(ReadOutcome::kEndOfText);
    // The record that could not be started is counted, so the message names it and not the one
    // before.
    ++recordNumber_;
    Missing("code");
    return Stop(ReadOutcome::kFault);
  }

  ++recordNumber_;
  // Starts from the last record, so fields the new code does not carry keep their values: after
  // "81 1.0 2.0 -0.5 4.0 0.1 0.0", an 80 line with four values still reports a retract Z of 0.1.
  ToolpathRecord r = current_;
  if (kind == Token::kBad) {
    SetFault("code", {}, "is empty (two commas in a row)");
    return Stop(ReadOutcome::kFault);
  }
  if (!ReadCode(token, r.code)) return Stop(ReadOutcome::kFault);
  if (r.code == kEndCode) {
    // The end line is not a record, so its count is taken back.
    --recordNumber_;
    return Stop(ReadOutcome::kEndLine);
  }
  if (!ReadValue("X", r.x) || !ReadValue("Y", r.y) || !ReadValue("Z", r.z) ||
      !ReadValue("feed", r.feed)) {
    return Stop(ReadOutcome::kFault);
  }
  if (CarriesCycleFields(r.code)) {
    if (!ReadValue("retract Z", r.retractZ) || !ReadValue("peck depth", r.peckDepth)) {
      return Stop(ReadOutcome::kFault);
    }
  }
  if (CarriesArcCentre(r.code)) {
    if (!ReadValue("centre X", r.centerX) || !ReadValue("centre Y", r.centerY)) {
      return Stop(ReadOutcome::kFault);
    }
  }
  // Reached only when each field was read; on a fault or at the end the caller's record is left
  // untouched.
  current_ = r;
  record = r;
  return ReadOutcome::kRecord;
}

}  // namespace qbx::toolpath
