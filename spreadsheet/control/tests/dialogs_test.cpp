// The control's dialogs opened for real, filled in and closed as a user does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

#include "spreadsheet/control/sheet_control.h"
#include "shell/ui/prompter.h"

namespace qbx::spreadsheet::control {
namespace {

// Runs fn on the dialog once it is shown; fn ends by pressing OK or Cancel.
void WithDialog(std::function<void(QDialog&)> fn) {
  // The calls that open a dialog block until it closes, so the work is queued first and runs from
  // the dialog's own event loop. Call this before opening the dialog. fn is captured by value
  // because this function has returned by the time the timer fires.
  QTimer::singleShot(0, [fn] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    fn(*d);
  });
}

void Type(QDialog& d, const char* name, const QString& text) {
  auto* e = d.findChild<QLineEdit*>(name);
  ASSERT_NE(e, nullptr) << name;
  // Selecting everything first makes the typed text replace the old. Empty text would send no keys
  // and leave the old value, so a box is emptied with clear() instead.
  e->selectAll();
  QTest::keyClicks(e, text);
}
// Presses the button directly, so everything connected to it, including a refusal message, has run
// before this returns.
void Click(QDialog& d, const char* name) {
  auto* b = d.findChild<QAbstractButton*>(name);
  ASSERT_NE(b, nullptr) << name;
  b->click();
}

// Mended: Go To opened with the focus off the Reference box, so a typed
// reference and Enter went nowhere.
TEST(ControlDialogs, GoToTakesATypedReferenceAndEnter) {
  SheetControl f;
  WithDialog([](QDialog& d) {
    // Asks the dialog itself which widget has the focus rather than looking up the box by name,
    // since the starting focus is what is being tested.
    QWidget* focus = d.focusWidget();
    EXPECT_TRUE(focus && focus->objectName() == "reference");
    if (focus) {
      QTest::keyClicks(focus, "F10000");
      QTest::keyClick(focus, Qt::Key_Return);
    }
    // If Enter did not close the dialog, it is closed here, so that the test fails on the result
    // instead of waiting forever.
    if (d.isVisible()) d.reject();
  });
  EXPECT_EQ(f.GotoDlg(), 0);
  EXPECT_EQ(f.book().Row(), 10000);
  // F is the sixth column.
  EXPECT_EQ(f.book().Col(), 6);
}

// Mended: Sort showed "&1st key:" and Number Format cut its title short.
TEST(ControlDialogs, CaptionsShowNoAmpersandAndTitlesFit) {
  SheetControl f;
  f.SetDialogTitle("Quillbex 2009 Spread Sheet");
  // The methods share one signature, so a single loop can open every dialog in the table through a
  // member pointer.
  const std::pair<const char*, int (SheetControl::*)()> dialogs[] = {
      {"Go To", &SheetControl::GotoDlg}, {"Sort", &SheetControl::SortDlg}, {"Calculation", &SheetControl::CalculationDlg},
      {"Define Name", &SheetControl::DefinedNameDlg}, {"Number Format", &SheetControl::FormatNumberDlg}, {"Column Width", &SheetControl::ColWidthDlg},
      {"Row Height", &SheetControl::RowHeightDlg}, {"Protection", &SheetControl::ProtectionDlg}, {"Validation", &SheetControl::ValidationRuleDlg},
      {"Alignment", &SheetControl::FormatAlignmentDlg}, {"Font", &SheetControl::FormatFontDlg}, {"Border", &SheetControl::FormatBorderDlg},
      {"Pattern", &SheetControl::FormatPatternDlg}, {"Page Setup", &SheetControl::FilePageSetupDlg}, {"Color Palette", &SheetControl::ColorPaletteDlg},
  };
  for (const auto& [name, open] : dialogs) {
    SCOPED_TRACE(name);
    // Each dialog is inspected and then rejected, which is why the result expected below is 23 and
    // not 0.
    WithDialog([](QDialog& d) {
      for (QLabel* label : d.findChildren<QLabel*>()) {
        QString shown = label->text();
        // A doubled ampersand is the escape for one meant to be seen, so it is removed before
        // looking for stray ones.
        shown.replace("&&", "");
        // QLabel treats a single ampersand as a shortcut mark only when it has a buddy; without
        // one, the character is shown on screen.
        EXPECT_TRUE(!shown.contains('&') || label->buddy()) << "a literal & in \"" << label->text().toStdString() << "\"";
      }
      const QFontMetrics titleFont(QApplication::font("QMdiSubWindowTitleBar"));
      // The width is compared with the title measured in the title bar's font, so a dialog
      // narrower than its own title fails.
      EXPECT_GT(d.width(), titleFont.horizontalAdvance(d.windowTitle())) << d.windowTitle().toStdString();
      d.reject();
    });
    EXPECT_EQ((f.*open)(), 23);
  }
}

// Runs Go To through each way out: OK with a reference, OK with a name, Cancel, closing the
// window, and a refusal. OK must give 0 and move the selection; Cancel and closing must both give
// 23.
TEST(ControlDialogs, OkAppliesAndCancelOrCloseGives23) {
  SheetControl f;
  Book& b = f.book();
  b.SetDefinedName("Stock", "$C$7:$D$9");
  // Go to a reference, then a name
  WithDialog([](QDialog& d) { Type(d, "reference", "B12"); Click(d, "okButton"); });
  EXPECT_EQ(f.GotoDlg(), 0);
  EXPECT_EQ(b.Row(), 12);
  EXPECT_EQ(b.Col(), 2);
  WithDialog([](QDialog& d) { Type(d, "reference", "Stock"); Click(d, "okButton"); });
  EXPECT_EQ(f.GotoDlg(), 0);
  // The name stands for $C$7:$D$9, and the selection is reported without the dollar signs.
  EXPECT_EQ(b.Selection(), "C7:D9");
  WithDialog([](QDialog& d) { Click(d, "cancelButton"); });
  EXPECT_EQ(f.GotoDlg(), 23);
  WithDialog([](QDialog& d) { d.close(); });
  EXPECT_EQ(f.GotoDlg(), 23);
  // A bad reference is refused and the dialog stays open
  WithDialog([](QDialog& d) {
    Type(d, "reference", "ZZZ99999");
    // The refusal opens a message box that blocks inside the click, so the timer that dismisses it
    // must be started before OK is pressed. The type check leaves the dialog itself alone if no
    // message appears.
    QTimer::singleShot(0, [] { if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) m->accept(); });
    Click(d, "okButton");
    // A refused entry must leave the dialog open so that the user can correct it.
    EXPECT_TRUE(d.isVisible());
    Click(d, "cancelButton");
  });
  EXPECT_EQ(f.GotoDlg(), 23);
}

