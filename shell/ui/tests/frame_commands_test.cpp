// The editor's commands run through the frame: editing, clipboard, Time/Date,
// Undo/Redo, printing, Help, the Window menu, the Geometry menu, the command
// registry and the companion programs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "shell/core/program_state.h"
#include "shell/ui/tests/frame_test_support.h"
#include "shell/ui/editor_font_hook.h"
#include "shell/ui/find_dialog.h"
#include "shell/ui/printer_service.h"
#include "shell/ui/program_font.h"
#include "shell/ui/tests/window_test_support.h"

namespace qbx::shell {
namespace {

using testing::FrameTest;
using Kind = ScriptedPrompter::Kind;

// Window 1 holding text, the caret at position caret.
EditorWindow* WithText(MainFrame& frame, const QString& text, int caret) {
  // Window 1 must be open, as it is after StartFrame. Positions start at 0 and count a line break
  // as one character: in "G0\nX1", 2 stands before the break and 5 at the end of the text.
  EditorWindow* doc = frame.Document(1);
  doc->SetPlainText(text);
  // The caret is placed after the text is set, since its position refers to the new text.
  doc->Editor().GoTo(caret);
  return doc;
}

// The character at end is not part of the selection, and equal positions select nothing.
void Select(EditorWindow* doc, int start, int end) { doc->Editor().Select(start, end); }

TEST_F(FrameTest, DeleteTakesTheLineBreakAsOneAndNothingAtTheEnd) {
  StartFrame();
  EditorWindow* doc = WithText(Frame(), QStringLiteral("G0\nX1"), 2);
  // At position 2 the first Delete takes the break and joins the lines to "G0X1". The caret stays
  // at 2, so the second takes the X and leaves "G01".
  Frame().RunEditorCommand(EditorCommand::Delete, doc);
  EXPECT_EQ(doc->PlainText(), "G0X1");
  Frame().RunEditorCommand(EditorCommand::Delete, doc);
  EXPECT_EQ(doc->PlainText(), "G01");

  doc = WithText(Frame(), QStringLiteral("G0\nX1"), 5);
  Frame().RunEditorCommand(EditorCommand::Delete, doc);
  EXPECT_EQ(doc->PlainText(), "G0\nX1");

  // Positions 1 to 4 cover "0\nX", the break included, so just the first G and the last 1 remain.
  Select(doc, 1, 4);
  Frame().RunEditorCommand(EditorCommand::Delete, doc);
  EXPECT_EQ(doc->PlainText(), "G1");
}

TEST_F(FrameTest, ClipboardCommandsActOnTheActiveWindow) {
  StartFrame();
  QClipboard* clipboard = QGuiApplication::clipboard();
  EditorWindow* doc = WithText(Frame(), QStringLiteral("G0 X1\nG1 Y2"), 0);
  // Positions 3 to 8 take "X1", the break and "G1", so the selection runs across two lines.
  Select(doc, 3, 8);
  Frame().TopToolbarClick("Copy");
  EXPECT_EQ(clipboard->text(), "X1\nG1");
  EXPECT_EQ(doc->PlainText(), "G0 X1\nG1 Y2");

  // Copy has left the selection standing, so Cut takes the same five characters. The blanks on
  // both sides of them stay, which gives two in a row.
  Frame().TopToolbarClick("Cut");
  EXPECT_EQ(doc->PlainText(), "G0  Y2");
  EXPECT_EQ(clipboard->text(), "X1\nG1");

  // Pasting replaces the selection; CR LF from elsewhere becomes one break.
  clipboard->setText(QStringLiteral("A\r\nB"));
  // Positions 0 to 2 hold "G0", which the pasted lines replace. The two blanks behind it stay.
  Select(doc, 0, 2);
  Frame().TopToolbarClick("Paste");
  EXPECT_EQ(doc->PlainText(), "A\nB  Y2");

  // Nothing on the clipboard: Paste changes nothing. Copy of nothing leaves
  // an empty text.
  clipboard->clear();
  // One character is selected, so a Paste that removed the selection before finding nothing to
  // insert would show in the text.
  Select(doc, 0, 1);
  Frame().RunEditorCommand(EditorCommand::Paste, doc);
  EXPECT_EQ(doc->PlainText(), "A\nB  Y2");
  Select(doc, 1, 1);
  // Old text is put there first, so that a Copy that empties the clipboard can be told from one
  // that does nothing.
  clipboard->setText(QStringLiteral("old"));
  Frame().RunEditorCommand(EditorCommand::Copy, doc);
  EXPECT_EQ(clipboard->text(), "");
}

TEST_F(FrameTest, SelectAllAndTimeDateReplaceTheSelection) {
  StartFrame();
  EditorWindow* doc = WithText(Frame(), QStringLiteral("(DATE)\nG0"), 0);
  Frame().RunEditorCommand(EditorCommand::SelectAll, doc);
  EXPECT_EQ(doc->SelectedText(), "(DATE)\nG0");

  // Positions 1 to 5 are the word DATE without its parentheses, so these must still enclose the
  // stamp.
  Select(doc, 1, 5);
  Frame().RunEditorCommand(EditorCommand::TimeDate, doc);
  // The time of the run is not known beforehand, so the form alone is checked: one or two digits
  // for the first two numbers and the hour, two for minutes and seconds, then AM or PM.
  static const QRegularExpression form(
      QStringLiteral(R"(^\((\d{1,2}/\d{1,2}/\d{4} \d{1,2}:\d\d:\d\d [AP]M)\)\nG0$)"));
  EXPECT_TRUE(form.match(doc->PlainText()).hasMatch()) << doc->PlainText().toStdString();
}

TEST_F(FrameTest, UndoRedoTakesTheUndoBackWhenRunAgain) {
  StartFrame();
  EditorWindow* doc = Frame().Document(1);
  doc->Text1()->setFocus();
  // The letters go in as key presses, as a user's would, so that they can be undone. One undo
  // takes back both.
  QTest::keyClicks(doc->Text1(), QStringLiteral("G0"));
  ASSERT_EQ(doc->PlainText(), "G0");
  Frame().RunEditorCommand(EditorCommand::UndoRedo, doc);
  EXPECT_EQ(doc->PlainText(), "");
  Frame().RunEditorCommand(EditorCommand::UndoRedo, doc);
  EXPECT_EQ(doc->PlainText(), "G0");

  // Alt+Backspace runs the same entry from the text box.
  Frame().activateWindow();
  // Qt hands a shortcut key to the menus of the active window, so the frame is made active before
  // the key is sent.
  QApplication::setActiveWindow(&Frame());
  doc->Text1()->setFocus();
  QTest::keyClick(doc->Text1(), Qt::Key_Backspace, Qt::AltModifier);
  EXPECT_EQ(doc->PlainText(), "");
  QTest::keyClick(doc->Text1(), Qt::Key_Backspace, Qt::AltModifier);
  EXPECT_EQ(doc->PlainText(), "G0");

  // The text box's own keys undo and redo too.
  QTest::keyClick(doc->Text1(), Qt::Key_Z, Qt::ControlModifier);
  // Unlike the menu entry, which goes back and forth on one key, the text box undoes with Ctrl+Z
  // and redoes with Ctrl+Y.
  EXPECT_EQ(doc->PlainText(), "");
  QTest::keyClick(doc->Text1(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(doc->PlainText(), "G0");
}

TEST_F(FrameTest, ShortcutKeysReachTheirEntriesFromTheTextBox) {
  StartFrame();
  // A second editor window brings a second set of menus with the same shortcuts. Qt runs neither
  // of two active entries that share a key, so the keys work here only if one set answers.
  Frame().NewDocument();
  EditorWindow* doc = Frame().Document(2);
  QApplication::setActiveWindow(&Frame());
  doc->Text1()->setFocus();
  // SetUp has cleared the openers, so both geometry keys end in a message box. Its text tells
  // which entry was reached, and one message per key shows that it ran once.
  QTest::keyClick(doc->Text1(), Qt::Key_L, Qt::ControlModifier);
  QTest::keyClick(doc->Text1(), Qt::Key_M, Qt::ControlModifier);
  // F3 with nothing to find yet: Find Next shows the Find dialog.
  QTest::keyClick(doc->Text1(), Qt::Key_F3);
  FindDialog* find = FindDialog::Existing();
  EXPECT_NE(find, nullptr);
  // The check above does not end the test when it fails, hence the test for null. The dialog is
  // closed so that it does not stay open while F1 is tried.
  if (find != nullptr) find->close();
  QTest::keyClick(doc->Text1(), Qt::Key_F1);
  EXPECT_EQ(Messages(), (QStringList{"Lathe Geometry is not available yet",
                                     "Mill Geometry is not available yet"}));
  EXPECT_EQ(help_.contents, 1);
  EXPECT_EQ(doc->PlainText(), "");  // none of the keys reached the text
}

TEST_F(FrameTest, RightClickOpensTheWindowsEditMenu) {
  StartFrame();
  EditorWindow* doc = Frame().Document(1);
  // The mouse's context menu event, as the text box gets it (not the text
  // component's own menu).
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5),
                          doc->Text1()->viewport()->mapToGlobal(QPoint(5, 5)));
  // The event goes to the viewport, the part of a scrolling widget that gets the mouse. The menu
  // is already visible when sendEvent returns, so opening it must not wait for the user's choice.
  QApplication::sendEvent(doc->Text1()->viewport(), &click);
  EXPECT_TRUE(doc->EditMenu()->isVisible());
  // Hidden again, or the next check would pass on the menu left open by the event.
  doc->EditMenu()->hide();
  emit doc->Text1()->customContextMenuRequested(QPoint(5, 5));
  EXPECT_TRUE(doc->EditMenu()->isVisible());
  doc->EditMenu()->hide();
}

// Dialogs that must keep out of the way of the caret or a match ask the
// editor where it stands on the screen.
TEST_F(FrameTest, TheEditorTellsWhereAPositionStandsOnTheScreen) {
  StartFrame();
  EditorWindow* doc = Frame().Document(1);
  // Screen positions mean something once the frame is really on the screen, so the test waits for
  // that.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
  // 300 lines are more than the view can show, which leaves the last of them out of sight while
  // the caret is at the top.
  doc->SetPlainText(QStringLiteral("G1 X10\n").repeated(300));
  EditorText& editor = doc->Editor();
  const QWidget* view = doc->Text1()->viewport();
  // The visible text area in screen coordinates, the same ones CaretRect and PositionRect answer
  // in.
  const QRect box(view->mapToGlobal(QPoint(0, 0)), view->size());

  editor.GoTo(0);
  const QRect first = editor.CaretRect();
  ASSERT_FALSE(first.isEmpty());
  EXPECT_TRUE(box.contains(first));
  const QRect second = editor.PositionRect(editor.LineStart(1) + 3);
  // QRect counts its bottom row as inside: a line from 20 with a height of 15 has its bottom at
  // 34, and the next line begins at 35.
  EXPECT_EQ(second.top(), first.bottom() + 1) << "one line lower";
  EXPECT_GT(second.left(), first.left()) << "three characters on";

  // Lines count from 0, so 299 is the last one with text. At 7 characters a line, its break
  // included, it starts at position 2093.
  const std::int64_t last = editor.LineStart(299);
  EXPECT_TRUE(editor.PositionRect(last).isEmpty()) << "scrolled out of sight";
  // Moving the caret scrolls its line into view, so the place that had an empty rectangle now has
  // one inside the box.
  editor.GoTo(last);
  EXPECT_TRUE(box.contains(editor.CaretRect()));
}

TEST_F(FrameTest, PreferencesFontReachesEveryOpenWindowWithoutMarkingIt) {
  StartFrame();
  Frame().NewDocument();
  QFont font = ProgramFont("SYSTEM", 10);
  // Half a point shows that the size reaches the editors unrounded.
  font.setPointSizeF(10.5);
  ApplyFontToOpenEditors(font);
  for (EditorWindow* doc : Frame().OpenDocuments()) {
    EXPECT_EQ(doc->Text1()->font().pointSizeF(), 10.5);
    // A new font changes how the text looks and not the text, so closing the window must not ask
    // about saving.
    EXPECT_FALSE(Modified(doc));
  }
}

// ---------------------------------------------------------------------------
// Printing.

TEST_F(FrameTest, PrintsTheSelectionOnlyAndEachCopyOnItsOwnPage) {
  StartFrame();
  const QString pdf = Path("print.pdf");
  PdfPrinterService service(pdf);
  PrinterServiceOverride printers(service);
  EditorWindow* doc = WithText(Frame(), QStringLiteral("FIRSTLINE\nSECONDLINE"), 0);

  // FIRSTLINE and its break take positions 0 to 9, so 10 to 20 is exactly SECONDLINE.
  Select(doc, 10, 20);
  PrintRequest three;
  three.copies = 3;
  three.selectionOnly = true;
  // The answer is queued before the command runs, because the scripted prompter hands it over as
  // soon as the dialog is asked for.
  Prompter().QueuePrintDialog(three);
  Frame().TopToolbarClick("Print");
  // With a selection the dialog offers its selection choice, taken.
  ASSERT_EQ(Prompter().CallsOf(Kind::PrintDialog).size(), 1u);
  EXPECT_TRUE(Prompter().CallsOf(Kind::PrintDialog).back().selectionAvailable);
  // The selection is a single short line and fills one page at most, so three pages are the three
  // copies.
  EXPECT_EQ(testing::PdfPages(pdf), 3);
  const QString text = testing::PdfText(pdf);
  EXPECT_EQ(text.count(QStringLiteral("SECONDLINE")), 3);
  EXPECT_FALSE(text.contains(QStringLiteral("FIRSTLINE")));

  // The user may switch the dialog to the whole text.
  PrintRequest all;
  // SECONDLINE is still selected, but a request left at its defaults prints the whole text. The
  // choice in the dialog counts, not the selection.
  Prompter().QueuePrintDialog(all);
  Frame().RunEditorCommand(EditorCommand::Print, doc);
  EXPECT_TRUE(testing::PdfText(pdf).contains(QStringLiteral("FIRSTLINE")));

  // With just a caret and no selection, the whole text is what there is to print, and the dialog
  // no longer offers the selection choice.
  Select(doc, 0, 0);
  PrintRequest none;
  none.copies = 0;  // counts as one
  Prompter().QueuePrintDialog(none);
  Frame().RunEditorCommand(EditorCommand::Print, doc);
  // The job writes the PDF anew: it had three pages after the first one and has a single page now.
  EXPECT_EQ(testing::PdfPages(pdf), 1);
  EXPECT_TRUE(testing::PdfText(pdf).contains(QStringLiteral("FIRSTLINE")));

  // Cancel in the printer dialog prints nothing and says nothing.
  Prompter().QueuePrintDialog(std::nullopt);
  Frame().RunEditorCommand(EditorCommand::Print, doc);
  // The three jobs are those printed above, and the cancelled request adds none.
  EXPECT_EQ(service.Jobs(), 3);
  EXPECT_FALSE(Prompter().CallsOf(Kind::PrintDialog).back().selectionAvailable);
  EXPECT_TRUE(Prompter().CallsOf(Kind::Message).empty());
}

// ---------------------------------------------------------------------------
// Help, Window, Geometry.

TEST_F(FrameTest, HelpMenuCallsContentsIndexAndSearch) {
  StartFrame();
  EditorWindow* doc = Frame().Document(1);
  // The second argument is the index within a group of entries that share a name: 1 for Contents,
  // 2 for Index and 3 for Search.
  doc->Menus().Action("mnuhelpindex", 1)->trigger();
  doc->Menus().Action("mnuhelpindex", 2)->trigger();
  doc->Menus().Action("mnuhelpindex", 3)->trigger();
  // Search runs twice so that its count differs from the others and a mix-up of the entries would
  // show.
  doc->Menus().Action("mnuhelpindex", 3)->trigger();
  EXPECT_EQ(help_.contents, 1);
  EXPECT_EQ(help_.index, 1);
  EXPECT_EQ(help_.search, 2);
}

TEST_F(FrameTest, WindowMenuTilesAndListsTheOpenWindows) {
  StartFrame();
  Frame().NewDocument();
  EditorWindow* one = Frame().Document(1);
  EditorWindow* two = Frame().Document(2);

  // The command is run from window 2, yet window 1 gets the left place, and below the upper one.
  Frame().RunEditorCommand(EditorCommand::TileVertical, two);
  EXPECT_EQ(one->SubWindow()->geometry().top(), two->SubWindow()->geometry().top());
  EXPECT_LT(one->SubWindow()->geometry().right(), two->SubWindow()->geometry().left());

  Frame().RunEditorCommand(EditorCommand::TileHorizontal, two);
  EXPECT_EQ(one->SubWindow()->geometry().left(), two->SubWindow()->geometry().left());
  EXPECT_LT(one->SubWindow()->geometry().bottom(), two->SubWindow()->geometry().top());
  EXPECT_EQ(one->SubWindow()->width(), Frame().MdiArea()->viewport()->width());

  QMenu* window = two->Menus().Menu("mnuWindow");
  // The list of windows is filled in when the menu is about to show. The menu is not opened here,
  // so the signal is sent by hand.
  emit window->aboutToShow();
  QStringList entries;
  for (QAction* a : window->actions()) {
    if (!a->isSeparator()) entries << a->text();
  }
  EXPECT_EQ(entries, (QStringList{"&Cascade", "&Tile Horizontal", "Tile &Vertical",
                                  "&Arrange Icons", "&1 Untitled", "&2 Untitled:2"}));
  // The four fixed entries have places 0 to 3 and the separator place 4, so place 5 is the first
  // window.
  window->actions().at(5)->trigger();  // "&1 Untitled"
  EXPECT_EQ(Frame().ActiveDocument(), one);
  emit window->aboutToShow();  // the list is made afresh
  // Four entries, a separator and two windows make 7. Windows added to the old list instead of
  // replacing it would make more.
  EXPECT_EQ(window->actions().size(), 7);
}

// A minimised window keeps a strip of its own at the bottom: tiling never
// covers it, and it stays on top of the others.
TEST_F(FrameTest, TilingLeavesMinimisedWindowsAStripAtTheBottom) {
  StartFrame();
  Frame().NewDocument();
  Frame().NewDocument();
  EditorWindow* one = Frame().Document(1);
  EditorWindow* two = Frame().Document(2);
  EditorWindow* icon = Frame().Document(3);
  icon->SubWindow()->showMinimized();
  const int height = Frame().MdiArea()->viewport()->height();
  for (EditorCommand command :
       {EditorCommand::TileHorizontal, EditorCommand::TileVertical, EditorCommand::ArrangeIcons}) {
    SCOPED_TRACE(command);
    Frame().RunEditorCommand(command, two);
    // Read again in each round, since the commands may move the minimised window too.
    const QRect iconPlace = icon->SubWindow()->geometry();
    // QRect's bottom is the last row inside it: in an area 400 high, a window that touches the
    // lower edge has its bottom at 399.
    EXPECT_EQ(iconPlace.bottom(), height - 1);
    for (EditorWindow* doc : {one, two}) {
      EXPECT_FALSE(doc->SubWindow()->geometry().intersects(iconPlace));
      EXPECT_FALSE(doc->SubWindow()->isMinimized());
    }
    // Qt gives the stacking order from the bottom up, so the last window in the list lies on top.
    const QList<QMdiSubWindow*> stack = Frame().MdiArea()->subWindowList(QMdiArea::StackingOrder);
    EXPECT_EQ(stack.last(), icon->SubWindow());
  }
}

// The machine travels with the command: each geometry entry runs the opener
// registered for its own id, from the menu and from the toolbar alike.
TEST_F(FrameTest, EachGeometryEntryOpensThroughItsOwnOpener) {
  StartFrame();
  EditorWindow* doc = Frame().Document(1);
  doc->Menus().Action("mnulathegeometry")->trigger();
  EXPECT_EQ(Messages(), QStringList{"Lathe Geometry is not available yet"});

  std::vector<EditorCommand> opened;
  for (const EditorCommand command : {EditorCommand::MillGeometry, EditorCommand::LatheGeometry}) {
    // The id is copied into the opener, because the loop variable is gone by the time it runs.
    RegisterOpener(command, [&opened, command] { opened.push_back(command); });
  }
  Frame().TopToolbarClick("Mill");
  Frame().TopToolbarClick("Lathe");
  doc->Menus().Action("mnumillgeometry")->trigger();
  EXPECT_EQ(opened, (std::vector<EditorCommand>{EditorCommand::MillGeometry,
                                                EditorCommand::LatheGeometry,
                                                EditorCommand::MillGeometry}));
  // The one message dates from before the openers were registered, so the three later calls showed
  // none.
  EXPECT_EQ(Prompter().CallsOf(Kind::Message).size(), 1u);
}

// ---------------------------------------------------------------------------
// The registry and the companion programs.

TEST_F(FrameTest, EntriesWithoutAnOpenerSayTheyAreNotAvailableYet) {
  StartFrame();
  EditorWindow* doc = Frame().Document(1);
  const EditorCommand handlers[] = {EditorCommand::AngleConversions,
                                    EditorCommand::SpeedFeedCalculator,
                                    EditorCommand::NcCodeSetup,
                                    EditorCommand::TruePosition,
                                    EditorCommand::XyPolar,
                                    EditorCommand::AddressBook};
  // SetUp leaves the registry empty, so these commands all end in a message box with their own
  // name in it.
  for (EditorCommand h : handlers) Frame().RunEditorCommand(h, doc);
  EXPECT_EQ(Messages(), (QStringList{"Angle Conversions is not available yet",
                                     "Speed & Feed Calculator is not available yet",
                                     "NC-Code Setup is not available yet",
                                     "True Position Calculator is not available yet",
                                     "XY / Polar Calculations is not available yet",
                                     "Address Book is not available yet"}));
  const auto call = Prompter().CallsOf(Kind::Message).front();
  EXPECT_EQ(call.buttons, MessageButtons::Ok);
  EXPECT_EQ(call.caption, "QUILLBEX 2018");

  int opened = 0;
  RegisterOpener(EditorCommand::AngleConversions, [&] { ++opened; });
  // The six messages from above are dropped, so that the check for no calls covers the registered
  // opener alone.
  Prompter().ClearCalls();
  doc->Menus().Action("Mnuangconv")->trigger();
  // The menu entry and the toolbar button have different names but lead to the same command, so
  // one opener counts both.
  Frame().QuillToolbarClick("angconv");
  EXPECT_EQ(opened, 2);
  EXPECT_TRUE(Prompter().Calls().empty());
}

// Points the program folder and the PATH at folders of the test for its life.
class ProgramSearch {
 public:
  // The old values are saved before they are replaced. With the PATH cut down to one folder, a
  // program installed on the machine cannot be found by accident.
  ProgramSearch(const std::filesystem::path& programDir, const std::filesystem::path& pathDir) {
    saved_program_ = Get("QBX_PROGRAM_DIR");
    saved_path_ = Get("PATH");
    ::setenv("QBX_PROGRAM_DIR", programDir.c_str(), 1);
    ::setenv("PATH", pathDir.c_str(), 1);
  }
  // The environment belongs to the whole test program, so both values are put back here, also when
  // a failed assertion leaves the test early.
  ~ProgramSearch() {
    ::setenv("QBX_PROGRAM_DIR", saved_program_.c_str(), 1);
    ::setenv("PATH", saved_path_.c_str(), 1);
  }

