#pragma once
// The organizer's tables: their file names and fields, defined once. The
// program never creates them: the build's table tool writes the empty ones
// into the program folder (app/tools), and a missing table is reported with
// the window's "Please re-install" message.
#include <vector>

#include "platform/dbf/dbf_schema.h"

namespace qbx::organizer {

inline constexpr const char* kApptTable = "APPT.DBF";
inline constexpr const char* kPhoneTable = "PHONE.DBF";
inline constexpr const char* kPhoneMemo = "PHONE.DBT";
inline constexpr const char* kTodoTable = "TODO.DBF";
inline constexpr const char* kTodoMemo = "TODO.DBT";

// APPT.DBF: Date D, Time C8 ("HH:MM:SS"), Notes C254 ("Type: text").
const dbf::TableSchema& ApptTableSchema();
// PHONE.DBF with PHONE.DBT: ID, names, memo notes, work and home addresses.
const dbf::TableSchema& PhoneTableSchema();
// TODO.DBF with TODO.DBT: Duedate, Priority, Complete, Desc, Notes.
const dbf::TableSchema& TodoTableSchema();

// The three, in the order above.
std::vector<dbf::TableSchema> OrganizerTableSchemas();

}  // namespace qbx::organizer
