// The geometry window as a document window: the close box, the exit hook,
// the toolbar's file keys and the recent entries of the File menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "shell/core/command_registry.h"
#include "shell/core/program_state.h"
#include "geometry/core/document_commands.h"
#include "geometry/core/geometry_file.h"
#include "geometry/core/machine_mode.h"
#include "geometry/core/tables.h"
#include "geometry/ui/geom_window.h"
#include "platform/testing/temp_folder.h"
#include "geometry/ui/tests/window_test_support.h"
#include "shell/ui/printer_service.h"
#include "shell/ui/printing_box.h"
#include "shell/ui/prompter.h"

namespace qbx::geometry {
namespace {

using shell::MessageAnswer;
using PKind = shell::ScriptedPrompter::Kind;

// Runs the geometry window against a scripted prompter: a test queues its answers first, triggers
// a command, then checks the recorded questions, the drawing and the files in a temporary folder.
// Some tests use the fixture's own window_ over drawing_; others open the program's single window
// through ShowInstance, which has its own drawing and must be deleted by the test. Program state,
// choices, recent entries and exit hooks are shared by the whole process, so they are reset or
// cleared around the tests that use them.
class DocumentWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("QBX_PROGRAM_DIR", QBX_TEST_PROGRAM_DIR, 1);
    ::setenv("QBX_WINDOWS_DIR", folder_.c_str(), 1);
    // These three resets touch state that outlives a fixture. Without them a machine mode or a
    // recent file from an earlier test would show up here, and the recent-entries test could not
    // start from a hidden list.
    shell::ResetProgramState();
    TheChoices() = GeometryChoices{};
    GeomRecentMenu() = {};
    // The prompter is replaced before the window exists, so a question asked while the window
    // loads is scripted too.
    override_ = std::make_unique<shell::PrompterOverride>(prompter_);
    drawing_ = std::make_unique<Drawing>();
    window_ = std::make_unique<GeomWindow>(*drawing_);
    ASSERT_TRUE(ShowLoadedWindow(*window_));
  }
  void TearDown() override {
    // The window goes first, while the drawing it refers to and the scripted prompter are both
    // still there.
    window_.reset();
    override_.reset();
    ::unsetenv("QBX_WINDOWS_DIR");
  }
  // Adds the line through AddEntity instead of writing a table slot, so the drawing counts as
  // changed and closing the window asks about it.
  void Edit() {
    Entity e;
    e.Kind = 2;
    e.X2 = 1;
    AddEntity(*drawing_, *window_, e);
  }
  // A drawing of one line saved as name, its settings first set by settings.
  std::string Saved(const std::string& name, const std::function<void(Drawing&)>& settings = {}) {
    // Works on a drawing and a scripted window of its own, so the fixture's window, drawing and
    // recorded questions stay untouched.
    Drawing d;
    ResetForWindowLoad(d);
    shell::ScriptedAnswers answers;
    ScriptedWindow w(answers);
    Entity e;
    e.Kind = 2;
    e.X2 = 2;
    AddEntity(d, w, e);
    // The settings go in last, just before writing, so neither the reset nor the added line can
    // overwrite them.
    if (settings) settings(d);
    std::string path = (folder_ / name).string();
    EXPECT_TRUE(WriteGeometryFile(d, w, path));
    return path;
  }

  // The program's one geometry window, shown through its opener, with a line
  // drawn on it: a changed drawing for the program's exit to ask about.
  static GeomWindow* ShownWindowWithALine() {
    // Hooks left by an earlier test are dropped first, so the exit asks about this window alone.
    // The caller deletes the returned window and clears the hooks again.
    shell::ClearExitHooks();
    RegisterGeometryOpeners();
    GeomWindow* shown = GeomWindow::ShowInstance(Machine::Mill);
    Entity line;
    line.Kind = 2;
    AddEntity(shown->TheDrawing(), *shown, line);
    return shown;
  }

  // Declaration order matters from here on: folder_ is initialised from temp_, and override_
  // refers to prompter_. Members are destroyed in reverse, so window_ goes before drawing_ and the
  // folder goes last.
  qbx::tests::TempFolder temp_{"qbx-geomdoc"};
  std::filesystem::path folder_ = temp_.Path();
  shell::ScriptedPrompter prompter_;
  std::unique_ptr<shell::PrompterOverride> override_;
  std::unique_ptr<Drawing> drawing_;
  std::unique_ptr<GeomWindow> window_;
};