 private:
  static std::string Get(const char* name) {
    // getenv gives null for a variable that is not set, and a std::string must not be made from
    // null. It is kept as an empty text.
    const char* v = std::getenv(name);
    return v != nullptr ? v : "";
  }
  std::string saved_program_, saved_path_;
};

TEST_F(FrameTest, CompanionProgramsThatCannotBeFoundSayHowToMendIt) {
  StartFrame();
  std::filesystem::create_directories(Dir() / "program");
  std::filesystem::create_directories(Dir() / "bin");
  // Both folders exist but hold nothing, so the search comes up empty in either place.
  ProgramSearch search(Dir() / "program", Dir() / "bin");
  Frame().TopToolbarClick("Ssheet");
  Frame().RunEditorCommand(EditorCommand::RunPlanner, Frame().Document(1));
  EXPECT_EQ(Messages(),
            (QStringList{"Error, QUILLBEX SpreadSheet not found\r\nTry RE-Installing QUILLBEX",
                         "Error, QUILLBEX P.I.M. not found\r\nTry RE-Installing QUILLBEX"}));
  EXPECT_EQ(Prompter().CallsOf(Kind::Message).front().buttons, MessageButtons::Ok);
}

TEST_F(FrameTest, CompanionProgramStartsFromTheProgramFolderWithoutWaiting) {
  StartFrame();
  const std::filesystem::path program = Dir() / "program";
  std::filesystem::create_directories(program);
  const std::filesystem::path marker = Dir() / "started";
  testing::WriteBytes(program / "QBXSS.EXE",
                      "#!/bin/sh\necho \"$#\" > '" + marker.string() + "'\n");
  ::chmod((program / "QBXSS.EXE").c_str(), 0755);
  // The bin folder is not created in this test, so the program can come from the program folder
  // alone.
  ProgramSearch search(program, Dir() / "bin");
  Frame().RunEditorCommand(EditorCommand::RunSpreadsheet, Frame().Document(1));
  EXPECT_TRUE(Prompter().Calls().empty());
  QElapsedTimer timer;
  // The command does not wait for the program, so the marker appears some time later. ReadBytes
  // gives an empty text for a missing file, and the loop looks again after 20 ms, for 5 seconds at
  // most.
  timer.start();
  while (testing::ReadBytes(marker).empty() && timer.elapsed() < 5000) QTest::qWait(20);
  EXPECT_EQ(testing::ReadBytes(marker), "0\n");  // no arguments
}

}  // namespace
}  // namespace qbx::shell
