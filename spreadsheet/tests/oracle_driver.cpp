// Reads commands on standard input and prints one JSON line per result, for
// the independent checks in js/ (which compare the results with outside
// packages). Commands, tab-separated, one per line:
//   book                      start a new workbook
//   set <row> <col> <entry>   type an entry into a cell
//   eval <formula>            evaluate a formula in a spare cell
//   fmt <code> <value>        render a number through a number format code
#include <charconv>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "spreadsheet/core/book.h"
#include "spreadsheet/core/number_format.h"

namespace {

std::string Json(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) { char buf[8]; std::snprintf(buf, sizeof buf, "\\u%04x", c); out += buf; }
        else out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string Number(double d) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, r.ptr);
}

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t tab = line.find('\t', start);
    parts.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return parts;
}

}  // namespace

int main() {
  using namespace qbx::spreadsheet;
  auto book = std::make_unique<Book>();
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto p = Split(line);
    if (p[0] == "book") {
      book = std::make_unique<Book>();
    } else if (p[0] == "set" && p.size() == 4) {
      int rc = book->SetEntryRC(std::stoi(p[1]), std::stoi(p[2]), p[3]);
      if (rc != kOk && rc != kCircularReference) std::cerr << "set refused: " << line << "\n";
    } else if (p[0] == "eval" && p.size() == 2) {
      const int row = 16000, col = 250;
      int rc = book->SetFormulaRC(row, col, p[1]);
      if (rc != kOk) {
        std::cout << "{\"refused\":" << Json(book->ErrorNumberToText(rc)) << "}\n";
        continue;
      }
      const Value& v = book->ValueRC(row, col);
      switch (v.type) {
        case ValueType::Number: std::cout << "{\"number\":" << Number(v.number) << "}\n"; break;
        case ValueType::Text: std::cout << "{\"text\":" << Json(v.text) << "}\n"; break;
        case ValueType::Logical: std::cout << "{\"logical\":" << (v.number != 0 ? "true" : "false") << "}\n"; break;
        case ValueType::Error: std::cout << "{\"error\":" << Json(std::string(ErrorText(v.error))) << "}\n"; break;
        default: std::cout << "{\"empty\":true}\n"; break;
      }
      book->ClearRC(row, col);
    } else if (p[0] == "fmt" && p.size() == 3) {
      std::string err;
      auto f = NumberFormat::Parse(p[1], &err);
      double v = 0;
      std::from_chars(p[2].data(), p[2].data() + p[2].size(), v);
      if (!f) std::cout << "{\"refused\":" << Json(err) << "}\n";
      else std::cout << "{\"text\":" << Json(f->Render(Value::Num(v)).text) << "}\n";
    } else {
      std::cout << "{\"refused\":\"unknown command\"}\n";
    }
  }
  return 0;
}
