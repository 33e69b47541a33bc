// The frame and its editor windows: start-up, the menu and toolbar tables,
// the menu-bar swap, slots, NC files, closing, recent files.
#include <gtest/gtest.h>

#include <QApplication>

#include <QMdiSubWindow>

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QToolBar>

#include <functional>
#include <string>
#include <vector>

#include "shell/core/editor_rules.h"
#include "shell/core/program_state.h"
#include "platform/testing/ordinary_user.h"
#include "shell/ui/tests/frame_test_support.h"
#include "platform/paths/program_folder.h"
#include "platform/profile/profile.h"
#include "shell/ui/about_box.h"
#include "shell/ui/program_font.h"

namespace qbx::shell {
namespace {

using testing::FrameTest;
using testing::ReadBytes;
using testing::WriteBytes;
using Kind = ScriptedPrompter::Kind;

// ---------------------------------------------------------------------------
// Start-up.

TEST_F(FrameTest, StartUpRunsInOrderAndTheSplashIsGoneBeforeWindowOne) {
  // Written before the frame starts, so that start-up finds a recent file to load. The settings
  // file lies in the test's own folder, which SetUp has put in place.
  profile::WriteString("Recent Files", "RecentFile1", "/nc/PART1.TAP", "QBX2018.INI");
  // Built here rather than by StartFrame, which would start it without hooks. It is kept in frame_
  // so that the hooks can reach it and TearDown removes it.
  frame_ = std::make_unique<MainFrame>();
  std::vector<std::string> steps;
  // Both flags start at the value that fails, so a step that is not reported or a timer that does
  // not fire cannot pass unnoticed.
  bool splashVisibleAtWindow1 = true;
  bool commandsEnabledDuringSplash = true;
  MainFrame::StartupHooks hooks;
  hooks.setUpHelp = [&] { steps.push_back("set up help"); };
  // The timer is set before ShowSplash, which holds up this function while the splash is up. With
  // 200 ms it fires after 100, in the middle of the wait.
  hooks.splash = [&](int ms) {
    // While the splash waits, events run: the commands must be off then.
    QTimer::singleShot(ms / 2, [&] {
      // One enabled part is enough to set the flag, so the menu bar and both toolbars must be off
      // together.
      commandsEnabledDuringSplash = frame_->menuBar()->isEnabled() ||
                                    frame_->TopToolbar()->isEnabled() ||
                                    frame_->LeftToolbar()->isEnabled();
    });
    ShowSplash(ms);
  };
  hooks.splashMilliseconds = 200;
  hooks.onStep = [&](std::string_view step) {
    steps.emplace_back(step);
    if (step == "window1") {
      // Looked at in the moment the step is reported. A splash that no longer exists counts as
      // gone, and so does one that is hidden.
      splashVisibleAtWindow1 = AboutBox::Existing() != nullptr && AboutBox::Existing()->isVisible();
    }
    if (step == "shown") {
      EXPECT_EQ(DocStates().Count(), 0) << "no editor window during the splash";
    }
  };
  // The table of documents is emptied first, so that the count of 0 at the step "shown" does not
  // depend on what was in it before.
  DocStates().Reset(0);
  frame_->StartUp(hooks);

  const std::vector<std::string> expected = {"set up help", "help",   "geometry", "shown",
                                             "splash",      "folder", "settings", "window1",
                                             "recent"};
  // The first name comes from the setUpHelp hook and the rest from onStep. Both write to the same
  // list, which therefore shows their order among each other.
  EXPECT_EQ(steps, expected);
  EXPECT_FALSE(splashVisibleAtWindow1);
  EXPECT_FALSE(commandsEnabledDuringSplash);
  EXPECT_TRUE(frame_->menuBar()->isEnabled());
  EXPECT_TRUE(frame_->LeftToolbar()->isEnabled());

  EXPECT_EQ(frame_->windowTitle(), "QUILLBEX 2018");
  EXPECT_TRUE(frame_->isMaximized());
  // Both sides are made canonical, so a symbolic link on the way to the program folder makes no
  // difference.
  EXPECT_EQ(QDir::current().canonicalPath(),
            QDir(QString::fromStdString(paths::ProgramFolder().string())).canonicalPath());

  EditorWindow* first = frame_->Document(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Caption(), "Untitled");
  EXPECT_EQ(first->Slot(), 1);
  EXPECT_FALSE(Modified(first));
  EXPECT_EQ(first->Text1()->font(), EditorFont());
  EXPECT_EQ(frame_->OpenDocuments().size(), 1);
  // The recent files reach window 1's File menu.
  QAction* recent = first->Menus().Action("mnuRecentFile", 1);
  // Entry 0 is the separator above the list and shows once there is a recent file. Entry 2 has no
  // file and stays hidden. The full path is kept in the data of the entry.
  EXPECT_TRUE(recent->isVisible());
  EXPECT_EQ(recent->data().toString(), "/nc/PART1.TAP");
  EXPECT_TRUE(first->Menus().Action("mnuRecentFile", 0)->isVisible());
  EXPECT_FALSE(first->Menus().Action("mnuRecentFile", 2)->isVisible());
}

TEST_F(FrameTest, RestoredGeometryIsNinetyFivePercentWideThreeQuartersHighCentred) {
  StartFrame();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // The rectangle is worked out from the whole screen and rounded side by side to whole pixels.
  // The frame is maximised, so normalGeometry is compared: geometry would give the maximised size.
  const ScreenRect r = RestoredFrameGeometry(screen.width(), screen.height());
  EXPECT_EQ(Frame().normalGeometry(),
            QRect(qRound(r.left), qRound(r.top), qRound(r.width), qRound(r.height)));
  EXPECT_TRUE(Frame().isMaximized());
}

// ---------------------------------------------------------------------------
// Menus and toolbars.

struct MenuRow {
  // The object name. Entries of an indexed group carry their index in it, as in mnuRecentFile(1).
  const char* name;
  // The caption as Qt keeps it: one & marks the access key, and && stands for a visible ampersand.
  // It is compared with its blanks, so the spacing in front of "Ctrl+X" counts.
  const char* caption;
  // In Qt's portable form, and empty when the entry has none. Cut, Copy and Paste name their keys
  // in the caption but have no shortcut set.
  const char* shortcut;
};

// The editor's menu tree in order: menus, entries, submenus, separators ("-").
const std::vector<MenuRow>& EditorMenuRows() {
  // The rows stand in the order Walk delivers: a menu comes first and its entries follow at once,
  // as mnuFNew follows mnuFile. A new entry must be put in at its place, since the order is
  // compared too.
  static const std::vector<MenuRow> rows = {
      {"mnuFile", "&File", ""},
      {"mnuFNew", "&New", ""},
      {"mnuFOpen", "&Open...", ""},
      {"mnuFClose", "&Close", ""},
      {"mnuFSave", "&Save", ""},
      {"mnuFSaveAs", "Save &As...", ""},
      {"mnufsep1", "-", ""},
      {"Print_File", "&Print", ""},
      {"mnufsep2", "-", ""},
      {"mnuFExit", "E&xit", ""},
      {"mnuRecentFile(0)", "-", ""},
      {"mnuRecentFile(1)", "RecentFile1", ""},
      {"mnuRecentFile(2)", "RecentFile2", ""},
      {"mnuRecentFile(3)", "RecentFile3", ""},
      {"mnuRecentFile(4)", "RecentFile4", ""},
      {"mnuEdit", "&Edit", ""},
      {"mnuundo", "&Undo/Redo", "Alt+Backspace"},
      {"mnuECut", "Cu&t                             Ctrl+X", ""},
      {"mnuECopy", "&Copy                          Ctrl+C", ""},
      {"mnuEPaste", "&Paste                          Ctrl+V", ""},
      {"mnuEDelete", "De&lete", "Del"},
      {"mnuESep1", "-", ""},
      {"mnuESelectAll", "Select &All", ""},
      {"mnuETime", "Time/&Date", ""},
      {"mnuESep2", "-", ""},
      {"nccodemacros", "&NC Code Macros", ""},
      {"mnuresq", "&Resequence Block Numbers", ""},
      {"mnuSearch", "&Search", ""},
      {"mnuSFind", "&Find", ""},
      {"mnuSFindNext", "Find &Next", "F3"},
      {"mnuquill", "Quillbex &A-M", ""},
      {"Mnuangconv", "&Angle Conversions", ""},
      {"mnubarstock", "Bar Stock Parts Count", ""},
      {"mnubeltlen", "&Belt Length Calculator", ""},
      {"mnucalc", "&Calculator", ""},
      {"mnucdrilldepth", "Center Drill Depth Calculator", ""},
      {"mnuchamferdepth", "Chamfer Depth Calculator", ""},
      {"mnucrdcalc", "Circular C&hord Calculator", ""},
      {"mnucgeom", "Countersink Geometr&y", ""},
      {"mnu_conversions", "C&onversions", ""},
      {"mnucuspcalc", "Cusp Height/Stepover", ""},
      {"mnudovetail", "Dove Tail Measurement", ""},
      {"mnudrilling", "&Drilling", ""},
      {"mnuboltcircle", "&Bolt Circle / Arc", ""},
      {"mnulinearpatt", "&Linear Pattern", ""},
      {"mnu_drlrect", "R&ectangle of Holes", ""},
      {"mnurandomholes", "&Random Holes", ""},
      {"mnugridholes", "&Grid of Holes", ""},
      {"mnulathedrill", "Lath&e Drilling", ""},
      {"menudrilldepthcalc", "Drill D&epth Calculator", ""},
      {"mnu_ellipsegen", "&Ellipse Generator", ""},
      {"mnugageblock", "Gage Block Stacker", ""},
      {"mnugearinfo", "&Gear Information", ""},
      {"mfac", "Mill Facing", ""},
      {"nmumillpocket", "&Mill Pocketing", ""},
      {"mnucirpoc", "&Circular Pocketing", ""},
      {"mnu_polypocket", "&Polygon Pocketing", ""},
      {"mnuqb2", "Quillbex &N-Z", ""},
      {"mnupolygons", "&Polygons", ""},
      {"mnuspeedfeedcalc", "Speed && &Feed Calculator", ""},
      {"mnusfdb", "Speed && Feed Database", ""},
      {"mnu_splinecut", "Sp&line Cutting", ""},
      {"mnuSinebar", "S&ine Bar", ""},
      {"mnutaper", "Taper Calculations", ""},
      {"Mnug76", "Thread Cycle Generator", ""},
      {"mnuthreadinfo", "Thread &Information", ""},
      {"mnuthreadmill", "Thread Milling", ""},
      {"mnutrianglesolver", "&Triangle Solver", ""},
      {"threepointcircle", "Three Point Circle", ""},
      {"mnutrupos", "True Position Calculator", ""},
      {"mnuturnfinish", "Turning Finish Calculator", ""},
      {"mnurefinfo", "&Reference Info", ""},
      {"mnuxypol", "&XY / Polar Calculations", ""},
      {"mnuGeometry", "&Geometry", ""},
      {"mnulathegeometry", "&Lathe Geometry", "Ctrl+L"},
      {"mnumillgeometry", "&Mill Geometry", "Ctrl+M"},
      {"mnucorvalen", "&Corvalen", ""},
      {"runqbpim", "Quillbex PIM", ""},
      {"sp12", "-", ""},
      {"MnuAddressBook", "&Address Book", ""},
      {"mnuappt", "A&ppointment Book", ""},
      {"mnubackup", "&Backup Databases", ""},
      {"mnutodolist", "&To-Do List", ""},
      {"mnuss", "&Spread Sheet", ""},
      {"mnu_runss", "Run &Spread Sheet", ""},
      {"mnuOptions", "&Options", ""},
      {"mnuOToolbar", "&Toolbar", ""},
      {"mnuprefs", "&Preferences", ""},
      {"mnuNCcodeSetup", "&NC-Code Setup", ""},
      {"mnufract", "&Fractals", ""},
      {"mnuWindow", "&Window", ""},
      {"mnuWCascade", "&Cascade", ""},
      {"mnuWTile", "&Tile Horizontal", ""},
      {"mnutilevert", "Tile &Vertical", ""},
      {"mnuWArrange", "&Arrange Icons", ""},
      {"mnuhelp", "&Help", ""},
      {"mnuhelpindex(1)", "&Contents", "F1"},
      {"mnuhelpindex(2)", "Help &Index", ""},
      {"mnuhelpindex(3)", "&Search for Help on ...", ""},
      {"mnusep3", "-", ""},
      {"mnuabout", "&About", ""},

  };
  return rows;
}

// Adds one row for an entry, in the form "name | caption | shortcut", and goes down into a submenu
// before the next entry. A submenu thus gives its own row first and then its contents.
void Walk(QMenu* menu, std::vector<std::string>& out) {
  for (QAction* a : menu->actions()) {
    // A separator is written as "-", the mark the table uses, whatever text its action holds.
    const QString text = a->isSeparator() ? QStringLiteral("-") : a->text();
    out.push_back(a->objectName().toStdString() + " | " + text.toStdString() + " | " +
                  a->shortcut().toString(QKeySequence::PortableText).toStdString());
    // The row above was made from the submenu's action, so that action needs the object name as
    // well.
    if (a->menu() != nullptr) Walk(a->menu(), out);
  }
}

std::vector<std::string> MenuBarRows(QMenuBar* bar) {
  std::vector<std::string> out;
  for (QAction* a : bar->actions()) {
    // An action on the bar must have a menu, as it is used without a check. At this level the name
    // and caption come from the menu itself, and the shortcut is left empty.
    QMenu* menu = a->menu();
    out.push_back(menu->objectName().toStdString() + " | " + menu->title().toStdString() + " | ");
    Walk(menu, out);
  }
  return out;
}

TEST_F(FrameTest, EditorMenusHaveTheExactCaptionsAndShortcuts) {
  StartFrame();
  std::vector<std::string> expected;
  for (const MenuRow& r : EditorMenuRows()) {
    // An empty shortcut leaves a blank after the second bar, just as Walk writes it, so the two
    // texts match to the last character.
    expected.push_back(std::string(r.name) + " | " + r.caption + " | " + r.shortcut);
  }
  // Window 1 is open: the menu bar shows its menus.
  EXPECT_EQ(MenuBarRows(Frame().menuBar()), expected);
}

TEST_F(FrameTest, FrameMenusShowWhileNoEditorWindowIsOpen) {
  StartFrame();
  Frame().Document(1)->SubWindow()->close();
  // Lets the events left over from the close run, before the menu bar is looked at.
  QApplication::processEvents();
  const std::vector<std::string> expected = {
      "mnuFile | &File | ",
      "mnuFNew | &New | ",
      "mnuFOpen | &Open | ",
      "mnuFExit | E&xit | ",
      "mnuRecentFile(0) | - | ",
      "mnuRecentFile(1) | RecentFile1 | ",
      "mnuRecentFile(2) | RecentFile2 | ",
      "mnuRecentFile(3) | RecentFile3 | ",
      "mnuRecentFile(4) | RecentFile4 | ",
      "mnuOptions | &Options | ",
      "mnuOToolbar | &Toolbar | ",
  };
  EXPECT_EQ(MenuBarRows(Frame().menuBar()), expected);
  // Closing the last window hides Cut, Copy, Paste and Print.
  for (const char* key : {"Cut", "Copy", "Paste", "Print"}) {
    // The buttons are found by object name, which is the same as their key.
    EXPECT_FALSE(Frame().TopToolbar()->findChild<QAction*>(key)->isVisible()) << key;
  }
  EXPECT_TRUE(Frame().TopToolbar()->findChild<QAction*>("Save")->isVisible());

  // New takes slot 1 again, and the bar changes from the frame's own menus to those of the new
  // window, 11 at the top level. The buttons hidden by the close come back as well.
  Frame().TopToolbarClick("New");
  EXPECT_EQ(Frame().menuBar()->actions().size(), 11);
  EXPECT_EQ(Frame().MenuOwner(), Frame().Document(1));
  EXPECT_TRUE(Frame().TopToolbar()->findChild<QAction*>("Cut")->isVisible());
}

struct ButtonRow {
  // The key is the name a click is dispatched by. The button's action holds it twice, as object
  // name and as data.
  const char* key;
  // Compared letter for letter, so a change of the wording has to be made in the toolbar and in
  // these tables together.
  const char* tooltip;
};

TEST_F(FrameTest, ToolbarsHaveTheirKeysAndTooltipsInOrder) {
  StartFrame();
  const std::vector<ButtonRow> top = {
      {"New", "New"},     {"Open", "Open"},   {"Save", "Save"},
      {"Print", "Print"}, {"Cut", "Cut"},     {"Copy", "Copy"},
      {"Paste", "Paste"}, {"Mill", "Mill Geometry"}, {"Lathe", "Lathe Geometry"},
      {"Ssheet", "Spread Sheet"}, {"qbxpim", "Run Quillbex PIM"},
  };
  const std::vector<ButtonRow> left = {
      {"angconv", "Angular Conversions"},
      {"calc", "Calculator"},
      {"chord", "Arc Chord Height Calculator"},
      {"convert", "Unit Conversions"},
      {"cusp", "Cusp Height/Stepover Calculator"},
      {"drillbc", "Drill a Bolt Circle"},
      {"drilllin", "Drill a Linear Pattern of Holes"},
      {"drlrect", "Drilll a Rectangle of Holes"},
      {"drlran", "Drill Random Hole Locations"},
      {"drlgrid", "Drill a Grid of Holes"},
      {"drllathe", "Lathe Drilling Cycle"},
      {"drldepth", "Drill Depth Calculator"},
      {"ellipse", "Ellipse Calculator"},
      {"gear", "Gear Information Calculator"},
      {"cpoc", "Circular Pocketing"},
      {"ppoc", "Polygon Pocketing"},
      {"polygons", "Polygon Calculator"},
      {"sfcalc", "Speed & Feed Calculator"},
      {"sfdb", "Speed & Feed Database"},
      {"splinecut", "Spline Cutting"},
      {"sinebar", "Sine Bar Calculations"},
      {"thread", "Thread Information"},
      {"p3circle", "3 Point Circle Calculation"},
      {"triangle", "Triangle Solver"},
      {"refinfo", "Refference Information"},
      {"polar", "Polar Coordinate Calculator"},
      {"centerdrill", "Center Drill Delth Calculator"},
      {"tmill", "Thread Milling"},
      {"trupos", "True Position"},
      {"lsf", "Turning Surface Finish"},
      {"G76", "Canned Cycle Threading"},
      {"dove", "Dove Tail Measurements"},
      {"mface", "Mill Facing"},
      {"taper", "Taper Calculations"},
      {"gauge", "Gauge Block Stacker"},
      {"belt", "Belt Length Calculator"},
      {"cdepth", "Chamfer Depth Calculator"},
      {"chamfmes", "Chamfer Geometry"},
      {"barstock", "Bar Stock Parts Count"},
  };
  const auto rows = [](QToolBar* bar) {
    std::vector<std::string> out;
    // Children come in the order they were added, which lets the comparison check the order of the
    // buttons.
    for (QAction* a : bar->findChildren<QAction*>(Qt::FindDirectChildrenOnly)) {
      // A toolbar has actions of its own, such as the one that shows and hides it. They hold no
      // key and are passed over.
      if (a->data().toString().isEmpty()) continue;  // not a button
      out.push_back(a->data().toString().toStdString() + " | " + a->toolTip().toStdString());
      // These are EXPECT checks because the lambda returns a value. An ASSERT would need a
      // function that returns nothing.
      EXPECT_EQ(a->objectName(), a->data().toString());
      EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
    }
    return out;
  };
  const auto expect = [](const std::vector<ButtonRow>& table) {
    std::vector<std::string> out;
    for (const ButtonRow& r : table) out.push_back(std::string(r.key) + " | " + r.tooltip);
    return out;
  };
  EXPECT_EQ(rows(Frame().TopToolbar()), expect(top));
  EXPECT_EQ(rows(Frame().LeftToolbar()), expect(left));
  EXPECT_EQ(Frame().toolBarArea(Frame().TopToolbar()), Qt::TopToolBarArea);
  EXPECT_EQ(Frame().toolBarArea(Frame().LeftToolbar()), Qt::LeftToolBarArea);
}

TEST_F(FrameTest, ToolbarButtonsDispatchByExactKey) {
  StartFrame();
  int threadMills = 0;
  RegisterOpener(EditorCommand::ThreadMilling, [&] { ++threadMills; });

  // A wrong case or a key from the other toolbar gives false and has no effect. The checks that
  // follow look for the three things a click could have caused: a window, a run of the opener and
  // a message box.
  EXPECT_FALSE(Frame().TopToolbarClick("new"));
  EXPECT_FALSE(Frame().QuillToolbarClick("TMILL"));
  EXPECT_FALSE(Frame().QuillToolbarClick("New"));  // a key of the other toolbar
  EXPECT_EQ(Frame().OpenDocuments().size(), 1);
  EXPECT_EQ(threadMills, 0);
  EXPECT_TRUE(Prompter().Calls().empty());

  EXPECT_TRUE(Frame().QuillToolbarClick("tmill"));
  EXPECT_EQ(threadMills, 1);
  // The button itself runs the same way.
  Frame().LeftToolbar()->findChild<QAction*>("tmill")->trigger();
  // The first run came through the function and the second through the button's action, so both
  // ways lead to the same opener.
  EXPECT_EQ(threadMills, 2);
  Frame().TopToolbar()->findChild<QAction*>("New")->trigger();
  ASSERT_EQ(Frame().OpenDocuments().size(), 2);
  EXPECT_EQ(Frame().Document(2)->Caption(), "Untitled:2");

  // No opener is registered for this button, so its command ends in the message box. This also
  // shows that the key is known.
  Frame().QuillToolbarClick("refinfo");
  EXPECT_EQ(Messages(), QStringList{"Reference Info is not available yet"});
}

TEST_F(FrameTest, ToolbarToggleFromAnEditorWindowMarksBothEntries) {
  StartFrame();
  EditorWindow* doc = Frame().Document(1);
  QAction* editorEntry = doc->Menus().Action("mnuOToolbar");
  QAction* frameEntry = Frame().FrameMenus().Action("mnuOToolbar");
  // The check mark is set from the state of the toolbar when the menu is about to show. The menu
  // is not opened here, so the signal is sent by hand.
  emit doc->Menus().Menu("mnuOptions")->aboutToShow();
  EXPECT_TRUE(editorEntry->isChecked());

  editorEntry->trigger();
  // isHidden asks for the toolbar's own state, whereas isVisible would also depend on the windows
  // around it.
  EXPECT_TRUE(Frame().TopToolbar()->isHidden());
  EXPECT_FALSE(editorEntry->isChecked());
  EXPECT_FALSE(frameEntry->isChecked());
  // The entry is about the top toolbar, and the left one stays as it was.
  EXPECT_FALSE(Frame().LeftToolbar()->isHidden());

  Frame().RunFrameCommand(FrameCommand::Toolbar);
  EXPECT_FALSE(Frame().TopToolbar()->isHidden());
  EXPECT_TRUE(frameEntry->isChecked());
  // After a change made through the frame, the editor window's entry is read once its menu is
  // about to show, the moment at which it takes over the state.
  emit doc->Menus().Menu("mnuOptions")->aboutToShow();
  EXPECT_TRUE(editorEntry->isChecked());
}

// ---------------------------------------------------------------------------
// Slots and captions.

TEST_F(FrameTest, NewWindowReusesTheLowestClosedSlot) {
  StartFrame();
  Frame().NewDocument();
  Frame().NewDocument();
  ASSERT_EQ(Frame().OpenDocuments().size(), 3);
  EXPECT_EQ(Frame().Document(3)->Caption(), "Untitled:3");
  // Slot 2 is closed between two open ones, so a new window can either fill the gap or take slot
  // 4.
  Frame().Document(2)->SubWindow()->close();
  QApplication::processEvents();
  EXPECT_EQ(Frame().Document(2), nullptr);

  Frame().NewDocument();
  EditorWindow* reused = Frame().Document(2);
  ASSERT_NE(reused, nullptr);
  // The number in the caption is that of the slot, not a running count of the windows made.
  EXPECT_EQ(reused->Caption(), "Untitled:2");
  // The table counts slots, closed ones included, so the count stays at 3 when a slot is used
  // again.
  EXPECT_EQ(DocStates().Count(), 3);
  // Not taken for changed: closing it asks nothing.
  EXPECT_FALSE(Modified(reused));
  reused->SubWindow()->close();
  QApplication::processEvents();
  EXPECT_TRUE(Prompter().Calls().empty());
  // The flags of the table hold -1 for true, as Modified in the helper does.
  EXPECT_EQ(DocStates().State(2).Closed, -1);
}

// ---------------------------------------------------------------------------
// Saving.

TEST_F(FrameTest, SaveAsAddsTapOnlyWhenTheFileNameHasNoDot) {
  StartFrame();
  std::filesystem::create_directories(Dir() / "nc.old");
  // A bare name gets ".TAP" added, while a name with an ending of its own keeps it. The second
  // case has its dot in the folder, so the ending must be looked for behind the last slash.
  const struct {
    const char* chosen;
    const char* written;
  } cases[] = {
      {"PART1", "PART1.TAP"},
      {"nc.old/PART2", "nc.old/PART2.TAP"},  // a dot in a folder does not count
      {"nc.old/PART3.nc", "nc.old/PART3.nc"},
  };
  EditorWindow* doc = Frame().Document(1);
  for (const auto& c : cases) {
    // The same window goes through all the rounds, so its text grows: one "G0 X1" after the first,
    // two after the second. Typing also sets the Modified flag, which the save must then clear.
    Type(doc, QStringLiteral("G0 X1"));
    // None of the three files exists yet, so the question about overwriting does not come up and
    // no answer is queued for it.
    Prompter().QueueSaveFile(Path(c.chosen));
    Frame().RunEditorCommand(EditorCommand::SaveAs, doc);
    EXPECT_TRUE(std::filesystem::exists(Dir() / c.written)) << c.written;
    EXPECT_EQ(doc->FilePath(), Path(c.written));
    // The caption shows the path in capitals, while FilePath keeps the case in which the file was
    // written.
    EXPECT_EQ(doc->Caption(), Path(c.written).toUpper());
    EXPECT_FALSE(Modified(doc));
    // The recent list records the file actually written.
    EXPECT_EQ(profile::GetString("Recent Files", "RecentFile1", "", "QBX2018.INI"),
              Path(c.written).toStdString());
  }
  // PART1.TAP holds the text of the first round, since the later rounds wrote to other files. The
  // text had no line break at its end, and saving added one.
  EXPECT_EQ(ReadBytes(Dir() / "PART1.TAP"), "G0 X1\r\n");
}

// However the frame places them, new editor windows lie inside its visible
// area, buttons and all.
TEST_F(FrameTest, NewEditorWindowsOpenInsideTheVisibleArea) {
  StartFrame();
  auto* area = Frame().findChild<QMdiArea*>();
  ASSERT_NE(area, nullptr);
  // The frame is made small on purpose, so that a window placed or sized without regard to the
  // area would stick out.
  Frame().resize(700, 500);
  QApplication::processEvents();
  for (int i = 0; i < 4; ++i) Frame().NewDocument();
  // The geometry of a window in the area is given in the viewport's coordinates, so it can be
  // compared with the viewport's own rectangle.
  const QRect visible = area->viewport()->rect();
  for (QMdiSubWindow* sub : area->subWindowList()) {
    EXPECT_TRUE(visible.contains(sub->geometry()))
        << sub->windowTitle().toStdString() << " at " << sub->geometry().x() << "," << sub->geometry().y()
        << " " << sub->width() << "x" << sub->height() << " in " << visible.width() << "x" << visible.height();
  }
}

// Open and Save As start in the folder of the NC program opened or saved last
// in this run; the first time, in the program folder.
TEST_F(FrameTest, FileDialogsStartInTheFolderOfTheLastProgram) {
  StartFrame();
  std::filesystem::create_directories(Dir() / "jobs" / "open");
  std::filesystem::create_directories(Dir() / "jobs" / "saved");
  WriteBytes(Dir() / "jobs" / "open" / "a.tap", "X\r\n");
  const QString programFolder = QString::fromStdString(paths::ProgramFolder().string());
  // Looks at the last call of any kind, so the file dialog must have been the last thing asked. No
  // question about overwriting follows the save below, as b.TAP is a new file.
  const auto lastStart = [&] { return Prompter().Calls().back().startPath; };

  // No value stands for Cancel: the dialog records where it started, and nothing is opened that
  // could change the folder.
  Prompter().QueueOpenFile(std::nullopt);
  Frame().ShowOpenDialog();
  EXPECT_EQ(lastStart(), programFolder);

  Prompter().QueueOpenFile(Path("jobs/open/a.tap"));
  Frame().ShowOpenDialog();
  EditorWindow* doc = Frame().ActiveDocument();
  ASSERT_NE(doc, nullptr);
  Prompter().QueueSaveFile(Path("jobs/saved/b"));
  Frame().RunEditorCommand(EditorCommand::SaveAs, doc);
  // The dialog had to start in the folder of the opened file. The folder chosen in it takes effect
  // with the next dialog.
  EXPECT_EQ(lastStart(), Path("jobs/open"));
  EXPECT_TRUE(std::filesystem::exists(Dir() / "jobs" / "saved" / "b.TAP"));

  Prompter().QueueOpenFile(std::nullopt);
  Frame().ShowOpenDialog();
  EXPECT_EQ(lastStart(), Path("jobs/saved"));

  // A folder removed meanwhile: back to the program folder.
  std::filesystem::remove_all(Dir() / "jobs" / "saved");
  // The remembered folder is gone, so it has to be looked up when the dialog opens and not just
  // when it is stored.
  Prompter().QueueOpenFile(std::nullopt);
  Frame().ShowOpenDialog();
  EXPECT_EQ(lastStart(), programFolder);
}

TEST_F(FrameTest, SaveWritesToTheRealPathNotTheUpperCaseCaption) {
  StartFrame();
  // The name is in small letters on disk, so it differs from the caption, which is all capitals.
  // Where case matters in file names, a save to the caption would leave the old file alone and
  // make PART.TAP.
  WriteBytes(Dir() / "part.tap", "G0\r\n");
  EditorWindow* doc = Frame().OpenDocumentFile(Path("part.tap"));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->Caption(), Path("part.tap").toUpper());
  // The opened text is "G0" with its break, and the new line goes behind it.
  Type(doc, QStringLiteral("G1\n"));
  // The file exists, so Save asks before writing. The answer must be queued before the command
  // runs.
  Prompter().QueueMessage(MessageAnswer::Yes);  // Overwrite existing file?
  Frame().RunEditorCommand(EditorCommand::Save, doc);
  EXPECT_EQ(Messages(), QStringList{"Overwrite existing file?"});
  EXPECT_TRUE(Prompter().CallsOf(Kind::SaveFile).empty());  // titled: no dialog
  // The text ends with a line break already: no second one.
  EXPECT_EQ(ReadBytes(Dir() / "part.tap"), "G0\r\nG1\r\n");
  EXPECT_FALSE(std::filesystem::exists(Dir() / "PART.TAP"));
  EXPECT_FALSE(Modified(doc));
  // Save does not touch the recent list.
  EXPECT_EQ(profile::GetString("Recent Files", "RecentFile1", "none", "QBX2018.INI"), "none");
}

// What the user protected stays as it is: a write-protected program is
// refused with the system's reason, its window keeping its caption and its
// Modified flag. A writable program in a folder that takes no new file is
// saved. Run as a user who is not root.
TEST_F(FrameTest, SaveHonoursTheProtectionOfTheFile) {
  // Root may write whatever the permission bits say, so the refusal expected below comes about
  // only for an ordinary user.
  QBX_RUN_AS_ORDINARY_USER();
  namespace fs = std::filesystem;
  StartFrame();
  WriteBytes(Dir() / "locked.tap", "G01 X1.\r\n");
  // Reading stays allowed, so the file still opens, and it is the save that fails.
  fs::permissions(Dir() / "locked.tap", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EditorWindow* locked = Frame().OpenDocumentFile(Path("locked.tap"));
  ASSERT_NE(locked, nullptr);
  Type(locked, QStringLiteral("G00 X2.\n"));
  Prompter().QueueMessage(MessageAnswer::Yes);  // Overwrite existing file?
  Frame().RunEditorCommand(EditorCommand::Save, locked);
  // The messages are joined into one text, which checks their number, order and wording together
  // and shows them in full on a failure.
  EXPECT_EQ(Messages().join("|").toStdString(),
            "Overwrite existing file?|The file " + Path("locked.tap").toStdString() +
                " could not be saved.\r\nPermission denied");
  EXPECT_EQ(ReadBytes(Dir() / "locked.tap"), "G01 X1.\r\n");
  // The file must keep its bits as well: a save that made it writable for a moment or put a new
  // file in its place could leave others.
  EXPECT_EQ(fs::status(Dir() / "locked.tap").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(locked->Caption(), Path("locked.tap").toUpper());
  EXPECT_TRUE(Modified(locked));

  fs::create_directories(Dir() / "closed");
  WriteBytes(Dir() / "closed" / "open.tap", "G01 X1.\r\n");
  // Without write permission on the folder no file can be made or renamed in it, while open.tap
  // itself can still be written. The save must therefore manage without a helper file beside it.
  fs::permissions(Dir() / "closed", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  EditorWindow* open = Frame().OpenDocumentFile(Path("closed/open.tap"));
  ASSERT_NE(open, nullptr);
  Type(open, QStringLiteral("G00 X2.\n"));
  // Drops the two messages of the refused save, so that the one question below belongs to this
  // save.
  Prompter().ClearCalls();
  Prompter().QueueMessage(MessageAnswer::Yes);
  Frame().RunEditorCommand(EditorCommand::Save, open);
  EXPECT_EQ(Messages().join("|").toStdString(), "Overwrite existing file?");
  EXPECT_EQ(ReadBytes(Dir() / "closed" / "open.tap"), "G01 X1.\r\nG00 X2.\r\n");
  EXPECT_FALSE(Modified(open));
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(Dir() / "closed")) names.push_back(e.path().filename());
  // The program is the sole file in the folder, so no copy or temporary file was left behind.
  EXPECT_EQ(names, std::vector<std::string>{"open.tap"});
  // The folder gets its permissions back, because its contents can't be deleted without them when
  // the test's folder is cleared away.
  fs::permissions(Dir() / "closed", fs::perms::owner_all, fs::perm_options::add);
}

TEST_F(FrameTest, OverwriteDeclinedWritesNothing) {
  StartFrame();
  WriteBytes(Dir() / "PART1.TAP", "old\r\n");
  EditorWindow* doc = Frame().Document(1);
  Type(doc, QStringLiteral("new"));
  // The chosen name has no ending. ".TAP" must be added before the program looks whether the file
  // exists, or the question would not come up for PART1.TAP.
  Prompter().QueueSaveFile(Path("PART1"));
  Prompter().QueueMessage(MessageAnswer::No);
  Frame().RunEditorCommand(EditorCommand::SaveAs, doc);
  ASSERT_EQ(Prompter().CallsOf(Kind::Message).size(), 1u);
  const auto call = Prompter().CallsOf(Kind::Message)[0];
  EXPECT_EQ(call.text, "Overwrite existing file?");
  EXPECT_EQ(call.buttons, MessageButtons::YesNo);
  EXPECT_EQ(call.defaultAnswer, MessageAnswer::No);  // Enter does not overwrite
  EXPECT_EQ(call.caption, "QUILLBEX 2018");
  EXPECT_EQ(ReadBytes(Dir() / "PART1.TAP"), "old\r\n");
  // A save that was declined leaves the window as it was: still untitled, still changed, and not
  // on the recent list.
  EXPECT_EQ(doc->Caption(), "Untitled");
  EXPECT_TRUE(Modified(doc));
  EXPECT_EQ(profile::GetString("Recent Files", "RecentFile1", "none", "QBX2018.INI"), "none");
}

TEST_F(FrameTest, ToolbarSaveAlwaysAsksForAName) {
  StartFrame();
  WriteBytes(Dir() / "a.tap", "A\r\n");
  EditorWindow* doc = Frame().OpenDocumentFile(Path("a.tap"));
  ASSERT_NE(doc, nullptr);
  // The window already has a file, for which the Save command would ask no name. The toolbar
  // button goes through the file dialog all the same.
  Prompter().QueueSaveFile(Path("b.tap"));
  Frame().TopToolbarClick("Save");
  EXPECT_EQ(Prompter().CallsOf(Kind::SaveFile).size(), 1u);
  EXPECT_EQ(ReadBytes(Dir() / "b.tap"), "A\r\n");
  // The window belongs to the new file from here on, as after Save As.
  EXPECT_EQ(doc->FilePath(), Path("b.tap"));
}

// ---------------------------------------------------------------------------
// Opening.

TEST_F(FrameTest, EightBitFileRoundTripsByteForByte) {
  StartFrame();
  // Every byte but CR and LF, a no-break space among them, in lines ended by
  // CR LF, LF and a lone CR.
  std::string body;
  // Starts at 1, since NUL bytes have a test of their own below.
  for (int c = 1; c < 256; ++c) {
    if (c == '\r' || c == '\n') continue;
    body.push_back(static_cast<char>(c));
    // A break follows after each 32nd value. 32, 160 and 224 get CR LF, 64 and 128 get LF, and 96
    // and 192 get a lone CR: 192 divides by 64 too, but 96 is tested first. What follows a lone CR
    // is not an LF, so it stays alone.
    if (c % 32 == 0) body += (c % 96 == 0) ? "\r" : (c % 64 == 0 ? "\n" : "\r\n");
  }
  WriteBytes(Dir() / "mixed.tap", body + "\r\n");
  // The expected file: every line break written as CR LF.
  std::string expected;
  // The expected text is worked out here byte by byte and not with the program's own conversion,
  // so a mistake in that cannot hide itself.
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] == '\r') {
      expected += "\r\n";
      // CR and LF together are one break, so the LF is skipped. Otherwise it would be counted as a
      // second one.
      if (i + 1 < body.size() && body[i + 1] == '\n') ++i;
    } else if (body[i] == '\n') {
      expected += "\r\n";
    } else {
      expected.push_back(body[i]);
    }
  }
  // The body itself ends with byte 255 and no break. The file was written with one CR LF behind
  // it, and saving must not add another.
  expected += "\r\n";