// Takes six dialogs through one book in turn. The selection A1:B3 made at the start also serves
// the size and protection steps, so changing it affects those as well.
TEST(ControlDialogs, SortCalculationSizesProtectionValidationAndNames) {
  SheetControl f;
  Book& b = f.book();
  const double v[] = {3, 1, 2};
  // Column B holds ten times column A, so a sort by B can be checked by reading A.
  for (int i = 0; i < 3; ++i) { b.SetNumberRC(i + 1, 1, v[i]); b.SetNumberRC(i + 1, 2, 10 * v[i]); }
  b.SetSelection(1, 1, 3, 2);
  WithDialog([](QDialog& d) {
    // Key 2 is the selection's second column. Sorted descending on 30, 10, 20, the rows leave 3,
    // 2, 1 in column A.
    d.findChild<QSpinBox*>("key1")->setValue(2);
    d.findChild<QCheckBox*>("descending1")->setChecked(true);
    Click(d, "okButton");
  });
  EXPECT_EQ(f.SortDlg(), 0);
  EXPECT_EQ(b.NumberRC(1, 1), 3);
  EXPECT_EQ(b.NumberRC(3, 1), 1);

  WithDialog([](QDialog& d) {
    d.findChild<QRadioButton*>("manual")->setChecked(true);
    d.findChild<QCheckBox*>("iteration")->setChecked(true);
    d.findChild<QSpinBox*>("maxIterations")->setValue(7);
    Type(d, "maxChange", "0.5");
    Click(d, "okButton");
  });
  EXPECT_EQ(f.CalculationDlg(), 0);
  EXPECT_FALSE(b.Calc().automatic);
  EXPECT_EQ(b.Calc().maxIterations, 7);
  // 0.5 is exact in binary, so plain equality is enough.
  EXPECT_EQ(b.Calc().maxChange, 0.5);

  WithDialog([](QDialog& d) { Type(d, "width", "12.5"); Click(d, "okButton"); });
  EXPECT_EQ(f.ColWidthDlg(), 0);
  // 12.5 characters times 256 is 3200. Both selected columns must get it, not only the one whose
  // width the dialog showed.
  EXPECT_EQ(b.ColWidth(1), 3200);
  EXPECT_EQ(b.ColWidth(2), 3200);
  WithDialog([](QDialog& d) { Type(d, "height", "30"); Click(d, "okButton"); });
  EXPECT_EQ(f.RowHeightDlg(), 0);
  // 30 points times 20 is 600.
  EXPECT_EQ(b.RowHeight(2), 600);

  WithDialog([](QDialog& d) {
    d.findChild<QCheckBox*>("locked")->setChecked(false);
    d.findChild<QCheckBox*>("hidden")->setChecked(true);
    Click(d, "okButton");
  });
  EXPECT_EQ(f.ProtectionDlg(), 0);
  // B2 is inside the selection but not its first cell, so this shows that the flags reach the
  // whole range.
  EXPECT_FALSE(b.FormatRC(2, 2).locked);
  EXPECT_TRUE(b.FormatRC(2, 2).hidden);

  // Moves to A5, the cell that the rule below refers to.
  b.SetActiveCell(5, 1);
  QString refusal;
  WithDialog([&refusal](QDialog& d) {
    Type(d, "rule", "A5>(");  // not a formula: refused
    // Keeps the message text so that the test can show the refusal really appeared; without that,
    // a bad rule that was accepted could go unnoticed.
    QTimer::singleShot(0, [&refusal] {
      if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) { refusal = m->text(); m->accept(); }
    });
    Click(d, "okButton");
    // The same dialog is still open after the refusal, and the corrected rule is typed into it.
    Type(d, "rule", "A5<100");
    Type(d, "message", "Under 100.");
    Click(d, "okButton");
  });
  EXPECT_EQ(f.ValidationRuleDlg(), 0);
  EXPECT_FALSE(refusal.isEmpty());
  std::string rule, msg;
  b.GetValidationRule(rule, msg);
  EXPECT_EQ(rule, "A5<100");
  EXPECT_EQ(msg, "Under 100.");

  WithDialog([](QDialog& d) {
    Type(d, "name", "Lengths");
    Type(d, "formula", "=$A$1:$A$3");
    Click(d, "addButton");
    Type(d, "name", "Gone");
    Type(d, "formula", "=$B$1");
    Click(d, "addButton");
    // Delete acts on the name in the box, which is still "Gone", since refilling the list does not
    // touch the boxes.
    Click(d, "deleteButton");
    // With a name still in the box, OK would define "Gone" again. An empty name makes OK close
    // without adding anything.
    d.findChild<QLineEdit*>("name")->clear();
    Click(d, "okButton");
  });
  EXPECT_EQ(f.DefinedNameDlg(), 0);
  // The definition was typed with "=" and is read back without it.
  EXPECT_EQ(b.DefinedName("Lengths"), "$A$1:$A$3");
  EXPECT_EQ(b.DefinedName("Gone"), "");
}

