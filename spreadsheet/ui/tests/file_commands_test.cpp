// The file commands and closing: nothing a user typed is lost.
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QMdiArea>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <functional>

#include "spreadsheet/ui/tests/frame_fixture.h"
#include "spreadsheet/core/sheet_data.h"
#include "spreadsheet/ui/find_dlg.h"
#include "spreadsheet/ui/option_dialogs.h"

namespace qbx::spreadsheet::ui::test {
namespace {

class FileCommandsTest : public FrameTest {
 protected:
  // A workbook file written by the control with one number in A1.
  QString MakeBook(const QString& name, double value) {
    spreadsheet::control::SheetControl book;
    book.book().SetNumberRC(1, 1, value);
    const QString path = Path(name);
    const int16_t type = name.endsWith(".csv") ? 2 : 1;
    book.Write(path, type);
    return path;
  }
  double ReadA1(const QString& path) {
    spreadsheet::control::SheetControl book;
    int16_t type = 0;
    book.Read(path, type);
    return book.book().NumberRC(1, 1);
  }
};

TEST_F(FileCommandsTest, OpenIntoAnEmptyProgramLeavesTheEmptySheetToo) {
  const QString path = MakeBook("parts.xlsx", 7);
  DropAllSheets();
  prompter_.QueueOpenFile(path);
  Frame().Click("FileOpen");
  ASSERT_EQ(Frame().Sheets().size(), 2);
  EXPECT_EQ(Sheet()->windowTitle(), path);
  EXPECT_EQ(Book().TableName(), path.toStdString());
  EXPECT_EQ(Book().Tag(), "1");
  EXPECT_EQ(Book().NumberRC(1, 1), 7);
  const auto opens = prompter_.CallsOf(Kind::OpenFile);
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(opens[0].text, "Quillbex 2009 Spread Sheet");
  QStringList titles;
  for (SheetWindow* w : Frame().Sheets()) titles << w->windowTitle();
  EXPECT_TRUE(titles.contains("Sheet2"));
  // Activated again, the file's window keeps its path.
  SheetWindow* fileWindow = Sheet();
  for (SheetWindow* w : Frame().Sheets()) Frame().ActivateSheet(w);
  Frame().ActivateSheet(fileWindow);
  EXPECT_EQ(fileWindow->windowTitle(), path);
  EXPECT_EQ(Program().sheetCounter, 2);
  // The same file again: a second, independent window.
  Frame().OpenSheet(path);
  EXPECT_EQ(Frame().Sheets().size(), 3);
}

TEST_F(FileCommandsTest, AFileThatCannotBeReadIsReportedAndItsWindowDropped) {
  const QString path = Path("broken.xlsx");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("PK\x03\x04 not really a zip");
  f.close();
  Frame().OpenSheet(path);
  const QStringList said = Messages();
  ASSERT_EQ(said.size(), 1);
  EXPECT_EQ(said[0].section('\n', 0, 0), "Unable to load " + path);
  EXPECT_FALSE(said[0].section('\n', 1).isEmpty()) << "the reader's reason";
  EXPECT_EQ(Frame().Sheets().size(), 1);
  // A cancelled open dialog says nothing and opens nothing.
  prompter_.QueueOpenFile(std::nullopt);
  Frame().Click("FileOpen");
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_EQ(Frame().Sheets().size(), 1);
}

// Mended: a picture or an older binary workbook opened as tab text full of
// junk, and the next Save or the save on close wrote it over as text.
TEST_F(FileCommandsTest, FilesThatAreNeitherWorkbookNorTextAreRefusedAndKept) {
  const QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 24);
  const QByteArray oldXls("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1\0\0\0\0", 12);
  const struct { const char* name; QByteArray bytes; const char* reason; } cases[] = {
      {"part.xlsx", png, "not a workbook"},
      {"customer.xls", oldXls, "not a workbook"},
      {"PART.XLS", QByteArray("1\t2\r\n3\t4\r\n"), "not a workbook"},  // text, yet named a workbook
      {"list.csv", png, "binary"},
      {"notes.txt", QByteArray("1,2\r\n3,\x0c" "4\r\n"), "binary"},  // one stray form feed
      {"noext", oldXls, "binary"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = Path(c.name);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.bytes);
    f.close();
    const int before = static_cast<int>(Frame().Sheets().size());
    Frame().OpenSheet(path);
    const QStringList said = Messages();
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0].section('\n', 0, 0), "Unable to load " + path);
    EXPECT_TRUE(said[0].section('\n', 1).contains(c.reason)) << said[0].toStdString();
    EXPECT_EQ(Frame().Sheets().size(), before);
    // Whatever is saved now, the file is not touched.
    Book().SetNumberRC(1, 1, 1);
    prompter_.QueueSaveFile(std::nullopt);
    Frame().Click("FileSave");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), c.bytes);
    f.close();
  }
  prompter_.QueueSaveFile(std::nullopt);
  Frame().Click("FileExit");
  for (const auto& c : cases) {
    QFile f(Path(c.name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), c.bytes) << c.name;
  }
}

