// The toolbars: buttons and their places, the pressed look, fonts, sizes,
// faces, alignment, zoom, the painter, the number formats and the stacking.
#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "spreadsheet/ui/tests/frame_fixture.h"
#include "spreadsheet/ui/image_button.h"
#include "shell/ui/twips.h"

namespace qbx::spreadsheet::ui::test {
namespace {

// Turns a widget's x, in pixels relative to its parent, into twips: 1440 to the inch, divided by
// the widget's own dpi. At 96 dpi one pixel is 15 twips, so x = 8 gives 120.
int XTwips(const QWidget* w) {
  return static_cast<int>(std::lround(w->x() * 1440.0 / w->logicalDpiX()));
}

// Finds the widgets by object name. Positions count from each widget's parent, which is why
// buttons on different bars, such as imgNew and btnLine, can share x = 120.
TEST_F(FrameTest, EveryButtonStandsAtItsPlaceWithItsTooltip) {
  struct Button { const char* name; int x; const char* tip; };
  const Button buttons[] = {
      {"imgNew", 120, "New File"}, {"imgOpen", 450, "Open File"}, {"imgSave", 795, "Save File"},
      {"imgPrint", 1245, "Print Worksheet"}, {"imgCut", 2040, "Cut"}, {"imgCopy", 2385, "Copy"},
      {"imgPaste", 2730, "Paste"}, {"imgClear", 3075, "Clear"}, {"btnFmtPainter", 3420, "Format Painter"},
      {"imgSortDescending", 3900, "Sort Descending"}, {"imgSortAscending", 4260, "Sort Ascending"},
      {"imgAutoSum", 4620, "Auto Sum"}, {"btnChart", 5100, "Insert Chart"},
      {"btnObjTB", 5520, "Toggle Drawing Tool Bar"}, {"cboZoom", 6000, "Worksheet Display Scale"},
      {"btnLine", 120, "Line"}, {"btnRect", 480, "Rectangle"}, {"btnOval", 840, "Ellipse / Circle"},
      {"btnArc", 1200, "Arc Segment"}, {"btnPoly", 1560, "Polygon"}, {"btnButton", 2040, "Command Button"},
      {"btnCheckBox", 2400, "Check Box"}, {"btnListBox", 2760, "Drop Down List"},
      {"imgEditPoly", 3240, "Polygon Editor"}, {"btnToFront", 3552, "Move to Front"},
      {"btnToBack", 3900, "Move To Back"}, {"cboFont", 108, "Select Font"}, {"cboSize", 1800, "Font Size"},
      {"imgFace0", 2805, "Bold Text"}, {"imgFace1", 3150, "Italic Text"}, {"imgFace2", 3480, "Underline text"},
      {"imgAlign0", 3945, "Left Justify"}, {"imgAlign1", 4290, "Center Justify"},
      {"imgAlign2", 4620, "Right Justify"}, {"imgAlign3", 4965, "Align"},
      {"imgFormatCurrency", 5415, "Currency Format"}, {"imgFormatPercent", 5760, "Percent Format"},
      {"imgFormatComma", 6105, "Coma Format"}, {"imgFormatFraction", 6450, "Fractional Format"},
      {"SSCommand1", 6780, "Shift Decimal Point Left"}, {"SSCommand2", 7188, "Shift Decimal Point Right"},
      {"btnBorder", 7620, "Borders Dialog ..."}, {"lblFillColor", 8100, ""}, {"btnFillColor", 8340, "Fill Color"},
      {"lblTextColor", 8640, ""}, {"btnTextColor", 8880, "Text Color"},
  };
  for (const Button& b : buttons) {
    auto* w = Frame().findChild<QWidget*>(b.name);
    // An assert, not an expectation: the lines below use the pointer, so a missing widget must end
    // the test here.
    ASSERT_NE(w, nullptr) << b.name;
    // Places in twips rarely fall on whole pixels, so one pixel at 96 dpi is allowed. For example
    // 3552 twips are 236.8 pixels; a button at 237 reads back as 3555.
    EXPECT_NEAR(XTwips(w), b.x, 15) << b.name;
    EXPECT_EQ(w->toolTip(), b.tip) << b.name;
  }
}

// Press and release are sent apart, so the picture can be checked while the button is down and the
// action after it comes up.
TEST_F(FrameTest, ImageButtonsShowThePressedLookAndActOnMouseUp) {
  ImageButton* save = Frame().Image("imgSave");
  ImageButton* sum = Frame().Image("imgAutoSum");
  Book().SetNumberRC(1, 1, 2);
  Book().SetNumberRC(2, 1, 3);
  // The active cell stands right below the two numbers, so the sum built on release covers A1:A2.
  SS().SetActiveCell(3, 1);
  QTest::mousePress(sum, Qt::RightButton);  // any button
  EXPECT_FALSE(sum->UpperShown());
  QTest::mouseRelease(sum, Qt::RightButton);
  EXPECT_TRUE(sum->UpperShown());
  EXPECT_EQ(Book().FormulaRC(3, 1), "SUM(A1:A2)");
  // Without a sheet only New and Open react.
  DropAllSheets();
  QTest::mousePress(save, Qt::LeftButton);
  // Without a sheet the press must not even change the picture, and the release must not reach the
  // prompter.
  EXPECT_TRUE(save->UpperShown());
  QTest::mouseRelease(save, Qt::LeftButton);
  EXPECT_TRUE(prompter_.Calls().empty());
  ImageButton* fresh = Frame().Image("imgNew");
  QTest::mousePress(fresh, Qt::LeftButton);
  EXPECT_FALSE(fresh->UpperShown());
  QTest::mouseRelease(fresh, Qt::LeftButton);
  EXPECT_TRUE(fresh->UpperShown());
  EXPECT_EQ(Frame().Sheets().size(), 1);
}

// The book holds the first family's name in capitals. Choosing that family again must count as no
// change, so the cell keeps its own spelling.
TEST_F(FrameTest, FontComboIgnoresTheSameNameInAnyCase) {
  QComboBox* fonts = Frame().FontCombo();
  ASSERT_GT(fonts->count(), 0);
  const QString family = fonts->itemText(0);
  Book().SetFont(family.toUpper().toStdString(), 12, false, false, false, false, 0, false, false);
  SS().BookChanged(0);
  // Setting the font may have marked the sheet as changed. The flag is cleared so that a later
  // true could come only from the combo.
  SS().SetModified(false);
  fonts->setCurrentIndex(0);
  // Qt emits activated for a user's choice but not for setCurrentIndex, so the test calls the
  // handler itself.
  Frame().FontComboClicked();
  EXPECT_FALSE(SS().Modified());
  EXPECT_EQ(Book().FormatRC(1, 1).font.name, family.toUpper().toStdString());
  if (fonts->count() > 1) {
    fonts->setCurrentIndex(1);
    Frame().FontComboClicked();
    EXPECT_EQ(Book().FormatRC(1, 1).font.name, fonts->itemText(1).toStdString());
    // A new family leaves the size alone: 12 points at 20 twips each are 240.
    EXPECT_EQ(Book().FormatRC(1, 1).font.twips, 240);
  }
}

// Mended: the default font Arial is not installed, so both boxes were blank,
// although its cells draw in its metric twin.
TEST_F(FrameTest, ADefaultArialSheetShowsArialAndItsSize) {
  if (!QFontDatabase::families().contains("Liberation Sans")) GTEST_SKIP() << "fonts-liberation2 is not installed";
  ASSERT_EQ(Book().FormatRC(1, 1).font.name, "Arial");
  SS().SetActiveCell(1, 1);
  Sheet()->SyncFontCombos();
  EXPECT_EQ(Frame().FontCombo()->currentText(), "Arial");
  EXPECT_EQ(Frame().SizeCombo()->currentText(), " 10");
  // QFontInfo reports the font really used for drawing, while the combo must go on showing the
  // name stored in the cell.
  EXPECT_EQ(QFontInfo(QFont("Arial")).family(), "Liberation Sans");
  // Choosing it changes nothing: the cell keeps "Arial".
  SS().SetModified(false);
  Frame().FontComboClicked();
  EXPECT_FALSE(SS().Modified());
}

// Enter reads the number at the start of the text and stores it in twips, 20 to the point: 14
// gives 280, and "10.5 pt" gives 210 with the unit ignored.
TEST_F(FrameTest, SizeComboTakesTheLeadingNumberOnEnter) {
  QLineEdit* edit = Frame().SizeCombo()->lineEdit();
  edit->setText("14");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(Book().FormatRC(1, 1).font.twips, 280);
  edit->setText("10.5 pt");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(Book().FormatRC(1, 1).font.twips, 210);
  // A size the control refuses is shown with its text.
  edit->setText("big");
  QTest::keyClick(edit, Qt::Key_Return);
  // Text without a number gives one message, and the 210 from the step before stays in the cell.
  EXPECT_EQ(Messages().size(), 1);
  EXPECT_EQ(Book().FormatRC(1, 1).font.twips, 210);
  // The sheet shows its size with a leading blank.
  SS().SetActiveCell(1, 1);
  Sheet()->SyncFontCombos();
  // The size text is compared only when the font box has a current entry, so a machine without the
  // cell's font does not fail here.
  if (Frame().FontCombo()->currentIndex() >= 0) { EXPECT_EQ(Frame().SizeCombo()->currentText(), " 10.5"); }
  // Without a sheet Enter only moves the focus to the toolbar area.
  DropAllSheets();
  // Keyboard focus needs an active window, so the frame is activated before the edit asks for it.
  Frame().activateWindow();
  edit->setFocus();
  edit->setText("12");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_TRUE(Messages().isEmpty());
}

// The faces switch independently of one another, while the alignments exclude one another. Both
// show the active cell's state through the picture: upper for off, pressed for on.
TEST_F(FrameTest, FacesAndAlignmentWorkAsPressedButtons) {
  ImageButton* bold = Frame().Image("imgFace0");
  ImageButton* italic = Frame().Image("imgFace1");
  QTest::mouseClick(bold, Qt::LeftButton);
  EXPECT_TRUE(Book().FormatRC(1, 1).font.bold);
  EXPECT_FALSE(bold->UpperShown());
  QTest::mouseClick(italic, Qt::LeftButton);
  QTest::mouseClick(bold, Qt::LeftButton);  // the pressed picture: off again
  EXPECT_FALSE(Book().FormatRC(1, 1).font.bold);
  EXPECT_TRUE(Book().FormatRC(1, 1).font.italic);
  EXPECT_TRUE(bold->UpperShown());

  ImageButton* left = Frame().Image("imgAlign0");
  ImageButton* right = Frame().Image("imgAlign2");
  QTest::mouseClick(left, Qt::LeftButton);
  EXPECT_EQ(Book().FormatRC(1, 1).hAlign, 2);
  // Choosing right while left is pressed replaces the value, 2 becoming 4, and lets the left
  // button come up.
  QTest::mouseClick(right, Qt::LeftButton);
  EXPECT_EQ(Book().FormatRC(1, 1).hAlign, 4);
  EXPECT_TRUE(left->UpperShown());
  EXPECT_FALSE(right->UpperShown());
  // A click on the alignment already pressed takes it away: the value falls back to 1, for which
  // none of the four buttons is down.
  QTest::mouseClick(right, Qt::LeftButton);
  EXPECT_EQ(Book().FormatRC(1, 1).hAlign, 1);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Frame().Image(QString("imgAlign%1").arg(i))->UpperShown());
  QTest::mouseClick(Frame().Image("imgAlign3"), Qt::LeftButton);
  EXPECT_EQ(Book().FormatRC(1, 1).hAlign, 7);
  // Another cell shows its own state.
  SS().SetActiveCell(5, 5);
  // Cell (5, 5) was never formatted. Both buttons were down for the first cell, so seeing them up
  // proves they follow the active cell.
  EXPECT_TRUE(Frame().Image("imgAlign3")->UpperShown());
  EXPECT_TRUE(Frame().Image("imgFace1")->UpperShown());
}

// The first entry sets 400 percent and the sixth 25. A scale of 150 set from code matches no
// entry, so syncing leaves the last text, 25%, in place.
TEST_F(FrameTest, ZoomSetsTheScaleAndAnOddScaleKeepsTheCombo) {
  QComboBox* zoom = Frame().ZoomCombo();
  zoom->setCurrentIndex(0);
  Frame().ZoomComboClicked();
  EXPECT_EQ(SS().ViewScale(), 400);
  zoom->setCurrentIndex(5);
  Frame().ZoomComboClicked();
  EXPECT_EQ(SS().ViewScale(), 25);
  SS().SetViewScale(150);
  Sheet()->SyncZoomCombo();
  EXPECT_EQ(zoom->currentText(), "25%");
}

TEST_F(FrameTest, NumberFormatButtonsAndDecimalShifts) {
  struct Case { const char* button; const char* format; };
  // Each format replaces the one before. The fraction comes last on purpose: the decimal shift
  // below starts from it.
  for (const Case& c : {Case{"imgFormatCurrency", "$#,##0.00_);($#,##0.00)"}, Case{"imgFormatPercent", "0%"},
                        Case{"imgFormatComma", "#,##0.00"}, Case{"imgFormatFraction", "# ?/?"}}) {
    QTest::mouseClick(Frame().Image(c.button), Qt::LeftButton);
    EXPECT_EQ(Book().NumberFormat(), c.format) << c.button;
  }
  Frame().Button("SSCommand1")->click();  // a fraction: beep, unchanged
  EXPECT_EQ(prompter_.Beeps(), 1);
  EXPECT_EQ(Book().NumberFormat(), "# ?/?");
  QTest::mouseClick(Frame().Image("imgFormatComma"), Qt::LeftButton);
  // Despite its "Left" tooltip, SSCommand1 adds a decimal place: 0.00 becomes 0.000. SSCommand2
  // takes one away, so two clicks lead from 0.000 to 0.0.
  Frame().Button("SSCommand1")->click();
  EXPECT_EQ(Book().NumberFormat(), "#,##0.000");
  Frame().Button("SSCommand2")->click();
  Frame().Button("SSCommand2")->click();
  EXPECT_EQ(Book().NumberFormat(), "#,##0.0");
  // A locked cell under protection: the control's refusal is shown.
  Book().SetEnableProtection(true);
  QTest::mouseClick(Frame().Image("imgFormatPercent"), Qt::LeftButton);
  EXPECT_EQ(Messages().size(), 1);
  EXPECT_EQ(Book().NumberFormat(), "#,##0.0");
}

// Follows painterState through its round: 0 is idle, 1 means the source range is stored, 2 means a
// target has been selected. Painting returns it to 0.
TEST_F(FrameTest, FormatPainterTakesTheSourceAndPaintsTheNextSelection) {
  Book().SetActiveCell(1, 1);
  Book().SetNumberFormat("0.000");
  Book().SetPattern(1, 0x0000FF, 0xFFFFFF);
  SS().SetSelection(1, 1, 1, 1);
  Frame().Button("btnFmtPainter")->click();
  ProgramState& s = Program();
  EXPECT_EQ(s.painterState, 1);
  EXPECT_EQ(s.painterSource.startRow, 1);
  EXPECT_EQ(s.painterSource.endCol, 1);
  // The pointer stays at 13 while a format is being carried and goes back to 0 after painting.
  EXPECT_EQ(SS().MousePointer(), 13);
  // The next selection arms it; the left button's release paints.
  SS().SetSelection(3, 2, 6, 5);
  EXPECT_EQ(s.painterState, 2);
  // Called directly in place of the mouse release. The selection must come first, since it moves
  // the state to 2 and names the target.
  Sheet()->PastePainterFormats();
  EXPECT_EQ(s.painterState, 0);
  EXPECT_EQ(SS().MousePointer(), 0);
  // The source is a single cell, so its format has to fill all 16 cells of the 4 by 4 target.
  for (int r = 3; r <= 6; ++r)
    for (int c = 2; c <= 5; ++c) EXPECT_EQ(Book().FormatRC(r, c).numberFormat, "0.000");
  // Painting leaves the active cell at the target's bottom right corner, with selection change
  // events switched on.
  EXPECT_EQ(Book().Row(), 6);
  EXPECT_EQ(Book().Col(), 5);
  EXPECT_TRUE(SS().DoSelChange());
}

TEST_F(FrameTest, FormatPainterWithDrawingObjectsSelectedBeeps) {
  spreadsheet::DrawingObject o;
  o.type = spreadsheet::ObjectType::Rectangle;
  o.width = 600;
  o.height = 600;
  const int id = SS().AddObject(o);
  SS().SelectObject(id - 1, false);
  // Guards the premise: with an object selected there is no cell range, so the painter has no
  // source to take. It beeps and stays idle.
  ASSERT_EQ(SS().SelectionCount(), 0);
  Frame().Button("btnFmtPainter")->click();
  EXPECT_EQ(prompter_.Beeps(), 1);
  EXPECT_EQ(Program().painterState, 0);
}

TEST_F(FrameTest, ToolbarsStackAndToggle) {
  // Three bars of 390, 396 and 396 twips, each followed by a gap of 5, and 50 more at the end:
  // 1247 in all.
  EXPECT_EQ(Frame().ToolbarHeightTwips(), 390 + 5 + 396 + 5 + 396 + 5 + 50);
  // Holds the file panel's top edge. With the drawing bar hidden, the format bar moves up to 395
  // twips below it: the file bar's 390 and its gap of 5.
  const int fileBottom = Frame().PanelWidget(MainFrame::FilePanel)->geometry().top();
  Frame().Button("btnObjTB")->click();
  EXPECT_FALSE(Frame().Item("ViewOBT")->isChecked());
  EXPECT_TRUE(Frame().PanelWidget(MainFrame::DrawingPanel)->isHidden());
  EXPECT_EQ(Frame().PanelWidget(MainFrame::FormatPanel)->y(),
            fileBottom + qbx::shell::TwipsToPixelsY(395, &Frame()));
  Frame().Click("ViewFOT");
  Frame().Click("ViewFMT");
  EXPECT_EQ(Frame().ToolbarHeightTwips(), 50);
  // The bars come back in another order than they went, and the full height must still result.
  Frame().Click("ViewOBT");
  Frame().Click("ViewFOT");
  Frame().Click("ViewFMT");
  EXPECT_EQ(Frame().ToolbarHeightTwips(), 390 + 5 + 396 + 5 + 396 + 5 + 50);
  for (const char* item : {"ViewFOT", "ViewFMT", "ViewOBT"}) EXPECT_TRUE(Frame().Item(item)->isChecked());
}

// A click on a colour label applies the colour it shows to the whole selection. Opposite corners
// of the 2 by 2 block are checked, and no picker may have been created.
TEST_F(FrameTest, ColourLabelsApplyTheirColourWithoutThePicker) {
  SS().SetSelection(2, 2, 3, 3);
  QTest::mouseClick(Frame().FillColorLabel(), Qt::LeftButton);
  EXPECT_EQ(Book().FormatRC(2, 2).pattern, 1);
  EXPECT_EQ(Book().FormatRC(3, 3).patternFg, Book().PaletteEntry(15));
  QTest::mouseClick(Frame().TextColorLabel(), Qt::LeftButton);
  EXPECT_EQ(Book().FormatRC(2, 2).font.color, Book().PaletteEntry(3));
  // The text label was clicked last, so the colour target now points to text.
  EXPECT_EQ(Program().colorTargetIsText, 1);
  EXPECT_EQ(Frame().ColorPicker(false), nullptr);
  EXPECT_EQ(Frame().TextColorLabel()->palette().color(QPalette::Window).red(), 255);
}

TEST_F(FrameTest, DrawingButtonsSetTheModeAndThePolygonEditorToggles) {
  for (const auto& [name, mode] : std::vector<std::pair<const char*, int>>{
           {"btnLine", 1}, {"btnRect", 2}, {"btnOval", 3}, {"btnArc", 4}, {"btnPoly", 8},
           {"btnButton", 7}, {"btnCheckBox", 9}, {"btnListBox", 10}, {"btnChart", 5}}) {
    Frame().Button(name)->click();
    EXPECT_EQ(SS().Mode(), mode) << name;
    // Back to mode 0, so that a button which does nothing cannot pass on the mode left by the one
    // before.
    SS().SetMode(0);
  }
  ImageButton* poly = Frame().Image("imgEditPoly");
  // The first click enters polygon editing and keeps the picture pressed; the second leaves it and
  // lets the picture up.
  QTest::mouseClick(poly, Qt::LeftButton);
  EXPECT_EQ(SS().PolyEditMode(), 1);
  EXPECT_FALSE(poly->UpperShown());
  QTest::mouseClick(poly, Qt::LeftButton);
  EXPECT_EQ(SS().PolyEditMode(), 0);
  EXPECT_TRUE(poly->UpperShown());
}

}  // namespace
}  // namespace qbx::spreadsheet::ui::test