  EditorWindow* doc = Frame().OpenDocumentFile(Path("mixed.tap"));
  ASSERT_NE(doc, nullptr);
  EXPECT_FALSE(Modified(doc));
  // Byte 0xA0 is the no-break space. One of them in the text shows that it did not turn into an
  // ordinary blank on the way in.
  EXPECT_EQ(doc->PlainText().count(QChar(0xA0)), 1);
  Prompter().QueueSaveFile(Path("copy.tap"));
  Frame().RunEditorCommand(EditorCommand::SaveAs, doc);
  EXPECT_EQ(ReadBytes(Dir() / "copy.tap"), expected);

  // A file with CR LF throughout comes back exactly as it was.
  EditorWindow* again = Frame().OpenDocumentFile(Path("copy.tap"));
  ASSERT_NE(again, nullptr);
  Prompter().QueueSaveFile(Path("copy2.tap"));
  Frame().RunEditorCommand(EditorCommand::SaveAs, again);
  EXPECT_EQ(ReadBytes(Dir() / "copy2.tap"), expected);
}

TEST_F(FrameTest, NulBytesAndEveryKindOfLineBreakSurviveOpenAndSave) {
  using namespace std::string_literals;
  StartFrame();
  struct Case {
    const char* what;
    // The bytes written for the window to open, and the bytes Save As must produce from them.
    std::string file, saved;
  };
  // The s suffix keeps the NUL bytes, where a plain literal would end at the first. Two CRs in a
  // row are two breaks with an empty line between them. A missing final break is added, so even an
  // empty file is saved as one CR LF.
  const Case cases[] = {
      {"NUL bytes", "G1\0X1\r\nN2\0\0\r\n"s, "G1\0X1\r\nN2\0\0\r\n"s},
      {"no final line break", "G1 X1\r\nM30", "G1 X1\r\nM30\r\n"},
      {"LF breaks", "A\nB\n", "A\r\nB\r\n"},
      {"lone CR breaks", "A\rB\r\rC", "A\r\nB\r\n\r\nC\r\n"},
      {"Latin-1 bytes", "(\xB0\xFF\xE4\xA0\x80)\r\n", "(\xB0\xFF\xE4\xA0\x80)\r\n"},
      {"empty file", "", "\r\n"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // The number goes up here and is used again for the output name, so the first case reads
    // in1.tap and writes out1.tap. With fresh names no question about overwriting comes up.
    const std::string in = "in" + std::to_string(++n) + ".tap";
    const std::string out = "out" + std::to_string(n) + ".tap";
    WriteBytes(Dir() / in, c.file);
    EditorWindow* doc = Frame().OpenDocumentFile(Path(in.c_str()));
    ASSERT_NE(doc, nullptr) << c.what;
    EXPECT_FALSE(Modified(doc)) << c.what;
    Prompter().QueueSaveFile(Path(out.c_str()));
    Frame().RunEditorCommand(EditorCommand::SaveAs, doc);
    EXPECT_EQ(ReadBytes(Dir() / out), c.saved) << c.what;
  }
}

TEST_F(FrameTest, UnreadableFileSaysSoAndMakesNoWindow) {
  StartFrame();
  Prompter().QueueOpenFile(Path("missing.tap"));
  Frame().RunEditorCommand(EditorCommand::Open, Frame().Document(1));
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("Can't Open File ") + Path("missing.tap")});
  // The failed open must leave no trace: no second window, no slot taken in the table and no entry
  // in the recent list.
  EXPECT_EQ(Frame().OpenDocuments().size(), 1);
  EXPECT_EQ(DocStates().Count(), 1);
  EXPECT_EQ(profile::GetString("Recent Files", "RecentFile1", "none", "QBX2018.INI"), "none");
  // The open dialog offers the tape files first, lower-case names included.
  const auto open = Prompter().CallsOf(Kind::OpenFile);
  // Ends the test here if the dialog was not asked for exactly once, since the next lines use its
  // first call.
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0].filters.value(0), "Tape Files Files (*.TAP *.tap)");
  EXPECT_EQ(open[0].filters.value(1), "Geometry Files (*.QBG *.qbg)");
}

