// A workbook or CSV file saved over an older one, killed midway or stopped by
// a full disk: the old file or the new one opens, never a torn one.
#include <gtest/gtest.h>

#include <exception>
#include <memory>

#include "spreadsheet/files/file_type.h"
#include "platform/files/testing/crash_check.h"

namespace qbx::spreadsheet::files {
namespace {

namespace fs = std::filesystem;

// Measurements of a turned part, rows of serial number, diameter and a note.
std::unique_ptr<Book> Measurements(int parts, double diameter) {
  auto book = std::make_unique<Book>();
  Book& b = *book;
  for (int r = 1; r <= parts; ++r) {
    b.SetNumberRC(r, 1, r);
    b.SetNumberRC(r, 2, diameter + 0.001 * (r % 7));
    b.SetTextRC(r, 3, r % 5 == 0 ? "re-measured, burr on edge" : "ok");
  }
  return book;
}

qbx::files::testing::SaveUnderTest BookSave(const std::string& name, FileType type) {
  qbx::files::testing::SaveUnderTest s;
  s.writeOld = [name, type](const fs::path& folder) { WriteFile(*Measurements(40, 25.4), folder / name, type); };
  s.save = [name, type](const fs::path& folder) -> std::string {
    try {
      WriteFile(*Measurements(150, 12.7), folder / name, type);
    } catch (const std::exception& e) {
      return e.what();
    }
    return {};
  };
  s.read = [name](const fs::path& folder, std::string& content) -> std::string {
    try {
      FileType read = FileType::Text;
      const auto book = ReadFile(folder / name, read);
      for (int r = 1; r <= 151; ++r)
        for (int c = 1; c <= 3; ++c) content += book->TextRC(r, c) + (c == 3 ? "\n" : "|");
    } catch (const std::exception& e) {
      return e.what();
    }
    return {};
  };
  return s;
}

TEST(SheetCrashSafety, WorkbooksAndCsvFilesSurviveKillsAndAFullDisk) {
  for (const auto& [name, type] : {std::pair{"PARTS.xlsx", FileType::Workbook},
                                   std::pair{"PARTS.csv", FileType::Csv}}) {
    SCOPED_TRACE(name);
    qbx::files::testing::ExpectSurvivesKillsAndFullDisk(BookSave(name, type), name);
  }
}

}  // namespace
}  // namespace qbx::spreadsheet::files
