#pragma once
// The address book's plain rules: the A-to-Z outline of the names, taking a
// field off a delimited text, the id of a new record and the printed card.
#include <string>
#include <vector>

namespace qbx::organizer {

struct OutlineItem {
  std::string text;
  int indent = 1;  // 1 heading, 2 entry
  bool operator==(const OutlineItem&) const = default;
};

struct PersonName {
  std::string last, first;
};

// The entry text of a person: last name, ", " and first name.
std::string OutlineEntryText(const PersonName& name);

// 26 headings "A".."Z" at indent 1; under each, in the order given, every
// name whose last name's first character, upper-cased, is that letter.
// Names beginning with anything else get no entry.
std::vector<OutlineItem> BuildAddressOutline(const std::vector<PersonName>& names);

// Takes the next field off the front of text (quote-aware), trimming blanks
// and one enclosing pair of double quotes; text keeps the rest.
std::string SplitField(std::string& text, char delimiter);

// The id of a new record: the largest id + 1 (1 with none); when that would
// pass 32767, the smallest positive id not in use.
int NextPhoneId(const std::vector<long>& ids);

struct AddressSide {
  std::string address, city, region, zip, phone, fax;
};
// The card as printed: 16 lines, each ended by CR LF. Countries are not on it.
std::string BuildAddressCard(const PersonName& name, const AddressSide& work,
                             const AddressSide& home, const std::string& notes);

}  // namespace qbx::organizer
