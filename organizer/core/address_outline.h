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

// 27 headings "A".."Z" and "#" at indent 1, every name an entry under one of
// them: the heading is the first character of the last name folded to its
// base letter in either case (Ä, À, Æ: A; Ç: C; Ñ: N; Ö, Ø, Œ: O; Š: S;
// Ý, Ÿ: Y; Ž: Z); an empty last name, or one beginning with anything else (a
// digit, a sign, a blank), stands under "#". Under a heading the entries
// follow the folded names (accents dropped, ß as "ss", Æ as "AE"), equal ones
// in the order given. Texts are the table's Windows-1252 bytes.
std::vector<OutlineItem> BuildAddressOutline(const std::vector<PersonName>& names);
// The heading of a last name ('A'..'Z', or '#').
char OutlineHeading(const std::string& last);
// A name folded for the order under a heading.
std::string FoldedName(const std::string& name);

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