// ---------------------------------------------------------------------------
// Recent files.

TEST_F(FrameTest, RecentFilesPushOnOpenKeepThePlaceOfAListedFile) {
  StartFrame();
  // The files must really exist, because one that cannot be opened is not put on the list.
  for (const char* name : {"a.tap", "b.tap", "c.tap", "d.tap", "e.tap"}) {
    WriteBytes(Dir() / name, "X\r\n");
  }
  const auto open = [&](const char* name) {
    Prompter().QueueOpenFile(Path(name));
    Frame().ShowOpenDialog();
  };
  // Reads the list from the settings file and not from a menu, with "-" for an entry that is not
  // there.
  const auto recentFiles = [] {
    std::vector<std::string> out;
    for (int i = 1; i <= 4; ++i) {
      out.push_back(profile::GetString("Recent Files", "RecentFile" + std::to_string(i), "-",
                                       "QBX2018.INI"));
    }
    return out;
  };
  open("a.tap");
  open("b.tap");
  EXPECT_EQ(recentFiles(), (std::vector<std::string>{Path("b.tap").toStdString(),
                                               Path("a.tap").toStdString(), "-", "-"}));
  // The list is b, a at this point. Opening a again leaves it second and does not bring it to the
  // front.
  open("a.tap");  // listed: keeps its place
  EXPECT_EQ(recentFiles()[0], Path("b.tap").toStdString());
  // The list grows from b, a to c, b, a and then to d, c, b, a. With e in front there is no room
  // for a fifth, so a drops out.
  open("c.tap");
  open("d.tap");
  open("e.tap");  // the fifth drops the fourth
  EXPECT_EQ(recentFiles(), (std::vector<std::string>{
                         Path("e.tap").toStdString(), Path("d.tap").toStdString(),
                         Path("c.tap").toStdString(), Path("b.tap").toStdString()}));

  // Every open window shows the list; a recent entry opens its file without
  // moving it.
  EditorWindow* doc = Frame().Document(1);
  // Window 1 was open before these files were, so its menu must have been brought up to date
  // since. In the list e, d, c, b the third entry is c.
  QAction* third = doc->Menus().Action("mnuRecentFile", 3);
  EXPECT_TRUE(third->isVisible());
  EXPECT_EQ(third->data().toString(), Path("c.tap"));
  const int before = Frame().OpenDocuments().size();
  third->trigger();
  // c.tap is open already, yet the entry opens one more window for it.
  EXPECT_EQ(Frame().OpenDocuments().size(), before + 1);
  EXPECT_EQ(Frame().ActiveDocument()->FilePath(), Path("c.tap"));
  EXPECT_EQ(recentFiles()[2], Path("c.tap").toStdString());
}