TEST_F(FileCommandsTest, Utf8AndLatin1TextStillLoadInTheirOwnType) {
  const struct { const char* name; QByteArray bytes; const char* tag; } cases[] = {
      {"utf8.csv", QByteArray("Fl\xc3\xa4" "che,2.5\r\n"), "2"},
      {"latin1.csv", QByteArray("Fl\xe4" "che,2.5\n"), "2"},
      {"utf8.txt", QByteArray("Fl\xc3\xa4" "che\t2.5\r\n"), "3"},
      {"latin1.txt", QByteArray("Fl\xe4" "che\t2.5\r"), "3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile f(Path(c.name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.bytes);
    f.close();
    Frame().OpenSheet(Path(c.name));
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_EQ(Book().Tag(), c.tag);
    EXPECT_EQ(Book().TextRC(1, 1), "Fl\xc3\xa4" "che");
    EXPECT_EQ(Book().NumberRC(1, 2), 2.5);
  }
}

// Mended: a formula with a function the engine lacks opened as a blank or as
// its cached number, shown as a constant and never recalculated.
TEST_F(FileCommandsTest, FormulasTheEngineCannotComputeShowTheirTextAndNameError) {
  const QString path = Path("foreign.xlsx");
  {
    spreadsheet::control::SheetControl other;
    spreadsheet::Book& b = other.book();
    b.SetNumberRC(1, 1, 2);
    b.SetNumberRC(2, 1, 3);
    b.SetNumberRC(1, 2, 4);
    b.SetNumberRC(2, 2, 5);
    b.Data(0).At(1, 3).value = spreadsheet::Value::Num(23);  // as another program cached it
    b.Data(0).keptFormulas[{1, 3}] = "SUMPRODUCT(A1:A2,B1:B2)";
    b.SetFormulaRC(2, 3, "=SUM(C1,A1)");
    other.Write(path, 1);
  }
  Frame().OpenSheet(path);
  ASSERT_TRUE(Messages().isEmpty());
  SS().SetActiveCell(1, 3);
  auto* entry = SS().findChild<QLineEdit*>("entry");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->text(), "=SUMPRODUCT(A1:A2,B1:B2)");
  const QString info = Sheet()->CellInformation(-1, -1);
  EXPECT_TRUE(info.contains("\nFormula: SUMPRODUCT(A1:A2,B1:B2)\n")) << info.toStdString();
  EXPECT_EQ(Book().TextRC(1, 3), "#NAME?");
  EXPECT_EQ(Book().TextRC(2, 3), "#NAME?");
  // A change and F9 do not bring a number back.
  Book().SetNumberRC(1, 1, 10);
  Frame().Click("EditRecalc");
  EXPECT_EQ(Book().TextRC(1, 3), "#NAME?");
  EXPECT_EQ(Book().TextRC(2, 3), "#NAME?");
  // Typing over it replaces it.
  Book().SetNumberRC(1, 3, 7);
  EXPECT_EQ(Book().NumberRC(2, 3), 17);
  EXPECT_GT(Book().TypeRC(1, 3), 0);
}

