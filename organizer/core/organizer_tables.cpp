/*
 * Builds the layouts of the three organizer tables and hands them out. Each layout is a
 * function-local static, made on the first call and then shared by reference for the rest of the
 * run. The order of the fields is part of the contract, because table code reads and writes values
 * by field position.
 */
#include "organizer/core/organizer_tables.h"

namespace qbx::organizer {

using dbf::FieldType;
using dbf::TableSchema;

// The tests append with positions 0, 1 and 2 for Date, Time and Notes, so a field put in front
// would shift them. Notes takes 254 characters; a text of 255 is refused at save.
const TableSchema& ApptTableSchema() {
  static const TableSchema schema{kApptTable,
                                  {{"Date", FieldType::Date},
                                   {"Time", FieldType::Character, 8},
                                   {"Notes", FieldType::Character, 254}}};
  return schema;
}

// The memo field keeps its text in the DBT file beside the table. DBF field names hold at most ten
// characters, which HomeCountr fills exactly.
const TableSchema& PhoneTableSchema() {
  static const TableSchema schema{kPhoneTable,
                                  {{"ID", FieldType::Numeric, 5, 0},
                                   {"LastName", FieldType::Character, 30},
                                   {"FirstName", FieldType::Character, 30},
                                   {"Notes", FieldType::Memo},
                                   {"WorkPhone", FieldType::Character, 24},
                                   {"Workfax", FieldType::Character, 24},
                                   {"HomePhone", FieldType::Character, 24},
                                   {"Homefax", FieldType::Character, 24},
                                   {"WorkAddr", FieldType::Character, 120},
                                   {"HomeAddr", FieldType::Character, 120},
                                   {"WorkCity", FieldType::Character, 30},
                                   {"HomeCity", FieldType::Character, 30},
                                   {"WorkRegion", FieldType::Character, 24},
                                   {"HomeRegion", FieldType::Character, 24},
                                   {"WorkContr", FieldType::Character, 30},
                                   {"HomeCountr", FieldType::Character, 30},
                                   {"Workzip", FieldType::Character, 12},
                                   {"Homezip", FieldType::Character, 12}}};
  return schema;
}

const TableSchema& TodoTableSchema() {
  static const TableSchema schema{kTodoTable,
                                  {{"Duedate", FieldType::Date},
                                   {"Priority", FieldType::Numeric, 10, 0},
                                   {"Complete", FieldType::Logical},
                                   {"Desc", FieldType::Character, 80},
                                   {"Notes", FieldType::Memo}}};
  return schema;
}

// The list holds copies, so changing it leaves the shared layouts as they are.
std::vector<TableSchema> OrganizerTableSchemas() {
  return {ApptTableSchema(), PhoneTableSchema(), TodoTableSchema()};
}

}  // namespace qbx::organizer