// The sample must follow the typing, and a code that does not parse must keep the dialog open
// until it is corrected.
TEST(ControlDialogs, NumberFormatPreviewsAndRefusesABadCode) {
  SheetControl f;
  Book& b = f.book();
  b.SetNumberRC(1, 1, -1234.567);
  WithDialog([](QDialog& d) {
    Type(d, "code", "#,##0.00;(#,##0.00)");
    // The second section of the code applies to negatives: it supplies the brackets, and the
    // number is rounded to two decimals.
    EXPECT_EQ(d.findChild<QLabel*>("preview")->text(), "(1,234.57)");
    // The quote is never closed, so the code is refused on OK.
    Type(d, "code", "0.0\"");
    QTimer::singleShot(0, [] { if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) m->accept(); });
    Click(d, "okButton");
    EXPECT_TRUE(d.isVisible());
    Type(d, "code", "0.0");
    Click(d, "okButton");
  });
  EXPECT_EQ(f.FormatNumberDlg(), 0);
  EXPECT_EQ(b.TextRC(1, 1), "-1234.6");
}

// The queued answers stand in for the file dialogs, so no window opens here. The cases cover a
// cancelled open, the extension added on saving, the type taken from the extension, and the
// question asked before replacing a file.
TEST(ControlDialogs, FileDialogsGoThroughThePrompter) {
  qbx::shell::ScriptedPrompter prompter;
  qbx::shell::PrompterOverride use(prompter);
  SheetControl f;
  QTemporaryDir dir;
  QString path;
  // An empty answer plays the user cancelling, which must give the same 23 as the other dialogs.
  prompter.QueueOpenFile(std::nullopt);
  EXPECT_EQ(f.OpenFileDlg("Title", path), 23);
  prompter.QueueOpenFile(dir.filePath("a.xlsx"));
  EXPECT_EQ(f.OpenFileDlg("Title", path), 0);
  EXPECT_EQ(path, dir.filePath("a.xlsx"));
  EXPECT_EQ(prompter.Calls().back().filters, SheetControl::FileFilters());
  int16_t type = 0;
  prompter.QueueSaveFile(dir.filePath("plain"));
  EXPECT_EQ(f.SaveFileDlg("Title", path, type), 0);
  // A name without an extension gets .xlsx, and the type reported with it is 1.
  EXPECT_EQ(path, dir.filePath("plain.xlsx"));
  EXPECT_EQ(type, 1);
  prompter.QueueSaveFile(dir.filePath("list.csv"));
  EXPECT_EQ(f.SaveFileDlg("Title", path, type), 0);
  // The type follows the extension chosen, here 2 for .csv.
  EXPECT_EQ(type, 2);
  // an existing file: asked first, No the default
  f.Write(dir.filePath("there.txt"), 3);
  prompter.QueueSaveFile(dir.filePath("there.txt"));
  prompter.QueueMessage(qbx::shell::MessageAnswer::No);
  // Answering No to the question counts as a cancelled save.
  EXPECT_EQ(f.SaveFileDlg("Title", path, type), 23);
  // One message in total also shows that the two earlier saves, to files that did not exist, asked
  // nothing.
  ASSERT_EQ(prompter.CallsOf(qbx::shell::ScriptedPrompter::Kind::Message).size(), 1u);
  EXPECT_EQ(prompter.CallsOf(qbx::shell::ScriptedPrompter::Kind::Message)[0].defaultAnswer, qbx::shell::MessageAnswer::No);
  prompter.QueueSaveFile(dir.filePath("there.txt"));
  prompter.QueueMessage(qbx::shell::MessageAnswer::Yes);
  EXPECT_EQ(f.SaveFileDlg("Title", path, type), 0);
  EXPECT_EQ(type, 3);
}

}  // namespace
}  // namespace qbx::spreadsheet::control

