// A table and its memo file after a crash or a full disk in the middle of a
// save: the pair reads back as the old pair or the new one.
#include <gtest/gtest.h>

#include "platform/dbf/dbf_schema.h"
#include "platform/dbf/dbf_table.h"
#include "platform/files/testing/crash_check.h"

namespace qbx::dbf {
namespace {

namespace fs = std::filesystem;
using files::testing::SaveUnderTest;

const TableSchema kTodo{"TODO.DBF",
                        {{"Priority", FieldType::Numeric, 10, 0},
                         {"Desc", FieldType::Character, 200},
                         {"Notes", FieldType::Memo}}};

SaveUnderTest TodoSave() {
  SaveUnderTest s;
  s.writeOld = [](const fs::path& folder) {
    CreateEmptyTable(folder, kTodo);
    auto t = Table::Open(folder, "TODO.DBF");
    t->Append({{0, 1.0}, {1, std::string("spindle")}, {2, std::string(700, 'o')}});
    t->Append({{0, 2.0}, {1, std::string("coolant")}, {2, std::string("check the pump")}});
    // A table larger than its memo file, so that a full disk can fail either.
    for (int i = 0; i < 30; ++i) t->Append({{0, 9.0}, {1, std::string(150, 'c')}});
    t->Commit();
  };
  s.save = [](const fs::path& folder) -> std::string {
    try {
      auto t = Table::Open(folder, "TODO.DBF");
      t->Set(0, {{2, std::string(1300, 'n')}});
      t->Delete(1);
      t->Append({{0, 3.0}, {1, std::string("vise")}, {2, std::string("jaws worn")}});
      t->Commit();
    } catch (const DbfError& e) {
      return e.what();
    }
    return {};
  };
  s.read = [](const fs::path& folder, std::string& content) -> std::string {
    try {
      auto t = Table::Open(folder, "TODO.DBF");
      for (size_t r = 0; r < t->RecordCount(); ++r) {
        content += t->IsDeleted(r) ? "*" : " ";
        for (size_t f = 0; f < t->Fields().size(); ++f) content += DisplayText(t->Get(r, f)) + "|";
        content += "\n";
      }
    } catch (const DbfError& e) {
      return e.what();
    }
    return {};
  };
  return s;
}

TEST(DbfCrashSafety, ATableWithMemosSurvivesKillsAndAFullDisk) {
  files::testing::ExpectSurvivesKillsAndFullDisk(TodoSave(), "dbf");
}

}  // namespace
}  // namespace qbx::dbf
