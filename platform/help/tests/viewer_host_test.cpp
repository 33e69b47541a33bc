// The viewer behind the help class: one reused window per help file, lookups,
// popups, closing, and the help class driving it end to end.
#include "platform/help/help_browser.h"
#include "platform/help/help_popup.h"
#include "platform/help/help_viewer.h"
#include "platform/help/html_help.h"
#include "platform/help/modal_companion.h"
#include "platform/help/viewer_host.h"
#include "platform/testing/temp_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace qbx::help {
namespace {

namespace fs = std::filesystem;

struct Shown {
  std::string text;
  MessageIcon icon;
  std::string caption;
};

class ViewerHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sample_ = (root_ / "sample.chm").string();
    fs::copy_file(QBX_HELP_SAMPLE_CHM, sample_);
    host_.SetMessageSink([this](const std::string& t, MessageIcon i, const std::string& c) {
      messages_.push_back({t, i, c});
    });
  }
  void TearDown() override {
    host_.CloseAll();
    QApplication::processEvents();
  }
  WindowHandle Context(const std::string& file, std::uint32_t id) {
    HelpRequest r;
    r.file = file;
    r.command = HelpCommand::HelpContext;
    r.contextId = id;
    return host_.HtmlHelp(r);
  }
  static QString Page(HelpViewer* v) { return v->Browser()->toPlainText(); }

  qbx::tests::TempFolder temp_{"qbx-viewerhost"};
  fs::path root_ = temp_.Path();
  std::string sample_;
  ViewerHost host_;
  std::vector<Shown> messages_;
};

TEST_F(ViewerHostTest, OneWindowPerHelpFileReusedAndClosedTogether) {
  const WindowHandle first = Context(sample_ + ">Main", 14);
  ASSERT_EQ(host_.Viewers().size(), 1u);
  HelpViewer* viewer = host_.Viewers()[0];
  EXPECT_EQ(first, ViewerHost::HandleOf(viewer));
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_EQ(viewer->windowTitle(), "Sample Help Viewer");
  EXPECT_TRUE(Page(viewer).contains("Drill a bolt circle"));
  EXPECT_TRUE(host_.IsWindow(first));

  // Another number, another spelling of the path: the same window.
  const WindowHandle second = Context((root_ / "." / "sample.chm").string(), 21);
  EXPECT_EQ(second, first);
  EXPECT_EQ(host_.Viewers().size(), 1u);
  EXPECT_TRUE(Page(viewer).contains("Mill a pocket"));

  // Another help file: a window of its own.
  const std::string other = (root_ / "other.chm").string();
  fs::copy_file(sample_, other);
  const WindowHandle third = Context(other, 3);
  EXPECT_NE(third, first);
  EXPECT_EQ(host_.Viewers().size(), 2u);

  HelpRequest close;
  close.file = std::string();
  close.command = HelpCommand::CloseAll;
  EXPECT_EQ(host_.HtmlHelp(close), 0u);
  QApplication::processEvents();
  EXPECT_TRUE(host_.Viewers().empty());
  EXPECT_FALSE(host_.IsWindow(first));
  EXPECT_FALSE(host_.IsWindow(third));
  EXPECT_TRUE(messages_.empty());

  // A viewer the user closed is made anew by the next request.
  Context(sample_, 14);
  ASSERT_EQ(host_.Viewers().size(), 1u);
  host_.Viewers()[0]->close();
  QApplication::processEvents();
  EXPECT_TRUE(host_.Viewers().empty());
  EXPECT_NE(Context(sample_, 21), 0u);
}

