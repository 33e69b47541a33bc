/*
 * Creates the organizer's tables empty in a folder, then opens and fills kApptTable, kPhoneTable
 * and kTodoTable in turn. Records are appended and committed first, then changed by record number
 * and committed again, so the edits fall on records that were already committed. Record numbers
 * count from zero in append order, so each Delete(3) takes the fourth record appended.
 */
#pragma once
// The organizer's three tables written through our layer with the contents
// that other readers must see: 8-bit text ("Müller", "Ø"), CR LF inside an
// address, a value as wide as its field, numbers, dates, truth values, memos
// of 0, 1, several hundred and several thousand bytes (block edges
// included), then edits and deletes.
#include <filesystem>
#include <string>

#include "platform/dbf/dbf_table.h"
#include "organizer/core/organizer_tables.h"

namespace qbx::organizer::testing {

// Text that can be worked out again from length and seed, so a reader can compare a memo byte for
// byte. Every 64 bytes hold 62 letters and CR LF. The seed shifts the alphabet: 'a' is 97, and 97
// % 26 = 19, so the text starts with 't'.
inline std::string MemoOf(size_t length, char seed) {
  std::string s;
  for (size_t i = 0; i < length; ++i) {
    const size_t k = i % 64;
    s += k == 62 ? '\r' : k == 63 ? '\n' : static_cast<char>('a' + (k + static_cast<size_t>(seed)) % 26);
  }
  return s;
}

inline void WriteSampleTables(const std::filesystem::path& folder) {
  using dbf::Day;
  using dbf::Table;
  for (const auto& s : OrganizerTableSchemas()) dbf::CreateEmptyTable(folder, s);

  auto appt = Table::Open(folder, kApptTable);
  appt->Append({{0, Day{43525}}, {1, std::string("07:00:00")}, {2, std::string("Meeting: M\xFCller")}});
  appt->Append({{0, Day{43525}}, {1, std::string("14:30:00")}, {2, std::string(254, 'W')}});
  appt->Append({{0, Day{0}}, {1, std::string("12:00:00")}, {2, std::string("Call: day zero")}});
  appt->Append({{0, Day{-53688}}, {1, std::string("09:00:00")}, {2, std::string("gone")}});
  appt->Commit();
  appt->Delete(3);
  appt->Set(0, {{2, std::string("Meeting: M\xFCller \xD8")}});
  appt->Commit();

  auto phone = Table::Open(folder, kPhoneTable);
  const size_t last = *phone->FieldIndex("LastName"), first = *phone->FieldIndex("FirstName"),
               notes = *phone->FieldIndex("Notes"), addr = *phone->FieldIndex("WorkAddr"),
               city = *phone->FieldIndex("HomeCity"), id = *phone->FieldIndex("ID"),
               zip = *phone->FieldIndex("Workzip");
  // The literal is split after \xDF because a hex escape takes every hex digit that follows it,
  // and the "e" of the next word would be read as one.
  phone->Append({{id, 1.0}, {last, std::string("M\xFCller")}, {first, std::string("J\xFCrgen")},
                 {addr, std::string("Hauptstra\xDF" "e 5\r\nHinterhaus")}, {city, std::string("\xD8rby")},
                 {zip, std::string("12345-6789ab")}});
  phone->Append({{id, 2.0}, {last, std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZabcd")},
                 {notes, std::string("x")}});
  phone->Append({{id, 3.0}, {last, std::string("O'Brien")}, {notes, MemoOf(504, 'a')}});
  phone->Append({{id, 4.0}, {last, std::string("Deleted")}, {notes, MemoOf(300, 'A')}});
  phone->Commit();
  phone->Set(0, {{notes, MemoOf(505, 'b')}, {first, std::string("J\xFCrgen Karl")}});
  phone->Delete(3);
  phone->Commit();

  auto todo = Table::Open(folder, kTodoTable);
  todo->Append({{0, Day{43101}}, {1, 2.0}, {2, true}, {3, std::string("Order end mills")},
                {4, MemoOf(5000, 'a')}});
  todo->Append({{0, Day{43100}}, {1, -7.0}, {2, false}, {3, std::string("Calibrate \xD8 gage")},
                {4, MemoOf(1, 'q')}});
  // Fields 0 and 2 are left out on purpose of the call, so this record has no date and no truth
  // value given.
  todo->Append({{1, 1234567890.0}, {3, std::string(80, 'D')}, {4, MemoOf(1016, 'k')}});
  todo->Append({{0, Day{43525}}, {3, std::string("to be deleted")}, {4, MemoOf(700, 'z')}});
  todo->Append({{0, Day{43526}}, {3, std::string("no notes")}, {4, std::string()}});
  todo->Commit();
  todo->Delete(3);
  // The one-byte memo grows to 511 bytes. As 511 = 7 * 64 + 63, the new text ends in a CR without
  // its LF.
  todo->Set(1, {{4, MemoOf(511, 'c')}, {2, true}});
  todo->Commit();
}

}  // namespace qbx::organizer::testing
