/*
 * Turns typed dates and times into values, and values into the text shown in the fields. Both
 * parsers trim the text, split it into short digit fields with Fields, convert those with Number
 * and then check ranges, returning nullopt at the first thing that does not fit. The caller passes
 * in today, so the reading of two-digit years does not depend on a clock read here.
 */
#include "platform/calendar/core/date_entry.h"

#include <cctype>
#include <charconv>
#include <vector>

namespace qbx::calendar {
namespace {

// The casts to unsigned char matter: isspace is undefined for negative char values.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
    text.remove_prefix(1);
  }
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  return text;
}

// Splits digits-only fields at sep; empty when any field is not all digits.
std::vector<std::string_view> Fields(std::string_view text, char sep) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(sep, start);
    const std::string_view field =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // An empty field, as in "3//26", voids the whole text. The limit of four digits also keeps
    // Number far from overflow.
    if (field.empty() || field.size() > 4) return {};
    for (char c : field) {
      if (c < '0' || c > '9') return {};
    }
    out.push_back(field);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}

// Needs no error check because Fields passes on one to four digits; "08" reads as 8.
int Number(std::string_view digits) {
  int value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

}  // namespace

std::optional<Date> ParseEnteredDate(std::string_view text, const Date& today) {
  text = Trim(text);
  // ISO text is tried first because it leads with the year, which the month-first split below
  // would refuse.
  if (auto iso = ParseIsoDate(text)) return iso;
  // One slash decides the separator, so the mixed "3/5-26" fails in Fields.
  const char sep = text.find('/') != std::string_view::npos ? '/' : '-';
  const auto parts = Fields(text, sep);
  if (parts.size() != 3 || parts[0].size() > 2 || parts[1].size() > 2) return std::nullopt;
  if (parts[2].size() != 2 && parts[2].size() != 4) return std::nullopt;
  Date date{Number(parts[2]), Number(parts[0]), Number(parts[1])};
  if (parts[2].size() == 2) {
    // With today in 2026, low is 1976: "76" stays 1976, while "75" first gives 1975, is below low
    // and becomes 2075.
    const int low = today.year - 50;
    int year = (low / 100) * 100 + date.year;
    if (year < low) year += 100;
    date.year = year;
  }
  if (!IsValid(date)) return std::nullopt;
  return date;
}

std::optional<ClockTime> ParseEnteredTime(std::string_view text) {
  text = Trim(text);
  std::string lower;
  for (char c : text) {
    // Inner blanks go too, so "7 : 30 pm" reads like "7:30pm".
    if (!std::isspace(static_cast<unsigned char>(c))) {
      lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
  }
  int marker = 0;  // 0 none, 1 am, 2 pm
  for (auto [suffix, kind] : {std::pair{"am", 1}, {"pm", 2}, {"a", 1}, {"p", 2}}) {
    const std::string_view s(suffix);
    // The marker must follow something: a bare "am" keeps its letters and then fails in Fields.
    if (lower.size() > s.size() && lower.compare(lower.size() - s.size(), s.size(), s) == 0) {
      marker = kind;
      lower.resize(lower.size() - s.size());
      break;
    }
  }
  auto parts = Fields(lower, ':');
  if (parts.empty() || parts.size() > 2 || parts[0].size() > 2) return std::nullopt;
  if (parts.size() == 2 && parts[1].size() != 2) return std::nullopt;
  ClockTime t{Number(parts[0]), parts.size() == 2 ? Number(parts[1]) : 0};
  if (t.minute > 59) return std::nullopt;
  if (marker != 0) {
    if (t.hour < 1 || t.hour > 12) return std::nullopt;
    // Turns 12 into 0 before the afternoon shift, so 12 AM is hour 0, 12 PM is 12 and 7 PM is 19.
    t.hour %= 12;
    if (marker == 2) t.hour += 12;
  } else if (t.hour > 23) {
    return std::nullopt;
  }
  return t;
}

std::string FormatEnteredDate(const Date& date) {
  return std::to_string(date.month) + "/" + std::to_string(date.day) + "/" +
         std::to_string(date.year);
}

std::string FormatEnteredTime(int hour, int minute) {
  // Hours 0 and 12 both show as 12: 0:05 prints as "12:05 AM", 13:00 as "1:00 PM".
  const int h12 = hour % 12 == 0 ? 12 : hour % 12;
  return std::to_string(h12) + ":" + (minute < 10 ? "0" : "") + std::to_string(minute) +
         (hour < 12 ? " AM" : " PM");
}

}  // namespace qbx::calendar
