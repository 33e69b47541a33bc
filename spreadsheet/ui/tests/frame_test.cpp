// The frame: start-up, the menu tree and its commands, sheet naming, closing.
#include <vector>

#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QTimer>
#include <QComboBox>
#include <QFontDatabase>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

#include "spreadsheet/ui/find_dlg.h"
#include "spreadsheet/ui/tests/frame_fixture.h"
#include "platform/help/html_help.h"
#include "spreadsheet/ui/option_dialogs.h"
#include "spreadsheet/ui/spc_chart_hook.h"
#include "shell/ui/twips.h"

namespace qbx::spreadsheet::ui::test {
namespace {

// Drives the frame through its own commands and checks three sides of the outcome: the widgets,
// the active sheet's book and the scripted prompter's record of messages and beeps. Tests start
// from the fixture's shown frame with one open sheet, set a selection or activate a window, fire a
// menu item by its object name and read back what changed. Messages() also empties the record, so
// two calls in one test cover separate stretches of it. Tests of the command line throw the
// fixture's frame away and start another. Entries turns a combo into a list so that its order is
// compared as well.
QStringList Entries(const QComboBox* combo) {
  QStringList list;
  for (int i = 0; i < combo->count(); ++i) list << combo->itemText(i);
  return list;
}

TEST_F(FrameTest, StartUpPlacesTheFrameFillsTheCombosAndOpensSheet1) {
  EXPECT_EQ(Frame().windowTitle(), "QUILLBEX 2009 Spreadsheet");
  EXPECT_EQ(Frame().pos(), QPoint(0, 0));
  // The expected size goes through the same twips conversion for this very widget, so the check
  // does not depend on one screen resolution.
  EXPECT_EQ(Frame().size(), qbx::shell::TwipsToPixels(MainFrame::kWidthTwips, MainFrame::kHeightTwips, &Frame()));
  // The screen fonts in the system's order, then the office fonts drawn in an
  // installed metric twin.
  const QStringList families = QFontDatabase::families();
  // The combo must begin with exactly the system's families. With 40 families, entries 0 to 39
  // have to match them and whatever follows from 40 on may only be one of the three office names.
  // An empty tail passes too.
  const QStringList fonts = Entries(Frame().FontCombo());
  EXPECT_EQ(fonts.mid(0, families.size()), families);
  for (const QString& twin : fonts.mid(families.size()))
    EXPECT_TRUE(QStringList({"Arial", "Times New Roman", "Courier New"}).contains(twin)) << twin.toStdString();
  EXPECT_EQ(Entries(Frame().SizeCombo()), QString("8 9 10 11 12 14 16 18 20 22 24 26 28 36 48 72").split(' '));
  EXPECT_EQ(Entries(Frame().ZoomCombo()), QString("400% 200% 100% 75% 50% 25%").split(' '));
  // The first sheet has set the zoom from its own scale.
  EXPECT_EQ(Frame().ZoomCombo()->currentText(), "100%");

  // These values come from ResetProgram and Startup together, since the fixture runs both before
  // the test body. The fill index 15 is relied on again by the colour palette test.
  const ProgramState& s = Program();
  EXPECT_EQ(s.fillColorIndex, 15);
  EXPECT_EQ(s.textColorIndex, 3);
  EXPECT_EQ(s.painterState, 0);
  EXPECT_EQ(s.appTitle, "Quillbex 2009 Spread Sheet");
  EXPECT_FLOAT_EQ(s.appVersion, 5.0f);
  // This has to be an assertion that stops the test, because the next lines go through the
  // pointer.
  ASSERT_TRUE(s.sheetHelp);
  EXPECT_TRUE(QString::fromStdString(s.sheetHelp->CHMFile()).endsWith("/QBX2009.chm"));
  EXPECT_EQ(s.sheetHelp->HHWindow(), "Main");
  EXPECT_EQ(s.sheetHelp->HHPopupCustomColors(), -1);

  ASSERT_EQ(Frame().Sheets().size(), 1);
  EXPECT_EQ(Sheet()->windowTitle(), "Sheet1");
  EXPECT_EQ(Book().TableName(), "Sheet1");
  // Naming the sheet and setting the zoom during start-up must not count as a change to the
  // workbook.
  EXPECT_FALSE(SS().Modified());
  EXPECT_EQ(SS().DialogTitle(), "Quillbex 2009 Spread Sheet");
  // All three toolbars and their View items.
  for (const char* item : {"ViewFOT", "ViewFMT", "ViewOBT"}) EXPECT_TRUE(Frame().Item(item)->isChecked()) << item;
}

TEST_F(FrameTest, TheCommandLineIsTheArgumentsJoinedUnchanged) {
  EXPECT_EQ(MainFrame::CommandLineText({"qbxss"}), "");
  // The program's own name is dropped and the rest is joined with one blank, so a path that
  // arrived in two pieces, "/tmp/my" and "book.xlsx", is whole again.
  EXPECT_EQ(MainFrame::CommandLineText({"qbxss", "/tmp/my", "book.xlsx"}), "/tmp/my book.xlsx");
  EXPECT_EQ(MainFrame::CommandLineText({"qbxss", "\"/tmp/a b.xlsx\""}), "\"/tmp/a b.xlsx\"");
}

TEST_F(FrameTest, AMissingCommandLineFileLeavesOneEmptySheet) {
  // The fixture has already started a frame with an empty command line. It is destroyed before the
  // state is reset and the next frame is built, because assigning the new one directly would let
  // both exist for a moment over the same program state.
  frame_.reset();
  ResetProgram();
  frame_ = std::make_unique<MainFrame>();
  const QString missing = Path("no such book.xlsx");
  frame_->Startup(missing);
  const QStringList said = Messages();
  ASSERT_EQ(said.size(), 1);
  // Only the first line of the message is compared. Text after a line break may differ without
  // failing the test.
  EXPECT_EQ(said[0].section('\n', 0, 0), "Unable to load " + missing);
  ASSERT_EQ(Frame().Sheets().size(), 1);
  EXPECT_EQ(Sheet()->windowTitle(), "Sheet1");
}

TEST_F(FrameTest, ACommandLinePathWithBlanksOpensThatFile) {
  const QString path = Path("shop list.xlsx");
  {
    // A control without a frame writes the file. The inner block ends its life before the program
    // is started again.
    spreadsheet::control::SheetControl book;
    book.book().SetNumberRC(1, 1, 42);
    book.Write(path, 1);
  }
  frame_.reset();
  ResetProgram();
  frame_ = std::make_unique<MainFrame>();
  // The path is cut at its first blank and handed over as two arguments, which CommandLineText
  // must join back. If the private folder itself had a blank in its name, the cut would fall there
  // and the result would be the same, since the second piece runs to the end.
  frame_->Startup(MainFrame::CommandLineText({"qbxss", path.section(' ', 0, 0), path.section(' ', 1)}));
  EXPECT_TRUE(Messages().isEmpty());
  // The empty sheet made first stays beside the file's window.
  ASSERT_EQ(Frame().Sheets().size(), 2);
  EXPECT_EQ(Sheet()->windowTitle(), path);
  EXPECT_EQ(Book().NumberRC(1, 1), 42);
  // In quotes, the quotes are part of the path.
  frame_.reset();
  // The same order as before: the old frame is gone, then the state is reset, then a new frame
  // starts.
  ResetProgram();
  frame_ = std::make_unique<MainFrame>();
  frame_->Startup("\"" + path + "\"");
  const QStringList said = Messages();
  ASSERT_EQ(said.size(), 1);
  EXPECT_EQ(said[0].section('\n', 0, 0), "Unable to load \"" + path + "\"");
}

TEST_F(FrameTest, TheMenuTreeIsAsDesigned) {
  // Captions are compared letter by letter and in order, so the blank at the end of "&View "
  // counts.
  QStringList menus;
  for (QAction* a : Frame().menuBar()->actions()) menus << a->text();
  EXPECT_EQ(menus, (QStringList{"&File", "&Edit", "Forma&t", "O&bject", "&View ", "&Window", "&Help"}));
  // The first two fields are object names, used to look up the menu and the action. An empty
  // shortcut means that none is set. Separators are listed like other entries, with an empty
  // caption, because they are looked up by name too.
  struct Item { const char* menu; const char* name; const char* caption; const char* shortcut; };
  const Item items[] = {
      {"File", "FileNew", "&New            ", "Ctrl+N"}, {"File", "FileOpen", "&Open...", "Ctrl+O"},
      {"File", "FileClose", "&Close", ""},             {"File", "FileSave", "&Save", "Ctrl+S"},
      {"File", "FileSaveAs", "Save &As...", ""},       {"File", "sep1", "", ""},
      {"File", "FilePrintArea", "Print Ar&ea", ""},    {"File", "FilePrintTitles", "Print &Titles", ""},
      {"File", "sep2", "", ""},                        {"File", "FilePrint", "&Print", "Ctrl+P"},
      {"File", "FilePageSetup", "Pa&ge Setup...", ""}, {"File", "FilePrintSetup", "P&rint Setup...", ""},
      {"File", "sep3", "", ""},                        {"File", "FileExit", "E&xit", ""},
      {"Edit", "EditCut", "Cu&t", "Ctrl+X"},           {"Edit", "EditCopy", "&Copy", "Ctrl+C"},
      {"Edit", "EditPaste", "&Paste", "Ctrl+V"},       {"Edit", "sep4", "", ""},
      {"Edit", "InsertClear", "Clear", ""},            {"Edit", "sep5", "", ""},
      {"Edit", "EditInsert", "&Insert", "Ctrl+I"},     {"Edit", "Delete", "&Delete", "Ctrl+K"},
      {"Edit", "EditInsSheet", "Insert Sheet", ""},    {"Edit", "EditDelSheet", "Delete Sheet", ""},
      {"Edit", "sep6", "", ""},                        {"Edit", "EditCopyRight", "Copy &Right", "Ctrl+R"},
      {"Edit", "EditCopyDown", "Copy D&own", "Ctrl+D"}, {"Edit", "sep7", "", ""},
      {"Edit", "EditFind", "&Find...", "Ctrl+F"},      {"Edit", "EditGoto", "&Goto...", "F5"},
      {"Edit", "sep8", "", ""},                        {"Edit", "EditRecalc", "R&ecalc", "F9"},
      {"Edit", "EditCalculation", "C&alculation...", ""}, {"Edit", "DefineName", "Define &Name...", ""},
      {"Edit", "sep9", "", ""},                        {"Edit", "Sort", "&Sort...", ""},
      {"Format", "FormatAlignment", "&Alignment...", ""}, {"Format", "FormatFont", "&Font...", ""},
      {"Format", "FormatBorder", "&Border...", ""},    {"Format", "FormatPattern", "&Pattern...", ""},
      {"Format", "FormatCustomNumber", "Custom &Number...", ""}, {"Format", "sepFormat1", "", ""},
      {"Format", "FormatColumnWidth", "Column &Width...", ""}, {"Format", "FormatRowHeight", "Row &Height...", ""},
      {"Format", "sepFormat2", "", ""},                {"Format", "FormatColorPalette", "Color &Palette", ""},
      {"Format", "sepFormat3", "", ""},                {"Format", "FormatValidation", "Validation Rule...", ""},
      {"Format", "FormatEnableProtection", "Enable Protection", ""},
      {"Format", "FormatCellProtection", "&Cell Protection...", ""},
      {"mnuObject", "mnuObject_Pattern", "&Pattern...", ""}, {"mnuObject", "mnuObject_LineStyle", "&Line Style...", ""},
      {"mnuObject", "mnuObject_Name", "&Name...", ""}, {"mnuObject", "mnuObject_Options", "&Options", ""},
      {"mnuObject", "mnuObject_sep", "", ""},          {"mnuObject", "mnuObject_BringToFront", "Bring To &Front", ""},
      {"mnuObject", "mnuObject_SendToBack", "Send To &Back", ""},
      {"View", "ViewFOT", "File Toolbar", ""},         {"View", "ViewFMT", "Format Toolbar", ""},
      {"View", "ViewOBT", "Drawing Toolbar", ""},      {"View", "mnuspcchart", "&Spc Chart", ""},
      {"View", "ViewSep", "", ""},                     {"View", "ViewAllow", "&Allow...", ""},
      {"View", "ViewShow", "&Show...", ""},
      {"Window", "WindowCascade", "&Cascade", ""},     {"Window", "WindowTileHorizontal", "Tile &Horizontal", ""},
      {"Window", "WindowTileVertical", "Tile &Vertical", ""}, {"Window", "WindowArrangeIcons", "&Arrange Icons", ""},
      {"mnuhelp", "mnutopicsearch", "&Spreadsheet Help", ""}, {"mnuhelp", "mnusep1", "", ""},
      {"mnuhelp", "mnuabout", "&About", ""},
  };
  // Collects the names under their menu in the order of the table. The hash may return the menus
  // in a different order, which does no harm as they are compared one at a time.
  QHash<QString, QStringList> order;
  for (const Item& i : items) {
    QAction* a = Frame().Item(i.name);
    // A name the frame does not know ends the test here, before the pointer is used.
    ASSERT_NE(a, nullptr) << i.name;
    EXPECT_EQ(a->text(), i.caption) << i.name;
    EXPECT_EQ(a->shortcut().toString(), i.shortcut) << i.name;
    EXPECT_TRUE(a->isEnabled()) << i.name;
    order[i.menu] << i.name;
  }
  // Compares whole lists, so an action that is added, missing, moved to another menu or out of
  // order fails. A new menu item therefore needs a line in the table at its right place.
  for (auto it = order.begin(); it != order.end(); ++it) {
    QStringList names;
    for (QAction* a : Frame().Menu(it.key())->actions()) names << a->objectName();
    EXPECT_EQ(names, it.value()) << it.key().toStdString();
  }
  // F1 is bound to nothing.
  for (QAction* a : Frame().findChildren<QAction*>()) EXPECT_NE(a->shortcut(), QKeySequence(Qt::Key_F1));
}

TEST_F(FrameTest, NewSheetsAreNumberedAndNumbersAreNeverReused) {
  Frame().Click("FileNew");
  EXPECT_EQ(Sheet()->windowTitle(), "Sheet2");
  // Sheet1 and Sheet2 are both gone now, yet the next sheet must be Sheet3. The number cannot be
  // worked out from the windows that are open.
  DropAllSheets();
  EXPECT_FALSE(Frame().HasSheets());
  EXPECT_EQ(Frame().ActiveBook(), nullptr);
  Frame().Click("FileNew");
  EXPECT_EQ(Sheet()->windowTitle(), "Sheet3");
  EXPECT_EQ(Book().TableName(), "Sheet3");
}

TEST_F(FrameTest, TheActiveSheetIsTheLastActivatedWindow) {
  SheetWindow* first = Sheet();
  SheetWindow* second = Frame().NewSheet();
  EXPECT_EQ(Frame().ActiveSheet(), second);
  // The second sheet was made last and is active, so going back to the first shows that activation
  // decides and not age.
  Frame().ActivateSheet(first);
  EXPECT_EQ(Frame().ActiveBook(), &first->SS());
  // A dialog taking the focus does not change it.
  Frame().Click("EditFind");
  QApplication::processEvents();
  EXPECT_EQ(Frame().ActiveBook(), &first->SS());
  Frame().FindDialog()->hide();
}

TEST_F(FrameTest, InsertAndDeletePassTheirCodes) {
  const int R = spreadsheet::Book::MaxRow(), C = spreadsheet::Book::MaxCol();
  // A cell's value tells where it started: 22 was in row 2, column 2. The checks below follow
  // these numbers to see how far cells have moved.
  for (int r = 1; r <= 6; ++r)
    for (int c = 1; c <= 6; ++c) Book().SetNumberRC(r, c, r * 10 + c);
  // A block: cells move down.
  SS().SetSelection(2, 2, 4, 4);
  Frame().Click("EditInsert");
  // The selection covers rows 2 to 4, so three rows are inserted and 22 moves from row 2 to row 5.
  // Delete on the same selection brings it back.
  EXPECT_EQ(Book().NumberRC(5, 2), 22);
  Frame().Click("Delete");
  EXPECT_EQ(Book().NumberRC(2, 2), 22);
  // Whole rows.
  SS().SetSelection(2, 1, 3, C);
  Frame().Click("EditInsert");
  // Two rows went in, which moves 21 from row 2 to row 4. Column 6 is then looked at as well: type
  // 0 there means an empty cell, so the move reached beyond the first column.
  EXPECT_EQ(Book().NumberRC(4, 1), 21);
  EXPECT_EQ(Book().TypeRC(2, 6), 0);
  Frame().Click("Delete");
  EXPECT_EQ(Book().NumberRC(2, 1), 21);
  // Whole columns.
  SS().SetSelection(1, 2, R, 2);
  Frame().Click("EditInsert");
  // One column went in at column 2, so 12 moves from column 2 to column 3.
  EXPECT_EQ(Book().NumberRC(1, 3), 12);
  Frame().Click("Delete");
  EXPECT_EQ(Book().NumberRC(1, 2), 12);
  // Confirms that none of the inserts and deletes so far said anything, and empties the record for
  // the refusal below.
  EXPECT_TRUE(Messages().isEmpty());
  // The whole sheet: Insert refuses, Delete deletes every column.
  SS().SetSelection(1, 1, R, C);
  Frame().Click("EditInsert");
  EXPECT_EQ(Messages(), QStringList{"Unable to insert when entire sheet is selected"});
  // The refused insert must leave the data where it was.
  EXPECT_EQ(Book().NumberRC(1, 1), 11);
  Frame().Click("Delete");
  // A last row of 0 is how the book reports that it holds no data.
  EXPECT_EQ(Book().LastRow(), 0);
}

TEST_F(FrameTest, DeleteSheetKeepsTheLastSheetWithABeep) {
  // The book has a single sheet here, so the command beeps and leaves it.
  Frame().Click("EditDelSheet");
  EXPECT_EQ(prompter_.Beeps(), 1);
  EXPECT_EQ(Book().NumSheets(), 1);
  Frame().Click("EditInsSheet");
  Frame().Click("EditInsSheet");
  ASSERT_EQ(Book().NumSheets(), 3);
  Frame().Click("EditDelSheet");
  EXPECT_EQ(Book().NumSheets(), 2);
  // The count is still the 1 from the first attempt, so deleting one of three sheets added no
  // beep.
  EXPECT_EQ(prompter_.Beeps(), 1);
  EXPECT_TRUE(prompter_.CallsOf(Kind::Message).empty());  // an empty sheet goes at once
  // A sheet with data goes only on Yes.
  const std::string name = Book().SheetName(Book().Sheet());
  Book().SetNumberRC(4, 2, 12.5);
  // The answer is queued before the click because the question is asked and answered while the
  // command runs.
  prompter_.QueueMessage(qbx::shell::MessageAnswer::No);
  Frame().Click("EditDelSheet");
  EXPECT_EQ(Messages(), QStringList{QString::fromStdString("The sheet \"" + name + "\" holds data. Delete it?")});
  EXPECT_EQ(Book().NumSheets(), 2);
  EXPECT_EQ(Book().NumberRC(4, 2), 12.5);
  prompter_.QueueMessage(qbx::shell::MessageAnswer::Yes);
  Frame().Click("EditDelSheet");
  EXPECT_EQ(Book().NumSheets(), 1);
}

TEST_F(FrameTest, EnableProtectionTogglesAndTheCheckFollowsTheSheet) {
  QAction* item = Frame().Item("FormatEnableProtection");
  EXPECT_FALSE(item->isChecked());
  Frame().Click("FormatEnableProtection");
  EXPECT_TRUE(Book().EnableProtection());
  EXPECT_TRUE(item->isChecked());
  // There is one menu item for all sheets, so its check has to be brought in line with a sheet's
  // own protection. The second sheet is unprotected and clears the check, the first is protected
  // and sets it again.
  SheetWindow* first = Sheet();
  SheetWindow* second = Frame().NewSheet();
  second->SyncProtectionMenu();
  EXPECT_FALSE(item->isChecked());
  first->SyncProtectionMenu();
  Frame().ActivateSheet(first);
  EXPECT_TRUE(item->isChecked());
  // The first sheet is active again, so this click turns off the protection that was switched on
  // at the start.
  Frame().Click("FormatEnableProtection");
  EXPECT_FALSE(Book().EnableProtection());
  EXPECT_FALSE(item->isChecked());
}

TEST_F(FrameTest, FindAndTheChartOpenWithoutASheetAllowAndShowDoNot) {
  DropAllSheets();
  Frame().Click("ViewAllow");
  Frame().Click("ViewShow");
  // Passing false asks for a dialog without having one made, so null shows that the clicks above
  // created none.
  EXPECT_EQ(Frame().AllowDialog(false), nullptr);
  EXPECT_EQ(Frame().ShowDialog(false), nullptr);
  Frame().Click("EditFind");
  ASSERT_NE(Frame().FindDialog(false), nullptr);
  EXPECT_TRUE(Frame().FindDialog(false)->isVisible());
  Frame().FindDialog()->hide();
  // Without a chart window the item says so; with one it opens it.
  SetSpcChartOpener({});
  Frame().Click("mnuspcchart");
  const QStringList said = Messages();
  ASSERT_EQ(said.size(), 1);
  EXPECT_TRUE(said[0].contains("not available yet"));
  int opened = 0;
  SetSpcChartOpener([&opened] { ++opened; });
  Frame().Click("mnuspcchart");
  EXPECT_EQ(opened, 1);
  // The opener holds a reference to the local counter and is stored outside the test. It has to be
  // removed before the counter goes out of scope, or a later click would write through a dead
  // reference.
  SetSpcChartOpener({});
  // Commands that need a sheet do nothing, whatever else is loaded.
  for (const char* item : {"FileClose", "FileSaveAs", "FilePrintArea", "FilePrint", "EditInsert", "Delete",
                           "EditDelSheet", "EditRecalc", "FormatEnableProtection", "mnuObject_BringToFront",
                           "EditCut", "EditPaste", "InsertClear", "FileSave", "WindowCascade", "WindowTileHorizontal",
                           "WindowTileVertical", "WindowArrangeIcons"}) {
    Frame().Click(item);
  }
  // Silence matters here: with a sheet open, deleting the only one beeps and pasting without data
  // shows a message.
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_EQ(prompter_.Beeps(), 0);
  EXPECT_FALSE(Frame().HasSheets());
}

TEST_F(FrameTest, TheWindowMenuTilesBothWays) {
  SheetWindow* first = Sheet();
  SheetWindow* second = Frame().NewSheet();
  // The viewport is the space the sheet windows share, so full width and full height are measured
  // against it.
  const QRect area = Frame().Area()->viewport()->rect();
  Frame().Click("WindowTileHorizontal");
  EXPECT_EQ(first->geometry().width(), area.width());
  // The bottom of a QRect is its last pixel row, not the one after it. A window at top 0 with
  // height 300 has bottom 299, so the next must start at 300, with neither gap nor overlap. The
  // right edge below works the same way.
  EXPECT_EQ(first->geometry().bottom() + 1, second->geometry().top());
  Frame().Click("WindowTileVertical");
  EXPECT_EQ(first->geometry().height(), area.height());
  EXPECT_EQ(first->geometry().right() + 1, second->geometry().left());
}

TEST_F(FrameTest, CascadeKeepsTheSheetsAtAUsableSize) {
  // A braced list is evaluated from left to right, so the vector holds the sheets in order of
  // creation and the last one is active.
  std::vector<SheetWindow*> sheets{Sheet(), Frame().NewSheet(), Frame().NewSheet()};
  const QRect area = Frame().Area()->viewport()->rect();
  Frame().Click("WindowCascade");
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    SCOPED_TRACE(i);
    const QRect r = sheets[i]->geometry();
    // In an area of 900 x 600 a window must be at least 600 x 400 and still lie wholly inside.
    // From the second on, it must also be below and to the right of the one before.
    EXPECT_GE(r.width(), area.width() * 2 / 3);
    EXPECT_GE(r.height(), area.height() * 2 / 3);
    EXPECT_TRUE(area.contains(r));
    if (i > 0) {
      EXPECT_GT(r.top(), sheets[i - 1]->geometry().top());
      EXPECT_GT(r.left(), sheets[i - 1]->geometry().left());
    }
  }
  EXPECT_EQ(Frame().Area()->activeSubWindow(), sheets.back());
}

TEST_F(FrameTest, ColorPaletteRefreshesTheSwatchesEvenAfterCancel) {
  // Entry 15 is the fill colour index after start-up, so this is the entry the fill swatch shows.
  // The book is changed directly, and the swatch is expected to follow once the command has run.
  Book().SetPaletteEntry(15, 0x00FF00);  // green, 0x00BBGGRR
  // The palette dialog is the control's: cancel it.
  QTimer::singleShot(0, [] {
    if (QWidget* d = QApplication::activeModalWidget()) d->close();
  });
  Frame().Click("FormatColorPalette");
  EXPECT_EQ(Frame().FillColorLabel()->palette().color(QPalette::Window), QColor(0, 255, 0));
}

TEST_F(FrameTest, ControlCodesAreReportedExceptSuccessAndCancel) {
  // 0 is success and 23 is a cancel by the user. Neither may produce a message.
  Frame().ReportControlError(0);
  Frame().ReportControlError(23);
  EXPECT_TRUE(Messages().isEmpty());
  Frame().ReportControlError(7);
  // The calls are read directly instead of through Messages(), which would drop the caption.
  const auto calls = prompter_.CallsOf(Kind::Message);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].caption, "QUILLBEX 2009 Spread Sheet");
  EXPECT_EQ(calls[0].text, SS().ErrorText(7));
  // Without this line the comparison above would also pass if both texts were empty.
  EXPECT_FALSE(calls[0].text.isEmpty());
}

TEST_F(FrameTest, PasteWithoutDataSaysSo) {
  // The clipboard is shared with whatever ran before, so leftovers must go or the paste could find
  // data.
  QApplication::clipboard()->clear();
  Frame().Click("EditPaste");
  EXPECT_EQ(Messages(), QStringList{"Bad or Missing Paste Data in Clipboard"});
}

}  // namespace
}  // namespace qbx::spreadsheet::ui::test