TEST_F(DocumentWindowTest, TheCloseBoxOffersToSaveAndCancelKeepsTheWindow) {
  Edit();
  prompter_.QueueMessage(MessageAnswer::Cancel);
  window_->close();
  QApplication::processEvents();
  EXPECT_TRUE(window_->isVisible());
  ASSERT_EQ(prompter_.CallsOf(PKind::Message).size(), 1u);
  EXPECT_EQ(prompter_.CallsOf(PKind::Message)[0].defaultAnswer, MessageAnswer::No);

  prompter_.QueueMessage(MessageAnswer::No);
  window_->close();
  QApplication::processEvents();
  EXPECT_FALSE(window_->isVisible());
  // The recorded calls add up over both closings, so 2 means the second one asked exactly once
  // more.
  EXPECT_EQ(prompter_.CallsOf(PKind::Message).size(), 2u);
}

// No to the offer of Open, then Esc in the file dialog: the drawing stays,
// and so does the question when the window is closed.
TEST_F(DocumentWindowTest, AnOpenCancelledAfterNoStillAsksAtTheCloseBox) {
  Edit();
  prompter_.QueueMessage(MessageAnswer::No);
  prompter_.QueueOpenFile(std::nullopt);
  window_->Trigger("mnuopen");
  ASSERT_EQ(prompter_.CallsOf(PKind::Message).size(), 1u);
  // No only declines the save; the drawing may be replaced once a file has been chosen, not
  // before.
  EXPECT_TRUE(AnyGeometry(*drawing_));

  prompter_.QueueMessage(MessageAnswer::Cancel);
  window_->close();
  QApplication::processEvents();
  // A second question shows that the No given at Open did not mark the drawing as unchanged.
  EXPECT_EQ(prompter_.CallsOf(PKind::Message).size(), 2u);
  EXPECT_TRUE(window_->isVisible());
}

TEST_F(DocumentWindowTest, TheProgramsExitStopsWhenTheSaveDoesNotHappen) {
  GeomWindow* shown = ShownWindowWithALine();
  prompter_.QueueMessage(MessageAnswer::Yes);
  // The drawing has no file name yet, so Yes leads on to the file dialog, and the empty answer
  // cancels it.
  prompter_.QueueSaveFile(std::nullopt);
  EXPECT_FALSE(shell::ExitHooksAllowExit());
  prompter_.QueueMessage(MessageAnswer::No);
  EXPECT_TRUE(shell::ExitHooksAllowExit());
  // Cleared before the window is deleted, so no hook stays registered for a window that is gone.
  shell::ClearExitHooks();
  delete shown;
}

TEST_F(DocumentWindowTest, ToolbarKeysOpenAndExit) {
  const std::string path = Saved("keys.QBG");
  prompter_.QueueOpenFile(QString::fromStdString(path));
  window_->findChild<QAction*>("tb_fopen")->trigger();
  EXPECT_EQ(window_->windowTitle().toStdString(), "QUILLBEX 2018 - MINI CAM [" + path + "]");
  window_->findChild<QAction*>("tb_fnew")->trigger();
  EXPECT_EQ(window_->windowTitle(), "QUILLBEX 2018 - MINI CAM [UNTITLED.QBG]");
  window_->findChild<QAction*>("tb_bexit")->trigger();
  QApplication::processEvents();
  EXPECT_FALSE(window_->isVisible());
}

TEST_F(DocumentWindowTest, RecentEntriesShowPathsAndOpenThemIntact) {
  EXPECT_FALSE(window_->Action("mnurecentfile0")->isVisible());
  // The ampersand is the point of this folder name: Qt reads a single one in an action's text as a
  // mnemonic mark.
  std::filesystem::create_directories(folder_ / "R&D");
  const std::string path = Saved("R&D/part.QBG");
  prompter_.QueueOpenFile(QString::fromStdString(path));
  window_->Trigger("mnuopen");
  QAction* entry = window_->Action("mnurecentfile1");
  EXPECT_TRUE(window_->Action("mnurecentfile0")->isVisible());
  EXPECT_TRUE(entry->isVisible());
  // The shown text doubles the ampersand, R&D becoming R&&D, while the action's data keeps the
  // plain path, which is the one that can be opened.
  EXPECT_EQ(entry->text().toStdString(), (folder_ / "R&&D/part.QBG").string());
  EXPECT_EQ(entry->data().toString().toStdString(), path);
  EXPECT_FALSE(window_->Action("mnurecentfile2")->isVisible());
  // New drops the current file name, so the name checked below can only come from the recent
  // entry.
  window_->Trigger("Menunew");
  entry->trigger();
  EXPECT_EQ(drawing_->State.CurrentFileName, path);
  EXPECT_TRUE(prompter_.CallsOf(PKind::Message).empty());
}

