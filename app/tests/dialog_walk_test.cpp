// Every dialog and tool window that the command table opens belongs to the
// main frame: the frame is its parent (so it stays in front of it), its title
// bar has no minimise or maximise button, it first shows centred on the
// frame, and its title bar shows its caption whole and as it stands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>

#include <map>
#include <set>
#include <string>

#include "app/command_openers.h"
#include "shell/core/command_registry.h"
#include "shell/ui/program_name.h"
#include "shell/ui/tests/frame_test_support.h"
#include "shell/ui/tests/window_walk.h"
#include "ncpost/ui/machine_picker.h"

namespace qbx::app {
namespace {

// Owned elsewhere: the organizer's windows and the geometry window with its
// dialogs place themselves and have tests of their own.
bool OwnedElsewhere(const shell::testing::OpenedWindow& window) {
  const QString& cls = window.cls;
  return cls.startsWith(QLatin1String("qbx::organizer::")) ||
         cls.startsWith(QLatin1String("qbx::geometry::"));
}

// Windows whose title bar keeps its minimise and maximise buttons: main
// windows of their own, not dialogs.
const std::map<QString, const char*> kOwnTitleBar = {
    {QStringLiteral("qbx::calculators::FractalWindow"), "the fractal picture is a window, not a dialog"},
    {QStringLiteral("qbx::calculators::ReferenceInfoDialog"), "a resizable reader with a size grip"},
};

class DialogWalkTest : public shell::testing::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // Named as the program names itself at start.
    shell::NameProgram(QStringLiteral("QUILLBEX 2018"));
    StartFrame();
    RegisterAllOpeners();
    QScreen* screen = QApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // A frame off the screen's centre, so that centring on the screen and
    // centring on the frame differ.
    const QRect area = screen->availableGeometry();
    Frame().showNormal();
    Frame().setGeometry(area.x() + 40, area.y() + 30, area.width() * 3 / 4, area.height() * 3 / 4);
    QApplication::processEvents();
  }

  shell::testing::WindowWalk walk_;
};

TEST_F(DialogWalkTest, EveryCommandDialogBelongsToTheFrameAndOpensCentredOnIt) {
  std::set<std::string> walked;
  for (const shell::EditorCommand command : shell::RegisteredCommands()) {
    const shell::Opener* opener = shell::FindOpener(command);
    ASSERT_NE(opener, nullptr);
    const std::string name(shell::ControlName(command));
    walk_.Walk(name, *opener);
    walked.insert(name);
  }
  // Resequence Block Numbers, which the frame runs on its active editor
  // window. (Find and Find Next are not walked: the Find dialog stands where
  // its form gives explicit coordinates.)
  walk_.Walk("mnuresq", [this] {
    Frame().RunEditorCommand(shell::EditorCommand::ResequenceBlockNumbers, nullptr);
  });
  // The post-processor window: shown by the generators after they write.
  walk_.Walk("ShowPostWindow", [] { shell::ShowPostWindow(); });
  // Drilling Parameters: asked for by the hole patterns before they write.
  walk_.Walk("ShowDrillingDialog", [] { shell::ShowDrillingDialog(); });
  // Select Machine: asked for by the NC macros while no machine is current.
  walk_.Walk("PickMname", [] { ncpost::MachinePicker::Choose(); });

  // The screen, give or take the few pixels of a window frame.
  const QRect area = QApplication::primaryScreen()->availableGeometry().adjusted(-4, -4, 4, 4);
  const QPoint frameCentre = Frame().frameGeometry().center();
  std::set<std::string> withWindow;
  for (const shell::testing::OpenedWindow& s : walk_.Seen()) {
    withWindow.insert(s.opener);
    shell::testing::ExpectWholeCaptionAsItStands(s);
    if (OwnedElsewhere(s)) continue;
    const std::string what = s.What();
    EXPECT_EQ(s.parent, &Frame()) << what;
    if (kOwnTitleBar.count(s.cls) == 0) {
      EXPECT_FALSE(s.flags & Qt::WindowMinimizeButtonHint) << what;
      EXPECT_FALSE(s.flags & Qt::WindowMaximizeButtonHint) << what;
    }
    // Centred on the frame, unless that would put it partly off the screen.
    QRect centred = s.frame;
    centred.moveCenter(frameCentre);
    if (area.contains(centred)) {
      EXPECT_LE((s.frame.center() - frameCentre).manhattanLength(), 4)
          << what << " at " << s.frame.x() << "," << s.frame.y() << " " << s.frame.width() << "x"
          << s.frame.height() << "; frame centre " << frameCentre.x() << "," << frameCentre.y();
    } else if (s.frame.width() <= area.width() && s.frame.height() <= area.height()) {
      EXPECT_TRUE(area.contains(s.frame)) << what << " off the screen";
    } else {
      EXPECT_TRUE(area.contains(s.frame.topLeft())) << what << " title bar off the screen at " << s.frame.x() << "," << s.frame.y() << " " << s.frame.width() << "x" << s.frame.height();
    }
  }
  // The walk saw the dialogs it is about.
  for (const char* handler : {"mnuprefs", "mnuabout", "mnuresq", "mnuNCcodeSetup", "nccodemacros",
                              "mnutaper", "mnugridholes", "mnucalc", "mnusfdb", "mnurefinfo",
                              "mfac", "ShowDrillingDialog", "PickMname", "mnurandomholes",
                              "ShowPostWindow"}) {
    EXPECT_EQ(withWindow.count(handler), 1u) << handler << " showed no window";
  }
}

}  // namespace
}  // namespace qbx::app