// A viewer that nothing else places opens whole on the screen, shrunk to
// fit a screen smaller than it.
TEST_F(ViewerHostTest, AViewerOpensWholeOnTheScreen) {
  Context(sample_ + ">Main", 14);
  HelpViewer* viewer = host_.Viewers().at(0);
  const QRect area = viewer->screen()->availableGeometry();
  EXPECT_TRUE(area.contains(viewer->frameGeometry()));

  struct Case {
    QSize size;
    QRect available;
    QRect placed;
  } cases[] = {{{400, 300}, {0, 0, 1000, 800}, {300, 250, 400, 300}},
               {{920, 640}, {0, 20, 800, 600}, {0, 20, 800, 600}},
               {{920, 300}, {100, 0, 800, 600}, {100, 150, 800, 300}}};
  for (const Case& c : cases) EXPECT_EQ(PlaceCentred(c.size, c.available), c.placed);
}

TEST_F(ViewerHostTest, PagesOfTheRequest) {
  HelpRequest r;
  r.file = sample_ + ">Main";
  r.command = HelpCommand::DisplayToc;
  ASSERT_NE(host_.HtmlHelp(r), 0u);
  HelpViewer* viewer = host_.ViewerFor(sample_);
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->CurrentTopic(), "/intro.htm");  // the default topic on an empty window
  r.command = HelpCommand::DisplayIndex;
  host_.HtmlHelp(r);
  EXPECT_EQ(viewer->findChild<QTabWidget*>("NavigationTabs")->currentIndex(), HelpViewer::IndexTab);
  r.command = HelpCommand::DisplaySearch;
  r.query.text = "revolution";
  host_.HtmlHelp(r);
  EXPECT_EQ(viewer->findChild<QTabWidget*>("NavigationTabs")->currentIndex(), HelpViewer::SearchTab);
  EXPECT_EQ(viewer->CurrentTopic(), "/topics/lathe.htm");  // the query ran
  r.command = HelpCommand::DisplayTopic;
  r.topic = "topics/mill.htm";
  host_.HtmlHelp(r);
  EXPECT_EQ(viewer->CurrentTopic(), "/topics/mill.htm");
}

TEST_F(ViewerHostTest, BrokenOrMissingFilesShowNothingAndSaySo) {
  const std::string broken = (root_ / "broken.chm").string();
  std::ofstream(broken) << "not a help file";
  EXPECT_EQ(Context(broken, 14), 0u);
  EXPECT_EQ(Context((root_ / "missing.chm").string(), 14), 0u);
  EXPECT_TRUE(host_.Viewers().empty());
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_EQ(messages_[0].text, "The help file " + broken + " cannot be opened: it is not a compiled help file.");
  EXPECT_EQ(messages_[0].caption, "HTML Help");
  // A request without a file does nothing.
  HelpRequest none;
  none.command = HelpCommand::HelpContext;
  EXPECT_EQ(host_.HtmlHelp(none), 0u);
}

TEST_F(ViewerHostTest, KeywordAndLinkLookups) {
  HelpRequest open;
  open.file = sample_;
  open.command = HelpCommand::DisplayTopic;
  host_.HtmlHelp(open);
  HelpViewer* viewer = host_.ViewerFor(sample_);
  ASSERT_NE(viewer, nullptr);

  HelpRequest r;
  r.file = sample_;
  r.command = HelpCommand::KeywordLookup;
  r.link.keywords = "nothing; Spindle Speed";
  EXPECT_NE(host_.HtmlHelp(r), 0u);
  EXPECT_EQ(viewer->CurrentTopic(), "/topics/drill.htm");

  r.command = HelpCommand::ALinkLookup;
  r.link.keywords = "lathe work";
  host_.HtmlHelp(r);
  EXPECT_EQ(viewer->CurrentTopic(), "/topics/lathe.htm");

  // Nothing found: the default topic, else the message.
  r.link.keywords = "unknown";
  r.link.defaultTopic = "topics/mill.htm";
  host_.HtmlHelp(r);
  EXPECT_EQ(viewer->CurrentTopic(), "/topics/mill.htm");
  r.link.defaultTopic.reset();
  r.link.messageText = "Nothing about that.";
  r.link.messageTitle = "Lookup";
  EXPECT_EQ(host_.HtmlHelp(r), 0u);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text, "Nothing about that.");
  EXPECT_EQ(messages_[0].caption, "Lookup");
  r.link.messageText.reset();
  EXPECT_EQ(host_.HtmlHelp(r), 0u);
  EXPECT_EQ(messages_.size(), 1u);
}