TEST_F(FileCommandsTest, AWorkbookReopensWithItsViewAndActiveCell) {
  const QString path = MakeBook("view.xlsx", 1);
  Frame().OpenSheet(path);
  SS().SetActiveCell(20, 1);
  QApplication::processEvents();
  const int top = SS().TopRow();  // A20 at the bottom of the window's view
  Frame().Click("FileSave");
  Frame().OpenSheet(path);
  QApplication::processEvents();
  EXPECT_EQ(Book().Row(), 20);
  EXPECT_EQ(SS().TopRow(), top);
}

TEST_F(FileCommandsTest, SaveWritesBackToTheFileInItsOwnType) {
  const QString path = MakeBook("list.csv", 3);
  Frame().OpenSheet(path);
  ASSERT_EQ(Book().Tag(), "2");
  Book().SetNumberRC(1, 1, 4);
  Frame().Click("FileSave");
  EXPECT_TRUE(prompter_.CallsOf(Kind::SaveFile).empty());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll().trimmed(), "4");  // still CSV
}

TEST_F(FileCommandsTest, NeverSavedSheetsGoToSaveAsAndTakeTheNewName) {
  Book().SetNumberRC(1, 1, 5);
  const QString path = Path("first.xlsx");
  prompter_.QueueSaveFile(path);
  Frame().Click("FileSave");
  ASSERT_EQ(prompter_.CallsOf(Kind::SaveFile).size(), 1u);
  EXPECT_EQ(Sheet()->windowTitle(), path);
  EXPECT_EQ(Book().TableName(), path.toStdString());
  EXPECT_EQ(Book().Tag(), "1");
  EXPECT_EQ(ReadA1(path), 5);
  // The next Save writes there without asking.
  Book().SetNumberRC(1, 1, 6);
  Frame().Click("FileSave");
  EXPECT_EQ(prompter_.CallsOf(Kind::SaveFile).size(), 1u);
  EXPECT_EQ(ReadA1(path), 6);
}

TEST_F(FileCommandsTest, APathStartingWithSheetCountsAsNeverSaved) {
  const QString path = MakeBook("x.xlsx", 1);
  Frame().OpenSheet(path);
  Book().SetTableName("Sheets/plan.xlsx");
  prompter_.QueueSaveFile(std::nullopt);
  Frame().Click("FileSave");
  EXPECT_EQ(prompter_.CallsOf(Kind::SaveFile).size(), 1u);
  // Letter case counts.
  Book().SetTableName(Path("sheet.xlsx").toStdString());
  Frame().Click("FileSave");
  EXPECT_EQ(prompter_.CallsOf(Kind::SaveFile).size(), 1u);
}

TEST_F(FileCommandsTest, AFailedSaveAsKeepsNameTypeAndCaption) {
  const QString path = MakeBook("kept.csv", 1);
  Frame().OpenSheet(path);
  const QString bad = Path("missing folder/new.xlsx");
  prompter_.QueueSaveFile(bad);
  Frame().Click("FileSaveAs");
  EXPECT_EQ(Messages(), QStringList{"Unable to write " + bad});
  EXPECT_EQ(Sheet()->windowTitle(), path);
  EXPECT_EQ(Book().TableName(), path.toStdString());
  EXPECT_EQ(Book().Tag(), "2");
}

