// Writes the empty tables of every subsystem into a folder (the program
// folder at build time), only where a table is missing: a table that exists,
// in any letter case, is never replaced, since the user's data lives there.
//   qbx-make-tables FOLDER
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/dbf/dbf_error.h"
#include "platform/dbf/dbf_schema.h"
#include "organizer/core/organizer_tables.h"
#include "calculators/core/sfdb.h"
#include "platform/files/atomic_file.h"

int main(int argc, char** argv) {
  qbx::files::IgnoreFileSizeSignal();  // a size limit fails the write, not the program
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::vector<qbx::dbf::TableSchema> schemas;
  // Each subsystem's core defines its own tables.
  for (auto& s : qbx::organizer::OrganizerTableSchemas()) schemas.push_back(std::move(s));
  schemas.push_back(qbx::calculators::SfdbSchema());

  int failures = 0;
  for (const auto& schema : schemas) {
    try {
      if (qbx::dbf::CreateEmptyTable(folder, schema))
        std::printf("made %s\n", schema.fileName.c_str());
    } catch (const qbx::dbf::DbfError& e) {
      std::fprintf(stderr, "%s\n", e.what());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
