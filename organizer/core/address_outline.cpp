/*
 * Turns names into the address book's two-level outline, and holds the text helpers for splitting
 * delimited fields, choosing a record id and laying out a printed card. Headings and sort order
 * both rest on one table that maps a Windows-1252 byte to its base letters, so accented names fall
 * among the plain ones while the outline shows their original spelling. The functions keep no
 * state between calls; the field splitter alone changes its argument.
 */
#include "organizer/core/address_outline.h"

#include <algorithm>
#include <set>

namespace qbx::organizer {

namespace {

// The base letters of the Windows-1252 letters, upper-cased ("" for a byte
// that is no letter). Two-letter folds for Æ, Œ and ß.
const char* BaseLetters(unsigned char c) {
  // Indexed by the byte less 0x80, sixteen entries to a row, so the position of each entry
  // matters.
  static const char* const kHigh[128] = {
      // 80-9F: Š at 8A, Œ 8C, Ž 8E, š 9A, œ 9C, ž 9E, Ÿ 9F
      "", "", "", "", "", "", "", "", "", "", "S", "", "OE", "", "Z", "",
      "", "", "", "", "", "", "", "", "", "", "S", "", "OE", "", "Z", "Y",
      // A0-BF: signs
      "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
      "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
      // C0-DF
      "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
      "", "N", "O", "O", "O", "O", "O", "", "O", "U", "U", "U", "U", "Y", "", "SS",
      // E0-FF
      "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
      "", "N", "O", "O", "O", "O", "O", "", "O", "U", "U", "U", "U", "Y", "", "Y",
  };
  // Each letter is followed by a zero byte, so a pointer to an even offset is a one-letter string:
  // C is at offset 4.
  static const char kAscii[] = "A\0B\0C\0D\0E\0F\0G\0H\0I\0J\0K\0L\0M\0N\0O\0P\0Q\0R\0S\0T\0U\0V\0W\0X\0Y\0Z";
  if (c >= 0x80) return kHigh[c - 0x80];
  if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
  if (c < 'A' || c > 'Z') return "";
  return kAscii + 2 * (c - 'A');
}

// Strips spaces only, not tabs or line ends.
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

}  // namespace

std::string OutlineEntryText(const PersonName& name) { return name.last + ", " + name.first; }

// Returns A to Z or '#' and nothing else, which the bucket index in BuildAddressOutline relies on.
// A leading space or digit gives '#'; Æ goes under A.
char OutlineHeading(const std::string& last) {
  if (last.empty()) return '#';
  const unsigned char c = static_cast<unsigned char>(last.front());
  // Without this test the fold "SS" would file the name under S.
  if (c == 0xDF) return '#';  // ß begins no name of its own letter
  const char* base = BaseLetters(c);
  return *base ? base[0] : '#';
}

// Makes a sort key, not text to show. Bytes that are no letters are kept, and the key can be
// longer than the name: "Strauß" becomes "STRAUSS".
std::string FoldedName(const std::string& name) {
  std::string out;
  out.reserve(name.size());
  for (const char ch : name) {
    const char* base = BaseLetters(static_cast<unsigned char>(ch));
    if (*base)
      out += base;
    else
      out += ch;
  }
  return out;
}

std::vector<OutlineItem> BuildAddressOutline(const std::vector<PersonName>& names) {
  // One pass buckets the names by heading; each bucket then follows the
  // folded names, equal ones in the order given.
  constexpr size_t kHash = 26;
  // All 27 headings are listed, even those with no names, with '#' last.
  std::vector<std::vector<size_t>> byHeading(27);
  for (size_t i = 0; i < names.size(); ++i) {
    const char h = OutlineHeading(names[i].last);
    byHeading[h == '#' ? kHash : static_cast<size_t>(h - 'A')].push_back(i);
  }
  std::vector<OutlineItem> items;
  items.reserve(27 + names.size());
  for (size_t heading = 0; heading < byHeading.size(); ++heading) {
    auto& bucket = byHeading[heading];
    // Keys are folded once per name instead of at each comparison. They are indexed by position in
    // the bucket, so bucket[k] leads back to the name.
    std::vector<std::pair<std::string, std::string>> keys;
    keys.reserve(bucket.size());
    for (size_t i : bucket) keys.emplace_back(FoldedName(names[i].last), FoldedName(names[i].first));
    std::vector<size_t> order(bucket.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    // Sorts positions and leaves the keys in place; the pair compares last names first, then first
    // names.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    items.push_back({heading == kHash ? std::string("#")
                                      : std::string(1, static_cast<char>('A' + heading)),
                     1});
    for (size_t k : order) items.push_back({OutlineEntryText(names[bucket[k]]), 2});
  }
  return items;
}

// Takes the first field off text and leaves the remainder, so repeated calls walk a line. With a
// comma, "Smith, John",555 gives Smith, John and leaves 555. Text is also empty after a trailing
// delimiter, so the caller can't tell a last empty field from the end.
std::string SplitField(std::string& text, char delimiter) {
  // Positions as found (npos: none).
  size_t q = text.find('"');
  size_t d = text.find(delimiter);
  if (q != std::string::npos && (d == std::string::npos || q < d)) {
    size_t c = text.find('"', q + 1);
    // The search resumes after the closing quote, skipping delimiters inside the quotes. If the
    // quote is never closed, the first delimiter counts after all.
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
  // Quotes go after the trim, so spaces inside them survive. One is taken from each end; inner
  // quotes stay.
  if (!field.empty() && field.front() == '"') field.erase(0, 1);
  if (!field.empty() && field.back() == '"') field.pop_back();
  return field;
}

// Gives one past the largest id, or 1 for an empty list. Once 32767 is reached it looks for the
// lowest gap: 1, 2, 32767 gives 3.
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
  // Appends straight to s, so the calls must stay in printing order. Empty fields still take up
  // their lines.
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