// Mended: a modified workbook that cannot be written keeps its window open and
// stops Exit, so that it can still be saved elsewhere.
TEST_F(FileCommandsTest, AFailedSaveOnCloseKeepsTheWindowAndStopsExit) {
  const QString path = MakeBook("gone.xlsx", 1);
  Frame().OpenSheet(path);
  SheetWindow* window = Sheet();
  Book().SetNumberRC(2, 2, 99);
  Book().SetTableName(Path("vanished/gone.xlsx").toStdString());
  const int before = static_cast<int>(Frame().Sheets().size());
  Frame().Click("FileClose");
  EXPECT_EQ(Messages(), QStringList{"Unable to save " + Path("vanished/gone.xlsx")});
  EXPECT_EQ(Frame().Sheets().size(), before);
  EXPECT_TRUE(Frame().Sheets().contains(window));
  EXPECT_FALSE(Frame().CloseAllSheets());
  Messages();
  Frame().Click("FileExit");
  EXPECT_TRUE(Frame().Sheets().contains(window));
  EXPECT_FALSE(Frame().close());  // the frame's close box
  EXPECT_TRUE(Frame().Sheets().contains(window));
  EXPECT_EQ(Book().NumberRC(2, 2), 99);
  for (const auto& call : prompter_.CallsOf(Kind::Message)) {
    EXPECT_EQ(call.caption, "QUILLBEX 2009 Spread Sheet");
    EXPECT_EQ(call.buttons, qbx::shell::MessageButtons::Ok);
    EXPECT_EQ(call.icon, qbx::shell::MessageIcon::None);
  }
  Messages();
  // Saved elsewhere, it closes.
  const QString elsewhere = Path("rescued.xlsx");
  prompter_.QueueSaveFile(elsewhere);
  Frame().Click("FileSaveAs");
  Frame().Click("FileClose");
  EXPECT_FALSE(Frame().Sheets().contains(window));
  EXPECT_TRUE(QFileInfo::exists(elsewhere));
}

// Mended: Esc in the Save As of an untitled sheet at Close or Exit threw
// the typed work away.
TEST_F(FileCommandsTest, CancelledSaveAsOnCloseOrExitKeepsTheWindow) {
  Book().SetNumberRC(1, 1, 1);
  for (const char* command : {"FileClose", "FileExit"}) {
    prompter_.QueueSaveFile(std::nullopt);
    Frame().Click(command);
    ASSERT_TRUE(Frame().HasSheets()) << command;
    EXPECT_EQ(Book().NumberRC(1, 1), 1) << command;
  }
  EXPECT_EQ(prompter_.CallsOf(Kind::SaveFile).size(), 2u);
}

TEST_F(FileCommandsTest, ExitSavesEveryModifiedSheetWithoutQuestionsOfItsOwn) {
  const QString a = MakeBook("a.xlsx", 1), b = MakeBook("b.xlsx", 2);
  Frame().OpenSheet(a);
  Book().SetNumberRC(1, 1, 10);
  Frame().OpenSheet(b);
  Book().SetNumberRC(1, 1, 20);
  Frame().Click("FileExit");
  EXPECT_FALSE(Frame().HasSheets());
  EXPECT_TRUE(prompter_.CallsOf(Kind::Message).empty());
  EXPECT_EQ(ReadA1(a), 10);
  EXPECT_EQ(ReadA1(b), 20);
}

TEST_F(FileCommandsTest, AnUnmodifiedSheetClosesWithoutSaving) {
  Frame().Click("FileClose");
  EXPECT_TRUE(prompter_.Calls().empty());
  EXPECT_FALSE(Frame().HasSheets());
}

