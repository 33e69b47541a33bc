// The about box as Help > About shows it and as the start-up splash.
#include "shell/ui/about_box.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>

#include "shell/ui/prompter.h"
#include "shell/ui/tests/window_test_support.h"

namespace qbx::shell {
namespace {

using testing::WhenModal;

// Stands in for the web browser: records the addresses asked for.
class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> urls;

 public slots:
  // Must stay a slot with this name: QDesktopServices looks the handler up by the string "Open"
  // through the meta-object.
  void Open(const QUrl& url) { urls << url; }
};

// The box is shared by the whole process, so the fixture clears it away around each test;
// otherwise one test's splash would be found by the next.
class AboutBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { Flush(); }
  // A test may have unloaded the box already, hence the null check. Flush then carries out any
  // deletion still queued, before the next test looks for a box.
  void TearDown() override {
    if (AboutBox* box = AboutBox::Existing()) box->Unload();
    Flush();
  }

  // Deferred deletions normally wait for an event loop, and none runs between the steps of a test.
  // The null receiver covers the queued deletions of all objects in this thread.
  static void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  // Finds a child by object name. A missing one is reported by name and null comes back, as ASSERT
  // cannot be used in a function that returns a value.
  template <typename T>
  static T* Child(QWidget* w, const char* name) {
    T* child = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
};

TEST_F(AboutBoxTest, HelpAboutShowsTheBoxModallyAndOkUnloadsIt) {
  ScriptedPrompter prompter;
  PrompterOverride use(prompter);
  UrlRecorder browser;
  // The handler points at a local object, so it has to be unset before the test returns. It takes
  // over https addresses only.
  QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "Open");

  // Proves after the call that the callback ran; without it, a box that never appeared would skip
  // all the checks inside unnoticed.
  bool seen = false;
  // Set up before ShowAboutModal, because that call does not return until the box has been closed,
  // which the last click in here does.
  WhenModal([&](QWidget* w) {
    seen = true;
    auto* box = qobject_cast<AboutBox*>(w);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box, AboutBox::Existing());
    EXPECT_EQ(box->windowTitle(), QStringLiteral("About ... QUILLBEX"));
    EXPECT_EQ(Child<QLabel>(box, "Lbl_Version")->text(), QStringLiteral("Version 7.0"));
    EXPECT_TRUE(Child<QLabel>(box, "Lbl_Version")->font().bold());
    auto* ok = Child<QPushButton>(box, "Cmd_OK");
    EXPECT_TRUE(ok->isVisible());
    EXPECT_EQ(ok->text(), QStringLiteral("&Ok"));
    auto* timer = Child<QTimer>(box, "Timer1");
    EXPECT_EQ(timer->interval(), 5000);
    EXPECT_TRUE(timer->isActive()) << "the timer runs while the box is loaded";
    EXPECT_FALSE(Child<QLabel>(box, "Pic_ApplicationIcon")->pixmap().isNull());

    auto* web = Child<QLabel>(box, "Label3");
    EXPECT_TRUE(web->font().underline());
    EXPECT_EQ(web->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    // The two clicks have separate effects, checked once the box is gone: the label yields the
    // single recorded address, the icon the single prompter message.
    QTest::mouseClick(web, Qt::LeftButton);
    QTest::mouseClick(Child<QLabel>(box, "Pic_ApplicationIcon"), Qt::LeftButton);
    EXPECT_TRUE(box->isVisible()) << "neither click closes the box";
    QTest::mouseClick(ok, Qt::LeftButton);
  });
  ShowAboutModal();
  QDesktopServices::unsetUrlHandler(QStringLiteral("https"));

  EXPECT_TRUE(seen);
  EXPECT_EQ(AboutBox::Existing(), nullptr) << "Ok unloads the box";
  // ASSERT rather than EXPECT, since the next line indexes the list.
  ASSERT_EQ(browser.urls.size(), 1);
  EXPECT_EQ(browser.urls[0], QUrl(QString::fromLatin1(AboutBox::kHomePage)));
  // The picture's credit: one line, with an OK button.
  ASSERT_EQ(prompter.Calls().size(), 1u);
  EXPECT_EQ(prompter.Calls()[0].buttons, MessageButtons::Ok);
  EXPECT_FALSE(prompter.Calls()[0].text.isEmpty());
  EXPECT_FALSE(prompter.Calls()[0].text.contains(QLatin1Char('\n')));
}