TEST_F(FrameTest, NewWindowsShowTheRecentEntriesOnlyAfterTheNextLoad) {
  profile::WriteString("Recent Files", "RecentFile1", "/nc/A.TAP", "QBX2018.INI");
  StartFrame();
  Frame().NewDocument();
  // Start-up has put the list into window 1. A window made later starts with its recent entries
  // hidden, until LoadRecentFiles goes through the open windows again.
  EXPECT_FALSE(Frame().Document(2)->Menus().Action("mnuRecentFile", 1)->isVisible());
  Frame().LoadRecentFiles();
  EXPECT_TRUE(Frame().Document(2)->Menus().Action("mnuRecentFile", 1)->isVisible());
}

// ---------------------------------------------------------------------------
// Closing.

TEST_F(FrameTest, CloseAsksTheExactQuestion) {
  StartFrame();
  EditorWindow* doc = Frame().Document(1);
  Type(doc, QStringLiteral("G0"));
  // The first close is answered with Cancel and must leave the window open, so that the same
  // window can be closed again below with No.
  Prompter().QueueMessage(MessageAnswer::Cancel);
  Frame().RunEditorCommand(EditorCommand::Close, doc);
  QApplication::processEvents();
  ASSERT_EQ(Prompter().CallsOf(Kind::Message).size(), 1u);
  const auto call = Prompter().CallsOf(Kind::Message)[0];
  EXPECT_EQ(call.text,
            "The text in [Untitled] has changed.\r\nDo you want to save the changes?");
  EXPECT_EQ(call.caption, "QUILLBEX 2018");
  EXPECT_EQ(call.buttons, MessageButtons::YesNoCancel);
  EXPECT_EQ(call.icon, MessageIcon::Exclamation);
  EXPECT_EQ(Frame().Document(1), doc);  // Cancel: still open

  Prompter().QueueMessage(MessageAnswer::No);
  Frame().RunEditorCommand(EditorCommand::Close, doc);
  QApplication::processEvents();
  EXPECT_EQ(Frame().Document(1), nullptr);
  // The slot stays in the table and is marked as closed, with -1 for true.
  EXPECT_EQ(DocStates().State(1).Closed, -1);
  // Every close writes the settings file.
  EXPECT_EQ(profile::GetString("DEFAULTS", "FONTNAME", "", "QBX2018.INI"), "SYSTEM");
}