// Mended: an opened workbook showed no sheet tabs: its other sheets could be
// reached only by typing their names into Go To.
TEST_F(FileCommandsTest, AnOpenedWorkbookShowsItsSheetTabsAsItsFileSays) {
  spreadsheet::control::SheetControl made;
  made.book().EditInsertSheets();
  made.book().SetNumberRC(1, 1, 7);
  const QString two = Path("two.xlsx"), hidden = Path("hidden.xlsx");
  made.Write(two, 1);
  made.book().View().showSheetTabs = false;
  made.Write(hidden, 1);
  struct Case {
    QString path;
    bool tabsShown;
  };
  for (const Case& c : {Case{two, true}, Case{hidden, false}, Case{MakeBook("one.csv", 1), false}}) {
    SCOPED_TRACE(c.path.toStdString());
    Frame().OpenSheet(c.path);
    QApplication::processEvents();
    auto* tabs = SS().findChild<QTabBar*>("sheetTabs");
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->isVisible(), c.tabsShown);
    if (!c.tabsShown) continue;
    // The other sheet is a click away, and looking at it changes nothing.
    ASSERT_EQ(tabs->count(), 2);
    const int other = Book().Sheet() == 1 ? 1 : 0;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(other).center());
    EXPECT_EQ(Book().Sheet(), other + 1);
    EXPECT_FALSE(SS().Modified());
  }
}

