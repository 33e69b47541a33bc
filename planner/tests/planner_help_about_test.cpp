// The planner's help commands over its compiled help file, and its about box.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <cstdlib>

#include "platform/help/help_viewer.h"
#include "platform/help/viewer_host.h"
#include "planner/tests/store_test_support.h"
#include "shell/ui/about_box.h"
#include "planner/ui/planner_about_box.h"
#include "planner/ui/planner_commands.h"
#include "planner/ui/planner_help.h"
#include "planner/ui/planner_window.h"
#include "shell/ui/prompter.h"
#include "shell/ui/tests/window_test_support.h"

namespace qbx::planner {
namespace {

using shell::ScriptedPrompter;
using shell::testing::Child;
using shell::testing::WhenModal;

// Fixture that runs the planner window on a temporary folder, with scripted message answers in
// place of real boxes. Members are declared in dependency order: programDir_ is built from
// folder_, and override_ takes prompter_, so each must follow the member it uses.
class PlannerHelpAboutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The program folder holds the planner's help file, and the program runs
    // from another folder.
    std::filesystem::create_directories(programDir_);
    std::filesystem::copy_file(std::filesystem::path(QBX_BIN_DIR) / "qbxpim.chm",
                               programDir_ / "qbxpim.chm");
    ::setenv("QBX_PROGRAM_DIR", programDir_.c_str(), 1);
    previousDir_ = QDir::currentPath();
    // The working folder is the parent of programDir_, so a help path resolved against the current
    // folder would miss qbxpim.chm and the first test would fail.
    QDir::setCurrent(QString::fromStdString(folder_.Path().string()));
    form_ = std::make_unique<PlannerWindow>(folder_.Path() / "Data" / "qbdata.sqlite3");
    commands_ = InstallPlannerCommands(*form_);
  }
  // ViewerHost is one instance shared by the whole process, so its viewers are closed here or they
  // would leak into the next test. The window goes and the old working folder returns before
  // folder_ is destroyed with the members.
  void TearDown() override {
    help::ViewerHost::Instance().CloseAll();
    form_.reset();
    QDir::setCurrent(previousDir_);
    ::unsetenv("QBX_PROGRAM_DIR");
  }
  // The name must match an existing action's object name; findChild gives null otherwise and the
  // call would go through it.
  void Trigger(const char* action) {
    form_->findChild<QAction*>(QString::fromLatin1(action))->trigger();
  }
  // Collects every message since the fixture was built, in order; nothing resets the list, so
  // counts in a test are cumulative.
  QStringList Messages() const {
    QStringList texts;
    for (const auto& call : prompter_.CallsOf(ScriptedPrompter::Kind::Message)) texts << call.text;
    return texts;
  }

  testing::TempFolder folder_;
  std::filesystem::path programDir_ = folder_.Path() / "program";
  QString previousDir_;
  ScriptedPrompter prompter_;
  shell::PrompterOverride override_{prompter_};
  std::unique_ptr<PlannerWindow> form_;
  PlannerCommands commands_;
};

TEST_F(PlannerHelpAboutTest, HelpMenuOpensTheFileBesideTheProgramOnContentsAndIndex) {
  const std::string file = (programDir_ / "qbxpim.chm").string();
  EXPECT_EQ(commands_.help->FilePath(), file);
  Trigger("Contents1");
  help::HelpViewer* viewer = help::ViewerHost::Instance().ViewerFor(file);
  ASSERT_NE(viewer, nullptr);
  auto* tabs = viewer->findChild<QTabWidget*>();
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->currentIndex(), help::HelpViewer::ContentsTab);
  EXPECT_NE(viewer->CurrentTopic().find("main_window.htm"), std::string::npos);
  // The viewer opened by the first command is reused: the same tabs pointer now shows the index
  // page.
  Trigger("SearchForHelpOn1");
  EXPECT_EQ(tabs->currentIndex(), help::HelpViewer::IndexTab);
  EXPECT_TRUE(Messages().isEmpty());

  // Without the file the help reports it itself and shows nothing.
  help::ViewerHost::Instance().CloseAll();
  // The open viewer had to be closed first, or ViewerFor could still find it and the null check
  // below would prove nothing.
  std::filesystem::remove(file);
  Trigger("Contents1");
  EXPECT_EQ(help::ViewerHost::Instance().ViewerFor(file), nullptr);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(Messages()[0].contains("qbxpim.chm"));
}

TEST_F(PlannerHelpAboutTest, AboutBoxShowsNameRightsAndAWorkingLink) {
  PlannerAboutBox& about = *commands_.about;
  std::vector<QUrl> opened;
  // Captured by reference, so changing it between clicks changes what the opener reports.
  bool browserWorks = false;
  about.SetBrowserOpener([&](const QUrl& url) {
    opened.push_back(url);
    return browserWorks;
  });
  // Queued before the trigger because the modal box holds up Trigger until it closes; these checks
  // run in the meantime.
  WhenModal([&](QWidget* dialog) {
    EXPECT_EQ(dialog, &about);
    EXPECT_EQ(dialog->windowTitle(), "About QUILLBEX");
    EXPECT_EQ(dialog->size(), QSize(385, 174));
    EXPECT_TRUE(about.ProgramName()->text().startsWith("QUILLBEX 2009 P.I.M."));
    EXPECT_TRUE(about.Rights()->text().contains(QString::number(QDate::currentDate().year())));
    EXPECT_TRUE(Child<QLabel>(dialog, "VisitUsLabel")->text() == "Visit us on the World Wide Web:");
    QLabel* link = about.WebLink();
    EXPECT_EQ(link->text(), QString::fromLatin1(shell::AboutBox::kHomePage));
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(link->font().underline());
    QMouseEvent overLink(QEvent::MouseMove, link->rect().center(), link->mapToGlobal(link->rect().center()), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(link, &overLink);
    EXPECT_TRUE(link->font().underline());
    // The point (370, 160) lies in the bottom right corner of the 385 by 174 box, off the link,
    // and the event goes to the dialog itself.
    QMouseEvent overBackground(QEvent::MouseMove, QPointF(370, 160), dialog->mapToGlobal(QPointF(370, 160)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(dialog, &overBackground);
    EXPECT_FALSE(link->font().underline());
    // A failing browser is told and the box stays; a working one says nothing.
    QTest::mouseClick(link, Qt::LeftButton);
    browserWorks = true;
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  Trigger("mnuHelpAbout");
  EXPECT_FALSE(about.isVisible());
  // Both clicks reach the opener, but only the first, answered false, adds a message: two
  // addresses, one text.
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], QUrl(QString::fromLatin1(shell::AboutBox::kHomePage)));
  EXPECT_EQ(Messages(), QStringList({PlannerAboutBox::kBrowserFailure}));

  // Enter closes it too.
  WhenModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Return); });
  Trigger("mnuHelpAbout");
  EXPECT_FALSE(about.isVisible());
}

}  // namespace
}  // namespace qbx::planner