namespace qbx::spreadsheet::control {
namespace {

// Sends the format dialogs over the selection B2:C3 and reads back cells at opposite corners, so a
// change that reached only the first cell would fail. Page setup follows, which belongs to the
// page and not to the selection.
TEST(ControlDialogs, FormatDialogsChangeTheSelectedCells) {
  SheetControl f;
  Book& b = f.book();
  b.SetSelection(2, 2, 3, 3);
  WithDialog([](QDialog& d) {
    d.findChild<QComboBox*>("horizontal")->setCurrentIndex(6);  // across selection
    d.findChild<QCheckBox*>("wrap")->setChecked(true);
    Click(d, "okButton");
  });
  EXPECT_EQ(f.FormatAlignmentDlg(), 0);
  EXPECT_EQ(b.FormatRC(3, 3).hAlign, kAlignCenterAcross);
  EXPECT_TRUE(b.FormatRC(2, 2).wrap);
  WithDialog([](QDialog& d) {
    Type(d, "fontName", "Courier New");
    Type(d, "fontSize", "12");
    d.findChild<QCheckBox*>("bold")->setChecked(true);
    d.findChild<QSpinBox*>("color")->setValue(3);
    Click(d, "okButton");
  });
  EXPECT_EQ(f.FormatFontDlg(), 0);
  EXPECT_EQ(b.FormatRC(2, 2).font.name, "Courier New");
  // 12 points are stored as 240 twips.
  EXPECT_EQ(b.FormatRC(2, 2).font.twips, 240);
  EXPECT_TRUE(b.FormatRC(3, 3).font.bold);
  // The dialog takes a palette number, while the cell keeps the colour that number stands for.
  EXPECT_EQ(b.FormatRC(3, 3).font.color, b.PaletteEntry(3));
  // A size of 0 is refused, and the dialog is then cancelled, so the result is 23.
  WithDialog([](QDialog& d) { Type(d, "fontSize", "0"); QTimer::singleShot(0, [] { if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) m->accept(); }); Click(d, "okButton"); Click(d, "cancelButton"); });
  EXPECT_EQ(f.FormatFontDlg(), 23);
  WithDialog([](QDialog& d) { d.findChild<QComboBox*>("outline")->setCurrentIndex(2); Click(d, "okButton"); });  // thin outline
  EXPECT_EQ(f.FormatBorderDlg(), 0);
  // An outline touches only the outer edges of the range: the left of B2 and the bottom of C3 get
  // the line, while the right of B2 borders C2 and stays empty.
  EXPECT_EQ(b.FormatRC(2, 2).borderStyle[0], kLineThin);
  EXPECT_EQ(b.FormatRC(3, 3).borderStyle[3], kLineThin);
  EXPECT_EQ(b.FormatRC(2, 2).borderStyle[1], kLineNone);  // inner edge
  WithDialog([](QDialog& d) { d.findChild<QSpinBox*>("pattern")->setValue(1); d.findChild<QSpinBox*>("foreground")->setValue(6); Click(d, "okButton"); });
  EXPECT_EQ(f.FormatPatternDlg(), 0);
  EXPECT_EQ(b.FormatRC(3, 3).pattern, 1);
  EXPECT_EQ(b.FormatRC(3, 3).patternFg, b.PaletteEntry(6));
  WithDialog([](QDialog& d) {
    d.findChild<QComboBox*>("orientation")->setCurrentIndex(1);
    Type(d, "leftMargin", "0.4");
    d.findChild<QSpinBox*>("scale")->setValue(75);
    Type(d, "footer", "&P");
    d.findChild<QCheckBox*>("gridlines")->setChecked(true);
    d.findChild<QComboBox*>("pageOrder")->setCurrentIndex(1);
    Click(d, "okButton");
  });
  EXPECT_EQ(f.FilePageSetupDlg(), 0);
  EXPECT_TRUE(b.Page().landscape);
  EXPECT_EQ(b.Page().leftMargin, 0.4);
  EXPECT_EQ(b.Page().scale, 75);
  EXPECT_EQ(b.Page().footer, "&P");
  EXPECT_TRUE(b.Page().gridlines);
  EXPECT_TRUE(b.Page().leftToRight);
}

}  // namespace
}  // namespace qbx::spreadsheet::control

