// An NC editor window over a recording host instead of the frame: its menus,
// its Window list and its closing reach the frame only through the host.
#include "shell/ui/editor_window_host.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMenu>

#include <string>
#include <vector>

#include "shell/ui/command_menus.h"
#include "shell/ui/editor_window.h"

namespace qbx::shell {
namespace {

// Notes the calls that act on a window and answers the queries from public fields, which a test
// sets beforehand. It does not own the windows it lists.
class RecordingHost : public EditorWindowHost {
 public:
  void RunEditorCommand(EditorCommand command, EditorWindow* window, int index) override {
    runs.push_back({command, window, index});
  }
  void SayNotAvailable(std::string_view caption) override { notAvailable.push_back(std::string(caption)); }
  bool TopToolbarShown() const override { return toolbarShown; }
  QList<EditorWindow*> OpenDocuments() const override { return open; }
  EditorWindow* ActiveDocument() const override { return active; }
  void ActivateDocument(EditorWindow* window) override { activated.push_back(window); }
  QWidget* FrameWindow() override { return nullptr; }
  // The question is noted even when the answer is no, so a test can tell a refused closing from
  // one that never asked.
  bool QueryUnload(EditorWindow* window) override {
    asked.push_back(window);
    return mayClose;
  }
  void DocumentUnloaded(EditorWindow* window) override { unloaded.push_back(window); }

  struct Run {
    EditorCommand command;
    EditorWindow* window;
    int index;
  };
  std::vector<Run> runs;
  std::vector<std::string> notAvailable;
  bool toolbarShown = false;
  QList<EditorWindow*> open;
  EditorWindow* active = nullptr;
  std::vector<EditorWindow*> activated, asked, unloaded;
  // Refuses by default; a test has to allow closing explicitly.
  bool mayClose = false;
};

TEST(EditorWindowHost, MenusRunTheirCommandsInTheHostForTheirWindow) {
  // The host is declared before the windows in these tests, so it is destroyed after them and
  // their pointer to it stays valid throughout.
  RecordingHost host;
  EditorWindow window(&host, 1);
  window.Menus().Action("mnuECopy")->trigger();
  ASSERT_EQ(host.runs.size(), 1u);
  EXPECT_EQ(host.runs[0].command, EditorCommand::Copy);
  EXPECT_EQ(host.runs[0].window, &window);
  EXPECT_EQ(host.runs[0].index, -1);

  // The Toolbar entry's check mark is the host's answer when the menu opens.
  QAction* toolbar = window.Menus().Action("mnuOToolbar");
  // Emitting aboutToShow stands for opening the menu. Going from true to false checks that the
  // mark is cleared as well as set.
  for (bool shown : {true, false}) {
    host.toolbarShown = shown;
    emit window.Menus().Menu("mnuOptions")->aboutToShow();
    EXPECT_EQ(toolbar->isChecked(), shown);
  }
}

TEST(EditorWindowHost, WindowListShowsTheHostsWindowsAndActivatesThroughIt) {
  RecordingHost host;
  EditorWindow loose(&host, 1);  // in no child window
  QMdiArea area;
  auto* framed = new EditorWindow(&host, 2);
  // The area takes the window over, which is why it is made with new and not deleted here, unlike
  // the loose one on the stack.
  area.addSubWindow(framed);
  framed->setWindowTitle(QStringLiteral("R&D.NC"));
  host.open = {&loose, framed};
  host.active = framed;

  QMenu* menu = loose.Menus().Menu("mnuWindow");
  // Counted before the menu opens, because the window entries are added by aboutToShow. With n
  // fixed entries, the separator is at index n and the windows at n + 1 and n + 2.
  const int before = static_cast<int>(menu->actions().size());
  emit menu->aboutToShow();
  const QList<QAction*> actions = menu->actions();
  ASSERT_EQ(actions.size(), before + 3);  // a separator and one entry per window
  QAction* looseEntry = actions[before + 1];
  QAction* framedEntry = actions[before + 2];
  EXPECT_EQ(looseEntry->text(), QStringLiteral("&1 Untitled"));
  // The ampersand of the title is doubled so that the menu shows it as a character; a single one
  // would mark the D as the shortcut letter. The one before the 2 is such a mark.
  EXPECT_EQ(framedEntry->text(), QStringLiteral("&2 R&&D.NC"));
  EXPECT_FALSE(looseEntry->isChecked());
  EXPECT_TRUE(framedEntry->isChecked());

  // The loose window has no child window to bring forward, so its entry does not reach the host;
  // the framed one's does.
  looseEntry->trigger();
  EXPECT_TRUE(host.activated.empty());
  framedEntry->trigger();
  EXPECT_EQ(host.activated, std::vector<EditorWindow*>{framed});
}

TEST(EditorWindowHost, ClosingAsksTheHostAndTellsItAfter) {
  RecordingHost host;
  EditorWindow window(&host, 1);

  // A close event starts out accepted, so finding it not accepted proves that the window turned it
  // down. Sending it directly gives the answer at once and lets the same window be closed three
  // times in this test.
  QCloseEvent refused;
  QCoreApplication::sendEvent(&window, &refused);
  EXPECT_FALSE(refused.isAccepted());
  EXPECT_EQ(host.asked, std::vector<EditorWindow*>{&window});
  EXPECT_TRUE(host.unloaded.empty());

  host.mayClose = true;
  QCloseEvent allowed;
  QCoreApplication::sendEvent(&window, &allowed);
  EXPECT_TRUE(allowed.isAccepted());
  EXPECT_EQ(host.unloaded, std::vector<EditorWindow*>{&window});

  // While the frame unloads it has asked already: no second question.
  host.asked.clear();
  window.SetUnloading(true);
  QCloseEvent unloading;
  QCoreApplication::sendEvent(&window, &unloading);
  EXPECT_TRUE(host.asked.empty());
  // The host is still told of the closing, though not asked: one entry from the allowed closing
  // and one from this.
  EXPECT_EQ(host.unloaded.size(), 2u);
}

}  // namespace
}  // namespace qbx::shell