TEST_F(FrameTest, CloseNeverLosesTextWhenTheSaveDoesNotHappen) {
  StartFrame();
  // The name is chosen so that EXISTS, with ".TAP" added, meets a file that is already there.
  WriteBytes(Dir() / "EXISTS.TAP", "old\r\n");
  EditorWindow* doc = Frame().Document(1);
  Type(doc, QStringLiteral("G0"));
  // One way through the questions: the script queues the answers in the order they will be asked
  // for, then the window is closed. The same window serves all four ways, so it must survive the
  // first three.
  const auto closeWith = [&](auto script) {
    script();
    doc->SubWindow()->close();
    QApplication::processEvents();
  };
  // Yes, then the save dialog cancelled.
  closeWith([&] {
    Prompter().QueueMessage(MessageAnswer::Yes);
    // The window is untitled, so Yes leads to the file dialog. No name chosen there means no save,
    // and that must stop the close as well.
    Prompter().QueueSaveFile(std::nullopt);
  });
  EXPECT_EQ(Frame().Document(1), doc);
  // Yes, then "Overwrite existing file?" answered No.
  closeWith([&] {
    // Three answers for three questions: save the changes, under which name, and overwrite the
    // file found there.
    Prompter().QueueMessage(MessageAnswer::Yes);
    Prompter().QueueSaveFile(Path("EXISTS"));
    Prompter().QueueMessage(MessageAnswer::No);
  });
  EXPECT_EQ(Frame().Document(1), doc);
  EXPECT_EQ(ReadBytes(Dir() / "EXISTS.TAP"), "old\r\n");
  // Yes, then a write that fails: the file, the failure and the system's
  // reason, and the window stays.
  Prompter().ClearCalls();
  closeWith([&] {
    Prompter().QueueMessage(MessageAnswer::Yes);
    // The folder does not exist, so the file cannot be made, and the failure comes from the
    // system.
    Prompter().QueueSaveFile(Path("no-such-folder/P"));
  });
  EXPECT_EQ(Frame().Document(1), doc);
  // The question about the changes comes first and the report of the failure second, which is why
  // the text and icon are read at place 1.
  ASSERT_EQ(Prompter().CallsOf(Kind::Message).size(), 2u);
  EXPECT_EQ(Messages().value(1), "The file " + Path("no-such-folder/P.TAP") +
                                     " could not be saved.\r\nNo such file or directory");
  EXPECT_EQ(Prompter().CallsOf(Kind::Message)[1].icon, MessageIcon::Exclamation);
  // Still marked as changed and untitled, so the next close asks again and the text can be saved
  // elsewhere.
  EXPECT_TRUE(Modified(doc));
  EXPECT_EQ(doc->Caption(), "Untitled");
  // Yes and a good save: saved, then closed.
  closeWith([&] {
    Prompter().QueueMessage(MessageAnswer::Yes);
    Prompter().QueueSaveFile(Path("GOOD"));
  });
  EXPECT_EQ(Frame().Document(1), nullptr);
  EXPECT_EQ(ReadBytes(Dir() / "GOOD.TAP"), "G0\r\n");
}