TEST_F(ViewerHostTest, PopupsShowTheirTextInTheirStyleUntilAClick) {
  HelpRequest r;
  r.command = HelpCommand::DisplayTextPopup;
  r.popup.text = std::string("Hole count");
  r.popup.position = {40, 50};
  r.popup.font = "DejaVu Sans, 14, ascii, Bold Italic ";
  r.popup.textColor = 0x0000FF;  // red, as 0x00BBGGRR
  r.popup.backColor = 0xFFFF00;  // cyan
  const WindowHandle handle = host_.HtmlHelp(r);
  HelpPopup* popup = host_.Popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(handle, ViewerHost::HandleOf(popup));
  EXPECT_TRUE(popup->isVisible());
  EXPECT_EQ(popup->text(), "Hole count");
  EXPECT_EQ(popup->font().family(), "DejaVu Sans");
  EXPECT_EQ(popup->font().pointSize(), 14);
  EXPECT_TRUE(popup->font().bold());
  EXPECT_TRUE(popup->font().italic());
  EXPECT_FALSE(popup->font().underline());
  EXPECT_EQ(popup->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_EQ(popup->palette().color(QPalette::Window), QColor(0, 255, 255));
  EXPECT_EQ(popup->pos(), QPoint(40, 50));
  EXPECT_TRUE(host_.IsWindow(handle));

  QWidget elsewhere;
  elsewhere.show();
  QTest::mouseClick(&elsewhere, Qt::LeftButton);
  EXPECT_FALSE(popup->isVisible());

  // Equal text and background colours (0 and 0 after a reset) would hide
  // the text: the default colours are used.
  r.popup.textColor = 0;
  r.popup.backColor = 0;
  host_.HtmlHelp(r);
  EXPECT_NE(popup->palette().color(QPalette::WindowText), popup->palette().color(QPalette::Window));
  host_.CloseAll();
  EXPECT_FALSE(popup->isVisible());
}

TEST_F(ViewerHostTest, PopupTextsFromTheTextFileInsideTheHelpFile) {
  HelpRequest r;
  r.command = HelpCommand::DisplayTextPopup;
  r.file = sample_ + "::/CSSAMPLE.txt";
  r.popup.textId = 2;
  ASSERT_NE(host_.HtmlHelp(r), 0u);
  EXPECT_EQ(host_.Popup()->text(), "The diameter of the bolt circle,\nin the program's units.");
  r.popup.textId = 77;
  host_.HtmlHelp(r);
  EXPECT_EQ(host_.Popup()->text(), "No help text is available for this item.");
  r.file = sample_ + "::/NOFILE.txt";
  r.popup.textId = 1;
  host_.HtmlHelp(r);
  EXPECT_EQ(host_.Popup()->text(), "No help text is available for this item.");
  // Neither text nor file: nothing.
  host_.CloseAll();
  HelpRequest empty;
  empty.command = HelpCommand::DisplayTextPopup;
  EXPECT_EQ(host_.HtmlHelp(empty), 0u);
  EXPECT_FALSE(host_.Popup()->isVisible());
}

TEST_F(ViewerHostTest, ShowOnTopMakesTheCallersWindowTheOwner) {
  QWidget caller;
  caller.show();
  HelpRequest r;
  r.file = sample_;
  r.command = HelpCommand::HelpContext;
  r.contextId = 14;
  r.owner = ViewerHost::HandleOf(&caller);
  host_.HtmlHelp(r);
  HelpViewer* viewer = host_.ViewerFor(sample_);
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->parentWidget(), &caller);
  EXPECT_TRUE(viewer->isWindow());
  r.owner = 0;
  host_.HtmlHelp(r);
  EXPECT_EQ(viewer->parentWidget(), nullptr);
  EXPECT_TRUE(viewer->isVisible());
  // A handle that is no window is no owner.
  r.owner = 12345;
  EXPECT_NE(host_.HtmlHelp(r), 0u);
  EXPECT_EQ(viewer->parentWidget(), nullptr);
}

