// Every dialog and tool window that the command table opens belongs to the
// main frame: the frame is its parent (so it stays in front of it), its title
// bar has no minimise or maximise button, and it first shows centred on the
// frame.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/command_openers.h"
#include "shell/core/command_registry.h"
#include "shell/ui/tests/frame_test_support.h"
#include "ncpost/ui/machine_picker.h"

namespace qbx::app {
namespace {

// Commands this walk does not check, each with why.
const std::map<std::string, const char*> kNotWalked = {
    {"mnuSFind_Click", "Find stands where its form gives explicit coordinates"},
    {"mnuSFindNext_Click", "shows the Find dialog, which keeps its explicit coordinates"},
};

// Owned elsewhere: the organizer's windows and the geometry window with its
// dialogs place themselves and have tests of their own.
bool OwnedElsewhere(const std::string& handler, const QWidget* window) {
  (void)handler;
  const QString cls = QString::fromLatin1(window->metaObject()->className());
  return cls.startsWith(QLatin1String("qbx::organizer::")) ||
         cls.startsWith(QLatin1String("qbx::geometry::"));
}

// Windows whose title bar keeps its minimise and maximise buttons: main
// windows of their own, not dialogs.
const std::map<QString, const char*> kOwnTitleBar = {
    {QStringLiteral("qbx::calculators::FractalWindow"), "the fractal picture is a window, not a dialog"},
    {QStringLiteral("qbx::calculators::ReferenceInfoDialog"), "a resizable reader with a size grip"},
};

struct Seen {
  std::string handler;
  QString cls;
  QString title;
  bool ownedByFrame = false;
  Qt::WindowFlags flags;
  QRect frame;
};

std::set<QWidget*> VisibleWindows() {
  std::set<QWidget*> out;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) out.insert(w);
  return out;
}

class DialogWalkTest : public shell::testing::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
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

  // Notes every new visible window and closes it.
  void Collect(const std::string& handler, const std::set<QWidget*>& before) {
    for (QWidget* w : VisibleWindows()) {
      if (before.count(w) != 0 || w == &Frame()) continue;
      if (closed_.count(w) != 0) continue;
      closed_.insert(w);
      Seen s;
      s.handler = handler;
      s.cls = QString::fromLatin1(w->metaObject()->className());
      s.title = w->windowTitle();
      s.ownedByFrame = w->parentWidget() == &Frame();
      s.flags = w->windowFlags();
      s.frame = w->frameGeometry();
      if (!OwnedElsewhere(handler, w)) seen_.push_back(s);
      QPointer<QWidget> window(w);
      QTimer::singleShot(0, [window] {
        if (window.isNull()) return;
        if (auto* dialog = qobject_cast<QDialog*>(window.data()); dialog && dialog->isModal()) {
          dialog->reject();
        } else {
          window->close();
        }
      });
    }
  }

  void Walk(const std::string& handler, const std::function<void()>& open) {
    closed_.clear();  // a deleted window's address may come back
    const std::set<QWidget*> before = VisibleWindows();
    QTimer poll;
    poll.setInterval(10);
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
      Collect(handler, before);
      // A modal window this walk cannot see as new would hold it for ever.
      if (clock.elapsed() > 3000) {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
          ADD_FAILURE() << handler << ": modal " << modal->metaObject()->className()
                        << " not seen as a new window (visible " << modal->isVisible() << ")";
          modal->reject();
        }
      }
    });
    poll.start();
    open();
    for (int i = 0; i < 5; ++i) {
      QApplication::processEvents();
      Collect(handler, before);
    }
    poll.stop();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }

  std::vector<Seen> seen_;
  std::set<QWidget*> closed_;
};

TEST_F(DialogWalkTest, EveryCommandDialogBelongsToTheFrameAndOpensCentredOnIt) {
  std::set<std::string> walked;
  for (const std::string& handler : shell::RegisteredHandlers()) {
    if (kNotWalked.count(handler) != 0) continue;
    const shell::Opener* opener = shell::FindOpener(handler);
    ASSERT_NE(opener, nullptr);
    Walk(handler, *opener);
    walked.insert(handler);
  }
  // Drilling Parameters: asked for by the hole patterns before they write.
  Walk("ShowDrillingDialog", [] { shell::ShowDrillingDialog(); });
  // Select Machine: asked for by the NC macros while no machine is current.
  Walk("PickMname", [] { ncpost::MachinePicker::Choose(); });

  // The screen, give or take the few pixels of a window frame.
  const QRect area = QApplication::primaryScreen()->availableGeometry().adjusted(-4, -4, 4, 4);
  const QPoint frameCentre = Frame().frameGeometry().center();
  std::set<std::string> withWindow;
  for (const Seen& s : seen_) {
    withWindow.insert(s.handler);
    const std::string what = s.handler + " opened " + s.cls.toStdString() + " \"" +
                             s.title.toStdString() + "\"";
    EXPECT_TRUE(s.ownedByFrame) << what;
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
  for (const char* handler : {"mnuprefs_Click", "mnuabout_Click", "mnuresq_Click",
                              "mnuNCcodeSetup_Click", "nccodemacros_Click", "mnutaper_Click",
                              "mnugridholes_Click", "mnucalc_Click", "mnusfdb_Click",
                              "mnurefinfo_Click", "mfac_Click", "ShowDrillingDialog",
                              "PickMname", "mnurandomholes_Click", "ShowPostWindow"}) {
    EXPECT_EQ(withWindow.count(handler), 1u) << handler << " showed no window";
  }
}

}  // namespace
}  // namespace qbx::app