TEST_F(FrameTest, FrameCloseAsksEveryWindowFirstAndCancelStopsIt) {
  StartFrame();
  Frame().NewDocument();
  EditorWindow* one = Frame().Document(1);
  EditorWindow* two = Frame().Document(2);
  Type(one, QStringLiteral("ONE"));
  Type(two, QStringLiteral("TWO"));
  // The answers are used up in the order of the windows: Yes and a file name for window 1, then
  // Cancel for window 2.
  Prompter().QueueMessage(MessageAnswer::Yes);
  Prompter().QueueSaveFile(Path("ONE"));
  Prompter().QueueMessage(MessageAnswer::Cancel);
  EXPECT_FALSE(Frame().close());
  QApplication::processEvents();

  // The first answer kept its effect; the frame and both windows stay.
  EXPECT_TRUE(Frame().isVisible());
  // Window 1 was saved but is still open. No window may be closed before the last one has been
  // asked, or the Cancel would come too late for it.
  EXPECT_EQ(Frame().OpenDocuments(), (QList<EditorWindow*>{one, two}));
  EXPECT_EQ(ReadBytes(Dir() / "ONE.TAP"), "ONE\r\n");
  EXPECT_FALSE(Modified(one));
  EXPECT_EQ(one->Caption(), Path("ONE.TAP").toUpper());
  EXPECT_TRUE(Modified(two));
  // ended_ counts the frame's programEnded signal. A close that was stopped must neither send it
  // nor close the help.
  EXPECT_EQ(ended_, 0);
  EXPECT_EQ(help_.closes, 0);

  // Closing again: window 1 is clean now, window 2 is let go.
  Prompter().ClearCalls();
  Prompter().QueueMessage(MessageAnswer::No);
  EXPECT_TRUE(Frame().close());
  QApplication::processEvents();
  // Window 1 was saved in the first attempt, so the one question is about window 2.
  EXPECT_EQ(Prompter().CallsOf(Kind::Message).size(), 1u);
  EXPECT_EQ(DocStates().HasOpenDocuments(), 0);
  EXPECT_EQ(help_.closes, 1);
  EXPECT_EQ(ended_, 1);
}

