// CSV and tab-separated text.
#include "spreadsheet/files/text_files.h"

#include "platform/typed/typed_text.h"

#include <charconv>
#include <cmath>

#include "spreadsheet/files/file_type.h"
#include "spreadsheet/core/sheet_data.h"

namespace qbx::spreadsheet::files {

namespace {

void AppendField(std::string& out, std::string_view field, char sep) {
  bool quote = field.find_first_of(std::string{sep, '"', '\r', '\n'}) != std::string_view::npos;
  if (!quote) { out += field; return; }
  out += '"';
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// A number as other programs write it in a text file: in plain digits
// ("100000", not "1e+05") unless it is too large or too small for them.
std::string PlainNumber(double d) {
  const double a = std::fabs(d);
  if (a != 0 && (a < 1e-9 || a >= 1e21)) return ShortestText(d);
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
  return std::string(buf, r.ptr);
}

// A cell's field: a number read from a text file as it was read there when
// the cell still holds that number, else in plain digits.
std::string ValueField(const SheetData& s, int row, int col, const Value& v) {
  if (v.IsNumber() && !s.numberTexts.empty()) {
    auto it = s.numberTexts.find({row, col});
    double read;
    if (it != s.numberTexts.end() && ParseNumber(it->second, read) && read == v.number) return it->second;
  }
  switch (v.type) {
    case ValueType::Number: return PlainNumber(v.number);
    case ValueType::Text: return v.text;
    case ValueType::Logical: return v.number != 0 ? "TRUE" : "FALSE";
    case ValueType::Error: return std::string(ErrorText(v.error));
    default: return {};
  }
}

}  // namespace

bool IsValidUtf8(std::string_view s) { return qbx::typed::IsUtf8(s); }

std::string Latin1ToUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size() + s.size() / 8);
  for (char ch : s) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x80) out += ch;
    else { out += static_cast<char>(0xC0 | (c >> 6)); out += static_cast<char>(0x80 | (c & 0x3F)); }
  }
  return out;
}

std::string WriteDelimited(const Book& book, char sep) {
  const SheetData& s = book.Data(book.Sheet() - 1);
  int lastRow = 0, lastCol = 0;
  for (int c = 1; c <= kMaxCol; ++c) {
    for (auto it = s.cols[c].rbegin(); it != s.cols[c].rend(); ++it) {
      if (!it->second.value.IsEmpty() || it->second.formula) {
        lastRow = std::max(lastRow, it->first);
        lastCol = c;
        break;
      }
    }
  }
  std::string out;
  if (lastRow == 0) return out;
  // Walk each column's cells once and place them in a row-major table of fields.
  std::vector<std::vector<const Value*>> rows(lastRow + 1, std::vector<const Value*>());
  for (int c = 1; c <= lastCol; ++c) {
    for (const auto& [r, cell] : s.cols[c]) {
      if (r > lastRow || cell.value.IsEmpty()) continue;
      auto& row = rows[r];
      if (row.size() < static_cast<size_t>(lastCol)) row.resize(lastCol, nullptr);
      row[c - 1] = &cell.value;
    }
  }
  for (int r = 1; r <= lastRow; ++r) {
    for (int c = 0; c < lastCol; ++c) {
      if (c) out += sep;
      const auto& row = rows[r];
      if (static_cast<size_t>(c) < row.size() && row[c]) AppendField(out, ValueField(s, r, c + 1, *row[c]), sep);
    }
    out += "\r\n";
  }
  return out;
}

void ReadDelimited(Book& book, std::string_view bytes, char sep) {
  std::string converted;
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  if (!IsValidUtf8(bytes)) { converted = Latin1ToUtf8(bytes); bytes = converted; }
  SheetData& s = book.Data(book.Sheet() - 1);
  int row = 1, col = 1;
  std::string field;
  size_t i = 0, n = bytes.size();
  auto store = [&](bool quoted) {
    if (col > kMaxCol) throw FileError("The file has more than 256 columns; it is not loaded.");
    if (row > kMaxRow) throw FileError("The file has more than 16384 rows; it is not loaded.");
    if (field.empty() && !quoted) return;
    double d;
    if (!quoted && ParseNumber(field, d)) {
      s.At(row, col).value = Value::Num(d);
      if (field != PlainNumber(d)) s.numberTexts[{row, col}] = field;
    } else {
      if (field.size() > kMaxTextLength) throw FileError("A field in row " + std::to_string(row) + " is longer than 32767 characters.");
      s.At(row, col).value = Value::Str(field);
    }
  };
  while (i < n) {
    field.clear();
    bool quoted = false;
    if (bytes[i] == '"') {
      quoted = true;
      ++i;
      while (true) {
        if (i >= n) break;  // an unclosed quote runs to the end of the file
        size_t q = bytes.find('"', i);
        if (q == std::string_view::npos) { field.append(bytes.substr(i)); i = n; break; }
        field.append(bytes.substr(i, q - i));
        i = q + 1;
        if (i < n && bytes[i] == '"') { field += '"'; ++i; continue; }
        break;
      }
      // anything after the closing quote up to the separator belongs to the field
      while (i < n && bytes[i] != sep && bytes[i] != '\n' && bytes[i] != '\r') field += bytes[i++];
    } else {
      size_t start = i;
      while (i < n && bytes[i] != sep && bytes[i] != '\n' && bytes[i] != '\r') ++i;
      field.assign(bytes.substr(start, i - start));
    }
    // a quoted field that is a number stays a number too: quoting only protects the separator
    double d;
    if (quoted && ParseNumber(field, d)) quoted = false;
    store(quoted);
    if (i >= n) break;
    if (bytes[i] == sep) { ++col; ++i; if (i == n) { store(false); } continue; }
    // line end: CR LF, LF or a lone CR
    if (bytes[i] == '\r') { ++i; if (i < n && bytes[i] == '\n') ++i; }
    else ++i;
    ++row;
    col = 1;
  }
  book.SetModified(false);
}

}  // namespace qbx::spreadsheet::files