namespace qbx::spreadsheet::control {
namespace {

// Picks colours through queued answers. Entry 3 receives a colour, the request for entry 4 is
// cancelled, and Reset must bring back the standard palette.
TEST(ControlDialogs, PaletteEntriesThroughTheColourRequestAndReset) {
  qbx::shell::ScriptedPrompter prompter;
  qbx::shell::PrompterOverride use(prompter);
  SheetControl f;
  Book& b = f.book();
  // Read before anything changes, so that it can be compared after the reset.
  uint32_t standard5 = b.PaletteEntry(5);
  prompter.QueueColorDialog(QColor(0x12, 0x34, 0x56));
  prompter.QueueColorDialog(std::nullopt);
  WithDialog([](QDialog& d) { Click(d, "entry3"); Click(d, "entry4"); Click(d, "okButton"); });
  EXPECT_EQ(f.ColorPaletteDlg(), 0);
  // The palette keeps red in the lowest byte, so the picked 12, 34, 56 reads in reverse.
  EXPECT_EQ(b.PaletteEntry(3), 0x563412u);
  // The cancelled pick still counts as a request, which shows that both buttons asked.
  EXPECT_EQ(prompter.CallsOf(qbx::shell::ScriptedPrompter::Kind::ColorDialog).size(), 2u);
  // Entry 5 is changed directly in the book, so the reset has to undo more than what was picked in
  // a dialog.
  b.SetPaletteEntry(5, 0x010203);
  WithDialog([](QDialog& d) { Click(d, "resetButton"); Click(d, "okButton"); });
  EXPECT_EQ(f.ColorPaletteDlg(), 0);
  EXPECT_EQ(b.PaletteEntry(5), standard5);
  EXPECT_NE(b.PaletteEntry(3), 0x563412u);
}

// Margins must leave room on the paper, across and down, in the orientation
// chosen: the pair at fault is named and nothing changes.
TEST(ControlDialogs, PageSetupRefusesMarginsThatLeaveNoRoomToPrint) {
  // Each case sets an orientation and four margins, then expects either acceptance or a message
  // naming the pair at fault. Letter paper turned is 11 by 8.5 inches, so 4.5 + 4.5 leaves 2
  // inches across but does not fit down.
  qbx::shell::ScriptedPrompter prompter;
  qbx::shell::PrompterOverride use(prompter);
  SheetControl f;
  Book& b = f.book();
  struct Case {
    const char* what;
    bool landscape;
    const char* left;
    const char* right;
    const char* top;
    const char* bottom;
    const char* refusal;  // start of the message; empty: accepted
  };
  const Case cases[] = {
      {"5 + 5 in across", false, "5", "5", "1", "1", "Left margin and Right margin leave less than 1 in"},
      {"5 + 5.5 in down", false, "1", "1", "5", "5.5", "Top margin and Bottom margin leave less than 1 in"},
      {"3 + 3 in across", false, "3", "3", "1", "1", ""},
      {"4.5 + 4.5 in across letter turned", true, "4.5", "4.5", "1", "1", ""},
      {"4.5 + 4.5 in down letter turned", true, "1", "1", "4.5", "4.5", "Top margin and Bottom margin"},
  };
  qbx::shell::PrintRequest letter;
  letter.pageSize = QPageSize(QPageSize::Letter);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The paper chosen here stays with the control, so the turned cases come last in the table,
    // after those that use the starting paper.
    if (c.landscape) {  // from here on the paper of Print Setup
      prompter.QueuePrintSetupDialog(letter);
      ASSERT_EQ(f.FilePrintSetupDlg(), 0);
    }
    // A value that no case types, so finding it again after a refusal proves that the margin was
    // not written.
    b.Page().leftMargin = 0.75;
    QString shown;
    WithDialog([&](QDialog& d) {
      d.findChild<QComboBox*>("orientation")->setCurrentIndex(c.landscape ? 1 : 0);
      Type(d, "leftMargin", c.left);
      Type(d, "rightMargin", c.right);
      Type(d, "topMargin", c.top);
      Type(d, "bottomMargin", c.bottom);
      QTimer::singleShot(0, [&shown] {
        if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
          shown = m->text();
          m->accept();
        }
      });
      Click(d, "okButton");
      // An accepted setup has already closed the dialog; only a refused one still needs Cancel.
      if (d.isVisible()) Click(d, "cancelButton");
    });
    const int rc = f.FilePageSetupDlg();
    if (*c.refusal == '\0') {
      EXPECT_EQ(rc, 0);
      EXPECT_TRUE(shown.isEmpty()) << shown.toStdString();
      EXPECT_EQ(b.Page().leftMargin, std::stod(c.left));
    } else {
      EXPECT_EQ(rc, 23);
      // Only the start of the message is compared, so its remaining wording can change freely.
      EXPECT_TRUE(shown.startsWith(QString::fromLatin1(c.refusal))) << shown.toStdString();
      EXPECT_EQ(b.Page().leftMargin, 0.75);
    }
  }
}