// Mended: every control dialog closed with OK marked the workbook changed, so
// closing a workbook the user had only looked at wrote it again ("0070"
// became "70", "1E5" "1e+05", a long serial number was rounded).
TEST_F(FileCommandsTest, LookingThroughTheDialogsLeavesTheFileAlone) {
  const QByteArray text = "0070,1E5,123456789012345678\r\nabc,2.50,x\r\n";
  const QString path = Path("work.csv");
  auto fileBytes = [&] {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  // Presses OK in the dialog the item opens, after fill.
  auto pressOk = [](std::function<void(QDialog&)> fill) {
    QTimer::singleShot(0, [fill] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      if (fill) fill(*d);
      if (auto* ok = d->findChild<QPushButton*>("okButton")) ok->click();
      if (d->isVisible()) d->reject();
    });
  };
  auto modal = [&](const char* item, std::function<void(QDialog&)> fill = {}) {
    return [this, item, fill, pressOk] {
      pressOk(fill);
      Frame().Click(item);
    };
  };
  struct Case {
    const char* name;
    std::function<void()> look;
    bool changes;
  };
  qbx::shell::PrintRequest toFile;
  toFile.outputFile = Path("look.pdf");
  const std::vector<Case> cases = {
      {"Go To", modal("EditGoto", [](QDialog& d) { QTest::keyClicks(d.findChild<QLineEdit*>("reference"), "C5"); }), false},
      {"Calculation", modal("EditCalculation"), false},
      {"Define Name", modal("DefineName"), false},
      {"Sort of one cell", modal("Sort"), false},
      {"Alignment", modal("FormatAlignment"), false},
      {"Font", modal("FormatFont"), false},
      {"Border", modal("FormatBorder"), false},
      {"Pattern", modal("FormatPattern"), false},
      {"Number Format", modal("FormatCustomNumber"), false},
      {"Column Width", modal("FormatColumnWidth"), false},
      {"Row Height", modal("FormatRowHeight"), false},
      {"Color Palette", modal("FormatColorPalette"), false},
      {"Validation Rule", modal("FormatValidation"), false},
      {"Cell Protection", modal("FormatCellProtection"), false},
      {"Page Setup", modal("FilePageSetup"), false},
      {"Print Setup", [&] { prompter_.QueuePrintSetupDialog(qbx::shell::PrintRequest{}); Frame().Click("FilePrintSetup"); }, false},
      {"Print", [&] { prompter_.QueuePrintDialog(toFile); Frame().Click("FilePrint"); }, false},
      {"Find", [&] {
         Frame().Click("EditFind");
         FindDlg* find = Frame().FindDialog();
         find->FindText()->setText("abc");
         find->findChild<QPushButton*>("FindButton")->click();
         find->hide();
       }, false},
      {"Allow options", [&] { Frame().Click("ViewAllow"); Frame().AllowDialog()->findChild<QPushButton*>("Command1")->click(); }, false},
      {"Show options", [&] { Frame().Click("ViewShow"); Frame().ShowDialog()->findChild<QPushButton*>("Command1")->click(); }, false},
      // A dialog that changes the workbook still marks it, and closing saves it.
      {"Font made bold", modal("FormatFont", [](QDialog& d) { d.findChild<QCheckBox*>("bold")->setChecked(true); }), true},
      {"Page Setup to landscape", modal("FilePageSetup", [](QDialog& d) { d.findChild<QComboBox*>("orientation")->setCurrentIndex(1); }), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A day old, so a write shows in its time.
    const QDateTime written = QDateTime::currentDateTime().addDays(-1);
    {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(text);
      f.flush();
      ASSERT_TRUE(f.setFileTime(written, QFileDevice::FileModificationTime));
    }
    Frame().OpenSheet(path);
    ASSERT_EQ(Sheet()->windowTitle(), path);
    c.look();
    Messages();
    ASSERT_EQ(Sheet()->windowTitle(), path);
    EXPECT_EQ(SS().Modified(), c.changes);
    Frame().Click("FileClose");
    EXPECT_EQ(QFileInfo(path).lastModified().toSecsSinceEpoch() != written.toSecsSinceEpoch(), c.changes);
    // Written again or not, the numbers are there as the file had them.
    EXPECT_EQ(fileBytes(), text);
  }
  EXPECT_TRUE(prompter_.CallsOf(Kind::SaveFile).empty());
}

TEST_F(FileCommandsTest, PrintGoesThroughTheControlAndReportsItsCode) {
  // An empty sheet prints nothing: the control's code is shown.
  prompter_.QueuePrintDialog(qbx::shell::PrintRequest{});
  Frame().Click("FilePrint");
  EXPECT_EQ(Messages(), QStringList{SS().ErrorText(SS().LastErrorCode())});
  // A cancelled print dialog is quiet.
  prompter_.QueuePrintDialog(std::nullopt);
  Frame().Click("FilePrint");
  EXPECT_TRUE(Messages().isEmpty());
}

// Mended: the print dialog's output file was dropped, so the system's printer
// service made a native printer: no file, and with no printer a failure.
TEST_F(FileCommandsTest, PrintToAFileWritesThePdfThroughTheSystemService) {
  qbx::shell::SystemPrinterService system;
  qbx::shell::PrinterServiceOverride useSystem{system};
  Book().SetNumberRC(1, 1, 123.45);
  const QString pdf = Path("out/sheet.pdf");
  ASSERT_TRUE(QDir().mkpath(Path("out")));
  qbx::shell::PrintRequest toFile;
  toFile.outputFile = pdf;
  prompter_.QueuePrintDialog(toFile);
  Frame().Click("FilePrint");
  EXPECT_TRUE(Messages().isEmpty());
  ASSERT_TRUE(QFileInfo::exists(pdf));
  QProcess info;
  info.start("pdfinfo", {pdf});
  ASSERT_TRUE(info.waitForFinished(30000));
  EXPECT_EQ(info.exitCode(), 0);
  EXPECT_TRUE(info.readAllStandardOutput().contains("Pages:"));
  QProcess text;
  text.start("pdftotext", {pdf, "-"});
  ASSERT_TRUE(text.waitForFinished(30000));
  EXPECT_TRUE(text.readAllStandardOutput().contains("123.45"));

  // A folder that cannot be written (it does not exist): the program's words
  // and the reason.
  const QString nowhere = Path("no such folder/sheet.pdf");
  toFile.outputFile = nowhere;
  prompter_.QueuePrintDialog(toFile);
  Frame().Click("FilePrint");
  const QStringList said = Messages();
  ASSERT_EQ(said.size(), 1);
  EXPECT_EQ(said[0].section('\n', 0, 0), "The printer could not print the sheet.");
  EXPECT_TRUE(said[0].section('\n', 1).contains(nowhere)) << said[0].toStdString();
  EXPECT_TRUE(said[0].section('\n', 1).contains("No such file")) << said[0].toStdString();
}

}  // namespace
}  // namespace qbx::spreadsheet::ui::test
