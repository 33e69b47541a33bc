#pragma once
// What LibreOffice's CSV export of a table must show, from our own reading of
// the file, in the form csv_dump.py prints it.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/dbf/dbf_table.h"
#include "platform/format/dates.h"

namespace qbx::organizer::testing {

// Bytes outside printable ASCII, and the separators, as <code>.
inline std::string Escape(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 32 && c < 127 && c != '|' && c != '\\' && c != '<')
      out += static_cast<char>(c);
    else
      out += "<" + std::to_string(c) + ">";
  }
  return out;
}

inline std::string NumberText(double v) {
  if (std::floor(v) == v && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// The live records: dates mm/dd/yy, truth values TRUE/FALSE, nulls empty,
// every line break (CR LF, lone CR) as LF.
inline std::string OurCsvDump(const std::filesystem::path& folder, const char* name) {
  auto t = dbf::Table::Open(folder, name);
  std::string stem(name);
  stem = stem.substr(0, stem.rfind('.'));
  std::string out = stem + ".csv\n";
  for (size_t r = 0; r < t->RecordCount(); ++r) {
    if (t->IsDeleted(r)) continue;
    for (size_t f = 0; f < t->Fields().size(); ++f) {
      if (f) out += "|";
      const dbf::Value v = t->Get(r, f);
      if (dbf::IsNull(v)) continue;
      if (const auto* b = std::get_if<bool>(&v)) {
        out += *b ? "TRUE" : "FALSE";
      } else if (const auto* d = std::get_if<double>(&v)) {
        out += NumberText(*d);
      } else if (const auto* day = std::get_if<dbf::Day>(&v)) {
        out += format::FormatDate(*format::DateOfDayNumber(day->number), "mm/dd/yy");
      } else {
        std::string s = std::get<std::string>(v);
        for (size_t at; (at = s.find("\r\n")) != std::string::npos;) s.erase(at, 1);
        std::replace(s.begin(), s.end(), '\r', '\n');  // a lone CR too
        out += Escape(s);
      }
    }
    out += "\n";
  }
  return out;
}

}  // namespace qbx::organizer::testing
