// Every window the spreadsheet's menus open shows its caption in the title
// bar whole and as it stands: no program name added after it, not cut.
#include <gtest/gtest.h>

#include <QMenuBar>

#include <set>

#include "shell/ui/program_name.h"
#include "shell/ui/tests/window_walk.h"
#include "spreadsheet/ui/tests/frame_fixture.h"

namespace qbx::spreadsheet::ui::test {
namespace {

// Items that end the program or its only sheet; the walk needs both.
const std::set<QString> kNotWalked = {QStringLiteral("FileExit"), QStringLiteral("FileClose")};

TEST_F(FrameTest, EveryMenuWindowShowsItsWholeCaptionAsItStands) {
  const QString name = QGuiApplication::applicationName();
  shell::NameProgram(QString::fromLatin1(kSheetProgramTitle));
  shell::testing::WindowWalk walk;
  walk.Note("start", &Frame());
  for (QAction* item : shell::testing::MenuItems(Frame().menuBar()->actions())) {
    if (kNotWalked.count(item->objectName()) != 0 || !item->isEnabled()) continue;
    // Every item starts from a sheet.
    if (!Frame().HasSheets()) Frame().Click(QStringLiteral("FileNew"));
    walk.Walk(item->objectName().toStdString(), [item] { item->trigger(); });
  }
  QGuiApplication::setApplicationName(name);

  std::set<QString> titled;
  for (const auto& s : walk.Seen()) {
    titled.insert(s.title);
    shell::testing::ExpectWholeCaptionAsItStands(s);
  }
  // The walk reached the windows it is about.
  for (const char* title : {"QUILLBEX 2009 Spreadsheet", "Find", "Quillbex 2009 Spread Sheet - Go To",
                            "Quillbex 2009 Spread Sheet - Color Palette", "Allow Options"}) {
    EXPECT_EQ(titled.count(QString::fromLatin1(title)), 1u) << title << " was not seen";
  }
}

}  // namespace
}  // namespace qbx::spreadsheet::ui::test
