#include "toolpath/toolpath_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "format/number_parse.h"
#include "format/picture_format.h"

namespace qbx::toolpath {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kValuePattern = "0.00000000";

void AppendValue(std::string& out, float value) {
  out += ' ';
  out += format::FormatNumber(value, kValuePattern);
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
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
  out += "-999.0";
  out += kLineEnd;
}

ToolpathFileWriter::~ToolpathFileWriter() = default;

bool ToolpathFileWriter::Open(const std::filesystem::path& path) {
  buffer_.clear();
  ok_ = file_.Open(path);
  return ok_;
}

bool ToolpathFileWriter::Flush() {
  if (!ok_) return false;
  if (!buffer_.empty()) {
    ok_ = file_.Write(buffer_);
    buffer_.clear();
  }
  return ok_;
}

bool ToolpathFileWriter::Write(const ToolpathRecord& record) {
  if (!ok_) return false;
  AppendRecordLine(buffer_, record);
  if (buffer_.size() >= (1u << 16)) return Flush();
  return true;
}

bool ToolpathFileWriter::Finish() {
  if (!ok_) {
    file_.Discard();
    return false;
  }
  AppendEndLine(buffer_);
  const bool ok = Flush() && file_.Commit();
  if (!ok) file_.Discard();
  ok_ = false;
  return ok;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return std::nullopt;
  std::string text;
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (!ec) text.reserve(static_cast<std::size_t>(size));
  char chunk[1 << 16];
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
    text.append(chunk, got);
    if (got < sizeof chunk) break;
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  return text;
}

FileText::~FileText() { Close(); }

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
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    void* map = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (map != MAP_FAILED) {
      ::madvise(map, static_cast<std::size_t>(info.st_size), MADV_SEQUENTIAL);
      ::close(fd);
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
  text_ = copy_;
  return true;
}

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

ToolpathReader::ToolpathReader(std::string_view text) : text_(text) {
  // A byte-order mark of a UTF-8 editor is not part of the first number.
  if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
  // Before the first value a comma would stand for an empty field.
  emptyField_ = true;
}

ToolpathReader::Token ToolpathReader::NextToken(std::string_view& token) {
  const std::size_t n = text_.size();
  bool afterComma = emptyField_;
  while (pos_ < n) {
    const char c = text_[pos_];
    if (c == kEndOfFileMark) {
      pos_ = n;
      break;
    }
    if (IsBlank(c)) {
      ++pos_;
    } else if (c == ',') {
      if (afterComma) {
        token = std::string_view();
        return Token::kBad;
      }
      afterComma = true;
      ++pos_;
    } else {
      break;
    }
  }
  if (pos_ >= n) {
    pos_ = n;
    return Token::kNone;
  }
  const std::size_t start = pos_;
  while (pos_ < n) {
    const char c = text_[pos_];
    if (IsBlank(c) || c == ',' || c == kEndOfFileMark) break;
    ++pos_;
  }
  token = text_.substr(start, pos_ - start);
  emptyField_ = false;
  return Token::kValue;
}

void ToolpathReader::SetFault(const char* field, std::string_view token, const char* reason) {
  fault_.record = recordNumber_;
  fault_.field = field;
  fault_.token = std::string(token.substr(0, 40));
  if (token.size() > 40) fault_.token += "...";
  fault_.reason = reason;
}

ReadOutcome ToolpathReader::Stop(ReadOutcome outcome) {
  final_ = outcome;
  return outcome;
}

bool ToolpathReader::ReadValue(const char* field, float& value) {
  std::string_view token;
  switch (NextToken(token)) {
    case Token::kNone:
      SetFault(field, {}, "is missing: the file ends inside the record");
      return false;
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

bool ToolpathReader::ReadCode(int16_t& code) {
  std::string_view token;
  double value = 0;
  const Token kind = NextToken(token);
  if (kind == Token::kBad) {
    SetFault("code", {}, "is empty (two commas in a row)");
    return false;
  }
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
  {
    const std::size_t save = pos_;
    const bool saveEmpty = emptyField_;
    std::string_view token;
    const Token kind = NextToken(token);
    if (kind == Token::kNone) return Stop(ReadOutcome::kEndOfText);
    pos_ = save;
    emptyField_ = saveEmpty;
  }

  ++recordNumber_;
  ToolpathRecord r = current_;
  if (!ReadCode(r.code)) return Stop(ReadOutcome::kFault);
  if (r.code == kEndCode) {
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
  current_ = r;
  record = r;
  return ReadOutcome::kRecord;
}

}  // namespace qbx::toolpath