// The help class with the real viewer, as the programs use it.
TEST_F(ViewerHostTest, HelpClassEndToEnd) {
  const fs::path program = root_ / "program";
  fs::create_directories(program);
  fs::copy_file(sample_, program / "sample.chm");
  ::setenv("QBX_PROGRAM_DIR", program.c_str(), 1);
  ::setenv("QBX_WINDOWS_DIR", (root_ / "windows").c_str(), 1);

  HTMLHelp help(&host_, [this](const std::string& t, MessageIcon i, const std::string& c) {
    messages_.push_back({t, i, c});
  });
  help.SetCHMFile("sample.chm");
  help.SetHHWindow("Main");
  help.SetHHTopicID(10100);
  help.HHDisplayTopicID(0);
  HelpViewer* viewer = host_.ViewerFor((program / "sample.chm").string());
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->Browser()->toPlainText().contains("Turn a diameter"));
  EXPECT_EQ(viewer->windowTitle(), "Sample Help Viewer");
  EXPECT_EQ(help.HHWndHandle(), ViewerHost::HandleOf(viewer));

  help.SetHHPopupType(1);
  help.SetHHPopupFile("CSSAMPLE.txt");
  help.SetHHPopupID(3);
  help.HHDisplayPopup(0);
  ASSERT_NE(host_.Popup(), nullptr);
  EXPECT_EQ(host_.Popup()->text(), "The angle of the first hole.");

  help.HHClose();
  QApplication::processEvents();
  EXPECT_TRUE(host_.Viewers().empty());
  EXPECT_EQ(help.HHWndHandle(), 0u);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text, "The last HTML Help window opened has been closed.");
  EXPECT_EQ(help.HHVersion(), "4.74.8702.00");
  EXPECT_TRUE(help.HHVerifyMinConfig(26, 273));

  ::unsetenv("QBX_PROGRAM_DIR");
  ::unsetenv("QBX_WINDOWS_DIR");
}

// Help asked for from a modal dialog: the viewer takes input while the dialog's
// exec() runs, opens beside the dialog, and closing it leaves the dialog open.
TEST_F(ViewerHostTest, ViewerBesideAModalDialogTakesInput) {
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("Modal"));
  dialog.setGeometry(40, 40, 300, 200);
  bool dialogOpenAfterClose = false;
  int tabAfterClick = -1;
  QString typed;
  bool overlaps = true;
  QTimer::singleShot(0, &dialog, [&] {
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    Context(sample_ + ">Main", 14);
    HelpViewer* viewer = host_.ViewerFor(sample_);
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
    overlaps = viewer->frameGeometry().intersects(dialog.frameGeometry());
    // A click on the Index tab, through the window system as a user's.
    auto* tabs = viewer->findChild<QTabWidget*>("NavigationTabs");
    QTabBar* bar = tabs->tabBar();
    const QPoint at = bar->mapTo(viewer, bar->tabRect(HelpViewer::IndexTab).center());
    QTest::mouseClick(viewer->windowHandle(), Qt::LeftButton, {}, at);
    tabAfterClick = tabs->currentIndex();
    auto* indexText = viewer->findChild<QLineEdit*>("IndexText");
    indexText->setFocus();
    QTest::keyClick(viewer->windowHandle(), Qt::Key_D);
    typed = indexText->text();
    viewer->close();
    QApplication::processEvents();
    dialogOpenAfterClose = dialog.isVisible();
    dialog.accept();
  });
  dialog.exec();
  EXPECT_EQ(tabAfterClick, HelpViewer::IndexTab);
  EXPECT_EQ(typed, "d");
  EXPECT_FALSE(overlaps);
  EXPECT_TRUE(dialogOpenAfterClose);
}

