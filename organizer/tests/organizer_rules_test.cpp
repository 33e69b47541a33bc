// The organizer's plain rules: outline, field splitting, ids, card, to-do
// cells and print lines, due date steps and priorities.
#include <gtest/gtest.h>

#include "platform/format/dates.h"
#include "organizer/core/address_outline.h"
#include "organizer/core/todo_items.h"

namespace qbx::organizer {
namespace {

// Each last name and the heading it stands under (table bytes, Windows-1252).
TEST(AddressOutline, EveryNameHasAHeading) {
  // Some literals are split after a hex escape because the next letter, such as b or e, would
  // otherwise be read as another hex digit. Accented letters go under their base letter; digits,
  // blanks, signs, an empty name and letters without a base letter here go under "#".
  struct Case {
    const char* last;
    char heading;
  } cases[] = {{"\xD6zt\xFCrk", 'O'}, {"\xC4rmel", 'A'},  {"\xDC" "belh\xF6r", 'U'},
               {"Uhl", 'U'},               {"1st Choice", '#'}, {"", '#'},
               {" Blank", '#'},            {"-dash", '#'},      {"\xE0la", 'A'},
               {"\xC5se", 'A'},            {"\xC6sop", 'A'},   {"\xE7" "a", 'C'},
               {"\xC8ve", 'E'},            {"\xEF" "da", 'I'},    {"\xD1u\xF1" "ez", 'N'},
               {"\xD8stby", 'O'},          {"\x8C" "uvre", 'O'}, {"\x9C" "il", 'O'},
               {"\xF9mo", 'U'},            {"\xDDves", 'Y'},   {"\x9F" "ann", 'Y'},
               {"\x8Aimek", 'S'},          {"\x9Eupan", 'Z'},  {"\x8E" "ak", 'Z'},
               {"\xDF" "x", '#'},          {"\xD0or", '#'},    {"zorn", 'Z'}};
  std::vector<PersonName> names;
  for (const auto& c : cases) {
    EXPECT_EQ(OutlineHeading(c.last), c.heading) << c.last;
    names.push_back({c.last, "x"});
  }
  // Every record gets exactly one entry, under its heading, "#" after "Z".
  const auto items = BuildAddressOutline(names);
  ASSERT_EQ(items.size(), 27u + names.size());
  // Six of the names belong under "#", so that heading stands seventh from the end with its
  // entries behind it.
  EXPECT_EQ(items[items.size() - 1 - 6], (OutlineItem{"#", 1}));
  std::string heading;
  size_t entries = 0;
  for (const auto& item : items) {
    // Indent 1 marks a heading, and the entries after it belong to it until the next one.
    if (item.indent == 1) {
      heading = item.text;
      continue;
    }
    ++entries;
    // The split is made at the last ", ", so an empty last name, shown as ", x", gives back an
    // empty string and the heading "#".
    const std::string last = item.text.substr(0, item.text.rfind(", "));
    EXPECT_EQ(std::string(1, OutlineHeading(last)), heading) << item.text;
  }
  EXPECT_EQ(entries, names.size());
}

// Sorting ignores case and accents: \xDC" "belh\xF6r sorts as Ubelhor before Uhl. Sharp s counts
// as ss, so two of the names tie as Strasse and the first names a and x decide.
TEST(AddressOutline, EntriesFollowTheFoldedNames) {
  const auto items = BuildAddressOutline(
      {{"Uhl", "b"}, {"\xDC" "belh\xF6r", "a"}, {"Stra\xDF" "e", "x"}, {"Strasse", "a"},
       {"Strand", "z"}, {"adams", "Ann"}, {"Adams", "al"}});
  std::vector<std::string> texts;
  // Only three headings are kept, those with entries; the other 24 would just lengthen the
  // expected list.
  for (const auto& i : items)
    if (i.indent == 2 || i.text == "A" || i.text == "S" || i.text == "U") texts.push_back(i.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"A", "Adams, al", "adams, Ann", "S", "Strand, z",
                                             "Strasse, a", "Stra\xDF" "e, x", "U",
                                             "\xDC" "belh\xF6r, a", "Uhl, b"}));
}

TEST(AddressOutline, EmptyTableGivesTheHeadingsAlone) {
  auto items = BuildAddressOutline({});
  ASSERT_EQ(items.size(), 27u);
  for (const auto& i : items) EXPECT_EQ(i.indent, 1);
  EXPECT_EQ(items.back().text, "#");
}

TEST(SplitField, Cases) {
  struct Case {
    std::string text;
    char delim;
    std::string field, rest;
  } cases[] = {
      {"Smith, John", ',', "Smith", " John"},
      {"  Smith  , John", ',', "Smith", " John"},
      {"NoDelimiter  ", ',', "NoDelimiter", ""},
      {"\"Smith, Jr\", John", ',', "Smith, Jr", " John"},
      {"\"Unclosed, John", ',', "Unclosed", " John"},
      {"Doe, Jane, Ann", ',', "Doe", " Jane, Ann"},
      {"", ',', "", ""},
      {"O'Brien, Pat", ',', "O'Brien", " Pat"},
  };
  for (const auto& c : cases) {
    // SplitField cuts the field off its argument and leaves what follows the delimiter, so it
    // needs a copy that can change. A delimiter inside closed quotes does not split, and an
    // unclosed quote is dropped.
    std::string text = c.text;
    EXPECT_EQ(SplitField(text, c.delim), c.field) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
  }
}