TEST_F(FrameTest, GeometryWindowIsAskedFirstOnEveryWayOut) {
  StartFrame();
  int asked = 0;
  bool allow = false;
  // The hook answers whether the program may end. Here it also counts how often it is asked.
  SetGeometryExitHook([&] {
    ++asked;
    return allow;
  });
  // With changed text the editor window would ask about saving, so the empty list of calls below
  // shows that its turn did not come.
  Type(Frame().Document(1), QStringLiteral("X"));

  // Cancel in the geometry window stops the close box and File > Exit alike,
  // before any editor window is asked.
  EXPECT_FALSE(Frame().close());
  Frame().RunEditorCommand(EditorCommand::Exit, Frame().Document(1));
  // Two attempts and two questions, so the close box and File > Exit each ask once.
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(Prompter().Calls().empty());
  EXPECT_EQ(ended_, 0);

  // Allowed: the editor's File > Exit asks the geometry window once, then
  // every editor window.
  allow = true;
  Prompter().QueueMessage(MessageAnswer::No);
  Frame().RunEditorCommand(EditorCommand::Exit, Frame().Document(1));
  QApplication::processEvents();
  // One more than before: the exit goes on to close the frame, but must not ask the geometry
  // window a second time on the way.
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(Prompter().CallsOf(Kind::Message).size(), 1u);
  EXPECT_EQ(ended_, 1);
}