// A cancelled setup gives 23. An accepted one is kept in two places: printer and paper with the
// control, orientation in the book's page setup.
TEST(ControlDialogs, PrintSetupKeepsPrinterAndPaper) {
  qbx::shell::ScriptedPrompter prompter;
  qbx::shell::PrompterOverride use(prompter);
  SheetControl f;
  prompter.QueuePrintSetupDialog(std::nullopt);
  EXPECT_EQ(f.FilePrintSetupDlg(), 23);
  qbx::shell::PrintRequest r;
  r.printerName = "Shop laser";
  r.pageSize = QPageSize(QPageSize::A4);
  r.orientation = QPageLayout::Landscape;
  prompter.QueuePrintSetupDialog(r);
  EXPECT_EQ(f.FilePrintSetupDlg(), 0);
  EXPECT_EQ(f.PrintSetup().printerName, "Shop laser");
  EXPECT_EQ(f.PrintSetup().pageSize.id(), QPageSize::A4);
  EXPECT_TRUE(f.book().Page().landscape);
}

}  // namespace
}  // namespace qbx::spreadsheet::control

namespace qbx::spreadsheet::control {
namespace {

// The dialogs act on the selected object, the drop-down added first. The line is pushed straight
// into the list, so it serves only as the owner of a name already in use.
TEST(ControlDialogs, ObjectDialogsEditTheSelectedObject) {
  SheetControl f;
  DrawingObject box;
  box.type = ObjectType::DropDown;
  f.AddObject(box);
  DrawingObject other;
  other.type = ObjectType::Line;
  other.name = "Taken";
  f.Objects().push_back(other);
  WithDialog([](QDialog& d) {
    Type(d, "linkedCell", "B4");
    Type(d, "itemRange", "D1:D5");
    Click(d, "okButton");
  });
  EXPECT_EQ(f.ObjOptionsDlg(), 0);
  EXPECT_EQ(f.Objects()[0].linkedCell, "B4");
  EXPECT_EQ(f.Objects()[0].itemRange, "D1:D5");
  WithDialog([](QDialog& d) {
    // Refused because another object is called "Taken"; the second name typed into the same dialog
    // is free and is accepted.
    Type(d, "name", "taken");  // names differ without regard to case
    QTimer::singleShot(0, [] { if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) m->accept(); });
    Click(d, "okButton");
    Type(d, "name", "Spindle list");
    Click(d, "okButton");
  });
  EXPECT_EQ(f.ObjNameDlg(), 0);
  EXPECT_EQ(f.Objects()[0].name, "Spindle list");
  WithDialog([](QDialog& d) {
    d.findChild<QComboBox*>("style")->setCurrentIndex(3);
    d.findChild<QSpinBox*>("weight")->setValue(2);
    Click(d, "okButton");
  });
  EXPECT_EQ(f.LineStyleDlg(), 0);
  EXPECT_EQ(f.Objects()[0].lineStyle, 3);
  // A weight of 2 is stored as 40, twenty units to the point.
  EXPECT_EQ(f.Objects()[0].lineWeight, 40);
  f.ClearObjectSelection();
  // With nothing selected, the call returns its code without opening a dialog, so no handler is
  // queued for it.
  EXPECT_EQ(f.ObjNameDlg(), kBadSelection);
}

}  // namespace
}  // namespace qbx::spreadsheet::control
