#include "organizer/core/address_outline.h"

#include <algorithm>
#include <set>

namespace qbx::organizer {

namespace {

char UpperLatin1(char c) {
  auto u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
  return c;
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

}  // namespace

std::string OutlineEntryText(const PersonName& name) { return name.last + ", " + name.first; }

std::vector<OutlineItem> BuildAddressOutline(const std::vector<PersonName>& names) {
  // One pass buckets the names by letter, keeping their order.
  std::vector<std::vector<size_t>> byLetter(26);
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i].last.empty()) continue;
    char c = UpperLatin1(names[i].last.front());
    if (c >= 'A' && c <= 'Z') byLetter[static_cast<size_t>(c - 'A')].push_back(i);
  }
  std::vector<OutlineItem> items;
  items.reserve(26 + names.size());
  for (int letter = 0; letter < 26; ++letter) {
    items.push_back({std::string(1, static_cast<char>('A' + letter)), 1});
    for (size_t i : byLetter[static_cast<size_t>(letter)])
      items.push_back({OutlineEntryText(names[i]), 2});
  }
  return items;
}

std::string SplitField(std::string& text, char delimiter) {
  // Positions as found (npos: none).
  size_t q = text.find('"');
  size_t d = text.find(delimiter);
  if (q != std::string::npos && (d == std::string::npos || q < d)) {
    size_t c = text.find('"', q + 1);
    d = c == std::string::npos ? text.find(delimiter) : text.find(delimiter, c + 1);
  }
  std::string field;
  if (d != std::string::npos) {
    field = Trim(text.substr(0, d));
    text = text.substr(d + 1);
  } else {
    field = Trim(text);
    text.clear();
  }
  if (!field.empty() && field.front() == '"') field.erase(0, 1);
  if (!field.empty() && field.back() == '"') field.pop_back();
  return field;
}

int NextPhoneId(const std::vector<long>& ids) {
  long largest = 0;
  for (long id : ids) largest = std::max(largest, id);
  if (largest < 32767) return static_cast<int>(largest + 1);
  std::set<long> used(ids.begin(), ids.end());
  for (int id = 1; id <= 32767; ++id)
    if (!used.count(id)) return id;
  return 0;  // every id taken: the caller refuses the record
}

std::string BuildAddressCard(const PersonName& name, const AddressSide& work,
                             const AddressSide& home, const std::string& notes) {
  const std::string br = "\r\n";
  std::string s;
  s += name.first + " " + name.last + br;
  s += br;
  auto side = [&](const char* title, const AddressSide& a) {
    s += std::string(title) + br;
    s += a.address + br;
    s += a.city + " " + a.region + " " + a.zip + br;
    s += "Phone : " + a.phone + br;
    s += "Fax   : " + a.fax + br;
  };
  side("Work:", work);
  s += br;
  side("Home:", home);
  s += br;
  s += "Notes:" + br;
  s += notes + br;
  return s;
}

}  // namespace qbx::organizer