TEST_F(FrameTest, FrameExitEndsAtOnceAfterTheGeometryWindow) {
  StartFrame();
  // The frame's own File menu is the one in use while no editor window is open, so the window is
  // closed first.
  Frame().Document(1)->SubWindow()->close();
  QApplication::processEvents();
  // Closing the window has written the settings file. It is removed here, so that a file found at
  // the end could only come from the exit.
  std::filesystem::remove(Ini());
  int asked = 0;
  SetGeometryExitHook([&] {
    ++asked;
    return true;
  });
  Frame().FrameMenus().Action("mnuFExit")->trigger();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(ended_, 1);
  // The frame goes away without a question to the user, and the end of the program is reported
  // once.
  EXPECT_FALSE(Frame().isVisible());
  EXPECT_FALSE(std::filesystem::exists(Ini()));  // the settings file is not written
}

TEST_F(FrameTest, AnExitStoppedByTheGeometryWindowCanBeCarriedOnLater) {
  StartFrame();
  Frame().Document(1)->SubWindow()->close();
  QApplication::processEvents();
  // Removed for the same reason as in the test before: the closed window wrote it, and this exit
  // must not.
  std::filesystem::remove(Ini());
  bool allow = false;
  std::function<void()> stopped;
  SetGeometryExitHook([&] {
    // StoppedExit gives the way out that is being held up, as a function. It has to be fetched
    // inside the hook, since it is empty once the hooks have answered.
    if (!allow) stopped = StoppedExit();
    return allow;
  });
  Frame().FrameMenus().Action("mnuFExit")->trigger();
  EXPECT_EQ(ended_, 0);
  // Ends the test if no way out was handed over, since calling an empty std::function throws.
  ASSERT_TRUE(stopped);
  EXPECT_FALSE(StoppedExit()) << "known only while the hooks are asked";
  allow = true;
  stopped();  // the same way out again: the frame's exit, settings not written
  EXPECT_EQ(ended_, 1);
  EXPECT_FALSE(std::filesystem::exists(Ini()));
}

}  // namespace
}  // namespace qbx::shell
