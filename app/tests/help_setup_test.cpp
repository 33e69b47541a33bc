// The main program's help set-up: the help seam reaches the real help.
#include "app/help_setup.h"

#include "shell/core/help_service.h"
#include "platform/help/help_browser.h"
#include "platform/help/help_viewer.h"
#include "platform/help/html_help.h"
#include "platform/help/viewer_host.h"
#include "platform/testing/temp_folder.h"
#include "shell/ui/dialog_base.h"
#include "shell/ui/prompter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QTabWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace qbx::app {

using namespace shell;  // the help service seam, the prompter and the library binding
namespace {

namespace fs = std::filesystem;

// Gives each test its own temporary folder as the program folder. The variables are set before a
// test calls SetUpHelp, which builds the help file's path from the program folder at that moment.
class HelpSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("QBX_PROGRAM_DIR", root_.c_str(), 1);
    ::setenv("QBX_WINDOWS_DIR", (root_ / "windows").c_str(), 1);
  }
  void TearDown() override {
    // Also runs after a test that has already closed help: CloseHelp skips a null help object, and
    // releasing twice changes nothing.
    CloseHelp();
    QApplication::processEvents();
    ::unsetenv("QBX_PROGRAM_DIR");
    ::unsetenv("QBX_WINDOWS_DIR");
  }
  qbx::tests::TempFolder temp_{"qbx-helpsetup"};
  // Initialised from temp_, so it must stay declared after it.
  fs::path root_ = temp_.Path();
  ScriptedPrompter prompter_;
};

TEST_F(HelpSetupTest, StartUpSettings) {
  SetUpHelp();
  help::HTMLHelp* h = HelpObject();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->CHMFile(), (root_ / "QBX2018.chm").string());
  EXPECT_EQ(h->HHWindow(), "Main");
  EXPECT_EQ(h->HHPopupCustomColors(), -1);
  EXPECT_EQ(h->HHShowOnTop(), 0);
  CloseHelp();
  EXPECT_EQ(HelpObject(), nullptr);
  // The recording stand-in answers again.
  EXPECT_NE(dynamic_cast<RecordingHelpService*>(&Help()), nullptr);
}

TEST_F(HelpSetupTest, MissingHelpFileIsReportedThroughThePrompter) {
  SetUpHelp();
  // Installed after SetUpHelp and still in time: ShowHelpMessage asks Prompt() anew for each
  // message, so the scripted prompter receives it.
  PrompterOverride scope(prompter_);
  Help().DisplayTopic(24);
  Help().DisplayContents();
  const auto calls = prompter_.CallsOf(ScriptedPrompter::Kind::Message);
  // Each of the two requests reports the missing file; the first report does not silence the
  // second.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].text.toStdString(), "The file " + (root_ / "QBX2018.chm").string() +
                                             " does not exist.\nPlease make sure the correct path and file name "
                                             "have been specified.");
  EXPECT_EQ(calls[0].caption, "HTML Help Class");
  // PrompterIcon has turned the help library's Exclamation into the prompter's own enum value.
  EXPECT_EQ(calls[0].icon, MessageIcon::Exclamation);
  EXPECT_EQ(calls[0].buttons, MessageButtons::Ok);
  EXPECT_TRUE(help::ViewerHost::Instance().Viewers().empty());
}

TEST_F(HelpSetupTest, BrokenHelpFileDoesNoHarm) {
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // help opens it.
  std::ofstream(root_ / "QBX2018.chm") << "garbage";
  SetUpHelp();
  PrompterOverride scope(prompter_);
  Help().DisplayTopic(24);
  Help().DisplaySearch();
  Help().CloseAll();
  const auto calls = prompter_.CallsOf(ScriptedPrompter::Kind::Message);
  // The topic and search requests report one message each; CloseAll, with no viewer open, adds
  // none.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].text.toStdString(),
            "The help file " + (root_ / "QBX2018.chm").string() + " cannot be opened: it is not a compiled help file.");
  EXPECT_TRUE(help::ViewerHost::Instance().Viewers().empty());
}

TEST_F(HelpSetupTest, HelpButtonsAndTheHelpMenuOpenTheProgramsHelpFile) {
  fs::copy_file(QBX_HELP_SAMPLE_CHM, root_ / "QBX2018.chm");
  SetUpHelp();
  PrompterOverride scope(prompter_);

  DialogBase dialog;
  dialog.SetHelpContext(14);
  // Follows the path of a Help button: the dialog's context number goes through the help seam to
  // HtmlHelpService, which sets it as the topic id and then displays that topic.
  dialog.HelpRequested();
  help::HelpViewer* viewer = help::ViewerHost::Instance().ViewerFor((root_ / "QBX2018.chm").string());
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_EQ(viewer->windowTitle(), "Sample Help Viewer");  // window type "Main"
  EXPECT_EQ(viewer->CurrentTopic(), "/topics/drill.htm");
  EXPECT_EQ(HelpObject()->HHTopicID(), 14);

  auto* tabs = viewer->findChild<QTabWidget*>("NavigationTabs");
  Help().DisplayIndex();
  EXPECT_EQ(tabs->currentIndex(), help::HelpViewer::IndexTab);
  Help().DisplaySearch();
  EXPECT_EQ(tabs->currentIndex(), help::HelpViewer::SearchTab);
  Help().DisplayContents();
  EXPECT_EQ(tabs->currentIndex(), help::HelpViewer::ContentsTab);
  // All four requests so far were served by the same viewer window.
  EXPECT_EQ(help::ViewerHost::Instance().Viewers().size(), 1u);
  EXPECT_TRUE(prompter_.Calls().empty());

  Help().CloseAll();
  // The closing is checked only after pending events have run; viewer and tabs must not be used
  // from here on.
  QApplication::processEvents();
  EXPECT_TRUE(help::ViewerHost::Instance().Viewers().empty());
}

}  // namespace
}  // namespace qbx::app