TEST_F(AboutBoxTest, CloseBoxAndEscOfTheModalBoxUnloadItToo) {
  const std::pair<const char*, std::function<void(QWidget*)>> ways[] = {
      {"close box", [](QWidget* w) { w->close(); }},
      {"esc", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }},
  };
  for (const auto& [name, leave] : ways) {
    WhenModal(leave);
    ShowAboutModal();
    EXPECT_EQ(AboutBox::Existing(), nullptr) << name;
    // Completes the deletion of this round's box, so that the next way of leaving starts with a
    // fresh one.
    Flush();
  }
}

// The splash hides at the first tick and stays loaded; the first Help > About
// afterwards shows that same box, with its Ok button.
TEST_F(AboutBoxTest, SplashEndsAtTheFirstTickAndLeavesTheBoxForAbout) {
  bool upDuringSplash = false;
  bool okHiddenDuringSplash = false;
  // Fires 20 ms into a splash of 150 ms, while ShowSplash is still running its event loop. If no
  // box exists by then, both flags stay false and the checks below fail without a null access.
  QTimer::singleShot(20, [&] {
    AboutBox* box = AboutBox::Existing();
    if (box == nullptr) return;
    upDuringSplash = box->isVisible() && !box->isModal();
    okHiddenDuringSplash = Child<QPushButton>(box, "Cmd_OK")->isHidden();
  });
  QElapsedTimer clock;
  clock.start();
  ShowSplash(150);
  const qint64 elapsed = clock.elapsed();

  // The lower bound leaves 10 ms for coarse timers. The upper one lies below the 5000 ms interval
  // that Timer1 has in the about box, so a splash that ignored its argument of 150 would fail.
  EXPECT_GE(elapsed, 140);
  EXPECT_LT(elapsed, 4000);
  EXPECT_TRUE(upDuringSplash);
  EXPECT_TRUE(okHiddenDuringSplash);
  AboutBox* box = AboutBox::Existing();
  ASSERT_NE(box, nullptr) << "the box stays loaded";
  EXPECT_FALSE(box->isVisible());
  EXPECT_TRUE(box->TimerFired());
  // isHidden tells the button's own state. isVisible would be false here in any case, because the
  // box around it is hidden.
  EXPECT_FALSE(Child<QPushButton>(box, "Cmd_OK")->isHidden());

  bool sameBox = false;
  bool okVisible = false;
  WhenModal([&](QWidget* w) {
    // Compares addresses with the box left by the splash: an equal copy would not do.
    sameBox = w == box;
    auto* ok = Child<QPushButton>(w, "Cmd_OK");
    okVisible = ok->isVisible();
    QTest::mouseClick(ok, Qt::LeftButton);
  });
  ShowAboutModal();
  EXPECT_TRUE(sameBox) << "About shows the loaded box, without loading it again";
  EXPECT_TRUE(okVisible);
  EXPECT_EQ(AboutBox::Existing(), nullptr);
}

TEST_F(AboutBoxTest, ClosingTheSplashEndsItWithoutWaitingForTheTimer) {
  const std::pair<const char*, std::function<void(AboutBox*)>> ways[] = {
      {"close box", [](AboutBox* b) { b->close(); }},
      {"esc", [](AboutBox* b) { QTest::keyClick(b, Qt::Key_Escape); }},
  };
  // The rounds share one box: the first leaves it hidden but loaded, and the second splash runs
  // with it. TearDown unloads it at the end.
  for (const auto& [name, leave] : ways) {
    // The init-capture copies the function, so the timer's callback does not depend on the loop's
    // structured binding.
    QTimer::singleShot(30, [leave = leave] {
      if (AboutBox* box = AboutBox::Existing()) leave(box);
    });
    QElapsedTimer clock;
    clock.start();
    // A minute is far beyond the 5 seconds allowed below, so only the closing can have ended the
    // splash in time.
    ShowSplash(60000);
    EXPECT_LT(clock.elapsed(), 5000) << name;
    AboutBox* box = AboutBox::Existing();
    ASSERT_NE(box, nullptr) << name << ": hidden and still loaded, as after the timer";
    EXPECT_FALSE(box->isVisible()) << name;
    EXPECT_FALSE(Child<QPushButton>(box, "Cmd_OK")->isHidden()) << name;
  }
}

}  // namespace
}  // namespace qbx::shell

#include "about_box_test.moc"