// Mended: help asked for from a dialog standing low at the screen's right
// edge (the results window moved aside) opened with its frame's foot below
// the screen, the page cut there: the frame was not counted before the first
// showing. The whole window stands within the screen. (Run under a window
// manager by help_window_manager_check; offscreen windows have no frame.)
TEST_F(ViewerHostTest, HelpBesideADialogAtTheScreensEdgeIsWholeOnTheScreen) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("Results"));
  dialog.resize(area.width() * 2 / 5, area.height() / 3);
  dialog.move(area.right() + 1 - dialog.width() - 8, area.bottom() - dialog.height() - 60);
  QRect placed;
  QTimer::singleShot(0, &dialog, [&] {
    Context(sample_ + ">Main", 14);
    HelpViewer* viewer = host_.ViewerFor(sample_);
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
    QTest::qWait(200);  // the window manager's frame
    placed = viewer->frameGeometry();
    dialog.accept();
  });
  dialog.exec();
  EXPECT_TRUE(area.contains(placed)) << "frame at " << placed.x() << "," << placed.y() << " " << placed.width()
                                     << "x" << placed.height() << " on " << area.width() << "x" << area.height();
}

// The viewer outlives the dialog it was opened beside, and a later modal
// dialog blocks it no more than the first.
TEST_F(ViewerHostTest, ViewerOutlivesTheModalDialog) {
  {
    QDialog dialog;
    QTimer::singleShot(0, &dialog, [&] {
      Context(sample_ + ">Main", 14);
      dialog.accept();
    });
    dialog.exec();
  }
  QApplication::processEvents();
  HelpViewer* viewer = host_.ViewerFor(sample_);
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_EQ(viewer->parentWidget(), nullptr);

  QDialog second;
  int tabAfterClick = -1;
  QTimer::singleShot(0, &second, [&] {
    Context(sample_ + ">Main", 15);
    auto* tabs = viewer->findChild<QTabWidget*>("NavigationTabs");
    QTabBar* bar = tabs->tabBar();
    const QPoint at = bar->mapTo(viewer, bar->tabRect(HelpViewer::SearchTab).center());
    QTest::mouseClick(viewer->windowHandle(), Qt::LeftButton, {}, at);
    tabAfterClick = tabs->currentIndex();
    second.accept();
  });
  second.exec();
  EXPECT_EQ(tabAfterClick, HelpViewer::SearchTab);
  EXPECT_TRUE(viewer->isVisible());
}

// Help opened first, a modal dialog after it: the help stays usable.
TEST_F(ViewerHostTest, ViewerOpenBeforeAModalDialogStaysUsable) {
  Context(sample_ + ">Main", 14);
  HelpViewer* viewer = host_.ViewerFor(sample_);
  ASSERT_NE(viewer, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
  const QRect before = viewer->geometry();
  QDialog dialog;
  int tabAfterClick = -1;
  QTimer::singleShot(0, &dialog, [&] {
    auto* tabs = viewer->findChild<QTabWidget*>("NavigationTabs");
    QTabBar* bar = tabs->tabBar();
    const QPoint at = bar->mapTo(viewer, bar->tabRect(HelpViewer::IndexTab).center());
    QTest::mouseClick(viewer->windowHandle(), Qt::LeftButton, {}, at);
    tabAfterClick = tabs->currentIndex();
    dialog.accept();
  });
  dialog.exec();
  EXPECT_EQ(tabAfterClick, HelpViewer::IndexTab);
  EXPECT_EQ(viewer->geometry(), before);  // where it was: not moved for the dialog
}

}  // namespace
}  // namespace qbx::help