TEST_F(DocumentWindowTest, PrintingDisablesTheCommandsAndCancelLeavesNoFile) {
  for (int slot = 1; slot <= kTableSlots; ++slot) {
    Entity e;
    e.Kind = 2;
    // X1 cycles from 0 up to at most 3.96 (slot 1 gives 0.04, slot 100 gives 0 again). Slots count
    // from 1 and are written directly, without AddEntity.
    e.X1 = static_cast<float>(slot % 100) / 25;
    e.X2 = e.X1 + 1;
    e.Y2 = 2;
    drawing_->Entities[slot] = e;
  }
  // A copy, not a reference, so it still holds the view from before the print job when the two are
  // compared.
  const VisibleRect screen = window_->View().VisibleWindow;
  const QString pdf = QString::fromStdString((folder_ / "job.pdf").string());
  shell::PdfPrinterService service(pdf);
  shell::PrinterServiceOverride use(service);
  shell::PrintRequest request;
  request.outputFile = pdf;
  prompter_.QueuePrintDialog(request);
  // Both start at the opposite of what is expected, so the test fails if the timer never fires.
  bool openEnabled = true, boxShown = false;
  // Set before the command because Trigger returns only when the job is over; the timer fires from
  // the events handled while printing.
  QTimer::singleShot(0, [&] {
    openEnabled = window_->Action("mnuopen")->isEnabled();
    boxShown = shell::Printing::Instance().isVisible();
    shell::Printing::Instance().CancelPressed();
  });
  window_->Trigger("mnuprintgdp");
  EXPECT_FALSE(openEnabled);
  EXPECT_TRUE(boxShown);
  EXPECT_FALSE(QFile::exists(pdf));
  EXPECT_TRUE(window_->Action("mnuopen")->isEnabled());
  EXPECT_EQ(window_->View().VisibleWindow.Left, screen.Left);
  EXPECT_EQ(window_->View().VisibleWindow.Top, screen.Top);

  // Each print dialog uses up one queued answer. This second job is left to finish, which shows
  // that the earlier cancel does not carry over to it.
  prompter_.QueuePrintDialog(request);
  window_->Trigger("mnuprint");
  EXPECT_TRUE(QFile::exists(pdf));
  EXPECT_FALSE(shell::Printing::Instance().isVisible());
}

TEST_F(DocumentWindowTest, APrinterThatCannotStartSaysSoAndPrintsNothing) {
  // The folder "missing" is never created, so the PDF cannot be opened for writing.
  const QString pdf = QString::fromStdString((folder_ / "missing" / "job.pdf").string());
  shell::PdfPrinterService service(pdf);
  shell::PrinterServiceOverride use(service);
  shell::PrintRequest request;
  request.outputFile = pdf;
  prompter_.QueuePrintDialog(request);
  window_->Trigger("mnuprint");
  const auto messages = prompter_.CallsOf(PKind::Message);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].text.startsWith("Printer Error 482 occurred.")) << messages[0].text.toStdString();
  EXPECT_FALSE(QFile::exists(pdf));
  EXPECT_FALSE(shell::Printing::Instance().isVisible());
  EXPECT_TRUE(window_->Action("mnuprint")->isEnabled());
}

