#pragma once
// A drawing whose program folder, Windows folder and current folder are
// fresh folders of the test: the library and the engraving font are linked
// into the program folder, so work files and the settings file stay private.
#include <unistd.h>

#include <utility>

#include "geometry/core/command_groups.h"
#include "geometry/core/command_table.h"
#include "geometry/core/document_commands.h"
#include "geometry/core/geometry_file.h"
#include "geometry/tests/test_support.h"

namespace qbx::geometry::testing {

class DocumentTest : public GeometryTest {
 protected:
  void SetUp() override {
    GeometryTest::SetUp();
    program_ = Folder() / "program";
    windows_ = Folder() / "windows";
    work_ = Folder() / "work";
    for (const auto& f : {program_, windows_, work_}) std::filesystem::create_directories(f);
    for (const char* name : {"libQbxlib32.so", "SIMP.CHR"}) {
      const std::filesystem::path from = std::filesystem::path(QBX_TEST_PROGRAM_DIR) / name;
      if (std::filesystem::exists(from)) std::filesystem::create_symlink(from, program_ / name);
    }
    ::setenv("QBX_PROGRAM_DIR", program_.c_str(), 1);
    ::setenv("QBX_WINDOWS_DIR", windows_.c_str(), 1);
    oldCurrent_ = std::filesystem::current_path();
    std::filesystem::current_path(work_);
    GeomRecentMenu() = {};
    D().State.Modified = false;
  }
  void TearDown() override {
    std::filesystem::current_path(oldCurrent_);
    ::unsetenv("QBX_WINDOWS_DIR");
    GeometryTest::TearDown();
  }

  // A small saved drawing: one line.
  std::string SavedDrawing(const std::string& name) {
    Drawing d;
    ResetForWindowLoad(d);
    shell::ScriptedAnswers answers;
    ScriptedWindow w(answers);
    AddEntity(d, w, MakeEntity(2, 0, 0, 0, 3, 4));
    std::string path = (Folder() / name).string();
    EXPECT_TRUE(WriteGeometryFile(d, w, path));
    return path;
  }
  // Makes the drawing changed: one more line.
  void Edit() { AddEntity(D(), window_, MakeEntity(2, 1, 1, 0, 2, 2)); }
  int UsedEntities() const {
    int n = 0;
    for (int slot = 1; slot <= kTableSlots; ++slot) n += std::as_const(drawing_->Entities)[slot].Used() ? 1 : 0;
    return n;
  }
  void Run(const std::string& name) {
    RegisterGeometryCommands();
    const GeomCommand* command = GeometryCommands().Find(name);
    ASSERT_NE(command, nullptr) << name;
    (*command)(D(), window_);
  }

  std::filesystem::path program_, windows_, work_;

 private:
  std::filesystem::path oldCurrent_;
};

}  // namespace qbx::geometry::testing
