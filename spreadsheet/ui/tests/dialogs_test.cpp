// The find dialog, the option dialogs, the pickers, the cell information, the
// about box and the help.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "spreadsheet/ui/find_dlg.h"
#include "spreadsheet/control/grid_view.h"
#include "spreadsheet/ui/tests/frame_fixture.h"
#include "platform/help/help_viewer.h"
#include "platform/help/html_help.h"
#include "platform/help/viewer_host.h"
#include "spreadsheet/ui/option_dialogs.h"
#include "spreadsheet/ui/pickers.h"
#include "spreadsheet/ui/sheet_about.h"
#include "shell/ui/twips.h"

namespace qbx::spreadsheet::ui::test {
namespace {

// The dialog is not modal, so the test drives it directly after the click. The pointer taken here
// stays good throughout: closing only hides the dialog, and the next EditFind brings back the same
// one with its text and ticks.
TEST_F(FrameTest, FindDialogDefaultsAndEnterSearches) {
  Frame().Click("EditFind");
  FindDlg* find = Frame().FindDialog();
  EXPECT_EQ(find->windowTitle(), "Find");
  EXPECT_FALSE(find->isModal());
  EXPECT_EQ(find->SearchCombo()->currentText(), "By Rows");
  EXPECT_EQ(find->LookCombo()->currentText(), "Text");
  EXPECT_FALSE(find->MatchCase()->isChecked());
  EXPECT_FALSE(find->EntireCell()->isChecked());
  // An empty sheet.
  QTest::keyClick(find->FindText(), Qt::Key_Return);
  // Messages() hands over what was said since it was last asked. The exact comparison with "Data
  // not found." further down relies on this message being gone by then.
  EXPECT_EQ(Messages(), QStringList{"No data in the spreadsheet."});
  // Two hits for the same word, both in other letter case than the search text and the second with
  // more text behind it, so they match only while both boxes are off.
  Book().SetTextRC(3, 2, "Spindle");
  Book().SetTextRC(7, 1, "spindle nose");
  QTest::keyClicks(find->FindText(), "SPINDLE");
  QTest::keyClick(find->FindText(), Qt::Key_Return);
  EXPECT_EQ(find->FindText()->text(), "SPINDLE");  // the key was swallowed
  EXPECT_EQ(Book().Row(), 3);
  EXPECT_EQ(Book().Col(), 2);
  // The button searches on from the hit in row 3 and so reaches row 7.
  find->findChild<QPushButton*>("FindButton")->click();
  EXPECT_EQ(Book().Row(), 7);
  // Neither "Spindle" nor "spindle nose" holds "SPINDLE" letter for letter, so the same search now
  // ends in the message.
  find->MatchCase()->setChecked(true);
  find->findChild<QPushButton*>("FindButton")->click();
  EXPECT_EQ(Messages(), QStringList{"Data not found."});
  find->findChild<QPushButton*>("CloseButton")->click();
  EXPECT_FALSE(find->isVisible());
  Frame().Click("EditFind");
  EXPECT_EQ(find->FindText()->text(), "SPINDLE");
  EXPECT_TRUE(find->MatchCase()->isChecked());
  find->hide();
}

TEST_F(FrameTest, FindScrollsAFarCellIntoView) {
  Book().SetNumberRC(900, 40, 12.3456);
  Frame().Click("EditFind");
  FindDlg* find = Frame().FindDialog();
  find->LookCombo()->setCurrentIndex(1);
  find->SearchCombo()->setCurrentIndex(1);
  // Only the beginning of 12.3456: the hit depends on Entire Cell being off.
  find->FindText()->setText("12.34");
  find->FindNext();
  EXPECT_EQ(Book().Row(), 900);
  EXPECT_EQ(Book().Col(), 40);
  // The view is scrolled so that one row and one column remain before the hit: 900 - 1 = 899 and
  // 40 - 1 = 39.
  EXPECT_EQ(SS().TopRow(), 899);
  EXPECT_EQ(SS().LeftCol(), 39);
  find->hide();
}

TEST_F(FrameTest, OptionDialogsFillOnceAndWriteToTheSheetActiveAtOk) {
  // Set before the dialog is opened for the first time, because it reads the sheet only then. The
  // 2 appears as "Automatic" in List(2), and OK must write the same 2 back.
  Book().View().showVScrollBar = 2;
  Frame().Click("ViewShow");
  ShowOptions* show = Frame().ShowDialog();
  EXPECT_EQ(show->windowTitle(), "Show Options");
  EXPECT_EQ(show->List(2)->currentText(), "Automatic");
  // The place is given in twips and converted for each axis with the dialog itself, so the
  // expected pixels follow the screen's resolution.
  EXPECT_EQ(show->pos(), QPoint(qbx::shell::TwipsToPixelsX(1425, show), qbx::shell::TwipsToPixelsY(1530, show)));
  show->Box(0)->setChecked(false);  // Gridlines
  show->Ok();
  EXPECT_FALSE(Book().View().showGridLines);
  EXPECT_EQ(Book().View().showVScrollBar, 2);
  EXPECT_TRUE(Book().View().showColHeading);
  // Cancel writes nothing; the box keeps its state for the next opening.
  Frame().Click("ViewShow");
  show->Box(1)->setChecked(false);
  show->Cancel();
  EXPECT_TRUE(Book().View().showColHeading);
  Frame().Click("ViewShow");
  // The sheet still shows its column headings, yet the box is clear: opening the dialog again does
  // not fill it from the sheet.
  EXPECT_FALSE(show->Box(1)->isChecked());
  show->Cancel();

  // Allow: opened on one sheet, OK on another.
  Frame().Click("ViewAllow");
  AllowOptions* allow = Frame().AllowDialog();
  EXPECT_EQ(allow->windowTitle(), "Allow Options");
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(allow->Box(i)->isChecked()) << i;
  // The new sheet becomes the active one while the dialog is still open. OK looks for its target
  // when pressed, so the first sheet keeps its setting.
  SheetWindow* second = Frame().NewSheet();
  allow->Box(4)->setChecked(false);  // Formula editing
  allow->Ok();
  EXPECT_FALSE(second->SS().book().View().allowFormulas);
  EXPECT_TRUE(Frame().Sheets().first()->SS().book().View().allowFormulas);
  EXPECT_FALSE(allow->isVisible());
  // OK with no sheet open does nothing.
  Frame().Click("ViewAllow");
  // The sheets go while the dialog is open. OK then finds no target and leaves the dialog
  // standing, so Cancel has to close it.
  DropAllSheets();
  allow->Ok();
  EXPECT_TRUE(allow->isVisible());
  allow->Cancel();
}

TEST_F(FrameTest, ColourPickerShowsThePaletteAndAppliesAPick) {
  Frame().FillColorButtonClicked();
  ColorForm* picker = Frame().ColorPicker(false);
  ASSERT_NE(picker, nullptr);
  EXPECT_TRUE(picker->isVisible());
  // The palette is laid out in rows of eight, counted from 1: entry = (row - 1) * 8 + column. Row
  // 2, column 7 is entry 15, and the cell at 7, 8 picked below is 6 * 8 + 8 = 56.
  EXPECT_EQ(picker->SelectedRow(), 2);
  EXPECT_EQ(picker->SelectedCol(), 7);
  const uint32_t c56 = Book().PaletteEntry(56);
  // A palette entry keeps red in its lowest byte, then green, then blue, so it has to be taken
  // apart for QColor.
  EXPECT_EQ(picker->CellColor(7, 8), QColor(c56 & 0xFF, (c56 >> 8) & 0xFF, (c56 >> 16) & 0xFF));
  SS().SetSelection(1, 1, 2, 2);
  picker->ClickCell(7, 8);
  EXPECT_EQ(Program().fillColorIndex, 56);
  EXPECT_FALSE(picker->isVisible());
  // The cell stores the colour itself, not its palette number. Looking at B2, the far corner of
  // the selection, shows that more than the active cell was filled.
  EXPECT_EQ(Book().FormatRC(2, 2).patternFg, c56);
  // The text colour picker marks the text colour; a changed palette shows.
  Book().SetPaletteEntry(3, 0x00FF00);
  Frame().TextColorButtonClicked();
  EXPECT_EQ(picker->SelectedRow(), 1);
  EXPECT_EQ(picker->SelectedCol(), 3);
  // The picker was made before entry 3 changed, so it must take its colours from the book again.
  EXPECT_EQ(picker->CellColor(1, 3), QColor(0, 255, 0));
  picker->ClickCell(1, 1);
  EXPECT_EQ(Program().textColorIndex, 1);
  EXPECT_EQ(Book().FormatRC(1, 1).font.color, Book().PaletteEntry(1));
  // Without a sheet the buttons only choose the target.
  DropAllSheets();
  Frame().FillColorButtonClicked();
  // The text button was the last one used, so the fill button has to set the target even though it
  // then finds no sheet to open the picker for.
  EXPECT_EQ(Program().colorTargetIsText, 0);
  EXPECT_FALSE(picker->isVisible());
}

TEST_F(FrameTest, ColourOnDrawingObjectsByTheirType) {
  spreadsheet::DrawingObject line;
  line.type = spreadsheet::ObjectType::Line;
  line.width = line.height = 300;
  spreadsheet::DrawingObject box;
  box.type = spreadsheet::ObjectType::Rectangle;
  box.width = box.height = 300;
  const int l = SS().AddObject(line);
  const int b = SS().AddObject(box);
  // AddObject returns a number counted from 1, while SelectObject and Objects() count from 0,
  // hence the - 1.
  SS().SelectObject(l - 1, false);
  Frame().ApplyColor(10);
  EXPECT_EQ(SS().Objects()[l - 1].lineColor, Book().PaletteEntry(10));
  // With false the new selection replaces the old one. If the line stayed selected it would take
  // colour 12 too, which the last check rules out.
  SS().SelectObject(b - 1, false);
  Frame().ApplyColor(12);
  // A rectangle takes the colour as its fill, where the line took it as its line colour.
  EXPECT_EQ(SS().Objects()[b - 1].patternFg, Book().PaletteEntry(12));
  EXPECT_EQ(SS().Objects()[l - 1].lineColor, Book().PaletteEntry(10));
}

TEST_F(FrameTest, BorderPickerButtonsStandInTheirGridAndApplyTheirPreset) {
  Frame().BorderButtonClicked();
  BorderForm* picker = Frame().BorderPicker(false);
  ASSERT_NE(picker, nullptr);
  EXPECT_TRUE(picker->isVisible());
  EXPECT_EQ(picker->size(), qbx::shell::TwipsToPixels(1545, 1095, picker));
  EXPECT_EQ(picker->PresetButton(0)->pos(),
            QPoint(qbx::shell::TwipsToPixelsX(60, picker), qbx::shell::TwipsToPixelsY(60, picker)));
  EXPECT_EQ(picker->PresetButton(11)->pos(),
            QPoint(qbx::shell::TwipsToPixelsX(1095, picker), qbx::shell::TwipsToPixelsY(690, picker)));
  SS().SetSelection(2, 2, 3, 3);
  picker->PresetButton(9)->click();
  EXPECT_FALSE(picker->isVisible());
  // This preset draws the inner edges as well: B2 is the upper left cell of B2:C3, and its right
  // and lower sides lie inside the selection.
  for (int side = 0; side < 4; ++side) EXPECT_EQ(Book().FormatRC(2, 2).borderStyle[side], 1) << side;
  Frame().BorderButtonClicked();
  // Preset 0 takes the lines off again, so that style 1 left from the preset before cannot disturb
  // the outline checks.
  picker->PresetButton(0)->click();
  EXPECT_EQ(Book().FormatRC(2, 2).borderStyle[0], 0);
  Frame().BorderButtonClicked();
  picker->PresetButton(11)->click();  // a medium outline
  EXPECT_EQ(Book().FormatRC(2, 2).borderStyle[0], 2);
  // Side 0 is the left one: for B2 it lies on the outline, for C2 it lies inside the selection and
  // stays empty.
  EXPECT_EQ(Book().FormatRC(2, 3).borderStyle[0], 0);
}

TEST_F(FrameTest, CellInformationHasSevenLines) {
  Book().SetNumberRC(1, 1, 12.5);
  const QString text = Sheet()->CellInformation(600 + 15 * 10, 600);
  const QStringList lines = text.split('\n');
  // Seven lines, each closed by a line feed, split into eight parts, the last of them empty.
  ASSERT_EQ(lines.size(), 8) << text.toStdString();
  EXPECT_TRUE(text.endsWith('\n'));
  EXPECT_FALSE(text.contains('\r'));
  EXPECT_TRUE(lines[0].startsWith("Cell: "));
  EXPECT_TRUE(lines[1].startsWith("Value: "));
  EXPECT_TRUE(lines[2].startsWith("Format: "));
  EXPECT_EQ(lines[3].left(9), "Formula: ");
  // A cell without a rule or message still gets both labels, with the blank after the colon.
  EXPECT_EQ(lines[4], "Validation Rule: ");
  EXPECT_EQ(lines[5], "Validation Msg: ");
  EXPECT_EQ(lines[6], "Protection: Locked");
  // The value with a sign position.
  SS().SetActiveCell(1, 1);
  // A position of -1, -1 asks for the active cell instead of a place on the grid.
  const QString a1 = Sheet()->CellInformation(-1, -1);
  // A positive number has a blank where the minus would stand, so two blanks follow the colon;
  // -4.25 has only one.
  EXPECT_TRUE(a1.contains("Value:  12.5\n")) << a1.toStdString() << "|";
}

// Mended: an entry that closes a circle was stored without a word and left
// the editor open, with Enter and Tab doing nothing.
TEST_F(FrameTest, AnEntryThatClosesACircleIsStoredToldOnceAndMovesOn) {
  auto* grid = SS().findChild<spreadsheet::control::GridView*>("grid");
  auto* entry = SS().findChild<QLineEdit*>("entry");
  ASSERT_TRUE(grid && entry);
  enum class Way { Tab, Enter, EditBar, Click };
  // Each way of finishing an entry works in its own row, always in column C. Tab goes one column
  // right (3 to 4), Enter one row down (5 to 6), the edit bar stays in the cell, and a click goes
  // to the clicked cell.
  const struct { Way way; int row; int movesToRow, movesToCol; } ways[] = {
      {Way::Click, 1, 2, 5}, {Way::Tab, 3, 3, 4}, {Way::Enter, 5, 6, 3}, {Way::EditBar, 7, 7, 3}};
  for (const auto& w : ways) {
    SCOPED_TRACE(w.row);
    const std::string r = std::to_string(w.row);
    Book().SetNumberRC(w.row, 1, 5);
    // In row 1 this is B1 = A1 + C1. It is no circle yet, as C1 is empty; entering =B1*3 in C1
    // closes it.
    ASSERT_EQ(Book().SetFormulaRC(w.row, 2, "=A" + r + "+C" + r), 0);
    SS().SetActiveCell(w.row, 3);
    grid->setFocus();
    const QString formula = QString::fromStdString("=B" + r + "*3");
    if (w.way == Way::EditBar) {
      entry->setText(formula);
      QTest::keyClick(entry, Qt::Key_Return);
    } else {
      QTest::keyClicks(grid, formula);
      // The editor can be looked up only now: typing on the grid is what opens it.
      auto* editor = grid->findChild<QLineEdit*>("cellEditor");
      ASSERT_NE(editor, nullptr);
      if (w.way == Way::Click) QTest::mouseClick(grid, Qt::LeftButton, {}, CellPoint(SS(), w.movesToRow, w.movesToCol));
      else QTest::keyClick(editor, w.way == Way::Tab ? Qt::Key_Tab : Qt::Key_Return);
    }
    const QStringList said = Messages();
    ASSERT_EQ(said.size(), 1);
    // Either cell of the circle may be the one named.
    EXPECT_TRUE(said[0].contains("C" + QString::fromStdString(r)) || said[0].contains("B" + QString::fromStdString(r)))
        << said[0].toStdString();
    EXPECT_FALSE(SS().IsEditing());
    EXPECT_EQ(Book().Row(), w.movesToRow);
    EXPECT_EQ(Book().Col(), w.movesToCol);
    // The formula is given back without its equals sign.
    EXPECT_EQ(Book().FormulaRC(w.row, 3), "B" + r + "*3");
    // B was 5 before the entry; inside a circle it counts as 0.
    EXPECT_EQ(Book().NumberRC(w.row, 2), 0);
    // Later entries say nothing while the circle stands.
    SS().SetActiveCell(20, 1);
    QTest::keyClicks(grid, "=B" + QString::fromStdString(r) + "+1");
    QTest::keyClick(grid->findChild<QLineEdit*>("cellEditor"), Qt::Key_Return);
    EXPECT_TRUE(Messages().isEmpty());
    // A number over the formula breaks the circle: the next one is told again.
    SS().SetActiveCell(w.row, 3);
    ASSERT_EQ(SS().CommitEntry("1"), 0);
    // 5 + 1 = 6: B is calculated again and no longer held at 0.
    EXPECT_EQ(Book().NumberRC(w.row, 2), 6);
  }
}

TEST_F(FrameTest, MouseOnTheGridShowsCellInformationAndFinishesThePainter) {
  auto* grid = SS().findChild<spreadsheet::control::GridView*>();
  ASSERT_NE(grid, nullptr);
  Book().SetNumberRC(2, 2, -4.25);
  QTest::mouseClick(grid, Qt::RightButton, {}, CellPoint(SS(), 2, 2));
  const QStringList said = Messages();
  ASSERT_EQ(said.size(), 1);
  EXPECT_TRUE(said[0].startsWith("Cell: B2\nValue: -4.25\n")) << said[0].toStdString();

  // The painter: the button takes A1, a click on C3 arms and paints it.
  SS().SetActiveCell(1, 1);
  Book().SetNumberFormat("0.0000");
  SS().SetActiveCell(1, 1);
  Frame().Button("btnFmtPainter")->click();
  ASSERT_EQ(Program().painterState, 1);
  QTest::mouseClick(grid, Qt::LeftButton, {}, CellPoint(SS(), 3, 3));
  EXPECT_EQ(Program().painterState, 0);
  EXPECT_EQ(Book().FormatRC(3, 3).numberFormat, "0.0000");
  // B2 had the right click earlier, but the painter changes only the cell it is clicked on.
  EXPECT_EQ(Book().FormatRC(2, 2).numberFormat, "General");
}

TEST_F(FrameTest, AboutBoxShowsTheSpreadsheetsTitleAndVersion) {
  const qbx::shell::AboutBoxSetup setup = SheetAboutSetup();
  EXPECT_EQ(setup.title, "QUILLBEX 2009");
  EXPECT_EQ(setup.versionText, "Version 5.0");
  EXPECT_FALSE(setup.trimSystemMenu);
  bool shown = false;
  // The box is modal, so the click on the menu item returns only once it is closed. The check must
  // be queued beforehand to run inside the box's own event loop.
  QTimer::singleShot(0, [&shown] {
    auto* box = qobject_cast<qbx::shell::AboutBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    shown = true;
    EXPECT_EQ(box->Title(), "QUILLBEX 2009");
    EXPECT_EQ(box->findChild<QLabel*>("Lbl_Version")->text(), "Version 5.0");
    EXPECT_TRUE(box->windowFlags() & Qt::WindowSystemMenuHint);
    // Without this the box would stay open and the menu click below would not return.
    box->findChild<QPushButton*>()->click();
  });
  Frame().Click("mnuabout");
  // A failed ASSERT inside the lambda leaves only the lambda, so this flag tells whether the box
  // really came up.
  EXPECT_TRUE(shown);
  QApplication::processEvents();
  EXPECT_EQ(qbx::shell::AboutBox::Existing(), nullptr);
}

TEST_F(FrameTest, SpreadsheetHelpShowsTopic58OfItsOwnFile) {
  const std::string file = Program().sheetHelp->CHMFile();
  Frame().Click("mnutopicsearch");
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_EQ(Program().sheetHelp->HHTopicID(), 58);
  qbx::help::HelpViewer* viewer = qbx::help::ViewerHost::Instance().ViewerFor(file);
  ASSERT_NE(viewer, nullptr);
  EXPECT_NE(viewer->CurrentTopic().find("spreadsheet.htm"), std::string::npos) << viewer->CurrentTopic();
  // The viewer host is shared by the whole process, so the viewer is closed here and not left for
  // later tests.
  qbx::help::ViewerHost::Instance().CloseAll();
}

}  // namespace
}  // namespace qbx::spreadsheet::ui::test