// The next id is the largest plus one. When the largest is already 32767 the smallest unused id is
// taken: with 1, 2, 3 and 32767 that is 4.
TEST(NextPhoneId, LargestPlusOneThenSmallestUnused) {
  EXPECT_EQ(NextPhoneId({}), 1);
  EXPECT_EQ(NextPhoneId({1, 2, 3}), 4);
  EXPECT_EQ(NextPhoneId({5, 2}), 6);  // a deletion never repeats an id
  EXPECT_EQ(NextPhoneId({1, 32767}), 2);
  EXPECT_EQ(NextPhoneId({32767, 2, 1, 3}), 4);
}

// The first name comes first on the card. The count of sixteen is for one-line addresses; here the
// work address has two lines and the card seventeen. An empty fax number still leaves its label.
TEST(AddressCard, SixteenLinesWithoutCountries) {
  std::string card = BuildAddressCard({"Smith", "Ann"},
                                      {"1 Main St\r\nSuite 2", "Troy", "NY", "12180", "555-1", "555-2"},
                                      {"9 Elm", "Troy", "NY", "12181", "555-3", ""}, "note");
  EXPECT_EQ(card,
            "Ann Smith\r\n\r\nWork:\r\n1 Main St\r\nSuite 2\r\nTroy NY 12180\r\nPhone : 555-1\r\n"
            "Fax   : 555-2\r\n\r\nHome:\r\n9 Elm\r\nTroy NY 12181\r\nPhone : 555-3\r\nFax   : \r\n"
            "\r\nNotes:\r\nnote\r\n");
}

TEST(TodoItems, GridCellsAndPrintedItem) {
  TodoItem done{format::DayNumber(2018, 1, 2), 3.0, true, "Order mills", "a\r\nb"};
  EXPECT_EQ(TodoGridCells(done), (std::vector<std::string>{"X", "3", "01-02-18", "Order mills"}));
  EXPECT_EQ(FormatTodoItem(done), " X     3        01-02-18   Order mills  \r\n\r\nNotes:\r\na\r\nb\r\n" +
                                      std::string(80, '-') + "\r\n");
  // Priorities line up at their first digit in column 7, with a minus sign one place before it,
  // and the date starts in column 16 however long the number is.
  TodoItem open{format::DayNumber(2018, 1, 2), 40000.0, false, "", ""};
  EXPECT_EQ(FormatTodoItem(open).substr(0, 27), "       40000    01-02-18   ");
  TodoItem neg{std::nullopt, -7.0, false, "d", ""};
  EXPECT_EQ(FormatTodoItem(neg).substr(0, 16), "      -7        ");
  // An item with nothing set shows four blank cells, not a priority of 0.
  EXPECT_EQ(TodoGridCells(TodoItem{}), (std::vector<std::string>{"", "", "", ""}));
}

TEST(TodoItems, Header) {
  std::string h = TodoPrintHeader("01-Mar-19");
  EXPECT_EQ(h, std::string(80, '=') + "\r\n\r\n" + std::string(20, ' ') +
                   "QUILLBEX 2018 -- To Do List for : 01-Mar-19\r\n\r\n" + std::string(80, '=') +
                   "\r\nDone  Priority  Due Date   Description\r\n" + std::string(80, '-') + "\r\n");
}

TEST(TodoItems, DueDateSteps) {
  EXPECT_EQ(StepDueDate("12-31-17", 1, 2026), "01-01-18");
  EXPECT_EQ(StepDueDate("03-01-18", -1, 2026), "02-28-18");
  EXPECT_EQ(StepDueDate("02-28-20", 1, 2026), "02-29-20");
  // An incomplete or impossible date gives no result, so the caller can tell it from a stepped
  // one.
  EXPECT_EQ(StepDueDate("12-__-18", 1, 2026), std::nullopt);
  EXPECT_EQ(StepDueDate("02-30-18", 1, 2026), std::nullopt);
  EXPECT_EQ(ReadDueDate("01-02-76", 2026), format::DayNumber(1976, 1, 2));
}

// Rounding goes toward minus infinity, so -1.5 becomes -2. Text is read as far as it is a number:
// "3x" gives 3, and text without a number gives 0.
TEST(TodoItems, PriorityRoundsDown) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {{"2.7", 2}, {"-1.5", -2}, {"abc", 0}, {"", 0}, {"7", 7}, {"3x", 3}};
  for (const auto& c : cases) EXPECT_EQ(FloorPriority(c.text), c.value) << c.text;
  // The limit is ten characters: 9999999999 takes ten, 10000000000 eleven, and -1000000000 also
  // eleven because of its sign.
  EXPECT_TRUE(PriorityFits(9999999999.0));
  EXPECT_FALSE(PriorityFits(10000000000.0));
  EXPECT_FALSE(PriorityFits(-1000000000.0));
}

}  // namespace
}  // namespace qbx::organizer