// Ctrl+L and Ctrl+M with a drawing open: the drawing keeps its own tool,
// stock, depth and clearance; its feed, which a lathe reads per revolution
// and a mill per minute, is replaced only when the user agrees, and then the
// drawing is changed. Ctrl+M in mill mode does nothing at all.
TEST_F(DocumentWindowTest, ADrawingKeepsItsSettingsAcrossAModeSwitch) {
  RegisterGeometryOpeners();
  GeomWindow* shown = GeomWindow::ShowInstance(Machine::Mill);
  const std::string path = Saved("bracket.QBG", [](Drawing& d) {
    d.State.ToolDiameter = 0.25f;
    d.State.FeedRate = 10;
    d.State.ZDepth = -0.45f;
    d.State.ZClear = 0.2f;
  });
  // Reads the file into a fresh drawing, so the check covers what was written to disk and not what
  // the window holds in memory.
  const auto saved = [&] {
    Drawing d;
    shell::ScriptedAnswers answers;
    ScriptedWindow w(answers);
    ReadGeometryFile(d, w, path);
    return std::vector<float>{d.State.ToolDiameter, d.State.FeedRate, d.State.ZDepth};
  };
  const auto mode = [](Machine machine) { GeomWindow::ShowInstance(machine); };
  // With No the feed stays 10 in both modes. With Yes it goes from 10 to 0.005 for the lathe and
  // then to 5 for the mill: the 10 from the file does not come back.
  struct Case {
    MessageAnswer answer;
    float latheFeed, millFeed;
  } cases[] = {{MessageAnswer::No, 10, 10}, {MessageAnswer::Yes, 0.005f, 5}};
  // The order of the cases matters: the Yes case saves a feed of 5 over the file, while the
  // question checked below expects 10. Each pass also ends in mill mode, where the next one has to
  // begin.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer == MessageAnswer::Yes ? "replaced" : "kept");
    prompter_.QueueOpenFile(QString::fromStdString(path));
    shown->Trigger("mnuopen");
    Drawing& d = shown->TheDrawing();
    ASSERT_EQ(d.State.CurrentFileName, path);
    // Forgets the calls made by opening the file, so the counts below cover the mode switches
    // alone.
    prompter_.ClearCalls();

    prompter_.QueueMessage(c.answer);
    mode(Machine::Lathe);  // Ctrl+L
    ASSERT_EQ(prompter_.CallsOf(PKind::Message).size(), 1u);
    EXPECT_EQ(prompter_.CallsOf(PKind::Message)[0].text.toStdString(),
              ReplaceFeedQuestion(path, 10, true));
    EXPECT_EQ(prompter_.CallsOf(PKind::Message)[0].buttons, shell::MessageButtons::YesNo);
    EXPECT_FLOAT_EQ(d.State.ToolDiameter, 0.25f);
    // The radius follows the diameter: 0.25 / 2 = 0.125.
    EXPECT_FLOAT_EQ(d.State.ToolRadius, 0.125f);
    EXPECT_FLOAT_EQ(d.State.FeedRate, c.latheFeed);
    EXPECT_FLOAT_EQ(d.State.ZDepth, -0.45f);
    EXPECT_FLOAT_EQ(d.State.ZClear, 0.2f);
    EXPECT_EQ(d.State.Modified, c.answer == MessageAnswer::Yes);

    // Queued only when a question will come. After No nothing is asked here, and an unused answer
    // would be left over for the next case's question.
    if (c.answer == MessageAnswer::Yes) prompter_.QueueMessage(c.answer);
    mode(Machine::Mill);  // Ctrl+M: asks again only about a feed that was replaced for the lathe
    EXPECT_EQ(prompter_.CallsOf(PKind::Message).size(), c.answer == MessageAnswer::Yes ? 2u : 1u);
    mode(Machine::Mill);  // Ctrl+M again: nothing
    EXPECT_EQ(prompter_.CallsOf(PKind::Message).size(), c.answer == MessageAnswer::Yes ? 2u : 1u);
    EXPECT_FLOAT_EQ(d.State.ToolDiameter, 0.25f);
    EXPECT_FLOAT_EQ(d.State.ToolRadius, 0.125f);
    EXPECT_FLOAT_EQ(d.State.FeedRate, c.millFeed);
    EXPECT_FLOAT_EQ(d.State.ZDepth, -0.45f);
    EXPECT_EQ(d.State.Modified, c.answer == MessageAnswer::Yes);

    shown->Trigger("mnusave");
    // Compared exactly, unlike the checks above: the file has to give back the very same floats.
    EXPECT_EQ(saved(), (std::vector<float>{0.25f, c.millFeed, -0.45f}));
    EXPECT_FALSE(d.State.Modified);
  }
  delete shown;
}

// The program's exit offers to save a changed drawing over its window, which
// comes up first when it was minimised, and names the drawing in the
// question's title.
TEST_F(DocumentWindowTest, TheProgramsExitAsksOverTheWindowNamingTheDrawing) {
  GeomWindow* shown = ShownWindowWithALine();
  const std::string path = (folder_ / "bracket.QBG").string();
  // Only the name is set and no such file exists; neither Cancel nor No writes one.
  shown->TheDrawing().State.CurrentFileName = path;
  shown->showMinimized();
  QApplication::processEvents();
  // Without this check, the later one that the window is no longer minimised could pass without
  // the window ever having been minimised.
  ASSERT_TRUE(shown->isMinimized());
  prompter_.QueueMessage(MessageAnswer::Cancel);
  EXPECT_FALSE(shell::ExitHooksAllowExit());
  EXPECT_FALSE(shown->isMinimized());
  EXPECT_TRUE(shown->isVisible());
  ASSERT_EQ(prompter_.CallsOf(PKind::Message).size(), 1u);
  EXPECT_EQ(prompter_.CallsOf(PKind::Message)[0].caption.toStdString(),
            "QUILLBEX 2018 - MINI CAM [" + path + "]");
  prompter_.QueueMessage(MessageAnswer::No);
  EXPECT_TRUE(shell::ExitHooksAllowExit());
  shell::ClearExitHooks();
  delete shown;
}

}  // namespace
}  // namespace qbx::geometry
